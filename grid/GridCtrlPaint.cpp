// Painting of the grid: background, fixed and normal cells, grid lines.

#include "grid/GridCtrl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// A rectangle with exclusive right and bottom edges, as the cell drawing
// computes them; px() is the block of pixels it covers.
struct WRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    QRect px() const { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }
    bool empty() const { return right <= left || bottom <= top; }
};

void Fill(QPainter& p, int l, int t, int r, int b, const QColor& c)
{
    if (r > l && b > t)
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), c);
}

// Whether each point the painter is given is one pixel of its device: a
// raster image, no scale, whole-pixel moves and no smoothing.
bool PaintsPixels(const QPainter& p)
{
    const QTransform t = p.deviceTransform();
    return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster
           && t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx())
           && t.dy() == std::floor(t.dy()) && !p.testRenderHint(QPainter::Antialiasing);
}

// The 1-pixel line across or down from (x1, y1) to (x2, y2), both ends
// drawn, as a thin pen draws it; where the painter paints pixels, filled as
// a rectangle of those pixels, which costs far less than a line.
void Line(QPainter& p, bool pixels, int x1, int y1, int x2, int y2, const QColor& c)
{
    if (pixels) {
        p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                         QPoint(std::max(x1, x2), std::max(y1, y2))),
                   c);
        return;
    }
    p.save();
    p.setPen(QPen(c, 0));
    p.drawLine(x1, y1, x2, y2);
    p.restore();
}

// A 1-pixel frame along the edges of the pixels of r.
void Frame(QPainter& p, const WRect& r, const QColor& c)
{
    if (r.empty())
        return;
    const bool pixels = PaintsPixels(p);
    Line(p, pixels, r.left, r.top, r.right - 1, r.top, c);
    Line(p, pixels, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, c);
    Line(p, pixels, r.left, r.top, r.left, r.bottom - 1, c);
    Line(p, pixels, r.right - 1, r.top, r.right - 1, r.bottom - 1, c);
}

// An sRGB channel (0 to 255) as linear light.
double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The colour at another HSL lightness (0 to 1), its hue and saturation kept.
QColor WithLightness(const QColor& c, double lightness)
{
    const double hue = c.hslHueF();
    return QColor::fromHslF(hue < 0 ? 0.0f : float(hue), float(c.hslSaturationF()),
                            float(std::clamp(lightness, 0.0, 1.0)));
}

// A colour with a hue of its own (not a grey).
bool HasHue(const QColor& c)
{
    return c.hslHueF() >= 0 && c.hslSaturationF() > 0.15;
}

}  // namespace

