#include "platform/Paths.h"
#include "platform/ServiceSlot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
