#include "ModelRunFixture.h"

#include "platform/Sort.h"
#include "platform/TextUtil.h"

#include <cmath>
#include <limits>
#include <random>

using Walk = ModelRun;

TEST_F(Walk, PreconditionsLeaveThePlotUntouched)
{
    KbRow("ACRU", 1);
    Tally("ACRU", 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        bool kb, variant, owner;
        double plotSize;
    };
    const Case cases[] = {
        {"no knowledgebase", false, true, true, 0.01},
        {"no variant", true, false, true, 0.01},
        {"stand without data object", true, true, false, 0.01},
        {"zero plot size", true, true, true, 0.0},
        {"negative plot size", true, true, true, -0.01},
        {"NaN plot size", true, true, true, nan},
        {"infinite plot size", true, true, true, inf},
    };
    for (const Case& c : cases) {
        stand->knowledgebase = c.kb ? kb : nullptr;
        stand->ccfVariant = c.variant ? Variant("QV") : nullptr;
        stand->owner = c.owner ? data.get() : nullptr;
        stand->plotSize = c.plotSize;
        EXPECT_FALSE(RunWalk()) << c.what;
        EXPECT_TRUE(plot->results.empty()) << c.what;
    }
    stand->owner = data.get();
    EXPECT_FALSE(CcfWalk::RunCCF(nullptr));
    TAVRO3_PlotStruct* loose = CTAVRO3DataStructs::NewPlot(nullptr);
    EXPECT_FALSE(CcfWalk::RunCCF(loose));
    CTAVRO3DataStructs::DeletePlot(loose);
}

TEST_F(Walk, NoSourcesStillRuns)
{
    Tally("ACRU", 10);  // no knowledgebase row: no source
    Tally(nullptr, 5);  // no species
    EXPECT_TRUE(RunWalk());
    EXPECT_TRUE(plot->results.empty());
}

