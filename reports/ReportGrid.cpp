#include "reports/ReportGrid.h"

#include "platform/TextOut.h"
#include "reports/ReportKit.h"

namespace {

constexpr COLORREF kBlack = ColorRef(0, 0, 0);
// Alignment, background and text colours and faces of every cell.
constexpr int kHtmlFlags = 0xF2;

}  // namespace

CReportGrid::CReportGrid(const ReportEnvironment& env)
{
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
    return GetHtmlTable(caption, QStringLiteral("default"), kHtmlFlags, false);
}

void CReportGrid::Html(CTextOut& out, const QString& caption) const
{
    if (CByteSink* bytes = out.Bytes())
        WriteHtmlTable(*bytes, caption, QStringLiteral("default"), kHtmlFlags, false);
    else
        out << Html(caption);
}

bool CReportGrid::SortByValues(int col, bool ascending, int firstRow, int lastRow)
{
    m_bSortByValues = true;
    const bool sorted = SortTextItems(col, ascending, firstRow, lastRow);
    m_bSortByValues = false;
    return sorted;
}

int CReportGrid::CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const
{
    if (m_bSortByValues && first && second && first->hasValue && second->hasValue) {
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
