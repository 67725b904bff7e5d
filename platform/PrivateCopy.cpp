#include "platform/PrivateCopy.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefix = QStringLiteral("copy-");

// The folder opened and locked, so that no other program takes it for
// stale: its descriptor, or -1.
int lockFolder(const QByteArray& folder, bool wait)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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
        *error = cannotCopyText(QStringLiteral("there is no temporary folder of the user's own."));
        return false;
    }
    // A folder that a start-up removed as stale between its making and its
    // lock is gone (no links to it): another one is made.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray folder = QFile::encodeName(temp + u'/' + kPrefix) + "XXXXXX";
        if (!::mkdtemp(folder.data())) {
            *error = cannotCopyText(qt_error_string(errno) + u'.');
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
    *error = cannotCopyText(QStringLiteral("its folder was removed while it was made."));
    return false;
}

QString CPrivateCopy::Add(int fd, const QString& name, qint64 maxSize, QString* error)
{
    if (!IsMade() && !make(error))
        return QString();
    const QString path = m_folder + u'/' + name;
    const QByteArray encoded = QFile::encodeName(path);
    const int out = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        *error = cannotCopyText(qt_error_string(errno) + u'.');
        return QString();
    }
    QString why;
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

void CPrivateCopy::Remove()
{
    if (!IsMade())
        return;
    QDir(m_folder).removeRecursively();
    ::close(m_lock);
    m_lock = -1;
    m_folder.clear();
}

void RemoveStalePrivateCopies()
{
    const QString temp = UserTempFolder();
    if (temp.isEmpty())
        return;
    const QStringList names =
        QDir(temp).entryList({kPrefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : names) {
        const QString folder = temp + u'/' + name;
        // Held by a running program: left to it.
        const int lock = lockFolder(QFile::encodeName(folder), false);
        if (lock < 0)
            continue;
        QDir(folder).removeRecursively();
        ::close(lock);
    }
}
