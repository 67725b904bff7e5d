/*
 * Gives combo boxes and checkable buttons accessible interfaces of their own, and keeps the
 * accessible names of fields in step with their labels. Install hands Factory to Qt, which calls
 * it when an object's interface is wanted; a null answer leaves the object to other factories or
 * to Qt's own. The interfaces store no state: they read the widget at each call and turn assistive
 * actions into a click or a popup. Naming works apart from that: NameField hangs a FieldNamer
 * under the label, and whoever changes the label's text later must call LabelTextChanged.
 */
#include "platform/ui/Accessible.h"


#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace Access {

QString NameOfLabel(const QString& text)
{
    // An ampersand is dropped and the character after it taken as it is, so "Save && &Exit:"
    // becomes "Save & Exit:" before the colon goes. An ampersand at the very end has nothing to
    // mark and stays.
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        name += text.at(i);
    }
    // Trimmed before the colon test so that blanks after the colon don't hide it, and again after
    // it for blanks before it: " Size : " gives "Size :", then "Size ", then "Size". One colon at
    // most is removed.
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
    // The label is the parent and deletes this object; the field may go first, which clears the
    // QPointer.
    FieldNamer(QWidget* label, QWidget* field) : QObject(label), field(field) {}
    QPointer<QWidget> field;
};

// The letter after the access-key mark ("&Add": 'A'), upper case.
QChar AccessKey(const QString& text)
{
    // Going on from at + 2 steps over a doubled ampersand as a pair: in "A && &B" the pair at 2 is
    // passed and the mark at 5 gives 'B'.
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'&', at + 2))
        if (text.at(at + 1) != u'&')
            return text.at(at + 1).toUpper();
    return QChar();
}

QString LabelText(const QWidget* label)
{
    // Rich text would bring its tags into the spoken name, so it gives an empty one.
    if (auto* text = qobject_cast<const QLabel*>(label))
        return text->textFormat() == Qt::RichText ? QString() : text->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(label))
        return button->text();
    return {};
}

}  // namespace

void NameField(QWidget* label, QWidget* field)
{
    // A field that already has a name gets no FieldNamer, so later label changes can't overwrite
    // that name.
    if (!label || !field || !field->accessibleName().isEmpty())
        return;
    new FieldNamer(label, field);
    LabelTextChanged(label);
}

void LabelTextChanged(QWidget* label)
{
    if (!label)
        return;
    // One label may hold several namers, one for each field it names. FieldNamer has no Q_OBJECT,
    // hence dynamic_cast.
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
        // Membership of an exclusive group decides too, so even a check box in such a group reads
        // as a radio button.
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
            const QChar key = AccessKey(button()->text());
            // Qt's key codes for A to Z equal the upper case letters' character codes, so 'A'
            // (0x41) becomes Alt+A without a table.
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
        // A partially checked box also answers true to isChecked; this flag tells the two apart.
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
        // Both names return here even for a disabled button, so neither reaches the base class.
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

// A combo box: Qt's own interface on Linux gives the current item as its
// name, so that a reader says the value twice and never the label. Here
// the name is the field's name (its label), the value the current item.
class ComboAccessible : public QAccessibleWidget
{
public:
    explicit ComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const QComboBox* box = combo();
            // An editable box's value is the text in its edit field, which may match no item of
            // the list.
            return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
        }
        return QAccessibleWidget::text(t);
    }
    // The list that drops down and, in an editable box, the edit field.
    int childCount() const override { return combo()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Comparing pointers works because Qt caches an object's interface and returns the same
        // one at each query.
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        // Either action toggles the list: it closes when shown and opens otherwise.
        if (name == showMenuAction() || name == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* box = qobject_cast<QComboBox*>(object))
        return new ComboAccessible(box);
    auto* button = qobject_cast<QAbstractButton*>(object);
    // isCheckable is read only when Qt asks for the interface, which it then keeps, so a push
    // button must be made checkable before that.
    if (button && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)
                   || (qobject_cast<QPushButton*>(button) && button->isCheckable())))
        return new CheckableAccessible(button);
    return nullptr;
}

}  // namespace

void InstallFactoryOnce(QAccessibleInterface* (*factory)(const QString& key, QObject* object))
{
    // Lives as long as the program and has no lock, so calls must come from one thread. Factories
    // are told apart by function address.
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

void Install()
{
    InstallFactoryOnce(Factory);
}

}  // namespace Access
