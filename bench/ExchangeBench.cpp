// Writing a 10,000-row worksheet from a grid and reading it back into one, in
// rows per second; also adding and reading the same rows in a SQLite table.

#include "QtBenchMain.h"
#include "exchange/access/AccessRecordset.h"
#include "exchange/access/Database.h"
#include "exchange/excel/GridCtrlPlusExcel.h"
#include "platform/xlsx/XlsxReader.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The worksheet benchmarks share one generated grid, which the write benchmark saves on every
// iteration and the read benchmark saves once before its loop, so that only reading is timed. The
// table benchmarks share AddRows in the same way: one times it on a new database per iteration,
// the other calls it once and then times scans of the result. A failed write, read or add marks
// the benchmark as skipped with an error. Rates count kRows data rows per iteration, without the
// header.
constexpr int kRows = 10000;
constexpr int kCols = 7;   // the multiple-stand Plots sheet

// A Plots sheet: header row, then stand, plot, species, three counts, diameters.
std::unique_ptr<CGridCtrlPlusExcel> PlotsGrid()
{
    // One row more than kRows, because row 0 holds the headers and the data runs from row 1 to
    // kRows inclusive.
    auto grid = std::make_unique<CGridCtrlPlusExcel>(kRows + 1, kCols, 1);
    const char* headers[] = {"STAND", "PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                             "Sprout DBHs"};
    for (int c = 0; c < kCols; ++c)
        grid->SetItemText(0, c, QString::fromLatin1(headers[c]));
    for (int r = 1; r <= kRows; ++r) {
        // Integer division numbers the stands from 1 to 11 in uneven sizes: rows 1 to 999 give
        // stand 1, row 1000 starts stand 2, and row 10000 alone gives stand 11. Plots cycle from 1
        // to 100 on the next line, so row 100 is plot 1 again.
        grid->SetItemText(r, 0, QString::number(r / 1000 + 1));
        grid->SetItemText(r, 1, QString::number(r % 100 + 1));
        grid->SetItemText(r, 2, QStringLiteral("ACRU"));
        grid->SetItemText(r, 3, QString::number(r % 7));
        grid->SetItemText(r, 4, QString::number(r % 5));
        grid->SetItemText(r, 5, QString::number(r % 3));
        grid->SetItemText(r, 6, QStringLiteral("4.5, 6.25, 12"));
    }
    return grid;
}

void BM_WriteWorkbook(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plots.xlsx"));
    auto grid = PlotsGrid();
    const QList<CGridCtrlPlusExcel*> grids{grid.get()};
    const QStringList names{QStringLiteral("Plots")};
    // The path stays the same, so iterations after the first write where a workbook already
    // exists.
    for (auto _ : state) {
        if (!CGridCtrlPlusExcel::WriteWorkbook(&grids, true, path, &names))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteWorkbook)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbook(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plots.xlsx"));
    auto source = PlotsGrid();
    const QList<CGridCtrlPlusExcel*> grids{source.get()};
    const QStringList names{QStringLiteral("Plots")};
    // An error set before the loop makes it run no iterations, so a missing workbook is never
    // timed.
    if (!CGridCtrlPlusExcel::WriteWorkbook(&grids, true, path, &names))
        state.SkipWithError("write failed");
    // Made once outside the loop, so later iterations replace texts already in the cells instead
    // of filling empty ones.
    CGridCtrlPlusExcel grid(kRows + 1, kCols, 1);
    for (auto _ : state) {
        CXlsxReader reader;
        if (!reader.Open(path)
            || !reader.ReadWorksheet(QStringLiteral("Plots"), kRows + 1, kCols,
                                     [&grid](int r, int c, const QString& text) {
                                         grid.SetItemText(r, c, text);
                                     }))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

// Matched by position with kTypes below: a column added to one list needs its type at the same
// index in the other.
const QStringList kNames{"STAND", "PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                         "Sprout DBHs"};
const QStringList kTypes{"integer", "integer", "string", "integer", "integer", "integer", "string"};

bool AddRows(CDatabase& db)
{
    CAccessRecordset rs(QString(), QStringLiteral("Plots"), kNames, kTypes, &db);
    if (!rs.OpenChecked() || !db.ExecuteSQL(QStringLiteral("BEGIN")))
        return false;
    for (int r = 1; r <= kRows; ++r) {
        // Medium seedling and Large seedling are left unset, so a row takes five assignments here
        // against seven cells in the worksheet.
        rs.AddNew();
        rs.GetValueCell(QStringLiteral("STAND"))->SetInt(r / 1000 + 1);
        rs.GetValueCell(QStringLiteral("PLOT"))->SetInt(r % 100 + 1);
        rs.SetString(QStringLiteral("Species"), QStringLiteral("ACRU"));
        rs.GetValueCell(QStringLiteral("Small seedling"))->SetInt(r % 7);
        rs.SetString(QStringLiteral("Sprout DBHs"), QStringLiteral("4.5, 6.25, 12"));
        if (!rs.UpdateChecked())
            return false;
    }
    return db.ExecuteSQL(QStringLiteral("COMMIT"));
}

// Rows added in one transaction, as a writer of many rows would.
void BM_AddTableRows(benchmark::State& state)
{
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        // Creating the file and its table is kept out of the time. The counter gives each
        // iteration its own file, t0.sqlite, then t1.sqlite, so the rows go into a new table.
        state.PauseTiming();
        const QString path = dir.filePath(QStringLiteral("t%1.sqlite").arg(n++));
        CDatabase::CreateDatabaseFile(path, nullptr);
        CDatabase db;
        db.Open(path);
        CAccessRecordset::CreateTable(QStringLiteral("Plots"), &db, kNames, kTypes);
        state.ResumeTiming();
        if (!AddRows(db))
            state.SkipWithError("add failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddTableRows)->Unit(benchmark::kMillisecond);

void BM_ReadTableRows(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.sqlite"));
    CDatabase::CreateDatabaseFile(path, nullptr);
    {
        // The inner scope ends the writing connection before the one that is read from opens the
        // file.
        CDatabase db;
        db.Open(path);
        CAccessRecordset::CreateTable(QStringLiteral("Plots"), &db, kNames, kTypes);
        if (!AddRows(db))
            state.SkipWithError("add failed");
    }
    CDatabase db;
    db.Open(path);
    for (auto _ : state) {
        CAccessRecordset rs(QString(), QStringLiteral("Plots"), kNames, kTypes, &db);
        if (!rs.OpenChecked()) {
            state.SkipWithError("open failed");
            break;
        }
        qint64 sum = 0;
        qint64 rows = 0;
        // Reads two of the seven columns per row. Row 1 adds 1 % 7 = 1 and the 13 characters of
        // the diameter text, 14 in all; the sum exists to keep these reads from being optimized
        // away.
        for (; !rs.IsEOF(); rs.MoveNext(), ++rows)
            sum += rs.GetInt(QStringLiteral("Small seedling"), 0) + rs.GetString(QStringLiteral("Sprout DBHs"), {}).size();
        // A scan that ended early would otherwise show up as a faster one.
        if (rows != kRows) {
            state.SkipWithError("rows missing");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadTableRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
