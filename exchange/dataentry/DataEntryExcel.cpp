// The workbook reader of the data-entry import.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "exchange/dataentry/DataEntryLayout.h"

#include "model/CellValue.h"
#include "model/YesNo.h"
#include "model/DataStructs.h"
#include "platform/TextUtil.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxSheetLayout.h"

#include <QScopeGuard>

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <vector>

using dataentry::PlotRow;
using dataentry::StandRead;
using dataentry::PlotColumn;
using dataentry::PlotColumnNamed;
using dataentry::PlotField;
using dataentry::StandColumnName;
using dataentry::StandField;

namespace {

// A worksheet has at most this many rows.
constexpr int kSheetRows = 1048576;
// The columns of the Plots sheet read: the template's (A to I) and one
// more, as a script that writes its row numbers first shifts them.
constexpr int kPlotsColumns = 10;
// The columns of the Stand sheet read: the template's (A to E) and one
// more, as on the Plots sheet.
constexpr int kStandColumns = 6;
// Warnings of one kind on one sheet beyond this many are counted, not listed.
constexpr int kCellWarnings = 100;

QString columnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString cellName(int row, int column)
{
    return columnLetters(column) + QString::number(row + 1);
}

// A sheet whose header row stands below other rows (a title): they are not
// data.
void warnHeadersBelow(dataentry::StandRead* read, const QString& sheet, int header)
{
    read->Warn(sheet + QStringLiteral(" sheet: the column headers are in line %1- the line(s) above them were not "
                                      "read")
                   .arg(header + 1),
               header + 1);
}

// A sheet with rows but none that names a column: nothing of it is read.
void warnNoHeaders(dataentry::StandRead* read, const QString& sheet, const QStringList& headers, const QString& what)
{
    read->Warn(sheet + QStringLiteral(" sheet: no line holds the column headers (") + headers.join(QStringLiteral(", "))
               + QStringLiteral(")- no ") + what + QStringLiteral(" was read"));
}

// The warnings of cells a sheet cannot give as read: formulas without a
// stored result, formulas never calculated, cut texts and hidden rows.
class CellNotes
{
public:
    // staleFormulas: the workbook asks to be calculated on opening, so its
    // formulas' stored results were never calculated.
    CellNotes(const QString& sheet, dataentry::StandRead* warn, bool staleFormulas = false)
        : m_sheet(sheet), m_warn(warn), m_stale(staleFormulas)
    {
    }
    // The formulas' warnings wait for Finish, which leaves out those of the
    // rows given to LeaveOut (rows not read, such as a row of totals).
    void Defer() { m_defer = true; }
    void LeaveOut(int row) { m_leftOut.push_back(row); }
    // Whether a cell held back holds a formula without a stored result
    // (it reads as empty, but is no empty cell).
    bool FormulaWithoutValueAt(int row, int column) const
    {
        return m_defer && m_noValue.count((qint64(row) << 16) | column) > 0;
    }
    // False for a cell that reads as empty.
    bool Note(const XlsxCell& c)
    {
        if (c.hiddenRow && (m_hidden.empty() || m_hidden.back() != c.row))
            m_hidden.push_back(c.row);
        if (m_defer) {
            // Held in the order met, for Finish.
            if (c.kind == XlsxCell::FormulaWithoutValue) {
                m_held.push_back({c.row, c.column, Held::NoValue, QString()});
                m_noValue.insert((qint64(c.row) << 16) | c.column);
                return false;
            }
            if (c.formula && m_stale && m_staleHeld < 64) {
                ++m_staleHeld;
                m_held.push_back({c.row, c.column, Held::Stale, c.text});
            }
            if (c.cut)
                m_held.push_back({c.row, c.column, Held::Cut, QString()});
            return true;
        }
        if (c.kind == XlsxCell::FormulaWithoutValue) {
            if (++m_formulas <= kCellWarnings && m_warn)
                noValueWarning(c.row, c.column);
            return false;
        }
        if (c.formula && m_stale && !m_staleSaid && m_warn && !m_defer)
            staleWarning(c.row, c.column, c.text);
        if (c.cut && ++m_cuts <= kCellWarnings && m_warn)
            cutWarning(c.row, c.column);
        return true;
    }
    void Finish()
    {
        // The held warnings, but those of rows left out, in the order met.
        std::sort(m_leftOut.begin(), m_leftOut.end());
        for (const Held& h : m_held) {
            if (h.kind == Held::Cut) {
                if (++m_cuts <= kCellWarnings && m_warn)
                    cutWarning(h.row, h.column);
                continue;
            }
            if (std::binary_search(m_leftOut.begin(), m_leftOut.end(), h.row))
                continue;
            if (h.kind == Held::Stale) {
                if (!m_staleSaid && m_warn)
                    staleWarning(h.row, h.column, h.text);
            } else if (++m_formulas <= kCellWarnings && m_warn) {
                noValueWarning(h.row, h.column);
            }
        }
        m_held.clear();
        finishCounts();
    }

    // The hidden rows that hold values, as they came.
    const std::vector<int>& HiddenRows() const { return m_hidden; }
private:
    void noValueWarning(int row, int column)
    {
        m_warn->Warn(QStringLiteral("The cell ") + cellName(row, column) + QStringLiteral(" of the ") + m_sheet
                         + QStringLiteral(" sheet holds a formula without a stored result- it reads as "
                                          "empty. The workbook must first be opened and saved in a "
                                          "spreadsheet program."),
                     row + 1);
    }
    void cutWarning(int row, int column)
    {
        m_warn->Warn(QStringLiteral("The cell ") + cellName(row, column) + QStringLiteral(" of the ") + m_sheet
                         + QStringLiteral(" sheet holds more than %1 characters- only the first %1 were read.")
                               .arg(CXlsxReader::kMaxCellText),
                     row + 1);
    }
    void staleWarning(int row, int column, const QString& text)
    {
        m_staleSaid = true;
        m_warn->Warn(QStringLiteral("The formulas of the ") + m_sheet
                         + QStringLiteral(" sheet were never calculated: the program that wrote the workbook "
                                          "left that to a spreadsheet program, and the results stored with "
                                          "them (the cell ")
                         + cellName(row, column) + QStringLiteral(" holds '") + text
                         + QStringLiteral("') may be wrong. Open the workbook in a spreadsheet program, have "
                                          "it calculate every formula, save it and import it again."),
                     row + 1);
    }
    void finishCounts()
    {
        if (m_warn && m_formulas > kCellWarnings)
            m_warn->Warn(QStringLiteral("%1 more cells of the %2 sheet hold a formula without a stored result.")
                             .arg(m_formulas - kCellWarnings)
                             .arg(m_sheet));
        if (m_warn && m_cuts > kCellWarnings)
            m_warn->Warn(
                QStringLiteral("%1 more cells of the %2 sheet were cut.").arg(m_cuts - kCellWarnings).arg(m_sheet));
    }

