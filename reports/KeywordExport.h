#pragma once
// The keyword component file (".kcp") that carries a stand's predicted
// regeneration into the growth simulator: a comment block saying where the
// numbers come from, the results as a text table, and the keywords that
// establish the regeneration in the year of the stand's tally.

#include "reports/StandResultsTable.h"  // GetVariantSpeciesCode

#include <QDateTime>
#include <QString>
#include <QStringList>

struct TAVRO3_SpeciesStruct;
struct TAVRO3_StandStruct;
struct JYR_VariantStruct;

// Stands with fewer stems per acre of a species get no keyword for it.
constexpr double kKeywordMinimumSpa = 5.0;

// What the comment block says of the program and the moment of writing.
struct KeywordFileEnvironment
{
    QDateTime now;            // the time the file is made
    QString programPath;      // full path of the running program file
    QString programVersion;   // "%d.%d.%d.%d"
    QDateTime programFileTime; // last write of the program file
};

// The running program and the current local time.
KeywordFileEnvironment CurrentKeywordFileEnvironment();

// The file text; empty without stand, knowledgebase or variant. Runs the
// model for the stand. documentPath is empty for a document never saved.
// Every text of the comment block stays on its line (line breaks as ";  ").
// *lostFields (optional) gets the fields whose characters the 8-bit file
// cannot hold and that are written as "?".
QString GetKeywordFileText(TAVRO3_StandStruct* stand, const JYR_VariantStruct* variant,
                           const QString& documentPath, const KeywordFileEnvironment& env,
                           QStringList* lostFields = nullptr);

// The warning after writing a file whose fields lost characters; empty
// without fields.
QString KeywordFileLostMessage(const QStringList& lostFields);
