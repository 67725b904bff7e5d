/*
 * Checks the crown-competition rows twice, first as text in the embedded table and then as the
 * records that Create loads from it. The text tests fix the block layout, the value ranges and how
 * supplied rows derive from given ones. The load tests compare counts, owners, species links and
 * exact numbers, and then look rows up by species and source type. The size classes Small, Medium,
 * Large and Sprout of the text become 2 to 5 in the records, and a map key is that number followed
 * by the symbol.
 */
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/ModelTables.h"
#include "platform/Tsv.h"

#include <gtest/gtest.h>

#include <QSet>
#include <map>
#include <memory>

namespace {

// Lets the smart pointer release the data through Delete, the counterpart of Create.
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// Parses the embedded text directly, without the model loading it, so the file tests don't depend
// on the loader. A parse failure is recorded with the table name but doesn't stop the caller.
TsvTable Table(const char* base)
{
    TsvTable t;
    EXPECT_TRUE(ParseTsv(ModelTables::EmbeddedTable(QLatin1StringView(base)), &t)) << base;
    return t;
}

const char* const kVariants[] = {"QV", "QW", "QX"};
// The order is that of the blocks in the row file, and the position plus 2 is the class number
// used in the records.
const char* const kClasses[] = {"Small", "Medium", "Large", "Sprout"};
// Symbols that stand for groups and not for a species. Their rows have a null species once loaded,
// and none of them has a Sprout row.
const QSet<QString> kGroups{"2TE", "2TD", "2TREE", "2NCH", "2CH"};

// One row whose six numbers are fixed by the tests. The values come in pairs, dbh and then ccf,
// for sites 1, 2 and 3, in the same order that Value returns them.
struct GivenRow
{
    const char* variant;
    const char* symbol;
    const char* sizeClass;
    double values[6];
};

// Rows whose numbers are given; pairs of one symbol and class in table order.
const GivenRow kGiven[] = {
        {"QV", "2TE", "Small", {1.53085673, 0.02247639, 1.78836882, 0.03067409, 2.0293541, 0.03949782}},
        {"QV", "2TD", "Small", {0.96262491, 0.01242108, 1.09130311, 0.01596378, 1.21394575, 0.01975347}},
        {"QV", "2TREE", "Small", {1.39016616, 0.04748794, 1.59107757, 0.06220606, 1.78282952, 0.07810334}},
        {"QV", "2TE", "Medium", {1.74057794, 0.02905658, 1.98519576, 0.03779759, 2.23482704, 0.04790108}},
        {"QV", "2TD", "Medium", {1.10305429, 0.01630943, 1.26200593, 0.02134852, 1.39904189, 0.02623653}},
        {"QV", "2TREE", "Medium", {1.60140407, 0.06301614, 1.73707736, 0.07414609, 1.93000925, 0.09153111}},
        {"QV", "2TE", "Large", {2.33142328, 0.05213144, 2.63880467, 0.06678393, 3.07240605, 0.09053462}},
        {"QV", "2TD", "Large", {1.73005354, 0.04012029, 1.88844407, 0.04780278, 2.02170157, 0.0547872}},
        {"QV", "2TREE", "Large", {2.20124817, 0.11906605, 2.424371, 0.14442693, 2.70069146, 0.17922556}},
        {"QW", "2TE", "Small", {2.3163631, 0.05146011, 2.67986703, 0.06887855, 3.04803157, 0.08910383}},
        {"QW", "2TD", "Small", {1.05522704, 0.01492577, 1.27898526, 0.02192684, 1.50156689, 0.03022278}},
        {"QW", "2NCH", "Small", {1.47652662, 0.05022147, 1.7160629, 0.06783804, 1.94008768, 0.08670609}},
        {"QW", "2TE", "Medium", {2.71721649, 0.07081185, 3.16985106, 0.09636851, 3.64281487, 0.12727164}},
        {"QW", "2TD", "Medium", {1.27328908, 0.02173197, 1.54008079, 0.03179303, 1.81250513, 0.04403555}},
        {"QW", "2NCH", "Medium", {1.67645025, 0.06474231, 1.94372678, 0.08703167, 2.19876885, 0.11136945}},
        {"QW", "2TE", "Large", {4.34110689, 0.18074173, 5.186553, 0.24993232, 6.15510941, 0.30607516}},
        {"QW", "2TD", "Large", {2.8565321, 0.10937629, 3.46115303, 0.16057819, 4.15799379, 0.2317462}},
        {"QW", "2NCH", "Large", {2.39472532, 0.13210473, 2.74461055, 0.17352749, 3.09483624, 0.22063898}},
        {"QX", "2TE", "Small", {2.4315691, 0.05670622, 2.83364654, 0.0770103, 3.2457974, 0.10104162}},
        {"QX", "2CH", "Small", {1.62271535, 0.0608963, 1.93632936, 0.0867091, 2.26462626, 0.11860399}},
        {"QX", "2NCH", "Small", {1.90469265, 0.08357122, 2.14341688, 0.10583278, 2.37241483, 0.12965468}},
        {"QX", "2TE", "Medium", {2.81410456, 0.07595178, 3.31116223, 0.10515221, 3.83711696, 0.14121068}},
        {"QX", "2CH", "Medium", {1.74652684, 0.07054347, 2.06513953, 0.09862909, 2.40077519, 0.13329358}},
        {"QX", "2NCH", "Medium", {2.15689945, 0.10716839, 2.43301153, 0.13636257, 2.70296097, 0.16830091}},
        {"QX", "2TE", "Large", {4.35143232, 0.18160254, 5.25591946, 0.25376421, 6.30790424, 0.315451}},
        {"QX", "2CH", "Large", {2.52249455, 0.1471522, 2.88655591, 0.1926931, 3.28123283, 0.24898908}},
        {"QX", "2NCH", "Large", {3.0327003, 0.21186827, 3.42610407, 0.27040082, 3.82813549, 0.33758372}},
        {"QV", "ABIES", "Small", {1.50799954, 0.03874673, 2.06410623, 0.07259333, 2.637815, 0.1185554}},
        {"QV", "ACRU", "Small", {1.01395082, 0.02526293, 1.14225423, 0.03206089, 1.27220833, 0.03977099}},
        {"QV", "ACRU", "Medium", {1.21309161, 0.03616073, 1.33877671, 0.04404192, 1.46607089, 0.05281532}},
        {"QV", "ACRU", "Large", {2.09912252, 0.10827434, 2.21894026, 0.12098768, 2.35218215, 0.13595396}},
        {"QV", "ACRU", "Sprout", {0.65863389, 0.01065953, 0.71856129, 0.01268755, 0.77901477, 0.01491219}},
        {"QX", "PIRE", "Small", {1.22090316, 0.02218346, 1.49051464, 0.03306279, 1.75879741, 0.04603611}},
        {"QX", "PIRE", "Small", {1.40997148, 0.02958609, 1.71062243, 0.04354871, 2.00979209, 0.06011312}},
        {"QX", "PIRE", "Medium", {1.6414597, 0.04009844, 1.92603731, 0.05520728, 2.20791769, 0.07254922}},
        {"QX", "PIRE", "Medium", {1.8447454, 0.05064538, 2.16208601, 0.06956854, 2.47641873, 0.09126728}},
        {"QX", "PIRE", "Large", {2.90400028, 0.12550479, 3.23282886, 0.14472818, 3.57160902, 0.16117233}},
        {"QX", "PIRE", "Large", {3.12731075, 0.13978709, 3.50775981, 0.15800549, 3.89993787, 0.17795327}},
};

// Gives the record's fields by index so they can be compared in a loop. The index runs from 0 to
// 5, even for dbh and odd for ccf: 3 is ccfSite2. The order must stay that of GivenRow::values.
double Value(const CCF_SpeciesStruct* r, int i)
{
    const double v[6] = {r->dbhSite1, r->ccfSite1, r->dbhSite2, r->ccfSite2, r->dbhSite3, r->ccfSite3};
    return v[i];
}

}  // namespace