    struct Held
    {
        int row;
        int column;
        // A formula without a stored result, one never calculated, a cut text.
        enum Kind { NoValue, Stale, Cut } kind;
        QString text;
    };
private:
    QString m_sheet;
    dataentry::StandRead* m_warn;
    bool m_stale;
    bool m_staleSaid = false;
    bool m_defer = false;
    int m_staleHeld = 0;
    std::vector<Held> m_held;
    std::vector<int> m_leftOut;
    std::unordered_set<qint64> m_noValue;   // (row, column) of the held formulas without a result
    int m_formulas = 0;
    int m_cuts = 0;
    std::vector<int> m_hidden;
};

// Says how many hidden rows holding values were imported as data; a hidden
// header row, or a title above it, is not imported.
template <class Imported>
void warnHiddenRows(dataentry::StandRead* read, const QString& sheet, std::vector<int> rows, Imported imported)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const auto n = std::count_if(rows.begin(), rows.end(), imported);
    if (n > 0)
        read->Warn(QStringLiteral("The %1 sheet has %2 hidden row(s) holding values- they were imported as the others.")
                       .arg(sheet)
                       .arg(n));
}

struct SheetCell
{
    QString text;
    XlsxCell::Kind kind = XlsxCell::Text;
    double number = 0;
};

// Merged cells applied row by row, rows in ascending order. An empty cell
// of a range reads as the range's first cell in the columns that take the
// value in every row (fill); in the others the value stays in the range's
// first row, and warn is told of a range that holds one over rows.
class MergedCells
{
public:
    MergedCells() = default;
    MergedCells(const std::vector<XlsxRange>& ranges, int columns)
        : m_index(ranges, columns), m_values(size_t(m_index.Count())), m_columns(columns)
    {
    }
    template <class Fill, class Warn>
    void Apply(int row, std::vector<SheetCell>* cells, Fill fill, Warn warn)
    {
        if (m_index.Empty())
            return;
        for (int c = 0; c < m_columns; ++c) {
            const int m = m_index.At(row, c);
            if (m < 0)
                continue;
            const XlsxRange& range = m_index.Range(m);
            if (cells->size() <= size_t(c))
                cells->resize(size_t(c) + 1);
            SheetCell& cell = (*cells)[size_t(c)];
            if (row == range.firstRow && c == range.firstColumn) {
                m_values[size_t(m)] = cell;
                if (!cell.text.isEmpty() && !fill(c) && range.lastRow > range.firstRow)
                    warn(range, cell);
            } else if (cell.text.isEmpty() && fill(c)) {
                cell = m_values[size_t(m)];
            }
        }
    }

private:
    XlsxMergeIndex m_index;
    std::vector<SheetCell> m_values;   // each range's first cell, once its row is read
    int m_columns = 0;
};

// Cells of a worksheet, only the rows that hold one, in row order: a whole
// sheet, or (streamed) its first row and the row being read.
class SheetCells
{
public:
    using Cell = SheetCell;

    // Grid rows that hold a cell, ascending.
    const std::vector<int>& Rows() const { return m_rowNumbers; }
    // The hidden ones among them (after Read).
    const std::vector<int>& HiddenRows() const { return m_hidden; }
    const Cell* At(int row, int column) const
    {
        const auto it = std::lower_bound(m_rowNumbers.begin(), m_rowNumbers.end(), row);
        if (it == m_rowNumbers.end() || *it != row)
            return nullptr;
        const std::vector<Cell>& cells = m_rows[size_t(it - m_rowNumbers.begin())];
        return column >= 0 && size_t(column) < cells.size() ? &cells[size_t(column)] : nullptr;
    }
    QString Text(int row, int column) const
    {
        const Cell* cell = At(row, column);
        return cell ? cell->text : QString();
    }
    // The cells of a row that holds one; null for any other row.
    std::vector<Cell>* RowCells(int row)
    {
        const auto it = std::lower_bound(m_rowNumbers.begin(), m_rowNumbers.end(), row);
        return it == m_rowNumbers.end() || *it != row ? nullptr : &m_rows[size_t(it - m_rowNumbers.begin())];
    }
    // The row of the last cell added; -1 when there is none.
    int LastRow() const { return m_rowNumbers.empty() ? -1 : m_rowNumbers.back(); }

    // Adds a cell; a row other than the last one's starts a new row. A cell
    // of a row stored twice keeps the text it had when it brings none.
    void Add(const XlsxCell& c)
    {
        if (m_rowNumbers.empty() || m_rowNumbers.back() != c.row) {
            m_sorted = m_sorted && (m_rowNumbers.empty() || m_rowNumbers.back() < c.row);
            m_rowNumbers.push_back(c.row);
            m_rows.emplace_back();
        }
        std::vector<Cell>& cells = m_rows.back();
        if (cells.size() <= size_t(c.column))
            cells.resize(size_t(c.column) + 1);
        if (!c.text.isEmpty() || cells[size_t(c.column)].text.isEmpty())
            cells[size_t(c.column)] = {c.text, c.kind, c.number};
    }
    // Drops every row but the given one (none for -1).
    void KeepRow(int row)
    {
        const auto it = std::lower_bound(m_rowNumbers.begin(), m_rowNumbers.end(), row);
        const bool kept = row >= 0 && it != m_rowNumbers.end() && *it == row;
        if (kept) {
            const size_t i = size_t(it - m_rowNumbers.begin());
            if (i > 0)
                m_rows[0] = std::move(m_rows[i]);
            m_rowNumbers[0] = row;
        }
        m_rowNumbers.resize(kept ? 1 : 0);
        m_rows.resize(kept ? 1 : 0);
    }

