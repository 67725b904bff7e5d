#pragma once
// The older knowledgebase files, each read into one new knowledgebase of an
// import data object (a fresh data object carrying the document's species
// codes; the view then offers its knowledgebases for copying).
//
// Knowledgebase view, import: a "qkb" file goes to ImportOldKb(data, path),
// every other file but the document's own to ImportKbFlatFile(data, path).
// They show nothing: problems name the file and, where one is known, the line.

#include "import/ImportProblems.h"

#include <QString>
#include <QStringList>

#include <span>

class CTAVRO3DataStructs;

// The fact file ("qkb"): one fact per line. Rows are stored as read, without
// repair. With any error the new knowledgebase is removed again.
ReadProblems ImportOldKb(CTAVRO3DataStructs* data, const QString& path);
ReadProblems ImportOldKbLines(CTAVRO3DataStructs* data, const QStringList& lines);
// Species names of the fact file are lower-cased and then, row by row in this
// order, a name that contains a row's text becomes the row's name.
struct QkbSynonym
{
    const char16_t* contains;
    const char16_t* name;
};
std::span<const QkbSynonym> QkbSynonyms();

// The ASCII file: one line per species, a species code and 14 numbers; each
// accepted line gives a repaired row. The knowledgebase is named after the
// file (its name after the last "/" or "\"), also when no line is accepted.
ReadProblems ImportKbFlatFile(CTAVRO3DataStructs* data, const QString& path);
ReadProblems ImportKbFlatLines(CTAVRO3DataStructs* data, const QStringList& lines,
                                 const QString& name);
// What the ASCII file must hold, told under its warnings.
QString KbFlatFormatHelp();
