// Treatments: mortality per species and stand, and their application to the tallies.

#include "model/DataStructs.h"
#include "model/Owned.h"
#include "model/Probability.h"
#include "model/RowFields.h"

#include "platform/TextUtil.h"

#include <algorithm>

namespace {

// The members a column word names, in the order of the word tests.
std::vector<double TAVRO3_TreatmentStruct::*> NamedFields(const QString& column)
{
    std::vector<double TAVRO3_TreatmentStruct::*> fields;
    for (const ColumnRule<TAVRO3_TreatmentStruct>* rule :
         ColumnRules(kTreatmentRowTable, AsciiLower(column)))
        if (rule->member.type == FieldType::Double)
            fields.push_back(rule->member.decimal);
    return fields;
}

}  // namespace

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
    stand->treatmentsBySymbol.removeIf([treatment](auto it) { return it.value() == treatment; });
    FreeFrom(&stand->treatments, treatment);
}

bool CTAVRO3DataStructs::SetTreatmentValue(TAVRO3_StandStruct* stand, TAVRO3_SpeciesStruct* species,
                                           const QString& column, double value)
{
    TAVRO3_TreatmentStruct* t = GetTreatment(stand, species);
    if (!t)
        return false;
    for (double TAVRO3_TreatmentStruct::*field : NamedFields(column))
        t->*field = value;
    DropTreatmentIfEmpty(t);
    return true;
}

bool CTAVRO3DataStructs::DropTreatmentIfEmpty(TAVRO3_TreatmentStruct* t)
{
    if (!t || t->smSeed != 0 || t->mdSeed != 0 || t->lgSeed != 0 || t->stump != 0)
        return false;
    DeleteTreatment(t, true);
    return true;
}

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
    // The words "sm seed", "med seed", "lg seed" and "stump" name the four
    // fields. Each species' row is looked up by symbol once per run; the
    // tally rows find it by the species.
    struct Survival
    {
        double sm = 1.0, md = 1.0, lg = 1.0, stump = 1.0;
    };
    QHash<const TAVRO3_SpeciesStruct*, Survival> bySpecies;
    const TAVRO3_SpeciesStruct* lastSpecies = nullptr;
    bool haveLast = false;
    Survival last;
    for (const auto& plot : stand->plots) {
        for (const auto& obs : plot->observations) {
            const TAVRO3_SpeciesStruct* s = obs->species;
            if (!haveLast || s != lastSpecies) {
                auto it = bySpecies.find(s);
                if (it == bySpecies.end()) {
                    Survival v;
                    if (const TAVRO3_TreatmentStruct* t =
                            s ? stand->treatmentsBySymbol.value(s->symbol, nullptr) : nullptr) {
                        v.sm = 1.0 - ClampProbability(t->smSeed);
                        v.md = 1.0 - ClampProbability(t->mdSeed);
                        v.lg = 1.0 - ClampProbability(t->lgSeed);
                        v.stump = 1.0 - ClampProbability(t->stump);
                    }
                    it = bySpecies.insert(s, v);
                }
                last = it.value();
                lastSpecies = s;
                haveLast = true;
            }
            obs->postSmSeed = obs->smSeed * last.sm;
            obs->postMdSeed = obs->mdSeed * last.md;
            obs->postLgSeed = obs->lgSeed * last.lg;
            obs->stumpSurvival = last.stump;
        }
    }
    return true;
}
