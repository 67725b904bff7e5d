#pragma once
// The regeneration sources of a run, one row each: the tally column that
// counts a tallied size class, the treatment that thins it, the knowledgebase
// rank that walks it and the stems a stand's results keep of it. The
// treatment step, the walk, the results and the reports read their sources
// here, so a new size class is a row of this table and a column of the
// tally's (RowColumns.h).

#include "model/Records.h"

#include <array>
#include <cstddef>
#include <span>

template <class Row>
struct RowColumn;

struct StemSource
{
    int source;  // a TAVRO3_SourceType
    const char* name;  // as the run's messages say it
    // The stems in a stand's results: as tallied (for a source the run adds,
    // as it counted them), after the treatment (null: not treated) and after
    // the run.
    double TAVRO3_StandResultsStruct::*initial;
    double TAVRO3_StandResultsStruct::*post;
    double TAVRO3_StandResultsStruct::*result;
    // A tally row's stems after the treatment; null for a source no tally
    // column counts.
    double (*postTally)(const TAVRO3_ObsStruct&);
    const char* summaryTitle;  // for a source no tally column counts
    // The knowledgebase rank that walks the source, and whether a row ranks
    // it at all (null: always).
    int TAVRO3_KbSpeciesStruct::*rank;
    bool (*ranked)(const TAVRO3_KbSpeciesStruct&);
    // The treatment's mortality of the source (null: not treated), and what
    // the treatment step writes to a tally row: the count that survives it,
    // or where the row keeps no count (stumps, counted by their diameters)
    // the share that survives.
    double TAVRO3_TreatmentStruct::*mortality = nullptr;
    int TAVRO3_ObsStruct::*count = nullptr;
    double TAVRO3_ObsStruct::*treated = nullptr;
    // The size class of the crown-competition rows named after the source
    // (null: none), and the source whose rows the walk projects it with.
    const char* ccfClass = nullptr;
    int ccfRows = 0;
};

namespace stem_sources {

using Obs = TAVRO3_ObsStruct;
using Res = TAVRO3_StandResultsStruct;
using Kb = TAVRO3_KbSpeciesStruct;
using Trt = TAVRO3_TreatmentStruct;

template <double Obs::*Treated>
double TreatedCount(const Obs& o)
{
    return o.*Treated;
}

inline double TreatedStumps(const Obs& o)
{
    return double(o.dbhList.size()) * o.stumpSurvival;
}

inline bool SeedsRanked(const Kb& r)
{
    return r.seedProb > 0.0 && r.seedCount > 0;
}

inline bool RootsRanked(const Kb& r)
{
    return r.rootProb > 0.0 && r.rootCount > 0;
}

// A size class a tally column counts row by row.
template <int Obs::*Count, double Obs::*Treated>
constexpr StemSource Counted(int source, const char* name, double Res::*initial,
                             double Res::*post, double Res::*result, int Kb::*rank,
                             double Trt::*mortality, const char* ccfClass)
{
    return {source,   name,      initial, post,    result,   &TreatedCount<Treated>, nullptr, rank,
            nullptr,  mortality, Count,   Treated, ccfClass, source};
}

// The tallied size classes first, in the tally's order, then the sources the
// run adds; by source type, from the small seedlings on.
inline constexpr StemSource kRows[] = {
    Counted<&Obs::smSeed, &Obs::postSmSeed>(TAVRO3_SMALL_SEEDLINGS, "small seedlings",
                                            &Res::initialSmSeed, &Res::postSmSeed,
                                            &Res::resultSmSeed, &Kb::smSeedRank, &Trt::smSeed,
                                            "Small"),
    Counted<&Obs::mdSeed, &Obs::postMdSeed>(TAVRO3_MEDIUM_SEEDLINGS, "medium seedlings",
                                            &Res::initialMdSeed, &Res::postMdSeed,
                                            &Res::resultMdSeed, &Kb::mdSeedRank, &Trt::mdSeed,
                                            "Medium"),
    Counted<&Obs::lgSeed, &Obs::postLgSeed>(TAVRO3_LARGE_SEEDLINGS, "large seedlings",
                                            &Res::initialLgSeed, &Res::postLgSeed,
                                            &Res::resultLgSeed, &Kb::lgSeedRank, &Trt::lgSeed,
                                            "Large"),
    {TAVRO3_STUMP_SPROUTS, "stump sprouts", &Res::initialStumps, &Res::postStumps,
     &Res::resultStumpSprouts, TreatedStumps, nullptr, &Kb::stumpRank, nullptr, &Trt::stump,
     nullptr, &Obs::stumpSurvival, "Sprout", TAVRO3_STUMP_SPROUTS},
    {TAVRO3_NEW_SEEDLINGS, "new seedlings", &Res::newSeedlingCount, nullptr,
     &Res::resultNewSeedlings, nullptr, "Seedlings", &Kb::seedRank, SeedsRanked, nullptr,
     nullptr, nullptr, nullptr, TAVRO3_SMALL_SEEDLINGS},
    {TAVRO3_ROOT_SUCKERS, "root shoots", &Res::rootSuckerCount, nullptr, &Res::resultRootSuckers,
     nullptr, "Root sucker", &Kb::rootRank, RootsRanked, nullptr,
     nullptr, nullptr, nullptr, TAVRO3_STUMP_SPROUTS},
};

// The rows that have a member Has.
template <auto Has>
constexpr auto RowsWith()
{
    constexpr size_t n = [] {
        size_t k = 0;
        for (const StemSource& s : kRows)
            k += s.*Has != nullptr;
        return k;
    }();
    std::array<StemSource, n> rows{};
    size_t i = 0;
    for (const StemSource& s : kRows)
        if (s.*Has)
            rows[i++] = s;
    return rows;
}

}  // namespace stem_sources

inline constexpr std::span<const StemSource> kStemSources{stem_sources::kRows};
inline constexpr size_t kStemSourceCount = std::size(stem_sources::kRows);

// The sources a treatment thins, and those a tally row counts, in the
// table's order.
inline constexpr auto kTreatedSources = stem_sources::RowsWith<&StemSource::mortality>();
inline constexpr auto kCountedSources = stem_sources::RowsWith<&StemSource::count>();

// A source's place in arrays kept by source: its type less the first's.
constexpr int SourceSlot(int source)
{
    return source - TAVRO3_SMALL_SEEDLINGS;
}

static_assert([] {
    for (size_t i = 0; i < kStemSourceCount; ++i)
        if (SourceSlot(stem_sources::kRows[i].source) != int(i))
            return false;
    return true;
}(), "the sources stand in the order of their types, from the small seedlings on");

// The row of a source; null for none.
const StemSource* StemSourceOf(int source);

// The tally column that counts a source's stems; null for a source the run adds.
const RowColumn<TAVRO3_ObsStruct>* TallyColumnOf(int source);

// A stand result's stems of every source, as tallied and after the run.
double InitialStemTotal(const TAVRO3_StandResultsStruct& r);
double ResultStemTotal(const TAVRO3_StandResultsStruct& r);
