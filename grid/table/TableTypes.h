#pragma once
// Value types of the table: cell addresses, blocks, the cell item record,
// colours, and state and format bits.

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
