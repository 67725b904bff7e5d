#pragma once
// Message boxes behind an interface, so the data layer can report to the user
// and tests can answer prompts and record what was shown.

#include <QString>
#include <QStringList>
#include <QList>

class QWidget;

namespace Msg {
// Buttons (low 4 bits) and icon (next 4 bits), or-ed together.
enum Flags : int {
    Ok = 0x0,
    OkCancel = 0x1,
    YesNoCancel = 0x3,
    YesNo = 0x4,
    IconError = 0x10,
    IconQuestion = 0x20,
    IconWarning = 0x30,
    IconInformation = 0x40,
};
// The button the user chose.
enum Result : int { IdOk = 1, IdCancel = 2, IdYes = 6, IdNo = 7 };
}  // namespace Msg

class IMessages
{
public:
    virtual ~IMessages() = default;
    // Shows text with the given buttons and icon; returns the chosen button.
    virtual int Show(QWidget* parent, const QString& text, const QString& caption, int flags) = 0;
};

// The current message boxes (never null: a quiet stand-in answers Ok/Yes until
// the application installs the real ones).
IMessages* Messages();
// Installs messages (not owned); null restores the quiet stand-in.
void SetMessages(IMessages* messages);

// Shows a message with the application's caption.
int MessageBox(const QString& text, int flags = Msg::Ok, QWidget* parent = nullptr);

// Records every message and answers from a queue (then Ok/Yes). Installs itself
// for its lifetime.
class RecordingMessages : public IMessages
{
public:
    RecordingMessages();
    ~RecordingMessages() override;
    int Show(QWidget* parent, const QString& text, const QString& caption, int flags) override;

    struct Shown
    {
        QString text;
        QString caption;
        int flags = 0;
    };
    QList<Shown> shown;
    QList<int> answers;  // taken from the front, one per message

private:
    IMessages* m_previous = nullptr;
};
