#pragma once
// Connecting a control's signal to the window that owns the control.
//
// A window's controls outlive its own destructor: they go with QWidget's,
// which closes the window, takes the focus from an open grid editor (the
// edit ends) and hides combo boxes (their lists "close up"). Signals sent
// then would reach a window that is only a bare QWidget. Notifications never
// do, as the window is no longer a CNotifyReceiver by then; ConnectControl
// gives signals the same guard.

#include <QObject>
#include <functional>
#include <type_traits>

// Connects signal of control to slot: a member function of owner, or any
// callable. The slot may take fewer arguments than the signal has (the
// first ones), as with QObject::connect. It is not called once owner's own
// destructor has run; the connection goes with owner.
template <typename Control, typename Signal, typename Owner, typename Slot>
QMetaObject::Connection ConnectControl(Control* control, Signal signal, Owner* owner, Slot slot)
{
    static_assert(std::is_base_of_v<QObject, Owner>, "the owner must be a QObject");
    auto call = [owner, slot](auto... args)
        requires(std::is_member_function_pointer_v<Slot>
                     ? std::is_invocable_v<Slot, Owner*, decltype(args)...>
                     : std::is_invocable_v<Slot, decltype(args)...>)
    {
        // While any destructor below Owner's runs the object is still an
        // Owner; after Owner's own it is only one of its bases.
        if (dynamic_cast<Owner*>(static_cast<QObject*>(owner)) != owner)
            return;
        if constexpr (std::is_member_function_pointer_v<Slot>)
            std::invoke(slot, owner, args...);
        else
            std::invoke(slot, args...);
    };
    return QObject::connect(control, signal, owner, call);
}
