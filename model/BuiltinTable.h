#pragma once
// A parsed built-in table of model/data, parsed once on first use.

#include "platform/Tsv.h"

// The table data/<baseName>.tsv; an empty table when it is missing or malformed.
const TsvTable& BuiltinTable(const char* baseName);
