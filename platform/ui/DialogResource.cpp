#include "platform/ui/DialogResource.h"

#include "platform/ui/Accessible.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Notify.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <algorithm>
#include <deque>
#include <QMouseEvent>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

const char kNoKey[] = "noAccessKey";

QHash<QString, ControlFactory>& factories()
{
    static QHash<QString, ControlFactory> map;
    return map;
}

QWidget* makeControl(QWidget* owner, const DlgItem& item, QButtonGroup** radioGroup)
{
    const QString text = QString::fromUtf8(item.text ? item.text : "");
    const int style = item.style;
    QWidget* w = nullptr;
    switch (item.kind) {
    case CtlKind::Static: {
        auto* label = new CStaticCtrl(owner);
        label->setText(text);
        label->setWordWrap((style & Style::WordWrap) != 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->notify = (style & Style::Notify) != 0;
        if (style & Style::Border) {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            // A path or name of any length: the label takes the width the
            // layout gives it rather than widening the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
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
            // Checkable before its text: setting a text makes its
            // accessibility interface, which takes the checkable kind.
            box = new QPushButton(owner);
            box->setCheckable(true);
            box->setText(text);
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
            radio = new QPushButton(owner);
            radio->setCheckable(true);
            radio->setText(text);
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
        w = new CDateTimeCtrl(owner);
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
    Access::Install();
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
        if (item.style & Style::NoAccessKey)
            w->setProperty(kNoKey, true);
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

namespace {

const char kKeyScope[] = "accessKeyScope";
const char kKeysAhead[] = "accessKeysAhead";

// The text a control shows with its access-key mark: a button's, or a
// label's that names a control; null for other controls.
bool HasKeyText(const QWidget* control)
{
    // The kind first: a property is looked for among all the class's own.
    auto* label = qobject_cast<const QLabel*>(control);
    if (!qobject_cast<const QAbstractButton*>(control)
        && !(label && label->buddy() && label->textFormat() != Qt::RichText))
        return false;
    return !control->property(kNoKey).toBool();
}

QString KeyText(const QWidget* control)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    return {};
}

void SetKeyText(QWidget* control, const QString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
}

// The scope whose keys a control's belongs to: its nearest ancestor that is
// one. The controls of a window share their ancestors, each looked at once.
class Scopes
{
public:
    const QWidget* of(const QWidget* control)
    {
        const QWidget* w = control ? control->parentWidget() : nullptr;
        const QWidget* found = nullptr;
        m_walked.clear();
        for (; w; w = w->parentWidget()) {
            if (const auto known = m_known.constFind(w); known != m_known.cend()) {
                found = *known;
                break;
            }
            m_walked.push_back(w);
            if (w->property(kKeyScope).toBool() || w->isWindow()) {
                found = w;
                break;
            }
        }
        for (const QWidget* walked : m_walked)
            m_known.insert(walked, found);
        return found;
    }

private:
    QHash<const QWidget*, const QWidget*> m_known;
    std::vector<const QWidget*> m_walked;
};

// Whether the controls of scope other can meet the user with scope's own:
// other is the window or a scope that holds this one (the module buttons over
// a module view). Controls of a sibling scope, such as another module's view,
// never show with it, whatever is shown at the moment.
bool ScopeSharesKeysWith(const QWidget* other, const QWidget* scope)
{
    return other && (other == scope->window() || other->isAncestorOf(scope));
}

// Whether control sits under a widget of scope whose buttons take their keys ahead.
bool KeysAhead(const QWidget* control, const QWidget* scope)
{
    for (const QWidget* w = control->parentWidget(); w && w != scope; w = w->parentWidget())
        if (w->property(kKeysAhead).toBool())
            return true;
    return false;
}

// The place of the first letter of text that none of taken holds (a
// word's first letter only, when wordStarts), added to taken; -1 for none.
qsizetype FreeLetterAt(const QString& text, QString* taken, bool wordStarts)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar letter = text.at(at).toUpper();
        const bool wordStart = at == 0 || !text.at(at - 1).isLetter();
        if (!text.at(at).isLetter() || letter.unicode() > 0x7F || (wordStarts && !wordStart)
            || taken->contains(letter) || (at > 0 && text.at(at - 1) == u'&'))
            continue;
        *taken += letter;
        return at;
    }
    return -1;
}

// The text without its access-key mark; "&&" reads as "&".
QString WithoutMark(const QString& marked)
{
    QString text;
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked.at(i) == u'&' && i + 1 < marked.size())
            ++i;
        text += marked.at(i);
    }
    return text;
}

}  // namespace

