/*
 * Messages go through one slot that holds the current IMessages, starting with a quiet one that
 * displays nothing. MessageBox settles the caption and passes the call on to it. A
 * RecordingMessages keeps what Install returned and gives it to Uninstall when destroyed.
 */
#include "platform/Messages.h"
#include "platform/ServiceSlot.h"

#include <QCoreApplication>

namespace {

class QuietMessages : public IMessages
{
public:
    int Show(QWidget*, const QString&, const QString&, int flags) override
    {
        // The icon bits are masked off: YesNo with IconWarning is 0x34, which leaves 0x4 and
        // answers IdYes.
        const int buttons = flags & 0xF;
        return (buttons == Msg::YesNo || buttons == Msg::YesNoCancel) ? Msg::IdYes : Msg::IdOk;
    }
};

QuietMessages g_quiet;
constinit CServiceSlot<IMessages> g_messages(g_quiet);

}  // namespace

IMessages* Messages()
{
    return g_messages.Get();
}

void SetMessages(IMessages* messages)
{
    g_messages.Set(messages);
}

int MessageBox(const QString& text, int flags, QWidget* parent)
{
    const QString caption = QCoreApplication::instance()
                                ? QCoreApplication::applicationName()
                                : QString();
    return Messages()->Show(parent, text, caption.isEmpty() ? QStringLiteral("TAVRO-3") : caption,
                            flags);
}

RecordingMessages::RecordingMessages()
    : m_previous(g_messages.Install(this))
{
}

RecordingMessages::~RecordingMessages()
{
    g_messages.Uninstall(this, m_previous);
}

int RecordingMessages::Show(QWidget*, const QString& text, const QString& caption, int flags)
{
    shown.append({text, caption, flags});
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Asked directly, since Messages() may be this very object and would call back here without
    // end.
    return g_quiet.Show(nullptr, text, caption, flags);
}
