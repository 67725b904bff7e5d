#pragma once
// A window that records the notifications and commands of its controls and
// answers each notification code with a reply chosen by the test.

#include "platform/ui/DragListBoxPlus.h"
#include "platform/ui/Notify.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

class NotifyRecorder : public QWidget, public CNotifyReceiver
{
public:
    struct Note
    {
        int id = 0;
        int code = 0;
        int item = -1;  // drag-list records only
        QPoint point;
    };

    intptr_t OnNotify(int controlId, NMHDR* header) override
    {
        Note n;
        n.id = controlId;
        n.code = header->code;
        if (qobject_cast<CDragListBoxPlus*>(header->hwndFrom)) {
            auto* d = reinterpret_cast<NMDRAGLISTPLUS*>(header);
            n.item = d->item;
            n.point = d->point;
        }
        notes.append(n);
        trail.append(QStringLiteral("n%1").arg(n.code));
        return replies.value(header->code, 0);
    }
    bool OnCommand(int controlId, int code) override
    {
        commands.append({controlId, code});
        trail.append(QStringLiteral("c%1").arg(code));
        return true;
    }

    QList<int> codes() const
    {
        QList<int> out;
        for (const Note& n : notes)
            out.append(n.code);
        return out;
    }

    QList<Note> notes;
    QList<QPair<int, int>> commands;
    QHash<int, intptr_t> replies;
    // Notifications ("n" and the code) and commands ("c" and the code) in the
    // order they came; a test may add its own entries (signals) in between.
    QStringList trail;
};

// A mouse move with buttons held, delivered to the widget as under a grab.
inline void DragMoveTo(QWidget* widget, const QPoint& pos,
                       Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)),
                  Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &e);
}
