#include "platform/Paths.h"
#include "platform/ServiceSlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RealPaths : public IPaths
{
public:
    QString ProgramFolder() const override
    {
        QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QString();
        if (dir.isEmpty())
            dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
        return dir;
    }
    QString TempPath() const override { return QDir::tempPath(); }
};

RealPaths g_real;
constinit CServiceSlot<IPaths> g_paths(g_real);

}  // namespace

IPaths* Paths()
{
    return g_paths.Get();
}

void SetPaths(IPaths* paths)
{
    g_paths.Set(paths);
}

FakePaths::FakePaths(const QString& programFolder, const QString& tempPath)
    : programFolder(programFolder), tempPath(tempPath), m_previous(g_paths.Install(this))
{
}

FakePaths::~FakePaths()
{
    g_paths.Uninstall(this, m_previous);
}

namespace {

// A folder only this user may enter: made with mode 0700 when missing; an
// existing one must be a real folder owned by the user, and is closed to others.
bool privateFolder(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

// Why names under the folder could change under the program's hands: the
// folder, or one above it, belongs to another user, or others may write in
// it and it is not sticky, so they may rename what lies in it and put
// their own in its place. Empty when the folder and those above it are the
// user's or the system's, and those others may write are sticky (as /tmp).
// *canonical gets the folder without links.
QString swappableBecause(const QString& folder, QString* canonical)
{
    *canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical->isEmpty())
        return QStringLiteral("it does not exist");
    for (QString p = *canonical;; p = QFileInfo(p).path()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(p).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return QStringLiteral("'%1' cannot be looked at").arg(p);
        if (st.st_uid != 0 && st.st_uid != ::getuid())
            return QStringLiteral("'%1' belongs to another user").arg(p);
        if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
            return QStringLiteral("other users may write in '%1' and it is not sticky, so they may swap the "
                                  "folders in it for their own")
                .arg(p);
        if (p == u"/")
            return QString();
    }
}

// The folder of the program's own in base, when names under base stay as
// they are; empty otherwise.
QString ownFolderIn(const QString& base, const QString& name)
{
    QString canonical;
    if (base.isEmpty() || !swappableBecause(base, &canonical).isEmpty())
        return QString();
    const QString folder = QDir(canonical).filePath(name);
    return privateFolder(folder) ? folder : QString();
}

}  // namespace

QString UserTempFolder()
{
    QString canonical;
    const QString temp = Paths()->TempPath();
    if (swappableBecause(temp, &canonical).isEmpty()) {
        const QString own = QDir(canonical).filePath(QStringLiteral("TAVRO3-%1").arg(::getuid()));
        if (privateFolder(own))
            return own;
    }
    // A folder of the user's own: in the cache.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        const QString folder = ownFolderIn(cache, QStringLiteral("TAVRO3"));
        if (!folder.isEmpty())
            return folder;
    }
    // Never the shared folder itself: others can plant files and links there.
    return QString();
}

QString TempPathRefusalText()
{
    QString canonical;
    const QString temp = Paths()->TempPath();
    const QString why = swappableBecause(temp, &canonical);
    if (why.isEmpty() || why == u"it does not exist")
        return QString();
    const QString used = UserTempFolder();
    return QStringLiteral("The temporary folder '%1' is not used: %2. ").arg(temp, why)
           + (used.isEmpty() ? QStringLiteral("No folder of your own could be found instead, so pages and "
                                              "database imports that need one cannot be made. ")
                             : QStringLiteral("The program's temporary files go to '%1' instead. ").arg(used))
           + QStringLiteral("Set TMPDIR to a folder of your own (for example $XDG_RUNTIME_DIR) to choose where "
                            "they go.");
}
