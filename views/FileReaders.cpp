#include "views/FileReaders.h"

#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/varnek/VarnekChooser.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "views/kb/FormViewKnb.h"
#include "views/stand/DialogExcelAccessStand.h"
#include "views/stand/StandImport.h"
#include "platform/ui/FileDialogs.h"

namespace {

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
