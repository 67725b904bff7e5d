/*
 * Builds the keyword file as one string in two parts: a comment block closed by END, then the
 * keywords that act on the simulation. GetKeywordFileText runs the model before anything else is
 * read, because the table, the list of inexact matches and the Natural lines all draw on the
 * stand's results. Texts such as the stand name pass through OneLine and then LostFields, which
 * records by field name what the 8-bit file cannot hold. One SPA limit decides both which species
 * are checked for a match and which get a keyword. Writing the file is left to the caller.
 */
#include "reports/KeywordExport.h"

#include "grid/table/GridTable.h"
#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"
#include "reports/ReportKit.h"
#include "reports/StandResultsTable.h"
#include "variants/VariantTable.h"

#include <QCoreApplication>

namespace {

// Line breaks as ";  ", so a text stays on its one comment line: a line
// "END" would end the comment and make the rest keywords.
QString OneLine(QString text)
{
    // The pair goes first so that it gives one separator; taken singly, "a\r\nb" would become "a;
    // ;  b".
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView(";  "));
    text.replace(u'\n', QLatin1StringView(";  "));
    text.replace(u'\r', QLatin1StringView(";  "));
    return text;
}

QString DateText(const QDate& date)
{
    // An invalid date gives an empty text, so its label is written with nothing after it. Valid
    // dates put the month first, padded to two digits: the fifth of March starts with "03/05/".
    if (!date.isValid())
        return QString();
    return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

// Names the fields whose characters the 8-bit file cannot hold.
class LostFields
{
public:
    explicit LostFields(QStringList* fields) : m_fields(fields) {}

    // The text, noting the field when it loses characters.
    const QString& operator()(const QString& text, const char* field)
    {
        // A field that is already listed is not encoded again, so its name appears once. With a
        // null list the text passes through unchecked.
        if (m_fields && !m_fields->contains(QLatin1StringView(field))) {
            int lost = 0;
            EncodeAnsi(text, &lost);
            if (lost > 0)
                m_fields->append(QLatin1StringView(field));
        }
        // This is the caller's own argument, often a temporary from OneLine, so the result must be
        // used or copied within the same statement.
        return text;
    }

private:
    QStringList* m_fields;
};

}  // namespace

KeywordFileEnvironment CurrentKeywordFileEnvironment()
{
    // The clock and the program's details are collected here and passed in, so the text builder
    // works from given values.
    KeywordFileEnvironment env;
    env.now = QDateTime::currentDateTime();
    env.programPath = QCoreApplication::applicationFilePath();
    env.programVersion = CVersionInfo().GetVersionString();
    env.programFileTime = GetProgramFileTime();
    return env;
}

