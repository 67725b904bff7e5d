#include "model/StemSources.h"

#include "model/RowColumns.h"

namespace {

using Obs = TAVRO3_ObsStruct;
using Res = TAVRO3_StandResultsStruct;
using Kb = TAVRO3_KbSpeciesStruct;

// The tallied size classes first, in the tally's order, then the sources the
// run adds.
constexpr StemSource kSources[] = {
    {TAVRO3_SMALL_SEEDLINGS, "small seedlings", &Res::initialSmSeed, &Res::postSmSeed,
     &Res::resultSmSeed, [](const Obs& o) { return o.postSmSeed; }, nullptr, &Kb::smSeedRank,
     nullptr},
    {TAVRO3_MEDIUM_SEEDLINGS, "medium seedlings", &Res::initialMdSeed, &Res::postMdSeed,
     &Res::resultMdSeed, [](const Obs& o) { return o.postMdSeed; }, nullptr, &Kb::mdSeedRank,
     nullptr},
    {TAVRO3_LARGE_SEEDLINGS, "large seedlings", &Res::initialLgSeed, &Res::postLgSeed,
     &Res::resultLgSeed, [](const Obs& o) { return o.postLgSeed; }, nullptr, &Kb::lgSeedRank,
     nullptr},
    {TAVRO3_STUMP_SPROUTS, "stump sprouts", &Res::initialStumps, &Res::postStumps,
     &Res::resultStumpSprouts,
     [](const Obs& o) { return double(o.dbhList.size()) * o.stumpSurvival; }, nullptr,
     &Kb::stumpRank, nullptr},
    {TAVRO3_NEW_SEEDLINGS, "new seedlings", &Res::newSeedlingCount, nullptr,
     &Res::resultNewSeedlings, nullptr, "Seedlings", &Kb::seedRank,
     [](const Kb& r) { return r.seedProb > 0.0 && r.seedCount > 0; }},
    {TAVRO3_ROOT_SUCKERS, "root shoots", &Res::rootSuckerCount, nullptr, &Res::resultRootSuckers,
     nullptr, "Root sucker", &Kb::rootRank,
     [](const Kb& r) { return r.rootProb > 0.0 && r.rootCount > 0; }},
};

}  // namespace

const std::span<const StemSource> kStemSources{kSources};

const StemSource* StemSourceOf(int source)
{
    for (const StemSource& s : kStemSources)
        if (s.source == source)
            return &s;
    return nullptr;
}

const RowColumn<TAVRO3_ObsStruct>* TallyColumnOf(int source)
{
    return ColumnOfSource(kObsColumns, source);
}

double InitialStemTotal(const TAVRO3_StandResultsStruct& r)
{
    double total = 0.0;
    for (const StemSource& s : kStemSources)
        total += r.*s.initial;
    return total;
}

double ResultStemTotal(const TAVRO3_StandResultsStruct& r)
{
    double total = 0.0;
    for (const StemSource& s : kStemSources)
        total += r.*s.result;
    return total;
}
