// Stands, plots, tally rows and their copies.

#include "DataObjectsFixture.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

using D = CTAVRO3DataStructs;

// Covers the life of stands, plots and tally rows: creation with defaults, deletion through the
// owner, repair of bad values, the list of new seedling species and the deep copy of a stand from
// one data object to another. The fixture fixes today's date before each test, so that new stands
// get a known tally date, and withdraws it before the base class tears down. Tests build their
// stands in data; the copy test also fills other, so that species pointers of the two sides can be
// told apart.
class Stands : public DataObjectsTest
{
protected:
    void SetUp() override { SetTodayForTesting(QDate(2024, 3, 5)); }
    void TearDown() override
    {
        // The null date goes in so that the fixed day does not carry over into tests that run
        // later in the same process.
        SetTodayForTesting(QDate());
        DataObjectsTest::TearDown();
    }
    // Keeps list order, so one comparison checks both which stands are left and how they are
    // ordered.
    static QStringList Names(const CTAVRO3DataStructs* d)
    {
        QStringList names;
        for (auto& s : d->stands)
            names.append(s->name);
        return names;
    }
};

TEST_F(Stands, NewStandDefaultsAndNames)
{
    // The first two stands only raise the count, so that the third one is numbered 2 + 1 = 3.
    D::NewStand(data);
    D::NewStand(data);
    TAVRO3_StandStruct* s = D::NewStand(data);
    ASSERT_EQ(data->stands.size(), 3u);
    // The returned pointer is a plain view of the object; the owner's list holds it, with the
    // newest stand at the end.
    EXPECT_EQ(data->stands[2].get(), s);
    EXPECT_EQ(s->owner, data);
    EXPECT_EQ(s->name, u"Stand 3");
    EXPECT_EQ(s->tallyDate, u"03/05/2024");
    EXPECT_EQ(s->siteClass, 2);
    EXPECT_EQ(s->plotSize, 0.01);
    EXPECT_EQ(s->expansionFactor, 1.0);
    EXPECT_TRUE(s->plots.empty());
    EXPECT_EQ(s->knowledgebase, nullptr);
    EXPECT_EQ(s->ccfVariant, nullptr);

    // Names come from the count, so they can repeat after a deletion.
    D::DeleteStand(data->stands[0].get(), true);
    // Two stands are left at this point, so the new one is again number 2 + 1 = 3, although a
    // Stand 3 exists.
    D::NewStand(data);
    EXPECT_EQ(Names(data), (QStringList{"Stand 2", "Stand 3", "Stand 3"}));

    // With no owner there is no count to number from, so the name stays empty, while the date and
    // plot size defaults still apply. No list holds this stand, so it has to be deleted by hand.
    TAVRO3_StandStruct* loose = D::NewStand(nullptr);
    EXPECT_TRUE(loose->name.isEmpty());
    EXPECT_EQ(loose->tallyDate, u"03/05/2024");
    EXPECT_EQ(loose->plotSize, 0.01);
    EXPECT_EQ(data->stands.size(), 3u);
    // A stand its owner does not hold is freed without touching the owner.
    loose->owner = data;
    D::DeleteStand(loose, true);
    EXPECT_EQ(data->stands.size(), 3u);
    D::DeleteStand(nullptr, true);
}

TEST_F(Stands, PlotsAndRows)
{
    TAVRO3_StandStruct* s = D::NewStand(data);
    for (const char* name : {"1", "2", "7"})
        D::NewPlot(s)->name = QLatin1StringView(name);
    // The default name is the count plus one, 3 + 1 = 4. It does not follow the highest name in
    // use, which would give 8.
    TAVRO3_PlotStruct* p = D::NewPlot(s);
    EXPECT_EQ(p->name, u"4");
    EXPECT_EQ(p->owner, s);
    TAVRO3_PlotStruct* loose = D::NewPlot(nullptr);
    EXPECT_TRUE(loose->name.isEmpty());
    D::DeletePlot(loose);

    TAVRO3_ObsStruct* a = D::NewObservation(p);
    TAVRO3_ObsStruct* b = D::NewObservation(p);
    EXPECT_EQ(a->owner, p);
    EXPECT_EQ(a->species, nullptr);
    // The list holds pointers to rows, so b stays valid when the row before it is erased and b
    // moves to index 0.
    D::DeleteObservation(a, true);
    ASSERT_EQ(p->observations.size(), 1u);
    EXPECT_EQ(p->observations[0].get(), b);

    // The plots are now 1, 2, 7, 4. Erasing index 1 closes the gap and keeps the order, which
    // brings 7 to index 1.
    D::DeletePlot(s->plots[1].get());
    ASSERT_EQ(s->plots.size(), 3u);
    EXPECT_EQ(s->plots[1]->name, u"7");
    D::DeletePlot(nullptr);
    D::DeleteObservation(nullptr, true);
}

