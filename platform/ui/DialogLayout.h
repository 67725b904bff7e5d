#pragma once
// Laying out a window's controls, found by their integer ids, when the window
// is resized; and the size grip that resizable dialogs draw.
//
// Rectangles are in the owner's client coordinates. Where a reference control
// is asked for, the id 0, or an id that names no control, stands for the
// owner's whole client area. The functions that move a control do nothing and
// return false when the owner or that control does not exist.

#include <QList>
#include <QRect>

class QPainter;
class QWidget;

// Moves the control; a width or height below 1 keeps the current one.
bool MoveDlgItem(QWidget* owner, int id, int x, int y, int width, int height);
// Sets the width (height), keeping the rest; below 1 keeps the current one.
bool SetDlgItemWidth(QWidget* owner, int id, int width);
bool SetDlgItemHeight(QWidget* owner, int id, int height);
// Puts the control 5 pixels in from the client area's top-left (top-right) corner.
bool PlaceDlgItemTopLeft(QWidget* owner, int id);
bool PlaceDlgItemTopRight(QWidget* owner, int id);

// Puts the control beside the reference: dx < 0 its right edge dx left of the
// reference's left edge, dx = 0 the left edges aligned, dx > 0 its left edge
// dx right of the reference's right edge; dy likewise vertically. (15, 0) is
// 15 pixels to the right with the tops aligned, (0, 5) 5 pixels below.
bool PlaceDlgItemBeside(QWidget* owner, int id, int refId, int dx, int dy);

// Stretches the control between the right edge of the left reference (or the
// client's left edge) plus the left margin and the left edge of the right
// reference (or the client's right edge) less the right margin; a right
// margin below 0 is the left margin. The top and height are kept, and the
// width too when the space is not positive.
bool StretchDlgItemWidth(QWidget* owner, int id, int leftRefId, int rightRefId, int leftMargin,
                         int rightMargin = -1);
// The same from top to bottom.
bool StretchDlgItemHeight(QWidget* owner, int id, int topRefId, int bottomRefId, int topMargin,
                          int bottomMargin = -1);

// Puts the group box around the listed controls (the list may end with 0):
// leftMargin left of and topMargin above the outermost ones, 5 pixels right
// of and below them.
bool LayoutDlgItemGroup(QWidget* owner, int groupId, const QList<int>& ids, int leftMargin,
                        int topMargin);

// Height of "Gg" in the control's font, half of it when the control shows
// no text; 0 without owner or control.
int GetDlgItemTextHeight(QWidget* owner, int id);

// The tab control's rectangle less its band of tabs and 2 pixels; all zero
// when there is no such control.
QRect GetTabCtrlDisplayRect(QWidget* owner, int tabId);

// Makes the combo box's drop-down list at least as wide as its widest item
// text plus the list's edges, a scroll bar and one average character.
void SetComboDroppedWidth(QWidget* owner, int comboId);

// Draws the size grip into the bottom-right corner of the window's client
// area, as wide and high as a scroll bar's arrow.
void DrawSizeGrip(QPainter& painter, const QWidget* window);
// Paint handler of the resizable dialogs: call it from paintEvent.
void OnPaintSizeGrip(QWidget* dialog);
