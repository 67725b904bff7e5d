// The workbook reader of the data-entry import.

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"

#include "exchange/excel/GridCtrlPlusExcel.h"
#include "model/DataStructs.h"
#include "platform/TextUtil.h"
#include "platform/xlsx/XlsxReader.h"

#include <memory>
#include <vector>

using dataentry::PlotRow;
using dataentry::StandRead;

namespace {

// A worksheet has at most this many rows.
constexpr qint64 kSheetRows = 1048576;

struct SheetRead
{
    CXlsxReader* reader = nullptr;
    CRecordBudget* budget = nullptr;
    QString error;
    bool overBudget = false;

    // Reads the worksheet into a grid of at most rows x cols cells and one
    // fixed row. The grid ends with the sheet's last row holding a cell;
    // every row holding one counts against the budget when counted is set.
    std::unique_ptr<CGridCtrlPlusExcel> read(const QString& sheet, qint64 rows, int cols, bool counted)
    {
        const int wanted = int(qBound<qint64>(1, rows, kSheetRows));
        struct Cell
        {
            int row;
            int col;
            QString text;
        };
        std::vector<Cell> cells;
        int lastRow = -1;
        if (!reader->ReadWorksheet(sheet, wanted, cols, [&](int r, int c, const QString& text) {
                cells.push_back({r, c, text});
                lastRow = qMax(lastRow, r);
            })) {
            error = reader->Error();
            return nullptr;
        }
        if (counted) {
            std::vector<bool> used(size_t(lastRow + 1), false);
            qint64 n = 0;
            for (const Cell& cell : cells) {
                if (!used[size_t(cell.row)]) {
                    used[size_t(cell.row)] = true;
                    ++n;
                }
            }
            if (!budget->Take(n)) {
                overBudget = true;
                return nullptr;
            }
        }
        auto grid = std::make_unique<CGridCtrlPlusExcel>(lastRow + 1, cols, 1);
        for (Cell& cell : cells)
            grid->SetItemText(cell.row, cell.col, cell.text);
        return grid;
    }
};

}  // namespace

bool CExcelAccessStand::ImportExcel(QString* error, QStringList* warnings)
{
    return runReader(error, warnings, &CExcelAccessStand::readExcel);
}

