// Reads arbitrary bytes as a workbook: every worksheet into a table of the
// size the data-entry import reads. No crash, no hang, bounded memory.

#include "platform/xlsx/XlsxReader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    XlsxLimits limits;
    limits.maxPartSize = 8 << 20;
    limits.maxTotalSize = 32 << 20;
    CXlsxReader reader(limits);
    if (!reader.OpenData(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)))) {
        if (reader.Error().isEmpty())
            std::abort();   // a refusal always says why
        return 0;
    }
    for (const QString& name : reader.WorksheetNames()) {
        reader.ReadWorksheet(name, 1001, 30, [](int row, int col, const QString& text) {
            if (row < 0 || row >= 1001 || col < 0 || col >= 30 || text.isEmpty())
                std::abort();
        });
    }
    return 0;
}
