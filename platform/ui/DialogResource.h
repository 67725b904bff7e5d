#pragma once

#include <utility>
#include <vector>

namespace Lay {
struct Node;
}
// Dialog and form layouts as tables of controls, and the controls they make.
// Each control gets its integer id (SetControlId) and reports user actions to
// its owner as commands (SendCommand with the codes below).

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

// Control kinds of a layout table.
enum class CtlKind {
    Static,     // text (QLabel)
    Icon,       // the program icon (QLabel)
    Button,     // push button
    DefButton,  // default push button
    CheckBox,
    Radio,      // radio button; Style::Group starts a new group
    GroupBox,
    Edit,       // one line; Style::MultiLine for several
    ComboBox,   // drop-down list; Style::Editable lets the user type
    ListBox,
    CheckListBox,
    Tree,
    DateTime,
    Custom,  // a registered control class (className)
};

namespace Style {
enum : int {
    Group = 0x1,      // first control of a radio group
    PushLike = 0x2,   // radio or check box drawn as a push button
    Notify = 0x4,     // static text that reports clicks
    Hidden = 0x8,
    Disabled = 0x10,
    MultiLine = 0x20,
    ReadOnly = 0x40,
    Editable = 0x80,  // combo box with an edit field
    Sort = 0x100,     // combo or list box keeps its items sorted
    Border = 0x200,
    WordWrap = 0x400,  // static text that wraps onto as many lines as its width needs
    NoAccessKey = 0x800, // a button that acts at once (deletes without asking): no letter
};
}

// Command codes that controls send to their owner.
namespace Cmd {
enum : int {
    Clicked = 0,        // buttons, check boxes, radios, notifying statics
    SelChange = 1,      // combo and list boxes, by the user
    DblClick = 2,       // list boxes
    DropDown = 7,       // combo box list opens
    CloseUp = 8,        // combo box list closes
    EditChange = 0x300, // edit text changed
    KillFocus = 0x200,  // edit lost the focus
};
}

// Standard button ids.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// One control of a layout: id, kind, text, style flags, and the class name
// of a Custom control. Where it goes is its layout tree's business.
struct DlgItem
{
    int id = 0;
    CtlKind kind = CtlKind::Static;
    const char* text = "";
    int style = 0;
    const char* className = nullptr;
};

// A dialog or form layout: its id, caption and controls, and the tree that
// lays the controls out (LayoutTree.h), so that the window takes the size
// its texts need at the user's font. The controls are the tree's own where
// the tree describes them (Lay::Resource).
struct DlgResource
{
    int id = 0;
    const char* caption = "";
    const DlgItem* items = nullptr;
    int count = 0;
    Lay::Node (*layout)() = nullptr;
};

// Makes a Custom control of a class.
using ControlFactory = QWidget* (*)(QWidget* parent);
// Registers a control class by name (for example the grid); later names win.
void RegisterControlClass(const QString& className, ControlFactory factory);

// Creates the layout's controls as children of owner (in table order) and
// returns how many were made; Lay::CreateLaidOutControls also lays them out
// by the resource's tree. An unknown Custom class
// gives an empty frame with the id, so that look-ups still find it.
int CreateDlgItems(QWidget* owner, const DlgResource& resource);

// A form or dialog whose controls take their access keys together
// (AssignAccessKeys); a control's scope is its nearest such ancestor or its window.
void MakeAccessKeyScope(QWidget* scope);
// Pages (say a tab control's) whose buttons take their access keys before
// the other controls of their scope, while hidden too: the user meets the
// same letter on each visit of the page.
void MakeAccessKeysAhead(QWidget* pages);
// Gives every control of scope without an access key one: buttons, check
// boxes, radio buttons and the labels that name a field (a label paired with
// its field in the layout tree names it). A letter is taken neither by the
// menus of the window's menu bar nor by the controls the user sees with the
// scope (the window's own and those of forms that hold the scope, never a
// sibling form's, such as another module's view). A text with no letter
// left goes without.
void AssignAccessKeys(QWidget* scope);
// The access key of a text ("&Add": 'A'), upper case; a null character when none.
QChar AccessKeyOf(const QString& text);

// Text of a control as the user sees it (a button's or a naming label's
// without its access-key mark; setting it keeps the key's letter where the
// new text holds it): label, button, edit, combo edit or
// selection, group box title; other widgets use their window title.
QString GetWindowText(const QWidget* control);
void SetWindowText(QWidget* control, const QString& text);

// Static text that reports a click to its owner (Style::Notify).
class CStaticCtrl : public QLabel
{
    Q_OBJECT
public:
    explicit CStaticCtrl(QWidget* parent = nullptr) : QLabel(parent) {}
    bool notify = false;

    // A wrapped text's height at a width, laid out once per width until the
    // text or what it is laid out with changes: layouts ask the same few
    // widths again at each of their passes.
    int heightForWidth(int width) const override;
    // The text's own height at a width when a layout of it at that width is
    // kept (whatever the minimum height), else -1.
    int textHeightForWidth(int width) const;

signals:
    // After the command Cmd::Clicked (only with notify on).
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the heights were laid out with, and the heights by width.
    struct Fitted
    {
        QString text;
        QFont font;
        QMargins margins;
        int margin = 0;
        int indent = 0;
        int alignment = 0;
        int format = 0;
        bool wrap = false;
        bool operator==(const Fitted&) const = default;
    };
    // A height at a width: the text's own (exact), or one it does not
    // exceed (the minimum height it was asked under).
    struct Height
    {
        int width = 0;
        int height = 0;
        bool exact = false;
    };
    // Whether heights are kept for what the label shows now; forgets those
    // of what it showed before.
    bool keepsHeights() const;
    mutable Fitted m_fitted;
    mutable std::vector<Height> m_heights;
};

// Combo box that reports opening and closing its list.
class CComboBoxCtrl : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBoxCtrl(QWidget* parent = nullptr) : QComboBox(parent) {}
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void droppedDown();  // after the command Cmd::DropDown, before the list opens
    void closedUp();     // after the command Cmd::CloseUp, once the list closed
};

// Makes the owner's combo box's drop-down list at least as wide as its
// widest item text plus the list's edges, a scroll bar and one average
// character; nothing for another control or none.
void SetComboDroppedWidth(QWidget* owner, int comboId);