// A plot worked through by hand: QV, site class 2 (target 190), 1/100 acre.
TEST_F(Walk, HandComputedPlot)
{
    TallyHandComputedPlot();

    ASSERT_TRUE(RunWalk());
    ASSERT_EQ(plot->results.size(), 6u);
    struct Row
    {
        const char* species;
        int source, rank;
        double count, expected, spa, d10, ccf10, ccf10Spa, sumCcf, countAdded, ccfAdded;
        const char* ccfRow;
    };
    // Rank 1 first; of the two rank-2 sources the larger DBH; then ranks 3 to 5.
    // ACRU small seedlings fill the rest: 1000 x (190 - 177.53611) / 32.06089
    // stems per acre = 388.7568311 kept, 3.887568311 on the plot.
    const Row rows[] = {
        {"ACRU", 3, 1, 5, 5, 500, 1.33877671, 0.04404192, 22.02096, 22.02096, 5, 22.02096, ""},
        {"ABAM", 2, 2, 25, 25, 2500, 1.59107757, 0.06220606, 155.51515, 177.53611, 25, 155.51515,
         "2TREE"},
        {"ACRU", 2, 2, 10, 10, 1000, 1.14225423, 0.03206089, 32.06089, 209.597, 3.887568311,
         12.46389, ""},
        {"ACRU", 5, 3, 1, 0.5, 50, 0.71856129, 0.01268755, 0.6343775, 210.2313775, 0, 0, ""},
        {"ACRU", 7, 4, 4, 2, 200, 0.71856129, 0.01268755, 2.53751, 212.7688875, 0, 0, ""},
        {"ACRU", 6, 5, 3, 3, 300, 1.14225423, 0.03206089, 9.618267, 222.3871545, 0, 0, ""},
    };
    for (size_t i = 0; i < 6; ++i) {
        const Row& e = rows[i];
        const TAVRO3_PlotResultsStruct& r = Result(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(r.plot, plot);
        EXPECT_EQ(r.species->symbol, e.species);
        EXPECT_EQ(r.source, e.source);
        EXPECT_EQ(r.rank, e.rank);
        EXPECT_DOUBLE_EQ(r.count(), e.count);
        EXPECT_NEAR(r.expected, e.expected, 1e-12);
        EXPECT_NEAR(r.spa(), e.spa, 1e-9);
        EXPECT_EQ(r.d10(), e.d10);
        EXPECT_EQ(r.ccf10(), e.ccf10);
        EXPECT_NEAR(r.ccf10Spa(), e.ccf10Spa, 1e-9);
        EXPECT_NEAR(r.sumCcf(), e.sumCcf, 1e-9);
        EXPECT_NEAR(r.countAdded(), e.countAdded, 1e-9);
        EXPECT_NEAR(r.ccf10SpaAdded(), e.ccfAdded, 1e-9);
        EXPECT_EQ(r.ccfRow(), e.ccfRow);
        EXPECT_EQ(r.stumpDbh(), e.source == 5 ? 6.0 : 0.0);
    }
    EXPECT_NEAR(Result(2).sumCcf() - Result(2).ccf10Spa() + Result(2).ccf10SpaAdded(), 190.0, 1e-9);
}

// One source above the target keeps exactly the target's CCF.
TEST_F(Walk, SingleSourceFillsTheTarget)
{
    KbRow("ACRU", 1);
    Tally("ACRU", 100000);
    const CCF_SpeciesStruct* row =
        CTAVRO3DataStructs::FindCCFSpecies(Variant("QV"), Sp("ACRU"), 2);
    struct Case { int site; double target, ccf10; };
    for (const Case c : {Case{1, 219, row->ccfSite1}, Case{2, 190, row->ccfSite2},
                         Case{3, 166, row->ccfSite3}}) {
        plot->results.clear();
        stand->siteClass = c.site;
        ASSERT_TRUE(RunWalk());
        const TAVRO3_PlotResultsStruct& r = Result(0);
        const double s = 1e7 * c.ccf10;
        EXPECT_DOUBLE_EQ(r.ccf10Spa(), s);
        EXPECT_NEAR(r.countAdded(), 0.01 * 1e7 * c.target / s, 1e-9) << c.site;
        EXPECT_NEAR(r.ccf10SpaAdded(), c.target, 1e-9) << c.site;
    }
    // Outside site classes 1 to 3 the target is 0 and no row gives numbers.
    for (int site : {0, 4, -1}) {
        plot->results.clear();
        stand->siteClass = site;
        ASSERT_TRUE(RunWalk());
        EXPECT_EQ(Result(0).d10(), 0.0);
        EXPECT_EQ(Result(0).ccf10(), 0.0);
        EXPECT_EQ(Result(0).countAdded(), 0.0) << site;
        EXPECT_EQ(Result(0).ccfRow(), "");
    }
}

TEST_F(Walk, SourcesWithoutRow)
{
    // ABAM has no sprout row in QV: its stumps find none and add no CCF.
    TAVRO3_KbSpeciesStruct* abam = KbRow("ABAM", 0, 0, 0, 1);
    abam->stumpProb = 1.0;
    KbRow("ACRU", 2);
    Tally("ABAM", 0, 0, 0, {4.0, 5.0});
    Tally("ACRU", 1000000);
    // Before the target is full the stumps keep their stems; after it, none.
    struct Case { int stumpRank; size_t first; double kept; };
    for (const Case c : {Case{1, 0, 1.0}, Case{3, 1, 0.0}}) {
        abam->stumpRank = c.stumpRank;
        plot->results.clear();
        ASSERT_TRUE(RunWalk());
        ASSERT_EQ(plot->results.size(), 3u);
        for (size_t i = c.first; i < c.first + 2; ++i) {
            EXPECT_EQ(Result(i).source, 5);
            EXPECT_EQ(Result(i).ccfRow(), "not found");
            EXPECT_EQ(Result(i).d10(), 0.0);
            EXPECT_EQ(Result(i).ccf10Spa(), 0.0);
            EXPECT_DOUBLE_EQ(Result(i).countAdded(), c.kept) << c.stumpRank;
        }
    }
    EXPECT_EQ(Result(2).ccf10SpaAdded(), 0.0);
    EXPECT_EQ(Result(2).sumCcf(), Result(0).sumCcf());
}

TEST_F(Walk, StumpProbability)
{
    TAVRO3_KbSpeciesStruct* acru = KbRow("ACRU", 0, 0, 0, 1);
    TAVRO3_ObsStruct* obs = Tally("ACRU", 0, 0, 0, {10.0});
    obs->stumpSurvival = 0.8;
    struct Case { double prob, b0, b1, p; };
    const Case cases[] = {
        {0.5, 0, 0, 0.5},
        {0.5, -3, 1, 0.5},  // a probability wins over the curve
        {0, 0, 0, 0},       // a source with no stems
        {0, 0, 0.1, 1 / (1 + std::exp(-1.0))},
        {0, -2, 0, 1 / (1 + std::exp(2.0))},
        {0, 800, 0, 1},     // the curve saturates without overflow
        {0, -800, 0, 0},
    };
    for (const Case& c : cases) {
        acru->stumpProb = c.prob;
        acru->stumpB0 = c.b0;
        acru->stumpB1 = c.b1;
        plot->results.clear();
        ASSERT_TRUE(RunWalk());
        ASSERT_EQ(plot->results.size(), 1u);
        EXPECT_EQ(Result(0).count(), 1.0);
        EXPECT_DOUBLE_EQ(Result(0).expected, 0.8 * c.p) << c.prob << " " << c.b0 << " " << c.b1;
        EXPECT_DOUBLE_EQ(Result(0).spa(), 80 * c.p);
    }
    // Stumps of no size, and stumps of an unranked species, make no source.
    obs->dbhList = {0.0, -2.0};
    plot->results.clear();
    ASSERT_TRUE(RunWalk());
    EXPECT_TRUE(plot->results.empty());
    obs->dbhList = {10.0};
    acru->stumpRank = 0;
    ASSERT_TRUE(RunWalk());
    EXPECT_TRUE(plot->results.empty());
}

// Root suckers: one per species with a seedling or stump source, after all
// of those, in the order of each species' first source. PSME and PSEUD7
// share their common name and find no sprout row in QV, so only creation
// order tells their suckers apart.
TEST_F(Walk, RootSuckerOrder)
{
    for (const char* s : {"PSME", "PSEUD7"}) {
        TAVRO3_KbSpeciesStruct* row = KbRow(s, 1, 0, 0, 1);
        row->stumpProb = 0.5;
        row->rootCount = 2;
        row->rootRank = 6;
        row->rootProb = 1.0;
    }
    for (const auto& order : {std::vector<const char*>{"PSME", "PSEUD7", "PSME"},
                              std::vector<const char*>{"PSEUD7", "PSME", "PSME"}}) {
        plot->observations.clear();
        plot->results.clear();
        for (const char* s : order)
            Tally(s, 1, 0, 0, {3.0});
        ASSERT_TRUE(RunWalk());
        ASSERT_EQ(plot->results.size(), 8u);  // 3 seedling, 3 stump, 2 sucker sources
        EXPECT_EQ(Result(6).source, 7);
        EXPECT_EQ(Result(7).source, 7);
        EXPECT_EQ(Result(6).species->symbol, order[0]);
        EXPECT_EQ(Result(7).species->symbol, order[1]);
        EXPECT_DOUBLE_EQ(Result(6).expected, 2.0);
        EXPECT_EQ(Result(6).ccfRow(), "not found");
    }
}

// A knowledgebase row that another species' values were copied onto still
// stands under its symbol; the sucker belongs to the tallied species.
TEST_F(Walk, RootSuckerBelongsToTheSourceSpecies)
{
    TAVRO3_KbSpeciesStruct* row = KbRow("ACRU", 1);
    row->rootCount = 1;
    row->rootRank = 2;
    row->rootProb = 1.0;
    row->species = Sp("ACSA3");
    Tally("ACRU", 3);
    ASSERT_TRUE(RunWalk());
    ASSERT_EQ(plot->results.size(), 2u);
    EXPECT_EQ(Result(1).source, 7);
    EXPECT_EQ(Result(1).species->symbol, "ACRU");
}

TEST_F(Walk, NewSeedlings)
{
    TAVRO3_KbSpeciesStruct* acru = KbRow("ACRU", 0);
    acru->seedCount = 10;
    acru->seedRank = 1;
    acru->seedProb = 0.5;
    CTAVRO3DataStructs::SetStandSpecies(Sp("ACRU"), stand, true);
    CTAVRO3DataStructs::SetStandSpecies(Sp("ACSA3"), stand, true);  // no knowledgebase row
    stand->plotSize = 1.0 / 300;
    ASSERT_TRUE(RunWalk());
    ASSERT_EQ(plot->results.size(), 1u);
    EXPECT_EQ(Result(0).source, 6);
    EXPECT_DOUBLE_EQ(Result(0).expected, 10 * 0.5 * (1.0 / 300) / 0.01);
    EXPECT_DOUBLE_EQ(Result(0).spa(), 500.0);
    EXPECT_EQ(Result(0).count(), 10.0);

    // Without a crown-competition row, no source even with a knowledgebase row.
    CCF_VariantStruct empty;
    empty.owner = data.get();
    empty.code = "QQ";
    stand->ccfVariant = &empty;
    plot->results.clear();
    ASSERT_TRUE(RunWalk());
    EXPECT_TRUE(plot->results.empty());
}

// New seedlings and root suckers whose probability or count is 0 are
// unranked: they come last and add nothing.
TEST_F(Walk, UnrankedSourcesComeLast)
{
    TAVRO3_KbSpeciesStruct* acru = KbRow("ACRU", 8);
    acru->seedCount = 5;
    acru->seedRank = 1;
    acru->seedProb = 0.0;
    acru->rootCount = 0;
    acru->rootRank = 1;
    acru->rootProb = 0.7;
    CTAVRO3DataStructs::SetStandSpecies(Sp("ACRU"), stand, true);
    Tally("ACRU", 2);
    ASSERT_TRUE(RunWalk());
    ASSERT_EQ(plot->results.size(), 3u);
    EXPECT_EQ(Result(0).source, 2);
    EXPECT_EQ(Result(0).rank, 8);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(Result(i).rank, 0);
        EXPECT_EQ(Result(i).expected, 0.0);
        EXPECT_EQ(Result(i).countAdded(), 0.0);
    }
    // Both unranked: the new seedlings' small row has the larger DBH.
    EXPECT_EQ(Result(1).source, 6);
    EXPECT_EQ(Result(2).source, 7);
}

