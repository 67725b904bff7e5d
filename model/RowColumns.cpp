/*
 * Describes the columns of knowledgebase and treatment rows in static tables, and turns a column
 * plus a row into titles, formats, cell text or a changed member. ColumnsIn picks and orders a
 * place's columns; RowColumnText and WriteRowColumnText then apply the same visibility tests and
 * format choice to each cell. Typed text takes the opposite way: RowColumnRefusal explains and
 * SetRowColumnText stores, both reading it with ReadTextValue by the column's kind. The templates
 * are defined here, so the instantiations at the end decide which row types can be linked.
 */
#include "model/RowColumns.h"

#include "model/DataStructs.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Kb = TAVRO3_KbSpeciesStruct;

// Count and rank of new seedlings are shown and editable only while this holds, so the probability
// has to be set first.
bool seeds(const Kb& r) { return r.seedProb > 0; }
bool suckers(const Kb& r) { return r.rootProb > 0; }
// The coefficients are tested against 0 rather than for being positive, since a negative one also
// counts as set. This gates only the editing of the stump rank; its value is shown regardless.
bool stumps(const Kb& r) { return r.stumpProb > 0 || r.stumpB0 != 0 || r.stumpB1 != 0; }

// The editor and kind of a typed value.
#define TAVRO_RANK ColumnEditor::Value, ValueKind::Rank
#define TAVRO_COUNT ColumnEditor::Value, ValueKind::Count

// Titles and positions: grid, data listing, debug report, submission page.
// The submission page shows decimals to four places.
#define TAVRO_DECIMAL(kind) ColumnEditor::Value, kind, nullptr, nullptr, false, {nullptr, nullptr, nullptr, "%0.4f"}
// Entries are filled by position, so the order must follow RowColumn's fields; the macros supply
// editor and kind, and what comes after them is hasValue and editable. Titles and positions are
// indexed by ColumnPlace, and a place may order columns its own way: the stump rank is at 7 in the
// grid but at 3 on the submission page, ahead of the stump probability at 4. A stump probability
// of 0.25 has the format "%0.2f" in the grid, "%0.3f" in the listing and "%0.4f" on the submission
// page.
const RowColumn<Kb> kKb[] = {
    {&Kb::species, 0, {"Species", "Species", "Species", nullptr}, {0, 0, 0, -1},
     "species common name", nullptr, nullptr, ColumnEditor::Species},
    {&Kb::smSeedRank, 0,
     {"Small Seedling", "Small Seedlings", "Small Seedlings", "Small Seedlings"},
     {1, 1, 1, 0}, "rank for Small Seedlings (<2 ft)", "%d", "%d", TAVRO_RANK},
    {&Kb::mdSeedRank, 0,
     {"Medium Seedling", "Medium Seedlings", "Medium Seedlings", "Medium Seedlings"},
     {2, 2, 2, 1}, "rank for Medium Seedlings (2-4 ft)", "%d", "%d", TAVRO_RANK},
    {&Kb::lgSeedRank, 0,
     {"Large Seedling", "Large Seedlings", "Large Seedlings", "Large Seedlings"},
     {3, 3, 3, 2}, "rank for Large Seedlings (>4 ft and <1.5 dbh)", "%d", "%d", TAVRO_RANK},
    {&Kb::stumpProb, 0, {"Stump Prob.", "Stump probability", "Stump Prob.", "Stump probability"},
     {4, 4, 4, 4}, "stump sprout fixed sprouting probability", "%0.2f", "%0.3f", TAVRO_DECIMAL(ValueKind::Probability)},
    {&Kb::stumpB0, 0, {"Stump b0", "Stump b0", "Stump b0", "Stump b0"}, {5, 5, 5, 5},
     "stump sprout logistic coefficient b0", "%0.3f", "%0.3f", TAVRO_DECIMAL(ValueKind::Coefficient)},
    {&Kb::stumpB1, 0, {"Stump b1", "Stump b1", "Stump b1", "Stump b1"}, {6, 6, 6, 6},
     "stump sprout logistic coefficient b1", "%0.3f", "%0.3f", TAVRO_DECIMAL(ValueKind::Coefficient)},
    {&Kb::stumpRank, 0, {"Stump Rank", "Stump rank", "Stump rank", "Stump sprouts"}, {7, 7, 7, 3},
     "rank for Stump Sprouts (>1.5 dbh)", "%d", "%d", TAVRO_RANK, nullptr, stumps},
    {&Kb::seedProb, 0,
     {"New Seed. Prob.", "Seedling probability", "New Seed. Prob.", "Seedling probability"},
     {8, 8, 8, 7}, "new seedlings establishment probability", "%0.2f", "%0.3f", TAVRO_DECIMAL(ValueKind::Probability)},
    {&Kb::seedCount, 0, {"Seed. Count", "New Seedling", "New Seed. Count", "New Seedling"},
     {9, 9, 9, 8}, "new seedlings count", "%d", "%d", TAVRO_COUNT, seeds, seeds},
    {&Kb::seedRank, 0, {"Seed. Rank", "Seedling rank", "New Seed. Rank", "Seedling rank"},
     {10, 10, 10, 9}, "new seedlings rank", "%d", "%d", TAVRO_RANK, seeds, seeds},
    {&Kb::rootProb, 0,
     {"Root Sucker Prob.", "Root Sucker probability", "Root Sucker Prob.", "Root Sucker probability"},
     {11, 11, 11, 10}, "root suckers establishment probability", "%0.2f", "%0.3f", TAVRO_DECIMAL(ValueKind::Probability)},
    {&Kb::rootCount, 0,
     {"Root Sucker Count", "New Root Suckers", "Root Sucker Count", "New Root Suckers"},
     {12, 12, 12, 11}, "new root suckers count", "%d", "%d", TAVRO_COUNT, suckers, suckers},
    {&Kb::rootRank, 0,
     {"Root Sucker Rank", "Root Sucker rank", "Root Sucker Rank", "Root Sucker rank"},
     {13, 13, 13, 12}, "new root suckers rank", "%d", "%d", TAVRO_RANK, suckers, suckers},
};

