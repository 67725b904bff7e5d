#include "model/BuiltinTable.h"

#include "model/ModelTables.h"

#include <QHash>

const TsvTable& BuiltinTable(const char* baseName)
{
    static QHash<QByteArray, TsvTable> cache;
    auto it = cache.find(baseName);
    if (it == cache.end()) {
        TsvTable table;
        if (!ParseTsv(ModelTables::EmbeddedTable(QLatin1StringView(baseName)), &table))
            table = TsvTable();
        it = cache.insert(baseName, std::move(table));
    }
    return it.value();
}
