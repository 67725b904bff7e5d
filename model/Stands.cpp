// Stands, plots and tally rows.

#include "model/DataStructs.h"
#include "model/Owned.h"
#include "model/RecordEvents.h"
#include "model/RowFields.h"

#include "platform/Clock.h"
#include "platform/TextUtil.h"

#include <algorithm>

namespace {

// The map points into the records that the list owns, so neither may be emptied alone.
void EmptyRunResults(TAVRO3_StandStruct* stand)
{
    stand->results.clear();
    stand->resultsBySpecies.clear();
}

}  // namespace

// With a data object, its stands list owns the new stand; without one, the stand has no owner or
// name and the caller holds the only pointer.
TAVRO3_StandStruct* CTAVRO3DataStructs::NewStand(CTAVRO3DataStructs* data)
{
    auto* stand = new TAVRO3_StandStruct;
    if (data) {
        stand->owner = data;
        data->stands.emplace_back(stand);
        // Counted after the append, so the first stand is "Stand 1".
        stand->name = FormatInt(QStringLiteral("Stand %d"), int(data->stands.size()));
    }
    stand->tallyDate = Today().toString(QStringLiteral("MM/dd/yyyy"));
    return stand;
}

void CTAVRO3DataStructs::DeleteStand(TAVRO3_StandStruct* stand, bool unlink)
{
    Q_UNUSED(unlink);  // the owner's container never keeps a freed stand
    if (!stand)
        return;
    // DeletePlot takes the plot out of this list, which ends the loop. Going through it also
    // announces each removal while the stand still exists.
    while (!stand->plots.empty())
        DeletePlot(stand->plots.back().get());
    stand->treatments.clear();
    stand->treatmentsBySymbol.clear();
    EmptyRunResults(stand);
    CTAVRO3DataStructs* data = stand->owner;
    // Holds the stand until the function returns, so standRemoved is emitted after it has left the
    // list but before it is freed.
    std::unique_ptr<TAVRO3_StandStruct> gone = TakeFrom(data ? &data->stands : nullptr, stand);
    if (data)
        emit data->events->standRemoved(stand);
}

// Replaces the target's contents with new plots, rows and treatments, and points them at species
// of the target's own data object. Run results are emptied, not copied, so the target needs its
// own run.
bool CTAVRO3DataStructs::CopyStand(TAVRO3_StandStruct* target, const TAVRO3_StandStruct* source)
{
    if (!target || !source)
        return false;
    if (target == source)
        return true;  // emptying the target first would destroy the source
    while (!target->plots.empty())
        DeletePlot(target->plots.back().get());
    target->newSeedlings.clear();
    target->treatments.clear();
    target->treatmentsBySymbol.clear();
    EmptyRunResults(target);

    target->name = source->name;
    target->description = source->description;
    target->plotSize = source->plotSize;
    target->siteClass = source->siteClass;

    // Species are matched by PLANTS symbol alone, so no mnemonic code of the
    // target's data object can move field data to another species.
    const CTAVRO3DataStructs* data = target->owner;
    // Gives null for a null species or a symbol the target's list lacks.
    auto match = [data](const TAVRO3_SpeciesStruct* s) {
        return s ? FindSpeciesBySymbol(data, s->symbol) : nullptr;
    };
    for (const auto& sourcePlot : source->plots) {
        TAVRO3_PlotStruct* plot = NewPlot(target);
        // Replaces the number NewPlot gave as a name.
        plot->name = sourcePlot->name;
        for (const auto& sourceObs : sourcePlot->observations) {
            TAVRO3_ObsStruct* obs = NewObservation(plot);
            obs->species = match(sourceObs->species);
            CopyRowValues(kObsRowTable, obs, *sourceObs);
        }
    }
    // A species without a match is null here; SetStandSpecies ignores it, so it drops out of the
    // list.
    for (const TAVRO3_SpeciesStruct* s : source->newSeedlings)
        SetStandSpecies(match(s), target, true);
    for (const auto& sourceTreatment : source->treatments) {
        // A null treatment is skipped and its values are not carried over.
        if (TAVRO3_TreatmentStruct* t = GetTreatment(target, match(sourceTreatment->species)))
            CopyRowValues(kTreatmentRowTable, t, *sourceTreatment);
    }
    return true;
}

// Keeps the list free of duplicates. Adding a species already present or removing an absent one
// changes nothing and still returns true; false means a null argument.
bool CTAVRO3DataStructs::SetStandSpecies(TAVRO3_SpeciesStruct* species, TAVRO3_StandStruct* stand,
                                         bool add)
{
    if (!species || !stand)
        return false;
    auto& list = stand->newSeedlings;
    auto it = std::find(list.begin(), list.end(), species);
    if (add && it == list.end())
        list.push_back(species);
    else if (!add && it != list.end())
        list.erase(it);
    return true;
}

// Follows NewStand: the stand owns the plot when given, and the default name is its place in the
// list, "1" for the first.
TAVRO3_PlotStruct* CTAVRO3DataStructs::NewPlot(TAVRO3_StandStruct* stand)
{
    auto* plot = new TAVRO3_PlotStruct;
    if (stand) {
        plot->owner = stand;
        stand->plots.emplace_back(plot);
        plot->name = FormatInt(QStringLiteral("%d"), int(stand->plots.size()));
    }
    return plot;
}

void CTAVRO3DataStructs::DeletePlot(TAVRO3_PlotStruct* plot)
{
    if (!plot)
        return;
    plot->observations.clear();
    plot->results.clear();
    TAVRO3_StandStruct* stand = plot->owner;
    // Keeps the plot alive until plotRemoved has been emitted; its rows and results are already
    // gone by then.
    std::unique_ptr<TAVRO3_PlotStruct> gone = TakeFrom(stand ? &stand->plots : nullptr, plot);
    if (stand && stand->owner)
        emit stand->owner->events->plotRemoved(plot);
}

TAVRO3_ObsStruct* CTAVRO3DataStructs::NewObservation(TAVRO3_PlotStruct* plot)
{
    auto* obs = new TAVRO3_ObsStruct;
    if (plot) {
        obs->owner = plot;
        plot->observations.emplace_back(obs);
    }
    return obs;
}

// Unlike the removal of a plot or stand, this emits no event.
void CTAVRO3DataStructs::DeleteObservation(TAVRO3_ObsStruct* obs, bool unlink)
{
    Q_UNUSED(unlink);  // the owner's container never keeps a freed row
    if (!obs)
        return;
    FreeFrom(obs->owner ? &obs->owner->observations : nullptr, obs);
}

// Repairs the row in place by the rules of the tally's field table. True means there was a row,
// not that its values were already in range.
bool CTAVRO3DataStructs::ValidateObservation(TAVRO3_ObsStruct* obs)
{
    if (!obs)
        return false;
    RepairRow(kObsRowTable, obs);
    return true;
}