#undef TAVRO_DECIMAL
#undef TAVRO_RANK

#undef TAVRO_COUNT

using Trt = TAVRO3_TreatmentStruct;

// Titles and positions: grid, data listing, debug report, (not on the
// submission page), results reports, (not in the stand summary), copy list.
// Mortalities show only above 0.
#define TAVRO_MORTALITY(member, source, gridTitle, title, listTitle, position, what)             \
    {&Trt::member, source, {gridTitle, title, title, nullptr, title, nullptr, listTitle},          \
     {position, position, position, -1, position, -1, position - 1},                             \
     "probability of mortality of " what, "%0.2f", "%0.2f", ColumnEditor::Value, ValueKind::Probability, nullptr, nullptr, true,        \
     {nullptr, nullptr, "%f", nullptr, "%0.3f"}}
// The copy list has no species title, so its mortalities start one position earlier: small
// seedlings are at 1 in the grid and at 0 there. The debug report and the copy list override the
// report format with "%f" and "%0.3f". The source links each mortality to its size class for
// ColumnOfSource.
const RowColumn<Trt> kTrt[] = {
    {&Trt::species, 0, {"Species", "Species", "Species", nullptr, "Species"}, {0, 0, 0, -1, 0},
     "Species", nullptr, nullptr},
    TAVRO_MORTALITY(smSeed, TAVRO3_SMALL_SEEDLINGS, "Sm. Seed.", "Small Seedlings", "Sm Seed", 1,
                    "Small Seedlings"),
    TAVRO_MORTALITY(mdSeed, TAVRO3_MEDIUM_SEEDLINGS, "Med. Seed.", "Medium Seedlings", "Md Seed", 2,
                    "Medium Seedlings"),
    TAVRO_MORTALITY(lgSeed, TAVRO3_LARGE_SEEDLINGS, "Lg. Seed.", "Large Seedlings", "Lg Seed", 3,
                    "Large Seedlings"),
    TAVRO_MORTALITY(stump, TAVRO3_STUMP_SPROUTS, "Stump spr.", "Stump Sprouts", "Stump", 4,
                    "Stump Sprouts"),
};
#undef TAVRO_MORTALITY

}  // namespace

