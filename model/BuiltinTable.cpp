#include "model/BuiltinTable.h"

#include "model/ModelTables.h"

#include <map>

const TsvTable& BuiltinTable(const char* baseName)
{
    // A node-based map: the references handed out stay valid as tables are added.
    static std::map<QByteArray, TsvTable> cache;
    auto it = cache.find(baseName);
    if (it == cache.end()) {
        TsvTable table;
        if (!ParseTsv(ModelTables::EmbeddedTable(QLatin1StringView(baseName)), &table))
            table = TsvTable();
        it = cache.emplace(baseName, std::move(table)).first;
    }
    return it->second;
}
