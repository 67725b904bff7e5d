/*
 * Turns row records into file text and back into orderly values by walking column tables, so the
 * row functions name no record member themselves. Each table pairs a field list, which fixes
 * order, type, grouping and clamp, with name rules that map lower-cased column names to members.
 * The functions loop over one of these lists and, where values are touched, switch on the member's
 * type to pick the matching member pointer. Column lists and rows skip retired columns and choose
 * separators by the same group test, which keeps a heading aligned with its rows.
 */
#include "model/RowFields.h"

#include "model/ColumnNames.h"
#include "model/Probability.h"

#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace {

using Kb = TAVRO3_KbSpeciesStruct;
using Obs = TAVRO3_ObsStruct;
using Trt = TAVRO3_TreatmentStruct;

using namespace column_names;

// An empty member marks a retired column, here germRank. Neighbours sharing a group number are
// joined by "," and a change of number gives ", ", so reordering entries or renumbering groups
// changes the file's text.
constexpr RowField<Kb> kKbFields[] = {
    {u"species", 0, &Kb::species},
    {u"germRank", 1, {}},
    {u"smSeedRank", 1, &Kb::smSeedRank, FieldClamp::Rank},
    {u"mdSeedRank", 1, &Kb::mdSeedRank, FieldClamp::Rank},
    {u"lgSeedRank", 1, &Kb::lgSeedRank, FieldClamp::Rank},
    {u"stumpRank", 2, &Kb::stumpRank, FieldClamp::Rank},
    {u"stumpProb", 2, &Kb::stumpProb, FieldClamp::Percent},
    {u"stumpB0", 2, &Kb::stumpB0, FieldClamp::None},
    {u"stumpB1", 2, &Kb::stumpB1, FieldClamp::None},
    {u"seedCount", 3, &Kb::seedCount, FieldClamp::Count},
    {u"seedRank", 3, &Kb::seedRank, FieldClamp::Rank},
    {u"seedProb", 3, &Kb::seedProb, FieldClamp::Percent},
    {u"rootCount", 4, &Kb::rootCount, FieldClamp::Count},
    {u"rootRank", 4, &Kb::rootRank, FieldClamp::Rank},
    {u"rootProb", 4, &Kb::rootProb, FieldClamp::Percent},
};

// The seedling-rank columns also set the new-seedling rank ("seed" and
// "rank"); the later seedRank column sets it last.
constexpr ColumnRule<Kb> kKbRules[] = {
    {speciesName, &Kb::species},
    {sapSmall, &Kb::smSeedRank},
    {sapMedium, &Kb::mdSeedRank},
    {sapLarge, &Kb::lgSeedRank},
    {seedSmall, &Kb::smSeedRank},
    {seedMedium, &Kb::mdSeedRank},
    {seedLarge, &Kb::lgSeedRank},
    {[](QStringView n) {
         // The exclusions matter because a name may pass several rules: without them "stumpprob"
         // would set the rank as well as the probability.
         return has(n, u"stump") && !has(n, u"prob") && !has(n, u"b0") && !has(n, u"b1");
     },
     &Kb::stumpRank},
    {[](QStringView n) { return has(n, u"stump") && has(n, u"prob"); }, &Kb::stumpProb},
    {[](QStringView n) { return has(n, u"stump") && has(n, u"b0"); }, &Kb::stumpB0},
    {[](QStringView n) { return has(n, u"stump") && has(n, u"b1"); }, &Kb::stumpB1},
    {[](QStringView n) { return has(n, u"seed") && has(n, u"count"); }, &Kb::seedCount},
    {[](QStringView n) { return has(n, u"seed") && has(n, u"rank"); }, &Kb::seedRank},
    {[](QStringView n) { return has(n, u"seed") && has(n, u"prob"); }, &Kb::seedProb},
    {[](QStringView n) { return has(n, u"root") && has(n, u"count"); }, &Kb::rootCount},
    {[](QStringView n) { return has(n, u"root") && has(n, u"rank"); }, &Kb::rootRank},
    {[](QStringView n) { return has(n, u"root") && has(n, u"prob"); }, &Kb::rootProb},
};

// Mortalities are stored as given; the run holds them within 0 to 1.
constexpr RowField<Trt> kTrtFields[] = {
    {u"species", 0, &Trt::species},
    {u"germ", 1, {}},
    {u"smSeed", 1, &Trt::smSeed, FieldClamp::Probability},
    {u"mdSeed", 1, &Trt::mdSeed, FieldClamp::Probability},
    {u"lgSeed", 1, &Trt::lgSeed, FieldClamp::Probability},
    {u"stump", 1, &Trt::stump, FieldClamp::Probability},
};