    // Reads rows x columns cells of the sheet whole; every row holding a
    // cell takes one record of the budget when there is one, and a read
    // beyond it stops there. Cells of merged ranges read as the range's
    // first cell does, in the rows that hold a cell (unless the caller
    // applies the merges itself).
    bool Read(CXlsxReader* reader, const QString& sheet, int rows, int columns, RecordBudget* budget,
              dataentry::StandRead* warn, QString* error, bool* overBudget, bool merge = true,
              CellNotes* heldNotes = nullptr)
    {
        CellNotes own(sheet, warn, reader->CalculatesOnLoad());
        CellNotes& notes = heldNotes ? *heldNotes : own;
        const bool ok = reader->ReadWorksheetCellsWhile(sheet, rows, columns, [&](const XlsxCell& c) {
            if (!notes.Note(c))
                return true;
            if (c.row != LastRow() && budget && !budget->Take(1)) {
                *overBudget = true;
                return false;
            }
            Add(c);
            return true;
        }, false);
        if (!ok) {
            *error = reader->Error();
            return false;
        }
        if (*overBudget)
            return false;
        if (!heldNotes)
            notes.Finish();
        m_hidden = notes.HiddenRows();
        putInOrder();
        if (merge) {
            // The first cell's value in every cell of a range, as the
            // spreadsheet shows a merged cell.
            MergedCells merged(reader->MergedRanges(), columns);
            for (size_t i = 0; i < m_rowNumbers.size(); ++i)
                merged.Apply(m_rowNumbers[i], &m_rows[i], [](int) { return true; }, [](const XlsxRange&, const Cell&) {});
        }
        return true;
    }

private:
    // A sheet stores its rows in order; one that does not is put in order,
    // a row stored twice keeping the cells of both.
    void putInOrder()
    {
        if (m_sorted)
            return;
        std::vector<size_t> order(m_rowNumbers.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return m_rowNumbers[a] < m_rowNumbers[b]; });
        std::vector<int> numbers;
        std::vector<std::vector<Cell>> rows;
        for (size_t i : order) {
            std::vector<Cell>& row = m_rows[i];
            if (!numbers.empty() && numbers.back() == m_rowNumbers[i]) {
                std::vector<Cell>& into = rows.back();
                if (into.size() < row.size())
                    into.resize(row.size());
                for (size_t c = 0; c < row.size(); ++c)
                    if (!row[c].text.isEmpty())
                        into[c] = std::move(row[c]);
            } else {
                numbers.push_back(m_rowNumbers[i]);
                rows.push_back(std::move(row));
            }
        }
        m_rowNumbers = std::move(numbers);
        m_rows = std::move(rows);
        m_sorted = true;
    }

    std::vector<int> m_rowNumbers;
    std::vector<int> m_hidden;
    std::vector<std::vector<Cell>> m_rows;
    bool m_sorted = true;
};

// Whether a Plots column takes a merged range's value in every row: the
// labels do, as the eye reads them; a count or a diameter list is read in
// the range's first row only, as the spreadsheet's sum counts it once.
bool takesMergedValue(PlotField field)
{
    switch (field) {
    case PlotField::Stand:
    case PlotField::Plot:
    case PlotField::Species:
        return true;
    case PlotField::Germinants:
    case PlotField::Small:
    case PlotField::Medium:
    case PlotField::Large:
    case PlotField::Dbhs:
        return false;
    }
    return true;
}

// The kind of the warning of a count merged over rows (StandRead::KeepWarning).
const char* const kMergedCount = "count merged over rows";

// What a cell holds, for the one conversion.
CellInput cellInput(const SheetCells::Cell* cell)
{
    if (!cell)
        return CellInput();
    switch (cell->kind) {
    case XlsxCell::Text: return CellInput::FromText(cell->text);
    case XlsxCell::Number: return {CellType::Number, cell->text, cell->number};
    case XlsxCell::Date: return {CellType::Date, cell->text, cell->number};
    case XlsxCell::Boolean: return {CellType::Boolean, cell->text, cell->text == u"0" ? 0.0 : 1.0};
    case XlsxCell::Error: return {CellType::Error, cell->text, 0};
    case XlsxCell::FormulaWithoutValue: return {CellType::FormulaWithoutValue, QString(), 0};
    }
    return CellInput();
}

QString linePlace(const QString& sheet, int row)
{
    return sheet + QStringLiteral(" sheet line #") + QString::number(row + 1) + QStringLiteral(": ");
}

