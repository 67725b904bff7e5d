#pragma once
// Control ids, notifications with a reply value, and commands from controls
// to their owner window.

#include <QWidget>
#include <cstdint>

// Header of every notification; controls put it first in larger records.
struct NMHDR
{
    QWidget* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

// A window that hears notifications and commands from its controls. Widgets
// implement it beside QWidget.
class CNotifyReceiver
{
public:
    virtual ~CNotifyReceiver() = default;
    // Returns the reply value the control acts on (0 when unhandled).
    virtual intptr_t OnNotify(int controlId, NMHDR* header)
    {
        (void)controlId;
        (void)header;
        return 0;
    }
    // A control's command (id of the control, notification code); true when handled.
    virtual bool OnCommand(int controlId, int code)
    {
        (void)controlId;
        (void)code;
        return false;
    }
};

// Integer id of a control within its window (0 when none was set).
void SetControlId(QWidget* control, int id);
int GetControlId(const QWidget* control);
// The first child (at any depth) with the id, or null.
QWidget* FindControl(QWidget* window, int id);

// Sets the window that receives a control's notifications; by default the
// nearest ancestor that is a CNotifyReceiver.
void SetNotifyOwner(QWidget* control, QWidget* owner);
CNotifyReceiver* NotifyOwner(QWidget* control);

// Fills header (from, id, code) and sends it to the owner; the owner's reply,
// or 0 when there is none.
intptr_t SendNotify(QWidget* control, int code, NMHDR* header);
// Sends a command from a control to its owner; true when handled.
bool SendCommand(QWidget* control, int code = 0);
// Queues a command from a control to its owner; it arrives once the event
// loop runs, and not at all when the control is gone by then.
void PostCommand(QWidget* control, int code = 0);
