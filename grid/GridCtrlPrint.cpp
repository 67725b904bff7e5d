// The grid on paper: pages of rows under the column headings, with a header
// and a footer band.

#include "grid/GridCtrl.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

// The window that maps grid pixels onto the page, with origin (x, y).
void SetPageWindow(QPainter* p, int x, int y, int width, int height, int devWidth, int devHeight)
{
    // The viewport is the whole device and the window gives the logical area stretched over it.
    // The point (x, y) lands on the page's top left corner, so a negative origin moves logical
    // zero inwards: y = -30 puts it 30 units down the page.
    p->setViewport(0, 0, devWidth, devHeight);
    p->setWindow(x, y, width, height);
}

// The non-fixed rows first..last printed on page (from 1) and the number of
// pages up to there (page 0: all pages). A row that would end below the page
// body starts the next page; a page holds at least one row, so a row taller
// than the body stands alone on its page.
int PageRows(const CGridCtrl& grid, int bodyHeight, int page, int* first, int* last)
{
    // Walks the rows from the start on each call. With a body of 100 and rows of 40, two rows
    // reach 80 and the third would reach 120, so it opens page 2. If the page has no rows, first
    // and last stay -1 and -2, a range PrintRows draws nothing for. Page 0 matches no page, so the
    // walk runs to the end and returns the total.
    int current = 1, height = 0;
    bool empty = true;
    *first = -1;
    *last = -2;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
        const int h = grid.GetRowHeight(row);
        // The empty flag matters for the very first row, which would otherwise leave page 1 blank
        // if it were too tall. After a later break the row is added at once, so no page is left
        // without one.
        if (!empty && height + h > bodyHeight) {
            if (current == page)
                break;
            ++current;
            height = 0;
        }
        height += h;
        empty = false;
        if (current == page) {
            if (*first < 0)
                *first = row;
            *last = row;
        }
    }
    return current;
}

}  // namespace

bool CGridCtrl::Print(QPrinter* printer)
{
    if (!printer)
        return false;
    if (m_nRows <= m_nFixedRows)
        return false;  // nothing but headings: no page
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    CPrintInfo info;
    // Must come before any OnPrint, which relies on the font and page measures set here.
    const int pages = OnBeginPrinting(&painter, &info);
    for (int page = 1; page <= pages; ++page) {
        // Beginning the painter already opened the first page, so a new one is asked for only from
        // the second on.
        if (page > 1)
            printer->newPage();
        info.currentPage = page;
        OnPrint(&painter, &info);
    }
    OnEndPrinting(&painter, &info);
    painter.end();
    return pages > 0;
}

int CGridCtrl::OnBeginPrinting(QPainter* p, CPrintInfo* info)
{
    if (!p || !info || !p->device())
        return 0;
    if (m_nRows <= m_nFixedRows)
        return 0;
    m_PrinterFont = QFont(QStringLiteral("Times New Roman"));
    m_PrinterFont.setPixelSize(9);
    m_PrinterFont.setWeight(QFont::Normal);
    const QFontMetrics fm(m_PrinterFont, p->device());
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The string holds 52 letters, so this is their average width. The minimum of 1 keeps the
    // margins from vanishing.
    m_nPrintCharWidth = std::max(1, fm.horizontalAdvance(letters) / 52);
    m_nPrintCharHeight = std::max(1, fm.height());

    m_nPageDevWidth = p->device()->width();
    m_nPageDevHeight = p->device()->height();
    // All columns go on one page width, with 4 character widths of margin on each side. Columns of
    // 520 and a character width of 5 give 560.
    m_nPrintWidth = int(m_colWidths.Total()) + 8 * m_nPrintCharWidth;
    // Keeps the device's proportions: 560 wide on a 2000 by 3000 device gives 840. The product is
    // formed in 64 bits because it can pass the range of int.
    m_nPageHeight =
        m_nPageDevWidth > 0 ? int(qint64(m_nPrintWidth) * m_nPageDevHeight / m_nPageDevWidth) : 0;
    // The 6 character heights are 3 above the headings and 3 below the body, which hold the 2-high
    // header and footer bands and a gap of 1 beside each. With a height of 840, characters of 11
    // and headings of 20, the body is 754.
    m_nPageBodyHeight = m_nPageHeight - 6 * m_nPrintCharHeight - GetFixedRowHeight();

    int first = 0, last = 0;
    const int pages = PageRows(*this, m_nPageBodyHeight, 0, &first, &last);
    info->maxPage = pages;
    info->currentPage = 1;
    return pages;
}

