/*
 * Holds the cells of a grid and does the sorting, copying and statistics on them. Writers check
 * the position and then get the cell from MakeCell, which gives a row its cells on the first
 * write; readers use PeekCell and fall back to a default when it returns null. A row also carries
 * a list of formats, shared between rows, which answers for cells not made. Changes to the number
 * or order of rows, to the number of columns and writes of a cell's param raise m_rowsRevision.
 * Statistics work on the numbers kept beside the text, never on the text itself.
 */
#include "grid/table/GridTable.h"
#include "grid/table/GridSort.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

CGridTable::CGridTable(int rows, int cols, int fixedRows)
{
    CGridTable::SetRowCount(rows);
    CGridTable::SetColumnCount(cols);
    // The fixed rows come last because they may add rows: 2 rows with 3 fixed make a table of 3.
    CGridTable::SetFixedRowCount(fixedRows);
}

CGridTable::~CGridTable() = default;

// ---------------------------------------------------------------------------
// Cell store

const CGridCell* CGridTable::PeekCell(int row, int col) const
{
    if (!IsValid(row, col))
        return nullptr;
    const GridRow& r = m_rows[size_t(row)];
    return r.Cell(size_t(col));
}

// The format a cell has before it is made. A row without a list, or a column past the list's end
// (one added later), gives 0.
quint32 CGridTable::DefaultFormat(int row, int col) const
{
    if (!IsValid(row, col))
        return 0;
    const auto& f = m_rows[size_t(row)].formats;
    return f && size_t(col) < f->size() ? (*f)[size_t(col)] : 0;
}

// Returns the cell for writing, null outside the table. The first write to a row allocates a slot
// for every column, but each slot is taken into use by itself. The pointer can go stale when the
// row's cells are resized or the row is removed, so don't keep it.
CGridCell* CGridTable::MakeCell(int row, int col)
{
    if (!IsValid(row, col))
        return nullptr;
    GridRow& r = m_rows[size_t(row)];
    bool fresh = false;
    if (r.cells.empty()) {
        r.cells.resize(size_t(m_nCols));
        fresh = true;
    }
    CGridCell& slot = r.cells[size_t(col)];
    if (!slot.made) {
        // A slot of a row just made is a new cell already.
        if (!fresh)
            slot = CGridCell();
        // Starts from the row's format, so that making a cell does not change the format it
        // reports.
        slot.format = DefaultFormat(row, col);
        slot.made = true;
    }
    return &slot;
}

// Clears value, state and text only; format, colours, image, param and font stay. The position
// must still be inside the table, since SetItemState refuses others.
void CGridTable::EmptyCell(CGridCell* cell, int row, int col)
{
    if (!cell)
        return;
    cell->hasValue = false;
    cell->value = 0.0;
    SetItemState(row, col, 0);
    cell->text.clear();
}

// Gives the format list for rows added under row, null standing for all 0. A new list is built
// only when cells differ from the row's own: with a list 0, 2, 0 and the middle cell set to 5, the
// result is a new list 0, 5, 0.
std::shared_ptr<const std::vector<quint32>> CGridTable::FormatsBelow(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    const GridRow& r = m_rows[size_t(row)];
    if (r.cells.empty())
        return r.formats;
    auto formatAt = [&](int c) {
        const CGridCell* cell = r.Cell(size_t(c));
        return cell ? cell->format : DefaultFormat(row, c);
    };
    // Most rows keep the formats they were given: those are shared on.
    bool any = false;
    bool same = r.formats && r.formats->size() == size_t(m_nCols);
    for (int c = 0; c < m_nCols; ++c) {
        const quint32 f = formatAt(c);
        any = any || f != 0;
        same = same && (*r.formats)[size_t(c)] == f;
    }
    if (!any)
        return nullptr;
    if (same)
        return r.formats;
    std::vector<quint32> f(size_t(m_nCols), 0);
    for (int c = 0; c < m_nCols; ++c)
        f[size_t(c)] = formatAt(c);
    return std::make_shared<const std::vector<quint32>>(std::move(f));
}

// ---------------------------------------------------------------------------
// Counts

