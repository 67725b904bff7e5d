#include "platform/ui/DialogResource.h"

#include "platform/ui/Notify.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

QHash<QString, ControlFactory>& factories()
{
    static QHash<QString, ControlFactory> map;
    return map;
}

// A date picker that Tab and Shift+Tab leave, as they leave every field of
// a dialog; the arrow keys still move between its day, month and year.
class CDateTimeCtrl : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
            if (tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
                QWidget::focusNextPrevChild(!back);
                return true;
            }
        }
        return QDateEdit::event(e);
    }
};

QWidget* makeControl(QWidget* owner, const DlgItem& item, QButtonGroup** radioGroup)
{
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    const int style = item.style;
    QWidget* w = nullptr;
    switch (item.kind) {
    case CtlKind::Static: {
        auto* label = new CStaticCtrl(owner);
        label->setText(text);
        label->setWordWrap(item.cy > 2 * label->fontMetrics().height());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->notify = (style & Style::Notify) != 0;
        if (style & Style::Border)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        w = label;
        break;
    }
    case CtlKind::Icon: {
        auto* label = new CStaticCtrl(owner);
        label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
        label->notify = (style & Style::Notify) != 0;
        w = label;
        break;
    }
    case CtlKind::Button:
    case CtlKind::DefButton: {
        auto* button = new QPushButton(text, owner);
        button->setAutoDefault(false);
        button->setDefault(item.kind == CtlKind::DefButton);
        QObject::connect(button, &QPushButton::clicked, button,
                         [button] { SendCommand(button, Cmd::Clicked); });
        w = button;
        break;
    }
    case CtlKind::CheckBox: {
        QAbstractButton* box = nullptr;
        if (style & Style::PushLike) {
            box = new QPushButton(text, owner);
            box->setCheckable(true);
        } else {
            box = new QCheckBox(text, owner);
        }
        QObject::connect(box, &QAbstractButton::clicked, box,
                         [box] { SendCommand(box, Cmd::Clicked); });
        w = box;
        break;
    }
    case CtlKind::Radio: {
        QAbstractButton* radio = nullptr;
        if (style & Style::PushLike) {
            radio = new QPushButton(text, owner);
            radio->setCheckable(true);
        } else {
            radio = new QRadioButton(text, owner);
        }
        radio->setAutoExclusive(false);
        if ((style & Style::Group) || !*radioGroup) {
            *radioGroup = new QButtonGroup(owner);
            (*radioGroup)->setExclusive(true);
        }
        (*radioGroup)->addButton(radio);
        QObject::connect(radio, &QAbstractButton::clicked, radio,
                         [radio] { SendCommand(radio, Cmd::Clicked); });
        w = radio;
        break;
    }
    case CtlKind::GroupBox:
        w = new QGroupBox(text, owner);
        break;
    case CtlKind::Edit:
        if (style & Style::MultiLine) {
            auto* edit = new QPlainTextEdit(text, owner);
            edit->setReadOnly(style & Style::ReadOnly);
            // Tab moves on to the next field, as in a dialog; it types no tab.
            edit->setTabChangesFocus(true);
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                             [edit] { SendCommand(edit, Cmd::EditChange); });
            w = edit;
        } else {
            auto* edit = new QLineEdit(text, owner);
            edit->setReadOnly(style & Style::ReadOnly);
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [edit] { SendCommand(edit, Cmd::EditChange); });
            QObject::connect(edit, &QLineEdit::editingFinished, edit,
                             [edit] { SendCommand(edit, Cmd::KillFocus); });
            w = edit;
        }
        break;
    case CtlKind::ComboBox: {
        auto* combo = new CComboBoxCtrl(owner);
        combo->setEditable(style & Style::Editable);
        if (style & Style::Sort)
            combo->setInsertPolicy(QComboBox::InsertAlphabetically);
        QObject::connect(combo, &QComboBox::activated, combo,
                         [combo] { SendCommand(combo, Cmd::SelChange); });
        w = combo;
        break;
    }
    case CtlKind::ListBox:
    case CtlKind::CheckListBox: {
        auto* list = new QListWidget(owner);
        list->setSortingEnabled(style & Style::Sort);
        QObject::connect(list, &QListWidget::itemClicked, list,
                         [list] { SendCommand(list, Cmd::SelChange); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [list] { SendCommand(list, Cmd::DblClick); });
        w = list;
        break;
    }
    case CtlKind::Tree: {
        auto* tree = new QTreeWidget(owner);
        tree->setHeaderHidden(true);
        w = tree;
        break;
    }
    case CtlKind::DateTime: {
        auto* date = new CDateTimeCtrl(owner);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        w = date;
        break;
    }
    case CtlKind::Custom: {
        const QString name = QString::fromUtf8(item.className ? item.className : "");
        const ControlFactory f = factories().value(name);
        w = f ? f(owner) : nullptr;
        if (!w) {
            auto* frame = new QFrame(owner);
            frame->setFrameStyle(QFrame::Box);
            w = frame;
        } else if (w->parentWidget() != owner) {
            w->setParent(owner);
        }
        break;
    }
    }
    return w;
}

}  // namespace