// Ranks from unvalidated data are ordered as if clamped to 0 to 8.
TEST_F(Walk, RanksOutsideTheRange)
{
    KbRow("ACRU", 12);
    KbRow("ABAM", 2);
    TAVRO3_KbSpeciesStruct* beal = KbRow("BEAL2", 1);
    beal->rootCount = 1;
    beal->rootProb = 1.0;
    beal->rootRank = -3;
    Tally("ACRU", 1);
    Tally("ABAM", 1);
    Tally("BEAL2", 1);
    ASSERT_TRUE(RunWalk());
    ASSERT_EQ(plot->results.size(), 4u);
    const char* order[] = {"BEAL2", "ABAM", "ACRU", "BEAL2"};
    const int ranks[] = {1, 2, 12, -3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Result(i).species->symbol, order[i]) << i;
        EXPECT_EQ(Result(i).rank, ranks[i]) << i;
    }
}

TEST_F(Walk, RowOfAnotherSymbol)
{
    KbRow("ABBA", 1);
    KbRow("ACRU", 1);
    KbRow("ABAM", 1);
    Tally("ABBA", 1);
    Tally("ACRU", 1);
    Tally("ABAM", 1);
    ASSERT_TRUE(RunWalk());
    QHash<QString, QString> rows;
    for (const auto& r : plot->results)
        rows.insert(r->species->symbol, r->ccfRow());
    EXPECT_EQ(rows.value("ABBA"), "ABIES");
    EXPECT_EQ(rows.value("ACRU"), "");
    EXPECT_EQ(rows.value("ABAM"), "2TREE");
}

