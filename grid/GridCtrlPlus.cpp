#include "grid/GridCtrlPlus.h"

#include "platform/TextUtil.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

CGridCtrlPlus::CGridCtrlPlus(int rows, int cols, int fixedRows, QWidget* parent)
    : CGridCtrl(rows, cols, fixedRows, parent)
{
    EnableTitleTips(false);
}

// ---------------------------------------------------------------------------
// Numbers

QString CGridCtrlPlus::InsertThousandsSeparators(const QString& text)
{
    QString out = text;
    qsizetype point = out.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = out.size();
    // Groups are counted leftwards from the decimal point and stop at the
    // first digit, so no separator stands before it.
    qsizetype first = 0;
    while (first < point && !out.at(first).isDigit())
        ++first;
    if (first >= point)
        return out;
    for (qsizetype e = point - 3; e > first; e -= 3)
        out.insert(e, QLatin1Char(','));
    return out;
}

bool CGridCtrlPlus::SetItemValue(int row, int col, const QString& format, double value)
{
    if (!IsValid(row, col))
        return false;
    CGridCell* cell = MakeCell(row, col);
    cell->value = value;
    cell->hasValue = true;
    if (!format.isEmpty()) {
        QString text = FormatDouble(format, value);
        if (m_bThousandsSeparators)
            text = InsertThousandsSeparators(text);
        cell->text = std::move(text);
        cell->format = GridFormat::Right;
    }
    return true;
}

bool CGridCtrlPlus::AddToItemValue(int row, int col, const QString& format, double addend)
{
    double value = 0.0;
    GetItemValue(row, col, &value);
    return SetItemValue(row, col, format, value + addend);
}

bool CGridCtrlPlus::GetItemValue(int row, int col, double* value) const
{
    const CGridCell* cell = PeekCell(row, col);
    if (!cell || !cell->hasValue)
        return false;
    if (value)
        *value = cell->value;
    return true;
}

void CGridCtrlPlus::EmptyCell(CGridCell* cell, int row, int col)
{
    if (cell) {
        cell->hasValue = false;
        cell->value = 0.0;
    }
    CGridCtrl::EmptyCell(cell, row, col);
}

// ---------------------------------------------------------------------------
// Statistics