// The row file: blocks by variant and class, block sizes, shared symbol
// order, value ranges, and the origin of every row.
TEST(CcfTables, RowFileShape)
{
    const TsvTable t = Table("ccf_rows");
    ASSERT_EQ(t.columns, QStringList({"variant", "symbol", "sizeClass", "dbhSite1", "ccfSite1",
                                      "dbhSite2", "ccfSite2", "dbhSite3", "ccfSite3", "origin"}));
    // The total of the twelve blocks: 342 rows for QV, 406 for QW and 256 for QX.
    ASSERT_EQ(t.rows.size(), 1004);

    // Blocks in order QV, QW, QX and Small, Medium, Large, Sprout.
    std::vector<std::pair<QString, QString>> blocks;
    std::map<std::pair<QString, QString>, QStringList> symbols;
    for (const QStringList& r : t.rows) {
        const std::pair<QString, QString> block{r[0], r[2]};
        // A block starts wherever variant or class changes from the row before. If the rows of one
        // block were split by others, the block would be listed twice and the count would no
        // longer be 12.
        if (blocks.empty() || blocks.back() != block)
            blocks.push_back(block);
        symbols[block].append(r[1]);
    }
    // Must hold before the loop reads twelve entries by index.
    ASSERT_EQ(blocks.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        // The four classes run inside each variant, so i / 4 picks the variant and i % 4 the
        // class: block 6 is QW Large.
        EXPECT_EQ(blocks[i].first, kVariants[i / 4]);
        EXPECT_EQ(blocks[i].second, kClasses[i % 4]);
    }
    // Rows per class for QV, QW and QX. Adding up a line gives the variant's total, for QV 90 + 90
    // + 90 + 72 = 342.
    const int sizes[3][4] = {{90, 90, 90, 72}, {108, 108, 108, 82}, {68, 68, 68, 52}};
    for (int v = 0; v < 3; ++v) {
        const QStringList small = symbols[{kVariants[v], "Small"}];
        EXPECT_EQ(small.size(), sizes[v][0]);
        // Compares the symbols with their order and repeats, so the same position means the same
        // symbol in Small, Medium and Large.
        EXPECT_EQ((symbols[{kVariants[v], "Medium"}]), small);
        EXPECT_EQ((symbols[{kVariants[v], "Large"}]), small);
        // Sprout: the same order less the symbols without a sprout row.
        const QStringList sprout = symbols[{kVariants[v], "Sprout"}];
        EXPECT_EQ(sprout.size(), sizes[v][3]);
        // Walks the Small list once, moving forward only. A Sprout symbol that is out of order is
        // looked for behind its place, runs to the end and fails. Stepping past each match keeps
        // one Small entry from serving two Sprout rows.
        qsizetype at = 0;
        for (const QString& s : sprout) {
            while (at < small.size() && small[at] != s)
                ++at;
            EXPECT_LT(at, small.size()) << kVariants[v] << " sprout " << s.toStdString();
            ++at;
        }
        for (const QString& g : kGroups)
            EXPECT_FALSE(sprout.contains(g));
    }
    // Red pine is the one symbol tested for standing twice in a block, which matters wherever rows
    // are reached by key.
    EXPECT_EQ((symbols[{"QX", "Small"}].count("PIRE")), 2);

    int given = 0;
    for (const QStringList& r : t.rows) {
        for (int c = 3; c < 9; ++c) {
            const double v = r[c].toDouble();
            // Columns 3 to 8 alternate, so an odd index is a dbh value and an even one a ccf
            // value, each with its own inclusive range.
            if (c % 2 == 1) {
                EXPECT_GE(v, 0.26044163) << r.join(' ').toStdString();
                EXPECT_LE(v, 6.55555582) << r.join(' ').toStdString();
            } else {
                EXPECT_GE(v, 0.00147684) << r.join(' ').toStdString();
                EXPECT_LE(v, 0.78411204) << r.join(' ').toStdString();
            }
        }
        EXPECT_TRUE(r[9] == "given" || r[9] == "supplied");
        given += r[9] == "given";
    }
    // The same number as there are entries in kGiven, so a row newly marked "given" must be added
    // there as well.
    EXPECT_EQ(given, 38);
}

