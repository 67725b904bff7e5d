/*
 * Fills a windowless grid and writes it as an HTML table. A report calls Start first, which
 * empties the grid and leaves a titled header row, then adds columns and rows, may sort them, and
 * ends with Html. Both Html forms run the same loop, which hands the cells row by row to
 * CReportTableWriter. A flag held only during SortByValues switches the comparison from texts to
 * numbers.
 */
#include "reports/ReportGrid.h"

#include "platform/TextOut.h"
#include "reports/ReportKit.h"

namespace {

constexpr COLORREF kBlack = ColorRef(0, 0, 0);

}  // namespace

CReportGrid::CReportGrid(const ReportEnvironment& env)
{
    // Only the face is replaced; the other font settings stay those of the base grid.
    QFont font = GetFont();
    font.setFamilies({env.fontFace});
    SetFont(font);
    SetTextColor(kBlack);
    SetFixedTextColor(kBlack);
    SetFixedBkColor(kReportHeaderColour);
}

void CReportGrid::Start(int fixedCols, const QString& corner)
{
    DeleteAllItems();
    SetFixedRowCount(1);
    SetFixedColumnCount(fixedCols);
    // With fixedCols 0 the grid may still have no column, and the corner title needs cell 0,0.
    if (GetColumnCount() < 1)
        SetColumnCount(1);
    SetItemText(0, 0, corner);
}

void CReportGrid::Start(int fixedCols, std::initializer_list<const char*> titles)
{
    auto it = titles.begin();
    Start(fixedCols, it == titles.end() ? QString() : QString::fromLatin1(*it));
    if (it == titles.end())
        return;
    // The increment comes first because the first title already sits in the corner.
    for (++it; it != titles.end(); ++it)
        AddColumn(QString::fromLatin1(*it));
}

int CReportGrid::AddColumn(const QString& title)
{
    const int col = AppendColumn();
    SetItemText(0, col, title);
    return col;
}

QString CReportGrid::Html(const QString& caption) const
{
    CStringOut out;
    // Room for the whole table at once: tags and attributes of every cell
    // and a few characters of text.
    const qsizetype perCell = 104 + GetFont().family().size();
    // Ten rows of five columns in Arial reserve 10 * (5 * 109 + 16) = 5610 characters, plus the
    // caption and 256.
    out.text.reserve(qsizetype(m_nRows) * (m_nCols * perCell + 16) + caption.size() + 256);
    Html(out, caption);
    return out.text;
}

void CReportGrid::Html(CTextOut& out, const QString& caption) const
{
    CReportTableWriter table(out, GetFont().family(), caption);
    for (int row = 0; row < m_nRows; ++row) {
        table.BeginRow();
        for (int col = 0; col < m_nCols; ++col) {
            const CGridCell* cell = PeekCell(row, col);
            // A cell that PeekCell does not find is still written, without text and in the default
            // format, so later columns stay in line.
            const quint32 format = cell ? cell->format : DefaultFormat(row, col);
            ReportCellLook look;
            look.header = IsCellFixed(row, col);
            look.align = (format & GridFormat::Right)    ? ReportCellLook::Right
                         : (format & GridFormat::Center) ? ReportCellLook::Center
                                                         : ReportCellLook::Left;
            look.valign = (format & GridFormat::Bottom)    ? ReportCellLook::Bottom
                          : (format & GridFormat::VCenter) ? ReportCellLook::Middle
                                                           : ReportCellLook::Top;
            if (cell) {
                look.background = cell->bkColor;
                look.text = cell->fgColor;
            }
            // Header cells take the grid's fixed colours only where the cell left a colour unset.
            if (look.header) {
                if (look.background == CLR_DEFAULT)
                    look.background = m_crFixedBkColour;
                if (look.text == CLR_DEFAULT)
                    look.text = m_crFixedTextColour;
            }
            table.Cell(look, cell ? QStringView(cell->text) : QStringView());
        }
        table.EndRow();
    }
    table.End();
}

bool CReportGrid::SortByValues(int col, bool ascending, int firstRow, int lastRow)
{
    // CompareCells reads this flag during the sort; it is cleared afterwards so that other sorts
    // still go by text.
    m_bSortByValues = true;
    const bool sorted = SortTextItems(col, ascending, firstRow, lastRow);
    m_bSortByValues = false;
    return sorted;
}

int CReportGrid::CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const
{
    if (m_bSortByValues && first && second && first->hasValue && second->hasValue) {
        // Equal values, or a pair with a NaN, give 0. For 2 and 5, r is -1, which descending order
        // turns into 1.
        const int r = first->value < second->value ? -1 : (first->value > second->value ? 1 : 0);
        return ascending ? r : -r;
    }
    return CGridTable::CompareCells(first, second, ascending);
}

bool CReportGrid::DeleteAllItems()
{
    ++m_rowsRevision;
    m_rows.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    return true;
}
