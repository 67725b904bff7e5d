// Knowledgebases and their species rows.

#include "DataObjectsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using D = CTAVRO3DataStructs;

// Fill and ExpectValues are a pair: a row filled with a base must read back with the same base
// after a copy. A field added to the row needs a line in both, or a copy that loses it goes
// unnoticed.
class Knowledgebases : public DataObjectsTest
{
protected:
    // Ranks and counts are offset from the base so that no two of them agree within a row. Base 1
    // gives the ranks 1 to 6, seedCount 11 and rootCount 21, so swapped fields show. The fractions
    // are exact in binary, which is why they can be compared with EXPECT_EQ.
    static void Fill(TAVRO3_KbSpeciesStruct* r, int base)
    {
        r->smSeedRank = base, r->mdSeedRank = base + 1, r->lgSeedRank = base + 2;
        r->stumpRank = base + 3, r->stumpProb = 0.5, r->stumpB0 = -1.5, r->stumpB1 = 0.25;
        r->seedCount = base + 10, r->seedRank = base + 4, r->seedProb = 0.125;
        r->rootCount = base + 20, r->rootRank = base + 5, r->rootProb = 0.75;
    }
    static void ExpectValues(const TAVRO3_KbSpeciesStruct* r, int base)
    {
        EXPECT_EQ(r->smSeedRank, base);
        EXPECT_EQ(r->mdSeedRank, base + 1);
        EXPECT_EQ(r->lgSeedRank, base + 2);
        EXPECT_EQ(r->stumpRank, base + 3);
        EXPECT_EQ(r->stumpProb, 0.5);
        EXPECT_EQ(r->stumpB0, -1.5);
        EXPECT_EQ(r->stumpB1, 0.25);
        EXPECT_EQ(r->seedCount, base + 10);
        EXPECT_EQ(r->seedRank, base + 4);
        EXPECT_EQ(r->seedProb, 0.125);
        EXPECT_EQ(r->rootCount, base + 20);
        EXPECT_EQ(r->rootRank, base + 5);
        EXPECT_EQ(r->rootProb, 0.75);
    }
};

TEST_F(Knowledgebases, NamesAndDeletion)
{
    D::NewKnowledgebase(data);
    TAVRO3_KnowledgebaseStruct* second = D::NewKnowledgebase(data);
    EXPECT_EQ(second->name, u"Knowledgebase 2");
    EXPECT_EQ(second->owner, data);

    // A stand assigned to a deleted knowledgebase loses the assignment.
    TAVRO3_StandStruct* stand = D::NewStand(data);
    // The second stand shows that the deletion clears the assignments to the deleted knowledgebase
    // and no others.
    TAVRO3_StandStruct* keeps = D::NewStand(data);
    stand->knowledgebase = data->knowledgebases[0].get();
    keeps->knowledgebase = second;
    D::DeleteKnowledgebase(data->knowledgebases[0].get(), true);
    EXPECT_EQ(stand->knowledgebase, nullptr);
    EXPECT_EQ(keeps->knowledgebase, second);
    // One knowledgebase is left, so the new one is numbered 2 again. Names can repeat and do not
    // identify a knowledgebase.
    D::NewKnowledgebase(data);
    ASSERT_EQ(data->knowledgebases.size(), 2u);
    EXPECT_EQ(data->knowledgebases[0]->name, u"Knowledgebase 2");
    EXPECT_EQ(data->knowledgebases[1]->name, u"Knowledgebase 2");

    // Without a data object there is no list to number from, so the name stays empty and the test
    // has to delete the knowledgebase itself.
    TAVRO3_KnowledgebaseStruct* loose = D::NewKnowledgebase(nullptr);
    EXPECT_TRUE(loose->name.isEmpty());
    EXPECT_EQ(data->knowledgebases.size(), 2u);
    D::DeleteKnowledgebase(loose, true);
    D::DeleteKnowledgebase(nullptr, true);
}