// The values of a sheet's cells, each read as its column holds it by the one
// conversion; a value that is not plainly that is warned, naming sheet, line,
// column and value, with what it is read as.
class SheetValues
{
public:
    SheetValues(const SheetCells& cells, const QString& sheet, dataentry::StandRead* read)
        : m_cells(cells), m_sheet(sheet), m_read(read)
    {
    }
    CellValue Read(int row, int column, const QString& columnName, ValueKind kind)
    {
        CellValue value = Value(row, column, kind);
        Warn(row, columnName, kind, value);
        return value;
    }
    // The value without a word.
    CellValue Value(int row, int column, ValueKind kind) const
    {
        const SheetCells::Cell* cell = m_cells.At(row, column);
        return cell ? ReadCellValue(kind, cellInput(cell)) : CellValue();
    }
    // The warning of a value that is not plain.
    void Warn(int row, const QString& columnName, ValueKind kind, const CellValue& value)
    {
        if (!value.Plain() && ++m_count <= kCellWarnings)
            m_read->Warn(ValueWarning(linePlace(m_sheet, row), columnName, kind, value), row + 1);
    }
    // A text cell as the spreadsheet shows it (TRUE for a true cell).
    QString Text(int row, int column) { return Read(row, column, QString(), ValueKind::Text).text; }
    void Finish()
    {
        if (m_count > kCellWarnings)
            m_read->Warn(QStringLiteral("%1 more values of the %2 sheet were not plainly what their column holds "
                                        "(not listed).")
                             .arg(m_count - kCellWarnings)
                             .arg(m_sheet));
    }

private:
    const SheetCells& m_cells;
    QString m_sheet;
    dataentry::StandRead* m_read;
    int m_count = 0;
};

// The columns of a sheet that go by their header in its header row (the
// first row unless told). A header given twice is read in its first column
// only; a column whose header names no field is ignored, with a word when it
// holds values.
class HeaderColumns
{
public:
    HeaderColumns(const QString& sheet, int first, int end) : m_sheet(sheet), m_first(first), m_end(end) {}
    // fieldOf(header): the field a header names, -1 for none.
    template <class FieldOf>
    void Match(SheetValues& values, FieldOf fieldOf, dataentry::StandRead* read, int headerRow = 0)
    {
        m_fields.assign(size_t(m_end), -1);
        m_headers.assign(size_t(m_end), QString());
        m_noted.assign(size_t(m_end), false);
        m_why.assign(size_t(m_end), QString());
        for (int c = m_first; c < m_end; ++c) {
            m_headers[size_t(c)] = values.Text(headerRow, c);
            const int field = fieldOf(m_headers[size_t(c)]);
            if (field < 0)
                continue;
            const auto begin = m_fields.begin() + m_first;
            const auto earlier = std::find(begin, m_fields.begin() + c, field);
            if (earlier == m_fields.begin() + c) {
                m_fields[size_t(c)] = field;
                continue;
            }
            const QString kept = columnLetters(int(earlier - m_fields.begin()));
            m_noted[size_t(c)] = true;   // said here
            read->Warn(m_sheet + QStringLiteral(" sheet: the column '") + m_headers[size_t(c)]
                           + QStringLiteral("' is given twice, in columns ") + kept + QStringLiteral(" and ")
                           + columnLetters(c) + QStringLiteral("- only column ") + kept + QStringLiteral(" is read"),
                       headerRow + 1);
        }
    }
    // A field no header names is read in its column of the template, when
    // no header there names another field.
    void PlaceWhereMissing(int field, int column)
    {
        if (column < m_first || column >= int(m_fields.size()) || ColumnOf(field) >= 0 || m_fields[size_t(column)] >= 0)
            return;
        m_fields[size_t(column)] = field;
    }
    // The field is read in no column; a column whose header names it is
    // warned with why, once it holds a value.
    void Unplace(int field, const QString& why)
    {
        for (size_t c = 0; c < m_fields.size(); ++c) {
            if (m_fields[c] == field) {
                m_fields[c] = -1;
                m_why[c] = why;
            }
        }
    }
    // The column of a field, -1 for none.
    int ColumnOf(int field) const
    {
        const auto it = std::find(m_fields.begin(), m_fields.end(), field);
        return it == m_fields.end() ? -1 : int(it - m_fields.begin());
    }
    const QString& Header(int column) const { return m_headers[size_t(column)]; }
    // The field of a column, -1 for none.
    int Field(int column) const
    {
        return column >= m_first && column < int(m_fields.size()) ? m_fields[size_t(column)] : -1;
    }
    // Notes the values of a row in the columns no header names: each such
    // column that holds one is warned once.
    void NoteRow(const SheetCells& cells, int row, dataentry::StandRead* read)
    {
        for (int c = m_first; c < int(m_fields.size()); ++c) {
            if (m_fields[size_t(c)] >= 0 || m_noted[size_t(c)])
                continue;
            const SheetCells::Cell* cell = cells.At(row, c);
            if (!cell || cell->text.isEmpty())
                continue;
            m_noted[size_t(c)] = true;
            const QString& header = m_headers[size_t(c)];
            const QString& why = m_why[size_t(c)];
            QString text = m_sheet + QStringLiteral(" sheet: column ") + columnLetters(c);
            if (!why.isEmpty())
                text += QStringLiteral(", headed '") + header + QStringLiteral("', was not read- ") + why;
            else
                text += (header.isEmpty() ? QStringLiteral(" has no header")
                                          : QStringLiteral(", headed '") + header
                                                + QStringLiteral("', is not a column the import knows"))
                        + QStringLiteral("- its values, from line %1 on, were not read").arg(row + 1);
            read->Warn(text, row + 1);
        }
    }

private:
    QString m_sheet;
    int m_first;
    int m_end;
    std::vector<int> m_fields;
    std::vector<QString> m_headers;
    std::vector<bool> m_noted;
    std::vector<QString> m_why;   // of a column not read though its header names a field
};

}  // namespace

bool CExcelAccessStand::ImportExcel(ReadProblems* problems)
{
    return runReader(problems, &CExcelAccessStand::readExcel);
}

bool CExcelAccessStand::readExcel(CTAVRO3DataStructs* data, ReadProblems* problems)
{
    const qsizetype warnings = problems->warnings.size();
    const size_t stands = data->stands.size();
    bool again = false;
    const bool ok = readWorkbook(data, problems, false, &again);
    if (!again)
        return ok;
    // The streamed pass met a Plots sheet it could not follow in row order
    // (such as a cell that names another row than its own): what it read
    // gives way to a pass that holds the sheet whole.
    while (data->stands.size() > stands)
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    problems->warnings.resize(warnings);
    return readWorkbook(data, problems, true, &again);
}

