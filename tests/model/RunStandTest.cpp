/*
 * Checks what a whole-stand run leaves on a stand: per-species sums of the tallies, what treatment
 * leaves of them, the stems kept by the crown-competition walk, and the order of the rows. The
 * tests set up knowledgebase rows, tallies and treatments on the fixture's stand, call RunStand,
 * then read stand->results and the plots' own results. RunStand's return value tells whether the
 * walk ran; the sums and the row order are expected even when it returns false. The last tests
 * cover two helpers, the lookup of a species' result row and the text labels of enum values.
 */
#include "ModelRunFixture.h"

#include "platform/Sort.h"
#include "platform/TextUtil.h"

#include <limits>

using StandRun = ModelRun;

namespace {

// Gives null when no row belongs to the species. The row stays owned by stand->results, so the
// pointer is only for reading between runs.
const TAVRO3_StandResultsStruct* ResultOf(const TAVRO3_StandStruct* stand, const char* symbol)
{
    for (const auto& r : stand->results)
        if (r->species->symbol == symbol)
            return r.get();
    return nullptr;
}

// Symbols in the sequence RunStand left the rows. Comparing the whole list also catches a missing,
// extra or doubled species.
QStringList Order(const TAVRO3_StandStruct* stand)
{
    QStringList symbols;
    for (const auto& r : stand->results)
        symbols.append(r->species->symbol);
    return symbols;
}

}  // namespace

TEST_F(StandRun, EmptyStands)
{
    EXPECT_FALSE(CTAVRO3DataStructs::RunStand(nullptr));
    // A plot without tally rows and no new seedlings: the walk runs, no results.
    EXPECT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_TRUE(stand->results.empty());
    EXPECT_TRUE(stand->resultsBySpecies.isEmpty());
    // No plots at all: nothing ran.
    stand->plots.clear();
    // The false here is what tells "nothing ran" from the case above, where a walk ran and found
    // nothing; the results are empty in both.
    EXPECT_FALSE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_TRUE(stand->results.empty());
}

// The plot worked through by hand in the walk's tests, summed per species.
TEST_F(StandRun, HandComputedStand)
{
    TallyHandComputedPlot();

    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_EQ(stand->expansionFactor, 1.0);
    EXPECT_EQ(plot->results.size(), 6u);
    // Largest result total first: ABAM keeps 25, ACRU about 8.89, ACSA3 nothing.
    EXPECT_EQ(Order(stand), QStringList({"ABAM", "ACRU", "ACSA3"}));

    const TAVRO3_StandResultsStruct* r = ResultOf(stand, "ACRU");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->owner, stand);
    // The vector and the per-species index must lead to the same object, or a lookup would show
    // other numbers than the list.
    EXPECT_EQ(stand->resultsBySpecies.value(Sp("ACRU")), r);
    const double initial[] = {r->initialSmSeed, r->initialMdSeed, r->initialLgSeed,
                              r->initialStumps, r->newSeedlingCount, r->rootSuckerCount,
                              r->initialTotal};
    // The total is the sum of the six before it: 10 + 5 + 3 + 1 + 3 + 4 = 26. New seedlings and
    // root suckers enter with their full counts, not the expected stems: the walk expects only 2
    // of the 4 suckers.
    const double initialWanted[] = {10, 5, 3, 1, 3, 4, 26};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(initial[i], initialWanted[i]) << i;
    EXPECT_DOUBLE_EQ(r->postSmSeed, 10);
    EXPECT_DOUBLE_EQ(r->postMdSeed, 5);
    EXPECT_DOUBLE_EQ(r->postLgSeed, 3);
    EXPECT_DOUBLE_EQ(r->postStumps, 1);
    // Small seedlings fill the target: 1000 x 12.46389 / 32.06089 per acre.
    EXPECT_NEAR(r->resultSmSeed, 3.887568311, 1e-9);
    EXPECT_NEAR(r->resultMdSeed, 5, 1e-12);
    // Large seedlings have no source in this plot's walk, so their 3 stems count only in the
    // initial sums. Sprouts, suckers and new seedlings rank behind the small seedlings that fill
    // the target, so nothing is left for them.
    EXPECT_EQ(r->resultLgSeed, 0.0);
    EXPECT_EQ(r->resultStumpSprouts, 0.0);
    EXPECT_EQ(r->resultNewSeedlings, 0.0);
    EXPECT_EQ(r->resultRootSuckers, 0.0);
    EXPECT_NEAR(r->resultTotal, 8.887568311, 1e-9);
    EXPECT_EQ(r->tallyPlots.size(), 1);

    EXPECT_NEAR(ResultOf(stand, "ABAM")->resultTotal, 25, 1e-12);
    // A tallied species without any source in the walk still gets a row, with its tally and a
    // result of 0.
    EXPECT_DOUBLE_EQ(ResultOf(stand, "ACSA3")->initialTotal, 5);
    EXPECT_EQ(ResultOf(stand, "ACSA3")->resultTotal, 0.0);
}

