// Importing a filled data-entry workbook and database of 1,000 plots with 30
// tally rows each (ten stands of 100 plots), in Plots rows per second. The
// database import also runs at three sizes beside a bare SQLite loop over the
// same Plots rows (the floor any reader of the file has to pay).

#include "DataEntryTables.h"
#include "QtBenchMain.h"
#include "exchange/access/Database.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kPlots = 1000;
constexpr int kRowsPerPlot = 30;
constexpr int kRows = kPlots * kRowsPerPlot;
constexpr int kStands = 10;
const char* const kSpecies[] = {"ACRU", "QURU", "ABBA", "PIST", "BEAL2", "RM", "316", "833"};

// Cells of Plots row r (from 0): stand, plot, species, three counts, diameters.
QStringList plotRow(int r)
{
    const int plot = r / kRowsPerPlot;
    return {QString::number(plot % kStands + 1), QString::number(plot / kStands + 1),
            QString::fromLatin1(kSpecies[r % 8]), QString::number(r % 7), QString::number(r % 5),
            QString::number(r % 3), QStringLiteral("4.5, 6.25, 12")};
}

bool writeWorkbook(const QString& path)
{
    CXlsxWriter w(path);
    auto row = [&w](int r, const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            if (!w.WriteText(r, c, cells[c]))
                return false;
        return true;
    };
    bool ok = w.AddSheet(QStringLiteral("Stand"))
              && row(0, {"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"});
    for (int s = 1; ok && s <= kStands; ++s)
        ok = row(s, {QString::number(s), QStringLiteral("Stand %1").arg(s), "d", "0.01", "100"});
    ok = ok && w.AddSheet(QStringLiteral("Plots"))
         && row(0, {"STAND", "PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling",
                    "Sprout DBHs"});
    for (int r = 0; ok && r < kRows; ++r)
        ok = row(r + 1, plotRow(r));
    ok = ok && w.AddSheet(QStringLiteral("SPECIES")) && row(0, {"Symbol", "Name", "Latin", "Mnemonic", "Numeric"})
         && w.AddSheet(QStringLiteral("SETTINGS")) && row(0, {"banner"}) && row(1, {"Version", "1.1.0"})
         && row(2, {"Single stand", "multiple"}) && row(3, {"Plot size units", "acres"})
         && row(4, {"Max plot row count", QString::number(kRows)});
    return ok && w.Finish();
}

bool writeDatabaseRows(const QString& path, int rows)
{
    if (!CDatabase::CreateDatabaseFile(path, nullptr))
        return false;
    CDatabase db;
    if (!db.Open(path))
        return false;
    QStringList sql = QStringList{"BEGIN"} + DataEntryTables();
    for (int s = 1; s <= kStands; ++s)
        sql += QStringLiteral("INSERT INTO [Stand] VALUES (%1, 'Stand %1', 'd', 0.01, %2)")
                   .arg(s)
                   .arg(rows / kRowsPerPlot / kStands);
    for (int r = 0; r < rows; ++r) {
        const QStringList c = plotRow(r);
        sql += QStringLiteral("INSERT INTO [Plots] VALUES (%1, %2, '%3', %4, %5, %6, '%7')")
                   .arg(c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
    }
    sql += QStringLiteral("COMMIT");
    for (const QString& s : sql)
        if (!db.ExecuteSQL(s))
            return false;
    return true;
}

bool writeDatabase(const QString& path)
{
    return writeDatabaseRows(path, kRows);
}

void runImport(benchmark::State& state, const QString& type, bool (*write)(const QString&))
{
    QTemporaryDir dir;
    CExcelAccessStand x;
    x.m_filePath = dir.filePath(QStringLiteral("plots.") + type);
    x.m_fileType = type;
    if (!write(x.m_filePath)) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!x.ImportFile() || !x.m_problems.warnings.isEmpty() || x.GetImportData()->stands.size() != size_t(kStands)) {
            state.SkipWithError("import failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ImportWorkbook(benchmark::State& state)
{
    runImport(state, QStringLiteral("xlsx"), writeWorkbook);
}
BENCHMARK(BM_ImportWorkbook)->Unit(benchmark::kMillisecond);

void BM_ImportDatabase(benchmark::State& state)
{
    runImport(state, QStringLiteral("sqlite"), writeDatabase);
}
BENCHMARK(BM_ImportDatabase)->Unit(benchmark::kMillisecond);

// The import of state.range(0) Plots rows (3,000, 30,000, 300,000).
void BM_ImportDatabaseRows(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    CExcelAccessStand x;
    x.m_filePath = dir.filePath(QStringLiteral("plots.sqlite"));
    x.m_fileType = QStringLiteral("sqlite");
    if (!writeDatabaseRows(x.m_filePath, rows)) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!x.ImportFile() || !x.m_problems.warnings.isEmpty() || x.GetImportData()->stands.size() != size_t(kStands)) {
            state.SkipWithError("import failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ImportDatabaseRows)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// The baseline: the same file opened and its Plots rows stepped through with
// the SQLite C API, each value taken as the import needs it.
void BM_SqliteLoopRows(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plots.sqlite"));
    if (!writeDatabaseRows(path, rows)) {
        state.SkipWithError("write failed");
        return;
    }
    const QByteArray file = path.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("open failed");
            return;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT [STAND], [PLOT], [Species], [Small seedling], [Medium seedling], "
                           "[Large seedling], [Sprout DBHs] FROM [Plots]",
                           -1, &st, nullptr);
        qint64 sum = 0;
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_int(st, 0) + sqlite3_column_int(st, 1) + sqlite3_column_int(st, 3)
                   + sqlite3_column_int(st, 4) + sqlite3_column_int(st, 5);
            for (int c : {2, 6}) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                sum += QString::fromUtf8(text, sqlite3_column_bytes(st, c)).size();
            }
            ++n;
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (n != rows) {
            state.SkipWithError("rows missing");
            return;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SqliteLoopRows)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
