#include "reports/KeywordExport.h"

#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "platform/TextUtil.h"
#include "platform/Version.h"
#include "reports/StandResultsTable.h"
#include "variants/VariantTable.h"

#include <QCoreApplication>

namespace {

// Line breaks of a description as ";  ", so it stays on one comment line.
QString OneLine(QString text)
{
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView(";  "));
    text.replace(u'\n', QLatin1StringView(";  "));
    text.replace(u'\r', QLatin1StringView(";  "));
    return text;
}

QString DateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

}  // namespace

KeywordFileEnvironment CurrentKeywordFileEnvironment()
{
    KeywordFileEnvironment env;
    env.now = QDateTime::currentDateTime();
    env.programPath = QCoreApplication::applicationFilePath();
    env.programVersion = CVersionInfo().GetVersionString();
    env.programFileTime = GetProgramFileTime();
    return env;
}

QString GetKeywordFileText(TAVRO3_StandStruct* stand, const JYR_VariantStruct* variant,
                           const QString& documentPath, const KeywordFileEnvironment& env)
{
    if (!stand || !stand->knowledgebase || !variant)
        return QString();
    CTAVRO3DataStructs::RunStand(stand);
    const TAVRO3_KnowledgebaseStruct* kb = stand->knowledgebase;

    QString s = QStringLiteral("COMMENT\n");
    const QTime time = env.now.time();
    s += QStringLiteral("This keyword component file was created by TAVRO-3 on ") +
         DateText(env.now.date()) +
         QString::asprintf(" at %02d:%02d:%02d\n", time.hour(), time.minute(), time.second());
    s += QStringLiteral("Program executable: ") + env.programPath + u'\n';
    s += QStringLiteral("Version: ") + env.programVersion + u'\n';
    s += QStringLiteral("Compile date: ") + DateText(env.programFileTime.date()) + u'\n';
    s += u'\n';
    if (!documentPath.isEmpty())
        s += QStringLiteral("TAVRO file: ") + documentPath + u'\n';
    if (!stand->name.isEmpty())
        s += QStringLiteral("Stand: ") + stand->name + u'\n';
    if (!stand->description.isEmpty())
        s += QStringLiteral("Stand description: ") + OneLine(stand->description) + u'\n';
    s += QStringLiteral("Stand tally date: ") + stand->tallyDate + u'\n';
    s += QStringLiteral("Stand plot size: ") + FormatDouble(QStringLiteral("%f"), stand->plotSize) +
         QStringLiteral(" acres\n");
    s += QStringLiteral("Knowledgebase: ") + kb->name + u'\n';
    if (!kb->description.isEmpty())
        s += QStringLiteral("Knowledgebase description: ") + OneLine(kb->description) + u'\n';
    s += QStringLiteral("JYR variant: ") + variant->name + QStringLiteral(" (") + variant->code +
         QStringLiteral(")\n");
    s += u'\n';

    {
        CGridCtrlPlus grid;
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
        const JYR_VariantSpeciesStruct* found =
            JYR_VariantStruct::FindSpeciesByPlants(variant, species->symbol);
        if (found && found->symbol == species->symbol)
            continue;
        inexact += QStringLiteral("   - ") + species->commonName + QStringLiteral(" (") +
                   species->symbol + QStringLiteral(")  ");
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
    s += QStringLiteral("END\n\n");

    const QString& date = stand->tallyDate;
    s += QStringLiteral("Compute            1\n_Year = ") + date.right(4) + QStringLiteral("\nEnd\n");
    s += QStringLiteral("IF                 0\nyear eq _Year\nThen\nEstab\n"
                        "Sprout             0    Parms(All, 0., 0., 0., 999.)\n");
    for (const auto& r : stand->results) {
        const double spa = ResultStemsPerAcre(*r);
        const QString code = GetVariantSpeciesCode(r->species, variant);
        if (spa < kKeywordMinimumSpa || code.isEmpty())
            continue;
        s += QStringLiteral("Natural            1    Parms(") + code + QStringLiteral(", ") +
             FormatDouble(QStringLiteral("%f"), spa) + QStringLiteral(", 100., 2., . , 0)\n");
    }
    s += QStringLiteral("End\nEndif\n");
    return s;
}