QString GetKeywordFileText(TAVRO3_StandStruct* stand, const JYR_VariantStruct* variant,
                           const QString& documentPath, const KeywordFileEnvironment& env,
                           QStringList* lostFields)
{
    // Cleared ahead of the early return, so a reused list cannot show fields from an earlier file.
    if (lostFields)
        lostFields->clear();
    if (!stand || !stand->knowledgebase || !variant)
        return QString();
    LostFields note(lostFields);
    // Must precede the table and the loops below, which read the results.
    CTAVRO3DataStructs::RunStand(stand);
    const TAVRO3_KnowledgebaseStruct* kb = stand->knowledgebase;

    QString s = QStringLiteral("COMMENT\n");
    const QTime time = env.now.time();
    s += QStringLiteral("This keyword component file was created by TAVRO-3 on ") +
         DateText(env.now.date()) +
         QString::asprintf(" at %02d:%02d:%02d\n", time.hour(), time.minute(), time.second());
    s += QStringLiteral("Program executable: ") +
         note(OneLine(env.programPath), "Program executable") + u'\n';
    s += QStringLiteral("Version: ") + env.programVersion + u'\n';
    s += QStringLiteral("Compile date: ") + DateText(env.programFileTime.date()) + u'\n';
    s += u'\n';
    if (!documentPath.isEmpty())
        s += QStringLiteral("TAVRO file: ") + note(OneLine(documentPath), "TAVRO file") + u'\n';
    if (!stand->name.isEmpty())
        s += QStringLiteral("Stand: ") + note(OneLine(stand->name), "Stand name") + u'\n';
    if (!stand->description.isEmpty())
        s += QStringLiteral("Stand description: ") +
             note(OneLine(stand->description), "Stand description") + u'\n';
    // Kept in a variable because the keywords further down take the year from the same text.
    const QString date = OneLine(stand->tallyDate);
    s += QStringLiteral("Stand tally date: ") + note(date, "Stand tally date") + u'\n';
    s += QStringLiteral("Stand plot size: ") + FormatDouble(QStringLiteral("%f"), stand->plotSize) +
         QStringLiteral(" acres\n");
    s += QStringLiteral("Knowledgebase: ") + note(OneLine(kb->name), "Knowledgebase name") + u'\n';
    if (!kb->description.isEmpty())
        s += QStringLiteral("Knowledgebase description: ") +
             note(OneLine(kb->description), "Knowledgebase description") + u'\n';
    s += QStringLiteral("JYR variant: ") + note(OneLine(variant->name), "JYR variant name") +
         QStringLiteral(" (") + note(OneLine(variant->code), "JYR variant code") +
         QStringLiteral(")\n");
    s += u'\n';

    {
        // The block ends the grid's life as soon as its text has been taken.
        CGridTable grid;
        FillStandResultsTable(&grid, stand, QStringLiteral("SPA"), variant);
        s += grid.GetTextTable(QStringLiteral("TAVRO results:"));
    }

    s += QStringLiteral("Species with SPA below ") +
         FormatDouble(QStringLiteral("%0.02f"), kKeywordMinimumSpa) +
         QStringLiteral(" will be ignored\n");

    QString inexact;
    for (const auto& r : stand->results) {
        const TAVRO3_SpeciesStruct* species = r->species;
        if (!species || ResultStemsPerAcre(*r) < kKeywordMinimumSpa)
            continue;
        // The lookup counts as exact only when the symbol it returns equals the species' own. A
        // missing record or one with another symbol puts the species on the list.
        const JYR_VariantSpeciesStruct* found =
            JYR_VariantStruct::FindSpeciesByPlants(variant, species->symbol);
        if (found && found->symbol == species->symbol)
            continue;
        inexact += QStringLiteral("   - ") + species->commonName + QStringLiteral(" (") +
                   species->symbol + QStringLiteral(")  ");
        // The code comes from the same function as in the Natural lines below, so the note names
        // the species that the keyword will stand for.
        const JYR_VariantSpeciesStruct* used =
            JYR_VariantStruct::FindSpeciesByAlpha(variant, GetVariantSpeciesCode(species, variant));
        if (used)
            inexact += QStringLiteral("using ") + used->commonName + QStringLiteral(" (") +
                       used->alphaCode + QStringLiteral(")  ");
        else
            inexact += QStringLiteral("no match found");
        inexact += u'\n';
    }
    if (!inexact.isEmpty())
        s += QStringLiteral("The following species did not have exact matches in the ") +
             variant->name + QStringLiteral(" variant\n") + inexact;
    // Closes the comment block. Everything meant for a reader has to be added before this line,
    // since what follows is taken as keywords.
    s += QStringLiteral("END\n\n");

    // The year is the last four characters of the tally date, so the date text has to end with it:
    // a date ending in "/1998" sets _Year to 1998.
    s += QStringLiteral("Compute            1\n_Year = ") + date.right(4) + QStringLiteral("\nEnd\n");
    // The condition limits the establishment keywords to the year set above. Both Estab and IF
    // stay open until the End and Endif after the loop.
    s += QStringLiteral("IF                 0\nyear eq _Year\nThen\nEstab\n"
                        "Sprout             0    Parms(All, 0., 0., 0., 999.)\n");
    for (const auto& r : stand->results) {
        const double spa = ResultStemsPerAcre(*r);
        const QString code = GetVariantSpeciesCode(r->species, variant);
        // A result of exactly 5.0 stems per acre is kept and 4.99 is dropped. Without a variant
        // code there is nothing to name in the keyword, so the species gets no line.
        if (spa < kKeywordMinimumSpa || code.isEmpty())
            continue;
        // The species code and the stems per acre are the parts that vary; "%f" writes 12.5 as
        // 12.500000.
        s += QStringLiteral("Natural            1    Parms(") + code + QStringLiteral(", ") +
             FormatDouble(QStringLiteral("%f"), spa) + QStringLiteral(", 100., 2., . , 0)\n");
    }
    s += QStringLiteral("End\nEndif\n");
    return s;
}

QString KeywordFileLostMessage(const QStringList& lostFields)
{
    return LostCharactersMessage(
        QStringLiteral("The keyword component file was written, but some characters cannot be "
                       "stored in it and were written as \"?\" in these fields:"),
        lostFields);
}