namespace {

// The results of a plot in the order of the text keys "%d " rank (999
// unranked), "%15.8f  " of 100000 - DBH, "%15.8f  " of 100000 - CCF, common
// name, compared upper-cased and stably.
void ExpectTextKeyOrder(const TAVRO3_PlotStruct* plot)
{
    QStringList keys;
    std::vector<const TAVRO3_PlotResultsStruct*> items;
    for (const auto& r : plot->results) {
        keys.append(FormatInt("%d ", r->rank > 0 ? r->rank : 999)
                    + FormatDouble("%15.8f  ", 100000 - r->d10())
                    + FormatDouble("%15.8f  ", 100000 - r->ccf10()) + r->species->commonName);
        items.push_back(r.get());
    }
    std::vector<const TAVRO3_PlotResultsStruct*> sorted = items;
    ASSERT_TRUE(SortStringArrayWithData(&sorted, &keys));
    EXPECT_EQ(sorted, items);
}

}  // namespace

// Random stands: each plot comes out in the order of the text keys, also
// when later plots bring species the earlier ones did not have; stumps of
// one species keep their list order.
TEST_F(Walk, OrderFollowsTheTextKeys)
{
    std::mt19937 random(7);
    std::vector<TAVRO3_SpeciesStruct*> species;
    for (size_t i = 0; i < data->speciesList.size(); i += 9)
        species.push_back(data->speciesList[i].get());
    for (TAVRO3_SpeciesStruct* s : species) {
        TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, s);
        row->smSeedRank = int(random() % 9);
        row->mdSeedRank = int(random() % 9);
        row->lgSeedRank = int(random() % 9);
        row->stumpRank = int(random() % 9);
        row->stumpProb = (random() % 3) * 0.3;
        row->stumpB0 = -1.0;
        row->stumpB1 = 0.2;
        row->rootCount = int(random() % 3);
        row->rootRank = int(random() % 9);
        row->rootProb = (random() % 2) * 0.5;
        row->seedCount = int(random() % 4);
        row->seedRank = int(random() % 9);
        row->seedProb = (random() % 2) * 0.4;
        if (random() % 3 == 0)
            CTAVRO3DataStructs::SetStandSpecies(s, stand, true);
    }
    stand->plots.clear();
    for (int p = 0; p < 4; ++p) {
        TAVRO3_PlotStruct* on = CTAVRO3DataStructs::NewPlot(stand);
        // Later plots draw on more species.
        const size_t pool = species.size() * size_t(p + 1) / 4;
        for (int i = 0; i < 40; ++i) {
            std::vector<double> stumps;
            for (int k = int(random() % 4); k > 0; --k)
                stumps.push_back(double(random() % 200) / 10.0);
            Tally(on, species[random() % pool]->symbol.toLatin1().constData(),
                  int(random() % 6), int(random() % 4), int(random() % 3), stumps);
        }
    }
    for (const char* variant : {"QV", "QW", "QX"})
        for (int site = 1; site <= 3; ++site) {
            SCOPED_TRACE(std::string(variant) + " " + std::to_string(site));
            stand->ccfVariant = Variant(variant);
            stand->siteClass = site;
            ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
            for (const auto& on : stand->plots) {
                ASSERT_GT(on->results.size(), 50u);
                ExpectTextKeyOrder(on.get());
                // Stumps of one species: in list order.
                QHash<const TAVRO3_SpeciesStruct*, std::vector<double>> seen, listed;
                for (const auto& r : on->results)
                    if (r->source == 5)
                        seen[r->species].push_back(r->stumpDbh());
                for (const auto& obs : on->observations)
                    if (seen.contains(obs->species))
                        for (double d : obs->dbhList)
                            if (d > 0)
                                listed[obs->species].push_back(d);
                EXPECT_EQ(seen, listed);
            }
        }
}

