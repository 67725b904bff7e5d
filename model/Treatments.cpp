// Treatments: mortality per species and stand, and their application to the tallies.

#include "model/DataStructs.h"
#include "model/Owned.h"
#include "model/Probability.h"
#include "model/RowFields.h"
#include "model/StemSources.h"

#include "platform/TextUtil.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The members a column word names, in the order of the word tests.
std::vector<double TAVRO3_TreatmentStruct::*> NamedFields(const QString& column)
{
    std::vector<double TAVRO3_TreatmentStruct::*> fields;
    // A word may match several rules. Those whose member is not a double are skipped, and table
    // order is kept because GetTreatmentValue reads the last member found.
    for (const ColumnRule<TAVRO3_TreatmentStruct>* rule :
         ColumnRules(kTreatmentRowTable, AsciiLower(column)))
        if (rule->member.type == FieldType::Double)
            fields.push_back(rule->member.decimal);
    return fields;
}

// Writes a tally row's counts after the treatment, or where the row keeps no
// count the share that survives, source by source as the table lists them.
template <size_t I>
void ApplySurvival(TAVRO3_ObsStruct& obs, double survival)
{
    constexpr StemSource source = kTreatedSources[I];
    // The choice is made at compile time for each source. With a count of 40 and a survival of
    // 0.75 the treated member becomes 30; without a count member it becomes 0.75.
    if constexpr (source.count != nullptr)
        obs.*source.treated = obs.*source.count * survival;
    else
        obs.*source.treated = survival;
}

// Expands to one call per source, in index order; the index must be a compile-time constant
// because the overload above picks its table row with it.
template <size_t... I>
void ApplySurvival(TAVRO3_ObsStruct& obs, const std::array<double, sizeof...(I)>& survival,
                   std::index_sequence<I...>)
{
    (ApplySurvival<I>(obs, survival[I]), ...);
}

}  // namespace

// Finds the stand's row for the species symbol or creates one, so calling it can add a row. Null
// when either argument is null.
TAVRO3_TreatmentStruct* CTAVRO3DataStructs::GetTreatment(TAVRO3_StandStruct* stand,
                                                         TAVRO3_SpeciesStruct* species)
{
    if (!stand || !species)
        return nullptr;
    if (TAVRO3_TreatmentStruct* found = stand->treatmentsBySymbol.value(species->symbol))
        return found;
    auto* t = new TAVRO3_TreatmentStruct;
    t->owner = stand;
    t->species = species;
    stand->treatments.emplace_back(t);
    stand->treatmentsBySymbol.insert(species->symbol, t);
    return t;
}

// A row without an owner is in no stand and is deleted directly; otherwise its stand gives it up.
void CTAVRO3DataStructs::DeleteTreatment(TAVRO3_TreatmentStruct* treatment, bool unlink)
{
    Q_UNUSED(unlink);  // the stand never keeps a freed row
    if (!treatment)
        return;
    TAVRO3_StandStruct* stand = treatment->owner;
    if (!stand) {
        delete treatment;
        return;
    }
    // Matches by pointer, not by symbol, so the entry goes whatever key it was stored under. It
    // must go before the row does, or a lookup could return a dangling pointer.
    stand->treatmentsBySymbol.removeIf([treatment](auto it) { return it.value() == treatment; });
    FreeFrom(&stand->treatments, treatment);
}

// True means only that stand and species were given: a column that names no member still returns
// true. The value is stored unclamped; ApplyTreatments limits it when it is used.
bool CTAVRO3DataStructs::SetTreatmentValue(TAVRO3_StandStruct* stand, TAVRO3_SpeciesStruct* species,
                                           const QString& column, double value)
{
    TAVRO3_TreatmentStruct* t = GetTreatment(stand, species);
    if (!t)
        return false;
    for (double TAVRO3_TreatmentStruct::*field : NamedFields(column))
        t->*field = value;
    // Setting the last non-zero mortality to 0 deletes the row here, so t must not be used
    // afterwards.
    DropTreatmentIfEmpty(t);
    return true;
}

bool CTAVRO3DataStructs::DropTreatmentIfEmpty(TAVRO3_TreatmentStruct* t)
{
    if (!t)
        return false;
    // One non-zero mortality among the treated sources keeps the row.
    for (const StemSource& s : kTreatedSources)
        if (t->*s.mortality != 0)
            return false;
    DeleteTreatment(t, true);
    return true;
}

// Looks up without creating, so a species without a row reads as 0.0. Where a column names several
// members the last one answers; SetTreatmentValue gives them all the same value.
double CTAVRO3DataStructs::GetTreatmentValue(const TAVRO3_StandStruct* stand,
                                             const TAVRO3_SpeciesStruct* species,
                                             const QString& column)
{
    if (!stand || !species)
        return 0.0;
    TAVRO3_TreatmentStruct* t = stand->treatmentsBySymbol.value(species->symbol);
    if (!t)
        return 0.0;
    const auto fields = NamedFields(column);
    return fields.empty() ? 0.0 : t->*fields.back();
}

bool CTAVRO3DataStructs::ApplyTreatments(TAVRO3_StandStruct* stand)
{
    if (!stand)
        return false;
    // A probability outside 0..1 would make counts negative: clamp it first.
    // Each species' row is looked up by symbol once per run; the tally rows
    // find it by the species.
    using Survival = std::array<double, kTreatedSources.size()>;
    QHash<const TAVRO3_SpeciesStruct*, Survival> bySpecies;
    const TAVRO3_SpeciesStruct* lastSpecies = nullptr;
    bool haveLast = false;
    // These zeros would mean that nothing survives. haveLast keeps them from being used when the
    // very first tally row has a null species, which equals the initial lastSpecies.
    Survival last{};
    for (const auto& plot : stand->plots) {
        for (const auto& obs : plot->observations) {
            const TAVRO3_SpeciesStruct* s = obs->species;
            if (!haveLast || s != lastSpecies) {
                auto it = bySpecies.find(s);
                if (it == bySpecies.end()) {
                    Survival v;
                    // Full survival is the default, for tally rows without a species and for
                    // species without a treatment row.
                    v.fill(1.0);
                    if (const TAVRO3_TreatmentStruct* t =
                            s ? stand->treatmentsBySymbol.value(s->symbol, nullptr) : nullptr)
                        for (size_t i = 0; i < v.size(); ++i)
                            v[i] = 1.0 - ClampProbability(t->*kTreatedSources[i].mortality);
                    it = bySpecies.insert(s, v);
                }
                // A copy, since a later insert may rehash and invalidate the iterator.
                last = it.value();
                lastSpecies = s;
                haveLast = true;
            }
            ApplySurvival(*obs, last, std::make_index_sequence<kTreatedSources.size()>());
        }
    }
    return true;
}