// Without a knowledgebase (or with a plot size the walk cannot divide by)
// the tallies and post-treatment sums are still filled, the results stay 0.
TEST_F(StandRun, SumsWithoutWalk)
{
    // All four tallied kinds are ranked and the stumps are sure to sprout, so in the bad plot size
    // cases empty plot results mean the walk was refused, not that it lacked sources.
    KbRow("ACRU", 1, 1, 1, 1)->stumpProb = 1.0;
    CTAVRO3DataStructs::SetTreatmentValue(stand, Sp("ACRU"), "sm seed", 0.3);
    CTAVRO3DataStructs::SetTreatmentValue(stand, Sp("ACRU"), "stump", 0.25);
    Tally("ACRU", 10, 2, 1, {4.0, 8.0});
    TAVRO3_PlotStruct* second = CTAVRO3DataStructs::NewPlot(stand);
    Tally(second, "ACRU", 20);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { const char* what; bool kb; double plotSize; };
    // The cases share one stand, so the same sums each time also show that a run starts afresh
    // instead of adding to the last one.
    for (const Case c : {Case{"no knowledgebase", false, 0.01}, Case{"zero plot", true, 0.0},
                         Case{"NaN plot", true, nan}, Case{"negative plot", true, -0.01}}) {
        stand->knowledgebase = c.kb ? kb : nullptr;
        stand->plotSize = c.plotSize;
        EXPECT_FALSE(CTAVRO3DataStructs::RunStand(stand)) << c.what;
        ASSERT_EQ(stand->results.size(), 1u) << c.what;
        const TAVRO3_StandResultsStruct* r = stand->results[0].get();
        EXPECT_DOUBLE_EQ(r->initialSmSeed, 30);
        EXPECT_DOUBLE_EQ(r->initialStumps, 2);
        EXPECT_DOUBLE_EQ(r->initialTotal, 35);
        // A treatment value is the fraction taken away: 30 x (1 - 0.3) = 21 small seedlings and 2
        // x (1 - 0.25) = 1.5 stumps. Medium seedlings have no value set and keep their 2.
        EXPECT_NEAR(r->postSmSeed, 21, 1e-12);
        EXPECT_DOUBLE_EQ(r->postMdSeed, 2);
        EXPECT_DOUBLE_EQ(r->postStumps, 1.5);
        EXPECT_EQ(r->resultTotal, 0.0);
        EXPECT_EQ(r->tallyPlots.size(), 2);
        EXPECT_TRUE(plot->results.empty()) << c.what;
    }
}

TEST_F(StandRun, RunningTwiceGivesTheSameResults)
{
    TAVRO3_KbSpeciesStruct* acru = KbRow("ACRU", 1, 2, 3, 4);
    acru->stumpProb = 0.4;
    acru->rootCount = 2;
    acru->rootProb = 0.5;
    acru->rootRank = 5;
    KbRow("ABAM", 2);
    Tally("ACRU", 3, 2, 1, {5.0});
    Tally("ABAM", 4);
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    const size_t plotResults = plot->results.size();
    // A copy, not a reference: the second run may replace or refill the row, and a reference would
    // then be compared with itself or dangle.
    const TAVRO3_StandResultsStruct first = *stand->results[0];
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_EQ(plot->results.size(), plotResults);
    EXPECT_EQ(stand->results.size(), 2u);
    EXPECT_EQ(stand->resultsBySpecies.size(), 2);
    const TAVRO3_StandResultsStruct& again = *stand->results[0];
    EXPECT_EQ(again.species, first.species);
    EXPECT_EQ(again.initialTotal, first.initialTotal);
    EXPECT_EQ(again.resultTotal, first.resultTotal);
    EXPECT_EQ(again.rootSuckerCount, first.rootSuckerCount);
    EXPECT_EQ(again.tallyPlots, first.tallyPlots);
}

// The factor is 0.01 divided by the plot size, held to 1 to 3: 0.005 gives 2, while 0.02 would
// give 0.5 and is raised to 1, and 0.002 would give 5 and is cut to 3.
TEST_F(StandRun, ExpansionFactor)
{
    struct Case { double plotSize, factor; };
    for (const Case c : {Case{0.02, 1.0}, Case{0.01, 1.0}, Case{0.005, 2.0}, Case{1.0 / 300, 3.0},
                         Case{0.002, 3.0}}) {
        stand->plotSize = c.plotSize;
        CTAVRO3DataStructs::RunStand(stand);
        EXPECT_DOUBLE_EQ(stand->expansionFactor, c.factor) << c.plotSize;
    }
}

