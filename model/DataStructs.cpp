/*
 * Builds, copies and frees the data object of a document and keeps its species registry in step.
 * The lists own the records, while the three hash maps hold bare pointers into the species list,
 * so each change of a code must update both the species and its map. A new data object is cloned
 * from a master set built on first use, with pointers translated through positions in the species
 * list. Lookups and code changes put text in ASCII capitals first, because the maps compare keys
 * exactly.
 */
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "model/Owned.h"
#include "model/RecordEvents.h"

#include "platform/TextUtil.h"

#include <algorithm>

namespace {

// The key a code is looked up by: the code in ASCII capitals, shared as it
// is when it has no small letters.
QString upperKey(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            return AsciiUpper(text);
    return text;
}

}  // namespace

CTAVRO3DataStructs::CTAVRO3DataStructs() : events(std::make_unique<CRecordEvents>()) {}
// Defined here rather than in the header, because destroying the unique_ptr members needs the full
// types that the header only declares.
CTAVRO3DataStructs::~CTAVRO3DataStructs() = default;

namespace {

// The species list, code sets and crown-competition tables a new data object
// starts with, made once per program run, with each species' place in the list.
struct BuiltInRecords
{
    std::unique_ptr<CTAVRO3DataStructs> data;
    QHash<const TAVRO3_SpeciesStruct*, qsizetype> place;
    // The places of the species of each map's entries and of the
    // crown-competition rows, in the order they are visited.
    std::vector<qsizetype> bySymbol, byMnemonic, byNumericCode, ccfRows;
};

// Records a map's values as positions in the species list, in the map's own iteration order, so
// that they can be matched to a copy of that map by counting. A species not in the list gives -1.
template <class Map>
std::vector<qsizetype> Places(const Map& map, const QHash<const TAVRO3_SpeciesStruct*, qsizetype>& place)
{
    std::vector<qsizetype> places;
    places.reserve(size_t(map.size()));
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        places.push_back(place.value(it.value(), -1));
    return places;
}

const BuiltInRecords& BuiltIns()
{
    static const BuiltInRecords records = [] {
        BuiltInRecords r;
        r.data = std::make_unique<CTAVRO3DataStructs>();
        // The order matters: codes and crown-competition rows refer to species, so the list comes
        // first, and the places are taken only once the maps are filled, since a later insert
        // could change their iteration order.
        CTAVRO3DataStructs::LoadSpeciesList(r.data.get());
        CTAVRO3DataStructs::FillSpeciesCodes(r.data.get(), QStringLiteral("Tavro"),
                                             QStringLiteral("Tavro"));
        CTAVRO3DataStructs::LoadCCFTables(r.data.get());
        for (size_t i = 0; i < r.data->speciesList.size(); ++i)
            r.place.insert(r.data->speciesList[i].get(), qsizetype(i));
        r.bySymbol = Places(r.data->speciesBySymbol, r.place);
        r.byMnemonic = Places(r.data->speciesByMnemonic, r.place);
        r.byNumericCode = Places(r.data->speciesByNumericCode, r.place);
        for (const auto& v : r.data->ccfVariants)
            for (const auto& row : v->rows)
                r.ccfRows.push_back(row->species ? r.place.value(row->species, -1) : -1);
        return r;
    }();
    return records;
}

}  // namespace

