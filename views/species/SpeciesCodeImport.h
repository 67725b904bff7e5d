#pragma once
// Where the species-code import reads from: one reader per file extension.

#include "import/SpeciesCodeCounts.h"

#include <QString>
#include <span>

class CTAVRO3DataStructs;

// A reader of species codes by extension (compared without case).
struct SpeciesCodeFileType
{
    const char* extension;
    bool (*read)(const QString& path, CTAVRO3DataStructs* data, SpeciesCodeCounts* counts);
    // The file's codes are all a species keeps after an import (a document
    // file); else a species the file does not name keeps the built-in code.
    bool wholeSet;
};
// The readers by extension (with the view: they are its own readers).
std::span<const SpeciesCodeFileType> SpeciesCodeFileTypes();
