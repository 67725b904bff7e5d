// The "+Add+" tab of the stand view: a new stand, a copy of one of the
// document's stands, or a copy of a stand read from a file.

#include "views/stand/FormViewStand.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"
#include "views/common/ViewControls.h"
#include "views/common/ImportReaders.h"
#include "views/stand/StandImport.h"

#include <QFileInfo>
#include <QLineEdit>

namespace Id = Res::StandForm;

namespace {

// Turns one of three choices into a new stand of the document. m_createChoice holds the choice: 0
// starts empty, 1 copies from the document, 2 copies from m_importData, which ImportStandFile or
// OnExcelAccess fills. FillSourceGrid lists the stands of that choice, and a double-click keeps
// one in m_sourceStand. OnCreateStand asks GetSourceStand for it, copies it into the document and
// makes the copy the current stand. The import data belongs to the view, and a source chosen from
// it has to be cleared before that data is deleted.
const QString kSettings = QStringLiteral("settings");
const QString kImportExtension = QStringLiteral("import stand data extension");

}  // namespace

// The chosen source may lie in the import data, so the reference goes first and the object it
// would point into after it.
void CFormViewStand::FreeImportData()
{
    m_sourceStand.Clear();
    CTAVRO3DataStructs::Delete(m_importData);
    m_importData = nullptr;
}

// Choice 0, or a choice whose data object is null, gives an empty list. The pointers are borrowed:
// they hold only as long as the data object keeps its stands.
std::vector<TAVRO3_StandStruct*> CFormViewStand::ListedSourceStands() const
{
    std::vector<TAVRO3_StandStruct*> stands;
    const CTAVRO3DataStructs* data = m_createChoice == 1   ? GetData()
                                     : m_createChoice == 2 ? m_importData
                                                           : nullptr;
    if (data)
        for (const auto& s : data->stands)
            stands.push_back(s.get());
    return stands;
}

// The reference is resolved again at each call. Null is normal for choice 0, while for 1 and 2 it
// means that nothing valid is chosen, which OnCreateStand refuses.
TAVRO3_StandStruct* CFormViewStand::GetSourceStand() const
{
    // Only a stand of the listed data object counts: a stand of the document
    // that was deleted, or of a document replaced since, is never copied.
    if (m_createChoice == 1)
        return m_sourceStand.Get(GetData());
    if (m_createChoice == 2)
        return m_sourceStand.Get(m_importData);
    return nullptr;
}

void CFormViewStand::OnCreateChoice(int controlId)
{
    // A click that arrives while the file dialog waits would change the choice, or start a second
    // import, under the one still running.
    if (m_fileDialogOpen)
        return;
    if (controlId == Id::CreateImport) {
        // Set before the file is picked, so a cancelled dialog leaves choice 2 without import
        // data. OnCreateStand answers that state with a message.
        m_createChoice = 2;
        ImportStandFile();
        return;
    }
    m_createChoice = controlId == Id::CreateCopy ? 1 : 0;
    // The former source belongs to the former choice's list, so it is not carried over.
    m_sourceStand.Clear();
    UpdateData(false);
}

