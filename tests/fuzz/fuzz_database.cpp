// Reads arbitrary bytes as a database file (SQLite through its library, or Access
// through libmdb, as the first bytes say) with the tables and columns of the
// data-entry import. No crash, no hang; a table that does not open says why.

#include "exchange/access/AccessRecordset.h"
#include "exchange/access/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// One table to ask the file for. The two lists run in parallel: types[i] is the declared type of
// names[i], so they must stay equal in length and order.
struct TableLayout
{
    const char* table;
    QStringList names;
    QStringList types;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tavro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tavro-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("input.sqlite"));
    {
        // The block ends the life of f, which closes and flushes it, so the database library opens
        // a complete file. Truncate drops the tail of a longer previous input.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(bytes), qint64(size));
    }
    static const TableLayout layouts[] = {
        {"SETTINGS", {"Version", "Created by", "Single stand"}, {"string", "string", "boolean"}},
        {"SPECIES", {"Symbol", "Numeric"}, {"string", "integer"}},
        {"Stand", {"STAND", "Stand name", "Plot size (acres)"}, {"integer", "string", "double"}},
        {"Plots", {"PLOT", "Species", "Small seedling", "Sprout DBHs"}, {"integer", "string", "integer", "string"}},
        {"INSTRUCTIONS", {"Instructions"}, {"memo"}},
    };

    CDatabase db;
    // Refusing the bytes is a normal outcome; only a refusal with an empty error text aborts.
    if (!db.Open(path, false, true)) {
        if (db.GetError().isEmpty())
            std::abort();
        return 0;
    }
    for (const TableLayout& layout : layouts) {
        CAccessRecordset rs(QString(), QString::fromLatin1(layout.table), layout.names, layout.types, &db);
        // A table that does not open must give a reason too, but the remaining layouts are still
        // tried.
        if (!rs.OpenChecked()) {
            if (rs.GetLastError().isEmpty())
                std::abort();
            continue;
        }
        // The row cap bounds the work per table even if damaged data never reaches an end.
        for (int row = 0; !rs.IsEOF() && row < 100000; ++row) {
            // Each column is read in all three ways whatever its declared type, so "Stand name"
            // also goes through the number conversions.
            for (const QString& name : layout.names) {
                rs.GetInt(name, 0);
                rs.GetDouble(name, 0);
                // The reported length may exceed the text but not fall short: 5 characters with a
                // length of 4 aborts.
                if (rs.GetString(name, QString()).size() > rs.GetTextLength(name))
                    std::abort();
            }
            rs.MoveNext();
        }
    }
    return 0;
}