void RegisterControlClass(const QString& className, ControlFactory factory)
{
    factories().insert(className, factory);
}

int CreateDlgItems(QWidget* owner, const DlgResource& resource)
{
    if (!owner || !resource.items)
        return 0;
    QButtonGroup* radioGroup = nullptr;
    int made = 0;
    for (int i = 0; i < resource.count; ++i) {
        const DlgItem& item = resource.items[i];
        // A radio group runs from a button marked as the first of its group
        // to the next such mark; other controls may stand between its buttons.
        if (item.kind != CtlKind::Radio && (item.style & Style::Group))
            radioGroup = nullptr;
        QWidget* w = makeControl(owner, item, &radioGroup);
        if (!w)
            continue;
        SetControlId(w, item.id);
        w->setGeometry(item.x, item.y, item.cx, item.cy);
        w->setEnabled(!(item.style & Style::Disabled));
        w->setVisible(!(item.style & Style::Hidden));
        ++made;
    }
    return made;
}

QChar AccessKeyOf(const QString& text)
{
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'&', at + 2)) {
        if (text.at(at + 1) != u'&')
            return text.at(at + 1).toUpper();
    }
    return QChar();
}

void AssignAccessKeys(const std::vector<QAbstractButton*>& buttons, QString taken)
{
    std::vector<bool> done(buttons.size(), false);
    for (size_t i = 0; i < buttons.size(); ++i)
        done[i] = !buttons[i] || !AccessKeyOf(buttons[i]->text()).isNull();
    for (bool wordStarts : {true, false}) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const QString text = done[i] ? QString() : buttons[i]->text();
            for (qsizetype at = 0; at < text.size() && !done[i]; ++at) {
                const QChar letter = text.at(at).toUpper();
                const bool wordStart = at == 0 || !text.at(at - 1).isLetter();
                if (!text.at(at).isLetter() || letter.unicode() > 0x7F || (wordStarts && !wordStart)
                    || taken.contains(letter))
                    continue;
                taken += letter;
                buttons[i]->setText(text.left(at) + u'&' + text.mid(at));
                done[i] = true;
            }
        }
    }
}

void AssignAccessKeys(QWidget* window)
{
    if (!window)
        return;
    QString taken;
    if (auto* bar = window->window()->findChild<QMenuBar*>()) {
        for (const QAction* menu : bar->actions())
            if (const QChar key = AccessKeyOf(menu->text()); !key.isNull())
                taken += key;
    }
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (const QChar key = AccessKeyOf(button->text()); !key.isNull())
            taken += key;
        else if (qobject_cast<QPushButton*>(button))
            buttons.push_back(button);
    }
    AssignAccessKeys(buttons, taken);
}

QString GetWindowText(const QWidget* control)
{
    if (!control)
        return {};
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(control)) {
        QString text;
        const QString marked = b->text();
        for (qsizetype i = 0; i < marked.size(); ++i) {
            if (marked.at(i) == u'&' && i + 1 < marked.size())
                ++i;
            text += marked.at(i);
        }
        return text;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(control))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(control))
        return e->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    return control->windowTitle();
}

void SetWindowText(QWidget* control, const QString& text)
{
    if (!control)
        return;
    if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* e = qobject_cast<QTextEdit*>(control))
        e->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
    } else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(text);
    else
        control->setWindowTitle(text);
}

void CStaticCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (notify && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        QPointer<CStaticCtrl> self(this);
        SendCommand(this, Cmd::Clicked);
        if (self)
            emit clicked();
    }
}

void CComboBoxCtrl::showPopup()
{
    QPointer<CComboBoxCtrl> self(this);
    SendCommand(this, Cmd::DropDown);
    if (!self)
        return;
    emit droppedDown();
    if (self)
        QComboBox::showPopup();
}

void CComboBoxCtrl::hidePopup()
{
    QComboBox::hidePopup();
    QPointer<CComboBoxCtrl> self(this);
    SendCommand(this, Cmd::CloseUp);
    if (self)
        emit closedUp();
}