QColor ReadableTextColor(const QColor& text, const QColor& back)
{
    if (ContrastRatio(text, back) >= kReadableContrast)
        return text;
    // Lighter on a dark background, darker on a light one; a colour keeps its
    // hue and stops as soon as it reads, a grey goes on until it reads well.
    const bool lighter = ContrastRatio(Qt::white, back) > ContrastRatio(Qt::black, back);
    const double wanted = HasHue(text) ? kReadableContrast : kAdjustedContrast;
    const double from = text.lightnessF();
    const double to = lighter ? 1.0 : 0.0;
    for (int step = 1; step < 40; ++step) {
        const QColor moved = WithLightness(text, from + (to - from) * step / 40.0);
        if (ContrastRatio(moved, back) >= wanted)
            return moved;
    }
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

QColor MarkBackColor(const QColor& mark, const QColor& plainBack, const QColor& plainText)
{
    if (Luminance(plainText) <= Luminance(plainBack) || mark.lightnessF() <= 0.5)
        return mark;
    // a dark shade, not too vivid, of the mark's hue
    const float hue = mark.hslHueF();
    return QColor::fromHslF(hue < 0 ? 0.0f : hue, std::min(mark.hslSaturationF(), 0.5f), 0.22f);
}

void CGridCtrl::GetCellDrawColours(int row, int col, QColor* text, QColor* back) const
{
    const CGridCell* c = IsValid(row, col) ? PeekCell(row, col) : nullptr;
    const COLORREF bk = c ? c->bkColor : CLR_DEFAULT;
    const COLORREF fg = c ? c->fgColor : CLR_DEFAULT;
    const quint32 state = c ? c->state : 0;
    // A background of the cell's own marks it (the look's plain and fixed
    // colours do not); on screen it follows the look, its hue kept.
    const bool marked = bk != CLR_DEFAULT && bk != m_crTextBkColour && bk != m_crFixedBkColour;
    auto backOf = [&](COLORREF plain) {
        if (!marked)
            return ColorFromRef(bk == CLR_DEFAULT ? plain : bk);
        return m_bPrinting ? ColorFromRef(bk)
                           : MarkBackColor(ColorFromRef(bk), ColorFromRef(m_crTextBkColour),
                                           ColorFromRef(m_crTextColour));
    };
    QColor b, t;
    if (row < m_nFixedRows || col < m_nFixedCols) {
        // printed fixed cells are not filled: they stand on the paper
        b = m_bPrinting ? QColor(Qt::white) : backOf(m_crFixedBkColour);
        t = ColorFromRef(fg == CLR_DEFAULT ? m_crFixedTextColour : fg);
    } else if ((state & GridState::Selected) && !(state & GridState::Focused) && !m_bPrinting) {
        b = SysColor(QPalette::Highlight);
        t = SysColor(QPalette::HighlightedText);
    } else {
        b = backOf(m_crTextBkColour);
        t = ColorFromRef(fg == CLR_DEFAULT ? m_crTextColour : fg);
    }
    if (back)
        *back = b;
    if (text)
        *text = ReadableTextColor(t, b);
}

QColor CGridCtrl::SysColor(int which) const
{
    const QPalette pal = palette();
    return pal.color(QPalette::Active, QPalette::ColorRole(which));
}

void CGridCtrl::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    OnDraw(p, e->rect());
}

void CGridCtrl::Render(QPainter* painter, const QRect& clip)
{
    if (painter)
        OnDraw(*painter, clip);
}

void CGridCtrl::EraseBkgnd(QPainter& p, const QRect& clipRect)
{
    const int cl = clipRect.left(), ct = clipRect.top();
    const int cr = clipRect.right() + 1, cb = clipRect.bottom() + 1;
    QRect vis;
    GetVisibleNonFixedCellRange(&vis);
    const int vr = vis.width(), vb = vis.height();
    const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
    const QColor fixedBack = ColorFromRef(m_crFixedBkColour);

    if (cl < fixedW && ct < vb)
        Fill(p, cl, ct, fixedW, vb, fixedBack);
    if (ct < fixedH && cr > fixedW && cl < vr)
        Fill(p, fixedW - 1, ct, vr, fixedH, fixedBack);
    const int il = std::max(std::max(0, cl), fixedW), it = std::max(std::max(0, ct), fixedH);
    const int ir = std::min(vr, cr), ib = std::min(vb, cb);
    Fill(p, il, it, ir, ib, ColorFromRef(m_crTextBkColour));
    if (vr < cr)
        Fill(p, vr, ct, cr, cb, ColorFromRef(m_crBkColour));
    if (vb < cb && cl < vr)
        Fill(p, cl, vb, vr, cb, ColorFromRef(m_crBkColour));
}

