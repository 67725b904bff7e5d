// Reads arbitrary bytes as a document file: no crash, no hang, and what was
// read saves and reads back to the same bytes.

#include "model/DataFile.h"
#include "model/DataStructs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using Data = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // In memory where there is such a file system: every save syncs its file.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tavro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tavro-fuzz-XXXXXX"));
    static const QString first = dir.filePath(QStringLiteral("first.tavro3"));
    static const QString second = dir.filePath(QStringLiteral("second.tavro3"));

    // Reused: the reader empties stands and knowledgebases, and the species
    // codes a file leaves do not change what the two saves compare.
    static Data data(CTAVRO3DataStructs::Create());
    static Data again(CTAVRO3DataStructs::Create());
    ReadProblems problems;
    ReadDataFileBytes(data.get(), QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size)),
                      &problems);
    if (!CTAVRO3DataStructs::WriteDataFile(data.get(), first))
        std::abort();

    if (!CTAVRO3DataStructs::ReadDataFile(again.get(), first))
        std::abort();
    if (!CTAVRO3DataStructs::WriteDataFile(again.get(), second))
        std::abort();
    if (readAll(first) != readAll(second)) {
        std::fprintf(stderr, "a second save differs from the first\n");
        std::abort();
    }
    return 0;
}