bool CGridTable::SetRowCount(int rows)
{
    if (rows < 0)
        return false;
    if (rows == m_nRows)
        return true;
    ++m_rowsRevision;
    if (rows < m_nFixedRows)
        m_nFixedRows = rows;

    if (rows < m_nRows) {
        // Emptied while m_nRows still counts these rows, because EmptyCell goes through a check of
        // the position.
        for (int row = rows; row < m_nRows; ++row) {
            GridRow& r = m_rows[size_t(row)];
            for (int col = 0; col < int(r.cells.size()); ++col)
                if (CGridCell* cell = r.Cell(size_t(col)))
                    EmptyCell(cell, row, col);
        }
        m_rows.resize(size_t(rows));
        m_nRows = rows;
    } else {
        const int old = m_nRows;
        m_rows.resize(size_t(rows));
        m_nRows = rows;
        // Each new row takes the formats of the row above it; rows added together
        // share one list.
        auto formats = FormatsBelow(old - 1);
        for (int row = old; row < rows; ++row)
            m_rows[size_t(row)].formats = row == 0 ? nullptr : formats;
    }
    return true;
}

bool CGridTable::SetColumnCount(int cols)
{
    if (cols < 0)
        return false;
    if (cols == m_nCols)
        return true;
    ++m_rowsRevision;
    if (cols < m_nFixedCols)
        m_nFixedCols = cols;

    if (cols < m_nCols) {
        // Rows in a run that share one list get one shortened copy, so 1000 such rows still share
        // a single list. Holding lastOld keeps the old list alive, so its address can't come back
        // for another list and match by mistake.
        std::shared_ptr<const std::vector<quint32>> lastOld, lastNew;
        for (int row = 0; row < m_nRows; ++row) {
            GridRow& r = m_rows[size_t(row)];
            for (int col = cols; col < int(r.cells.size()); ++col)
                if (CGridCell* cell = r.Cell(size_t(col)))
                    EmptyCell(cell, row, col);
            if (!r.cells.empty())
                r.cells.resize(size_t(cols));
            // Forget the formats of the removed columns, so that columns added
            // later start from 0.
            if (r.formats && r.formats->size() > size_t(cols)) {
                if (r.formats != lastOld) {
                    lastOld = r.formats;
                    std::vector<quint32> f(r.formats->begin(), r.formats->begin() + cols);
                    lastNew = std::make_shared<const std::vector<quint32>>(std::move(f));
                }
                r.formats = lastNew;
            }
        }
    } else {
        // MakeCell sizes a row only when it has no cells, so rows that have some must follow the
        // column count here; the others stay unallocated.
        for (GridRow& r : m_rows)
            if (!r.cells.empty())
                r.cells.resize(size_t(cols));
    }
    m_nCols = cols;
    return true;
}

bool CGridTable::SetFixedRowCount(int fixedRows)
{
    if (fixedRows < 0)
        return false;
    // Asking for more fixed rows than there are rows adds the missing ones: 3 fixed in a table of
    // 1 makes 3 rows.
    if (m_nRows < fixedRows && !SetRowCount(fixedRows))
        return false;
    m_nFixedRows = fixedRows;
    return true;
}

bool CGridTable::SetFixedColumnCount(int fixedCols)
{
    if (fixedCols < 0)
        return false;
    if (m_nCols < fixedCols && !SetColumnCount(fixedCols))
        return false;
    m_nFixedCols = fixedCols;
    return true;
}

bool CGridTable::DeleteRow(int row)
{
    if (row < 0 || row >= m_nRows)
        return false;
    ++m_rowsRevision;
    GridRow& r = m_rows[size_t(row)];
    for (int col = 0; col < int(r.cells.size()); ++col)
        if (CGridCell* cell = r.Cell(size_t(col)))
            EmptyCell(cell, row, col);
    m_rows.erase(m_rows.begin() + row);
    --m_nRows;
    // With 2 fixed rows, deleting row 0 leaves 1 fixed; deleting row 2 leaves both.
    if (row < m_nFixedRows)
        --m_nFixedRows;
    return true;
}

