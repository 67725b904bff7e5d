#include "model/RowColumns.h"

#include "model/DataStructs.h"
#include "platform/TextUtil.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

using Kb = TAVRO3_KbSpeciesStruct;

bool seeds(const Kb& r) { return r.seedProb > 0; }
bool suckers(const Kb& r) { return r.rootProb > 0; }
bool stumps(const Kb& r) { return r.stumpProb > 0 || r.stumpB0 != 0 || r.stumpB1 != 0; }

constexpr ColumnEditor kInt = ColumnEditor::Int;
constexpr ColumnEditor kDec = ColumnEditor::Decimal;

// Titles and positions: grid, data listing, debug report, submission page.
const RowColumn<Kb> kKb[] = {
    {&Kb::species, {"Species", "Species", "Species", nullptr}, {0, 0, 0, -1},
     "species common name", nullptr, nullptr, ColumnEditor::Species},
    {&Kb::smSeedRank, {"Small Seedling", "Small Seedlings", "Small Seedlings", "Small Seedlings"},
     {1, 1, 1, 0}, "rank for Small Seedlings (<2 ft)", "%d", "%d", kInt},
    {&Kb::mdSeedRank, {"Medium Seedling", "Medium Seedlings", "Medium Seedlings", "Medium Seedlings"},
     {2, 2, 2, 1}, "rank for Medium Seedlings (2-4 ft)", "%d", "%d", kInt},
    {&Kb::lgSeedRank, {"Large Seedling", "Large Seedlings", "Large Seedlings", "Large Seedlings"},
     {3, 3, 3, 2}, "rank for Large Seedlings (>4 ft and <1.5 dbh)", "%d", "%d", kInt},
    {&Kb::stumpProb, {"Stump Prob.", "Stump probability", "Stump Prob.", "Stump probability"},
     {4, 4, 4, 4}, "stump sprout fixed sprouting probability", "%0.2f", "%0.3f", kDec},
    {&Kb::stumpB0, {"Stump b0", "Stump b1", "Stump b1", "Stump b1"}, {5, 5, 5, 5},
     "stump sprout logistic coefficient b0", "%0.3f", "%0.3f", kDec},
    {&Kb::stumpB1, {"Stump b1", "Stump b2", "Stump b2", "Stump b2"}, {6, 6, 6, 6},
     "stump sprout logistic coefficient b1", "%0.3f", "%0.3f", kDec},
    {&Kb::stumpRank, {"Stump Rank", "Stump rank", "Stump rank", "Stump sprouts"}, {7, 7, 7, 3},
     "rank for Stump Sprouts (>1.5 dbh)", "%d", "%d", kInt, nullptr, stumps},
    {&Kb::seedProb,
     {"New Seed. Prob.", "Seedling probability", "New Seed. Prob.", "Seedling probability"},
     {8, 8, 8, 7}, "new seedlings establishment probability", "%0.2f", "%0.3f", kDec},
    {&Kb::seedCount, {"Seed. Count", "New Seedling", "New Seed. Count", "New Seedling"},
     {9, 9, 9, 8}, "new seedlings count", "%d", "%d", kInt, seeds, seeds},
    {&Kb::seedRank, {"Seed. Rank", "Seedling rank", "New Seed. Rank", "Seedling rank"},
     {10, 10, 10, 9}, "new seedlings rank", "%d", "%d", kInt, seeds, seeds},
    {&Kb::rootProb,
     {"Root Sucker Prob.", "Root Sucker probability", "Root Sucker Prob.", "Root Sucker probability"},
     {11, 11, 11, 10}, "root suckers establishment probability", "%0.2f", "%0.3f", kDec},
    {&Kb::rootCount,
     {"Root Sucker Count", "New Root Suckers", "Root Sucker Count", "New Root Suckers"},
     {12, 12, 12, 11}, "new root suckers count", "%d", "%d", kInt, suckers, suckers},
    {&Kb::rootRank, {"Root Sucker Rank", "Root Sucker rank", "Root Sucker Rank", "Root Sucker rank"},
     {13, 13, 13, 12}, "new root suckers rank", "%d", "%d", kInt, suckers, suckers},
};

using Obs = TAVRO3_ObsStruct;

