/*
 * Switches the platform's accessibility on while an AccessEvents lives and copies each event Qt
 * reports into one list. Qt's update handler is a plain function with no object attached, so the
 * list is static and shared. Let only one instance live at a time: creating or destroying another
 * clears the list, and the destructor removes the handler.
 */
#include "AccessEvents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

QList<AccessEvents::Event>& Recorded()
{
    static QList<AccessEvents::Event> events;
    return events;
}

void Record(QAccessibleEvent* event)
{
    AccessEvents::Event e{event->type(), event->object(), event->child(), {}, QAccessible::NoRole};
    if (QAccessibleInterface* iface = event->accessibleInterface()) {
        // Read now, because the object may have changed or gone by the time the test looks.
        e.name = iface->text(QAccessible::Name);
        e.role = iface->role();
    }
    Recorded().append(e);
}

QPlatformAccessibility* Platform()
{
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

}  // namespace

AccessEvents::AccessEvents()
{
    Recorded().clear();
    QAccessible::installUpdateHandler(Record);
    if (QPlatformAccessibility* platform = Platform())
        platform->setActive(true);
}

AccessEvents::~AccessEvents()
{
    if (QPlatformAccessibility* platform = Platform())
        platform->setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    Recorded().clear();
}

const QList<AccessEvents::Event>& AccessEvents::events() const
{
    return Recorded();
}

void AccessEvents::clear()
{
    Recorded().clear();
}

QList<AccessEvents::Event> AccessEvents::of(QAccessible::Event type) const
{
    QList<Event> found;
    for (const Event& e : Recorded())
        if (e.type == type)
            found.append(e);
    return found;
}