// Drops the columns and the fixed counts along with the rows, so a caller sets the counts anew
// before filling the table. The font and the sort and copy settings stay.
bool CGridTable::DeleteAllItems()
{
    ++m_rowsRevision;
    for (int row = 0; row < m_nRows; ++row) {
        GridRow& r = m_rows[size_t(row)];
        for (int col = 0; col < int(r.cells.size()); ++col)
            if (CGridCell* cell = r.Cell(size_t(col)))
                EmptyCell(cell, row, col);
    }
    m_rows.clear();
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    return true;
}

int CGridTable::AppendRow()
{
    SetRowCount(m_nRows + 1);
    return m_nRows - 1;
}

int CGridTable::AppendColumn()
{
    SetColumnCount(m_nCols + 1);
    return m_nCols - 1;
}

// Exchanges whole rows, formats included, so the cells need no copying one by one. A bad index or
// the same row twice is ignored and leaves the revision alone.
void CGridTable::SwapRows(int row1, int row2)
{
    if (row1 == row2 || row1 < 0 || row2 < 0 || row1 >= m_nRows || row2 >= m_nRows)
        return;
    ++m_rowsRevision;
    std::swap(m_rows[size_t(row1)], m_rows[size_t(row2)]);
}

// ---------------------------------------------------------------------------
// Cells

bool CGridTable::IsValid(const CCellBlock& b) const
{
    return b.minRow >= 0 && b.minCol >= 0 && b.maxRow >= 0 && b.maxCol >= 0 &&
           b.maxRow < m_nRows && b.maxCol < m_nCols && b.minRow <= b.maxRow &&
           b.minCol <= b.maxCol;
}

// Fills just the fields named in item->mask and leaves the others as the caller had them. A cell
// not made answers with defaults and is not made by reading.
bool CGridTable::GetItem(GRIDITEM* item) const
{
    if (!item || !IsValid(item->row, item->col))
        return false;
    const int row = item->row, col = item->col;
    const CGridCell* cell = PeekCell(row, col);
    const quint32 mask = item->mask;
    if (mask & GridMask::Text)
        item->text = GetItemText(row, col);
    if (mask & GridMask::Image)
        item->image = cell ? cell->image : -1;
    if (mask & GridMask::Param)
        item->param = cell ? cell->param : 0;
    if (mask & GridMask::State)
        item->state = cell ? cell->state : 0;
    if (mask & GridMask::BkColor)
        item->bkColor = cell ? cell->bkColor : CLR_DEFAULT;
    if (mask & GridMask::FgColor)
        item->fgColor = cell ? cell->fgColor : CLR_DEFAULT;
    if (mask & GridMask::Format)
        item->format = cell ? cell->format : DefaultFormat(row, col);
    if (mask & GridMask::Font)
        item->font = cell && cell->font ? *cell->font : m_logFont;
    return true;
}

bool CGridTable::SetItem(const GRIDITEM* item)
{
    if (!item || !IsValid(item->row, item->col))
        return false;
    CGridCell* cell = MakeCell(item->row, item->col);
    const quint32 mask = item->mask;
    if (mask & GridMask::Text)
        cell->text = item->text;
    if (mask & GridMask::Image)
        cell->image = item->image;
    if (mask & GridMask::Param) {
        cell->param = item->param;
        ++m_rowsRevision;
    }
    if (mask & GridMask::State)
        cell->state = item->state;
    if (mask & GridMask::BkColor)
        cell->bkColor = item->bkColor;
    if (mask & GridMask::FgColor)
        cell->fgColor = item->fgColor;
    if (mask & GridMask::Format)
        cell->format = item->format;
    if (mask & GridMask::Font) {
        // A font equal to the table's is held as none, which ItemFont turns back into m_logFont.
        if (item->font == m_logFont)
            cell->font.reset();
        else
            cell->font = std::make_unique<QFont>(item->font);
    }
    return true;
}

bool CGridTable::SetItemText(int row, int col, const QString& text)
{
    if (!IsValid(row, col))
        return false;
    // A cell not made already reads as empty, so clearing it need not allocate the row.
    if (text.isEmpty() && !PeekCell(row, col))
        return true;
    MakeCell(row, col)->text = text;
    return true;
}