// Projections far outside the tables' range (or not numbers) still order
// by number; NaN comes last.
TEST_F(Walk, OrderOfOddProjections)
{
    CCF_VariantStruct odd;
    odd.owner = data.get();
    const struct { const char* symbol; double dbh; } rows[] = {
        {"ACRU", 2e6}, {"ABAM", 5e5}, {"ACSA3", std::numeric_limits<double>::quiet_NaN()},
        {"BEAL2", -3.0}, {"FAGR", 1.0},
    };
    std::vector<std::unique_ptr<CCF_SpeciesStruct>> owned;
    for (const auto& r : rows) {
        auto row = std::make_unique<CCF_SpeciesStruct>();
        row->owner = &odd;
        row->symbol = r.symbol;
        row->species = Sp(r.symbol);
        row->sizeClass = 2;
        row->dbhSite2 = r.dbh;
        odd.rowMap.insert(QString("2") + r.symbol, row.get());
        owned.push_back(std::move(row));
        KbRow(r.symbol, 1);
        Tally(r.symbol, 1);
    }
    stand->ccfVariant = &odd;
    ASSERT_TRUE(RunWalk());
    QStringList order;
    for (const auto& r : plot->results)
        order.append(r->species->symbol);
    EXPECT_EQ(order, QStringList({"ACRU", "ABAM", "FAGR", "BEAL2", "ACSA3"}));
}

