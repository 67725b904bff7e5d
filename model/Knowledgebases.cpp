// Knowledgebases and their species rows.

#include "model/DataStructs.h"
#include "model/Owned.h"
#include "model/RecordEvents.h"
#include "model/RowFields.h"
#include "model/StemSources.h"

#include "platform/TextUtil.h"

#include <algorithm>

// With a data object the new knowledgebase belongs to it; without one it has no owner or name and
// the caller must free it.
TAVRO3_KnowledgebaseStruct* CTAVRO3DataStructs::NewKnowledgebase(CTAVRO3DataStructs* data)
{
    auto* kb = new TAVRO3_KnowledgebaseStruct;
    if (data) {
        kb->owner = data;
        data->knowledgebases.emplace_back(kb);
        // Counted after the insertion, so the first one is "Knowledgebase 1".
        kb->name = FormatInt(QStringLiteral("Knowledgebase %d"), int(data->knowledgebases.size()));
    }
    return kb;
}

// Replaces the target's name, description and rows with those of the source; the target keeps its
// owner, in whose species list the rows are matched.
bool CTAVRO3DataStructs::CopyKnowledgebase(TAVRO3_KnowledgebaseStruct* target,
                                           const TAVRO3_KnowledgebaseStruct* source)
{
    if (!target || !source)
        return false;
    if (target == source)
        return true;  // freeing the target's rows first would destroy the source
    target->name = source->name;
    target->description = source->description;
    // The index holds raw pointers to the rows, so it is emptied before they are freed.
    target->rowsBySymbol.clear();
    target->rows.clear();
    for (const auto& row : source->rows) {
        // By PLANTS symbol alone: a mnemonic code must not move a row to another species.
        TAVRO3_SpeciesStruct* species =
            row->species ? FindSpeciesBySymbol(target->owner, row->species->symbol) : nullptr;
        // NewKbSpecies enters the row in the index, which CopyKbSpecies does not do, so the
        // species is needed already here. A row whose species is not found is still copied,
        // without a species or an index entry.
        CopyKbSpecies(NewKbSpecies(target, species), row.get());
    }
    return true;
}

void CTAVRO3DataStructs::DeleteKnowledgebase(TAVRO3_KnowledgebaseStruct* kb, bool unlink)
{
    Q_UNUSED(unlink);  // the owner never keeps a freed knowledgebase
    if (!kb)
        return;
    kb->rowsBySymbol.clear();
    kb->rows.clear();
    CTAVRO3DataStructs* data = kb->owner;
    if (!data) {
        delete kb;
        return;
    }
    // No stand may keep a freed knowledgebase.
    for (const auto& stand : data->stands) {
        if (stand->knowledgebase == kb)
            stand->knowledgebase = nullptr;
    }
    // Keeps the record alive until the function returns, so directly connected receivers of the
    // signal still get a valid pointer.
    std::unique_ptr<TAVRO3_KnowledgebaseStruct> gone = TakeFrom(&data->knowledgebases, kb);
    emit data->events->knowledgebaseRemoved(kb);
}

TAVRO3_KbSpeciesStruct* CTAVRO3DataStructs::NewKbSpecies(TAVRO3_KnowledgebaseStruct* kb,
                                                         TAVRO3_SpeciesStruct* species)
{
    auto* row = new TAVRO3_KbSpeciesStruct;
    row->species = species;
    if (kb) {
        row->owner = kb;
        kb->rows.emplace_back(row);
        // A second row of the same symbol takes over the index entry; the earlier row stays in
        // rows.
        if (species)
            kb->rowsBySymbol.insert(species->symbol, row);
    }
    return row;
}

bool CTAVRO3DataStructs::CopyKbSpecies(TAVRO3_KbSpeciesStruct* target,
                                       const TAVRO3_KbSpeciesStruct* source)
{
    if (!target || !source)
        return false;
    const CTAVRO3DataStructs* data = target->owner ? target->owner->owner : nullptr;
    // The source may belong to another data object, so the species is found again by symbol in the
    // target's own. A target without a data object ends up with no species.
    target->species =
        (data && source->species) ? FindSpeciesBySymbol(data, source->species->symbol) : nullptr;
    CopyRowValues(kKbRowTable, target, *source);
    return true;
}

int CTAVRO3DataStructs::GetSourceRank(const TAVRO3_KbSpeciesStruct* row, int source)
{
    const StemSource* s = StemSourceOf(source);
    // A source without a ranked test counts for any row; where the test exists and fails, the rank
    // is 0 whatever the row stores.
    if (!row || !s || (s->ranked && !s->ranked(*row)))
        return 0;
    return row->*s->rank;
}

bool CTAVRO3DataStructs::ValidateKbSpecies(TAVRO3_KbSpeciesStruct* row)
{
    if (!row)
        return false;
    RepairRow(kKbRowTable, row);
    return true;
}

void CTAVRO3DataStructs::DeleteKbSpecies(TAVRO3_KbSpeciesStruct* row, bool unlink)
{
    Q_UNUSED(unlink);  // the knowledgebase never keeps a freed row
    if (!row)
        return;
    TAVRO3_KnowledgebaseStruct* kb = row->owner;
    if (!kb) {
        delete row;
        return;
    }
    // Only an entry that points to this row goes; another row of the species keeps its entry.
    kb->rowsBySymbol.removeIf([row](auto it) { return it.value() == row; });
    // Frees the row, so the index entry has to be gone by now.
    FreeFrom(&kb->rows, row);
}

bool CTAVRO3DataStructs::RemoveUnassignedKbSpecies(TAVRO3_KnowledgebaseStruct* kb)
{
    if (!kb)
        return false;
    auto blank = [](const std::unique_ptr<TAVRO3_KbSpeciesStruct>& r) { return !r->species; };
    // The index goes first: its test reads the rows, which the erase below frees.
    kb->rowsBySymbol.removeIf([](auto it) { return !it.value()->species; });
    kb->rows.erase(std::remove_if(kb->rows.begin(), kb->rows.end(), blank), kb->rows.end());
    return true;
}
