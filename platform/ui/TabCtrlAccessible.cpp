// The painted tab control's accessibility: a page tab list over its tabs.

#include "platform/ui/Accessible.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// One page tab of the painted tab control: its text, selected while current,
// pressed as a click on it.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PageTabAccessible(CTabCtrlPlus* tabs, int index) : m_tabs(tabs), m_index(index) {}

    // The control is held by a QPointer and the tab only by its index, so this object can outlive
    // either. It then reports itself invalid, and if tabs are removed or reordered it describes
    // whichever tab now has the index.
    bool isValid() const override { return m_tabs && m_index < m_tabs->count(); }
    // A painted tab has no QObject behind it, which is why TabCtrlAccessible registers these
    // interfaces and finds them again by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_tabs ? m_tabs->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_tabs); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? m_tabs->tabText(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect r = m_tabs->tabRect(m_index);
        // An empty rectangle marks a tab that is not laid out in view; it stays empty here and
        // sets offscreen in state().
        return r.isEmpty() ? QRect() : QRect(m_tabs->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool current = m_index == m_tabs->currentIndex();
        s.selectable = true;
        s.selected = current;
        s.focusable = true;
        // The keyboard focus belongs to the whole control, so the current tab stands in for it, in
        // line with focusChild().
        s.focused = current && m_tabs->hasFocus();
        s.disabled = !m_tabs->isEnabled() || m_tabs->IsTabDisabled(m_index);
        s.invisible = !m_tabs->isVisible();
        s.offscreen = m_tabs->tabRect(m_index).isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the action interface is the second base, so its address differs from
        // this, and a void pointer cannot correct that later.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && !state().disabled ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        // Checked again here, because the tab may have been disabled or removed since the caller
        // read actionNames().
        if (name == pressAction() && isValid() && !state().disabled)
            m_tabs->ClickTab(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int Index() const { return m_index; }
    const CTabCtrlPlus* Tabs() const { return m_tabs; }

private:
    QPointer<CTabCtrlPlus> m_tabs;
    int m_index;
};

// The tab control: a page tab list whose first children are its tabs (tab i
// is child i, so a reader says "i of n"), then the page that shows.
class TabCtrlAccessible : public QAccessibleWidget
{
public:
    explicit TabCtrlAccessible(CTabCtrlPlus* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    // The registered tab interfaces belong to the accessibility cache, not to this object, so they
    // are removed by id; deleting the id deletes the interface too.
    ~TabCtrlAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_tabIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    CTabCtrlPlus* tabs() const { return static_cast<CTabCtrlPlus*>(widget()); }

    int childCount() const override { return tabs()->count() + QAccessibleWidget::childCount(); }
    // Tabs come first, then the widget's own children: with 3 tabs, indexes 0 to 2 are tabs and
    // index 3 is the widget's child 0. indexOfChild does the reverse sum and must stay in step
    // with it.
    QAccessibleInterface* child(int index) const override
    {
        const int count = tabs()->count();
        if (index < 0)
            return nullptr;
        if (index >= count)
            return QAccessibleWidget::child(index - count);
        auto it = m_tabIds.constFind(index);
        // A tab gets its interface when first asked for and keeps it, so a reader sees the same
        // object each time. Entries stay when tabs are removed and serve again if the count grows
        // back.
        if (it != m_tabIds.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* tab = new PageTabAccessible(tabs(), index);
        m_tabIds.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->role() == QAccessible::PageTab) {
            auto* tab = dynamic_cast<const PageTabAccessible*>(child);
            // A page tab of another control, or one whose index is now past the end, is not a
            // child of this one.
            return tab && tab->Tabs() == tabs() && tab->isValid() ? tab->Index() : -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + tabs()->count();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Readers ask in screen coordinates, while tabAt works in the control's own. A point on no
        // tab falls through to the page, with the screen coordinates unchanged.
        const QPoint at = tabs()->mapFromGlobal(QPoint(x, y));
        const int index = tabs()->tabAt(at);
        return index >= 0 ? child(index) : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override
    {
        if (tabs()->hasFocus() && tabs()->currentIndex() >= 0)
            return child(tabs()->currentIndex());
        return QAccessibleWidget::focusChild();
    }

private:
    // Mutable because child() is const yet fills it on demand; the key is the tab index.
    mutable QHash<int, QAccessible::Id> m_tabIds;
};

// Qt asks its factories in turn, so null for other objects leaves them to the next one.
QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* tabs = qobject_cast<CTabCtrlPlus*>(object))
        return new TabCtrlAccessible(tabs);
    return nullptr;
}

}  // namespace

void CTabCtrlPlus::InstallAccessible()
{
    Access::InstallFactoryOnce(Factory);
}
