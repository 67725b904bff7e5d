#include "platform/Paths.h"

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
IPaths* g_paths = nullptr;

}  // namespace

IPaths* Paths()
{
    return g_paths ? g_paths : &g_real;
}

void SetPaths(IPaths* paths)
{
    g_paths = paths;
}

FakePaths::FakePaths(const QString& programFolder, const QString& tempPath)
    : programFolder(programFolder), tempPath(tempPath)
{
    m_previous = g_paths;
    g_paths = this;
}

FakePaths::~FakePaths()
{
    if (g_paths == this)
        g_paths = m_previous;
}
