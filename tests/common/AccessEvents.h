#pragma once
// The accessibility events the widgets raise, as a screen reader's bridge
// would hear them. Qt raises none while no assistive technology listens;
// while one of these lives, the platform's accessibility is on (as an
// assistive technology turns it on) and each event is recorded.

#include <QAccessible>
#include <QList>
#include <QObject>

class AccessEvents
{
public:
    AccessEvents();
    ~AccessEvents();
    AccessEvents(const AccessEvents&) = delete;
    AccessEvents& operator=(const AccessEvents&) = delete;

    struct Event
    {
        QAccessible::Event type;
        const QObject* object;
        int child;
        // What the event's object or child is read as then.
        QString name;
        QAccessible::Role role;
    };
    const QList<Event>& events() const;
    void clear();
    // The events of a type, in order.
    QList<Event> of(QAccessible::Event type) const;
};
