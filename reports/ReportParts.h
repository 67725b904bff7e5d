#pragma once
// Pieces several report writers put into their pages.

#include <QString>
#include <QStringList>
#include <cstddef>

enum class ColumnPlace;
class CReportGrid;

struct TAVRO3_SpeciesStruct;
struct TAVRO3_KbSpeciesStruct;
struct TAVRO3_ObsStruct;

// The species' common name, escaped; empty for none.
QString SpeciesLabel(const TAVRO3_SpeciesStruct* species);
// "Description: <B>...</B><BR>" with line breaks as ";  "; empty for an
// empty description.
QString DescriptionLine(const QString& description);
// A stand's name, escaped, after "Stand: " unless the name says "Stand" itself.
QString StandLabel(const QString& name);
// "   <LI><A HREF="#<kind><index>"><escaped name></A></LI>" and a line feed.
QString ListItem(const char* kind, size_t index, const QString& name);
// "<A NAME="<kind><index>" ID="<kind><index>"></A>" and a line feed.
QString SectionAnchor(const char* kind, size_t index);
// The notes on a plot size the model rounds to its limits.
QString PlotSizeNotes(double plotSize);
// Stems per acre of stems on an area in acres; 0 where there is no area to
// divide by.
double PerAcre(double stems, double acres);
// A knowledgebase row as the cells a report place shows (RowColumns.h):
// species, the ranks, probabilities and coefficients; counts and ranks of
// new seedlings and root suckers only where their probability is above 0.
QStringList KnowledgebaseRowCells(const TAVRO3_KbSpeciesStruct* row, ColumnPlace place);
// Starts a grid with the knowledgebase column titles of a report place.
void StartKnowledgebaseGrid(CReportGrid* grid, ColumnPlace place);

// Starts a grid with the tally column titles of a report place.
void StartTallyGrid(CReportGrid* grid, ColumnPlace place);
// Appends a tally row as a report place shows it: the plot's name, the
// species, the counts (in the data listing nothing for none, in the debug
// report as numbers) and the sprout diameters.
void AppendTallyRow(CReportGrid* grid, const QString& plotName, const TAVRO3_ObsStruct& obs,
                    ColumnPlace place);
