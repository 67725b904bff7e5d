#pragma once
// How the columns of a row kind are shown: the title in each place that shows
// them, the format of their values and the editor that changes them. The
// members are those of the row tables (RowFields.h).
//
//   for (const RowColumn<TAVRO3_KbSpeciesStruct>* c : ColumnsIn(kKbColumns, ColumnPlace::Grid))
//       grid.SetItemText(r, i++, RowColumnText(*c, row, ColumnPlace::Grid));

#include "model/RowFields.h"

#include <QString>
#include <span>
#include <vector>

// The places that show a row kind's columns.
enum class ColumnPlace {
    Grid,        // the module's editing grid
    Listing,     // the data-listing report
    Debug,       // the run's debug report
    Submission,  // the knowledgebase submission page
};
inline constexpr int kColumnPlaceCount = 4;

enum class ColumnEditor {
    None,     // not edited in place
    Species,  // a species name or code, only while the row has no species
    Int,      // the leading integer of the text
    Decimal,  // the leading decimal of the text; not-a-number and infinity refused
    List,     // a list of numbers
};

template <class Row>
struct RowColumn
{
    RowMember<Row> member;  // none: a column of the row's owner (the tally's plot)
    // Title and position in each place; a null title: not shown there.
    const char* titles[kColumnPlaceCount];
    int positions[kColumnPlaceCount];
    const char* hint;          // the grid's status-bar text for the column
    const char* gridFormat;    // the value in the grid
    const char* reportFormat;  // the value in reports
    ColumnEditor editor = ColumnEditor::None;
    bool (*hasValue)(const Row&) = nullptr;  // null: always; else the value shows only while true
    bool (*editable)(const Row&) = nullptr;  // null: always, for a row with species
};

template <class Row>
using RowColumns = std::span<const RowColumn<Row>>;

extern const RowColumns<TAVRO3_KbSpeciesStruct> kKbColumns;
extern const RowColumns<TAVRO3_ObsStruct> kObsColumns;

// The columns a place shows, in its order.
template <class Row>
std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row> columns, ColumnPlace place);

// The column's titles in a place, in its order.
template <class Row>
QStringList ColumnTitles(RowColumns<Row> columns, ColumnPlace place);

// The value of a number column as a double (integers converted).
template <class Row>
double RowColumnValue(const RowColumn<Row>& column, const Row& row);

// Whether the column shows a value for the row.
template <class Row>
bool RowColumnHasValue(const RowColumn<Row>& column, const Row& row)
{
    return !column.hasValue || column.hasValue(row);
}

// The cell text in a place: the species' common name as it stands, a number in
// the place's format, a list as the number-list text, nothing where the
// column has no value for the row (or no member).
template <class Row>
QString RowColumnText(const RowColumn<Row>& column, const Row& row, ColumnPlace place);

// Whether a grid cell of the column may be edited for the row.
template <class Row>
bool RowColumnEditable(const RowColumn<Row>& column, const Row& row);

// Sets a number column from an editor's text; false (the row unchanged)
// where the editor refuses the text or the column has no value for the row.
template <class Row>
bool SetRowColumnText(const RowColumn<Row>& column, Row* row, QStringView text);
