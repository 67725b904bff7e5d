#include "platform/PrivateCopy.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("copy-");

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder's lock, so that no other program takes it for stale.
bool lock(int folder, bool wait)
{
    int rc;
    do
        rc = ::flock(folder, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// The folder opened and locked: its descriptor, or -1.
int lockFolder(const QByteArray& folder, bool wait)
{
    const int fd = ::open(folder.constData(), kFolderFlags);
    if (fd >= 0 && !lock(fd, wait)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The names in the open folder, read through a descriptor of its own.
std::vector<QByteArray> namesIn(int folder)
{
    std::vector<QByteArray> names;
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

// Empties the open folder of a copy, which holds plain files only: files and
// links are unlinked, never followed; an empty sub-folder is removed, a full
// one is left as it is (never entered).
void removeEntries(int folder)
{
    for (const QByteArray& name : namesIn(folder)) {
        if (::unlinkat(folder, name.constData(), 0) != 0)
            ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

QString cannotCopyText(const QString& why)
{
    return QStringLiteral("A private copy to read it could not be made: %1").arg(why);
}

}  // namespace

CPrivateCopy::~CPrivateCopy()
{
    Remove();
}

bool CPrivateCopy::make(QString* error)
{
    const QString temp = UserTempFolder();
    if (temp.isEmpty()) {
        *error = QStringLiteral("there is no temporary folder of the user's own.");
        return false;
    }
    // A folder that a start-up removed as stale between its making and its
    // lock is gone (no links to it): another one is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray folder = QFile::encodeName(temp + u'/' + kPrefix) + "XXXXXX";
        if (!::mkdtemp(folder.data())) {
            *error = qt_error_string(errno) + u'.';
            return false;
        }
        const int lock = lockFolder(folder, true);
        struct stat st;
        if (lock >= 0 && ::fstat(lock, &st) == 0 && st.st_nlink > 0) {
            m_lock = lock;
            m_folder = QFile::decodeName(folder);
            return true;
        }
        if (lock >= 0)
            ::close(lock);
    }
    *error = QStringLiteral("its folder was removed while it was made.");
    return false;
}

QString CPrivateCopy::Add(int fd, const QString& name, qint64 maxSize, QString* error)
{
    QString why;
    if (!IsMade() && !make(&why)) {
        *error = cannotCopyText(why);
        return QString();
    }
    const QString path = m_folder + u'/' + name;
    const QByteArray encoded = QFile::encodeName(path);
    const int out = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        *error = cannotCopyText(qt_error_string(errno) + u'.');
        return QString();
    }
    bool ok = CopyOpenedFile(fd, out, maxSize, &why);
    if (::close(out) != 0 && ok) {
        ok = false;
        why = qt_error_string(errno) + u'.';
    }
    if (!ok) {
        ::unlink(encoded.constData());
        // The file's own faults are said as they are; the copy's, as such.
        *error = why == FileTooLargeText(maxSize) || why == FileWouldWaitText() ? why : cannotCopyText(why);
        return QString();
    }
    return path;
}

QString CPrivateCopy::PathFor(const QString& name, QString* error)
{
    QString why;
    if (!IsMade() && !make(&why)) {
        *error = QStringLiteral("A folder of its own to make it in could not be made: %1").arg(why);
        return QString();
    }
    return m_folder + u'/' + name;
}

bool CPrivateCopy::PutInPlace(const QString& path, const QString& target, QString* error)
{
    // Read through a descriptor of its own, never reopened by a name in the
    // target's folder.
    *error = QStringLiteral("The file made could not be read.");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool ok = fd >= 0 && ReplaceFileWithCopy(fd, target, kMaxDocumentFileSize, error);
    if (fd >= 0)
        ::close(fd);
    Remove();
    return ok;
}

void CPrivateCopy::Remove()
{
    if (!IsMade())
        return;
    removeEntries(m_lock);
    ::rmdir(QFile::encodeName(m_folder).constData());
    ::close(m_lock);
    m_lock = -1;
    m_folder.clear();
}

void RemoveStalePrivateCopies()
{
    RemoveStalePrivateCopies(::geteuid());
}

void RemoveStalePrivateCopies(uid_t owner)
{
    const QString temp = UserTempFolder();
    if (temp.isEmpty())
        return;
    const int parent = ::open(QFile::encodeName(temp).constData(), kFolderFlags);
    if (parent < 0)
        return;
    const QByteArray prefix = QFile::encodeName(kPrefix);
    for (const QByteArray& name : namesIn(parent)) {
        if (!name.startsWith(prefix))
            continue;
        // Everything through this descriptor: a link named as a copy is not
        // followed, and a folder swapped in after the check is not touched.
        const int folder = ::openat(parent, name.constData(), kFolderFlags);
        if (folder < 0)
            continue;
        struct stat st;
        // A folder of another user's (the temporary folder was open to
        // others once) is hers; one held by a running program is left to it.
        if (::fstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == owner && lock(folder, false)) {
            removeEntries(folder);
            // Fails, harmlessly, when something was left in it.
            ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(parent);
}