// The spans only point at the tables, which live as long as the program. The extern declarations
// in the header give these constants external linkage; a const at namespace scope would otherwise
// be local to this file.
const RowColumns<Kb> kKbColumns{kKb};
const RowColumns<Trt> kTreatmentColumns{kTrt};

template <class Row>
const RowColumn<Row>* ColumnOfSource(RowColumns<Row> columns, int source)
{
    // Source 0 marks a column without a size class, so asking for 0 must give null and not the
    // first such column, which would be the species.
    for (const RowColumn<Row>& c : columns)
        if (source != 0 && c.source == source)
            return &c;
    return nullptr;
}

// The null title decides what is left out, not the position of -1. The pointers returned lead into
// the column table the span covers, so they are valid as long as that table is.
template <class Row>
std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row> columns, ColumnPlace place)
{
    const int p = int(place);
    std::vector<const RowColumn<Row>*> shown;
    for (const RowColumn<Row>& c : columns)
        if (c.titles[p])
            shown.push_back(&c);
    // Columns with equal positions keep their table order.
    std::stable_sort(shown.begin(), shown.end(), [p](const RowColumn<Row>* a, const RowColumn<Row>* b) {
        return a->positions[p] < b->positions[p];
    });
    return shown;
}

template <class Row>
QStringList ColumnTitles(RowColumns<Row> columns, ColumnPlace place)
{
    QStringList titles;
    // Goes through ColumnsIn so that title i belongs to the same column as cell i of a row laid
    // out from that list.
    for (const RowColumn<Row>* c : ColumnsIn(columns, place))
        titles.append(QString::fromUtf8(c->titles[int(place)]));
    return titles;
}

template <class Row>
double RowColumnValue(const RowColumn<Row>& column, const Row& row)
{
    // Comes before the member is looked at, because a computed column need not have one.
    if (column.computed)
        return column.computed(row);
    const RowMember<Row>& m = column.member;
    switch (m.type) {
    case FieldType::Int: return double(row.*m.integer);
    case FieldType::Double: return row.*m.decimal;
    // Species, lists and columns without a member count as 0, so a positiveOnly list column would
    // never show its text.
    default: return 0.0;
    }
}

namespace {

// The text of a format of the column tables, made once per thread and then
// handed out as the same characters each time (which the number formatter
// knows at once); asDouble: an integer format's "d" made ".0f".
QString FormatText(const char* format, bool asDouble)
{
    // A column without a format, such as the species, gives a null string and takes no cache
    // entry.
    if (!format)
        return QString();
    struct Made
    {
        const char* format;
        bool asDouble;
        QString text;
    };
    thread_local std::vector<Made> made;
    // The key is the pointer, not the characters. That holds for literals, whose content never
    // changes; a reused buffer would get the text of its earlier content. Equal literals at two
    // addresses merely take two entries.
    for (const Made& m : made)
        if (m.format == format && m.asDouble == asDouble)
            return m.text;
    QString text = QString::fromLatin1(format);
    // "%d" loses its last character and becomes "%" plus ".0f", that is "%.0f". A format with
    // another ending stays as it is.
    if (asDouble && text.endsWith(u'd')) {
        text.chop(1);
        text += QStringLiteral(".0f");
    }
    // The tables hold a few dozen formats.
    if (made.size() >= 256)
        made.clear();
    made.push_back({format, asDouble, text});
    return text;
}

// A format set for the place wins; otherwise the grid has its own and the other places share the
// report format. The result can be null.
template <class Row>
const char* FormatOf(const RowColumn<Row>& column, ColumnPlace place)
{
    if (const char* format = column.placeFormats[int(place)])
        return format;
    return place == ColumnPlace::Grid ? column.gridFormat : column.reportFormat;
}

}  // namespace