CTAVRO3DataStructs* CTAVRO3DataStructs::Create()
{
    // A copy of the built-in records. Copies of the maps keep their layout,
    // so that no text is hashed again (hashing a text is slow); only the
    // values are pointed at the new records.
    const BuiltInRecords& builtIns = BuiltIns();
    const CTAVRO3DataStructs& from = *builtIns.data;
    auto* data = new CTAVRO3DataStructs;
    data->speciesList.reserve(from.speciesList.size());
    for (const auto& s : from.speciesList) {
        auto species = std::make_unique<TAVRO3_SpeciesStruct>(*s);
        // The copied record still names the master set as its owner; left so, a later SetMnemonic
        // on it would change the maps shared by every new document.
        species->owner = data;
        data->speciesList.push_back(std::move(species));
    }
    auto at = [data](qsizetype i) { return i < 0 ? nullptr : data->speciesList[size_t(i)].get(); };
    // A copy visits its entries in the order of the map it copies.
    auto copyMap = [&at](auto& to, const auto& source, const std::vector<qsizetype>& places) {
        // The assignment shares the source's storage until the non-const begin() detaches it, so
        // the writes below leave the master map alone. With places {2, 0}, the first entry visited
        // gets the new list's species 2 and the second gets species 0.
        to = source;
        size_t k = 0;
        for (auto it = to.begin(); it != to.end(); ++it)
            it.value() = at(places[k++]);
    };
    copyMap(data->speciesBySymbol, from.speciesBySymbol, builtIns.bySymbol);
    copyMap(data->speciesByMnemonic, from.speciesByMnemonic, builtIns.byMnemonic);
    copyMap(data->speciesByNumericCode, from.speciesByNumericCode, builtIns.byNumericCode);
    // The rows are met in order; a row met out of order is looked up.
    size_t row = 0;
    CopyBuiltInCCFTables(data, &from, [&](const TAVRO3_SpeciesStruct* s) -> TAVRO3_SpeciesStruct* {
        // Counts rows without a species too, because ccfRows has a -1 entry for them; skipping
        // them would shift every later match.
        const size_t k = row++;
        if (!s)
            return nullptr;
        if (k < builtIns.ccfRows.size() && builtIns.ccfRows[k] >= 0
            && from.speciesList[size_t(builtIns.ccfRows[k])].get() == s)
            return at(builtIns.ccfRows[k]);
        return at(builtIns.place.value(s, -1));
    });
    return data;
}

void CTAVRO3DataStructs::Delete(CTAVRO3DataStructs* data)
{
    if (!data)
        return;
    // Sent before anything is freed, so that listeners can let go of records that still exist.
    emit data->events->dataReplaced();
    // Stands and knowledgebases go before the species their maps are keyed by.
    while (!data->stands.empty())
        DeleteStand(data->stands.back().get(), false);
    while (!data->knowledgebases.empty())
        DeleteKnowledgebase(data->knowledgebases.back().get(), false);
    // The maps are emptied before the list frees the species they point to.
    data->speciesByNumericCode.clear();
    data->speciesByMnemonic.clear();
    data->speciesBySymbol.clear();
    data->speciesList.clear();
    data->ccfVariantsByCode.clear();
    data->ccfVariants.clear();
    delete data;
}

void CTAVRO3DataStructs::DeleteSpecies(TAVRO3_SpeciesStruct* species)
{
    if (!species)
        return;
    CTAVRO3DataStructs* data = species->owner;
    if (!data) {
        delete species;
        return;
    }
    // Removes an entry only if it leads to this species, so a key that now belongs to another
    // species stays in place.
    auto dropEntry = [species](auto& map, const auto& key) {
        auto it = map.find(key);
        if (it != map.end() && it.value() == species)
            map.erase(it);
    };
    dropEntry(data->speciesBySymbol, species->symbol);
    dropEntry(data->speciesByMnemonic, species->mnemonic);
    dropEntry(data->speciesByNumericCode, species->numericCode);
    // Comes last because the lookups above read their keys from the species itself.
    FreeFrom(&data->speciesList, species);
}

// A number that matches no species falls through to the text lookups. For "12ab" the key is
// "12AB": numeric code 12 is tried first, then the mnemonic "12AB", then the symbol "12AB".
TAVRO3_SpeciesStruct* CTAVRO3DataStructs::FindSpecies(const CTAVRO3DataStructs* data, QString text)
{
    if (!data || text.isEmpty())
        return nullptr;
    text = upperKey(text);
    const int number = ReadLeadingInt(text);
    if (number > 0) {
        if (auto* s = data->speciesByNumericCode.value(number))
            return s;
    }
    if (auto* s = data->speciesByMnemonic.value(text))
        return s;
    return data->speciesBySymbol.value(text);
}

