#include "platform/ui/Notify.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

namespace {
const char* const kOwnerProperty = "tavroNotifyOwner";

// The ids by control, not a property: a property is found only after a look
// through all the class's own, and every GetDlgItem reads the id of each
// control of its window until it finds the one. Never freed: controls may go
// after the program's statics.
QHash<const QObject*, int>& ControlIds()
{
    static auto* ids = new QHash<const QObject*, int>;
    return *ids;
}

}  // namespace

void SetControlId(QWidget* control, int id)
{
    if (!control)
        return;
    QHash<const QObject*, int>& ids = ControlIds();
    if (!ids.contains(control))
        QObject::connect(control, &QObject::destroyed, [control] { ControlIds().remove(control); });
    ids.insert(control, id);
}

int GetControlId(const QWidget* control)
{
    return control ? ControlIds().value(control) : 0;
}

QWidget* FindControl(QWidget* window, int id)
{
    if (!window)
        return nullptr;
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children)
        if (GetControlId(w) == id)
            return w;
    return nullptr;
}

void SetNotifyOwner(QWidget* control, QWidget* owner)
{
    if (control)
        control->setProperty(kOwnerProperty, QVariant::fromValue(QPointer<QWidget>(owner)));
}

CNotifyReceiver* NotifyOwner(QWidget* control)
{
    if (!control)
        return nullptr;
    const QVariant v = control->property(kOwnerProperty);
    if (v.isValid()) {
        QWidget* owner = v.value<QPointer<QWidget>>().data();
        return dynamic_cast<CNotifyReceiver*>(owner);
    }
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* r = dynamic_cast<CNotifyReceiver*>(w))
            return r;
    return nullptr;
}

intptr_t SendNotify(QWidget* control, int code, NMHDR* header)
{
    NMHDR local;
    if (!header)
        header = &local;
    header->hwndFrom = control;
    header->idFrom = GetControlId(control);
    header->code = code;
    CNotifyReceiver* owner = NotifyOwner(control);
    return owner ? owner->OnNotify(header->idFrom, header) : 0;
}

bool SendCommand(QWidget* control, int code)
{
    CNotifyReceiver* owner = NotifyOwner(control);
    return owner ? owner->OnCommand(GetControlId(control), code) : false;
}

void PostCommand(QWidget* control, int code)
{
    if (!control)
        return;
    QPointer<QWidget> guard(control);
    QMetaObject::invokeMethod(
        control,
        [guard, code] {
            if (guard)
                SendCommand(guard, code);
        },
        Qt::QueuedConnection);
}