template <class Row>
QString RowColumnFormat(const RowColumn<Row>& column, ColumnPlace place)
{
    return FormatText(FormatOf(column, place), false);
}

template <class Row>
QString RowColumnValueFormat(const RowColumn<Row>& column, ColumnPlace place)
{
    // Only integer members need the change to a decimal format; a computed column already gives a
    // double.
    return FormatText(FormatOf(column, place),
                      !column.computed && column.member.type == FieldType::Int);
}

template <class Row>
QString RowColumnText(const RowColumn<Row>& column, const Row& row, ColumnPlace place)
{
    const RowMember<Row>& m = column.member;
    // The species is answered before the value tests, so hasValue and positiveOnly do not affect
    // it.
    if (m.type == FieldType::Species) {
        const TAVRO3_SpeciesStruct* s = row.*m.species;
        return s ? s->commonName : QString();
    }
    if (!RowColumnHasValue(column, row))
        return QString();
    // Written as a negated comparison so that a NaN is hidden as well as 0 and negative numbers. A
    // mortality of 0 gives an empty cell, while 0.25 goes on to be formatted.
    if (column.positiveOnly && !(RowColumnValue(column, row) > 0))
        return QString();
    const QString format = RowColumnFormat(column, place);
    // Must stay ahead of the switch, which works on the member's type and would give a computed
    // column without a member no text.
    if (column.computed)
        return FormatDouble(format, column.computed(row));
    switch (m.type) {
    case FieldType::Int: return FormatInt(format, row.*m.integer);
    case FieldType::Double: return FormatDouble(format, row.*m.decimal);
    case FieldType::DoubleList: return CTAVRO3DataStructs::FormatNumberList(&(row.*m.list));
    default: return QString();
    }
}

// Repeats the steps of RowColumnText in the same order but writes straight into out. A change to
// the tests or formats of one has to be made in the other, or a report and a grid cell could
// differ for the same row.
template <class Row>
void WriteRowColumnText(CTextOut& out, const RowColumn<Row>& column, const Row& row,
                        ColumnPlace place)
{
    const RowMember<Row>& m = column.member;
    if (m.type == FieldType::Species) {
        if (const TAVRO3_SpeciesStruct* s = row.*m.species)
            out << s->commonName;
        return;
    }
    if (!RowColumnHasValue(column, row))
        return;
    if (column.positiveOnly && !(RowColumnValue(column, row) > 0))
        return;
    const char* format = FormatOf(column, place);
    if (column.computed) {
        out.AddNumber(RowColumnFormat(column, place), column.computed(row));
        return;
    }
    switch (m.type) {
    case FieldType::Int:
        // The common "%d" is written without making a format string. The null test has to come
        // first, since strcmp may not be given a null pointer.
        if (format && std::strcmp(format, "%d") == 0)
            out.AddInt(row.*m.integer);
        else
            out << FormatInt(RowColumnFormat(column, place), row.*m.integer);
        return;
    case FieldType::Double: out.AddNumber(RowColumnFormat(column, place), row.*m.decimal); return;
    case FieldType::DoubleList: CTAVRO3DataStructs::WriteNumberList(out, row.*m.list); return;
    default: return;
    }
}

