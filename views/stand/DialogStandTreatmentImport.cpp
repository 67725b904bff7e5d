/*
 * Lets the user pick a stand whose treatments are to be copied, either from the current stand's
 * data (m_mode 0) or from a file read into m_fileData (m_mode 1). Mode changes go through
 * UpdateData(false), where DoDataExchange rebuilds the grid from ListedStands; a double click on a
 * row sets or clears m_chosenStand. The dialog copies no treatments itself: the caller gets the
 * stand from GetChosenStand. A stand from a file belongs to m_fileData, which the destructor
 * deletes, so it must be used while the dialog still exists.
 */
#include "views/stand/DialogStandTreatmentImport.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/Messages.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FileDialogs.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"

#include <QAbstractButton>

namespace Id = Res::TreatmentImportDlg;

namespace {

const QString kPlacementEntry = QStringLiteral("Stand Import Treatment Dialog");
// Text colour of stands without a treatment for the current species.
constexpr COLORREF kGrey = ColorRef(128, 128, 128);

}  // namespace

CDialogStandTreatmentImport::CDialogStandTreatmentImport(QWidget* parent)
    : CResizableDialog(Res::IDD_STAND_TREATMENT_IMPORT, kPlacementEntry,
                       QStringLiteral("DialogStandTreatmentImport.pdf"), QSize(400, 300), parent)
{
}

CDialogStandTreatmentImport::~CDialogStandTreatmentImport()
{
    FreeFileData();
}

void CDialogStandTreatmentImport::FreeFileData()
{
    // The chosen stand may belong to the file's data, so the reference is dropped before that data
    // is deleted.
    m_chosenStand.Clear();
    CTAVRO3DataStructs::Delete(m_fileData);
    m_fileData = nullptr;
}

void CDialogStandTreatmentImport::SetCurrentStand(TAVRO3_StandStruct* stand)
{
    if (stand)
        m_currentStand.Set(stand);
    else
        m_currentStand.Clear();
}

TAVRO3_StandStruct* CDialogStandTreatmentImport::GetChosenStand() const
{
    // A stand of the file read, or of the current stand's data object.
    if (TAVRO3_StandStruct* stand = m_chosenStand.Get(m_fileData))
        return stand;
    return m_chosenStand.Get(m_currentStand.Data());
}

std::vector<TAVRO3_StandStruct*> CDialogStandTreatmentImport::ListedStands() const
{
    std::vector<TAVRO3_StandStruct*> stands;
    const CTAVRO3DataStructs* data = m_mode == 1 ? m_fileData : m_currentStand.Data();
    const TAVRO3_StandStruct* current = m_currentStand.Get(data);
    // Copy mode needs a current stand to leave out of the list. In file mode there need be none,
    // but without file data the list is empty.
    if (!data || (m_mode == 0 && !current))
        return stands;
    for (const auto& s : data->stands)
        if (s.get() != current)
            stands.push_back(s.get());
    return stands;
}

bool CDialogStandTreatmentImport::IsCurrentSpecies(const TAVRO3_SpeciesStruct* species) const
{
    if (!species)
        return false;
    // Compared by symbol, not by address, because a file that was read has species objects of its
    // own.
    for (const TAVRO3_SpeciesStruct* s : m_currentSpecies)
        if (s->symbol == species->symbol)
            return true;
    return false;
}

bool CDialogStandTreatmentImport::HasUsableTreatment(const TAVRO3_StandStruct* stand) const
{
    for (const auto& t : stand->treatments)
        if (IsCurrentSpecies(t->species))
            return true;
    return false;
}

void CDialogStandTreatmentImport::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions, ahead of the code that uses m_grid. Until the first exchange m_grid
    // is null.
    DDX_Control(pDX, Id::Grid, m_grid);
    if (pDX->m_bSaveAndValidate) {
        // The choice is already in m_chosenStand, so saving just refuses OK when there is none.
        if (!GetChosenStand()) {
            pDX->PrepareCtrl(Id::Grid);
            MessageBox(QStringLiteral("You have not selected a stand to copy from"), Msg::Ok,
                       this);
            pDX->Fail();
        }
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(Id::CopyStand)))
        b->setChecked(m_mode == 0);
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(Id::ImportFile)))
        b->setChecked(m_mode == 1);
    FillStandGrid();
    if (QWidget* path = GetDlgItem(Id::Path))
        path->setEnabled(m_mode == 1);
    SetDlgItemText(Id::Intro, m_introText);
}

