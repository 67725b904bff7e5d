/*
 * Hands files and addresses to an opener program, and lets another shell take the place of the
 * real one. Callers reach the current shell through Shell(), which reads a slot that SetShell and
 * RecordingShell change. DesktopShell starts one process per request and returns at once; the
 * process's signals later lower the running count, free the process and report a failure through
 * ReportNotOpened.
 */
#include "platform/ui/Shell.h"
#include "platform/ServiceSlot.h"

#include "platform/Messages.h"

#include <QProcess>

namespace {

// Read at each Open, so a change affects later requests but not openers already running.
QString g_openerProgram;
QStringList g_openerArguments;
int g_running = 0;

// The system's reason as a sentence of its own ("No such file or directory.").
QString Sentence(QString text)
{
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.') && !text.endsWith(u'!') && !text.endsWith(u'?'))
        text += u'.';
    return text;
}

// Names what could not be opened, or hands the reason to the caller's own handling.
void ReportNotOpened(const QString& pathOrUrl, const QString& why, const IShell::OpenFailed& failed)
{
    if (failed) {
        failed(why);
        return;
    }
    MessageBox(QStringLiteral("No program could open '") + pathOrUrl + QStringLiteral("'.\n\n")
                   + why,
               Msg::Ok | Msg::IconWarning);
}

// Runs the opener without waiting for it; its end is reported from the event
// loop. The process object is not owned by anything, so the program ending
// first does not kill a viewer the opener still waits for.
class DesktopShell : public IShell
{
public:
    using IShell::Open;
    // True means only that the opener was asked to start; whether it worked is known later, from
    // the signals.
    bool Open(const QString& pathOrUrl, const OpenFailed& failed) override
    {
        const QString program =
            g_openerProgram.isEmpty() ? QStringLiteral("xdg-open") : g_openerProgram;
        auto* process = new QProcess;
        process->setProgram(program);
        process->setArguments(QStringList(g_openerArguments) << pathOrUrl);
        // What the opener prints goes to this program's own output, and its input is the null
        // device, so it cannot wait on the terminal.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        // Counted and connected before start(), so that a failure reported from inside start()
        // finds the count raised and the handlers in place.
        ++g_running;
        QObject::connect(process, &QProcess::finished, process,
                         [process, pathOrUrl, program, failed](int code, QProcess::ExitStatus status) {
                             --g_running;
                             // The process is the sender of the signal being handled, so it is
                             // deleted from the event loop rather than here.
                             process->deleteLater();
                             if (status != QProcess::NormalExit)
                                 ReportNotOpened(pathOrUrl, program + QStringLiteral(" stopped."),
                                                 failed);
                             else if (code != 0)
                                 ReportNotOpened(pathOrUrl,
                                                 program + QStringLiteral(" ended with status ")
                                                     + QString::number(code) + u'.',
                                                 failed);
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, pathOrUrl, program, failed](QProcess::ProcessError error) {
                             // Only a failed start is dealt with here, because finished never
                             // follows it. A crash raises both signals; handling it here as well
                             // would lower the count and report twice.
                             if (error != QProcess::FailedToStart)
                                 return;
                             --g_running;
                             process->deleteLater();
                             ReportNotOpened(pathOrUrl,
                                             program + QStringLiteral(" could not be started: ")
                                                 + Sentence(process->errorString()),
                                             failed);
                         });
        process->start();
        return true;
    }
};

DesktopShell g_desktop;
// constinit has the slot filled at compile time, so code running in other files' static
// initialisers already finds it set.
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

// The path follows these arguments: program "viewer" with "--new" runs "viewer --new <path>". An
// empty program also drops the arguments, since they were meant for a different opener than
// xdg-open.
void SetShellOpener(const QString& program, const QStringList& arguments)
{
    g_openerProgram = program;
    g_openerArguments = program.isEmpty() ? QStringList() : arguments;
}

int ShellOpenersRunning()
{
    return g_running;
}

// Keeps the shell that Install replaced, and the destructor hands it back to Uninstall.
RecordingShell::RecordingShell()
    : m_previous(g_shell.Install(this))
{
}

RecordingShell::~RecordingShell()
{
    g_shell.Uninstall(this, m_previous);
}

bool RecordingShell::Open(const QString& pathOrUrl, const OpenFailed& failed)
{
    opened.append(pathOrUrl);
    // Here the handler runs before Open returns, unlike with the desktop's shell, where it comes
    // from the event loop.
    if (!result && failed)
        failed(QStringLiteral("The test shell failed."));
    return result;
}