// Plot counts come from tally rows only; a species that arrives only as new
// seedlings has no plot and follows a tallied species of equal totals, even
// when its name comes first.
TEST_F(StandRun, PlotCountsAndNewSeedlingSpecies)
{
    KbRow("ACRU", 1);
    TAVRO3_KbSpeciesStruct* abam = KbRow("ABAM", 0);
    abam->seedCount = 3;
    abam->seedRank = 1;
    abam->seedProb = 1.0;
    CTAVRO3DataStructs::SetStandSpecies(Sp("ABAM"), stand, true);
    Tally("ACRU", 1);
    Tally("ACRU", 0, 1);  // a second row on the same plot
    std::vector<TAVRO3_PlotStruct*> plots{plot};
    for (int i = 0; i < 4; ++i)
        plots.push_back(CTAVRO3DataStructs::NewPlot(stand));
    Tally(plots[2], "ACRU", 1);
    Tally(plots[4], "ACRU", 0);

    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    const TAVRO3_StandResultsStruct* acru = ResultOf(stand, "ACRU");
    const TAVRO3_StandResultsStruct* seedlings = ResultOf(stand, "ABAM");
    ASSERT_TRUE(acru && seedlings);
    // Plots 0, 2 and 4. The two rows on plot 0 count once, and the row on plot 4 counts although
    // its tally is 0.
    EXPECT_EQ(acru->tallyPlots.size(), 3);
    EXPECT_TRUE(acru->tallyPlots.contains(plots[4]));
    EXPECT_EQ(seedlings->tallyPlots.size(), 0);
    EXPECT_EQ(seedlings->initialSmSeed, 0.0);
    // 3 seedlings on each of the 5 plots, including those without a tally row. They stay out of
    // the small seedling tally but are part of the initial total.
    EXPECT_DOUBLE_EQ(seedlings->newSeedlingCount, 15);
    EXPECT_DOUBLE_EQ(seedlings->initialTotal, 15);
    EXPECT_NEAR(seedlings->resultNewSeedlings, 15, 1e-9);

    // Equal totals: give the tallied species 15 small seedlings on its plots.
    for (TAVRO3_PlotStruct* p : plots)
        p->observations.clear();
    // 7 + 8 = 15 matches ABAM in both result and initial total, so the plot counts, 2 against 0,
    // decide the order.
    Tally(plots[0], "ACRU", 7);
    Tally(plots[1], "ACRU", 8);
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_NEAR(ResultOf(stand, "ACRU")->resultTotal, ResultOf(stand, "ABAM")->resultTotal, 1e-9);
    EXPECT_EQ(Order(stand), QStringList({"ACRU", "ABAM"}));
}

// Equal totals and plot counts: common names regardless of case.
TEST_F(StandRun, NamesRegardlessOfCase)
{
    for (const char* s : {"ABAM", "ABBA"}) {
        KbRow(s, 1);
        Tally(s, 2);
    }
    const QString abam = Sp("ABAM")->commonName;
    const QString abba = Sp("ABBA")->commonName;
    // The two comparisons must disagree on these names, otherwise the order below could not show
    // which one the run uses. ABAM is also tallied first, so merely keeping the tally order would
    // fail too.
    ASSERT_GT(AsciiCompareNoCase(abam, abba), 0);  // "Pacific ..." after "balsam ..."
    ASSERT_LT(abam.compare(abba), 0);
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_EQ(Order(stand), QStringList({"ABBA", "ABAM"}));
}

// Totals above 100000 still order by number, largest first (as text the
// keys would turn negative and sort backwards).
TEST_F(StandRun, LargeTotalsKeepTheirOrder)
{
    // Root suckers of species without a sprout row add no CCF and keep all
    // their stems.
    struct Case { const char* symbol; int suckers; };
    // As text keys, 100000 - 150001 = -50001 would sort after 100000 - 120001 = -20001 and put
    // ABBA ahead of ABAM.
    for (const Case c : {Case{"ABBA", 120000}, Case{"ABAM", 150000}, Case{"ACRU", 0}}) {
        TAVRO3_KbSpeciesStruct* row = KbRow(c.symbol, 1);
        row->rootCount = c.suckers;
        row->rootProb = 1.0;
        row->rootRank = 2;
        Tally(c.symbol, 1);
    }
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_NEAR(ResultOf(stand, "ABAM")->resultTotal, 150001, 1e-6);
    EXPECT_NEAR(ResultOf(stand, "ABBA")->resultTotal, 120001, 1e-6);
    EXPECT_EQ(Order(stand), QStringList({"ABAM", "ABBA", "ACRU"}));

    // Initial totals as well, when the results tie at 0.
    stand->knowledgebase = nullptr;
    plot->observations.clear();
    // Without a knowledgebase every result total is 0, so the initial totals decide. The tally
    // order differs from the expected one, so the rows must really be sorted, even though the run
    // returns false.
    Tally("ABBA", 120000);
    Tally("ACRU", 7);
    Tally("ABAM", 150000);
    EXPECT_FALSE(CTAVRO3DataStructs::RunStand(stand));
    EXPECT_EQ(Order(stand), QStringList({"ABAM", "ABBA", "ACRU"}));
}

