#include "views/FileReaders.h"

#include "import/kb/OldKbImport.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "views/kb/FormViewKnb.h"
#include "views/species/SpeciesCodeImport.h"
#include "views/stand/StandImport.h"

namespace {

// The plant species list of a ZOL-3 data file, as the species-code import takes it.
bool ReadZolPlants(const QString& path, std::vector<ZolPlantRow>* plants)
{
    ZOL3File file(NewZOL3File());
    if (!ReadZOL3PlantSpecies(file.get(), path))
        return false;
    for (const auto& plant : file->plants)
        plants->push_back({plant->symbol, plant->userCode});
    return true;
}

}  // namespace

void InstallFileReaders()
{
    CFormViewKnb::SetKbFileReaders(ReadOldKbFile, ReadKbFlatFile);
    GetSpeciesCodeFileReaders().readZolPlants = ReadZolPlants;
    SetStandFileReader(QStringLiteral("xml"), ReadXmlStandFile);
    SetStandFileReader(QStringLiteral("zol3"), ReadZol3StandFile);
}