TEST_F(Stands, ValidateObservationRepairs)
{
    TAVRO3_ObsStruct obs;
    obs.smSeed = -3;
    obs.mdSeed = 5;
    obs.lgSeed = -1;
    // Diameters are repaired differently from counts: -4.5 loses its sign and becomes 4.5, whereas
    // a negative count becomes 0. A zero diameter keeps its place in the list.
    obs.dbhList = {-4.5, 0, 6};
    // The result is true even though values had to be changed; it does not tell whether a repair
    // took place.
    EXPECT_TRUE(D::ValidateObservation(&obs));
    EXPECT_EQ(obs.smSeed, 0);
    EXPECT_EQ(obs.mdSeed, 5);
    EXPECT_EQ(obs.lgSeed, 0);
    EXPECT_EQ(obs.dbhList, (std::vector<double>{4.5, 0, 6}));
    EXPECT_FALSE(D::ValidateObservation(nullptr));
}

TEST_F(Stands, SetStandSpecies)
{
    TAVRO3_StandStruct* s = D::NewStand(data);
    EXPECT_TRUE(D::SetStandSpecies(Sp("ACRU"), s, true));
    EXPECT_TRUE(D::SetStandSpecies(Sp("QURU"), s, true));
    // Adding a listed species again succeeds without a second entry, and ACRU keeps its first
    // place.
    EXPECT_TRUE(D::SetStandSpecies(Sp("ACRU"), s, true));
    EXPECT_EQ(s->newSeedlings, (std::vector<TAVRO3_SpeciesStruct*>{Sp("ACRU"), Sp("QURU")}));
    // Removing a species that is not listed also counts as success.
    EXPECT_TRUE(D::SetStandSpecies(Sp("ABAM"), s, false));
    EXPECT_TRUE(D::SetStandSpecies(Sp("ACRU"), s, false));
    EXPECT_EQ(s->newSeedlings, (std::vector<TAVRO3_SpeciesStruct*>{Sp("QURU")}));
    EXPECT_FALSE(D::SetStandSpecies(nullptr, s, true));
    EXPECT_FALSE(D::SetStandSpecies(Sp("ACRU"), nullptr, true));
}

