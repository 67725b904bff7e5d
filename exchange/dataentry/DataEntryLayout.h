#pragma once
// The data-entry workbook's and database's tables and their columns, for the
// template writers, both readers and the wizard's preview.

#include "model/CellValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace dataentry {

inline constexpr char16_t kStandTable[] = u"Stand";
inline constexpr char16_t kPlotsTable[] = u"Plots";
inline constexpr char16_t kSpeciesTable[] = u"SPECIES";
inline constexpr char16_t kSettingsTable[] = u"SETTINGS";

// A column of the Plots table, in the table's order.
enum class PlotField { Stand, Plot, Species, Germinants, Small, Medium, Large, Dbhs };

struct PlotColumn
{
    PlotField field;
    const char16_t* name;
    const char16_t* type;  // of the database column
    ValueKind kind;        // what a cell of it holds
};

// STAND only in a file of several stands; Germinants only in files older
// than 1.1.0 (the readers add them to the small seedlings).
inline constexpr PlotColumn kPlotColumns[] = {
    {PlotField::Stand, u"STAND", u"integer", ValueKind::Index},
    {PlotField::Plot, u"PLOT", u"integer", ValueKind::Index},
    {PlotField::Species, u"Species", u"string", ValueKind::Text},
    {PlotField::Germinants, u"Germinants", u"integer", ValueKind::Count},
    {PlotField::Small, u"Small seedling", u"integer", ValueKind::Count},
    {PlotField::Medium, u"Medium seedling", u"integer", ValueKind::Count},
    {PlotField::Large, u"Large seedling", u"integer", ValueKind::Count},
    {PlotField::Dbhs, u"Sprout DBHs", u"string", ValueKind::DiameterList},
};

inline QString PlotColumnName(PlotField field)
{
    return QString::fromUtf16(kPlotColumns[int(field)].name);
}

inline ValueKind PlotColumnKind(PlotField field)
{
    return kPlotColumns[int(field)].kind;
}

// The Plots columns a file holds, and their database types.
QStringList PlotColumnNames(bool multiple, bool germinants = false);
QStringList PlotColumnTypes(bool multiple, bool germinants = false);
// The column a header names (NamesAlike); null for any other text.
const PlotColumn* PlotColumnNamed(QStringView header);

// A column of the Stand table, in the table's order.
enum class StandField { Stand, Name, Description, PlotSize, PlotCount };

// The column's name; the plot size's names its unit.
QString StandColumnName(StandField field, const QString& unit);
// What a cell of the column holds.
ValueKind StandColumnKind(StandField field);
// The Stand columns of a file of several stands (with STAND) or of one (the
// labels down the first column of the worksheet), and their database types.
QStringList StandColumnNames(bool multiple, const QString& unit);
QStringList StandColumnTypes(bool multiple);

}  // namespace dataentry