// Rows not given take the group row of their kind in the same class, and a
// sprout row is its small row scaled by the red maple sprout-to-small ratios.
TEST(CcfTables, SuppliedRowsFollowTheGroupRows)
{
    const TsvTable t = Table("ccf_rows");
    // emplace keeps an entry that already exists, so for the doubled PIRE rows of QX the first of
    // each pair stays. This is the opposite of the loaded map, where the later row is found.
    std::map<QString, QStringList> rowOf;  // variant|symbol|class -> row (first one)
    for (const QStringList& r : t.rows)
        rowOf.emplace(r[0] + '|' + r[1] + '|' + r[2], r);
    // The ratios come from red maple in QV for all three variants, not from the variant of the row
    // being checked.
    const QStringList acruSmall = rowOf.at("QV|ACRU|Small");
    const QStringList acruSprout = rowOf.at("QV|ACRU|Sprout");
    QHash<QString, QString> groupOf;  // variant|symbol -> group
    for (const QStringList& r : t.rows) {
        if (r[9] != "supplied")
            continue;
        const QString& v = r[0];
        // The hardwood group differs by variant: 2CH in QX and 2TD in QV and QW. The other choice,
        // 2TE, is the same in all three.
        const QString hardwoods = v == "QX" ? "2CH" : "2TD";
        if (r[2] != "Sprout") {
            // The same group in every supplied class of the symbol.
            QString group;
            // The six value cells are compared as text with the group's row of the same class, so
            // a supplied row must be an exact copy. If neither group matches, the name stays empty
            // and the check below fails.
            for (const QString& g : {QString("2TE"), hardwoods})
                if (r.mid(3, 6) == rowOf.at(v + '|' + g + '|' + r[2]).mid(3, 6))
                    group = g;
            EXPECT_FALSE(group.isEmpty()) << r.join(' ').toStdString();
            const QString id = v + '|' + r[1];
            if (!groupOf.contains(id))
                groupOf.insert(id, group);
            // The first supplied row of a symbol sets its group and the later ones must agree. For
            // ABIES in QV the Small row is given, so that role falls to the Medium row.
            EXPECT_EQ(groupOf.value(id), group) << r.join(' ').toStdString();
        } else {
            const QStringList small = rowOf.at(v + '|' + r[1] + "|Small");
            for (int c = 3; c < 9; ++c) {
                // Each column has its own ratio. For dbhSite1 it is 0.65863389 / 1.01395082, about
                // 0.65, and for ccfSite1 0.01065953 / 0.02526293, about 0.42. A Small dbhSite1 of
                // 2.0 would thus give a Sprout value near 1.30.
                const double expected =
                    small[c].toDouble() * acruSprout[c].toDouble() / acruSmall[c].toDouble();
                // The tolerance is half a unit in the eighth decimal place, which allows for a
                // product rounded to eight decimals.
                EXPECT_NEAR(r[c].toDouble(), expected, 5e-9) << r.join(' ').toStdString();
            }
        }
    }
}

