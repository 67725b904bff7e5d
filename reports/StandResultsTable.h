#pragma once
// The results table of one stand: a row per species result in the order the
// last run left them, stems and stems per acre with each species' share, and
// a TOTALS row. The model-run view shows it and the keyword component file
// writes it as text.

#include <QString>

class CGridTable;
struct TAVRO3_StandStruct;
struct TAVRO3_StandResultsStruct;
struct JYR_VariantStruct;
struct TAVRO3_SpeciesStruct;

// The species' two-letter code in the growth simulator's variant: by PLANTS
// symbol, else by genus, else the variant's generic species; empty when none fits.
QString GetVariantSpeciesCode(const TAVRO3_SpeciesStruct* species, const JYR_VariantStruct* variant);

// Stems per acre of a result: its stems over the stand's plots times their size.
double ResultStemsPerAcre(const TAVRO3_StandResultsStruct& result);

// Empties grid and fills it from the stand's results (the stand is not run):
// one fixed row with "Species", [variant only: "Symbol", "Spp Code"],
// "Plot Count", "Stem Count", perAcreTitle, "Percent". Returns the TOTALS row.
int FillStandResultsTable(CGridTable* grid, const TAVRO3_StandStruct* stand,
                          const QString& perAcreTitle, const JYR_VariantStruct* variant);
