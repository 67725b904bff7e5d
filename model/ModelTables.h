#pragma once
// The built-in tables of model/data, compiled into the program.

#include <QByteArrayView>
#include <QLatin1StringView>

namespace ModelTables {
// Bytes of data/<baseName>.tsv; empty when there is no such table.
QByteArrayView EmbeddedTable(QLatin1StringView baseName);
}  // namespace ModelTables