TEST(CcfTables, LoadedVariantsAndRows)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    ASSERT_EQ(data->ccfVariants.size(), 3u);
    // The sums of the block sizes tested for the row file, so no row may be dropped or added in
    // loading.
    const size_t rows[3] = {342, 406, 256};
    for (int v = 0; v < 3; ++v) {
        const CCF_VariantStruct* variant = data->ccfVariants[v].get();
        EXPECT_EQ(variant->code, kVariants[v]);
        EXPECT_FALSE(variant->name.isEmpty());
        // Variants point back to the data and rows to their variant; both are checked, as a wrong
        // owner would not show in the values.
        EXPECT_EQ(variant->owner, data.get());
        EXPECT_EQ(CTAVRO3DataStructs::LookupCCFVariant(data.get(), kVariants[v]), variant);
        EXPECT_EQ(variant->rows.size(), rows[v]);
        // Collects the distinct keys that the rows themselves would have. In QX the 256 rows give
        // 253, because PIRE occurs twice in Small, Medium and Large.
        QSet<QString> ownKeys;
        for (const auto& r : variant->rows) {
            EXPECT_EQ(r->owner, variant);
            EXPECT_GE(r->sizeClass, 2);
            EXPECT_LE(r->sizeClass, 5);
            ownKeys.insert(QString::number(r->sizeClass) + r->symbol);
            // Group symbols and the two unlisted symbols name no species;
            // every other symbol is its own entry of the species list.
            if (kGroups.contains(r->symbol) || r->symbol == "TIAMH" || r->symbol == "SAERF")
                EXPECT_EQ(r->species, nullptr) << r->symbol.toStdString();
            else
                EXPECT_EQ(r->species ? r->species->symbol : QString(), r->symbol);
        }
        // The row keys before the surrogates were added: QX's red pine
        // pairs share their keys.
        EXPECT_EQ(ownKeys.size(), v == 2 ? 253 : qsizetype(rows[v]));
    }
    EXPECT_EQ(data->ccfVariantsByCode.size(), 3);
}