// The sapling and seedling tests of a size lead to the same member, so a column named either way
// sets that size's mortality.
constexpr ColumnRule<Trt> kTrtRules[] = {
    {speciesName, &Trt::species},
    {sapSmall, &Trt::smSeed},
    {sapMedium, &Trt::mdSeed},
    {sapLarge, &Trt::lgSeed},
    {seedSmall, &Trt::smSeed},
    {seedMedium, &Trt::mdSeed},
    {seedLarge, &Trt::lgSeed},
    {[](QStringView n) { return has(n, u"stump"); }, &Trt::stump},
};

// A rank of 12 becomes 8 and a count of -3 becomes 0. Clamps meant for decimals fall to the
// default and leave an integer as it is.
int clampInt(FieldClamp clamp, int v)
{
    switch (clamp) {
    case FieldClamp::Rank: return std::clamp(v, 0, 8);
    case FieldClamp::Count: return std::max(v, 0);
    default: return v;
    }
}

double clampDouble(FieldClamp clamp, double v)
{
    switch (clamp) {
    // 45 becomes 0.45, and 250 becomes 2.5 and is then held to 1. Exactly 1 is not divided, so it
    // means certainty, not one percent. The result never exceeds 1, so repairing a row again does
    // not divide a second time.
    case FieldClamp::Percent: return ClampProbability(v > 1 ? v / 100 : v);
    // No division here: a mortality of 45 becomes 1, not 0.45.
    case FieldClamp::Probability: return ClampProbability(v);
    default: return v;
    }
}

}  // namespace

const RowTable<Kb> kKbRowTable{u"Knowledgebase fields", u"Knowledgebase field delimiter",
                               kKbFields, kKbRules};
const RowTable<Trt> kTreatmentRowTable{u"Treatment fields", u"Treatment field delimiter",
                                       kTrtFields, kTrtRules};

namespace {
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}
}  // namespace

// Uses the same format and the same zero for non-finite values as writeRow, so a value shown alone
// matches its text in a row.
QString RowDecimalText(double value)
{
    return FormatDouble(QStringLiteral("%f"), finiteOrZero(value));
}

template <class Row>
QString ColumnListText(const RowTable<Row>& table, bool withRetired)
{
    QString text;
    int group = 0;
    for (const RowField<Row>& f : table.fields) {
        // Skipping comes before the separator and the group update, so a retired column leaves no
        // trace. The knowledgebase list starts "species, smSeedRank,mdSeedRank", or "species,
        // germRank,smSeedRank" with retired columns.
        if (f.retired() && !withRetired)
            continue;
        if (!text.isEmpty())
            text += f.group == group ? QStringLiteral(",") : QStringLiteral(", ");
        text += QStringView(f.name);
        group = f.group;
    }
    return text;
}

namespace {

// The row's text on out: a CStringOut, or the byte sink itself so that its
// calls are not virtual.
template <class Row, class Out>
void writeRow(Out& out, const RowTable<Row>& table, const Row& row)
{
    const QString decimal = QStringLiteral("%f");
    int group = 0;
    // A flag, since the output may already hold earlier text and an empty first column must still
    // be followed by its separator.
    bool first = true;
    for (const RowField<Row>& f : table.fields) {
        if (f.retired())
            continue;
        if (!first)
            out.Add(f.group == group ? QLatin1StringView(",") : QLatin1StringView(", "));
        first = false;
        group = f.group;
        const RowMember<Row>& m = f.member;
        switch (m.type) {
        case FieldType::Species:
            // Without a species the column is empty but keeps its place: the row then starts with
            // ", ".
            if (const TAVRO3_SpeciesStruct* s = row.*m.species)
                out.Add(QStringView(s->symbol));
            break;
        case FieldType::Int: out.AddInt(row.*m.integer); break;
        case FieldType::Double: out.AddNumber(decimal, finiteOrZero(row.*m.decimal)); break;
        case FieldType::DoubleList: {
            const DoubleList& list = row.*m.list;
            // Diameters 10 and 12.5 give "10.000000;12.500000"; an empty list leaves an empty
            // column.
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0)
                    out.Add(QStringView(kRowListDelimiter));
                out.AddNumber(decimal, finiteOrZero(list[i]));
            }
            break;
        }
        case FieldType::None: break;
        }
    }
}

}  // namespace

