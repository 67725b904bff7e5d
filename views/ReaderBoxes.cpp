/*
 * Runs each importer and turns its errors and warnings into message boxes, returning whether the
 * file was read. The knowledgebase and XML readers leave the showing and the verdict to
 * ShowReadProblems; the ZOL3 and NEK7 readers choose their boxes themselves through
 * ShowProblemList.
 */
#include "views/ReaderBoxes.h"

#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3Import.h"
#include "platform/ProblemsBox.h"

bool ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data)
{
    // Null data ends the read before the file is touched, and no box appears.
    if (!data)
        return false;
    return ShowReadProblems(
        ImportOldKb(data, path),
        ProblemsBox(QStringLiteral("ERRORS: \n\n"))
            .Footer(QStringLiteral("\nThese must be resolved before the file can be imported.")),
        ProblemsBox(QStringLiteral("WARNINGS: \n\n")).Cap(25));
}

bool ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    return ShowReadProblems(ImportKbFlatFile(data, path), ProblemsBox().Joined(),
                            ProblemsBox(QStringLiteral("WARNINGS: \n\n"))
                                .Cap(10)
                                .Footer(u'\n' + KbFlatFormatHelp()));
}

bool ReadXmlStandFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    const XmlStandImportResult r = ImportXmlStand(data, path);
    // The error box must be chosen after the import, because only the result tells a parse error
    // from other errors.
    const ProblemsBox errors =
        r.parseError ? ProblemsBox(QString(), Msg::Ok | Msg::IconError)
                           .Joined()
                           .Caption(QStringLiteral("XML Parsing error"))
                     : ProblemsBox(QStringLiteral("ERROR: \n\n"), Msg::Ok | Msg::IconError);
    return ShowReadProblems(r, errors, ProblemsBox(QStringLiteral("WARNING: \n\n")).Bullet(QString()));
}

namespace {

// Shared by the ZOL3 and NEK7 readers, so a change to the cap affects both.
ProblemsBox StandValueWarnings()
{
    return ProblemsBox(QStringLiteral("WARNINGS: \n\n")).Cap(25);
}

}  // namespace

bool ReadZol3StandFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    const ReadProblems p = ImportZol3Stands(data, path);
    // On failure only the errors are shown; warnings gathered by then are dropped.
    if (!p.ok()) {
        ShowProblemList(p.errors, ProblemsBox().Joined());
        return false;
    }
    // What was read with a word: the values that were not plainly what
    // their column holds.
    ShowProblemList(p.warnings, StandValueWarnings());
    return true;
}

bool ReadNek7StandFile(const QString& path, CTAVRO3DataStructs* data)
{
    const VarnekReadResult result = CVarnek7File::ImportNek7Stand(path, data);
    // At most one kind of message appears: errors come before a refusal, and warnings show only
    // for a file that was read. The return value follows result.read alone, whichever box was
    // shown.
    if (!result.errors.isEmpty())
        ShowProblemList(result.errors, ProblemsBox(QStringLiteral("ERROR:\n")).NoLineFeeds());
    else if (!result.refusal.isEmpty())
        ShowProblemList({result.refusal}, ProblemsBox().Joined());
    else if (result.read)
        ShowProblemList(result.warnings, StandValueWarnings());
    return result.read;
}

void ShowVarnekNotOpened(const ReadProblems& problems)
{
    ShowProblemList(problems.errors, ProblemsBox().Joined());
}
