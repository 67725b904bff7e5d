/*
 * Checks how each species of the list gets crown-competition rows in the three variants, either
 * its own or those of a surrogate. The fixture builds the model data anew for each test and keeps
 * borrowed pointers to the variants. The tests then go from the embedded surrogate table to the
 * loaded key map, where a key is the class number followed by a symbol, and on to lookups by
 * species and source type. Counts over the whole list, shared records and a few chosen species
 * confirm the same assignment from different sides.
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

// Data made by Create is released through the class's own Delete, also when a fatal assertion
// leaves the test early.
struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

// The order is shared: the position here is the index into variants, into the expected arrays,
// and, plus 1, the column of the surrogate table.
const char* const kVariants[] = {"QV", "QW", "QX"};

class CcfSurrogates : public ::testing::Test
{
protected:
    // The variant pointers point into data and are set again for each test together with it.
    void SetUp() override
    {
        data.reset(CTAVRO3DataStructs::Create());
        for (int v = 0; v < 3; ++v)
            variants[v] = CTAVRO3DataStructs::LookupCCFVariant(data.get(), kVariants[v]);
    }
    // Goes through the symbol's species entry, as a caller would, instead of building a map key
    // directly.
    const CCF_SpeciesStruct* Find(int v, const char* symbol, int type) const
    {
        return CTAVRO3DataStructs::FindCCFSpecies(
            variants[v], CTAVRO3DataStructs::FindSpecies(data.get(), symbol), type);
    }
    DataPtr data;
    const CCF_VariantStruct* variants[3] = {};
};

}  // namespace

TEST_F(CcfSurrogates, TableMatchesSpeciesList)
{
    TsvTable t;
    ASSERT_TRUE(ParseTsv(ModelTables::EmbeddedTable(QLatin1StringView("surrogates")), &t));
    ASSERT_EQ(t.columns, QStringList({"symbol", "QV", "QW", "QX", "origin"}));
    ASSERT_EQ(t.rows.size(), qsizetype(data->speciesList.size()));
    // Row i of the table belongs to entry i of the species list, so reordering one without the
    // other fails here.
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        const QStringList& r = t.rows[i];
        EXPECT_EQ(r[0], data->speciesList[size_t(i)]->symbol);
        EXPECT_EQ(r[4], "given");
        // Every named surrogate has rows of its own in classes 2 to 4.
        for (int v = 0; v < 3; ++v)
            for (int c = 2; c <= 4; ++c) {
                // The key is the class digit followed by the symbol: class 2 with ACRU is "2ACRU",
                // and with the group 2TREE it is "22TREE".
                const CCF_SpeciesStruct* row = variants[v]->rowMap.value(QString::number(c) + r[1 + v]);
                ASSERT_NE(row, nullptr) << r[0].toStdString() << " " << kVariants[v];
                EXPECT_EQ(row->symbol, r[1 + v]);
            }
    }
}

TEST_F(CcfSurrogates, OutcomeCounts)
{
    // Counts of species for one variant, except keys, which is the size of the map. In QV the 87
    // with own rows and the 248 with others make 335, and so do 150 with and 185 without a class 5
    // row. The 1164 keys are 3 x 335, plus those 150, plus 9 for three groups in three classes.
    struct Outcome
    {
        int own, other, classes234, class5, keys, noClass5, ownNoSprout, class5ByOther;
    };
    const Outcome expected[3] = {{87, 248, 335, 150, 1164, 185, 15, 78},
                                 {104, 231, 335, 145, 1163, 190, 23, 64},
                                 {63, 272, 335, 119, 1137, 216, 12, 68}};
    const char* const groups[] = {"2TREE", "2TD", "2TE", "2NCH", "2CH"};
    // Rows are groups in the order of the array above and columns are variants, so the 134 means
    // that 2NCH serves 134 species in QW.
    const int groupUse[5][3] = {{102, 0, 0}, {35, 8, 0}, {2, 1, 6}, {0, 134, 147}, {0, 0, 19}};
    for (int v = 0; v < 3; ++v) {
        const CCF_VariantStruct* variant = variants[v];
        Outcome o{};
        std::map<QString, int> byGroup;
        for (const auto& sp : data->speciesList) {
            const TAVRO3_SpeciesStruct* s = sp.get();
            bool own = false;
            for (const auto& r : variant->rows)
                own = own || r->species == s;
            const CCF_SpeciesStruct* small = CTAVRO3DataStructs::FindCCFSpecies(variant, s, 2);
            const CCF_SpeciesStruct* sprout = CTAVRO3DataStructs::FindCCFSpecies(variant, s, 5);
            o.own += own;
            // Counts records of another species as well as group records, whose species is null.
            o.other += small && small->species != s;
            o.classes234 += small && CTAVRO3DataStructs::FindCCFSpecies(variant, s, 3)
                            && CTAVRO3DataStructs::FindCCFSpecies(variant, s, 4);
            o.class5 += sprout != nullptr;
            o.noClass5 += sprout == nullptr;
            o.ownNoSprout += own && !sprout;
            o.class5ByOther += sprout && sprout->species != s;
            // A record without a species is a group's, so these are the species served by a group
            // and not by another species.
            if (small && !small->species)
                ++byGroup[small->symbol];
            // No species' own row is replaced by a surrogate's.
            for (const auto& r : variant->rows)
                if (r->species == s && r->sizeClass >= 2) {
                    const CCF_SpeciesStruct* found =
                        variant->rowMap.value(QString::number(r->sizeClass) + s->symbol);
                    EXPECT_EQ(found ? found->species : nullptr, s) << s->symbol.toStdString();
                }
        }
        // In QW and QX four more keys come from the rows of an unlisted symbol: 3 x 335 + 145 + 9
        // + 4 = 1163 for QW.
        o.keys = int(variant->rowMap.size());
        const Outcome& e = expected[v];
        EXPECT_EQ(o.own, e.own) << kVariants[v];
        EXPECT_EQ(o.other, e.other) << kVariants[v];
        EXPECT_EQ(o.classes234, e.classes234) << kVariants[v];
        EXPECT_EQ(o.class5, e.class5) << kVariants[v];
        EXPECT_EQ(o.keys, e.keys) << kVariants[v];
        EXPECT_EQ(o.noClass5, e.noClass5) << kVariants[v];
        EXPECT_EQ(o.ownNoSprout, e.ownNoSprout) << kVariants[v];
        EXPECT_EQ(o.class5ByOther, e.class5ByOther) << kVariants[v];
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(byGroup[groups[g]], groupUse[g][v]) << kVariants[v] << " " << groups[g];
    }
}

// One record stands under many keys; the map owns none of them, and the
// rows are the only owners.
TEST_F(CcfSurrogates, SharedRecords)
{
    // The key count is the number of species the group serves plus the group's own key, for
    // example 102 + 1 = 103 for 2TREE in QV.
    struct Case { int variant; const char* group; int keys; };
    for (const Case c : {Case{0, "2TREE", 103}, Case{1, "2NCH", 135}, Case{2, "2NCH", 148}})
        for (int cls = 2; cls <= 4; ++cls) {
            const CCF_SpeciesStruct* record =
                variants[c.variant]->rowMap.value(QString::number(cls) + c.group);
            ASSERT_NE(record, nullptr);
            // QMap and QHash search by the stored pointer type, which is not const; the cast only
            // satisfies that and nothing is changed.
            EXPECT_EQ(variants[c.variant]->rowMap.keys(const_cast<CCF_SpeciesStruct*>(record)).size(),
                      c.keys) << c.group << cls;
        }
    QSet<const CCF_SpeciesStruct*> records;
    for (const auto& v : data->ccfVariants) {
        QSet<const CCF_SpeciesStruct*> own;
        for (const auto& r : v->rows)
            own.insert(r.get());
        for (const CCF_SpeciesStruct* r : v->rowMap)
            EXPECT_TRUE(own.contains(r));
        records.unite(own);
    }
    // The sum of the rows in the three variants, 342 + 406 + 256.
    EXPECT_EQ(records.size(), 1004);
    for (const char* key : {"22TREE", "32TREE", "42TREE"}) {
        EXPECT_FALSE(variants[1]->rowMap.contains(key));
        EXPECT_FALSE(variants[2]->rowMap.contains(key));
    }
}

TEST_F(CcfSurrogates, TellingSpecies)
{
    // Per variant: the symbol whose rows the species gets ("" for none) and
    // whether it has a sprout row.
    struct Case { const char* symbol; const char* surrogate[3]; bool sprout[3]; };
    const Case cases[] = {
        {"ABAM", {"2TREE", "2NCH", "2NCH"}, {false, false, false}},
        {"ACRU", {"ACRU", "ACRU", "ACRU"}, {true, true, true}},
        {"ABBA", {"ABIES", "ABBA", "ABBA"}, {false, false, false}},
        {"ACER", {"ACRU", "ACSA3", "ACSA3"}, {true, true, true}},
        {"QUERC", {"QUAL", "QUERC", "QUAL"}, {true, true, true}},
        {"PSME", {"2TE", "2TE", "2TE"}, {false, false, false}},
    };
    for (const Case& c : cases)
        for (int v = 0; v < 3; ++v) {
            for (int type = 2; type <= 4; ++type) {
                const CCF_SpeciesStruct* row = Find(v, c.symbol, type);
                ASSERT_NE(row, nullptr) << c.symbol << kVariants[v] << type;
                // The record found is the surrogate's own record.
                EXPECT_EQ(row, variants[v]->rowMap.value(QString::number(type) + c.surrogate[v]));
                EXPECT_EQ(row->symbol, c.surrogate[v]);
            }
            const CCF_SpeciesStruct* sprout = Find(v, c.symbol, 5);
            EXPECT_EQ(sprout != nullptr, c.sprout[v]) << c.symbol << kVariants[v];
            // Source type 7 must give the same record as type 5, or null in the same cases.
            EXPECT_EQ(Find(v, c.symbol, 7), sprout);
            if (sprout) {
                EXPECT_EQ(sprout->symbol, c.surrogate[v]);
            }
        }
    // Shows what a group record looks like to a caller: it is found through a listed species but
    // names none itself.
    const CCF_SpeciesStruct* abam = Find(0, "ABAM", 2);
    EXPECT_EQ(abam->species, nullptr);
    EXPECT_EQ(abam, variants[0]->rowMap.value("22TREE"));
}