TEST_F(Stands, CopyAcrossDataObjectsMatchesBySymbol)
{
    // Source: two plots, rows of ACRU, QURU and a species the target cannot know.
    TAVRO3_SpeciesStruct unknown;
    unknown.symbol = QStringLiteral("ZZZZ");
    TAVRO3_StandStruct* src = D::NewStand(data);
    src->name = QStringLiteral("North");
    src->description = QStringLiteral("ridge");
    src->plotSize = 0.005;
    src->siteClass = 3;
    src->knowledgebase = D::NewKnowledgebase(data);
    // This factor and the knowledgebase differ from the defaults, so the checks below can tell
    // that neither reaches the target, which ends with 1.0 and null.
    src->expansionFactor = 2;
    TAVRO3_PlotStruct* p1 = D::NewPlot(src);
    p1->name = QStringLiteral("A");
    TAVRO3_ObsStruct* o = D::NewObservation(p1);
    o->species = Sp("ACRU");
    o->smSeed = 1, o->mdSeed = 2, o->lgSeed = 3;
    o->dbhList = {4, 5.5};
    // A result of applying treatments, not a tally: the copied row must show 0 here, not 9.
    o->postSmSeed = 9;
    o = D::NewObservation(p1);
    o->species = &unknown;
    o->smSeed = 7;
    o->dbhList = {8};
    TAVRO3_PlotStruct* p2 = D::NewPlot(src);
    p2->name = QStringLiteral("B");
    D::NewObservation(p2)->species = Sp("QURU");
    D::SetStandSpecies(Sp("QURU"), src, true);
    D::SetStandSpecies(&unknown, src, true);
    D::SetTreatmentValue(src, Sp("ACRU"), QStringLiteral("stump"), 0.25);
    // GetTreatment creates the missing row, and the non-zero value makes it a real treatment that
    // the copy has to leave out for want of a matching species.
    D::GetTreatment(src, &unknown)->smSeed = 0.5;

    // Target data object: ABAM bears ACRU's symbol as its mnemonic.
    D::SetMnemonic(Sp("ABAM", other), QStringLiteral("ACRU"));
    TAVRO3_StandStruct* dst = D::NewStand(other);
    // Old contents that the copy must replace.
    D::NewObservation(D::NewPlot(dst))->species = Sp("ABBA", other);
    D::SetTreatmentValue(dst, Sp("ABBA", other), QStringLiteral("lg seed"), 1);
    D::SetStandSpecies(Sp("ABBA", other), dst, true);
    auto results = std::make_unique<TAVRO3_StandResultsStruct>();
    // The map stores a plain pointer and must be filled before the move below, which leaves the
    // unique_ptr null.
    dst->resultsBySpecies.insert(Sp("ABBA", other), results.get());
    dst->results.push_back(std::move(results));

    // The target comes first and the source second.
    EXPECT_TRUE(D::CopyStand(dst, src));
    EXPECT_EQ(dst->owner, other);
    EXPECT_EQ(dst->name, u"North");
    EXPECT_EQ(dst->description, u"ridge");
    EXPECT_EQ(dst->plotSize, 0.005);
    EXPECT_EQ(dst->siteClass, 3);
    EXPECT_EQ(dst->tallyDate, u"03/05/2024");
    EXPECT_EQ(dst->knowledgebase, nullptr);
    EXPECT_EQ(dst->expansionFactor, 1.0);
    EXPECT_TRUE(dst->results.empty());
    // The map points into the results list, so both must be emptied together or the map would keep
    // dangling pointers.
    EXPECT_TRUE(dst->resultsBySpecies.isEmpty());
    ASSERT_EQ(dst->plots.size(), 2u);
    EXPECT_EQ(dst->plots[0]->name, u"A");
    EXPECT_EQ(dst->plots[1]->name, u"B");
    ASSERT_EQ(dst->plots[0]->observations.size(), 2u);
    const TAVRO3_ObsStruct* c = dst->plots[0]->observations[0].get();
    // The owner must be the new plot; a pointer taken over from the source would tie the row to
    // the wrong stand.
    EXPECT_EQ(c->owner, dst->plots[0].get());
    EXPECT_EQ(c->species, Sp("ACRU", other));  // not ABAM, whose mnemonic is ACRU
    EXPECT_EQ(c->smSeed, 1);
    EXPECT_EQ(c->mdSeed, 2);
    EXPECT_EQ(c->lgSeed, 3);
    EXPECT_EQ(c->dbhList, (std::vector<double>{4, 5.5}));
    EXPECT_EQ(c->postSmSeed, 0);
    c = dst->plots[0]->observations[1].get();
    EXPECT_EQ(c->species, nullptr);  // not found: counts and diameters still copied
    EXPECT_EQ(c->smSeed, 7);
    EXPECT_EQ(c->dbhList, (std::vector<double>{8}));
    EXPECT_EQ(dst->plots[1]->observations[0]->species, Sp("QURU", other));
    // An unmatched species is dropped from this list, unlike a tally row, which stays with a null
    // species.
    EXPECT_EQ(dst->newSeedlings, (std::vector<TAVRO3_SpeciesStruct*>{Sp("QURU", other)}));
    ASSERT_EQ(dst->treatments.size(), 1u);
    EXPECT_EQ(dst->treatments[0]->species, Sp("ACRU", other));
    EXPECT_EQ(dst->treatments[0]->stump, 0.25);
    // The symbol index is filled along with the list: of the source's two treatments only ACRU
    // arrives in either.
    EXPECT_EQ(dst->treatmentsBySymbol.keys(), QStringList{"ACRU"});

    // The source is left as it was.
    EXPECT_EQ(src->plots[0]->observations[0]->species, Sp("ACRU"));
    EXPECT_EQ(src->treatments.size(), 2u);
}

TEST_F(Stands, CopyEdgeCases)
{
    TAVRO3_StandStruct* s = D::NewStand(data);
    D::NewObservation(D::NewPlot(s))->species = Sp("ACRU");
    D::SetTreatmentValue(s, Sp("ACRU"), QStringLiteral("sm seed"), 0.5);
    // A copy replaces the target's old contents, so copying a stand onto itself must not clear the
    // very data it is about to read.
    EXPECT_TRUE(D::CopyStand(s, s));
    ASSERT_EQ(s->plots.size(), 1u);
    EXPECT_EQ(s->plots[0]->observations[0]->species, Sp("ACRU"));
    EXPECT_EQ(s->treatments.size(), 1u);
    EXPECT_FALSE(D::CopyStand(nullptr, s));
    EXPECT_FALSE(D::CopyStand(s, nullptr));
    // The refused copy from a null source has not emptied the target.
    EXPECT_EQ(s->plots.size(), 1u);
}

}  // namespace