// Projections that tie or differ below the eighth decimal, and common names
// that differ only in case or by signs between the capitals and the small
// letters: still the order of the text keys, also when a projection out of
// the text keys' range (on a row no source uses) makes the walk compare
// numbers.
TEST_F(Walk, TiesFollowTheTextKeys)
{
    const double values[] = {1.0, 1.000000004, 0.999999996, 1.00000001, 0.0, 12.5, 12.500000005};
    const char* names[] = {"oak", "Oak", "OAK", "oak_", "oak[", "oa", "", "oak "};
    for (bool outOfRange : {false, true}) {
        SCOPED_TRACE(outOfRange);
        std::mt19937 random(11);
        CCF_VariantStruct variant;
        variant.owner = data.get();
        std::vector<std::unique_ptr<CCF_SpeciesStruct>> rows;
        auto addRow = [&](TAVRO3_SpeciesStruct* s, int sizeClass, double dbh, double ccf) {
            auto row = std::make_unique<CCF_SpeciesStruct>();
            row->owner = &variant;
            row->symbol = s->symbol;
            row->species = s;
            row->sizeClass = sizeClass;
            row->dbhSite2 = dbh;
            row->ccfSite2 = ccf;
            variant.rowMap.insert(QString::number(sizeClass) + s->symbol, row.get());
            rows.push_back(std::move(row));
        };
        kb->rows.clear();
        kb->rowsBySymbol.clear();
        std::vector<TAVRO3_SpeciesStruct*> species;
        for (size_t i = 0; i < 12; ++i) {
            TAVRO3_SpeciesStruct* s = data->speciesList[i * 7].get();
            s->commonName = names[random() % std::size(names)];
            for (int sizeClass = 2; sizeClass <= 5; ++sizeClass)
                addRow(s, sizeClass, values[random() % std::size(values)],
                       values[random() % std::size(values)]);
            TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, s);
            row->smSeedRank = int(random() % 3);
            row->mdSeedRank = int(random() % 3);
            row->lgSeedRank = int(random() % 3);
            row->stumpRank = int(random() % 3);
            row->stumpProb = 0.5;
            row->rootCount = 2;
            row->rootRank = int(random() % 3);
            row->rootProb = 0.5;
            species.push_back(s);
        }
        stand->plots.clear();
        plot = CTAVRO3DataStructs::NewPlot(stand);
        for (int i = 0; i < 40; ++i)
            Tally(nullptr, 1 + int(random() % 2), 1, 1, {2.0, 3.0})->species =
                species[random() % species.size()];
        if (outOfRange) {
            TAVRO3_SpeciesStruct* s = data->speciesList[100].get();
            addRow(s, 2, -5e6, 0.0);
            CTAVRO3DataStructs::NewKbSpecies(kb, s);
            Tally(nullptr, 0)->species = s;
        }
        stand->ccfVariant = &variant;
        ASSERT_TRUE(CTAVRO3DataStructs::RunStand(stand));
        ASSERT_GT(plot->results.size(), 100u);
        ExpectTextKeyOrder(plot);
    }
}
