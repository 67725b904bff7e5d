#pragma once
// The crown-competition walk as the stand run calls it: what the walk needs
// of each species is looked up once per run rather than once per plot.

#include "model/Records.h"
#include "model/StemSources.h"

#include <QHash>
#include <cstdint>
#include <memory>
#include <vector>

// The stand's knowledgebase, variant, site class and plot size, and per
// species its knowledgebase row and, by source type, its crown-competition
// row, rank, projection and sort key.
class WalkContext
{
public:
    explicit WalkContext(const TAVRO3_StandStruct* stand);

    // The walk's preconditions on the stand: a data object, a knowledgebase,
    // a variant and a plot size that is a finite number above 0.
    bool Ready() const { return m_ready; }

    struct Species
    {
        TAVRO3_SpeciesStruct* species = nullptr;
        const TAVRO3_KbSpeciesStruct* kbRow = nullptr;  // null: the species makes no source
        // By source (SourceSlot):
        const CCF_SpeciesStruct* rows[kStemSourceCount] = {};
        int rank[kStemSourceCount] = {};
        double d10[kStemSourceCount] = {};
        double ccf10[kStemSourceCount] = {};
        uint64_t dbhUnits[kStemSourceCount] = {};    // 100000 - d10 in units of the eighth decimal
        uint64_t ccfUnits[kStemSourceCount] = {};    // 100000 - ccf10 likewise
        uint32_t projectionOrder[kStemSourceCount] = {};  // order of (DBH, CCF, common name) keys
        unsigned suckerWalk = 0;      // the walk that gave the species a root sucker
        // Kept by the stand run:
        TAVRO3_StandResultsStruct* standResults = nullptr;
        const TAVRO3_PlotStruct* lastTallyPlot = nullptr;
    };

    // The species' entry, made on first use (not null).
    int Index(TAVRO3_SpeciesStruct* species);
    Species& At(int index) { return m_species[size_t(index)]; }

    // Orders the entries' (DBH, CCF, common name) keys; false when some
    // projection lies outside the range where the order is exact.
    bool PrepareKeys();

    const TAVRO3_StandStruct* stand = nullptr;
    const TAVRO3_KnowledgebaseStruct* kb = nullptr;
    const CCF_VariantStruct* variant = nullptr;
    int siteClass = 0;
    double plotSize = 0.0;
    unsigned walks = 0;   // plots walked with this context

private:
    bool m_ready = false;
    bool m_ordered = true;
    bool m_exact = true;
    std::vector<Species> m_species;
    QHash<const TAVRO3_SpeciesStruct*, int> m_index;
};

// The walk of one plot of the context's stand (CTAVRO3DataStructs::RunCCF),
// appending to the plot's results. entries, when given, gets the context
// entry of each result appended, in order.
bool WalkPlot(TAVRO3_PlotStruct* plot, WalkContext* context, std::vector<int>* entries = nullptr);
