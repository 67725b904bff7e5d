#include "platform/ui/Shell.h"
#include "platform/ServiceSlot.h"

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
constinit CServiceSlot<IShell> g_shell(g_desktop);

}  // namespace

IShell* Shell()
{
    return g_shell.Get();
}

void SetShell(IShell* shell)
{
    g_shell.Set(shell);
}

RecordingShell::RecordingShell()
    : m_previous(g_shell.Install(this))
{
}

RecordingShell::~RecordingShell()
{
    g_shell.Uninstall(this, m_previous);
}

bool RecordingShell::Open(const QString& pathOrUrl)
{
    opened.append(pathOrUrl);
    return result;
}
