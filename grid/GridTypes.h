#pragma once
// Value types of the grid control: cell addresses, blocks, the cell item
// record, colours, state and format bits, notification codes and records.

#include "platform/ui/Notify.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

// A colour as red | green << 8 | blue << 16; CLR_DEFAULT means "use the grid's
// colour that fits the cell".
using COLORREF = quint32;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

constexpr COLORREF ColorRef(int red, int green, int blue)
{
    return COLORREF(red & 0xFF) | COLORREF(green & 0xFF) << 8 | COLORREF(blue & 0xFF) << 16;
}
inline QColor ColorFromRef(COLORREF c)
{
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}
inline COLORREF RefFromColor(const QColor& c)
{
    return ColorRef(c.red(), c.green(), c.blue());
}

// The contrast ratio of two colours by their relative luminance, 1 (same) to
// 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);
// The contrast text needs to read on its background.
constexpr double kReadableContrast = 4.5;
// The contrast a colour that did not read is moved to.
constexpr double kAdjustedContrast = 7.0;
// The text colour as it is when it reads on the background, else moved
// towards black or white (whichever stands out more) until it reads well.
QColor ReadableTextColor(const QColor& text, const QColor& back);

// Cell state bits.
namespace GridState {
constexpr quint32 Focused = 0x01;
constexpr quint32 Selected = 0x02;
constexpr quint32 DropHilited = 0x04;
constexpr quint32 ReadOnly = 0x08;
constexpr quint32 Modified = 0x20;
}  // namespace GridState

// Which properties a GRIDITEM carries.
namespace GridMask {
constexpr quint32 Text = 0x01;
constexpr quint32 Image = 0x02;
constexpr quint32 Param = 0x04;
constexpr quint32 State = 0x08;
constexpr quint32 BkColor = 0x10;
constexpr quint32 FgColor = 0x20;
constexpr quint32 Format = 0x40;
constexpr quint32 Font = 0x80;
constexpr quint32 All = 0xFF;
}  // namespace GridMask

// Text format bits of a cell: how its text is laid out in its rectangle.
namespace GridFormat {
constexpr quint32 Left = 0x0;
constexpr quint32 Center = 0x1;
constexpr quint32 Right = 0x2;
constexpr quint32 VCenter = 0x4;
constexpr quint32 Bottom = 0x8;
constexpr quint32 WordBreak = 0x10;
constexpr quint32 SingleLine = 0x20;
constexpr quint32 ExpandTabs = 0x40;
constexpr quint32 NoClip = 0x100;
constexpr quint32 NoPrefix = 0x800;
constexpr quint32 PathEllipsis = 0x4000;
constexpr quint32 EndEllipsis = 0x8000;
}  // namespace GridFormat

// A cell address; (-1, -1) is no cell.
struct CCellID
{
    int row = -1;
    int col = -1;
    CCellID() = default;
    CCellID(int r, int c) : row(r), col(c) {}
    friend bool operator==(const CCellID&, const CCellID&) = default;
};

// A rectangle of cells, bounds inclusive.
struct CCellBlock
{
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    CCellBlock() = default;
    CCellBlock(int r1, int c1, int r2, int c2) : minRow(r1), minCol(c1), maxRow(r2), maxCol(c2) {}
    friend bool operator==(const CCellBlock&, const CCellBlock&) = default;
};

// Several properties of one cell, read or written at once; mask says which.
struct GRIDITEM
{
    int row = 0;
    int col = 0;
    quint32 mask = 0;
    quint32 state = 0;
    quint32 format = 0;
    QString text;
    int image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    quintptr param = 0;  // the caller's own value; wide enough for a pointer
    QFont font;
};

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
