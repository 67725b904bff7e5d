#pragma once
// The built-in tables of import/data, compiled into the program.

#include "platform/Tsv.h"

#include <QByteArrayView>
#include <QLatin1StringView>

namespace ImportTables {
// Bytes of data/<baseName>.tsv; empty when there is no such table.
QByteArrayView EmbeddedTable(QLatin1StringView baseName);
// The parsed table, parsed once; an empty table when missing or malformed.
const TsvTable& Table(const char* baseName);
}  // namespace ImportTables
