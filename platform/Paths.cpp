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

}  // namespace

QString UserTempFolder()
{
    const QString own = QDir(Paths()->TempPath()).filePath(QStringLiteral("TAVRO3-%1").arg(::getuid()));
    if (privateFolder(own))
        return own;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty() && QDir().mkpath(cache)) {
        const QString fallback = QDir(cache).filePath(QStringLiteral("TAVRO3"));
        if (privateFolder(fallback))
            return fallback;
    }
    // Never the shared folder itself: others can plant files and links there.
    return QString();
}