void CDialogStandTreatmentImport::OnCopyMode()
{
    m_mode = 0;
    // The file's data stays loaded in this mode, so a stand chosen from it would still be found by
    // GetChosenStand if the choice were kept.
    m_chosenStand.Clear();
    UpdateData(false);
}

void CDialogStandTreatmentImport::OnImportFile()
{
    // The file dialog processes events while it is open; the flag keeps a second click from
    // opening another one.
    if (m_fileDialogOpen)
        return;
    // The earlier file and any choice go before the new file is picked, so cancelling also ends
    // without file data.
    FreeFileData();
    m_fileDialogOpen = true;
    QString path = FileDialogs()->GetOpenFileName(this, QString(), QStringLiteral("*.tavro3"),
                                                  QStringLiteral("TAVRO-3 files|*.tavro3||"));
    if (!path.isEmpty()) {
        m_fileData = CTAVRO3DataStructs::Create();
        // A file that cannot be read is treated like a cancelled dialog: its data is freed, the
        // path is emptied and the mode falls back to 0.
        if (!CTAVRO3Doc::ReadDocumentFile(m_fileData, path)) {
            FreeFileData();
            path.clear();
        }
    }
    m_fileDialogOpen = false;
    m_filePath = path;
    SetDlgItemText(Id::Path, path);
    m_mode = path.isEmpty() ? 0 : 1;
    UpdateData(false);
}

void CDialogStandTreatmentImport::FillStandGrid()
{
    if (!m_grid)
        return;
    // The grid is refilled many times, but the images are added just once; further calls would
    // append them again.
    if (!m_imagesMade) {
        m_imagesMade = true;
        m_images.Add(Res::CheckImage(0));
        m_images.Add(Res::CheckImage(1));
    }
    m_grid->SetImageList(&m_images);
    m_grid->SetEditable(false);
    const std::vector<TAVRO3_StandStruct*> stands = ListedStands();
    const TAVRO3_StandStruct* chosen = GetChosenStand();
    m_grid->SetRedraw(false);
    m_grid->DeleteAllItems();
    // The listed stands come from a single data object, so the first one's owner serves for all
    // row references.
    m_gridRows.Reset(stands.empty() ? nullptr : stands.front()->owner);
    // An empty list becomes a single fixed cell with a message. Redrawing must be switched on
    // again here because of the early return.
    if (stands.empty()) {
        m_grid->SetRowCount(1);
        m_grid->SetColumnCount(1);
        m_grid->SetFixedRowCount(1);
        m_grid->SetFixedColumnCount(1);
        m_grid->SetItemText(0, 0, m_mode == 0 ? QStringLiteral("There are no other stands")
                                              : QStringLiteral("There are no stands in the file"));
        m_grid->SetRedraw(true);
        m_grid->ExpandToFit();
        return;
    }
    m_grid->SetColumnCount(2);
    m_grid->SetRowCount(1 + int(stands.size()));
    m_grid->SetFixedRowCount(1);
    m_grid->SetFixedColumnCount(1);
    m_grid->SetItemText(0, 1, QStringLiteral("Stands"));
    int row = 1;
    for (TAVRO3_StandStruct* stand : stands) {
        // The cell keeps the number given by m_gridRows, and At turns it back into a stand on a
        // double click.
        m_grid->SetItemData(row, 0, m_gridRows.Add(stand));
        m_grid->SetItemImage(row, 0, stand == chosen ? 0 : -1);
        m_grid->SetItemText(row, 1, stand->name);
        m_grid->SetItemFgColour(row, 1, HasUsableTreatment(stand) ? ColorRef(0, 0, 0) : kGrey);
        ++row;
    }
    m_grid->AutoSize();
    m_grid->SetColumnWidth(0, 24);
    m_grid->SetRedraw(true);
    FitColumnKeepingText(m_grid, 1, 50);
}