bool CExcelAccessStand::readWorkbook(CTAVRO3DataStructs* data, ReadProblems* problems, bool hold, bool* again)
{
    *again = false;
    const QString path = m_filePath;
    // The one error of a failed read, added to the problems as the read ends.
    QString error;
    const auto addError = qScopeGuard([&] {
        if (!error.isEmpty())
            problems->AddError(error, path);
    });
    const QString cannotOpen = QStringLiteral("Can not open tables in '") + path + QStringLiteral("'  ");

    CXlsxReader reader;
    if (!reader.Open(path)) {
        // Say what the file is when it is something else, or why it cannot be read.
        QString why = CXlsxReader::DescribeNonWorkbook(path);
        if (why.isEmpty())
            why = reader.Reason();
        error = why.isEmpty() ? cannotOpen : cannotOpen + QStringLiteral("- ") + why;
        return false;
    }
    const QStringList sheets = reader.WorksheetNames();
    QString missing;
    for (const char* name : {"Stand", "Plots", "SPECIES", "SETTINGS"}) {
        if (!sheets.contains(QLatin1String(name)))
            missing += QStringLiteral("   - the ") + QLatin1String(name) + QStringLiteral(" table is missing\n");
    }
    if (!missing.isEmpty()) {
        error = QStringLiteral("This is not a valid TAVRO data file: \n") + missing;
        return false;
    }

    QString sheetError;
    bool overBudget = false;
    RecordBudget* budget = nullptr;
    // A read that failed says why; one that stopped at the budget says so.
    auto sheetFailed = [&]() {
        if (overBudget && sheetError.isEmpty()) {
            m_overBudget = true;
            error = budget->TooManyRecordsText();
        } else {
            error = cannotOpen + sheetError;
        }
        return false;
    };

    // SETTINGS: the first row is a banner. The row limits the template
    // writes there are not limits of the data: every filled row is read.
    QString version;
    bool multiple = true;
    int speciesCount = 0;
    QString unit;
    // The warning of a species count that is not plain, said once the read
    // has its warnings.
    QString countWarning;
    int countLine = 0;
    // Likewise of a Single stand that is no stand form.
    QString standWarning;
    int standLine = 0;
    {
        SheetCells grid;
        if (!grid.Read(&reader, QStringLiteral("SETTINGS"), 10, 2, nullptr, nullptr, &sheetError, &overBudget))
            return sheetFailed();
        auto text = [&](int r, int c) { return ReadCellValue(ValueKind::Text, cellInput(grid.At(r, c))).text; };
        for (int r = 1; r < 10; ++r) {
            const QString key = text(r, 0);
            if (key == u"Version") {
                version = text(r, 1);
            } else if (key == u"Single stand") {
                // "single" or "multiple" as the template writes it, or yes or
                // no as a script or a database writes it.
                const QString value = text(r, 1).trimmed();
                bool yes = false;
                if (value.compare(u"single", Qt::CaseInsensitive) == 0)
                    multiple = false;
                else if (value.compare(u"multiple", Qt::CaseInsensitive) == 0)
                    multiple = true;
                else if (ReadYesNo(cellInput(grid.At(r, 1)), &yes))
                    multiple = !yes;
                else {
                    multiple = true;
                    standWarning = linePlace(QStringLiteral("SETTINGS"), r) + QStringLiteral("the value '") + value
                                   + QStringLiteral("' of 'Single stand' is neither single nor multiple (nor yes or "
                                                    "no)- read as multiple stands");
                    standLine = r + 1;
                }
            } else if (key == u"Species count") {
                const CellValue count = ReadCellValue(ValueKind::Count, cellInput(grid.At(r, 1)));
                speciesCount = count.Int();
                countWarning = ValueWarning(linePlace(QStringLiteral("SETTINGS"), r), key, ValueKind::Count, count);
                countLine = r + 1;
            } else if (key == u"Plot size units") {
                unit = text(r, 1);
            }
        }
    }
    if (version.isEmpty()) {
        error = QStringLiteral("Invalid entries in SETTINGS table");
        return false;
    }
    if (speciesCount <= 0)
        speciesCount = m_pDocData ? int(m_pDocData->speciesList.size()) : 0;

    StandRead read(data, path, multiple, dataentry::Wording::Workbook, problems, m_recordBudget);
    budget = &read.Budget();
    if (!standWarning.isEmpty())
        read.Warn(standWarning, standLine);
    if (!countWarning.isEmpty())
        read.Warn(countWarning, countLine);
    if (unit.isEmpty()) {
        read.Warn(QStringLiteral("Missing units for plot size- assuming 'acres'"));
        unit = QStringLiteral("acres");
    }
    const QString plotSizeHeader = StandColumnName(StandField::PlotSize, unit);

    {
        SheetCells grid;
        const int rows = int(qBound<qint64>(1, qint64(speciesCount) + 1, qint64(kSheetRows)));
        if (!grid.Read(&reader, QStringLiteral("SPECIES"), rows, 5, budget, &read, &sheetError, &overBudget))
            return sheetFailed();
        warnHiddenRows(&read, QStringLiteral("SPECIES"), grid.HiddenRows(),
                       [&](int r) { return r >= 1 && r <= speciesCount; });
        SheetValues values(grid, QStringLiteral("SPECIES"), &read);
        for (int r : grid.Rows()) {
            if (r >= 1 && r <= speciesCount)
                read.SpeciesRow(values.Text(r, 0), values.Text(r, 3),
                                values.Read(r, 4, QStringLiteral("Numeric"), ValueKind::Index).Int());
        }
        values.Finish();
        read.CheckSpeciesCodes();
    }

    {
        SheetCells grid;
        if (!grid.Read(&reader, QStringLiteral("Stand"), kSheetRows, kStandColumns, budget, &read, &sheetError,
                       &overBudget))
            return sheetFailed();
        SheetValues values(grid, QStringLiteral("Stand"), &read);
        // The field a label or header names; -1 for any other text.
        auto fieldOf = [&](const QString& label) {
            for (StandField f : {StandField::Name, StandField::Description, StandField::PlotSize, StandField::PlotCount})
                if (NamesAlike(label, StandColumnName(f, unit)))
                    return int(f);
            return -1;
        };
        auto setField = [&](StandRead::StandInput* input, int field, const QString& label, int r, int c) {
            const CellValue v = values.Read(r, c, label, dataentry::StandColumnKind(StandField(field)));
            switch (StandField(field)) {
            case StandField::Name: input->name = v.text; break;
            case StandField::Description: input->description = v.text; break;
            case StandField::PlotSize: input->plotSize = v.empty ? 0.0 : v.number; break;
            case StandField::PlotCount: input->plotCount = v.Int(); break;
            case StandField::Stand: break;
            }
        };
        if (!multiple) {
            warnHiddenRows(&read, QStringLiteral("Stand"), grid.HiddenRows(), [](int) { return true; });
            bool isNew = false;
            StandRead::StandInput* input = read.InputFor(0, QStringLiteral("0"), &isNew);
            input->name = input->stand->name;
            input->description = input->stand->description;
            input->plotSize = input->stand->plotSize;
            // A label given twice: the later row is read.
            std::vector<int> labelLine(5, 0);
            for (int r : grid.Rows()) {
                const QString label = values.Text(r, 0);
                const int field = fieldOf(label);
                if (field >= 0) {
                    if (labelLine[size_t(field)] > 0)
                        read.Warn(QStringLiteral("Stand sheet: the label '") + label
                                      + QStringLiteral("' is given twice, in lines %1 and %2- line %2 is read")
                                            .arg(labelLine[size_t(field)])
                                            .arg(r + 1),
                                  r + 1);
                    labelLine[size_t(field)] = r + 1;
                    setField(input, field, label, r, 1);
                } else if (!values.Text(r, 1).isEmpty()) {
                    read.Warn(linePlace(QStringLiteral("Stand"), r)
                                  + (label.isEmpty() ? QStringLiteral("a value without a label")
                                                     : QStringLiteral("the label '") + label
                                                           + QStringLiteral("' is not one the import knows"))
                                  + QStringLiteral("- its value was not read"),
                              r + 1);
                }
            }
            read.ApplyDefaults(input, unit);
        } else {
            // Every column goes by its header, in the first row that names
            // one, as on the Plots sheet; STAND without a header stays in
            // column A. Rows above the header row (a title) are not data.
            auto columnOf = [&](const QString& header) {
                return NamesAlike(header, StandColumnName(StandField::Stand, unit))
                           ? int(StandField::Stand)
                           : fieldOf(header);
            };
            int header = -1;
            int above = 0;   // rows holding a cell above the header row
            for (int r : grid.Rows()) {
                for (int c = 0; c < kStandColumns && header < 0; ++c)
                    if (columnOf(grid.Text(r, c)) >= 0)
                        header = r;
                if (header >= 0)
                    break;
                ++above;
            }
            warnHiddenRows(&read, QStringLiteral("Stand"), grid.HiddenRows(),
                           [&](int r) { return header >= 0 && r > header; });
            HeaderColumns columns(QStringLiteral("Stand"), 0, kStandColumns);
            if (header < 0 && above > 0)
                warnNoHeaders(&read, QStringLiteral("Stand"), dataentry::StandColumnNames(true, unit),
                              QStringLiteral("stand"));
            if (header >= 0) {
                columns.Match(values, columnOf, &read, header);
                columns.PlaceWhereMissing(int(StandField::Stand), 0);
                if (above > 0)
                    warnHeadersBelow(&read, QStringLiteral("Stand"), header);
            }
            const int indexColumn = columns.ColumnOf(int(StandField::Stand));
            const int nameColumn = columns.ColumnOf(int(StandField::Name));
            bool noIndexColumnSaid = false;
            for (int r : grid.Rows()) {
                if (header < 0 || r <= header)
                    continue;
                columns.NoteRow(grid, r, &read);
                const CellValue index = indexColumn < 0 ? CellValue()
                                                        : values.Value(r, indexColumn, ValueKind::Index);
                if (index.empty) {
                    values.Warn(r, QStringLiteral("STAND"), ValueKind::Index, index);
                    bool any = false;
                    for (int c = 0; c < kStandColumns; ++c)
                        any = any || (c != indexColumn && !grid.Text(r, c).isEmpty());
                    // No STAND column at all: said once for the sheet.
                    if (any && indexColumn < 0) {
                        if (!noIndexColumnSaid)
                            read.Warn(QStringLiteral("Stand sheet: no column is headed STAND- in a file of several "
                                                     "stands each stand needs its index there; no stand of the "
                                                     "Stand sheet was imported"),
                                      r + 1);
                        noIndexColumnSaid = true;
                    } else if (any)
                        read.Warn(QStringLiteral("missing STAND index for stand '")
                                      + (nameColumn < 0 ? QString() : values.Text(r, nameColumn))
                                      + QStringLiteral("'-  all stands must have an integer index in the STAND "
                                                       "column, this stand will not be imported"),
                                  r + 1);
                    continue;
                }
                // Labels that would fold into one number are kept apart.
                bool isNew = false;
                const QString raw = grid.Text(r, indexColumn);
                const StandRead::LabelRead label =
                    read.ReadLabel(true, 0, index, raw, QStringLiteral("Stand sheet"), r + 1);
                if (!label.apart)
                    values.Warn(r, QStringLiteral("STAND"), ValueKind::Index, index);
                else if (label.first)
                    read.WarnApart(linePlace(QStringLiteral("Stand"), r), QStringLiteral("STAND"), raw, index, label,
                                   r + 1);
                StandRead::StandInput* input =
                    read.InputFor(label.key, label.apart ? raw.trimmed() : QString::number(index.Int()), &isNew);
                if (isNew)
                    input->plotSize = input->stand->plotSize;
                for (int c = 0; c < kStandColumns; ++c)
                    if (columns.Field(c) >= 0 && c != indexColumn)
                        setField(input, columns.Field(c), columns.Header(c), r, c);
                read.ApplyDefaults(input, unit);
            }
        }
        values.Finish();
        read.CheckStandTable();
    }

    {
        const QString sheet = QStringLiteral("Plots");
        const QString kSheetWhere = QStringLiteral("Plots sheet");
        SheetCells grid;
        SheetValues values(grid, sheet, &read);
        // The formulas' warnings wait for the rows: none of a row left out.
        CellNotes notes(sheet, &read, reader.CalculatesOnLoad());
        notes.Defer();
        auto leftOut = [&](int r) { notes.LeaveOut(r); };
        // Every column goes by its header, wherever it stands; the header row
        // is the first that names a column, rows above it (a title) are not
        // data. A label column no header names stays where the template has it.
        HeaderColumns columns(sheet, 0, kPlotsColumns);
        int header = -1;
        int above = 0;   // rows holding a cell above the header row
        auto isHeaderRow = [&](int r) {
            for (int c = 0; c < kPlotsColumns; ++c)
                if (PlotColumnNamed(grid.Text(r, c)))
                    return true;
            return false;
        };
        auto readHeaders = [&] {
            columns.Match(values, [](const QString& text) {
                const PlotColumn* column = PlotColumnNamed(text);
                return column ? int(column->field) : -1;
            }, &read, header);
            // The template's label columns: STAND only in a file of several stands.
            const PlotField labels[] = {PlotField::Stand, PlotField::Plot, PlotField::Species};
            for (int c = 0, i = multiple ? 0 : 1; i < 3; ++i, ++c)
                columns.PlaceWhereMissing(int(labels[i]), c);
            if (!multiple)
                columns.Unplace(int(PlotField::Stand),
                                QStringLiteral("in a file of one stand, every plot is of the stand named on the "
                                               "Stand sheet"));
            if (above > 0)
                warnHeadersBelow(&read, sheet, header);
        };
        // Merged cells, read as the rows come.
        MergedCells merged;
        auto applyMerges = [&](int r) {
            std::vector<SheetCell>* cells = grid.RowCells(r);
            if (!cells)
                return;
            auto fills = [&](int c) {
                return header < 0 || columns.Field(c) < 0 || takesMergedValue(PlotField(columns.Field(c)));
            };
            merged.Apply(r, cells, fills, [&](const XlsxRange& m, const SheetCell& value) {
                if (read.KeepWarning(kMergedCount))
                    read.Warn(sheet + QStringLiteral(" sheet line #") + QString::number(r + 1)
                                  + QStringLiteral(": the cells ") + cellName(m.firstRow, m.firstColumn)
                                  + QStringLiteral(":") + cellName(m.lastRow, m.lastColumn)
                                  + QStringLiteral(" are merged- the value '") + value.text
                                  + QStringLiteral("' in the column '") + grid.Text(header, m.firstColumn)
                                  + QStringLiteral("' is read in the first row only, as the spreadsheet counts it "
                                                   "once"),
                              r + 1);
            });
        };
        // A label without a word: a text that is no number is a label of its
        // own, warned once it is known to be one (not in a row of totals).
        auto label = [&](PlotField field, int r) {
            const int c = columns.ColumnOf(int(field));
            return c < 0 ? CellValue() : values.Value(r, c, dataentry::PlotColumnKind(field));
        };
        // A label's key; labels that would fold into one number are kept apart.
        auto labelKey = [&](PlotField field, int r, const CellValue& v, dataentry::LabelKey scope,
                            QString* text) -> dataentry::LabelKey {
            const QString raw = grid.Text(r, columns.ColumnOf(int(field)));
            const StandRead::LabelRead k = read.ReadLabel(field == PlotField::Stand, scope, v, raw, kSheetWhere, r + 1);
            if (!k.apart)
                values.Warn(r, PlotColumnName(field), ValueKind::Index, v);
            else if (k.first)
                read.WarnApart(linePlace(sheet, r), PlotColumnName(field), raw, v, k, r + 1);
            if (k.apart)
                *text = raw.trimmed();
            return k.key;
        };
        // Every filled cell of the row is its column's header again: the
        // header row repeated (pasted tables, files put together).
        auto repeatsHeader = [&](int r) {
            int named = 0;
            for (int c = 0; c < kPlotsColumns; ++c) {
                const QString text = grid.Text(r, c);
                if (text.isEmpty())
                    continue;
                if (columns.Header(c).isEmpty() || !NamesAlike(text, columns.Header(c)))
                    return false;
                ++named;
            }
            return named >= 2;
        };
        // Empty rows are skipped; they do not end the sheet.
        int unknown = 0;
        auto plotRow = [&](int r) {
            columns.NoteRow(grid, r, &read);
            const PlotField keyField = multiple ? PlotField::Stand : PlotField::Plot;
            const CellValue key = label(keyField, r);
            const CellValue plot = multiple ? label(PlotField::Plot, r) : key;
            const int speciesColumn = columns.ColumnOf(int(PlotField::Species));
            const QString species = speciesColumn < 0 ? QString() : values.Text(r, speciesColumn);
            bool any = false;
            bool counts = false;
            for (int c = 0; c < kPlotsColumns; ++c) {
                const bool filled = !grid.Text(r, c).isEmpty() || notes.FormulaWithoutValueAt(r, c);
                any = any || filled;
                counts = counts || (filled && columns.Field(c) >= int(PlotField::Germinants));
            }
            if (repeatsHeader(r)) {
                leftOut(r);
                read.WarnHeaderRepeated(linePlace(sheet, r), r + 1);
                return;
            }
            // Counts without a species: a row of totals, unlabelled or
            // labelled ("Total", "1 Result", "Grand Sum") in STAND or PLOT.
            if (counts && species.isEmpty()) {
                leftOut(r);
                QStringList labels;
                for (PlotField f : {PlotField::Stand, PlotField::Plot}) {
                    const int c = columns.ColumnOf(int(f));
                    if (c >= 0 && !grid.Text(r, c).trimmed().isEmpty())
                        labels.append(grid.Text(r, c).trimmed());
                }
                const bool unlabelled = labels.isEmpty();
                const char* kind = unlabelled ? dataentry::kPlotTotals : dataentry::kPlotTotalsLabelled;
                if (read.KeepWarning(kind)) {
                    read.Warn(linePlace(sheet, r) + QLatin1String(kind)
                                  + (unlabelled ? QStringLiteral("- the row was left out")
                                                : QStringLiteral("- the row, labelled '")
                                                      + labels.join(QStringLiteral("', '"))
                                                      + QStringLiteral("', was left out")),
                              r + 1);
                }
                return;
            }
            if (key.empty || plot.empty) {
                values.Warn(r, PlotColumnName(keyField), ValueKind::Index, key);
                if (multiple)
                    values.Warn(r, PlotColumnName(PlotField::Plot), ValueKind::Index, plot);
                // A row of data without its index is ignored, with a word
                // (and a formula there told of: it may be why).
                const char* kind = multiple && key.empty ? dataentry::kPlotWithoutStand : dataentry::kPlotWithoutPlot;
                if (any && read.KeepWarning(kind))
                    read.Warn(linePlace(sheet, r) + QLatin1String(kind) + QStringLiteral("- record will be ignored"),
                              r + 1);
                return;
            }
            PlotRow row;
            row.line = r + 1;
            row.stand = multiple ? labelKey(PlotField::Stand, r, key, 0, &row.standText) : 0;
            QString plotText;
            row.plot = labelKey(PlotField::Plot, r, plot, row.stand, &plotText);
            row.species = species;
            for (int c = 0; c < kPlotsColumns; ++c) {
                const int field = columns.Field(c);
                if (field < int(PlotField::Germinants))
                    continue;
                const CellValue v = values.Read(r, c, columns.Header(c), dataentry::PlotColumnKind(PlotField(field)));
                switch (PlotField(field)) {
                case PlotField::Germinants: row.germinants = v.Int(); break;
                case PlotField::Small: row.small = v.Int(); break;
                case PlotField::Medium: row.medium = v.Int(); break;
                case PlotField::Large: row.large = v.Int(); break;
                case PlotField::Dbhs: row.dbhs = v.list; break;
                case PlotField::Stand:
                case PlotField::Plot:
                case PlotField::Species: break;
                }
            }
            if (!read.AddPlotRow(row) && ++unknown <= kCellWarnings)
                read.Warn(QStringLiteral("unknown species code '") + row.species
                              + QStringLiteral("' in Plots table line ") + QString::number(r + 1)
                              + QStringLiteral("- record ignored."),
                          r + 1);
        };
        auto takeRow = [&](int r) {
            applyMerges(r);
            if (header >= 0) {
                plotRow(r);
            } else if (isHeaderRow(r)) {
                header = r;
                readHeaders();
            } else if (grid.RowCells(r)) {
                ++above;
            }
        };
        // The rows' warnings follow the cells' warnings.
        ReadProblems rowWarnings;
        auto rowRead = [&](int r) {
            read.WarnInto(&rowWarnings);
            takeRow(r);
            read.WarnInto(nullptr);
        };
        if (hold) {
            if (!grid.Read(&reader, sheet, kSheetRows, kPlotsColumns, budget, &read, &sheetError, &overBudget, false,
                           &notes))
                return sheetFailed();
            merged = MergedCells(reader.MergedRanges(), kPlotsColumns);
            for (int r : grid.Rows())
                rowRead(r);
        } else {
            // Each row becomes its records as soon as the next begins: only
            // the header row and the row being read are held.
            // The rows come in row order, the merges known from the first.
            bool mergesRead = false;
            CXlsxReader::RowOrder order = CXlsxReader::RowOrder::Complete;
            const bool ok = reader.ReadWorksheetRowsInOrder(sheet, kSheetRows, kPlotsColumns, budget->Left(),
                                                            [&](const XlsxCell& c) {
                if (!mergesRead) {
                    merged = MergedCells(reader.MergedRanges(), kPlotsColumns);
                    mergesRead = true;
                }
                if (!notes.Note(c))
                    return true;
                const int last = grid.LastRow();
                if (c.row == last) {
                    grid.Add(c);
                    return true;
                }
                if (c.row < last) {
                    *again = true;   // a row out of order
                    return false;
                }
                if (!budget->Take(1)) {
                    overBudget = true;
                    return false;
                }
                if (last >= 0)
                    rowRead(last);
                grid.KeepRow(header);
                grid.Add(c);
                return true;
            }, &order);
            if (!ok) {
                sheetError = reader.Error();
                return sheetFailed();
            }
            if (overBudget)
                return sheetFailed();
            // A sheet the quick look could not follow is read again, held.
            if (*again || order == CXlsxReader::RowOrder::NotFollowed) {
                *again = true;
                return false;
            }
            if (grid.LastRow() >= 0)
                rowRead(grid.LastRow());
        }
        notes.Finish();
        // The rows' warnings follow the hidden rows', which need the header row.
        warnHiddenRows(&read, sheet, notes.HiddenRows(), [&](int r) { return header >= 0 && r > header; });
        problems->warnings += rowWarnings.warnings;
        if (header < 0 && above > 0)
            warnNoHeaders(&read, sheet, dataentry::PlotColumnNames(multiple), QStringLiteral("plot"));
        if (unknown > kCellWarnings)
            read.Warn(QStringLiteral("%1 more Plots table lines with an unknown species code were ignored.")
                          .arg(unknown - kCellWarnings));
        read.WarnCounts();
        values.Finish();
    }

    if (!read.Reconcile()) {
        m_overBudget = true;
        error = read.Budget().TooManyRecordsText();
        return false;
    }
    read.CheckAnyStand();
    return true;
}
