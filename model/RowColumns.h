#pragma once
// How the columns of a row kind are shown: the title in each place that shows
// them, the format of their values and the editor that changes them. The
// members are those of the row tables (RowFields.h).
//
//   for (const RowColumn<TAVRO3_KbSpeciesStruct>* c : ColumnsIn(kKbColumns, ColumnPlace::Grid))
//       grid.SetItemText(r, i++, RowColumnText(*c, row, ColumnPlace::Grid));

#include "model/CellValue.h"
#include "model/RowFields.h"

#include <QString>

class CTextOut;
#include <span>
#include <vector>

// The places that show a row kind's columns.
enum class ColumnPlace {
    Grid,        // the module's editing grid
    Listing,     // the data-listing report
    Debug,       // the run's debug report
    Submission,  // the knowledgebase submission page
    Results,     // the stand results reports
    Summary,     // the stand summary's stem counts by size class
    CopyList,    // the treatment copy dialog's account of a stand's treatments
};
inline constexpr int kColumnPlaceCount = 7;

enum class ColumnEditor {
    None,     // not edited in place
    Species,  // a species name or code, only while the row has no species
    Value,    // a value of the column's kind, read by the one conversion
};

template <class Row>
struct RowColumn
{
    RowMember<Row> member = {};  // none: a column of the row's owner (the tally's plot)
    // The size class (a TAVRO3_SourceType) whose stems a tally column counts
    // or a treatment column kills; 0 for none.
    int source = 0;
    // Title and position in each place; a null title: not shown there.
    const char* titles[kColumnPlaceCount] = {};
    int positions[kColumnPlaceCount] = {};
    const char* hint = nullptr;          // the grid's status-bar text for the column
    // Formats are literals: their texts are made once per address.
    const char* gridFormat = nullptr;    // the value in the grid
    const char* reportFormat = nullptr;  // the value in reports
    ColumnEditor editor = ColumnEditor::None;
    ValueKind kind = ValueKind::Text;  // what a typed or pasted value must be
    bool (*hasValue)(const Row&) = nullptr;  // null: always; else the value shows only while true
    bool (*editable)(const Row&) = nullptr;  // null: always, for a row with species
    bool positiveOnly = false;  // a number shows only above 0
    const char* placeFormats[kColumnPlaceCount] = {};  // where set, the format in that place
    double (*computed)(const Row&) = nullptr;  // a number worked out from a row without a member
    // The column in the document file, for a table that keeps its file
    // columns beside its shown ones (RowFields.h): its name (null: not in the
    // file), group and clamp. A file column without a member is retired.
    const char16_t* fileKey = nullptr;
    int fileGroup = 0;
    FieldClamp clamp = FieldClamp::None;
};

template <class Row>
using RowColumns = std::span<const RowColumn<Row>>;

extern const RowColumns<TAVRO3_KbSpeciesStruct> kKbColumns;
extern const RowColumns<TAVRO3_ObsStruct> kObsColumns;
extern const RowColumns<TAVRO3_TreatmentStruct> kTreatmentColumns;

// The column that counts or kills the stems of a size class; null for none.
template <class Row>
const RowColumn<Row>* ColumnOfSource(RowColumns<Row> columns, int source);

// The columns a place shows, in its order.
template <class Row>
std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row> columns, ColumnPlace place);

// The column's titles in a place, in its order.
template <class Row>
QStringList ColumnTitles(RowColumns<Row> columns, ColumnPlace place);

// The value of a number column as a double (integers converted; a computed
// column's number).
template <class Row>
double RowColumnValue(const RowColumn<Row>& column, const Row& row);

// Whether the column shows a value for the row.
template <class Row>
bool RowColumnHasValue(const RowColumn<Row>& column, const Row& row)
{
    return !column.hasValue || column.hasValue(row);
}

// The format of the column's numbers in a place.
template <class Row>
QString RowColumnFormat(const RowColumn<Row>& column, ColumnPlace place);

// The format of the column's number in a place as a decimal's: an integer
// column's "%d" is "%.0f", for a cell that holds its value as a number.
template <class Row>
QString RowColumnValueFormat(const RowColumn<Row>& column, ColumnPlace place);

// The cell text in a place: the species' common name as it stands, a number in
// the place's format, a list as the number-list text, nothing where the
// column has no value for the row (or no member) and, for a positive-only
// column, for a number of 0 or below.
template <class Row>
QString RowColumnText(const RowColumn<Row>& column, const Row& row, ColumnPlace place);
// The same text written into out.
template <class Row>
void WriteRowColumnText(CTextOut& out, const RowColumn<Row>& column, const Row& row,
                        ColumnPlace place);

// Whether a grid cell of the column may be edited for the row.
template <class Row>
bool RowColumnEditable(const RowColumn<Row>& column, const Row& row);

// Why a typed or pasted text is refused for a value column ("'0,5' is not a
// whole number ..."); empty when the column takes it.
template <class Row>
QString RowColumnRefusal(const RowColumn<Row>& column, QStringView text);

// Sets a value column from a typed or pasted text, read by the column's kind;
// false (the row unchanged) where the text is not plainly a value of the
// kind or the column has no value for the row.
template <class Row>
bool SetRowColumnText(const RowColumn<Row>& column, Row* row, QStringView text);