void CDialogStandTreatmentImport::SetRowImages()
{
    const TAVRO3_StandStruct* chosen = GetChosenStand();
    // Starts below the heading and updates just the mark column, without rebuilding the grid. The
    // test of chosen keeps a row whose stand is no longer found from equalling a null choice.
    for (int row = 1; row < m_grid->GetRowCount(); ++row)
        m_grid->SetItemImage(row, 0,
                             chosen && m_gridRows.At(m_grid->GetItemData(row, 0)) == chosen ? 0 : -1);
    m_grid->RedrawColumn(0);
}

void CDialogStandTreatmentImport::OnStandDblClick(int row)
{
    // Row 0 is the heading, or the message when no stands are listed, so it is not a choice.
    if (!m_grid || row < 1 || row >= m_grid->GetRowCount())
        return;
    TAVRO3_StandStruct* stand = m_gridRows.At(m_grid->GetItemData(row, 0));
    if (!stand)
        return;
    // A second double click on the chosen stand takes the choice back. A stand without usable
    // treatments is explained in a message but leaves an earlier choice in place.
    if (stand == GetChosenStand()) {
        m_chosenStand.Clear();
    } else if (HasUsableTreatment(stand)) {
        QString text = QStringLiteral("This stand has the following treatments: \n");
        for (const auto& t : stand->treatments) {
            // Lists just the treatments that matched; the test also rules out a null species
            // before its name is read.
            if (!IsCurrentSpecies(t->species))
                continue;
            QStringList values;
            for (const RowColumn<TAVRO3_TreatmentStruct>* column :
                 ColumnsIn(kTreatmentColumns, ColumnPlace::CopyList)) {
                const QString value = RowColumnText(*column, *t, ColumnPlace::CopyList);
                if (!value.isEmpty())
                    values.append(QString::fromUtf8(column->titles[int(ColumnPlace::CopyList)])
                                  + QStringLiteral(": ") + value);
            }
            text += QStringLiteral("   - ") + t->species->commonName + QStringLiteral("  ")
                    + values.join(QStringLiteral("; ")) + QLatin1Char('\n');
        }
        MessageBox(text, Msg::Ok, this);
        m_chosenStand.Set(stand);
    } else if (!stand->treatments.empty()) {
        QString text = QStringLiteral("The treatments in this stand are for the following "
                                      "species: \n");
        for (const auto& t : stand->treatments)
            text += QStringLiteral("   - ")
                    + (t->species ? t->species->commonName : QString()) + QLatin1Char('\n');
        text += QStringLiteral(
            "\nNone of these treatments effect the species found in your current stand.");
        MessageBox(text, Msg::Ok, this);
    } else {
        MessageBox(QStringLiteral("There are no treatments defined for this stand"), Msg::Ok,
                   this);
    }
    SetRowImages();
}

bool CDialogStandTreatmentImport::OnInitDialog()
{
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(Id::CopyStand)))
        ConnectControl(b, &QAbstractButton::clicked, this,
                       &CDialogStandTreatmentImport::OnCopyMode);
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(Id::ImportFile)))
        ConnectControl(b, &QAbstractButton::clicked, this,
                       &CDialogStandTreatmentImport::OnImportFile);
    // The grid is looked up directly because m_grid is set later, by DoDataExchange.
    if (auto* grid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Id::Grid)))
        ConnectControl(grid, &CGridCtrl::cellDoubleClicked, this,
                       &CDialogStandTreatmentImport::OnStandDblClick);

    CResizableDialog::OnInitDialog();
    return true;
}

// Two columns mean the list of stands, whose name column is refitted; otherwise the grid holds the
// single message cell. A resize before the first exchange finds m_grid null and does nothing.
void CDialogStandTreatmentImport::OnSize(int cx, int cy)
{
    (void)cx;
    (void)cy;
    // The layout has placed the grid; its columns follow its width.
    if (m_grid && m_grid->GetColumnCount() == 2)
        FitColumnKeepingText(m_grid, 1, 50);
    else if (m_grid)
        m_grid->ExpandToFit();
}