void CFormViewStand::ImportStandFile()
{
    // Done before the dialog opens: cancelling it also discards the stands of the file read
    // earlier.
    FreeImportData();
    const QString last = GetProfileString(kSettings, kImportExtension, QStringLiteral("Tavro3"));
    QStringList descriptions;
    QStringList extensions;
    // Both lists are filled in one pass, so the same index means the same file type in each.
    for (const StandFileType& type : StandFileTypes()) {
        descriptions << type.description;
        extensions << type.extension;
    }
    const QString filter = BuildFileFilter(descriptions, extensions, last);
    // Stays set through the reading as well as the dialog. Any new way out before it is reset
    // below would leave the choices dead.
    m_fileDialogOpen = true;
    const QString path =
        FileDialogs()->GetOpenFileName(this, QString(), QStringLiteral("*.") + last, filter);
    if (!path.isEmpty()) {
        const QString extension = QFileInfo(path).suffix();
        // Noted before the reading, so the next dialog offers this extension even when the file
        // turns out to hold no stands.
        WriteProfileString(kSettings, kImportExtension, extension);
        m_importData = CTAVRO3DataStructs::Create();
        // The file's species codes read as the user's own codes of the document.
        CTAVRO3DataStructs::CopySpeciesCodes(m_importData, GetData());
        // The file's extension selects the reader regardless of case, so "PLOTS.TAVRO3" matches
        // "tavro3". An extension that matches no entry leaves the import data without stands, as
        // does a type with no reader.
        for (const StandFileType& type : StandFileTypes()) {
            if (type.extension.compare(extension, Qt::CaseInsensitive) != 0)
                continue;
            if (type.extension == QLatin1String("tavro3")) {
                CWaitCursor wait;
                CTAVRO3Doc::ReadDocumentFile(m_importData, path);
            } else if (m_readers.ReadsStandFiles(type.extension)) {
                CWaitCursor wait;
                m_readers.ReadStandFile(type.extension, path, m_importData);
            } else {
                ShowFormatNotReadable(type.description, this);
            }
            break;
        }
    }
    m_fileDialogOpen = false;
    // A file that gave no stand is not named as the source of the list.
    SetDlgItemText(Id::ImportPath,
                   m_importData && !m_importData->stands.empty() ? path : QString());
    m_sourceStand.Clear();
    UpdateData(false);
}

void CFormViewStand::OnExcelAccess()
{
    if (!m_readers.HasExcelAccessImport()) {
        ShowFormatNotReadable(QStringLiteral("Excel workbook and Access database"), this);
        return;
    }
    // The callback writes these locals by reference and they are read right after the call, so it
    // has to run before ImportExcelAccess returns.
    bool taken = false;
    QString importedPath;
    m_readers.ImportExcelAccess(this, GetData(),
           [this, &taken, &importedPath](const CTAVRO3DataStructs* imported, const QString& path) {
               if (!imported)
                   return;
               // The old import data is given up only once new data has arrived; an import that
               // delivers nothing leaves list, path and choice as they were.
               FreeImportData();
               m_importData = CTAVRO3DataStructs::Create();
               // The stands are copied into a data object of the view's own, so the list does not
               // depend on how long the importer keeps its data.
               for (const auto& s : imported->stands)
                   CTAVRO3DataStructs::CopyStand(CTAVRO3DataStructs::NewStand(m_importData),
                                                 s.get());
               importedPath = path;
               taken = true;
           });
    if (!taken)
        return;
    m_sourceStand.Clear();
    m_createChoice = 2;
    SetDlgItemText(Id::ImportPath, importedPath);
    UpdateData(false);
}

void CFormViewStand::FillSourceGrid()
{
    if (!m_sourceGrid)
        return;
    // A row count of 0 marks a grid not yet set up. Refills never go below the header row, so this
    // block runs once.
    if (m_sourceGrid->GetRowCount() == 0) {
        m_sourceGrid->SetEditable(false);
        if (!m_imagesMade) {
            m_imagesMade = true;
            m_images.Add(Res::CheckImage(0));
            m_images.Add(Res::CheckImage(1));
        }
        m_sourceGrid->SetImageList(&m_images);
        m_sourceGrid->SetColumnCount(2);
        m_sourceGrid->SetRowCount(1);
        m_sourceGrid->SetFixedRowCount(1);
        m_sourceGrid->SetItemText(0, 1, QStringLiteral("Stands"));
    }
    const std::vector<TAVRO3_StandStruct*> stands = ListedSourceStands();
    m_sourceGrid->SetRedraw(false);
    m_sourceGrid->SetRowCount(1);
    // A lone stand is chosen without a double-click. This must come before chosen is read, or its
    // row would show no mark.
    if (!GetSourceStand() && stands.size() == 1)
        m_sourceStand.Set(stands.front());
    const TAVRO3_StandStruct* chosen = GetSourceStand();
    m_sourceGrid->SetRowCount(1 + int(stands.size()));
    // The listed stands all come from one data object, so the first one's owner serves for the
    // whole list.
    m_sourceRows.Reset(stands.empty() ? nullptr : stands.front()->owner);
    int row = 1;
    for (TAVRO3_StandStruct* stand : stands) {
        // The cell holds the key that m_sourceRows gives out; OnSourceGridDblClick turns it back
        // into a stand with At.
        m_sourceGrid->SetItemData(row, 0, m_sourceRows.Add(stand));
        m_sourceGrid->SetItemImage(row, 0, stand == chosen ? 0 : -1);
        m_sourceGrid->SetItemText(row, 1, stand->name);
        // The name as it is: "&" is no access-key mark here.
        m_sourceGrid->SetItemFormat(row, 1,
                                    m_sourceGrid->GetItemFormat(row, 1) | GridFormat::NoPrefix);
        ++row;
    }
    m_sourceGrid->AutoSize();
    // Set after AutoSize, which would otherwise decide the width of the image column.
    m_sourceGrid->SetColumnWidth(0, 24);
    m_sourceGrid->SetRedraw(true);
    KeepColumnTextWidth(m_sourceGrid, 1);
    FitColumnKeepingText(m_sourceGrid, 1, 50);
}

