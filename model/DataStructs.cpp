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
CTAVRO3DataStructs::~CTAVRO3DataStructs() = default;

namespace {

// The species list, code sets and crown-competition tables a new data object
// starts with, made once per program run, with each species' place in the list.
struct BuiltInRecords
{
    std::unique_ptr<CTAVRO3DataStructs> data;
    QHash<const TAVRO3_SpeciesStruct*, qsizetype> place;
};

const BuiltInRecords& BuiltIns()
{
    static const BuiltInRecords records = [] {
        BuiltInRecords r;
        r.data = std::make_unique<CTAVRO3DataStructs>();
        CTAVRO3DataStructs::LoadSpeciesList(r.data.get());
        CTAVRO3DataStructs::FillTavroMnemonicCodes(r.data.get());
        CTAVRO3DataStructs::FillTavroNumericCodes(r.data.get());
        CTAVRO3DataStructs::LoadCCFTables(r.data.get());
        for (size_t i = 0; i < r.data->speciesList.size(); ++i)
            r.place.insert(r.data->speciesList[i].get(), qsizetype(i));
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
        species->owner = data;
        data->speciesList.push_back(std::move(species));
    }
    auto copyOf = [&](const TAVRO3_SpeciesStruct* s) -> TAVRO3_SpeciesStruct* {
        const qsizetype i = s ? builtIns.place.value(s, -1) : -1;
        return i < 0 ? nullptr : data->speciesList[size_t(i)].get();
    };
    auto copyMap = [&copyOf](auto& to, const auto& source) {
        to = source;
        for (auto it = to.begin(); it != to.end(); ++it)
            it.value() = copyOf(it.value());
    };
    copyMap(data->speciesBySymbol, from.speciesBySymbol);
    copyMap(data->speciesByMnemonic, from.speciesByMnemonic);
    copyMap(data->speciesByNumericCode, from.speciesByNumericCode);
    CopyBuiltInCCFTables(data, &from, copyOf);
    return data;
}

void CTAVRO3DataStructs::Delete(CTAVRO3DataStructs* data)
{
    if (!data)
        return;
    emit data->events->dataReplaced();
    // Stands and knowledgebases go before the species their maps are keyed by.
    while (!data->stands.empty())
        DeleteStand(data->stands.back().get(), false);
    while (!data->knowledgebases.empty())
        DeleteKnowledgebase(data->knowledgebases.back().get(), false);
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
    auto dropEntry = [species](auto& map, const auto& key) {
        auto it = map.find(key);
        if (it != map.end() && it.value() == species)
            map.erase(it);
    };
    dropEntry(data->speciesBySymbol, species->symbol);
    dropEntry(data->speciesByMnemonic, species->mnemonic);
    dropEntry(data->speciesByNumericCode, species->numericCode);
    FreeFrom(&data->speciesList, species);
}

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
            if (holder && holder != species)
                holder->mnemonic.clear();
        }
    }
    species->mnemonic = code;
    if (data && !code.isEmpty())
        data->speciesByMnemonic.insert(code, species);
    return species->mnemonic;
}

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
