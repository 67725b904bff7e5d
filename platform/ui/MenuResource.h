#pragma once
// Menus, toolbars and accelerators as tables, built into a frame's actions.

class CFrameWnd;
class QMenu;
class QMenuBar;
class QToolBar;
class QString;

enum class MenuKind { Item, Separator, Popup, End };

// One line of a menu table. A Popup opens a submenu that runs to its End.
struct MenuItem
{
    MenuKind kind = MenuKind::Item;
    int id = 0;
    const char* text = "";
};

// A toolbar button: command id (0 for a separator) and its glyph, a
// QStyle::StandardPixmap value.
struct ToolbarButton
{
    int id = 0;
    int glyph = 0;
};

// An accelerator: key text in QKeySequence's portable form ("Ctrl+Insert") and command id.
struct Accelerator
{
    const char* keys = "";
    int id = 0;
};

// Fills the menu bar from the table. Items become the frame's command
// actions (text after a tab is shown as the key); the recent-file item
// (FILE_MRU_FILE1) becomes the slots of the recent-file list.
void BuildMenuBar(CFrameWnd* frame, QMenuBar* bar, const MenuItem* items, int count);
// Adds the buttons to the toolbar; glyphs come from the frame's style.
void BuildToolBar(CFrameWnd* frame, QToolBar* bar, const ToolbarButton* buttons, int count);
// Gives the commands their keys (a command may have several).
void ApplyAccelerators(CFrameWnd* frame, const Accelerator* keys, int count);
// The submenu whose title is text (without '&'), at any depth; null when none.
QMenu* FindSubMenu(QMenuBar* bar, const QString& text);