TEST_F(Knowledgebases, RowsAndSymbolMap)
{
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(data);
    // A row without a species is listed in rows but gets no entry in the symbol map.
    TAVRO3_KbSpeciesStruct* blank = D::NewKbSpecies(kb, nullptr);
    TAVRO3_KbSpeciesStruct* older = D::NewKbSpecies(kb, Sp("ACRU"));
    // Two rows may bear the same symbol. Both stay in rows, while the map holds one entry, which
    // points to the row added last.
    TAVRO3_KbSpeciesStruct* newer = D::NewKbSpecies(kb, Sp("ACRU"));
    EXPECT_EQ(kb->rows.size(), 3u);
    EXPECT_EQ(kb->rowsBySymbol.size(), 1);
    EXPECT_EQ(kb->rowsBySymbol.value(QStringLiteral("ACRU")), newer);
    EXPECT_EQ(blank->owner, kb);
    for (auto& r : kb->rows) {
        const TAVRO3_KbSpeciesStruct* x = r.get();
        EXPECT_EQ(x->smSeedRank + x->mdSeedRank + x->lgSeedRank + x->stumpRank + x->seedCount +
                      x->seedRank + x->rootCount + x->rootRank,
                  0);
        EXPECT_EQ(x->stumpProb + x->stumpB0 + x->stumpB1 + x->seedProb + x->rootProb, 0.0);
    }

    // Deleting the row the map does not point to leaves the map alone.
    D::DeleteKbSpecies(older, true);
    EXPECT_EQ(kb->rows.size(), 2u);
    EXPECT_EQ(kb->rowsBySymbol.value(QStringLiteral("ACRU")), newer);
    // Deleting the row the map does point to takes the entry with it, so the map never holds a
    // freed row.
    D::DeleteKbSpecies(newer, true);
    EXPECT_EQ(kb->rows.size(), 1u);
    EXPECT_TRUE(kb->rowsBySymbol.isEmpty());
    D::DeleteKbSpecies(nullptr, true);
}

TEST_F(Knowledgebases, RemoveUnassignedRows)
{
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(data);
    TAVRO3_KbSpeciesStruct* a = D::NewKbSpecies(kb, Sp("ACRU"));
    D::NewKbSpecies(kb, nullptr);
    TAVRO3_KbSpeciesStruct* c = D::NewKbSpecies(kb, Sp("QURU"));
    D::NewKbSpecies(kb, nullptr);
    // The rows that stay keep their order and their addresses, so pointers to them remain valid.
    EXPECT_TRUE(D::RemoveUnassignedKbSpecies(kb));
    ASSERT_EQ(kb->rows.size(), 2u);
    EXPECT_EQ(kb->rows[0].get(), a);
    EXPECT_EQ(kb->rows[1].get(), c);
    // True also means that there was nothing to remove; false is the answer to a null
    // knowledgebase.
    EXPECT_TRUE(D::RemoveUnassignedKbSpecies(kb));
    EXPECT_EQ(kb->rows.size(), 2u);
    EXPECT_EQ(kb->rowsBySymbol.size(), 2);
    EXPECT_FALSE(D::RemoveUnassignedKbSpecies(nullptr));
}

TEST_F(Knowledgebases, ValidateRepairs)
{
    // Each line gives one rank, probability and count that go into all fields of that kind. Ranks
    // are held to 0 to 8. A probability above 1 is taken as a percentage, so 35 becomes 0.35 and
    // 1.5 becomes 0.015; 250 becomes 2.5 and is then cut to 1, while 1 itself stays. Negative and
    // NaN probabilities and negative counts become 0.
    const struct {
        int rank, expectRank;
        double prob, expectProb;
        int count, expectCount;
    } cases[] = {
        {-1, 0, 35, 0.35, -5, 0},
        {3, 3, 1.5, 0.015, 40, 40},
        {12, 8, 0.4, 0.4, 0, 0},
        {8, 8, 250, 1, 1, 1},
        {0, 0, 1, 1, 2, 2},
        {0, 0, -0.2, 0, 3, 3},
        {0, 0, NAN, 0, 3, 3},
    };
    for (const auto& c : cases) {
        TAVRO3_KbSpeciesStruct r;
        r.smSeedRank = r.mdSeedRank = r.lgSeedRank = r.stumpRank = r.seedRank = r.rootRank = c.rank;
        r.stumpProb = r.seedProb = r.rootProb = c.prob;
        r.seedCount = r.rootCount = c.count;
        // The coefficients lie outside 0 to 1 on purpose: they have no range and must come through
        // unchanged.
        r.stumpB0 = -3.5;
        r.stumpB1 = 0.7;
        EXPECT_TRUE(D::ValidateKbSpecies(&r));
        for (int rank : {r.smSeedRank, r.mdSeedRank, r.lgSeedRank, r.stumpRank, r.seedRank, r.rootRank})
            EXPECT_EQ(rank, c.expectRank);
        for (double p : {r.stumpProb, r.seedProb, r.rootProb})
            EXPECT_DOUBLE_EQ(p, c.expectProb) << c.prob;
        EXPECT_EQ(r.seedCount, c.expectCount);
        EXPECT_EQ(r.rootCount, c.expectCount);
        EXPECT_EQ(r.stumpB0, -3.5);
        EXPECT_EQ(r.stumpB1, 0.7);
    }
    EXPECT_FALSE(D::ValidateKbSpecies(nullptr));
}