TAVRO3_SpeciesStruct* CTAVRO3DataStructs::FindSpeciesBySymbol(const CTAVRO3DataStructs* data,
                                                              const QString& symbol)
{
    if (!data || symbol.isEmpty())
        return nullptr;
    return data->speciesBySymbol.value(upperKey(symbol));
}

// Keeps each mnemonic with one species by taking it from its present holder. If A holds "AB" and B
// is given "ab", A's mnemonic becomes empty and the map's "AB" leads to B. An empty code just
// removes the species' own; the return value is the code as stored.
QString CTAVRO3DataStructs::SetMnemonic(TAVRO3_SpeciesStruct* species, QString code)
{
    if (!species)
        return QString();
    code = AsciiUpper(code);
    if (code == species->mnemonic)
        return species->mnemonic;
    CTAVRO3DataStructs* data = species->owner;
    if (data) {
        auto& map = data->speciesByMnemonic;
        auto own = map.find(species->mnemonic);
        if (own != map.end() && own.value() == species)
            map.erase(own);
        if (!code.isEmpty()) {
            TAVRO3_SpeciesStruct* holder = map.value(code);
            // The holder's map entry needs no erasing, since the insert at the end replaces its
            // value.
            if (holder && holder != species)
                holder->mnemonic.clear();
        }
    }
    species->mnemonic = code;
    if (data && !code.isEmpty())
        data->speciesByMnemonic.insert(code, species);
    return species->mnemonic;
}

// Works as SetMnemonic does, with 0 for a holder that loses its code. A code of 0 or less is
// stored in the species but never entered in the map, so it cannot be looked up and several
// species may share it.
int CTAVRO3DataStructs::SetNumericCode(TAVRO3_SpeciesStruct* species, int code)
{
    if (!species)
        return 0;
    if (code == species->numericCode)
        return code;
    CTAVRO3DataStructs* data = species->owner;
    if (data) {
        auto& map = data->speciesByNumericCode;
        auto own = map.find(species->numericCode);
        if (own != map.end() && own.value() == species)
            map.erase(own);
        if (code > 0) {
            TAVRO3_SpeciesStruct* holder = map.value(code);
            if (holder && holder != species)
                holder->numericCode = 0;
        }
    }
    species->numericCode = code;
    if (data && code > 0)
        data->speciesByNumericCode.insert(code, species);
    return code;
}

bool CTAVRO3DataStructs::ClearMnemonics(CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    for (auto& s : data->speciesList)
        s->mnemonic.clear();
    data->speciesByMnemonic.clear();
    return true;
}

bool CTAVRO3DataStructs::ClearNumericCodes(CTAVRO3DataStructs* data)
{
    if (!data)
        return false;
    for (auto& s : data->speciesList)
        s->numericCode = 0;
    data->speciesByNumericCode.clear();
    return true;
}

// Matches by symbol because the two objects have separate species records. They must be different
// objects, since the codes of the target are cleared before those of the source are read. Source
// species with no counterpart are passed over.
bool CTAVRO3DataStructs::CopySpeciesCodes(CTAVRO3DataStructs* to, const CTAVRO3DataStructs* from)
{
    if (!to || !from)
        return false;
    ClearMnemonics(to);
    ClearNumericCodes(to);
    for (const auto& s : from->speciesList) {
        TAVRO3_SpeciesStruct* mine = FindSpeciesBySymbol(to, s->symbol);
        if (!mine)
            continue;
        if (!s->mnemonic.isEmpty())
            SetMnemonic(mine, s->mnemonic);
        if (s->numericCode > 0)
            SetNumericCode(mine, s->numericCode);
    }
    return true;
}