// Marks, word starts first for every control, then any letter, a letter
// none of taken holds in each control's text; a text without one goes
// without.
static void MarkControls(const std::vector<QWidget*>& controls, QString taken)
{
    std::vector<bool> done(controls.size(), false);
    for (size_t i = 0; i < controls.size(); ++i)
        done[i] = !controls[i] || !HasKeyText(controls[i]) || KeyText(controls[i]).isEmpty()
                  || !AccessKeyOf(KeyText(controls[i])).isNull();
    for (bool wordStarts : {true, false}) {
        for (size_t i = 0; i < controls.size(); ++i) {
            if (done[i])
                continue;
            const QString text = KeyText(controls[i]);
            const qsizetype at = FreeLetterAt(text, &taken, wordStarts);
            if (at < 0)
                continue;
            SetKeyText(controls[i], text.left(at) + u'&' + text.mid(at));
            done[i] = true;
        }
    }
}

void MakeAccessKeyScope(QWidget* scope)
{
    if (scope)
        scope->setProperty(kKeyScope, true);
}

void MakeAccessKeysAhead(QWidget* pages)
{
    if (pages)
        pages->setProperty(kKeysAhead, true);
}

void AssignAccessKeys(QWidget* scope)
{
    if (!scope)
        return;
    const QWidget* top = scope->window();
    QString taken;
    if (auto* bar = top->findChild<QMenuBar*>())
        for (const QAction* menu : bar->actions())
            if (const QChar key = AccessKeyOf(menu->text()); !key.isNull())
                taken += key;
    std::vector<QWidget*> ours;
    Scopes scopes;
    for (QWidget* control : top->findChildren<QWidget*>()) {
        if (!HasKeyText(control) || control->window() != top)
            continue;
        const QWidget* its = scopes.of(control);
        if (its == scope)
            ours.push_back(control);
        else if (ScopeSharesKeysWith(its, scope) && control->isVisibleTo(top))
            if (const QChar key = AccessKeyOf(KeyText(control)); !key.isNull())
                taken += key;
    }
    // Buttons that take their keys ahead do so first, shown or not, each a
    // letter no control of the scope holds and none that begins another
    // push button of the scope: that one stays the other's.
    std::vector<QWidget*> ahead;
    for (QWidget* control : ours)
        if (qobject_cast<QAbstractButton*>(control) && AccessKeyOf(KeyText(control)).isNull()
            && KeysAhead(control, scope))
            ahead.push_back(control);
    if (!ahead.empty()) {
        QString reserved = taken;
        for (const QWidget* control : ours) {
            if (const QChar key = AccessKeyOf(KeyText(control)); !key.isNull())
                reserved += key;
            const QString plain = WithoutMark(KeyText(control));
            if (qobject_cast<const QPushButton*>(control) && !plain.isEmpty()
                && std::find(ahead.begin(), ahead.end(), control) == ahead.end())
                reserved += plain.at(0).toUpper();
        }
        MarkControls(ahead, reserved);
    }
    // Push buttons choose first, then check boxes and radio buttons, then
    // the labels of fields; what the user sees now before what is hidden.
    const auto rank = [scope](const QWidget* c) {
        const int kind = qobject_cast<const QPushButton*>(c) ? 0 : qobject_cast<const QAbstractButton*>(c) ? 1 : 2;
        return (c->isVisibleTo(scope) ? 0 : 3) + kind;
    };
    std::stable_sort(ours.begin(), ours.end(),
                     [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    // In that order, a shown control keeps its letter unless one before it
    // holds it; then the shown ones without take free letters (a word's first
    // letter where it can), a button one a label holds when none is free, and
    // the label looks again. A hidden control keeps its letter: it is no
    // shown control's rival.
    std::vector<QWidget*> shown;
    std::deque<QWidget*> needing;
    for (QWidget* control : ours) {
        if (!control->isVisibleTo(scope) || KeyText(control).isEmpty())
            continue;
        shown.push_back(control);
        const QChar key = AccessKeyOf(KeyText(control));
        if (!key.isNull() && !taken.contains(key))
            taken += key;
        else
            needing.push_back(control);
    }
    const auto plainOf = [](const QWidget* c) {
        return QString(WithoutMark(KeyText(c))).replace(u'&', QStringLiteral("&&"));
    };
    while (!needing.empty()) {
        QWidget* control = needing.front();
        needing.pop_front();
        const QString plain = plainOf(control);
        qsizetype at = FreeLetterAt(plain, &taken, true);
        if (at < 0)
            at = FreeLetterAt(plain, &taken, false);
        if (at < 0 && qobject_cast<QAbstractButton*>(control)) {
            for (QWidget* label : shown) {
                const QChar key = AccessKeyOf(KeyText(label));
                if (!qobject_cast<QLabel*>(label) || key.isNull())
                    continue;
                QString others = taken;
                others.remove(key);
                at = FreeLetterAt(plain, &others, false);
                if (at < 0)
                    continue;
                SetKeyText(label, plainOf(label));
                needing.push_back(label);
                break;
            }
        }
        SetKeyText(control, at < 0 ? plain : plain.left(at) + u'&' + plain.mid(at));
    }
}

QString GetWindowText(const QWidget* control)
{
    if (!control)
        return {};
    if (HasKeyText(control))
        return WithoutMark(KeyText(control));
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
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

static void SetText(QWidget* control, const QString& text);

void SetWindowText(QWidget* control, const QString& text)
{
    SetText(control, text);
    Access::LabelTextChanged(control);
}

static void SetText(QWidget* control, const QString& text)
{
    if (!control)
        return;
    // A control with an access key keeps its letter where the new text holds it.
    if (HasKeyText(control)) {
        const QChar key = AccessKeyOf(KeyText(control));
        QString marked = QString(text).replace(u'&', QStringLiteral("&&"));
        if (!key.isNull()) {
            QString others;
            for (char16_t c = u'A'; c <= u'Z'; ++c)
                if (c != key.unicode())
                    others += QChar(c);
            qsizetype at = FreeLetterAt(marked, &others, true);
            if (at < 0)
                at = FreeLetterAt(marked, &others, false);
            if (at >= 0)
                marked.insert(at, u'&');
        }
        SetKeyText(control, marked);
        return;
    }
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

bool CStaticCtrl::keepsHeights() const
{
    // A picture's label lays out no text; a label with a least width lays
    // out at that width instead.
    if (text().isEmpty() || minimumWidth() > 0 || maximumHeight() < QWIDGETSIZE_MAX)
        return false;
    const Fitted now{text(),   font(),          contentsMargins(),  margin(),
                     indent(), int(alignment()), int(textFormat()), wordWrap()};
    if (!(now == m_fitted)) {
        m_fitted = now;
        m_heights.clear();
    }
    return true;
}

int CStaticCtrl::heightForWidth(int width) const
{
    if (!keepsHeights())
        return QLabel::heightForWidth(width);
    // The label answers at least its minimum height, which layouts change
    // between their passes: a height kept is the text's own, or a bound
    // when the minimum was as high.
    const int least = minimumHeight();
    auto kept = std::find_if(m_heights.begin(), m_heights.end(),
                             [width](const Height& h) { return h.width == width; });
    if (kept != m_heights.end()) {
        if (kept->exact)
            return std::max(kept->height, least);
        if (kept->height <= least)
            return least;
    }
    const int height = QLabel::heightForWidth(width);
    const Height now{width, height, height > least};
    if (kept != m_heights.end()) {
        *kept = now;
    } else {
        // A few widths: a layout's pass, the minimum and the hint.
        if (m_heights.size() >= 8)
            m_heights.erase(m_heights.begin());
        m_heights.push_back(now);
    }
    return height;
}

int CStaticCtrl::textHeightForWidth(int width) const
{
    if (keepsHeights())
        for (const Height& h : m_heights)
            if (h.width == width && h.exact)
                return h.height;
    return -1;
}

void CStaticCtrl::changeEvent(QEvent* event)
{
    // The style's frame and the screen's fonts are not in Fitted.
    m_heights.clear();
    QLabel::changeEvent(event);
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

void CComboBoxCtrl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+PgUp/PgDown belong to the tab control
    // around the combo: they switch tabs and never move the selection.
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
    const int key = event->key();
    if (ctrl && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp
                 || key == Qt::Key_PageDown)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CComboBoxCtrl::hidePopup()
{
    QComboBox::hidePopup();
    QPointer<CComboBoxCtrl> self(this);
    SendCommand(this, Cmd::CloseUp);
    if (self)
        emit closedUp();
}

void SetComboDroppedWidth(QWidget* owner, int comboId)
{
    auto* combo = qobject_cast<QComboBox*>(owner && comboId != 0 ? FindControl(owner, comboId) : nullptr);
    if (!combo)
        return;
    const QFontMetrics fm(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    const QStyle* style = combo->style();
    const int edge = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    combo->view()->setMinimumWidth(widest + 2 * edge + scrollBar + fm.averageCharWidth());
}