QString CGridTable::GetItemText(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->text : QString();
}

bool CGridTable::SetItemState(int row, int col, quint32 state)
{
    if (!IsValid(row, col))
        return false;
    if (!PeekCell(row, col) && state == 0)
        return true;
    MakeCell(row, col)->state = state;
    return true;
}

quint32 CGridTable::GetItemState(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->state : 0;
}

bool CGridTable::SetItemFormat(int row, int col, quint32 format)
{
    if (!IsValid(row, col))
        return false;
    // Written even for 0, since the row's list may give this column another format.
    MakeCell(row, col)->format = format;
    return true;
}

quint32 CGridTable::GetItemFormat(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->format : DefaultFormat(row, col);
}

bool CGridTable::SetItemImage(int row, int col, int image)
{
    if (!IsValid(row, col))
        return false;
    MakeCell(row, col)->image = image;
    return true;
}

int CGridTable::GetItemImage(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->image : -1;
}

bool CGridTable::SetItemData(int row, int col, quintptr param)
{
    if (!IsValid(row, col))
        return false;
    MakeCell(row, col)->param = param;
    ++m_rowsRevision;
    return true;
}

quintptr CGridTable::GetItemData(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->param : 0;
}

bool CGridTable::SetItemBkColour(int row, int col, COLORREF colour)
{
    if (!IsValid(row, col))
        return false;
    MakeCell(row, col)->bkColor = colour;
    return true;
}

COLORREF CGridTable::GetItemBkColour(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->bkColor : CLR_DEFAULT;
}

bool CGridTable::SetItemFgColour(int row, int col, COLORREF colour)
{
    if (!IsValid(row, col))
        return false;
    MakeCell(row, col)->fgColor = colour;
    return true;
}

COLORREF CGridTable::GetItemFgColour(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell ? cell->fgColor : CLR_DEFAULT;
}

bool CGridTable::SetItemFont(int row, int col, const QFont& font)
{
    GRIDITEM item;
    item.row = row;
    item.col = col;
    item.mask = GridMask::Font;
    item.font = font;
    return SetItem(&item);
}

QFont CGridTable::GetItemFont(int row, int col) const
{
    return ItemFont(row, col);
}

// Returns a reference into the cell or to m_logFont, good until that font is replaced or the cell
// goes; GetItemFont gives a copy to keep.
const QFont& CGridTable::ItemFont(int row, int col) const
{
    const CGridCell* cell = PeekCell(row, col);
    return cell && cell->font ? *cell->font : m_logFont;
}

void CGridTable::SetModified(int row, int col)
{
    // Row 0 and column 0 don't get the mark here; a call for them, or for a place outside the
    // table, still marks the whole table as modified.
    if (row > 0 && col > 0 && IsValid(row, col))
        SetItemState(row, col, GetItemState(row, col) | GridState::Modified);
    m_bModified = true;
}

// Fonts set on single cells are lost, so they have to be set after this call.
void CGridTable::SetFont(const QFont& font)
{
    m_logFont = font;
    for (GridRow& r : m_rows)
        for (CGridCell& cell : r.cells)
            cell.font.reset();
}

// ---------------------------------------------------------------------------
// Sorting

int CGridTable::CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const
{
    if (!first || !second)
        return 0;
    int r;
    // The plain sort goes by character codes, and an empty text comes first when ascending.
    if (m_bPlainSort) {
        r = QString::compare(first->text, second->text);
    } else {
        // Returned before the direction is applied, so empty texts end up last either way: b,
        // empty, a sorts to a, b, empty or to b, a, empty.
        if (first->text.isEmpty())
            return second->text.isEmpty() ? 0 : 1;
        if (second->text.isEmpty())
            return -1;
        r = m_bCaseSensitiveSort ? QString::compare(first->text, second->text, Qt::CaseSensitive)
                                 : AsciiCompareNoCase(first->text, second->text);
    }
    // Cut down to the sign, so that turning it round can't overflow.
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
    return ascending ? r : -r;
}

bool CGridTable::SortTextItems(int col, bool ascending)
{
    return SortTextItems(col, ascending, m_nFixedRows, -1);
}

