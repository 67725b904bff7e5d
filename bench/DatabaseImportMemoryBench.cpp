// The heap a data-entry database import adds at its peak, beside the file's
// size, for databases of many stands and of many Plots rows: every file
// within the record budget imports, in a few hundred bytes a record.

#include "DataEntryTables.h"
#include "HeapCounter.h"
#include "QtBenchMain.h"
#include "exchange/access/Database.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

bool writeDatabase(const QString& path, const QStringList& rows)
{
    if (!CDatabase::CreateDatabaseFile(path, nullptr))
        return false;
    CDatabase db;
    if (!db.Open(path) || !db.ExecuteSQL(QStringLiteral("BEGIN")))
        return false;
    for (const QString& sql : DataEntryTables() + rows)
        if (!db.ExecuteSQL(sql))
            return false;
    return db.ExecuteSQL(QStringLiteral("COMMIT"));
}

// The tables' rows, by a query of n rows each.
QString rowsOf(const char* table, int n, const char* select)
{
    return QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r WHERE n < %1) "
                          "INSERT INTO [%2] SELECT %3 FROM r")
        .arg(n - 1)
        .arg(QLatin1String(table), QLatin1String(select));
}

// Ten stands for the Plots rows.
const QString kTenStands = rowsOf("Stand", 10, "n + 1, 'Stand ' || (n + 1), 'd', 0.01, NULL");

// The imported files: 100,000 stands, named and described or given by
// their index alone (default texts, each with its warning); 900,000 Plots
// rows, 30 to a plot (every tenth with diameters) or each its own plot.
const QStringList kFiles[] = {
    {rowsOf("Stand", 100000, "n + 1, 'Stand ' || (n + 1), 'Stand ' || (n + 1) || ' by the river', 0.01, NULL")},
    {rowsOf("Stand", 100000, "n + 1, NULL, NULL, NULL, NULL")},
    {kTenStands, rowsOf("Plots", 900000,
                        "(n / 30) % 10 + 1, n / 300 + 1, substr('ACRU QURU ABBA PIST RM  ', (n % 5) * 5 + 1, 4), "
                        "n % 7, n % 5, n % 3, CASE WHEN n % 10 = 0 THEN '4.5, 6.25, 12' END")},
    {kTenStands, rowsOf("Plots", 900000, "n % 10 + 1, n / 10 + 1, 'ACRU', 1, 0, 0, NULL")},
    // Files an agency has: 25,000 stands of ten plots with no tally yet;
    // 20,000 stands of ten plots with one tally row each.
    {rowsOf("Stand", 25000, "n + 1, 'Stand ' || (n + 1), 'Stand ' || (n + 1) || ' by the river', 0.01, 10")},
    {rowsOf("Stand", 20000, "n + 1, 'Stand ' || (n + 1), 'Stand ' || (n + 1) || ' by the river', 0.01, 10"),
     rowsOf("Plots", 200000, "n / 10 + 1, n % 10 + 1, 'ACRU', 1, 0, 0, NULL")},
};

// Counters beside the time: the peak, the file's size, their ratio and
// whether the import was refused (1) or read (0).
void BM_ImportDatabaseMemory(benchmark::State& state)
{
    QTemporaryDir dir;
    CExcelAccessStand x;
    x.m_filePath = dir.filePath(QStringLiteral("big.sqlite"));
    x.m_fileType = QStringLiteral("sqlite");
    if (!writeDatabase(x.m_filePath, kFiles[state.range(0)])) {
        state.SkipWithError("write failed");
        return;
    }
    bool ok = true;
    const double peak = HeapCounter::PeakMb([&] { ok = x.ImportFile(); });
    for (auto _ : state) {
        state.PauseTiming();
        x.DiscardImportData();
        state.ResumeTiming();
        benchmark::DoNotOptimize(x.ImportFile());
    }
    x.DiscardImportData();
    const double fileMb = double(QFileInfo(x.m_filePath).size()) / (1 << 20);
    state.counters["peakMB"] = peak;
    state.counters["fileMB"] = fileMb;
    state.counters["peakPerFile"] = peak / fileMb;
    state.counters["refused"] = ok ? 0 : 1;
}
BENCHMARK(BM_ImportDatabaseMemory)
    ->ArgName("file")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
