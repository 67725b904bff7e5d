#pragma once
// Pieces several report writers put into their pages.

#include "grid/table/GridSort.h"
#include "platform/TextUtil.h"
#include "reports/ReportTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <utility>
#include <vector>

enum class ColumnPlace;
class CReportGrid;
class CTextOut;
struct ReportEnvironment;

struct TAVRO3_SpeciesStruct;
struct TAVRO3_KbSpeciesStruct;
struct TAVRO3_ObsStruct;
struct TAVRO3_TreatmentStruct;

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

// The tally table of a report place, its columns from the tally's column
// table, written row by row through a report table writer.
class CTallyTableWriter
{
public:
    // Writes the table's start, its caption and the titles.
    CTallyTableWriter(CTextOut& out, const ReportEnvironment& env, ColumnPlace place,
                      const QString& caption);
    // A row as the place shows it: the plot's name, the species, the counts
    // (in the data listing nothing for none, in the debug and results reports
    // as numbers aligned right) and the sprout diameters.
    void Row(const QString& plotName, const TAVRO3_ObsStruct& obs);
    // The listing's row for a plot without observations: the plot's name and
    // a note, in the header colour.
    void EmptyPlotRow(const QString& plotName);
    // Writes the table's end.
    void End() { m_table.End(); }

private:
    CReportTableWriter m_table;
    ColumnPlace m_place;
    // The format of each column's numbers.
    const std::vector<QString>& m_formats;
    // The bytes of the plot's name, made once for its rows: the name is
    // held, so the same data are the same text.
    QString m_plotName;
    QByteArray m_plotBytes;
    int m_plotLost = 0;
};

// The order in which CReportGrid::SortByValues leaves rows holding these
// values, each shown as its text (rows whose texts are the same are not
// swapped): the grid's own quicksort, so that equal values come out in the
// same order. Indices of the rows, first to last.
std::vector<size_t> GridOrderByValues(const std::vector<double>& values,
                                      const std::vector<QString>& texts, bool ascending);
// The same, with whether rows i and j show the same text told by sameText(i, j).
template <class SameText>
std::vector<size_t> GridOrderByValues(const std::vector<double>& values, const SameText& sameText,
                                      bool ascending)
{
    std::vector<size_t> order(values.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const int last = int(order.size()) - 1;
    if (last < 1)
        return order;
    GridQuickSort(
        0, last, [&](int row) { return values[order[size_t(row)]]; },
        [&](int row, double pivot) {
            const double v = values[order[size_t(row)]];
            const int r = v < pivot ? -1 : (v > pivot ? 1 : 0);
            return ascending ? r : -r;
        },
        [&](int i, int j) { return sameText(order[size_t(i)], order[size_t(j)]); },
        [&](int i, int j) { std::swap(order[size_t(i)], order[size_t(j)]); });
    return order;
}

// Starts a grid with the treatment column titles of a report place.
void StartTreatmentGrid(CReportGrid* grid, ColumnPlace place);
// Sets a grid row to a treatment as a report place shows it: the species and
// the mortalities above 0.
void SetTreatmentCells(CReportGrid* grid, int row, const TAVRO3_TreatmentStruct& treatment,
                       ColumnPlace place);
