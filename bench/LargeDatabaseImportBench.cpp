// Importing the 3,000 tally rows of a data-entry database that holds a
// photo table beside them, of state.range(0) MB (0 or 300): a database is
// read where it lies, so the table nobody asks for costs nothing.

#include "DataEntryTables.h"
#include "QtBenchMain.h"
#include "exchange/access/Database.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kStands = 10;
constexpr int kRows = 3000;

// The tables, ten stands of 30 plots with ten tally rows each, and photos
// of a megabyte each.
bool writeDatabase(const QString& path, int photoMb)
{
    if (!CDatabase::CreateDatabaseFile(path, nullptr))
        return false;
    CDatabase db;
    if (!db.Open(path))
        return false;
    const QString numbers = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM r WHERE n < %1) ");
    QStringList sql = QStringList{"BEGIN"} + DataEntryTables();
    sql += numbers.arg(kStands - 1)
           + QStringLiteral("INSERT INTO [Stand] SELECT n + 1, 'Stand ' || (n + 1), 'd', 0.01, %1 FROM r")
                 .arg(kRows / 10 / kStands);
    sql += numbers.arg(kRows - 1)
           + QStringLiteral("INSERT INTO [Plots] SELECT n / 10 % %1 + 1, n / 10 / %1 + 1, "
                            "substr('ACRU QURU ABBA PIST ', (n % 4) * 5 + 1, 4), n % 7, n % 5, n % 3, "
                            "'4.5, 6.25, 12' FROM r")
                 .arg(kStands);
    sql += QStringLiteral("CREATE TABLE [Photos] ([PLOT]INTEGER , [Picture]BLOB )");
    if (photoMb > 0)
        sql += numbers.arg(photoMb - 1) + QStringLiteral("INSERT INTO [Photos] SELECT n, zeroblob(1048576) FROM r");
    sql += QStringLiteral("COMMIT");
    for (const QString& s : sql)
        if (!db.ExecuteSQL(s))
            return false;
    return true;
}

void BM_ImportDatabaseBesideAPhotoTable(benchmark::State& state)
{
    QTemporaryDir dir;
    CExcelAccessStand x;
    x.m_filePath = dir.filePath(QStringLiteral("agency.sqlite"));
    x.m_fileType = QStringLiteral("sqlite");
    if (!writeDatabase(x.m_filePath, int(state.range(0)))) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!x.ImportFile() || x.GetImportData()->stands.size() != size_t(kStands)) {
            state.SkipWithError(x.ErrorText().toUtf8().constData());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["fileMB"] = double(QFileInfo(x.m_filePath).size()) / (1 << 20);
}
BENCHMARK(BM_ImportDatabaseBesideAPhotoTable)->ArgName("photoMB")->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithQt(argc, argv);
}