TEST(CcfTables, GivenRowsExactly)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    // Counts how often a variant, symbol and class have come up in kGiven so far, which tells the
    // two rows of a pair apart.
    std::map<QString, int> seen;
    for (const GivenRow& g : kGiven) {
        const CCF_VariantStruct* v = CTAVRO3DataStructs::LookupCCFVariant(data.get(), g.variant);
        ASSERT_NE(v, nullptr);
        // Turns the class name into its number: Small is at position 0 and becomes 2, Sprout at
        // position 3 becomes 5.
        const int sizeClass = QStringList({"Small", "Medium", "Large", "Sprout"}).indexOf(g.sizeClass) + 2;
        const QString id = QString("%1|%2|%3").arg(g.variant, g.symbol, g.sizeClass);
        // The first entry for an id wants match 0 and a second one match 1. The first PIRE Small
        // entry is thus compared with the earlier row and the next with the later row, so their
        // order in kGiven must be that of the table.
        const int wanted = seen[id]++;
        // Advances only for rows that match symbol and class, since the increment stands last in
        // the condition and is skipped when an earlier part is false.
        int found = 0;
        const CCF_SpeciesStruct* row = nullptr;
        for (const auto& r : v->rows)
            if (r->symbol == g.symbol && r->sizeClass == sizeClass && found++ == wanted)
                row = r.get();
        ASSERT_NE(row, nullptr) << id.toStdString();
        // Equality is exact, without a tolerance: the same decimal text is expected to give the
        // same double in the table and in this source.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Value(row, i), g.values[i]) << id.toStdString() << " value " << i;
    }
}

// Create has already loaded the tables, so the call below is a second load on the same data.
TEST(CcfTables, SecondLoadAndNullData)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    // The address of a row is kept, not just its values, so a reload that replaced equal rows by
    // new ones would be noticed.
    const CCF_SpeciesStruct* first = data->ccfVariants[0]->rows.front().get();
    const qsizetype keys = data->ccfVariants[0]->rowMap.size();
    // The return value is the number of variants present, 3, although this call must add nothing.
    EXPECT_EQ(CTAVRO3DataStructs::LoadCCFTables(data.get()), 3);
    EXPECT_EQ(data->ccfVariants.size(), 3u);
    EXPECT_EQ(data->ccfVariants[0]->rows.size(), 342u);
    EXPECT_EQ(data->ccfVariants[0]->rows.front().get(), first);
    EXPECT_EQ(data->ccfVariants[0]->rowMap.size(), keys);
    EXPECT_EQ(CTAVRO3DataStructs::LoadCCFTables(nullptr), 0);
    EXPECT_EQ(CTAVRO3DataStructs::LookupCCFVariant(nullptr, "QV"), nullptr);
    // Codes must match exactly: lower case, an unknown code, empty text and a trailing blank all
    // find nothing.
    for (const char* code : {"qv", "QZ", "", "QV "})
        EXPECT_EQ(CTAVRO3DataStructs::LookupCCFVariant(data.get(), code), nullptr) << code;
}

