#include "views/FileReaders.h"

#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekChooser.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "views/kb/FormViewKnb.h"
#include "views/species/SpeciesCodeImport.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/StandImport.h"
#include "platform/ui/FileDialogs.h"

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

// The species rows of a VARNEK definition file (DEF7 or old DEF) read over
// the built-in definition.
bool ReadDefRows(const QString& path, std::vector<DefSpeciesRow>* rows, QStringList* problems)
{
    Varnek7DEF_Struct* def = CVarnek7File::CreateDefaultDef(QString());
    const bool ok = CVarnek7File::ReadDefFile(def, problems, path);
    if (ok)
        for (const auto& row : def->Species) {
            // The read leaves in the code maps only the codes the file gave.
            const bool mnemonic = def->MnemonicMap.value(row->Mnemonic) == row.get();
            const bool qob = def->QobNumberMap.value(row->QobNumber) == row.get();
            rows->push_back({row->Code, row->Mnemonic, row->QobNumber, mnemonic, qob});
        }
    CVarnek7File::FreeDef(def);
    return ok;
}

// The VARNEK readers' chooser: the platform's file dialogs, without a parent.
class DialogVarnekChooser : public IVarnekFileChooser
{
public:
    QString Choose(bool open, const QString& initialFile, const QString& filter,
                   const QString& defaultExtension) override
    {
        return open ? FileDialogs()->GetOpenFileName(nullptr, QString(), initialFile, filter)
                    : FileDialogs()->GetSaveFileName(nullptr, QString(), initialFile, filter,
                                                     defaultExtension);
    }
};

}  // namespace

void InstallFileReaders()
{
    static DialogVarnekChooser chooser;
    SetVarnekFileChooser(&chooser);
    CFormViewKnb::SetKbFileReaders(ReadOldKbFile, ReadKbFlatFile);
    GetSpeciesCodeFileReaders().readZolPlants = ReadZolPlants;
    GetSpeciesCodeFileReaders().readDef = ReadDefRows;
    SetStandFileReader(QStringLiteral("xml"), ReadXmlStandFile);
    SetStandFileReader(QStringLiteral("zol3"), ReadZol3StandFile);
    SetStandFileReader(QStringLiteral("nek7"), CVarnek7File::ReadNek7StandFile);
    StandExcelAccessImport() = [](QWidget* parent, CTAVRO3DataStructs* document,
                                  const auto& take) {
        CDialogExcelAccessStand dlg(parent);
        dlg.m_pDocData = document;
        if (dlg.DoModal() == IDOK && dlg.GetImportData())
            take(dlg.GetImportData(), dlg.m_filePath);
    };
}