void CGridCtrl::OnDraw(QPainter& p, const QRect& clip)
{
    if (clip.isEmpty())
        return;
    EraseBkgnd(p, clip);

    const int fixedH = GetFixedRowHeight(), fixedW = GetFixedColumnWidth();
    QRect vis;
    const CCellBlock block = GetVisibleNonFixedCellRange(&vis);
    const int minRow = block.minRow, maxRow = block.maxRow;
    const int minCol = block.minCol, maxCol = block.maxCol;

    // Cells lie edge to edge: each starts one pixel right of the last one's
    // right edge (QRect's right() is its last pixel).
    auto cellRect = [](int left, int top, int w, int h) {
        return QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1));
    };

    // top-left corner
    int top = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        const int h = GetRowHeight(row);
        int left = 0;
        for (int col = 0; col < m_nFixedCols; ++col) {
            const int w = GetColumnWidth(col);
            DrawFixedCell(p, row, col, cellRect(left, top, w, h), false);
            left += w;
        }
        top += h;
    }

    // Draws rows firstRow..lastRow from y = y0 and columns firstCol..lastCol
    // from x = x0, skipping the cells outside the clip rectangle.
    using DrawFn = bool (CGridCtrl::*)(QPainter&, int, int, QRect, bool);
    auto drawClipped = [&](int firstRow, int lastRow, int y0, int firstCol, int lastCol, int x0,
                           DrawFn draw) {
        int y = y0;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int h = GetRowHeight(row);
            const int rowTop = y;
            y += h;
            if (rowTop > clip.bottom())
                break;
            if (rowTop + h - 1 < clip.top())
                continue;
            int left = x0;
            for (int col = firstCol; col <= lastCol; ++col) {
                const int w = GetColumnWidth(col);
                const QRect r = cellRect(left, rowTop, w, h);
                left += w;
                if (r.left() > clip.right())
                    break;
                if (r.right() < clip.left())
                    continue;
                (this->*draw)(p, row, col, r, false);
            }
        }
    };
    // fixed columns of the visible rows, fixed rows of the visible columns,
    // then the normal cells
    drawClipped(minRow, maxRow, fixedH, 0, m_nFixedCols - 1, 0, &CGridCtrl::DrawFixedCell);
    drawClipped(0, m_nFixedRows - 1, 0, minCol, maxCol, fixedW, &CGridCtrl::DrawFixedCell);
    drawClipped(minRow, maxRow, fixedH, minCol, maxCol, fixedW, &CGridCtrl::DrawCell);

    // grid lines between normal cells; fixed cells have their own borders
    const QColor gridColour = ColorFromRef(m_crGridColour);
    const bool pixels = PaintsPixels(p);
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT) {
        int x = fixedW;
        for (int col = minCol; col <= maxCol; ++col) {
            x += GetColumnWidth(col);
            if (vis.bottom() >= fixedH)
                Line(p, pixels, x - 1, fixedH, x - 1, vis.bottom(), gridColour);
        }
    }
    if (m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ) {
        int y = fixedH;
        for (int row = minRow; row <= maxRow; ++row) {
            y += GetRowHeight(row);
            if (vis.right() >= fixedW)
                Line(p, pixels, fixedW, y - 1, vis.right(), y - 1, gridColour);
        }
    }

    DrawResizeLine(p);
}

void CGridCtrl::DrawResizeLine(QPainter& p) const
{
    if (m_resizeLineX < 0 && m_resizeLineY < 0)
        return;
    const QRect client = GetClientRect();
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (m_resizeLineX >= 0)
        p.fillRect(QRect(m_resizeLineX, 0, 2, client.height()), Qt::white);
    if (m_resizeLineY >= 0)
        p.fillRect(QRect(0, m_resizeLineY, client.width(), 2), Qt::white);
    p.restore();
}

