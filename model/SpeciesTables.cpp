// The built-in species list and species code sets.

#include "model/DataStructs.h"
#include "model/BuiltinTable.h"

#include "platform/TextUtil.h"

namespace {

// The built-in code sets: the words a set's name holds and the columns of
// the species table with its mnemonics (if any) and its numeric codes.
struct CodeSet
{
    const char16_t* word;
    const char16_t* alsoWord;  // or null
    const char* mnemonics;     // or null
    const char* numerics;
};

const CodeSet kCodeSets[] = {
    {u"tav", nullptr, "tavroMnemonic", "tavroNumeric"},
    {u"nek", nullptr, "varnekMnemonic", "varnekNumeric"},
    {u"zol", nullptr, nullptr, "zolNumeric"},
    {u"qob", u"east", nullptr, "qobEastNumeric"},
    {u"qob", u"west", nullptr, "qobWestNumeric"},
    {u"jyr", u"qx", "jyrQxMnemonic", "jyrQxNumeric"},
    {u"jyr", u"qw", "jyrQwMnemonic", "jyrQwNumeric"},
    {u"jyr", u"qv", "jyrQvMnemonic", "jyrQvNumeric"},
};

// The column of the first set that the (lower-case) name matches and that
// has codes of the kind; -1 when none.
int CodeSetColumn(const TsvTable& t, const QString& name, bool numeric)
{
    for (const CodeSet& c : kCodeSets) {
        const char* column = numeric ? c.numerics : c.mnemonics;
        if (column && name.contains(QStringView(c.word))
            && (!c.alsoWord || name.contains(QStringView(c.alsoWord))))
            return t.Column(QString::fromLatin1(column));
    }
    return -1;
}

}  // namespace

int CTAVRO3DataStructs::LoadSpeciesList(CTAVRO3DataStructs* data)
{
    if (!data)
        return 0;
    while (!data->speciesList.empty())
        DeleteSpecies(data->speciesList.back().get());
    data->speciesList.shrink_to_fit();
    data->speciesBySymbol.clear();
    data->speciesByMnemonic.clear();
    data->speciesByNumericCode.clear();

    const TsvTable& t = BuiltinTable("species");
    const int symbol = t.Column(QStringLiteral("symbol"));
    const int common = t.Column(QStringLiteral("commonName"));
    const int scientific = t.Column(QStringLiteral("scientificName"));
    if (symbol < 0 || common < 0 || scientific < 0)
        return 0;
    data->speciesList.reserve(t.rows.size());
    for (const QStringList& row : t.rows) {
        auto species = std::make_unique<TAVRO3_SpeciesStruct>();
        species->owner = data;
        species->symbol = row[symbol];
        species->commonName = row[common];
        species->scientificName = row[scientific];
        data->speciesBySymbol.insert(species->symbol, species.get());
        data->speciesList.push_back(std::move(species));
    }
    return int(data->speciesList.size());
}

bool CTAVRO3DataStructs::FillSpeciesCodes(CTAVRO3DataStructs* data, QString mnemonicSet,
                                          QString numericSet)
{
    if (!data || (mnemonicSet.isEmpty() && numericSet.isEmpty()))
        return false;
    mnemonicSet = AsciiLower(mnemonicSet);
    numericSet = AsciiLower(numericSet);
    if (!mnemonicSet.isEmpty())
        ClearMnemonics(data);
    if (!numericSet.isEmpty())
        ClearNumericCodes(data);

    const TsvTable& t = BuiltinTable("species_codes");
    const int symbol = t.Column(QStringLiteral("symbol"));
    const int mnemonic = CodeSetColumn(t, mnemonicSet, false);
    const int numeric = CodeSetColumn(t, numericSet, true);
    if (symbol < 0)
        return true;
    for (const QStringList& row : t.rows) {
        // By symbol only: a user's mnemonic must not redirect a row.
        TAVRO3_SpeciesStruct* species = FindSpeciesBySymbol(data, row[symbol]);
        if (!species)
            continue;
        if (mnemonic >= 0)
            SetMnemonic(species, row[mnemonic]);
        if (numeric >= 0)
            SetNumericCode(species, row[numeric].toInt());
    }
    return true;
}
