#include "platform/ui/Accessible.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace Access {

QString NameOfLabel(const QString& text)
{
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        name += text.at(i);
    }
    name = name.trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

namespace {

// Kept by a label that names a field.
class FieldNamer : public QObject
{
public:
    FieldNamer(QWidget* label, QWidget* field) : QObject(label), field(field) {}
    QPointer<QWidget> field;
};

QString LabelText(const QWidget* label)
{
    if (auto* text = qobject_cast<const QLabel*>(label))
        return text->textFormat() == Qt::RichText ? QString() : text->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(label))
        return button->text();
    return {};
}

}  // namespace

void NameField(QWidget* label, QWidget* field)
{
    if (!label || !field || !field->accessibleName().isEmpty())
        return;
    new FieldNamer(label, field);
    LabelTextChanged(label);
}

void LabelTextChanged(QWidget* label)
{
    if (!label)
        return;
    for (QObject* child : label->children())
        if (auto* namer = dynamic_cast<FieldNamer*>(child); namer && namer->field)
            namer->field->setAccessibleName(NameOfLabel(LabelText(label)));
}

namespace {

// A check box, radio button or push-like one: Qt's own interface reports a
// radio that is not auto-exclusive as a check box, and its Toggle action
// toggles the mark without the click the program listens to.
class CheckableAccessible : public QAccessibleWidget
{
public:
    explicit CheckableAccessible(QAbstractButton* button) : QAccessibleWidget(button) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QAccessible::Role role() const override
    {
        const QAbstractButton* b = button();
        const bool radio = qobject_cast<const QRadioButton*>(b) || b->autoExclusive()
                           || (b->group() && b->group()->exclusive());
        return radio ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = NameOfLabel(button()->text());
        } else if (t == QAccessible::Accelerator) {
            const QChar key = AccessKeyOf(button()->text());
            if (!key.isNull())
                text = QKeySequence(Qt::ALT | Qt::Key(key.unicode())).toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        s.checkable = true;
        s.checked = b->isChecked();
        if (auto* box = qobject_cast<const QCheckBox*>(b))
            s.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        s.pressed = b->isDown();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction()) {
            // What a click does: the mark and the click the owner hears.
            if (widget()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == toggleAction() || name == pressAction()) {
            const QString key = text(QAccessible::Accelerator);
            return key.isEmpty() ? QStringList() : QStringList{key};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

// One page tab of the painted tab control: its text, selected while current,
// pressed as a click on it.
class PageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PageTabAccessible(CTabCtrlPlus* tabs, int index) : m_tabs(tabs), m_index(index) {}

    bool isValid() const override { return m_tabs && m_index < m_tabs->count(); }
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
        s.focused = current && m_tabs->hasFocus();
        s.disabled = !m_tabs->isEnabled() || m_tabs->IsTabDisabled(m_index);
        s.invisible = !m_tabs->isVisible();
        s.offscreen = m_tabs->tabRect(m_index).isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && !state().disabled ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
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
    ~TabCtrlAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_tabIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    CTabCtrlPlus* tabs() const { return static_cast<CTabCtrlPlus*>(widget()); }

    int childCount() const override { return tabs()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int count = tabs()->count();
        if (index < 0)
            return nullptr;
        if (index >= count)
            return QAccessibleWidget::child(index - count);
        auto it = m_tabIds.constFind(index);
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
            return tab && tab->Tabs() == tabs() && tab->isValid() ? tab->Index() : -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : index + tabs()->count();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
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
    mutable QHash<int, QAccessible::Id> m_tabIds;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* tabs = qobject_cast<CTabCtrlPlus*>(object))
        return new TabCtrlAccessible(tabs);
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (button && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)
                   || (qobject_cast<QPushButton*>(button) && button->isCheckable())))
        return new CheckableAccessible(button);
    return nullptr;
}

}  // namespace

void Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace Access