void CGridCtrl::DrawCellText(QPainter& p, const QRect& rect, const QString& text,
                             quint32 format) const
{
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    int flags = 0;
    if (format & GridFormat::Right)
        flags |= Qt::AlignRight;
    else if (format & GridFormat::Center)
        flags |= Qt::AlignHCenter;
    else
        flags |= Qt::AlignLeft;
    const bool single = format & GridFormat::SingleLine;
    if (single && (format & GridFormat::Bottom))
        flags |= Qt::AlignBottom;
    else if (single && (format & GridFormat::VCenter))
        flags |= Qt::AlignVCenter;
    else
        flags |= Qt::AlignTop;
    if (format & GridFormat::WordBreak)
        flags |= Qt::TextWordWrap;
    if (format & GridFormat::ExpandTabs)
        flags |= Qt::TextExpandTabs;
    if (format & GridFormat::NoClip)
        flags |= Qt::TextDontClip;
    if (!(format & GridFormat::NoPrefix))
        flags |= Qt::TextShowMnemonic;
    QString shown = text;
    if (single)
        shown.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
    if (format & (GridFormat::EndEllipsis | GridFormat::PathEllipsis)) {
        const Qt::TextElideMode mode =
            (format & GridFormat::PathEllipsis) ? Qt::ElideMiddle : Qt::ElideRight;
        shown = p.fontMetrics().elidedText(shown, mode, rect.width(), flags);
    }
    p.drawText(rect, flags, shown);
}

bool CGridCtrl::DrawFixedCell(QPainter& p, int row, int col, QRect cell, bool /*erase*/)
{
    if (!m_bAllowDraw || !IsValid(row, col))
        return false;
    const CGridCell* c = PeekCell(row, col);
    const QString text = GetItemText(row, col);
    const int image = c ? c->image : -1;
    const quint32 format = c ? c->format : DefaultFormat(row, col);
    WRect r{cell.left(), cell.top(), cell.right(), cell.bottom()};
    QColor fore, back;
    GetCellDrawColours(row, col, &fore, &back);

    if (!m_bPrinting)
        Fill(p, r.left, r.top, r.right, r.bottom, back);
    p.save();
    p.setPen(fore);
    QFont font = GetItemFont(row, col);
    const CCellID focus = m_idCurrentCell;
    const bool inLine = focus.row == row || focus.col == col;
    if (inLine && IsValid(focus))
        font.setWeight(QFont::DemiBold);
    p.setFont(font);

    const bool pixels = PaintsPixels(p);
    if (!IsValid(focus) || !inLine) {
        // raised: light top and left, dark right and bottom
        const QColor light = SysColor(QPalette::Light), shadow = SysColor(QPalette::Shadow);
        Line(p, pixels, r.right, r.top, r.left + 1, r.top, light);
        Line(p, pixels, r.left, r.top, r.left, r.bottom - 1, light);
        Line(p, pixels, r.right, r.top, r.right, r.bottom - 1, shadow);
        Line(p, pixels, r.right, r.bottom, r.left + 1, r.bottom, shadow);
    } else {
        // sunken inner edge over the cell enlarged by one pixel right and down
        const WRect e{r.left, r.top, r.right + 1, r.bottom + 1};
        const QColor dark = SysColor(QPalette::Dark), midlight = SysColor(QPalette::Midlight);
        Line(p, pixels, e.left, e.top, e.right - 1, e.top, dark);
        Line(p, pixels, e.left, e.top, e.left, e.bottom - 1, dark);
        Line(p, pixels, e.left + 1, e.bottom - 1, e.right - 1, e.bottom - 1, midlight);
        Line(p, pixels, e.right - 1, e.top + 1, e.right - 1, e.bottom - 1, midlight);
    }
    r = WRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    p.setPen(fore);

    r.left += m_nMargin;
    r.right -= m_nMargin;
    QSize imageSize;
    if (m_pImageList && image >= 0 && m_pImageList->GetImageInfo(image, &imageSize)) {
        m_pImageList->Draw(&p, image, QPoint(r.left, r.top));
        r.left += imageSize.width() + m_nMargin + 1;
    }
    DrawCellText(p, r.px(), text, format);
    p.restore();
    return true;
}

bool CGridCtrl::DrawCell(QPainter& p, int row, int col, QRect cell, bool /*erase*/)
{
    return DrawNormalCell(p, row, col, cell, false);
}