bool CGridTable::SortTextItems(int col, bool ascending, int firstRow, int lastRow)
{
    if (col < 0 || col >= m_nCols)
        return false;
    if (lastRow == -1)
        lastRow = m_nRows - 1;
    if (firstRow < 0 || lastRow >= m_nRows || firstRow >= lastRow)
        return false;

    // Stands in for cells not made, so they sort as empty texts.
    static const CGridCell blank;
    auto cellAt = [this, col](int row) {
        const CGridCell* c = PeekCell(row, col);
        return c ? c : &blank;
    };
    // Rows with equal texts may change places: for b, b, a the first and last rows are swapped,
    // which leaves the first b below the second.
    GridQuickSort(
        firstRow, lastRow, [&](int row) { return *cellAt(row); },
        [&](int row, const CGridCell& pivot) { return CompareCells(cellAt(row), &pivot, ascending); },
        [&](int i, int j) { return GetItemText(i, col) == GetItemText(j, col); },
        [&](int i, int j) { SwapRows(i, j); });
    return true;
}

// ---------------------------------------------------------------------------
// Copy text

QString CGridTable::CopyText(int row, int col) const
{
    double v = 0.0;
    // The shown text may be rounded; with this setting a cell that has a value is copied from the
    // value, in m_strNumberFormat.
    if (m_bFullPrecisionCopy && GetItemValue(row, col, &v))
        return FormatDouble(m_strNumberFormat, v);
    return GetItemText(row, col);
}

// Columns are parted by tabs and rows by line feeds, with none at the end. Fixed columns go in
// whether selected or not. In the block an unselected cell leaves its place empty and a selected
// empty one gives a blank: a selected, b not, then an empty one selected gives a, tab, tab, blank.
QString CGridTable::CopyBlockText(const CCellBlock& block, bool withFixedCols) const
{
    QString text;
    for (int row = block.minRow; row <= block.maxRow; ++row) {
        if (withFixedCols)
            for (int col = 0; col < m_nFixedCols; ++col)
                text += CopyText(row, col) + QLatin1Char('\t');
        for (int col = block.minCol; col <= block.maxCol; ++col) {
            if (GetItemState(row, col) & GridState::Selected) {
                const QString cell = CopyText(row, col);
                text += cell.isEmpty() ? QStringLiteral(" ") : cell;
            }
            if (col != block.maxCol)
                text += QLatin1Char('\t');
        }
        if (row != block.maxRow)
            text += QLatin1Char('\n');
    }
    return text;
}

// ---------------------------------------------------------------------------
// Numbers

QString CGridTable::InsertThousandsSeparators(const QString& text)
{
    // Turns -1234567.89 into -1,234,567.89: the point is at 8 and the first digit at 1, so commas
    // go in at 5 and 2.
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
    // Working from the right keeps the positions still to come valid; stopping at the first digit
    // keeps -123 from becoming -,123.
    for (qsizetype e = point - 3; e > first; e -= 3)
        out.insert(e, QLatin1Char(','));
    return out;
}

bool CGridTable::SetItemValue(int row, int col, const QString& format, double value)
{
    if (!IsValid(row, col))
        return false;
    CGridCell* cell = MakeCell(row, col);
    cell->value = value;
    cell->hasValue = true;
    // An empty format stores the number alone and leaves the text and alignment as they were;
    // otherwise the cell's whole format is replaced by Right.
    if (!format.isEmpty()) {
        QString text = FormatDouble(format, value);
        if (m_bThousandsSeparators)
            text = InsertThousandsSeparators(text);
        cell->text = std::move(text);
        cell->format = GridFormat::Right;
    }
    return true;
}

bool CGridTable::AddToItemValue(int row, int col, const QString& format, double addend)
{
    // Stays 0 when the cell has no value, so the first addition stores the addend itself.
    double value = 0.0;
    GetItemValue(row, col, &value);
    return SetItemValue(row, col, format, value + addend);
}

