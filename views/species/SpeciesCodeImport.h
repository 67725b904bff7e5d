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
    // Fills data with the codes an import copies (the file's over the
    // built-in ones it starts with, unless the file says its codes are all
    // there are); counts: the codes the file itself names.
    bool (*read)(const QString& path, CTAVRO3DataStructs* data, SpeciesCodeCounts* counts);
};
// The readers by extension (with the view: they are its own readers).
std::span<const SpeciesCodeFileType> SpeciesCodeFileTypes();