bool CGridCtrl::DrawNormalCell(QPainter& p, int row, int col, QRect cell, bool imageByFormat)
{
    if (!m_bAllowDraw || !IsValid(row, col))
        return false;
    const CGridCell* c = PeekCell(row, col);
    const QString text = GetItemText(row, col);
    const int image = c ? c->image : -1;
    const quint32 state = c ? c->state : 0;
    const quint32 format = c ? c->format : DefaultFormat(row, col);
    QColor fore, back;
    GetCellDrawColours(row, col, &fore, &back);
    const bool printing = m_bPrinting;
    WRect r{cell.left(), cell.top(), cell.right(), cell.bottom()};
    // the pixels of the cell, including its right and bottom edge
    const WRect whole{r.left, r.top, r.right + 1, r.bottom + 1};

    p.save();
    if ((state & GridState::Focused) && !printing) {
        Fill(p, whole.left, whole.top, whole.right, whole.bottom, back);
        // Black, or white on a cell too dark for black to stand out (3:1).
        Frame(p, r, ContrastRatio(Qt::black, back) >= 3.0 ? QColor(Qt::black) : QColor(Qt::white));
        p.setPen(fore);
        r = WRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    } else if ((state & GridState::Selected) && !printing) {
        Fill(p, whole.left, whole.top, whole.right, whole.bottom, back);
        p.setPen(fore);
    } else {
        Fill(p, whole.left, whole.top, whole.right, whole.bottom, back);
        p.setPen(fore);
    }
    if ((state & GridState::DropHilited) && !printing) {
        const QPen keep = p.pen();
        Frame(p, WRect{cell.left(), cell.top(), cell.right(), cell.bottom()}, Qt::black);
        p.setPen(keep);
    }

    p.setFont(GetItemFont(row, col));
    r.left += m_nMargin;
    r.right -= m_nMargin;
    QSize imageSize;
    if (m_pImageList && image >= 0 && m_pImageList->GetImageInfo(image, &imageSize)) {
        QPoint at(r.left, r.top);
        if (imageByFormat) {
            const int w = imageSize.width() + 1, h = imageSize.height() + 1;
            if (format & GridFormat::Center)
                at.setX(r.left + (r.right - r.left) / 2 - w / 2);
            else if (format & GridFormat::Right)
                at.setX(r.right - w);
            if (format & GridFormat::VCenter)
                at.setY(r.top + (r.bottom - r.top) / 2 - h / 2);
            else if (format & GridFormat::Bottom)
                at.setY(r.bottom - h);
        }
        m_pImageList->Draw(&p, image, at);
        r.left += imageSize.width() + (imageByFormat ? 1 + m_nMargin : m_nMargin + 1);
    }
    DrawCellText(p, r.px(), text, format);
    p.restore();
    return true;
}

bool CGridCtrl::RedrawCell(int row, int col)
{
    if (!m_bAllowDraw || !IsCellVisible(row, col))
        return false;
    QRect r;
    if (!GetCellRect(row, col, &r))
        return false;
    // one pixel more right and down: the grid lines along the cell's edges
    viewport()->update(r.adjusted(0, 0, 1, 1));
    return true;
}

bool CGridCtrl::RedrawRow(int row)
{
    bool all = true;
    for (int col = 0; col < m_nCols; ++col)
        all = RedrawCell(row, col) && all;
    return all;
}

bool CGridCtrl::RedrawColumn(int col)
{
    bool all = true;
    for (int row = 0; row < m_nRows; ++row)
        all = RedrawCell(row, col) && all;
    return all;
}

bool CGridCtrl::InvalidateCellRect(const CCellID& cell)
{
    if (!m_bAllowDraw || !IsValid(cell) || !IsCellVisible(cell.row, cell.col))
        return false;
    QRect r;
    if (!GetCellRect(cell.row, cell.col, &r))
        return false;
    viewport()->update(r.adjusted(0, 0, 1, 1));
    return true;
}