// Below 100000 the order is that of the text keys "%015.8f " of 100000 minus
// the result total and of 100000 minus the initial total, "%05d " of 10000
// minus the plot count, and the common name.
TEST_F(StandRun, OrderFollowsTheTextKeys)
{
    int n = 0;
    // The small cycles of n repeat the same ranks and counts across species, which makes ties
    // likely and brings the later keys into play.
    for (size_t i = 0; i < data->speciesList.size(); i += 11, ++n) {
        TAVRO3_SpeciesStruct* s = data->speciesList[i].get();
        TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, s);
        row->smSeedRank = 1 + n % 3;
        row->mdSeedRank = n % 2;
        row->seedCount = n % 4;
        row->seedProb = 0.5;
        row->seedRank = 1 + n % 5;
        if (n % 3 == 0)
            CTAVRO3DataStructs::SetStandSpecies(s, stand, true);
        // Held in a variable because constData() points into it and both Tally calls below use it.
        const QByteArray symbol = s->symbol.toLatin1();
        Tally(symbol.constData(), n % 5, n % 3);
        if (n % 2)
            Tally(CTAVRO3DataStructs::NewPlot(stand), symbol.constData(), n % 7, 1);
    }
    ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
    QStringList keys;
    std::vector<const TAVRO3_StandResultsStruct*> items;
    for (const auto& r : stand->results) {
        // Subtracting turns "largest first" into ascending text, and the zero padding makes text
        // order match number order: a total of 8 gives "099992.00000000 ".
        keys.append(FormatDouble("%015.8f ", 100000 - r->resultTotal)
                    + FormatDouble("%015.8f ", 100000 - r->initialTotal)
                    + FormatInt("%05d ", 10000 - int(r->tallyPlots.size())) + r->species->commonName);
        items.push_back(r.get());
    }
    ASSERT_GT(items.size(), 20u);
    auto sorted = items;
    // Rows already in key order come out of this sort unchanged, so any difference means RunStand
    // ordered them otherwise.
    ASSERT_TRUE(SortStringArrayWithData(&sorted, &keys));
    EXPECT_EQ(sorted, items);
}

// The lookup creates a zeroed row on first use and returns that same row afterwards, so repeated
// calls add no duplicates. A null stand or species gives null.
TEST_F(StandRun, GetStandResults)
{
    EXPECT_EQ(CTAVRO3DataStructs::GetStandResults(nullptr, Sp("ACRU")), nullptr);
    EXPECT_EQ(CTAVRO3DataStructs::GetStandResults(stand, nullptr), nullptr);
    TAVRO3_StandResultsStruct* r = CTAVRO3DataStructs::GetStandResults(stand, Sp("ACRU"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->initialTotal, 0.0);
    EXPECT_TRUE(r->tallyPlots.isEmpty());
    EXPECT_EQ(CTAVRO3DataStructs::GetStandResults(stand, Sp("ACRU")), r);
    EXPECT_EQ(stand->results.size(), 1u);
}

TEST(EnumText, Labels)
{
    struct Case { int value; const char* context; const char* label; };
    // The context is searched for known words regardless of case, and a value without a label
    // gives an empty string. In "source site" the value 1 has no source label, so the site label
    // "low" stands; in "site source" the value 2 has both, and the source label wins.
    const Case cases[] = {
        {2, "site index", "medium"}, {2, "SiTe InDeX", "medium"}, {1, "site", "low"},
        {3, "site", "high"}, {0, "site", ""},
        {1, "model", "Loftis only"}, {2, "model", "Crown Competition Factor only"},
        {3, "Model choice", "Loftis adjusted for Crown Competition Factor"},
        {2, "source", "small seedlings"}, {3, "source", "medium seedlings"},
        {4, "source", "large seedlings"}, {5, "source", "stump sprouts"},
        {6, "source", "new seedlings"}, {7, "source", "root shoots"}, {8, "source", ""},
        {2, "species", ""}, {2, "", ""},
        // Several words: the last test with a label wins.
        {2, "site source", "small seedlings"}, {1, "source site", "low"},
        {3, "model site source", "medium seedlings"}, {8, "model site", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTAVRO3DataStructs::GetEnumText(c.value, c.context), c.label)
            << c.value << " " << c.context;
}