double CGridCtrlPlus::ComputeStatistic(const QString& keyword, const QList<double>& values)
{
    if (values.isEmpty())
        return 0.0;
    QString k = AsciiLower(keyword);
    auto has = [&k](const char* word) { return k.contains(QLatin1String(word)); };
    // Each test looks at what the earlier ones left.
    if (has("sum"))
        k = QStringLiteral("sum");
    if (has("total"))
        k = QStringLiteral("sum");
    if (has("ave"))
        k = QStringLiteral("mean");
    if (has("avg"))
        k = QStringLiteral("mean");
    if (has("min"))
        k = QStringLiteral("min");
    if (has("max"))
        k = QStringLiteral("max");
    if (has("var") && !has("coe"))
        k = QStringLiteral("var");
    if (has("std") && has("dev"))
        k = QStringLiteral("stddev");
    if (has("stand") && has("dev"))
        k = QStringLiteral("stddev");
    if (has("std") && has("err"))
        k = QStringLiteral("stderr");
    if (has("stand") && has("err"))
        k = QStringLiteral("stderr");
    if (has("coe") && has("var"))
        k = QStringLiteral("covar");

    const double n = double(values.size());
    double sum = 0.0;
    double lo = values.front(), hi = values.front();
    for (double x : values) {
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const double mean = sum / n;
    // Sample variance, summed around the mean so that equal values give 0
    // rather than a rounding error of either sign; one value has none.
    double squares = 0.0;
    for (double x : values)
        squares += (x - mean) * (x - mean);
    const double variance = values.size() < 2 ? 0.0 : std::max(0.0, squares / (n - 1));

    if (k == QLatin1String("sum"))
        return sum;
    if (k == QLatin1String("mean"))
        return mean;
    if (k == QLatin1String("min"))
        return lo;
    if (k == QLatin1String("max"))
        return hi;
    if (k == QLatin1String("var"))
        return variance;
    if (k == QLatin1String("stddev"))
        return std::sqrt(variance);
    if (k == QLatin1String("stderr"))
        return std::sqrt(variance / n);
    if (k == QLatin1String("covar"))
        return mean == 0.0 ? 0.0 : 100.0 * std::sqrt(variance) / mean;
    return 0.0;
}

QList<double> CGridCtrlPlus::ColumnValues(int col, int firstRow, int lastRow) const
{
    QList<double> values;
    for (int row = firstRow; row <= lastRow; ++row) {
        double v = 0.0;
        GetItemValue(row, col, &v);
        values.append(v);
    }
    return values;
}

double CGridCtrlPlus::ColumnStatistic(const QString& keyword, int col, int firstRow, int lastRow,
                                      int targetRow, const QString& format)
{
    if (firstRow < 0 || firstRow >= m_nRows || col < 0 || col >= m_nCols || lastRow < 0 ||
        lastRow >= m_nRows)
        return 0.0;
    const double result = ComputeStatistic(keyword, ColumnValues(col, firstRow, lastRow));
    if (targetRow >= 0 && targetRow < m_nRows)
        SetItemValue(targetRow, col, format, result);
    return result;
}

double CGridCtrlPlus::RowStatistic(const QString& keyword, int firstCol, int lastCol, int firstRow,
                                   int lastRow, int targetRow, const QString& format)
{
    if (firstCol < 0 || firstCol >= m_nCols || lastCol < 0 || lastCol >= m_nCols || firstRow < 0 ||
        firstRow >= m_nRows || lastRow < 0 || lastRow >= m_nRows)
        return 0.0;
    QList<double> all;
    for (int col = firstCol; col <= lastCol; ++col) {
        // the block's numbers before the target row gets this column's result
        all += ColumnValues(col, firstRow, lastRow);
        ColumnStatistic(keyword, col, firstRow, lastRow, targetRow, format);
    }
    return ComputeStatistic(keyword, all);
}

bool CGridCtrlPlus::ColumnPercentOfTotal(int targetCol, int sourceCol, int firstRow, int lastRow,
                                         const QString& format)
{
    if (targetCol < 0 || targetCol >= m_nCols || sourceCol < 0 || sourceCol >= m_nCols ||
        firstRow < 0 || firstRow >= m_nRows || lastRow < 0 || lastRow >= m_nRows)
        return false;
    const double total = ColumnStatistic(QStringLiteral("sum"), sourceCol, firstRow, lastRow, -1,
                                         QString());
    for (int row = firstRow; row <= lastRow; ++row) {
        double v = 0.0;
        GetItemValue(row, sourceCol, &v);
        SetItemValue(row, targetCol, format, total == 0.0 ? 0.0 : v / total * 100.0);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Colours and editability

void CGridCtrlPlus::SetRowBkColor(int row, COLORREF colour)
{
    if (row < 0 || row >= m_nRows)
        return;
    for (int col = 0; col < m_nCols; ++col)
        SetItemBkColour(row, col, colour);
}

void CGridCtrlPlus::SetColumnBkColor(int col, COLORREF colour)
{
    if (col < 0 || col >= m_nCols)
        return;
    for (int row = 0; row < m_nRows; ++row)
        SetItemBkColour(row, col, colour);
}

void CGridCtrlPlus::SetRowTextRed(int row)
{
    if (row < 0 || row >= m_nRows)
        return;
    for (int col = 0; col < m_nCols; ++col)
        SetItemFgColour(row, col, ColorRef(255, 0, 0));
}

bool CGridCtrlPlus::SetItemEditable(int row, int col, bool editable)
{
    if (!IsValid(row, col))
        return false;
    quint32 state = GetItemState(row, col);
    if (editable)
        state &= ~GridState::ReadOnly;
    else
        state |= GridState::ReadOnly;
    SetItemState(row, col, state);
    const bool readOnly = !m_bEditable || (state & GridState::ReadOnly);
    SetItemBkColour(row, col, readOnly ? m_crFixedBkColour : m_crTextBkColour);
    return true;
}

// ---------------------------------------------------------------------------
// Structure

int CGridCtrlPlus::AppendRow()
{
    SetRowCount(m_nRows + 1);
    return m_nRows - 1;
}

int CGridCtrlPlus::AppendColumn()
{
    SetColumnCount(m_nCols + 1);
    return m_nCols - 1;
}

CCellID CGridCtrlPlus::SelectCell(int row, int col)
{
    const CCellID cell(row, col);
    m_SelectionStartCell = cell;
    m_PrevSelectedCellMap.clear();
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(cell);
    SetFocusCell(cell);
    if (row >= 0 && col >= 0)
        EnsureVisible(cell);
    m_MouseMode = MOUSE_NOTHING;
    return cell;
}

void CGridCtrlPlus::FitColumnToClient(int col, int minWidth)
{
    if (col < 0 || col >= m_nCols)
        return;
    const qint64 others = m_colWidths.Total() - GetColumnWidth(col);
    qint64 width = GetClientRect().width() - others;
    width = std::max<qint64>(width, 0);
    width = std::max<qint64>(width, minWidth);
    SetColumnWidth(col, int(std::min<qint64>(width, INT_MAX)));
    ResetScrollBars();
}

bool CGridCtrlPlus::CopyFrom(const CGridCtrlPlus* other)
{
    if (!other)
        return false;
    if (other == this)
        return true;
    DeleteAllItems();
    SetColumnCount(other->m_nCols);
    SetRowCount(other->m_nRows);
    SetFixedColumnCount(other->m_nFixedCols);
    SetFixedRowCount(other->m_nFixedRows);

    m_crTextColour = other->m_crTextColour;
    m_crTextBkColour = other->m_crTextBkColour;
    m_crBkColour = other->m_crBkColour;
    m_crFixedTextColour = other->m_crFixedTextColour;
    m_crFixedBkColour = other->m_crFixedBkColour;
    m_crGridColour = other->m_crGridColour;
    m_pImageList = other->m_pImageList;
    m_nGridLines = other->m_nGridLines;
    viewport()->update();

    m_bEditable = other->m_bEditable;
    m_bListMode = other->m_bListMode;
    m_bSingleRowSelection = other->m_bSingleRowSelection;
    EnableSelection(other->m_bEnableSelection);
    m_bAllowDragAndDrop = other->m_bAllowDragAndDrop;
    m_bAllowRowResize = other->m_bAllowRowResize;
    m_bAllowColumnResize = other->m_bAllowColumnResize;
    m_bSortOnClick = other->m_bSortOnClick;
    m_bHandleTabKey = other->m_bHandleTabKey;
    m_bDoubleBuffer = other->m_bDoubleBuffer;
    m_bTitleTips = other->m_bTitleTips;

    m_bCopyWithHeaders = other->m_bCopyWithHeaders;
    m_bFullPrecisionCopy = other->m_bFullPrecisionCopy;
    m_strNumberFormat = other->m_strNumberFormat;
    m_strTitleLine = other->m_strTitleLine;
    m_bPasteAllowed = other->m_bPasteAllowed;
    m_bPasteIntoOneCell = other->m_bPasteIntoOneCell;
    m_bCaseSensitiveSort = other->m_bCaseSensitiveSort;
    m_bEnterAsTab = other->m_bEnterAsTab;
    m_bThousandsSeparators = other->m_bThousandsSeparators;

    // Every cell with all its properties and its number; focus, selection and
    // drop highlight belong to the other grid's window and stay behind.
    const bool sameFont = other->m_logFont == m_logFont;
    for (int row = 0; row < m_nRows; ++row) {
        const GridRow& src = other->m_rows[size_t(row)];
        GridRow& dst = m_rows[size_t(row)];
        dst.formats = src.formats;
        if (!src.cells.empty()) {
            dst.cells.resize(size_t(m_nCols));
            for (int col = 0; col < m_nCols; ++col)
                if (const CGridCell* c = src.Cell(size_t(col))) {
                    CGridCell& copy = dst.cells[size_t(col)];
                    copy = *c;
                    copy.state &= ~(GridState::Focused | GridState::Selected | GridState::DropHilited);
                    copy.made = true;
                }
        }
        if (!sameFont)
            for (int col = 0; col < m_nCols; ++col) {
                CGridCell* c = MakeCell(row, col);
                if (!c->font)
                    c->font = std::make_unique<QFont>(other->m_logFont);
            }
    }
    for (int col = 0; col < m_nCols; ++col)
        SetColumnWidth(col, other->GetColumnWidth(col));
    for (int row = 0; row < m_nRows; ++row)
        SetRowHeight(row, other->GetRowHeight(row));
    ResetScrollBars();
    viewport()->update();
    return true;
}

bool CGridCtrlPlus::Transpose()
{
    ClearSelectionAndFocus();
    const int oldRows = m_nRows, oldCols = m_nCols;
    const int oldFixedRows = m_nFixedRows, oldFixedCols = m_nFixedCols;
    ++m_rowsRevision;
    std::vector<GridRow> old = std::move(m_rows);
    std::vector<int> oldWidths(static_cast<size_t>(oldCols)), oldHeights(static_cast<size_t>(oldRows));
    for (int col = 0; col < oldCols; ++col)
        oldWidths[size_t(col)] = GetColumnWidth(col);
    for (int row = 0; row < oldRows; ++row)
        oldHeights[size_t(row)] = GetRowHeight(row);

    m_rows.clear();
    m_rowHeights.Clear();
    m_colWidths.Clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    SetRowCount(oldCols);
    SetColumnCount(oldRows);
    SetFixedRowCount(oldFixedCols);
    SetFixedColumnCount(oldFixedRows);

    for (int i = 0; i < oldRows; ++i) {
        GridRow& src = old[size_t(i)];
        for (int j = 0; j < oldCols; ++j) {
            CGridCell* cell = src.Cell(size_t(j));
            GridRow& dst = m_rows[size_t(j)];
            if (cell) {
                cell->state &= ~(GridState::Focused | GridState::Selected | GridState::DropHilited);
                if (dst.cells.empty())
                    dst.cells.resize(size_t(m_nCols));
                dst.cells[size_t(i)] = std::move(*cell);
            } else {
                const quint32 format =
                    src.formats && size_t(j) < src.formats->size() ? (*src.formats)[size_t(j)] : 0;
                if (format != 0)
                    MakeCell(j, i)->format = format;
            }
        }
    }
    for (int j = 0; j < oldCols; ++j)
        SetRowHeight(j, oldWidths[size_t(j)]);
    for (int i = 0; i < oldRows; ++i)
        SetColumnWidth(i, oldHeights[size_t(i)]);
    ResetScrollBars();
    viewport()->update();
    return true;
}

// ---------------------------------------------------------------------------
// Sorting

int CGridCtrlPlus::CompareCells(const CGridCell* first, const CGridCell* second,
                                bool ascending) const
{
    if (!first || !second)
        return 0;
    if (first->text.isEmpty())
        return second->text.isEmpty() ? 0 : 1;
    if (second->text.isEmpty())
        return -1;
    int r = m_bCaseSensitiveSort ? QString::compare(first->text, second->text, Qt::CaseSensitive)
                                 : AsciiCompareNoCase(first->text, second->text);
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
    return ascending ? r : -r;
}

// ---------------------------------------------------------------------------
// Window

bool CGridCtrlPlus::DrawCell(QPainter& p, int row, int col, QRect rect, bool /*erase*/)
{
    return DrawNormalCell(p, row, col, rect, true);
}

void CGridCtrlPlus::OnFixedRowClick(CCellID& cell)
{
    CGridCtrl::OnFixedRowClick(cell);
    SendNotify(cell.row, cell.col, GRIDN_FIXEDROWCLICK);
}

void CGridCtrlPlus::OnFixedColumnClick(CCellID& cell)
{
    CGridCtrl::OnFixedColumnClick(cell);
    SendNotify(cell.row, cell.col, GRIDN_FIXEDCOLUMNCLICK);
}

void CGridCtrlPlus::OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_LBUTTONDOWN);
    CGridCtrl::OnLButtonDown(p, mods);
}

void CGridCtrlPlus::OnLButtonDblClk(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_LBUTTONDBLCLK);
    CGridCtrl::OnLButtonDblClk(p);
}

void CGridCtrlPlus::OnRButtonDown(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_RBUTTONDOWN);
}

void CGridCtrlPlus::OnRButtonDblClk(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_RBUTTONDBLCLK);
}

void CGridCtrlPlus::OnEnable(bool enabled)
{
    const QPalette pal = palette();
    const COLORREF c = RefFromColor(enabled ? pal.color(QPalette::Active, QPalette::Text)
                                            : pal.color(QPalette::Disabled, QPalette::Text));
    m_crTextColour = c;
    m_crFixedTextColour = c;
    viewport()->update();
}
