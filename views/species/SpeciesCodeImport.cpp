#include "views/species/SpeciesCodeImport.h"

#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/TextUtil.h"
#include "views/common/ViewControls.h"
#include "views/species/FormViewSpp.h"

namespace {

bool ReadTavroSpeciesCodes(const QString& path, CTAVRO3DataStructs* data)
{
    return CTAVRO3DataStructs::ReadDataFile(data, path, true);
}

const SpeciesCodeFileType kTypes[] = {
    {"tavro3", ReadTavroSpeciesCodes},
    {"def7", CFormViewSpp::ReadDefSpeciesCodes},
    {"def", CFormViewSpp::ReadDefSpeciesCodes},
    {"zol3", CFormViewSpp::ReadZolSpeciesCodes},
};

}  // namespace

SpeciesCodeFileReaders& GetSpeciesCodeFileReaders()
{
    static SpeciesCodeFileReaders readers;
    return readers;
}

std::span<const SpeciesCodeFileType> SpeciesCodeFileTypes()
{
    return kTypes;
}

bool CFormViewSpp::ReadDefSpeciesCodes(const QString& path, CTAVRO3DataStructs* data)
{
    const auto& readDef = GetSpeciesCodeFileReaders().readDef;
    if (!readDef) {
        ShowFormatNotReadable(QStringLiteral("VARNEK DEF"));
        return false;
    }
    std::vector<DefSpeciesRow> rows;
    QStringList problems;
    if (!readDef(path, &rows, &problems)) {
        QString text = QStringLiteral("ERROR:\n");
        for (const QString& p : problems)
            text += QStringLiteral("     - ") + p + QLatin1Char('\n');
        MessageBox(text, Msg::Ok | Msg::IconError);
        return false;
    }
    // Through the code setters, so that a code the file gives one species is
    // taken from whichever species held it before.
    for (const DefSpeciesRow& row : rows) {
        TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(data, row.speciesCode);
        if (!species)
            continue;
        CTAVRO3DataStructs::SetMnemonic(species, row.mnemonic);
        CTAVRO3DataStructs::SetNumericCode(species, std::max(row.qob, 0));
    }
    return true;
}

bool CFormViewSpp::ReadZolSpeciesCodes(const QString& path, CTAVRO3DataStructs* data)
{
    const auto& readPlants = GetSpeciesCodeFileReaders().readZolPlants;
    if (!readPlants) {
        ShowFormatNotReadable(QStringLiteral("ZOL-3"));
        return false;
    }
    std::vector<ZolPlantRow> plants;
    if (!readPlants(path, &plants)) {
        MessageBox(QStringLiteral("Could not open file"), Msg::Ok | Msg::IconError);
        return false;
    }
    for (const ZolPlantRow& plant : plants) {
        if (plant.userCode.isEmpty())
            continue;
        TAVRO3_SpeciesStruct* species = CTAVRO3DataStructs::FindSpecies(data, plant.symbol);
        if (!species)
            continue;
        const QString code = AsciiUpper(plant.userCode);
        bool digits = true;
        for (QChar c : code)
            digits = digits && c >= u'0' && c <= u'9';
        bool fits = false;
        const int number = digits ? code.toInt(&fits) : 0;
        if (digits && fits)
            CTAVRO3DataStructs::SetNumericCode(species, number);
        else if (!digits)
            CTAVRO3DataStructs::SetMnemonic(species, code);
    }
    return true;
}
