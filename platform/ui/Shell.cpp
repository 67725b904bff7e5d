#include "platform/ui/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopShell : public IShell
{
public:
    bool Open(const QString& pathOrUrl) override
    {
        const QUrl url = pathOrUrl.contains(QStringLiteral("://"))
                             ? QUrl(pathOrUrl)
                             : QUrl::fromLocalFile(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
};

DesktopShell g_desktop;
IShell* g_shell = nullptr;

}  // namespace

IShell* Shell()
{
    return g_shell ? g_shell : &g_desktop;
}

void SetShell(IShell* shell)
{
    g_shell = shell;
}

RecordingShell::RecordingShell()
{
    m_previous = g_shell;
    g_shell = this;
}

RecordingShell::~RecordingShell()
{
    if (g_shell == this)
        g_shell = m_previous;
}

bool RecordingShell::Open(const QString& pathOrUrl)
{
    opened.append(pathOrUrl);
    return result;
}