void CGridCtrl::OnPrint(QPainter* p, CPrintInfo* info)
{
    if (!p || !info)
        return;
    const int cw = m_nPrintCharWidth, ch = m_nPrintCharHeight;
    const int W = m_nPrintWidth, P = m_nPageHeight;
    p->save();
    p->setFont(m_PrinterFont);
    // Set while the bands and rows are drawn and cleared before the return, so it marks painting
    // that goes to paper.
    m_bPrinting = true;

    // header band
    SetPageWindow(p, -4 * cw, 0, W, P, m_nPageDevWidth, m_nPageDevHeight);
    info->drawRect = QRect(0, 0, W - 8 * cw, 2 * ch);
    PrintHeader(p, info);

    // column headings, 3 character heights down
    SetPageWindow(p, -4 * cw, -3 * ch, W, P, m_nPageDevWidth, m_nPageDevHeight);
    info->drawRect.setBottom(GetFixedRowHeight());
    PrintColumnHeadings(p, info);

    // the page's rows, below the headings
    const int fixedH = GetFixedRowHeight();
    // Logical y = 0 is now the top of the first row, whatever the page, because PrintRows counts
    // from zero.
    SetPageWindow(p, -4 * cw, -3 * ch - fixedH, W, P, m_nPageDevWidth, m_nPageDevHeight);
    int firstRow = 0, lastRow = 0;
    // The page's rows are found again with the same body height that gave the page count. Row
    // heights must therefore not change between OnBeginPrinting and the last page.
    PageRows(*this, m_nPageBodyHeight, info->currentPage, &firstRow, &lastRow);
    // The inner save confines the clip to the rows. Without the matching restore it would cut off
    // the footer.
    p->save();
    // a row taller than the body is cut at the body's foot
    p->setClipRect(QRect(-4 * cw, 0, W, std::max(m_nPageBodyHeight, 0)));
    p->setPen(QPen(ColorFromRef(m_crGridColour), 0));
    PrintRows(p, firstRow, lastRow, &CGridCtrl::DrawCell);
    p->restore();

    // footer band at the bottom of the page
    SetPageWindow(p, -4 * cw, 2 * ch - P, W, P, m_nPageDevWidth, m_nPageDevHeight);
    info->drawRect = QRect(0, 0, W - 8 * cw, 2 * ch);
    PrintFooter(p, info);

    m_bPrinting = false;
    p->restore();
}

void CGridCtrl::OnEndPrinting(QPainter*, CPrintInfo*)
{
    m_PrinterFont = QFont();
}

void CGridCtrl::PrintColumnHeadings(QPainter* p, CPrintInfo*)
{
    // With no fixed rows the last row is -1 and nothing is drawn.
    PrintRows(p, 0, m_nFixedRows - 1, &CGridCtrl::DrawFixedCell);
}

void CGridCtrl::PrintRows(QPainter* p, int firstRow, int lastRow,
                          bool (CGridCtrl::*draw)(QPainter&, int, int, QRect, bool))
{
    // Draws through a member pointer, so headings and rows share one layout. DrawCell is virtual,
    // and a derived grid's override is the one called.
    const bool horz = m_nGridLines == GVL_BOTH || m_nGridLines == GVL_HORZ;
    const bool vert = m_nGridLines == GVL_BOTH || m_nGridLines == GVL_VERT;
    int top = 0;
    for (int row = firstRow; row >= 0 && row <= lastRow; ++row) {
        const int h = GetRowHeight(row);
        int left = 0;
        for (int col = 0; col < m_nCols; ++col) {
            const int w = GetColumnWidth(col);
            (this->*draw)(*p, row, col, QRect(QPoint(left, top), QPoint(left + w - 1, top + h - 1)),
                          false);
            // The pen is set again after each cell, since drawing the cell may have changed it.
            p->setPen(QPen(ColorFromRef(m_crGridColour), 0));
            if (horz) {
                p->drawLine(left, top + h - 1, left + w - 1, top + h - 1);
                // Each cell draws its bottom and right lines. Only the first row adds a top line
                // and only the first column a left one, as the others already border on a
                // neighbour's line.
                if (row == firstRow)
                    p->drawLine(left, top, left + w - 1, top);
            }
            if (vert) {
                p->drawLine(left + w - 1, top, left + w - 1, top + h - 1);
                if (col == 0)
                    p->drawLine(left, top, left, top + h - 1);
            }
            left += w;
        }
        top += h;
    }
}

void CGridCtrl::PrintHeader(QPainter* p, CPrintInfo* info)
{
    const QRect r = info->drawRect;
    QFont bold = m_PrinterFont;
    bold.setWeight(QFont::Bold);
    p->save();
    p->setFont(bold);
    p->setPen(Qt::black);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    p->drawText(r, flags | Qt::AlignRight, QApplication::applicationDisplayName());
    QString caption;
    // Climbs the parents until one has a window title. If none has, the caption stays empty.
    for (QWidget* w = parentWidget(); w && caption.isEmpty(); w = w->parentWidget())
        caption = w->windowTitle();
    p->drawText(r, flags | Qt::AlignHCenter, caption);
    // A pen of width 0 is cosmetic in Qt: it stays one device pixel wide however far the window is
    // scaled.
    p->setPen(QPen(Qt::black, 0));
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p->restore();
}

void CGridCtrl::PrintFooter(QPainter* p, CPrintInfo* info)
{
    QRect r = info->drawRect;
    p->save();
    p->setPen(QPen(Qt::black, 0));
    p->drawLine(r.left(), r.top(), r.right(), r.top());
    QFont bold = m_PrinterFont;
    bold.setWeight(QFont::Bold);
    p->setFont(bold);
    // Moves the text clear of the rule just drawn at the band's top. With a character height of 12
    // the band spans 24, and text centred at about 6 to 18 moves to 12 to 24, the foot of the
    // page. The moved rectangle reaches past the band, and TextDontClip keeps it from cutting the
    // text.
    r.translate(0, m_nPrintCharHeight / 2);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
    p->drawText(r, flags | Qt::AlignLeft,
                QStringLiteral("Page %1 of %2").arg(info->currentPage).arg(info->maxPage));
    p->drawText(r, flags | Qt::AlignRight,
                QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    p->restore();
}
