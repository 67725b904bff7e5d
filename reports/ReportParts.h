#pragma once
// Pieces several report writers put into their pages.

#include <QString>
#include <QStringList>

struct TAVRO3_SpeciesStruct;
struct TAVRO3_KbSpeciesStruct;

// The species' common name, escaped; empty for none.
QString SpeciesLabel(const TAVRO3_SpeciesStruct* species);
// "Description: <B>...</B><BR>" with line breaks as ";  "; empty for an
// empty description.
QString DescriptionLine(const QString& description);
// The notes on a plot size the model rounds to its limits.
QString PlotSizeNotes(double plotSize);
// Stems per acre of stems on an area in acres; 0 where there is no area to
// divide by.
double PerAcre(double stems, double acres);
// A knowledgebase row as fourteen cells: species, the ranks, probabilities
// and coefficients; counts and ranks of new seedlings and root suckers only
// where their probability is above 0.
QStringList KnowledgebaseRowCells(const TAVRO3_KbSpeciesStruct* row);
