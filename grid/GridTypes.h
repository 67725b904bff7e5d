#pragma once
// The grid control's notification codes and records, beside the table's
// value types.

#include "grid/table/TableTypes.h"
#include "platform/ui/Notify.h"

// The contrast ratio of two colours by their relative luminance, 1 (same) to
// 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The contrast text needs to read on its background.
constexpr double kReadableContrast = 4.5;
// The contrast a colour that did not read is moved to.
constexpr double kAdjustedContrast = 7.0;
// The text colour as it is when it reads on the background, else made lighter
// or darker (whichever stands out more), its hue kept, until it reads.
QColor ReadableTextColor(const QColor& text, const QColor& back);
// A cell's own background colour as the look shows it: where the plain text
// is light on a dark background, a light mark becomes a dark shade of its
// hue, so the look's text reads on it.
QColor MarkBackColor(const QColor& mark, const QColor& plainBack, const QColor& plainText);

// Notification codes a grid sends to its owner.
constexpr int GRIDN_FOCUSCHANGING = -100;
constexpr int GRIDN_FOCUSCHANGED = -101;
constexpr int GRIDN_FIXEDROWCLICK = -108;
constexpr int GRIDN_FIXEDCOLUMNCLICK = -109;
constexpr int GRIDN_BEGINEDIT = -175;
constexpr int GRIDN_ENDEDIT = -176;
constexpr int GRIDN_LASTCELLENTER = -185;
// Mouse notifications of the numeric grid carry the mouse message's number.
constexpr int GRIDN_LBUTTONDOWN = 513;
constexpr int GRIDN_LBUTTONDBLCLK = 515;
constexpr int GRIDN_RBUTTONDOWN = 516;
constexpr int GRIDN_RBUTTONDBLCLK = 518;

// Record of every grid notification.
struct GRIDNOTIFY
{
    NMHDR hdr;
    int row = -1;
    int col = -1;
};

// Record of the end of an in-place edit: item.text the final text, item.param
// the key that ended the edit.
struct GRIDEDITNOTIFY
{
    NMHDR hdr;
    GRIDITEM item;
};
