#pragma once
// Pieces several report writers put into their pages.

#include <QString>

struct TAVRO3_SpeciesStruct;

// The species' common name, escaped; empty for none.
QString SpeciesLabel(const TAVRO3_SpeciesStruct* species);
// "Description: <B>...</B><BR>" with line breaks as ";  "; empty for an
// empty description.
QString DescriptionLine(const QString& description);
// The notes on a plot size the model rounds to its limits.
QString PlotSizeNotes(double plotSize);