template <class Row>
void WriteRowText(CTextOut& out, const RowTable<Row>& table, const Row& row)
{
    // Both branches use the one writeRow template, so a change to the row format reaches either
    // kind of output.
    if (CByteSink* bytes = out.Bytes())
        writeRow(*bytes, table, row);
    else
        writeRow(out, table, row);
}

template <class Row>
void AppendRowText(QString* text, const RowTable<Row>& table, const Row& row)
{
    CStringOut out;
    // Swapping lends the caller's string to the output and back without copying its text. No
    // separator is put before the row's first column, so the caller adds any line break between
    // rows.
    out.text.swap(*text);
    writeRow(out, table, row);
    text->swap(out.text);
}

// The pointers refer to the table's own rules and stay valid as long as those do. A name that
// passes no rule gives an empty vector.
template <class Row>
std::vector<const ColumnRule<Row>*> ColumnRules(const RowTable<Row>& table, QStringView lowerName)
{
    std::vector<const ColumnRule<Row>*> rules;
    for (const ColumnRule<Row>& rule : table.rules)
        if (rule.matches(lowerName))
            rules.push_back(&rule);
    return rules;
}

template <class Row>
void CopyRowValues(const RowTable<Row>& table, Row* target, const Row& source)
{
    for (const RowField<Row>& f : table.fields) {
        const RowMember<Row>& m = f.member;
        switch (m.type) {
        case FieldType::Int: target->*m.integer = source.*m.integer; break;
        case FieldType::Double: target->*m.decimal = source.*m.decimal; break;
        case FieldType::DoubleList: target->*m.list = source.*m.list; break;
        // The target keeps its own species, so one species' values can be given to another's row.
        case FieldType::Species:
        case FieldType::None: break;
        }
    }
}

// Decimals are compared exactly, so a row holding a NaN decimal differs even from itself. Species
// are compared by pointer, not by symbol.
template <class Row>
bool SameRowValues(const RowTable<Row>& table, const Row& a, const Row& b)
{
    for (const RowField<Row>& f : table.fields) {
        const RowMember<Row>& m = f.member;
        bool same = true;
        switch (m.type) {
        case FieldType::Int: same = a.*m.integer == b.*m.integer; break;
        case FieldType::Double: same = a.*m.decimal == b.*m.decimal; break;
        case FieldType::DoubleList: same = a.*m.list == b.*m.list; break;
        case FieldType::Species: same = a.*m.species == b.*m.species; break;
        case FieldType::None: break;
        }
        if (!same)
            return false;
    }
    return true;
}

template <class Row>
void RepairRow(const RowTable<Row>& table, Row* row)
{
    for (const RowField<Row>& f : table.fields) {
        const RowMember<Row>& m = f.member;
        switch (m.type) {
        case FieldType::Int: row->*m.integer = clampInt(f.clamp, row->*m.integer); break;
        case FieldType::Double: row->*m.decimal = clampDouble(f.clamp, row->*m.decimal); break;
        case FieldType::DoubleList:
            if (f.clamp == FieldClamp::Diameters) {
                for (double& d : row->*m.list) {
                    // Changes the list in place: -12.5 becomes 12.5, while zero and NaN fail the
                    // test and stay.
                    if (d < 0)
                        d = std::fabs(d);
                }
            }
            break;
        case FieldType::Species:
        case FieldType::None: break;
        }
    }
}

// The header only declares these templates, so other source files link to the instances made here.
// A row function added to the header needs its line in this macro.
#define TAVRO_ROW_FIELDS_FOR(Row)                                                              \
    template QString ColumnListText(const RowTable<Row>&, bool);                               \
    template void AppendRowText(QString*, const RowTable<Row>&, const Row&);                   \
    template void WriteRowText(CTextOut&, const RowTable<Row>&, const Row&);                   \
    template std::vector<const ColumnRule<Row>*> ColumnRules(const RowTable<Row>&, QStringView); \
    template void CopyRowValues(const RowTable<Row>&, Row*, const Row&);                       \
    template bool SameRowValues(const RowTable<Row>&, const Row&, const Row&);                 \
    template void RepairRow(const RowTable<Row>&, Row*);

// The short names are aliases, so these instances are for the record types themselves. A further
// row kind needs its own line here.
TAVRO_ROW_FIELDS_FOR(Kb)
TAVRO_ROW_FIELDS_FOR(Obs)
TAVRO_ROW_FIELDS_FOR(Trt)
