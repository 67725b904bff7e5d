#pragma once
// What the views take from a ZOL-3 data file ("zol3").
//
// Stand view, file import: ImportZol3Stands(importData, path) adds one stand
// per stand of the file to the import data object (a fresh data object
// carrying the document's species codes); the caller shows "Could not open
// file" when the file is not read.
//
// Species-codes view, code import: ImportZol3SpeciesCodes(data, path) sets
// the codes of data's species from the file's plant list; the view shows its
// problems.

#include "import/ImportProblems.h"
#include "import/SpeciesCodeCounts.h"

#include <QByteArrayView>
#include <QString>

class CTAVRO3DataStructs;
struct ZOL3_FileStruct;

// Headless cores. A failed read adds nothing; errors then begin with
// "Could not open file", followed by what was wrong when more is known.
ReadProblems ImportZol3Stands(CTAVRO3DataStructs* data, const QString& path);
ReadProblems ImportZol3StandsBytes(CTAVRO3DataStructs* data, QByteArrayView bytes);
// *counts (optional) gets the codes of each kind the file gives.
ReadProblems ImportZol3SpeciesCodes(CTAVRO3DataStructs* data, const QString& path,
                                      SpeciesCodeCounts* counts = nullptr);

// The stands of a file record that has been read, added to data.
void AddZol3Stands(const ZOL3_FileStruct* file, CTAVRO3DataStructs* data);
// Each plant's upper-cased user code given to the species its symbol finds:
// as numeric code when all decimal digits, else as mnemonic code. Digits too
// many for a numeric code are skipped with a warning that names the line.
ReadProblems ApplyZol3SpeciesCodes(const ZOL3_FileStruct* file, CTAVRO3DataStructs* data,
                                     SpeciesCodeCounts* counts = nullptr);