TEST(CcfTables, FindBySourceType)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    CTAVRO3DataStructs* d = data.get();
    const CCF_VariantStruct* qv = CTAVRO3DataStructs::LookupCCFVariant(d, "QV");
    const CCF_VariantStruct* qx = CTAVRO3DataStructs::LookupCCFVariant(d, "QX");
    const TAVRO3_SpeciesStruct* acru = CTAVRO3DataStructs::FindSpecies(d, "ACRU");
    ASSERT_NE(acru, nullptr);

    // Source types map onto size classes; seedlings by size, new seedlings
    // use Small, stumps and root suckers Sprout.
    struct Case { int type; int sizeClass; };
    // The first number is the source type passed in and the second the class expected. Types below
    // 2 and type 6 lead to Small, 7 leads to Sprout like 5, and class 0 marks type 8, for which no
    // row is expected.
    for (const Case c : {Case{-1, 2}, Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{4, 4},
                         Case{5, 5}, Case{6, 2}, Case{7, 5}, Case{8, 0}}) {
        const CCF_SpeciesStruct* row = CTAVRO3DataStructs::FindCCFSpecies(qv, acru, c.type);
        // Handled before the assertion below, which needs a row and would end the test.
        if (c.sizeClass == 0) {
            EXPECT_EQ(row, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.type;
        EXPECT_EQ(row->sizeClass, c.sizeClass) << c.type;
        EXPECT_EQ(row->species, acru);
    }
    // The dbhSite1 of the red maple Sprout row in QV, which confirms the record by its content and
    // not just by its class.
    EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(qv, acru, 5)->dbhSite1, 0.65863389);

    // The later of QX's two red pine rows stands under the key; the earlier
    // one is held in the rows only.
    const CCF_SpeciesStruct* pire =
        CTAVRO3DataStructs::FindCCFSpecies(qx, CTAVRO3DataStructs::FindSpecies(d, "PIRE"), 2);
    ASSERT_NE(pire, nullptr);
    // The earlier row of the pair has 1.22090316 here, so this value shows which of the two the
    // key leads to.
    EXPECT_EQ(pire->dbhSite1, 1.40997148);

    // Fir in QV: rows in classes 2 to 4 only.
    const TAVRO3_SpeciesStruct* abies = CTAVRO3DataStructs::FindSpecies(d, "ABIES");
    // Finding the fir itself in each class shows that its own rows were not replaced by those of a
    // surrogate.
    for (int type = 2; type <= 4; ++type)
        EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(qv, abies, type)->species, abies);
    EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(qv, abies, 5), nullptr);
    // Type 7 also asks for a Sprout row, so it finds nothing either; no other class is used in its
    // place.
    EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(qv, abies, 7), nullptr);

    // A missing variant or species gives null and not a fallback row, so a failed lookup can be
    // passed straight on.
    EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(nullptr, acru, 2), nullptr);
    EXPECT_EQ(CTAVRO3DataStructs::FindCCFSpecies(qv, nullptr, 2), nullptr);
}

// The rows of the two symbols outside the species list are loaded but no
// species ever reaches them.
TEST(CcfTables, UnlistedSymbolsAreNeverFound)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    for (const auto& v : data->ccfVariants) {
        // Rows are gathered by address, because the question is whether a lookup returns one of
        // these very records.
        QSet<const CCF_SpeciesStruct*> unlisted;
        for (const auto& r : v->rows)
            if (r->symbol == "TIAMH" || r->symbol == "SAERF") {
                unlisted.insert(r.get());
                // The rows do stand in the map under their own keys. They stay out of reach
                // because a lookup starts from a species of the list, and neither symbol is in it.
                EXPECT_EQ(v->rowMap.value(QString::number(r->sizeClass) + r->symbol), r.get());
            }
        // QV has none of these rows, while QW and QX have four each.
        EXPECT_EQ(unlisted.size(), v->code == "QV" ? 0 : 4) << v->code.toStdString();
        // Tries each listed species with source types 0 to 8. A lookup that finds nothing returns
        // null, which is not in the set and so passes.
        for (const auto& s : data->speciesList)
            for (int type = 0; type <= 8; ++type)
                EXPECT_FALSE(unlisted.contains(CTAVRO3DataStructs::FindCCFSpecies(v.get(), s.get(), type)));
    }
}