// Titles and positions: grid, data listing, debug report; not on the
// submission page.
const RowColumn<Obs> kObs[] = {
    {{}, {"Plot", "Plot", "Plot", nullptr}, {0, 0, 0, -1}, "Plot Number", nullptr, nullptr},
    {&Obs::species, {"Species", "Species", "Species", nullptr}, {1, 1, 1, -1}, "Species", nullptr,
     nullptr, ColumnEditor::Species},
    {&Obs::smSeed, {"Small Seedling", "Small Seedlings", "Sm Seedlings", nullptr}, {2, 2, 2, -1},
     "count of Small Seedlings (<2 ft)", "%d", "%d", kInt},
    {&Obs::mdSeed, {"Medium Seedling", "Medium Seedlings", "Md Seedlings", nullptr}, {3, 3, 3, -1},
     "count of Medium Seedlings (2-4 ft)", "%d", "%d", kInt},
    {&Obs::lgSeed, {"Large Seedling", "Large Seedlings", "Lg Seedlings", nullptr}, {4, 4, 4, -1},
     "count of Large Seedlings (>4 ft and <1.5 dbh)", "%d", "%d", kInt},
    {&Obs::dbhList, {"Stump Sprout DBH list", "Stump Sprouts", "Stump DBH (in.)", nullptr},
     {5, 5, 5, -1}, "comma-delimited list of Stump Sprout DBHs", nullptr, nullptr,
     ColumnEditor::List},
};

}  // namespace

const RowColumns<Kb> kKbColumns{kKb};
const RowColumns<Obs> kObsColumns{kObs};

template <class Row>
std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row> columns, ColumnPlace place)
{
    const int p = int(place);
    std::vector<const RowColumn<Row>*> shown;
    for (const RowColumn<Row>& c : columns)
        if (c.titles[p])
            shown.push_back(&c);
    std::stable_sort(shown.begin(), shown.end(), [p](const RowColumn<Row>* a, const RowColumn<Row>* b) {
        return a->positions[p] < b->positions[p];
    });
    return shown;
}

template <class Row>
QStringList ColumnTitles(RowColumns<Row> columns, ColumnPlace place)
{
    QStringList titles;
    for (const RowColumn<Row>* c : ColumnsIn(columns, place))
        titles.append(QString::fromUtf8(c->titles[int(place)]));
    return titles;
}

template <class Row>
double RowColumnValue(const RowColumn<Row>& column, const Row& row)
{
    const RowMember<Row>& m = column.member;
    switch (m.type) {
    case FieldType::Int: return double(row.*m.integer);
    case FieldType::Double: return row.*m.decimal;
    default: return 0.0;
    }
}

template <class Row>
QString RowColumnText(const RowColumn<Row>& column, const Row& row, ColumnPlace place)
{
    const RowMember<Row>& m = column.member;
    if (m.type == FieldType::Species) {
        const TAVRO3_SpeciesStruct* s = row.*m.species;
        return s ? s->commonName : QString();
    }
    if (!RowColumnHasValue(column, row))
        return QString();
    const QString format = QString::fromLatin1(place == ColumnPlace::Grid ? column.gridFormat
                                                                          : column.reportFormat);
    switch (m.type) {
    case FieldType::Int: return FormatInt(format, row.*m.integer);
    case FieldType::Double: return FormatDouble(format, row.*m.decimal);
    case FieldType::DoubleList: return CTAVRO3DataStructs::FormatNumberList(&(row.*m.list));
    default: return QString();
    }
}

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
bool SetRowColumnText(const RowColumn<Row>& column, Row* row, QStringView text)
{
    const RowMember<Row>& m = column.member;
    if (!RowColumnHasValue(column, *row))
        return false;
    if (column.editor == ColumnEditor::Int && m.type == FieldType::Int) {
        row->*m.integer = ReadLeadingInt(text);
        return true;
    }
    if (column.editor == ColumnEditor::Decimal && m.type == FieldType::Double) {
        const double value = ParseDoublePrefix(text);
        if (!std::isfinite(value))
            return false;
        row->*m.decimal = value;
        return true;
    }
    if (column.editor == ColumnEditor::List && m.type == FieldType::DoubleList) {
        (row->*m.list).clear();
        CTAVRO3DataStructs::ParseNumberList(text.toString(), &(row->*m.list));
        return true;
    }
    return false;
}

#define TAVRO_ROW_COLUMNS_FOR(Row)                                                          \
    template std::vector<const RowColumn<Row>*> ColumnsIn(RowColumns<Row>, ColumnPlace);    \
    template QStringList ColumnTitles(RowColumns<Row>, ColumnPlace);                        \
    template double RowColumnValue(const RowColumn<Row>&, const Row&);                      \
    template QString RowColumnText(const RowColumn<Row>&, const Row&, ColumnPlace);         \
    template bool RowColumnEditable(const RowColumn<Row>&, const Row&);                     \
    template bool SetRowColumnText(const RowColumn<Row>&, Row*, QStringView);

TAVRO_ROW_COLUMNS_FOR(Kb)
TAVRO_ROW_COLUMNS_FOR(Obs)
