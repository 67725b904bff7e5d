/*
 * Builds a whole document in the constructor of Document: first the knowledgebase, whose rows also
 * fill the species list, then the stands, which draw from that list. Each random value comes from
 * Pick on one generator, so the order of the calls is part of the result: a draw added or moved
 * changes what follows it. Stands are made one after another, so a document of 250 stands matches
 * the first 250 of a larger one.
 */
#pragma once
// A generated document for the report benchmarks: one knowledgebase of 16
// species and stands of 5 plots of 12 tally rows with stumps, treatments,
// new seedlings and root suckers, all from a fixed seed.

#include "model/CcfTables.h"
#include "model/DataStructs.h"

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kPlotsPerStand = 5;
constexpr int kRowsPerPlot = 12;

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};

struct Document
{
    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> data{CTAVRO3DataStructs::Create()};
    // Pointers looked up in data and not freed here.
    std::vector<TAVRO3_SpeciesStruct*> species;
    std::mt19937 random{2024};

    // Both ends are included: Pick(1, 9) / 10.0 gives 0.1 to 0.9.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    explicit Document(int stands)
    {
        TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data.get());
        kb->name = "Generated";
        for (const char* symbol : {"ACRU", "ACSA3", "BEAL2", "FAGR", "FRAM2", "LITU", "NYSY",
                                   "PRSE2", "QUAL", "QUCO2", "QURU", "QUVE", "CAGL8", "SAAL5",
                                   "HAVI4", "ROPS"}) {
            TAVRO3_SpeciesStruct* s = CTAVRO3DataStructs::FindSpeciesBySymbol(data.get(), symbol);
            species.push_back(s);
            TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(kb, s);
            row->smSeedRank = Pick(1, 8);
            row->mdSeedRank = Pick(1, 8);
            row->lgSeedRank = Pick(1, 8);
            row->stumpRank = Pick(1, 8);
            row->stumpProb = Pick(1, 9) / 10.0;
            row->seedCount = Pick(0, 6);
            row->seedRank = Pick(1, 8);
            row->seedProb = Pick(0, 9) / 10.0;
            // True for 0 out of 0, 1 and 2, so about one species in three gets root values; the
            // others keep what NewKbSpecies gave them and use no further draws.
            if (Pick(0, 2) == 0) {
                row->rootCount = Pick(1, 5);
                row->rootRank = Pick(1, 8);
                row->rootProb = Pick(1, 9) / 10.0;
            }
        }
        for (int i = 0; i < stands; ++i)
            NewStand(kb, i);
    }

    TAVRO3_SpeciesStruct* AnySpecies() { return species[size_t(Pick(0, int(species.size()) - 1))]; }

    void NewStand(TAVRO3_KnowledgebaseStruct* kb, int index)
    {
        TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data.get());
        stand->name = QStringLiteral("Generated %1").arg(index);
        stand->description = "Generated for the benchmark";
        stand->knowledgebase = kb;
        stand->ccfVariant = CTAVRO3DataStructs::LookupCCFVariant(data.get(), "QV");
        stand->siteClass = Pick(1, 3);
        // The two draws are independent and may name the same species twice.
        for (int i = 0; i < 2; ++i)
            CTAVRO3DataStructs::SetStandSpecies(AnySpecies(), stand, true);
        for (int i = 0; i < 3; ++i)
            CTAVRO3DataStructs::SetTreatmentValue(stand, AnySpecies(), "sm seed", Pick(1, 5) / 10.0);
        for (int p = 0; p < kPlotsPerStand; ++p) {
            TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
            for (int r = 0; r < kRowsPerPlot; ++r) {
                TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
                obs->species = AnySpecies();
                obs->smSeed = Pick(0, 12);
                obs->mdSeed = Pick(0, 4);
                obs->lgSeed = Pick(0, 2);
                // Pick runs once, as the loop starts, giving no, one or two diameters of 2.0 to
                // 24.0.
                for (int k = Pick(0, 2); k > 0; --k)
                    obs->dbhList.push_back(Pick(20, 240) / 10.0);
            }
        }
    }
};

}  // namespace
