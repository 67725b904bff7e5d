// The workbook reader of the data-entry import.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "exchange/dataentry/DataEntryLayout.h"

#include "model/DataStructs.h"
#include "platform/TextUtil.h"
#include "platform/xlsx/XlsxReader.h"

#include <QScopeGuard>

#include <algorithm>
#include <climits>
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
// Warnings of one kind on one sheet beyond this many are counted, not listed.
constexpr int kCellWarnings = 100;

QString cellName(int row, int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

// The cells of one worksheet, only the rows that hold one, in row order.
class SheetCells
{
public:
    struct Cell
    {
        QString text;
        XlsxCell::Kind kind = XlsxCell::Text;
        double number = 0;
    };

    // Grid rows that hold a cell, ascending.
    const std::vector<int>& Rows() const { return m_rowNumbers; }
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

    // Reads rows x columns cells of the sheet; every row holding a cell takes
    // one record of the budget when there is one. Formulas without a stored
    // result and cut texts are warned, naming the cell.
    bool Read(CXlsxReader* reader, const QString& sheet, int rows, int columns, RecordBudget* budget,
              dataentry::StandRead* warn, QString* error, bool* overBudget)
    {
        std::vector<std::pair<int, std::vector<Cell>>> read;
        int formulas = 0;
        int cuts = 0;
        bool sorted = true;
        const bool ok = reader->ReadWorksheetCells(sheet, rows, columns, [&](const XlsxCell& c) {
            if (*overBudget)
                return;
            if (c.kind == XlsxCell::FormulaWithoutValue) {
                if (++formulas <= kCellWarnings && warn)
                    warn->Warn(QStringLiteral("The cell ") + cellName(c.row, c.column) + QStringLiteral(" of the ")
                                   + sheet
                                   + QStringLiteral(" sheet holds a formula without a stored result- it reads as "
                                                    "empty. The workbook must first be opened and saved in a "
                                                    "spreadsheet program."),
                               c.row + 1);
                return;
            }
            if (c.cut && ++cuts <= kCellWarnings && warn)
                warn->Warn(QStringLiteral("The cell ") + cellName(c.row, c.column) + QStringLiteral(" of the ") + sheet
                               + QStringLiteral(" sheet holds more than %1 characters- only the first %1 were read.")
                                     .arg(CXlsxReader::kMaxCellText),
                           c.row + 1);
            if (read.empty() || read.back().first != c.row) {
                if (budget && !budget->Take(1)) {
                    *overBudget = true;
                    return;
                }
                sorted = sorted && (read.empty() || read.back().first < c.row);
                read.emplace_back(c.row, std::vector<Cell>());
            }
            std::vector<Cell>& cells = read.back().second;
            if (cells.size() <= size_t(c.column))
                cells.resize(size_t(c.column) + 1);
            cells[size_t(c.column)] = {c.text, c.kind, c.number};
        });
        if (!ok) {
            *error = reader->Error();
            return false;
        }
        if (*overBudget)
            return false;
        if (warn && formulas > kCellWarnings)
            warn->Warn(QStringLiteral("%1 more cells of the %2 sheet hold a formula without a stored result.")
                           .arg(formulas - kCellWarnings)
                           .arg(sheet));
        if (warn && cuts > kCellWarnings)
            warn->Warn(QStringLiteral("%1 more cells of the %2 sheet were cut.").arg(cuts - kCellWarnings).arg(sheet));
        // A sheet stores its rows in order; one that does not is put in order,
        // a row stored twice keeping the cells of both.
        if (!sorted) {
            std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::pair<int, std::vector<Cell>>> merged;
            for (auto& row : read) {
                if (!merged.empty() && merged.back().first == row.first) {
                    std::vector<Cell>& into = merged.back().second;
                    if (into.size() < row.second.size())
                        into.resize(row.second.size());
                    for (size_t c = 0; c < row.second.size(); ++c)
                        if (!row.second[c].text.isEmpty())
                            into[c] = std::move(row.second[c]);
                } else {
                    merged.push_back(std::move(row));
                }
            }
            read = std::move(merged);
        }
        for (auto& row : read) {
            m_rowNumbers.push_back(row.first);
            m_rows.push_back(std::move(row.second));
        }
        return true;
    }

private:
    std::vector<int> m_rowNumbers;
    std::vector<std::vector<Cell>> m_rows;
};

// Where a number belongs: a date, or a count beyond the integer range, is
// warned (naming sheet, line and column) and reads as an empty cell does.
class NumberCells
{
public:
    NumberCells(const SheetCells& cells, const QString& sheet, dataentry::StandRead* read)
        : m_cells(cells), m_sheet(sheet), m_read(read)
    {
    }
    // The cell's text, empty for a date or (integer) a value that does not fit.
    QString Text(int row, int column, const QString& columnName, bool integer)
    {
        const SheetCells::Cell* cell = m_cells.At(row, column);
        if (!cell)
            return QString();
        auto where = [&] {
            return QStringLiteral(" in ") + m_sheet + QStringLiteral(" sheet line ") + QString::number(row + 1)
                   + QStringLiteral(", column ") + columnName;
        };
        if (cell->kind == XlsxCell::Date) {
            warn(QStringLiteral("Date ") + cell->text + where() + QStringLiteral(" is not a number- read as an empty cell."),
                 row + 1);
            return QString();
        }
        if (integer && !fitsInt(*cell)) {
            warn(QStringLiteral("Value ") + cell->text + where() + QStringLiteral(" does not fit- read as an empty cell."),
                 row + 1);
            return QString();
        }
        return cell->text;
    }
    void Finish()
    {
        if (m_count > kCellWarnings)
            m_read->Warn(QStringLiteral("%1 more values of the %2 sheet were read as empty cells.")
                             .arg(m_count - kCellWarnings)
                             .arg(m_sheet));
    }

private:
    void warn(const QString& text, int line)
    {
        if (++m_count <= kCellWarnings)
            m_read->Warn(text, line);
    }
    static bool fitsInt(const SheetCells::Cell& cell)
    {
        if (cell.kind == XlsxCell::Number)
            return cell.number > double(INT_MIN) - 1.0 && cell.number < double(INT_MAX) + 1.0;
        // Text: its leading integer.
        const QString& t = cell.text;
        qsizetype i = 0;
        while (i < t.size() && t[i].isSpace())
            ++i;
        const bool negative = i < t.size() && t[i] == u'-';
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        long long value = 0;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            value = value * 10 + (t[i].unicode() - '0');
            if (value > (long long)INT_MAX + 1)
                return false;
        }
        return negative ? value <= (long long)INT_MAX + 1 : value <= INT_MAX;
    }

    const SheetCells& m_cells;
    QString m_sheet;
    dataentry::StandRead* m_read;
    int m_count = 0;
};

}  // namespace

