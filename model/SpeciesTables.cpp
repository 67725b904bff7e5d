// The built-in species list and species code sets.

#include "model/DataStructs.h"
#include "model/BuiltinTable.h"

#include "platform/TextUtil.h"

namespace {

int MnemonicColumn(const TsvTable& t, const QString& set)
{
    if (set.contains(u"tav"))
        return t.Column(QStringLiteral("tavroMnemonic"));
    if (set.contains(u"nek"))
        return t.Column(QStringLiteral("varnekMnemonic"));
    if (set.contains(u"jyr") && set.contains(u"qx"))
        return t.Column(QStringLiteral("jyrQxMnemonic"));
    if (set.contains(u"jyr") && set.contains(u"qw"))
        return t.Column(QStringLiteral("jyrQwMnemonic"));
    if (set.contains(u"jyr") && set.contains(u"qv"))
        return t.Column(QStringLiteral("jyrQvMnemonic"));
    return -1;
}

int NumericColumn(const TsvTable& t, const QString& set)
{
    if (set.contains(u"tav"))
        return t.Column(QStringLiteral("tavroNumeric"));
    if (set.contains(u"nek"))
        return t.Column(QStringLiteral("varnekNumeric"));
    if (set.contains(u"zol"))
        return t.Column(QStringLiteral("zolNumeric"));
    if (set.contains(u"qob") && set.contains(u"east"))
        return t.Column(QStringLiteral("qobEastNumeric"));
    if (set.contains(u"qob") && set.contains(u"west"))
        return t.Column(QStringLiteral("qobWestNumeric"));
    if (set.contains(u"jyr") && set.contains(u"qx"))
        return t.Column(QStringLiteral("jyrQxNumeric"));
    if (set.contains(u"jyr") && set.contains(u"qw"))
        return t.Column(QStringLiteral("jyrQwNumeric"));
    if (set.contains(u"jyr") && set.contains(u"qv"))
        return t.Column(QStringLiteral("jyrQvNumeric"));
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
    const int mnemonic = MnemonicColumn(t, mnemonicSet);
    const int numeric = NumericColumn(t, numericSet);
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

bool CTAVRO3DataStructs::FillTavroMnemonicCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QStringLiteral("Tavro"), QString());
}
bool CTAVRO3DataStructs::FillTavroNumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("Tavro"));
}
bool CTAVRO3DataStructs::FillVarnekMnemonicCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QStringLiteral("Varnek"), QString());
}
bool CTAVRO3DataStructs::FillVarnekNumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("Varnek"));
}
bool CTAVRO3DataStructs::FillZolNumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("ZOL"));
}
bool CTAVRO3DataStructs::FillQobEastNumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("QOBeast"));
}
bool CTAVRO3DataStructs::FillQobWestNumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("QOBwest"));
}
bool CTAVRO3DataStructs::FillJyrVariant3MnemonicCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QStringLiteral("JYR-QX"), QString());
}
bool CTAVRO3DataStructs::FillJyrVariant3NumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("JYR-QX"));
}
bool CTAVRO3DataStructs::FillJyrVariant2MnemonicCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QStringLiteral("JYR-QW"), QString());
}
bool CTAVRO3DataStructs::FillJyrVariant2NumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("JYR-QW"));
}
bool CTAVRO3DataStructs::FillJyrVariant1MnemonicCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QStringLiteral("JYR-QV"), QString());
}
bool CTAVRO3DataStructs::FillJyrVariant1NumericCodes(CTAVRO3DataStructs* data)
{
    return FillSpeciesCodes(data, QString(), QStringLiteral("JYR-QV"));
}