// Works as a toggle: a double-click on the chosen stand clears the choice, one on another stand
// moves it. The header row and rows whose stand is no longer found are ignored.
void CFormViewStand::OnSourceGridDblClick(int row)
{
    if (!m_sourceGrid || row < 1 || row >= m_sourceGrid->GetRowCount())
        return;
    TAVRO3_StandStruct* stand = m_sourceRows.At(m_sourceGrid->GetItemData(row, 0));
    if (!stand)
        return;
    if (stand == GetSourceStand())
        m_sourceStand.Clear();
    else
        m_sourceStand.Set(stand);
    const TAVRO3_StandStruct* chosen = GetSourceStand();
    // The mark may leave one row and enter another, so every row is set. Without the test of
    // chosen, a row whose stand is gone would equal a null choice and be marked.
    for (int r = 1; r < m_sourceGrid->GetRowCount(); ++r)
        m_sourceGrid->SetItemImage(
            r, 0, chosen && m_sourceRows.At(m_sourceGrid->GetItemData(r, 0)) == chosen ? 0 : -1);
    m_sourceGrid->RedrawColumn(0);
}

// The checks run from the coarse to the fine: no file, a file without stands, no stand chosen.
// Nothing is added to the document until all have passed.
void CFormViewStand::OnCreateStand()
{
    CTAVRO3DataStructs* data = GetData();
    if (!data)
        return;
    if (m_createChoice == 2 && !m_importData) {
        MessageBox(QStringLiteral("A file was not opened- click 'Import stand from file' again "
                                  "to select a file"),
                   Msg::Ok, this);
        return;
    }
    if (m_createChoice == 2 && m_importData->stands.empty()) {
        MessageBox(QStringLiteral("There was no stand data in the file- click 'Import stand "
                                  "from file' again to select a file"),
                   Msg::Ok, this);
        return;
    }
    TAVRO3_StandStruct* source = GetSourceStand();
    if ((m_createChoice == 1 || m_createChoice == 2) && !source) {
        MessageBox(QStringLiteral("Select a stand to copy from the table below by "
                                  "double-clicking a row"),
                   Msg::Ok, this);
        return;
    }
    // The stands are held by pointer, so a source in this same document keeps its address when the
    // list grows.
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data);
    if (source) {
        CTAVRO3DataStructs::CopyStand(stand, source);
        // The copy was tallied when its source was, where the source says.
        if (!source->tallyDate.trimmed().isEmpty())
            stand->tallyDate = source->tallyDate;
        // The count already includes the new stand: an unnamed copy made in a document of two
        // stands becomes "Stand 3".
        if (stand->name.isEmpty())
            stand->name = QStringLiteral("Stand %1").arg(data->stands.size());
    }
    SetCurrentStand(stand);
    // The current plot belonged to the stand shown before.
    m_currentPlot.Clear();
    if (m_standTabs)
        m_standTabs->DeleteAllItems();
    m_sourceStand.Clear();
    MarkModified();
    UpdateData(false);
    // The new stand's name, all selected: what the user types replaces it.
    if (m_name && m_name->isVisible()) {
        m_name->setFocus(Qt::OtherFocusReason);
        m_name->selectAll();
    }
}