bool CExcelAccessStand::readExcel(CTAVRO3DataStructs* data, QString* error, QStringList* warnings)
{
    const QString path = m_filePath;

    CXlsxReader reader;
    if (!reader.Open(path)) {
        *error = QStringLiteral("Can not open tables in '") + path + QStringLiteral("'  ");
        return false;
    }
    const QStringList sheets = reader.WorksheetNames();
    QString missing;
    for (const char* name : {"Stand", "Plots", "SPECIES", "SETTINGS"}) {
        if (!sheets.contains(QLatin1String(name)))
            missing += QStringLiteral("   - the ") + QLatin1String(name) + QStringLiteral(" table is missing\n");
    }
    if (!missing.isEmpty()) {
        *error = QStringLiteral("This is not a valid TAVRO data file: \n") + missing;
        return false;
    }

    SheetRead sheet{&reader, nullptr, {}, false};
    auto sheetFailed = [&]() {
        if (sheet.overBudget) {
            m_overBudget = true;
            *error = sheet.budget->Message();
        } else {
            *error = QStringLiteral("Can not open tables in '") + path + QStringLiteral("'  ") + sheet.error;
        }
        return false;
    };

    // SETTINGS: the first row is a banner.
    QString version;
    bool multiple = true;
    int speciesCount = 0;
    QString unit;
    int maxStandRows = 0;
    int maxPlotRows = 0;
    int maxEmptyRows = 0;
    {
        const auto grid = sheet.read(QStringLiteral("SETTINGS"), 10, 2, false);
        if (!grid)
            return sheetFailed();
        for (int r = 1; r < 10; ++r) {
            const QString key = grid->GetItemText(r, 0);
            const QString value = grid->GetItemText(r, 1);
            if (key == u"Version")
                version = value;
            else if (key == u"Single stand")
                multiple = value != u"single";
            else if (key == u"Species count")
                speciesCount = ReadLeadingInt(value);
            else if (key == u"Plot size units")
                unit = value;
            else if (key == u"Max stand row count")
                maxStandRows = ReadLeadingInt(value);
            else if (key == u"Max plot row count")
                maxPlotRows = ReadLeadingInt(value);
            else if (key == u"Max empty row count")
                maxEmptyRows = ReadLeadingInt(value);
        }
    }
    if (version.isEmpty()) {
        *error = QStringLiteral("Invalid entries in SETTINGS table");
        return false;
    }
    if (speciesCount <= 0)
        speciesCount = m_pDocData ? int(m_pDocData->speciesList.size()) : 0;
    if (maxStandRows <= 0)
        maxStandRows = 10;
    if (maxPlotRows <= 0)
        maxPlotRows = 1000;
    if (maxEmptyRows <= 0)
        maxEmptyRows = 10;

    StandRead read(data, path, multiple, dataentry::Wording::Workbook, warnings, m_recordBudget);
    sheet.budget = &read.Budget();
    if (unit.isEmpty()) {
        read.Warn(QStringLiteral("Missing units for plot size- assuming 'acres'"));
        unit = QStringLiteral("acres");
    }
    const QString plotSizeHeader = PlotSizeHeader(unit);

    {
        const auto grid = sheet.read(QStringLiteral("SPECIES"), qint64(speciesCount) + 1, 5, true);
        if (!grid)
            return sheetFailed();
        const int last = qMin(speciesCount, grid->GetRowCount() - 1);
        for (int r = 1; r <= last; ++r)
            read.SpeciesRow(grid->GetItemText(r, 0), grid->GetItemText(r, 3),
                            ReadLeadingInt(grid->GetItemText(r, 4)));
        read.CheckSpeciesCodes();
    }

    {
        const auto grid = sheet.read(QStringLiteral("Stand"), qint64(maxStandRows) + 1, 5, true);
        if (!grid)
            return sheetFailed();
        // Sets the field a label or header names; false for any other text.
        auto setField = [&](StandRead::StandInput* input, const QString& label, const QString& value) {
            if (label == u"Stand name")
                input->name = value;
            else if (label == u"Description")
                input->description = value;
            else if (label == plotSizeHeader)
                input->plotSize = ParseDoublePrefix(value);
            else if (label == u"Plot count")
                input->plotCount = ReadLeadingInt(value);
        };
        const int rows = grid->GetRowCount();
        if (!multiple) {
            bool isNew = false;
            StandRead::StandInput* input = read.InputFor(0, &isNew);
            input->name = input->stand->name;
            input->description = input->stand->description;
            input->plotSize = input->stand->plotSize;
            for (int r = 0; r < rows; ++r)
                setField(input, grid->GetItemText(r, 0), grid->GetItemText(r, 1));
            read.ApplyDefaults(input, unit);
        } else {
            for (int r = 1; r < rows; ++r) {
                const QString indexText = grid->GetItemText(r, 0);
                if (indexText.isEmpty()) {
                    bool any = false;
                    for (int c = 1; c <= 4; ++c)
                        any = any || !grid->GetItemText(r, c).isEmpty();
                    if (any)
                        read.Warn(QStringLiteral("missing STAND index for stand '") + grid->GetItemText(r, 1)
                                  + QStringLiteral("'-  all stands must have an integer index in the STAND "
                                                   "column, this stand will not be imported"));
                    continue;
                }
                bool isNew = false;
                StandRead::StandInput* input = read.InputFor(ReadLeadingInt(indexText), &isNew);
                if (isNew)
                    input->plotSize = input->stand->plotSize;
                for (int c = 1; c <= 4; ++c)
                    setField(input, grid->GetItemText(0, c), grid->GetItemText(r, c));
                read.ApplyDefaults(input, unit);
            }
        }
        read.CheckStandTable();
    }

    {
        const auto grid = sheet.read(QStringLiteral("Plots"), qint64(maxPlotRows) + 1, 9, true);
        if (!grid)
            return sheetFailed();
        const int first = multiple ? 3 : 2;
        enum Field { Germinants, Small, Medium, Large, Dbhs, None };
        std::vector<Field> fields(9, None);
        for (int c = first; c < 9; ++c) {
            const QString header = grid->GetItemText(0, c);
            fields[size_t(c)] = header == u"Germinants"        ? Germinants
                                : header == u"Small seedling"  ? Small
                                : header == u"Medium seedling" ? Medium
                                : header == u"Large seedling"  ? Large
                                : header == u"Sprout DBHs"     ? Dbhs
                                                               : None;
        }
        int empty = 0;
        const int rows = grid->GetRowCount();
        for (int r = 1; r < rows; ++r) {
            if (grid->GetItemText(r, 0).isEmpty()) {
                if (++empty > maxEmptyRows)
                    break;
                continue;
            }
            empty = 0;
            PlotRow row;
            row.stand = multiple ? ReadLeadingInt(grid->GetItemText(r, 0)) : 0;
            row.plot = ReadLeadingInt(grid->GetItemText(r, multiple ? 1 : 0));
            row.species = grid->GetItemText(r, multiple ? 2 : 1);
            for (int c = first; c < 9; ++c) {
                switch (fields[size_t(c)]) {
                case Germinants: row.germinants = ReadLeadingInt(grid->GetItemText(r, c)); break;
                case Small: row.small = ReadLeadingInt(grid->GetItemText(r, c)); break;
                case Medium: row.medium = ReadLeadingInt(grid->GetItemText(r, c)); break;
                case Large: row.large = ReadLeadingInt(grid->GetItemText(r, c)); break;
                case Dbhs: row.dbhs = grid->GetItemText(r, c); break;
                case None: break;
                }
            }
            if (!read.AddPlotRow(row))
                read.Warn(QStringLiteral("unknown species code '") + row.species
                          + QStringLiteral("' in Plots table line ") + QString::number(r + 1)
                          + QStringLiteral("- record ignored."));
        }
    }

    if (!read.Reconcile()) {
        m_overBudget = true;
        *error = read.Budget().Message();
        return false;
    }
    read.CheckAnyStand();
    return true;
}
