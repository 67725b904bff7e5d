// Importing a filled data-entry workbook and database of 1,000 plots with 30
// tally rows each (ten stands of 100 plots), in Plots rows per second. The
// database import also runs at three sizes beside a bare SQLite loop that reads
// the four tables the import reads into rows of strings (the floor any reader
// of the file has to pay), and a process's first import beside that loop's
// first read.

#include "DataEntryTables.h"
#include "FreshProcess.h"
#include "QtBenchMain.h"
#include "exchange/access/Database.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"
#include "platform/xlsx/XlsxWriter.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <vector>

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

// Every row of a table as strings, each value as SQLite gives it in UTF-8.
bool readTable(sqlite3* db, const char* table, std::vector<QStringList>* rows)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT * FROM [") + table + "]";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    const int columns = sqlite3_column_count(st);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row.append(QString::fromUtf8(text, sqlite3_column_bytes(st, c)));
        }
        rows->push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return step == SQLITE_DONE;
}

// The baseline: the file opened with the SQLite C API and the four tables the
// import reads (SETTINGS, SPECIES, Stand, Plots) read into rows of strings.
// The number of Plots rows, or -1 when the read fails.
qsizetype readTables(const QByteArray& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    std::vector<QStringList> settings, species, stands, plots;
    const bool ok = readTable(db, "SETTINGS", &settings) && readTable(db, "SPECIES", &species)
                    && readTable(db, "Stand", &stands) && readTable(db, "Plots", &plots);
    sqlite3_close(db);
    return ok ? qsizetype(plots.size()) : -1;
}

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
        if (readTables(file) != rows) {
            state.SkipWithError("rows missing");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SqliteLoopRows)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

// A process's first import of a database of 3,000 Plots rows, and the
// baseline's first read of it, each in a fresh process (FreshProcess.h); the
// file is written beforehand, outside the time.
constexpr int kFirstRows = 3000;
const char* const kFirstImport = "--first-import";
const char* const kFirstLoop = "--first-loop";

struct FirstFile
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("first.sqlite"));
    bool written = writeDatabaseRows(path, kFirstRows);
};

// One fresh process per iteration, reading the file with what.
void firstInFreshProcess(benchmark::State& state, const char* what)
{
    static FirstFile file;
    if (!file.written) {
        state.SkipWithError("write failed");
        return;
    }
    FreshProcess::Run(state, {QLatin1String(what), file.path});
}

void BM_FirstImportDatabase(benchmark::State& state)
{
    firstInFreshProcess(state, kFirstImport);
}
BENCHMARK(BM_FirstImportDatabase)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FirstSqliteLoop(benchmark::State& state)
{
    firstInFreshProcess(state, kFirstLoop);
}
BENCHMARK(BM_FirstSqliteLoop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The fresh process's part: the one read, timed.
int firstRead(const char* what, const QString& path)
{
    FreshProcess::Timer timer;
    bool ok = false;
    if (std::strcmp(what, kFirstImport) == 0) {
        CExcelAccessStand x;
        x.m_filePath = path;
        x.m_fileType = QStringLiteral("sqlite");
        ok = x.ImportFile() && x.m_problems.warnings.isEmpty() && x.GetImportData()->stands.size() == size_t(kStands);
    } else {
        ok = readTables(path.toUtf8()) == kFirstRows;
    }
    timer.Stop();
    return timer.Report(ok);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], kFirstImport) == 0 || std::strcmp(argv[1], kFirstLoop) == 0)) {
        QCoreApplication app(argc, argv);
        return firstRead(argv[1], QString::fromLocal8Bit(argv[2]));
    }
    return RunBenchmarksWithQt(argc, argv);
}