bool CExcelAccessStand::ImportExcel(ReadProblems* problems)
{
    return runReader(problems, &CExcelAccessStand::readExcel);
}

bool CExcelAccessStand::readExcel(CTAVRO3DataStructs* data, ReadProblems* problems)
{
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
    auto sheetFailed = [&]() {
        if (overBudget) {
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
    {
        SheetCells grid;
        if (!grid.Read(&reader, QStringLiteral("SETTINGS"), 10, 2, nullptr, nullptr, &sheetError, &overBudget))
            return sheetFailed();
        for (int r = 1; r < 10; ++r) {
            const QString key = grid.Text(r, 0);
            const QString value = grid.Text(r, 1);
            if (key == u"Version")
                version = value;
            else if (key == u"Single stand")
                multiple = value != u"single";
            else if (key == u"Species count")
                speciesCount = ReadLeadingInt(value);
            else if (key == u"Plot size units")
                unit = value;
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
        NumberCells numbers(grid, QStringLiteral("SPECIES"), &read);
        for (int r : grid.Rows()) {
            if (r >= 1 && r <= speciesCount)
                read.SpeciesRow(grid.Text(r, 0), grid.Text(r, 3),
                                ReadLeadingInt(numbers.Text(r, 4, QStringLiteral("Numeric"), true)));
        }
        numbers.Finish();
        read.CheckSpeciesCodes();
    }

    {
        SheetCells grid;
        if (!grid.Read(&reader, QStringLiteral("Stand"), kSheetRows, 5, budget, &read, &sheetError, &overBudget))
            return sheetFailed();
        NumberCells numbers(grid, QStringLiteral("Stand"), &read);
        // Sets the field a label or header names; false for any other text.
        auto setField = [&](StandRead::StandInput* input, const QString& label, int r, int c) {
            if (label == StandColumnName(StandField::Name, unit))
                input->name = grid.Text(r, c);
            else if (label == StandColumnName(StandField::Description, unit))
                input->description = grid.Text(r, c);
            else if (label == plotSizeHeader)
                input->plotSize = ParseDoublePrefix(numbers.Text(r, c, label, false));
            else if (label == StandColumnName(StandField::PlotCount, unit))
                input->plotCount = ReadLeadingInt(numbers.Text(r, c, label, true));
        };
        if (!multiple) {
            bool isNew = false;
            StandRead::StandInput* input = read.InputFor(0, &isNew);
            input->name = input->stand->name;
            input->description = input->stand->description;
            input->plotSize = input->stand->plotSize;
            for (int r : grid.Rows())
                setField(input, grid.Text(r, 0), r, 1);
            read.ApplyDefaults(input, unit);
        } else {
            for (int r : grid.Rows()) {
                if (r < 1)
                    continue;
                const QString indexText = numbers.Text(r, 0, QStringLiteral("STAND"), true);
                if (indexText.isEmpty()) {
                    bool any = false;
                    for (int c = 1; c <= 4; ++c)
                        any = any || !grid.Text(r, c).isEmpty();
                    if (any)
                        read.Warn(QStringLiteral("missing STAND index for stand '") + grid.Text(r, 1)
                                      + QStringLiteral("'-  all stands must have an integer index in the STAND "
                                                       "column, this stand will not be imported"),
                                  r + 1);
                    continue;
                }
                bool isNew = false;
                StandRead::StandInput* input = read.InputFor(ReadLeadingInt(indexText), &isNew);
                if (isNew)
                    input->plotSize = input->stand->plotSize;
                for (int c = 1; c <= 4; ++c)
                    setField(input, grid.Text(0, c), r, c);
                read.ApplyDefaults(input, unit);
            }
        }
        numbers.Finish();
        read.CheckStandTable();
    }

    {
        SheetCells grid;
        if (!grid.Read(&reader, QStringLiteral("Plots"), kSheetRows, 9, budget, &read, &sheetError, &overBudget))
            return sheetFailed();
        NumberCells numbers(grid, QStringLiteral("Plots"), &read);
        const int first = multiple ? 3 : 2;
        // The counted columns go by their header, wherever they stand.
        std::vector<const PlotColumn*> fields(9, nullptr);
        for (int c = first; c < 9; ++c)
            fields[size_t(c)] = PlotColumnNamed(grid.Text(0, c));
        // Empty rows are skipped; they do not end the sheet.
        int unknown = 0;
        for (int r : grid.Rows()) {
            if (r < 1)
                continue;
            const QString key = numbers.Text(r, 0, multiple ? QStringLiteral("STAND") : QStringLiteral("PLOT"), true);
            if (key.isEmpty())
                continue;
            PlotRow row;
            row.stand = multiple ? ReadLeadingInt(key) : 0;
            row.plot = multiple ? ReadLeadingInt(numbers.Text(r, 1, QStringLiteral("PLOT"), true)) : ReadLeadingInt(key);
            row.species = grid.Text(r, multiple ? 2 : 1);
            for (int c = first; c < 9; ++c) {
                const QString header = grid.Text(0, c);
                switch (fields[size_t(c)] ? fields[size_t(c)]->field : PlotField::Stand) {
                case PlotField::Germinants: row.germinants = ReadLeadingInt(numbers.Text(r, c, header, true)); break;
                case PlotField::Small: row.small = ReadLeadingInt(numbers.Text(r, c, header, true)); break;
                case PlotField::Medium: row.medium = ReadLeadingInt(numbers.Text(r, c, header, true)); break;
                case PlotField::Large: row.large = ReadLeadingInt(numbers.Text(r, c, header, true)); break;
                case PlotField::Dbhs: row.dbhs = grid.Text(r, c); break;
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
        }
        if (unknown > kCellWarnings)
            read.Warn(QStringLiteral("%1 more Plots table lines with an unknown species code were ignored.")
                          .arg(unknown - kCellWarnings));
        numbers.Finish();
    }

    if (!read.Reconcile()) {
        m_overBudget = true;
        error = read.Budget().TooManyRecordsText();
        return false;
    }
    read.CheckAnyStand();
    return true;
}
