/*
 * Fills a grid with a stand's results as the last run left them and looks up the species codes of
 * a variant for it. The species rows are written first; the grid then derives the percent column
 * and the sums from them, so those steps depend on the rows being complete.
 */
#include "reports/StandResultsTable.h"

#include "grid/table/GridTable.h"
#include "model/Records.h"
#include "model/StemSources.h"
#include "reports/ReportParts.h"
#include "variants/VariantTable.h"

QString GetVariantSpeciesCode(const TAVRO3_SpeciesStruct* species, const JYR_VariantStruct* variant)
{
    if (!species || !variant)
        return QString();
    // Each lookup is tried only if the one before found nothing, so a match by symbol wins over
    // one by genus.
    const JYR_VariantSpeciesStruct* found =
        JYR_VariantStruct::FindSpeciesByPlants(variant, species->symbol);
    if (!found)
        found = JYR_VariantStruct::FindSpeciesByGenus(variant, species->scientificName);
    if (!found)
        found = JYR_VariantStruct::FindSpeciesByCategory(variant, QString(), QString());
    return found ? found->alphaCode : QString();
}

double ResultStemsPerAcre(const TAVRO3_StandResultsStruct& r)
{
    // The plots and their size belong to the owning stand, so a result without an owner counts as
    // 0.
    const TAVRO3_StandStruct* stand = r.owner;
    if (!stand)
        return 0.0;
    return PerAcre(ResultStemTotal(r), double(stand->plots.size()) * stand->plotSize);
}

int FillStandResultsTable(CGridTable* grid, const TAVRO3_StandStruct* stand,
                          const QString& perAcreTitle, const JYR_VariantStruct* variant)
{
    const QString f0 = QStringLiteral("%0.0f");
    const QString f2 = QStringLiteral("%0.2f");
    QStringList titles = {QStringLiteral("Species")};
    if (variant)
        titles << QStringLiteral("Symbol") << QStringLiteral("Spp Code");
    titles << QStringLiteral("Plot Count") << QStringLiteral("Stem Count") << perAcreTitle
           << QStringLiteral("Percent");
    // The two variant columns push the numbers to the right: columns 3 to 6 with a variant, 1 to 4
    // without.
    const int plotCol = variant ? 3 : 1;
    const int stemCol = plotCol + 1;
    const int spaCol = plotCol + 2;
    const int percentCol = plotCol + 3;

    grid->DeleteAllItems();
    grid->SetColumnCount(int(titles.size()));
    grid->SetRowCount(1);
    grid->SetFixedRowCount(1);
    for (int c = 0; c < titles.size(); ++c)
        grid->SetItemText(0, c, titles[c]);

    const int plots = stand ? int(stand->plots.size()) : 0;
    if (stand) {
        for (const auto& r : stand->results) {
            const int row = grid->AppendRow();
            const TAVRO3_SpeciesStruct* species = r->species;
            grid->SetItemText(row, 0, species ? species->commonName : QString());
            if (variant) {
                grid->SetItemText(row, 1, species ? species->symbol : QString());
                grid->SetItemText(row, 2, GetVariantSpeciesCode(species, variant));
            }
            grid->SetItemValue(row, plotCol, f0, double(r->tallyPlots.size()));
            grid->SetItemValue(row, stemCol, f2, ResultStemTotal(*r));
            grid->SetItemValue(row, spaCol, f2, ResultStemsPerAcre(*r));
        }
    }
    // Taken before the TOTALS row is appended, so that row is not summed into itself. With three
    // species, last is 3 and totals is 4.
    const int last = grid->GetRowCount() - 1;
    const int totals = grid->AppendRow();
    grid->SetItemText(totals, 0, QStringLiteral("TOTALS"));
    grid->SetItemValue(totals, plotCol, f0, double(plots));
    if (last >= 1) {
        // The percentages must be filled in before the sums, because the summed range ends with
        // the percent column.
        grid->ColumnPercentOfTotal(percentCol, spaCol, 1, last, f2);
        grid->ColumnStatistics(QStringLiteral("sum"), stemCol, percentCol, 1, last, totals, f2);
    } else {
        // Without species rows there is no range to sum, so the zeros are written directly.
        for (int c = stemCol; c <= percentCol; ++c)
            grid->SetItemValue(totals, c, f2, 0.0);
    }
    return totals;
}
