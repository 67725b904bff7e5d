// Imports arbitrary bytes as a filled data-entry workbook and as a data-entry
// database: no crash, no hang; a failed import says why, and one that
// succeeds made no more records than the budget allows.

#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/DataStructs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qint64 kBudget = 20000;

void importAs(const QString& path, const QString& type, const uint8_t* bytes, size_t size)
{
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    CExcelAccessStand x;
    x.m_filePath = path;
    x.m_fileType = type;
    x.m_recordBudget = kBudget;
    ReadProblems problems;
    const bool ok = type == u"xlsx" ? x.ImportExcel(&problems) : x.ImportAccess(&problems);
    if (!ok) {
        if (problems.errors.size() != 1)
            std::abort();
        return;
    }
    qint64 records = 0;
    for (const auto& stand : x.GetImportData()->stands) {
        records += qint64(stand->plots.size());
        for (const auto& plot : stand->plots)
            records += qint64(plot->observations.size());
    }
    // Each tally row came from a row read; each plot from a row read or the budget.
    if (records > 2 * kBudget)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_dataentry";
    static char* argv[] = {name, nullptr};
    // The import needs no windows: a core application.
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tavro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tavro-fuzz-XXXXXX"));
    importAs(dir.filePath(QStringLiteral("input.xlsx")), QStringLiteral("xlsx"), bytes, size);
    importAs(dir.filePath(QStringLiteral("input.sqlite")), QStringLiteral("sqlite"), bytes, size);
    return 0;
}
