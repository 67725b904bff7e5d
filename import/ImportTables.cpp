#include "import/ImportTables.h"

#include <QByteArray>
#include <map>

namespace ImportTables {

const TsvTable& Table(const char* baseName)
{
    // Node-based: references handed out stay valid as tables are added.
    static std::map<QByteArray, TsvTable> cache;
    auto it = cache.find(baseName);
    if (it == cache.end()) {
        TsvTable table;
        if (!ParseTsv(EmbeddedTable(QLatin1StringView(baseName)), &table))
            table = TsvTable();
        it = cache.emplace(baseName, std::move(table)).first;
    }
    return it->second;
}

}  // namespace ImportTables
