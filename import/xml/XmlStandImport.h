#pragma once
// The older XML stand file ("xml"): one stand element with plot elements
// holding one species element per tally row, read into one new stand of an
// import data object (a fresh data object carrying the document's species
// codes; the caller then copies stands into the document and frees it).
//
// The stand view's import calls ImportXmlStand(importData, path) for an
// "xml" file and shows the problems; a parse error names its line.

#include "import/ImportProblems.h"

#include <QByteArrayView>
#include <QString>

class CTAVRO3DataStructs;

struct XmlStandImportResult : ReadProblems
{
    bool parseError = false;  // errors hold the parse error box's text
};

// Headless core. Any parse result but 0 (warnings 1 and 2 included) and a
// count beyond what the file can hold fail the read: the stand it created is
// removed again, so data is left as it was.
XmlStandImportResult ImportXmlStand(CTAVRO3DataStructs* data, const QString& path);
// The file's bytes already in memory; path only names the file in messages.
XmlStandImportResult ImportXmlStandBytes(CTAVRO3DataStructs* data, QByteArrayView bytes,
                                         const QString& path);
