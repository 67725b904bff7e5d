#pragma once
// A process-wide service behind an interface: the one installed, or a default
// while none is. Stand-ins for tests install themselves for their lifetime
// and put back the one they replaced.

template <class Interface>
class CServiceSlot
{
public:
    constexpr explicit CServiceSlot(Interface& fallback) : m_fallback(&fallback) {}

    // Never null.
    Interface* Get() const { return m_installed ? m_installed : m_fallback; }
    // Installs a service (not owned); null restores the default.
    void Set(Interface* service) { m_installed = service; }
    // Installs a stand-in; returns the service it replaces, for Uninstall.
    Interface* Install(Interface* standIn)
    {
        Interface* previous = m_installed;
        m_installed = standIn;
        return previous;
    }
    // Puts previous back, unless another service replaced the stand-in meanwhile.
    void Uninstall(Interface* standIn, Interface* previous)
    {
        if (m_installed == standIn)
            m_installed = previous;
    }

private:
    Interface* m_fallback;
    Interface* m_installed = nullptr;
};
