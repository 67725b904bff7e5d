#include "platform/ui/Notify.h"

#include <QPointer>
#include <QVariant>

namespace {
const char* const kIdProperty = "tavroControlId";
const char* const kOwnerProperty = "tavroNotifyOwner";
}  // namespace

void SetControlId(QWidget* control, int id)
{
    if (control)
        control->setProperty(kIdProperty, id);
}

int GetControlId(const QWidget* control)
{
    return control ? control->property(kIdProperty).toInt() : 0;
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