// Leaves *value alone when it returns false; callers here preset 0 and rely on that. A null value
// just asks whether there is a number.
bool CGridTable::GetItemValue(int row, int col, double* value) const
{
    const CGridCell* cell = PeekCell(row, col);
    if (!cell || !cell->hasValue)
        return false;
    if (value)
        *value = cell->value;
    return true;
}

// ---------------------------------------------------------------------------
// Statistics

double CGridTable::ComputeStatistic(const QString& keyword, const QList<double>& values)
{
    if (values.isEmpty())
        return 0.0;
    // The keyword is matched by parts of words in any case, so Standard Error gives stderr and
    // Avg. gives mean.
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
    // Coefficient of variation holds both var and coe; replacing it here would lose coe before the
    // last test looks for it.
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
    // Divides by n - 1: for 2, 4, 6 the mean is 4, the squares add to 8 and the variance is 4, so
    // stddev is 2 and covar 50.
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

// Cells without a value count as 0 and add to the number of values: 4, none, 2 has mean 2 and min
// 0. A firstRow past lastRow gives an empty list.
QList<double> CGridTable::ColumnValues(int col, int firstRow, int lastRow) const
{
    QList<double> values;
    for (int row = firstRow; row <= lastRow; ++row) {
        double v = 0.0;
        GetItemValue(row, col, &v);
        values.append(v);
    }
    return values;
}

// The values are gathered before the result is written, so targetRow may lie in the block. A
// targetRow outside the table, such as -1, just computes.
double CGridTable::ColumnStatistic(const QString& keyword, int col, int firstRow, int lastRow,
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

// Writes each column's own result to targetRow and returns the result over the whole block. Sums
// of columns 1, 3 and 5, 7 write 4 and 12 and return 16.
double CGridTable::RowStatistic(const QString& keyword, int firstCol, int lastCol, int firstRow,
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

void CGridTable::ColumnStatistics(const QString& keyword, int firstCol, int lastCol, int firstRow,
                                  int lastRow, int targetRow, const QString& format)
{
    if (firstCol < 0 || firstCol >= m_nCols || lastCol < 0 || lastCol >= m_nCols || firstRow < 0 ||
        firstRow >= m_nRows || lastRow < 0 || lastRow >= m_nRows)
        return;
    for (int col = firstCol; col <= lastCol; ++col)
        ColumnStatistic(keyword, col, firstRow, lastRow, targetRow, format);
}

bool CGridTable::ColumnPercentOfTotal(int targetCol, int sourceCol, int firstRow, int lastRow,
                                         const QString& format)
{
    if (targetCol < 0 || targetCol >= m_nCols || sourceCol < 0 || sourceCol >= m_nCols ||
        firstRow < 0 || firstRow >= m_nRows || lastRow < 0 || lastRow >= m_nRows)
        return false;
    // The total is taken before any row is written, and each row is read before its write, so
    // targetCol may equal sourceCol. Sources 1 and 3 give 25 and 75.
    const double total = ColumnStatistic(QStringLiteral("sum"), sourceCol, firstRow, lastRow, -1,
                                         QString());
    for (int row = firstRow; row <= lastRow; ++row) {
        double v = 0.0;
        GetItemValue(row, sourceCol, &v);
        SetItemValue(row, targetCol, format, total == 0.0 ? 0.0 : v / total * 100.0);
    }
    return true;
}

void CGridTable::SetRowBkColor(int row, COLORREF colour)
{
    if (row < 0 || row >= m_nRows)
        return;
    // Set cell by cell, fixed columns included, so columns added later don't have the colour.
    for (int col = 0; col < m_nCols; ++col)
        SetItemBkColour(row, col, colour);
}

void CGridTable::SetColumnBkColor(int col, COLORREF colour)
{
    if (col < 0 || col >= m_nCols)
        return;
    // Makes a cell in each row, and with it the slots of the whole row, so this allocates the
    // entire table.
    for (int row = 0; row < m_nRows; ++row)
        SetItemBkColour(row, col, colour);
}

void CGridTable::SetRowTextRed(int row)
{
    if (row < 0 || row >= m_nRows)
        return;
    for (int col = 0; col < m_nCols; ++col)
        SetItemFgColour(row, col, ColorRef(255, 0, 0));
}
