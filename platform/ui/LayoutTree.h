#pragma once
// A window's layout as a tree over its controls, which BuildLayout turns into
// Qt layouts: sizes come from the controls' texts at the user's font, never
// from numbers in the tree. A node says what its control is ({id, kind, text,
// style, class}) where it places it, so that the tree alone makes a window's
// controls (Resource); a node with only an id places a control of a separate
// table.
//
//   Column({Head({Intro, K::Static}),
//           Form({Pair({NameLabel, K::Static, "Name:"}, Ctl({Name, K::Edit}))}),
//           Group({Box, K::GroupBox, "Box"}, Row({Ctl({A, K::Button, "A"}), Stretch()})),
//           Ctl({Grid, K::Custom, "", 0, "CGridCtrlPlus"}, 1)})

#include "platform/ui/DialogResource.h"

#include <QLayout>
#include <QList>
#include <QSize>
#include <QStringList>
#include <optional>
#include <vector>

class QWidget;

namespace Lay {

struct Node
{
    enum class Kind {
        Control,   // a control of the table (id), with its stretch (value)
        Column,    // children top to bottom; value: spacing (-1 the default 5 px)
        Row,       // children left to right; value: spacing
        Grid,      // children placed at their row and column
        Form,      // label-field pairs
        Pair,      // in a Form or alone: label id (0 none) and its field
        Group,     // a group box (id) holding its body
        Tabs,      // a tab control (id) over its pages, one child each
        Splitter,  // first pane, bar (id), second pane, side by side
        Flow,      // children left to right, wrapping to more rows when narrow
        Stretch,   // value: factor
        Spacing,   // value: steps of the spacing
    };
    Kind kind = Kind::Column;
    int id = 0;
    int value = -1;
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;  // place in a Grid
    Qt::Alignment align = {};
    // A Control's or Tabs' name for a screen reader where no label names it.
    const char* name = nullptr;
    // What the node's control (id) is, where the tree describes it.
    std::optional<DlgItem> item;
    // In the focus order the control comes right after this one instead of
    // at its place in the tree (0: at its place).
    int focusAfter = 0;
    // ... or after all the window's other controls.
    bool focusLast = false;
    // A Tabs' fixed tab titles, in order (a tab bar may switch one page).
    std::vector<const char*> titles;
    std::vector<Node> children;
};

// The default buttons of a dialog's head.
inline constexpr DlgItem kOkButton{IDOK, CtlKind::DefButton, "OK"};
inline constexpr DlgItem kCancelButton{IDCANCEL, CtlKind::Button, "Cancel"};

// A control; stretch shares the space left in its row or column.
Node Ctl(int id, int stretch = 0, Qt::Alignment align = {});
Node Ctl(const DlgItem& item, int stretch = 0, Qt::Alignment align = {});
Node Column(std::vector<Node> children, int spacing = -1);
Node Row(std::vector<Node> children, int spacing = -1);
Node Stretch(int factor = 1);
// Room between neighbours: steps times the tree's spacing.
Node Gap(int steps = 1);
// Label-field pairs in two columns; the label names its field (buddy and
// access key, and its name for a screen reader).
Node Form(std::vector<Node> pairs);
// A label (a text, or a check box or radio button that switches the field)
// and its field; the label names the field's first control that takes the
// focus. In a Form, label and field take the form's two columns; in a Grid
// cell, the label that cell and the field the next; in a Flow, two items;
// alone, the two stand in a row. Label 0: the field takes the whole line of
// the form.
Node Pair(int labelId, Node field);
Node Pair(const DlgItem& label, Node field);
// A label over the field it names.
Node LabelOver(int labelId, Node field);
Node LabelOver(const DlgItem& label, Node field);
// A control that no label names: its name for a screen reader.
Node Named(const char* name, Node control);
// A group box and what it holds.
Node Group(int groupBoxId, Node body);
Node Group(const DlgItem& groupBox, Node body);
// The dialogs' head: the intro text at the left, OK and Cancel stacked at the right.
Node Head(int introId, int okId = 1, int cancelId = 2);
Node Head(const DlgItem& intro, const DlgItem& ok = kOkButton, const DlgItem& cancel = kCancelButton);
// The head whose OK and Cancel take the focus after the window's other controls.
Node HeadButtonsLast(const DlgItem& intro);
// A tab control and its pages (each a tree of its own), and its name for a
// screen reader.
Node Tabs(int tabsId, std::vector<Node> pages, const char* name = nullptr);
Node Tabs(const DlgItem& tabs, std::vector<Node> pages, const char* name = nullptr);
// ... with the tabs' fixed titles, which the view reads (TabTitles) to make its tabs.
Node Tabs(const DlgItem& tabs, std::vector<Node> pages, std::vector<const char*> titles,
          const char* name = nullptr);
// Two panes side by side with the bar between them that the user drags.
Node Split(int splitterId, Node first, Node second);
Node Split(const DlgItem& splitter, Node first, Node second);
// The node's control takes the focus right after the control afterId, not
// at its place in the tree.
Node FocusAfter(int afterId, Node node);
Node Grid(std::vector<Node> cells);
Node Cell(int row, int column, Node node, int rowSpan = 1, int columnSpan = 1);
// Controls in a row that wraps onto further rows when the width is short.
Node Flow(std::vector<Node> children);

// Lays the owner's controls out by the tree (with 5-pixel margins and
// spacing), puts group members into their box and the pages' controls into
// page widgets of their tab control, sets each Pair's label as its field's
// buddy, and keeps the focus order of the ids in tabOrder (the table's
// order). Word-wrapped labels keep a minimum height that shows every line
// at their width. Controls the tree does not name are left where they are.
void BuildLayout(QWidget* owner, const Node& root, const QList<int>& tabOrder);

// The controls the tree describes, in focus order: tree order (a Split's bar
// between its panes), but where a node says FocusAfter or HeadButtonsLast.
std::vector<DlgItem> Items(const Node& root);
// A window whose tree describes its controls: its items are the tree's
// (Items), made once and kept.
DlgResource Resource(int id, const char* caption, Node (*layout)());

// Creates the resource's controls (CreateDlgItems) and lays them out by its
// tree, the focus following the table's order; returns how many were made.
int CreateLaidOutControls(QWidget* owner, const DlgResource& resource);

// The fixed titles of the resource tree's tab control tabsId, in order
// (none when the tree gives none).
QStringList TabTitles(const DlgResource& resource, int tabsId);

// The ids the tree names, in tree order (a test checks that every control
// of a table is named once).
QList<int> NodeIds(const Node& root);

// The first pane's width of a Split, by its bar's id; set it (clamped to what
// both panes need) or read it. -1 when the owner has no such bar.
int SplitPosition(QWidget* owner, int splitterId);
void SetSplitPosition(QWidget* owner, int splitterId, int position);

// Keeps a word-wrapped label's minimum height at what its width needs.
void KeepWrappedHeight(QWidget* label);
// Fits that minimum height now: after a new text, which the label tells no one.
void FitWrappedHeight(QWidget* label);
// Lays the window out at its size now and gives its wrapped labels the
// height their widths need, before it shows (a hidden window hears no
// resize); true when a label's height changed.
bool SettleWrappedLabels(QWidget* window);

// A window smaller than its layout needs: when the layout's minimum size
// exceeds room, the window's controls move into a scroll area that fills it
// (its minimum at most room, its size hint the controls' own), so that the
// window fits a small screen and scrolls. False when it fits as it is.
bool ScrollWhenLarger(QWidget* owner, QSize room);

}  // namespace Lay