// A row without species accepts only its species cell; once that is set, the cell is locked and
// the value columns open. For a knowledgebase row with a species and seedProb 0, the seedling
// probability can be edited but its count and rank cannot until the probability is above 0.
template <class Row>
bool RowColumnEditable(const RowColumn<Row>& column, const Row& row)
{
    const bool hasSpecies = column.member.type == FieldType::Species;
    const bool rowHasSpecies = row.species != nullptr;
    if (!rowHasSpecies)
        return hasSpecies;
    if (hasSpecies || column.editor == ColumnEditor::None)
        return false;
    return !column.editable || column.editable(row);
}

template <class Row>
QString RowColumnRefusal(const RowColumn<Row>& column, QStringView text)
{
    // An empty result here means there is nothing to explain, not that the text can be stored:
    // SetRowColumnText returns false for such a column, and also where hasValue fails, which is
    // not looked at here.
    if (column.editor != ColumnEditor::Value)
        return QString();
    return ValueRefusal(column.kind, ReadTextValue(column.kind, text.trimmed()));
}

// Every test comes before the write, so a false return leaves the row as it was. hasValue is asked
// of the row's present state, so when several cells are set in turn, seedProb must go in before
// seedCount and seedRank; the grid order has it first. The column's editable test is not
// consulted, which leaves it to the caller.
template <class Row>
bool SetRowColumnText(const RowColumn<Row>& column, Row* row, QStringView text)
{
    const RowMember<Row>& m = column.member;
    if (column.editor != ColumnEditor::Value || !RowColumnHasValue(column, *row))
        return false;
    const CellValue value = ReadTextValue(column.kind, text.trimmed());
    if (!value.Plain())
        return false;
    switch (m.type) {
    case FieldType::Int:
        // A diameter list or free text is not a number, so a column pairing such a kind with a
        // numeric member is refused rather than stored.
        if (column.kind == ValueKind::DiameterList || column.kind == ValueKind::Text)
            return false;
        row->*m.integer = value.Int();
        return true;
    case FieldType::Double:
        if (column.kind == ValueKind::DiameterList || column.kind == ValueKind::Text)
            return false;
        // An empty value that counts as plain resets the member to 0.0.
        row->*m.decimal = value.empty ? 0.0 : value.number;
        return true;
    case FieldType::DoubleList:
        // Only the diameter list kind is taken to fill value.list; with another kind the row's
        // list would be overwritten by something not read as one.
        if (column.kind != ValueKind::DiameterList)
            return false;
        row->*m.list = value.list;
        return true;
    default: return false;
    }
}

// Callers see only declarations in the header, so a function template added to this file needs a
// line here as well, or its use elsewhere fails at link time. RowColumnHasValue is absent because
// the header defines it.
#define TAVRO_ROW_COLUMNS_FOR(Row)                                                          \
    template const RowColumn<Row>* ColumnOfSource(RowColumns<Row>, int);                    \
    template std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row>, ColumnPlace);    \
    template QStringList ColumnTitles(RowColumns<Row>, ColumnPlace);                        \
    template double RowColumnValue(const RowColumn<Row>&, const Row&);                      \
    template QString RowColumnFormat(const RowColumn<Row>&, ColumnPlace);                  \
    template QString RowColumnValueFormat(const RowColumn<Row>&, ColumnPlace);             \
    template QString RowColumnText(const RowColumn<Row>&, const Row&, ColumnPlace);         \
    template void WriteRowColumnText(CTextOut&, const RowColumn<Row>&, const Row&, ColumnPlace); \
    template bool RowColumnEditable(const RowColumn<Row>&, const Row&);                     \
    template QString RowColumnRefusal(const RowColumn<Row>&, QStringView);                  \
    template bool SetRowColumnText(const RowColumn<Row>&, Row*, QStringView);

// A further row type needs its own line here. Kb and Trt are the aliases from the unnamed
// namespace, so the instantiations are for the structs behind them.
TAVRO_ROW_COLUMNS_FOR(Kb)
TAVRO_ROW_COLUMNS_FOR(TAVRO3_ObsStruct)
TAVRO_ROW_COLUMNS_FOR(Trt)