TEST_F(Knowledgebases, CopyAcrossDataObjectsMatchesBySymbol)
{
    TAVRO3_SpeciesStruct unknown;
    unknown.symbol = QStringLiteral("ZZZZ");
    TAVRO3_KnowledgebaseStruct* src = D::NewKnowledgebase(data);
    src->description = QStringLiteral("expert");
    Fill(D::NewKbSpecies(src, Sp("ACRU")), 1);
    Fill(D::NewKbSpecies(src, &unknown), 2);
    Fill(D::NewKbSpecies(src, nullptr), 3);

    // In the target, ABAM bears ACRU's symbol as its mnemonic.
    D::SetMnemonic(Sp("ABAM", other), QStringLiteral("acru"));
    D::NewKnowledgebase(other);
    // As the second knowledgebase of the target, dst starts with the name Knowledgebase 2 and a
    // QURU row. The copy has to replace both.
    TAVRO3_KnowledgebaseStruct* dst = D::NewKnowledgebase(other);
    D::NewKbSpecies(dst, Sp("QURU", other));
    EXPECT_TRUE(D::CopyKnowledgebase(dst, src));
    EXPECT_EQ(dst->name, u"Knowledgebase 1");
    EXPECT_EQ(dst->description, u"expert");
    EXPECT_EQ(dst->owner, other);
    ASSERT_EQ(dst->rows.size(), 3u);
    // Species pointers belong to one data object, so the copied row must point to the target's own
    // ACRU. A lookup that also took mnemonics could end at ABAM.
    EXPECT_EQ(dst->rows[0]->species, Sp("ACRU", other));
    EXPECT_EQ(dst->rows[0]->owner, dst);
    // The unknown symbol has no match in the target. Its row is kept with all its values and loses
    // just the species.
    EXPECT_EQ(dst->rows[1]->species, nullptr);
    EXPECT_EQ(dst->rows[2]->species, nullptr);
    for (int i = 0; i < 3; ++i)
        ExpectValues(dst->rows[i].get(), i + 1);
    // The map is rebuilt with the rows: the old QURU entry is gone, and rows without a species add
    // none.
    EXPECT_EQ(dst->rowsBySymbol.keys(), QStringList{"ACRU"});
    EXPECT_EQ(dst->rowsBySymbol.value(QStringLiteral("ACRU")), dst->rows[0].get());

    // Copying onto itself changes nothing.
    EXPECT_TRUE(D::CopyKnowledgebase(src, src));
    EXPECT_EQ(src->rows.size(), 3u);
    EXPECT_EQ(src->rows[0]->species, Sp("ACRU"));
    // A null on either side is refused before the target's rows are touched.
    EXPECT_FALSE(D::CopyKnowledgebase(nullptr, src));
    EXPECT_FALSE(D::CopyKnowledgebase(dst, nullptr));
    EXPECT_EQ(dst->rows.size(), 3u);
}

TEST_F(Knowledgebases, CopyRowValues)
{
    TAVRO3_KnowledgebaseStruct* kb = D::NewKnowledgebase(other);
    TAVRO3_KbSpeciesStruct source;
    source.species = Sp("QURU");
    Fill(&source, 4);

    // The row reaches the data object through its knowledgebase, and the species is looked up
    // there by symbol.
    TAVRO3_KbSpeciesStruct* inKb = D::NewKbSpecies(kb, nullptr);
    EXPECT_TRUE(D::CopyKbSpecies(inKb, &source));
    EXPECT_EQ(inKb->species, Sp("QURU", other));
    ExpectValues(inKb, 4);
    EXPECT_TRUE(kb->rowsBySymbol.isEmpty());  // the map is the caller's

    TAVRO3_KbSpeciesStruct loose;
    loose.species = Sp("ABAM");
    // A row without an owner has no data object to look in, so its species is cleared and not left
    // at ABAM or set to the source's pointer. The values are copied all the same.
    EXPECT_TRUE(D::CopyKbSpecies(&loose, &source));
    EXPECT_EQ(loose.species, nullptr);
    ExpectValues(&loose, 4);

    source.species = nullptr;
    EXPECT_TRUE(D::CopyKbSpecies(inKb, &source));
    EXPECT_EQ(inKb->species, nullptr);
    EXPECT_FALSE(D::CopyKbSpecies(nullptr, &source));
    EXPECT_FALSE(D::CopyKbSpecies(inKb, nullptr));
}

}  // namespace
