#pragma once
// A data object with one stand, one plot, a knowledgebase and a variant, and
// short ways to add tally rows and knowledgebase rows.

#include "model/CcfTables.h"
#include "model/DataStructs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Reaches the walk, which the data layer keeps to the stand run.
struct CcfWalk : CTAVRO3DataStructs
{
    using CTAVRO3DataStructs::RunCCF;
};

class ModelRun : public ::testing::Test
{
protected:
    struct DataDeleter
    {
        void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
    };

    void SetUp() override
    {
        data.reset(CTAVRO3DataStructs::Create());
        stand = CTAVRO3DataStructs::NewStand(data.get());
        kb = CTAVRO3DataStructs::NewKnowledgebase(data.get());
        stand->knowledgebase = kb;
        stand->ccfVariant = Variant("QV");
        stand->siteClass = 2;
        stand->plotSize = 0.01;
        plot = CTAVRO3DataStructs::NewPlot(stand);
    }

    CCF_VariantStruct* Variant(const char* code) const
    {
        return CTAVRO3DataStructs::LookupCCFVariant(data.get(), code);
    }
    TAVRO3_SpeciesStruct* Sp(const char* symbol) const
    {
        TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpecies(data.get(), symbol);
        EXPECT_NE(s, nullptr) << symbol;
        return s;
    }
    // A knowledgebase row with seedling ranks small, medium, large and stump.
    TAVRO3_KbSpeciesStruct* KbRow(const char* symbol, int sm, int md = 0, int lg = 0, int stump = 0)
    {
        TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, Sp(symbol));
        row->smSeedRank = sm;
        row->mdSeedRank = md;
        row->lgSeedRank = lg;
        row->stumpRank = stump;
        return row;
    }
    // A tally row as the treatments would leave it untreated.
    TAVRO3_ObsStruct* Tally(TAVRO3_PlotStruct* on, const char* symbol, int sm, int md = 0,
                            int lg = 0, std::vector<double> stumps = {})
    {
        TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(on);
        obs->species = symbol ? Sp(symbol) : nullptr;
        obs->smSeed = sm;
        obs->mdSeed = md;
        obs->lgSeed = lg;
        obs->dbhList = std::move(stumps);
        obs->postSmSeed = sm;
        obs->postMdSeed = md;
        obs->postLgSeed = lg;
        obs->stumpSurvival = 1.0;
        return obs;
    }
    TAVRO3_ObsStruct* Tally(const char* symbol, int sm, int md = 0, int lg = 0,
                            std::vector<double> stumps = {})
    {
        return Tally(plot, symbol, sm, md, lg, std::move(stumps));
    }
    // The plot worked through by hand (QV, site class 2, 1/100 acre): ACRU with
    // every source, ABAM seedlings, and ACSA3 that the knowledgebase lacks.
    void TallyHandComputedPlot()
    {
        TAVRO3_KbSpeciesStruct* acru = KbRow("ACRU", 2, 1, 0, 3);
        acru->stumpProb = 0.5;
        acru->rootCount = 4;
        acru->rootRank = 4;
        acru->rootProb = 0.5;
        acru->seedCount = 3;
        acru->seedRank = 5;
        acru->seedProb = 1.0;
        KbRow("ABAM", 2);
        CTAVRO3DataStructs::SetStandSpecies(Sp("ACRU"), stand, true);
        Tally("ACRU", 10, 5, 3, {6.0});
        Tally("ABAM", 25);
        Tally("ACSA3", 5);  // not in the knowledgebase
    }
    bool RunWalk() { return CcfWalk::RunCCF(plot); }
    const TAVRO3_PlotResultsStruct& Result(size_t i) const { return *plot->results.at(i); }

    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> data;
    TAVRO3_StandStruct* stand = nullptr;
    TAVRO3_KnowledgebaseStruct* kb = nullptr;
    TAVRO3_PlotStruct* plot = nullptr;
};
