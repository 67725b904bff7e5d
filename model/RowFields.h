#pragma once
// The columns of the document's three row kinds, one table each:
// knowledgebase rows (kKbRowTable), tally rows (kObsRowTable) and treatment
// rows (kTreatmentRowTable). Whatever shows, writes, reads, copies or repairs
// a row goes through its table, so a column is named once; how a column is
// shown (titles, formats, editors) is in RowColumns.h beside it. The tally's
// file columns are read from its one column table (TallyColumns.cpp).
//
// table.fields lists the columns in file order. A column has its name in the
// document file, the member of the record it holds (and so its type), its
// group (the file joins the columns of a group with "," and groups with
// ", ") and the clamp that repairs it. A retired column has no member: files
// older than 1.1.0 list it, nothing writes it.
//
// table.rules say which members a column name sets, tested on the
// lower-cased name in the table's order: other programs and older files name
// their columns differently, and one name may set several members. The
// document reader uses them on the file's column list, the treatment
// operations on their column words.
//
//   for (const RowField<TAVRO3_ObsStruct>& f : kObsRowTable.fields)
//       if (!f.retired()) ...                    // a grid column, a report column
//   ColumnListText(kKbRowTable)                  // "species, smSeedRank,..."
//   AppendRowText(&line, kKbRowTable, row)       // "QURU, 1,2,3, ..."
//   CopyRowValues(kKbRowTable, &target, source)  // every value but the species
//   RepairRow(kKbRowTable, &row)                 // every column's clamp

#include "model/Records.h"

#include <QString>
#include <QStringView>
#include <span>
#include <vector>

class CTextOut;

enum class FieldType { None, Species, Int, Double, DoubleList };

// How repairing a row holds a column's value in range.
enum class FieldClamp {
    None,         // any value
    Rank,         // 0 to 8
    Count,        // 0 and above
    Percent,      // above 1 read as a percentage (divided by 100), then 0 to 1
    Probability,  // 0 to 1; not a number counts as 0
    Diameters,    // each negative diameter becomes its absolute value
};

// A member of a row record, of whichever type it is.
template <class Row>
struct RowMember
{
    FieldType type = FieldType::None;
    TAVRO3_SpeciesStruct* Row::*species = nullptr;
    int Row::*integer = nullptr;
    double Row::*decimal = nullptr;
    DoubleList Row::*list = nullptr;

    constexpr RowMember() = default;
    constexpr RowMember(TAVRO3_SpeciesStruct* Row::*m) : type(FieldType::Species), species(m) {}
    constexpr RowMember(int Row::*m) : type(FieldType::Int), integer(m) {}
    constexpr RowMember(double Row::*m) : type(FieldType::Double), decimal(m) {}
    constexpr RowMember(DoubleList Row::*m) : type(FieldType::DoubleList), list(m) {}
    bool operator==(const RowMember&) const = default;
};

template <class Row>
struct RowField
{
    const char16_t* name;   // column name in the file
    int group;              // the species column is group 0
    RowMember<Row> member;  // none for a retired column
    FieldClamp clamp = FieldClamp::None;

    bool retired() const { return member.type == FieldType::None; }
};

// What a column that passes a rule does to the rule's member.
enum class ColumnUse {
    Set,          // its value replaces the member's
    Add,          // its integer is added to the member
    AddAfterRow,  // its integer is added once all columns of the row are read
};

template <class Row>
struct ColumnRule
{
    bool (*matches)(QStringView lowerName);
    RowMember<Row> member;  // the species member marks the species column
    ColumnUse use = ColumnUse::Set;
};

template <class Row>
struct RowTable
{
    const char16_t* listKey;       // heading key of the column list
    const char16_t* delimiterKey;  // heading key of the column delimiter
    std::span<const RowField<Row>> fields;
    std::span<const ColumnRule<Row>> rules;
};

extern const RowTable<TAVRO3_KbSpeciesStruct> kKbRowTable;
extern const RowTable<TAVRO3_ObsStruct> kObsRowTable;
extern const RowTable<TAVRO3_TreatmentStruct> kTreatmentRowTable;

// What the file writes between the columns of a row, and between the
// diameters of a tally row's list.
inline constexpr char16_t kRowDelimiter[] = u",";
inline constexpr char16_t kRowListDelimiter[] = u";";

// The column list the file's heading holds; with the retired columns, the
// list that files older than 1.1.0 stand for.
template <class Row>
QString ColumnListText(const RowTable<Row>& table, bool withRetired = false);

// Appends one row as the file holds it: the species' symbol (nothing without
// a species), integers "%d", decimals "%f", a list's decimals joined by ";".
template <class Row>
void AppendRowText(QString* text, const RowTable<Row>& table, const Row& row);
// The same on an output, straight to bytes when it is a byte sink.
template <class Row>
void WriteRowText(CTextOut& out, const RowTable<Row>& table, const Row& row);

// The rules a lower-case column name passes, in the table's order.
template <class Row>
std::vector<const ColumnRule<Row>*> ColumnRules(const RowTable<Row>& table, QStringView lowerName);

// Copies every column's value but the species.
template <class Row>
void CopyRowValues(const RowTable<Row>& table, Row* target, const Row& source);

// Whether two rows hold the same species and values.
template <class Row>
bool SameRowValues(const RowTable<Row>& table, const Row& a, const Row& b);

// Holds every column's value in range by its clamp.
template <class Row>
void RepairRow(const RowTable<Row>& table, Row* row);

// A decimal as the file writes it: "%f"; a value that is not finite as the 0
// it would read back as.
QString RowDecimalText(double value);
