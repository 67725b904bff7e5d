/*
 * Runs the knowledgebase form, where the tabs choose a current knowledgebase and a refill shows
 * either its name, description and species grid or, with none current, the creation panel. Edits
 * go straight into the document's records and mark the document modified; then UpdateData(false)
 * rebuilds the screen from those records. Grids and tabs hold keys into row-record tables instead
 * of pointers, so a row leads back to its record even after sorting. The tabs are rebuilt only
 * when empty, so code that adds, deletes or replaces knowledgebases must empty them before
 * refilling. Imported and expert data are separate data objects owned by the view, and creation
 * copies from them into the document.
 */
#include "views/kb/FormViewKnb.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/TabCtrlPlus.h"
#include "reports/DataListings.h"
#include "reports/ReportKit.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"
#include "views/common/GridChecks.h"
#include "views/common/ImportReaders.h"
#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"
#include "views/kb/DialogKbSubmit.h"
#include "views/kb/KbDialogBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace Ids = Res::KnbForm;

namespace {

// The parameter grid's columns, in its order.
const std::vector<const RowColumn<TAVRO3_KbSpeciesStruct>*>& GridColumns()
{
    // Built once, on first use. A grid column number is an index into this list, so titles, hints,
    // editors and edits agree only while they all use the same order.
    static const auto columns = ColumnsIn(kKbColumns, ColumnPlace::Grid);
    return columns;
}

// Returns false in every case, so a reader can warn the user and report failure in one statement.
bool NotReadableYet(const QString& kind, const QString& path)
{
    MessageBox(kind + QStringLiteral(" cannot be read yet by this version of the program (") +
                   BaseFileName(path) + QStringLiteral(")."),
               Msg::Ok | Msg::IconWarning);
    return false;
}

}  // namespace

// Only layout and connections are set up here; the data appears with the first UpdateData(false).
CFormViewKnb::CFormViewKnb(IFileReaders& readers, QWidget* parent)
    : CTAVRO3FormView(ViewLayout(Res::IDD_FORM_KNB), parent), m_readers(readers)
{
    m_helpFile = QStringLiteral("Knowledgebases.pdf");
    m_introText = QStringLiteral(
        "This module is used to define the knowledgebases. "
        "The knowledgebases are listed across the top as separate tabs. "
        "Plus there is an additional tab, labeled \u201c+Add+\u201d, for creating new knowledgebases.  "
        "Use the <F1> key for help using this module.  ");
    if (auto* intro = qobject_cast<QLabel*>(GetDlgItem(Ids::Intro)))
        intro->setTextFormat(Qt::PlainText);
    // The description shows three lines.
    if (auto* description = qobject_cast<QPlainTextEdit*>(GetDlgItem(Ids::Description))) {
        // The document margin and the frame each count twice, for top and bottom. With a line
        // spacing of 16, a margin of 4 and a frame of 1 the height is 48 + 8 + 2 = 58.
        const int margin = int(2 * description->document()->documentMargin());
        description->setFixedHeight(3 * description->fontMetrics().lineSpacing() + margin
                                    + 2 * description->frameWidth());
    }
    if (auto* path = qobject_cast<QLabel*>(GetDlgItem(Ids::ImportPath)))
        path->setTextFormat(Qt::PlainText);
    // The order matters: the source grid uses image 0 for the chosen knowledgebase and -1 for rows
    // without an image.
    m_checkImages.Add(Res::CheckImage(0));
    m_checkImages.Add(Res::CheckImage(1));
    ConnectControls();
}

// Looks each control up by its id and wires it to its handler. A control that is missing or of
// another type comes back null and is skipped, which is why the handlers test the grid and tab
// pointers again.
void CFormViewKnb::ConnectControls()
{
    m_pTabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Ids::Tabs));
    m_pGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Ids::ParameterGrid));
    m_pSourceGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Ids::SourceGrid));
    m_pRankingsButton = qobject_cast<QAbstractButton*>(GetDlgItem(Ids::Rankings));
    // The knowledgebases' tabs show the first page, "+Add+" the creation page.
    if (CTabCtrlPlus* tabs = m_pTabs)
        tabs->SetPageOfTab([tabs](int tab) { return tab == tabs->count() - 1 ? 1 : 0; });
    if (m_pTabs)
        ConnectControl(m_pTabs, &CTabCtrlPlus::tabSelected, this, &CFormViewKnb::OnKnowledgebaseTabChange);
    if (m_pGrid) {
        ConnectControl(m_pGrid, &CGridCtrl::focusCellChanged, this, &CFormViewKnb::OnParameterSelChange);
        ConnectControl(m_pGrid, &CGridCtrl::editEnded, this, &CFormViewKnb::OnEndEditParameter);
        ConnectGridRefusals(m_pGrid, this, [this](const QString& why) { SetMessageText(why); });
        SetRowColumnChecks(m_pGrid, GridColumns());
        // The check asks for the document's data each time it runs instead of keeping a pointer,
        // because the data object can be replaced while the grid lives on.
        SetSpeciesCheck(m_pGrid, 0, [this] { return DocumentData(); });
        ConnectControl(m_pGrid, &CGridCtrl::cellDoubleClicked, this, &CFormViewKnb::OnEditSpeciesParameters);
    }
    if (m_pSourceGrid)
        ConnectControl(m_pSourceGrid, &CGridCtrl::cellDoubleClicked, this, &CFormViewKnb::OnSourceGridDblClick);
    // The grids fit their columns to the width the layout gives them.
    CallOnResize(m_pGrid, [this] {
        // On the creation page there is no knowledgebase and so no parameter column to fit.
        if (CurrentKb())
            FitColumnKeepingText(m_pGrid, 0, 150);
    });
    CallOnResize(m_pSourceGrid, [this] { FitColumnKeepingText(m_pSourceGrid, 2, 50); });
    if (auto* name = qobject_cast<QLineEdit*>(GetDlgItem(Ids::Name)))
        ConnectControl(name, &QLineEdit::textChanged, this,
                       [this] { OnNameOrDescriptionChange(Ids::Name); });
    if (auto* description = qobject_cast<QPlainTextEdit*>(GetDlgItem(Ids::Description)))
        ConnectControl(description, &QPlainTextEdit::textChanged, this,
                       [this] { OnNameOrDescriptionChange(Ids::Description); });

    // The slot parameter is generic so that one helper takes any of the view's member functions;
    // an id without a button is passed over.
    auto onClick = [this](int id, auto slot) {
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(button, &QAbstractButton::clicked, this, slot);
    };
    onClick(Ids::DeleteKnowledgebase, &CFormViewKnb::OnDeleteKnowledgebase);
    onClick(Ids::AddSpecies, &CFormViewKnb::OnAddSpecies);
    onClick(Ids::DeleteSpecies, &CFormViewKnb::OnDeleteSpecies);
    onClick(Ids::Rankings, &CFormViewKnb::OnRankings);
    onClick(Ids::Submit, &CFormViewKnb::OnSubmit);
    onClick(Ids::Create, &CFormViewKnb::OnCreateKnowledgebase);
    // These use clicked, which setChecked does not emit, so the refill can set the radio buttons
    // without starting a choice. A click on the button already chosen does emit it, and that is
    // how the user reopens the import file dialog.
    for (int id : {Ids::CreateNew, Ids::CreateExpert, Ids::CreateCopy, Ids::CreateImport})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this, [this, id] { OnCreateChoice(id); });
}

// The view owns the rankings dialog and both source data objects. The document's data belongs to
// the document and is not released here.
CFormViewKnb::~CFormViewKnb()
{
    delete m_pRankings;
    CTAVRO3DataStructs::Delete(m_pImportData);
    CTAVRO3DataStructs::Delete(m_pExpertData);
}

// Asks first whether the readers handle knowledgebase files. If they don't, the user gets a
// message naming the file, the data object is not touched and the result is false.
bool CFormViewKnb::ReadOldKbFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (m_readers.ReadsKbFiles())
        return m_readers.ReadOldKbFile(path, data);
    return NotReadableYet(QStringLiteral("Old TAVRO knowledgebase files"), path);
}

bool CFormViewKnb::ReadKbFlatFile(const QString& path, CTAVRO3DataStructs* data)
{
    if (m_readers.ReadsKbFiles())
        return m_readers.ReadKbFlatFile(path, data);
    return NotReadableYet(QStringLiteral("ASCII flat files of knowledgebases"), path);
}

// A column outside the list gives an empty text, which clears the message when no cell has the
// focus.
QString CFormViewKnb::ColumnDescription(int col)
{
    return col >= 0 && col < int(GridColumns().size()) ? QString::fromUtf8(GridColumns()[col]->hint)
                                                        : QString();
}

// Null without a document. Callers fetch the data anew each time, since a pointer kept across a
// data replacement would go stale.
CTAVRO3DataStructs* CFormViewKnb::DocumentData() const
{
    CTAVRO3Doc* doc = GetDocument();
    return doc ? doc->GetData() : nullptr;
}

void CFormViewKnb::MarkModified()
{
    if (CTAVRO3Doc* doc = GetDocument())
        doc->SetModified(QStringLiteral("KNB"), true);
}

// Goes from a grid row to its record through the key stored in column 0. The row number cannot
// serve as an index into the knowledgebase's rows because the grid is sorted. Header rows and rows
// out of range give null.
TAVRO3_KbSpeciesStruct* CFormViewKnb::RowRecord(int row) const
{
    if (!m_pGrid || row < m_pGrid->GetFixedRowCount() || row >= m_pGrid->GetRowCount())
        return nullptr;
    return m_gridRows.At(m_pGrid->GetItemData(row, 0));
}

// Searches the rows for a record, which is needed after each refill because sorting may have moved
// it. The result is -1 for a null record or one the grid doesn't show.
int CFormViewKnb::GridRowOf(const TAVRO3_KbSpeciesStruct* record) const
{
    if (!m_pGrid || !record)
        return -1;
    for (int r = m_pGrid->GetFixedRowCount(); r < m_pGrid->GetRowCount(); ++r)
        if (RowRecord(r) == record)
            return r;
    return -1;
}

// The knowledgebase that OnCreateKnowledgebase will copy; null until one is chosen and again after
// each new creation choice.
TAVRO3_KnowledgebaseStruct* CFormViewKnb::GetSourceKnowledgebase() const
{
    return m_sourceKb.Get();
}

// ---------------------------------------------------------------------------
// Refill and hints

void CFormViewKnb::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, Ids::Tabs, m_pTabs);
    DDX_Control(pDX, Ids::ParameterGrid, m_pGrid);
    DDX_Control(pDX, Ids::SourceGrid, m_pSourceGrid);
    // Nothing is collected in the saving direction: the edit handlers have already written each
    // change to the record.
    if (pDX->m_bSaveAndValidate)
        return;
    // Setting the name and description below fires their change signals, and this flag keeps
    // OnNameOrDescriptionChange from taking them as edits and marking the document modified. The
    // earlier value is put back at the end, so a nested refill doesn't lift the guard too soon.
    const bool wasFilling = m_bFilling;
    m_bFilling = true;
    SetDlgItemText(Ids::Intro, m_introText);
    FillKnowledgebaseTabs();
    if (CurrentKb()) {
        SetDlgItemText(Ids::Name, CurrentKb()->name);
        SetDlgItemText(Ids::Description, CurrentKb()->description);
        FillParameterGrid();
        if (m_pRankingsButton)
            m_pRankingsButton->setChecked(m_pRankings && m_pRankings->isVisible());
        // An open rankings dialog follows the current knowledgebase on every refill.
        if (m_pRankings) {
            m_pRankings->SetKnowledgebase(CurrentKb());
            m_pRankings->UpdateData(false);
        }
    } else {
        // With no current knowledgebase the dialog has nothing to rank, so it is hidden and lets
        // go of its record but is kept for later use.
        if (m_pRankings) {
            m_pRankings->hide();
            m_pRankings->SetKnowledgebase(nullptr);
        }
        // The position in this list is the value of m_createChoice: 0 new, 1 copy, 2 import, 3
        // expert. It must match the mapping in OnCreateChoice.
        const int ids[] = {Ids::CreateNew, Ids::CreateCopy, Ids::CreateImport, Ids::CreateExpert};
        for (int i = 0; i < 4; ++i)
            if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(ids[i])))
                b->setChecked(i == m_createChoice);
        // The grid is filled before the message is set because filling may choose a sole
        // knowledgebase as the source, whose description is then shown.
        FillSourceGrid();
        SetMessageText(GetSourceKnowledgebase() ? GetSourceKnowledgebase()->description : QString());
    }
    UpdateControlStates();
    m_bFilling = wasFilling;
}

// Sets what is enabled from the current state alone, so it can run after any change of focus, data
// or creation choice without a full refill.
void CFormViewKnb::UpdateControlStates()
{
    const bool kb = CurrentKb() != nullptr;
    if (QWidget* del = GetDlgItem(Ids::DeleteSpecies)) {
        const CCellID focus = m_pGrid ? m_pGrid->GetFocusCell() : CCellID();
        del->setEnabled(focus.row >= 0 && focus.col >= 0);
    }
    // A knowledgebase without any species rows cannot be submitted.
    if (QWidget* submit = GetDlgItem(Ids::Submit))
        submit->setEnabled(kb && !CurrentKb()->rows.empty());
    const CTAVRO3DataStructs* data = DocumentData();
    if (QWidget* copy = GetDlgItem(Ids::CreateCopy))
        copy->setEnabled(data && !data->knowledgebases.empty());
    if (QWidget* path = GetDlgItem(Ids::ImportPath))
        path->setEnabled(m_createChoice == 2);
    if (m_pSourceGrid) {
        // Choices 1 to 3 copy from a listed knowledgebase; a new empty one (0) needs no source.
        m_pSourceGrid->setEnabled(m_createChoice >= 1 && m_createChoice <= 3);
        m_pSourceGrid->repaint();
    }
}

void CFormViewKnb::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    // After the base class handles the help hint, the code goes on to the refill at the end.
    if (hint == HINT_SHOW_HELP)
        CTAVRO3FormView::OnUpdate(sender, hint, arg);
    // The tabs still stand for the old data's knowledgebases. Emptying them makes the refill build
    // them again, and the first knowledgebase becomes current, or none if the new data has none.
    if (hint == HINT_DATA_REPLACED) {
        if (m_pTabs)
            m_pTabs->DeleteAllItems();
        CTAVRO3DataStructs* data = DocumentData();
        m_currentKb.Set(data && !data->knowledgebases.empty() ? data->knowledgebases.front().get() : nullptr);
    }
    // The dialog doesn't outlive the stay in this module. OnRankings creates it again on demand,
    // so the pointer must be null after the delete.
    if (m_pRankings && !IsCurrentModule()) {
        delete m_pRankings;
        m_pRankings = nullptr;
    }
    if (hint == HINT_SHOW_HTML && IsCurrentModule()) {
        ShowDataAsHtml();
        UpdateData(false);
        return;
    }
    // Rows added but never given a species are dropped before the user leaves the module;
    // OnKnowledgebaseTabChange does the same between tabs.
    if (hint == HINT_MODULE_CHANGING && IsCurrentModule() && CurrentKb())
        CTAVRO3DataStructs::RemoveUnassignedKbSpecies(CurrentKb());
    UpdateData(false);
}

// Shows the current knowledgebase in full or, from the creation page, the list of all the
// document's knowledgebases.
void CFormViewKnb::ShowDataAsHtml()
{
    const ReportEnvironment env = CurrentReportEnvironment();
    const QString html = CurrentKb() ? HtmlKnowledgebase(CurrentKb(), true, env)
                                      : HtmlKnowledgebaseList(DocumentData(), env);
    ShowHtmlFile(html, QString());
}

// The dialog can be hidden by other means than the button, so its signal brings the button's
// checked state back in line.
void CFormViewKnb::OnRankingsHidden()
{
    if (m_pRankingsButton)
        m_pRankingsButton->setChecked(m_pRankings && m_pRankings->isVisible());
}

// Copy and select all act on the parameter grid, so they are enabled only while a knowledgebase is
// shown. Other commands go to the base class.
bool CFormViewKnb::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        cmdUI->Enable(CurrentKb() != nullptr);
        return true;
    }
    return CTAVRO3FormView::OnUpdateCmdUI(cmdUI);
}

void CFormViewKnb::EditCopy()
{
    if (CurrentKb() && m_pGrid)
        m_pGrid->OnEditCopy();
}

void CFormViewKnb::EditSelectAll()
{
    if (CurrentKb() && m_pGrid)
        m_pGrid->OnEditSelectAll();
}

// ---------------------------------------------------------------------------
// Tabs, name and description

void CFormViewKnb::FillKnowledgebaseTabs()
{
    if (!m_pTabs)
        return;
    // Inserting and selecting tabs here must not run OnKnowledgebaseTabChange, which would remove
    // unfinished rows and start another refill.
    const QSignalBlocker block(m_pTabs);
    // Existing tabs are kept as they are and only the selection is updated. A changed list of
    // knowledgebases therefore shows only after DeleteAllItems.
    if (m_pTabs->count() == 0) {
        const CTAVRO3DataStructs* data = DocumentData();
        m_tabKbs.Reset(data);
        if (data)
            for (const auto& kb : data->knowledgebases)
                m_pTabs->InsertItem(-1, kb->name, intptr_t(m_tabKbs.Add(kb.get())));
        // This tab stays last, since the page choice in ConnectControls relies on it: with two
        // knowledgebases, tabs 0 and 1 show the first page and tab 2 the creation page. Its data 0
        // stands for no knowledgebase, so the loop below selects it when none is current.
        m_pTabs->InsertItem(-1, QStringLiteral("+Add+"), 0);
    }
    for (int i = 0; i < m_pTabs->count(); ++i)
        if (TabKnowledgebase(i) == CurrentKb())
            m_pTabs->setCurrentIndex(i);
}

TAVRO3_KnowledgebaseStruct* CFormViewKnb::TabKnowledgebase(int index) const
{
    return m_pTabs && index >= 0 && index < m_pTabs->count()
               ? m_tabKbs.At(quintptr(m_pTabs->GetItemData(index)))
               : nullptr;
}

void CFormViewKnb::OnKnowledgebaseTabChange()
{
    // Must come before the switch, while CurrentKb() is still the knowledgebase being left.
    if (CurrentKb())
        CTAVRO3DataStructs::RemoveUnassignedKbSpecies(CurrentKb());
    // The last tab yields null here, which turns the refill below to the creation page.
    if (m_pTabs)
        m_currentKb.Set(TabKnowledgebase(m_pTabs->currentIndex()));
    SetMessageText(QString());
    UpdateData(false);
}

void CFormViewKnb::OnNameOrDescriptionChange(int id)
{
    // Ignores the changes that the refill itself makes, and typing while no knowledgebase is
    // current.
    if (m_bFilling || !CurrentKb())
        return;
    const QString text = GetDlgItemText(id);
    if (id == Ids::Name) {
        CurrentKb()->name = text;
        // The tab caption follows each keystroke. The current tab is the one of the current
        // knowledgebase, so no search is needed.
        if (m_pTabs)
            m_pTabs->setTabText(m_pTabs->currentIndex(), text);
    } else {
        CurrentKb()->description = text;
    }
    MarkModified();
}

// ---------------------------------------------------------------------------
// Parameter grid

void CFormViewKnb::FillParameterGrid()
{
    if (!m_pGrid || !CurrentKb())
        return;
    // Titles and grid options are set on the first fill only; afterwards the header row is there
    // and the count is at least 1.
    if (m_pGrid->GetRowCount() == 0) {
        const QStringList titles = ColumnTitles(kKbColumns, ColumnPlace::Grid);
        m_pGrid->SetColumnCount(int(titles.size()));
        m_pGrid->SetRowCount(1);
        m_pGrid->SetFixedRowCount(1);
        m_pGrid->SetCopyWithHeaders(true);
        m_pGrid->SetEnterAsTab(true);
        for (int c = 0; c < int(titles.size()); ++c)
            m_pGrid->SetItemText(0, c, titles[c]);
    }
    // Cutting back to the header drops the old data rows. Their keys end with the Reset below, so
    // both must happen together.
    m_pGrid->SetRowCount(1);
    m_gridRows.Reset(CurrentKb()->owner, CurrentKb());
    for (const auto& row : CurrentKb()->rows) {
        const int r = m_pGrid->AppendRow();
        // The key is stored before the texts because FillParameterRow finds its record through it.
        m_pGrid->SetItemData(r, 0, m_gridRows.Add(row.get()));
        FillParameterRow(r);
    }
    // From here on the grid order can differ from the order of the knowledgebase's rows, so rows
    // must be looked up with RowRecord or GridRowOf.
    m_pGrid->SortTextItems(0, true);
    SizeParameterGrid();
}

// Runs after texts change, as the column widths depend on them. The resize handler in
// ConnectControls repeats only the last step, with the same column and minimum of 150; keep the
// two alike.
void CFormViewKnb::SizeParameterGrid()
{
    if (!m_pGrid)
        return;
    m_pGrid->update();
    m_pGrid->AutoSize();
    KeepColumnTextWidth(m_pGrid, 0);
    FitColumnKeepingText(m_pGrid, 0, 150);
}

// Sets both the text and whether each cell can be edited from the record. Editability depends on
// the row's values too, so the whole row is refilled after an edit and not just the edited cell.
void CFormViewKnb::FillParameterRow(int r)
{
    const TAVRO3_KbSpeciesStruct* row = RowRecord(r);
    if (!row)
        return;
    const auto& columns = GridColumns();
    for (int c = 0; c < int(columns.size()); ++c) {
        m_pGrid->SetItemText(r, c, RowColumnText(*columns[c], *row, ColumnPlace::Grid));
        m_pGrid->SetItemEditable(r, c, RowColumnEditable(*columns[c], *row));
    }
}

// Carries a finished cell edit into the row's record, then shows the row again from the record, so
// the cell ends up with the value kept and not with the text typed. A refused number or a jump to
// another row returns early; the other paths meet at the validation below.
void CFormViewKnb::OnEndEditParameter(int r, int col)
{
    TAVRO3_KbSpeciesStruct* row = RowRecord(r);
    if (!row || !CurrentKb())
        return;
    const QString text = m_pGrid->GetItemText(r, col).trimmed();
    const RowColumn<TAVRO3_KbSpeciesStruct>* column =
        col >= 0 && col < int(GridColumns().size()) ? GridColumns()[col] : nullptr;
    switch (column ? column->editor : ColumnEditor::None) {
    case ColumnEditor::Species: {
        // A species once assigned is not changed by typing; the refill at the end puts its text
        // back.
        if (row->species)
            break;
        TAVRO3_SpeciesStruct* species = FindTypedSpecies(DocumentData(), text);
        if (!species) {
            ErrorBeep();
            break;
        }
        // A knowledgebase holds one row per species symbol. For a species it already has, the user
        // is offered a jump to the existing row, and this row stays without a species.
        if (TAVRO3_KbSpeciesStruct* existing = CurrentKb()->rowsBySymbol.value(species->symbol)) {
            const QString name = existing->species ? existing->species->commonName : QString();
            const int answer = MessageBox(
                QStringLiteral("The species '") + name +
                    QStringLiteral("' has already been added to the list.  Would you like to jump there?"),
                Msg::YesNo | Msg::IconQuestion, this);
            if (answer == Msg::IdYes) {
                // This row still shows the refused text, so it is restored from its record before
                // the focus moves away.
                FillParameterRow(r);
                m_pGrid->RedrawRow(r);
                SizeParameterGrid();
                const int target = GridRowOf(existing);
                m_pGrid->SelectCell(target >= 0 ? target : r, col);
                return;
            }
            break;
        }
        // The row and the symbol index must change together, as the duplicate test above looks
        // only at the index.
        row->species = species;
        CurrentKb()->rowsBySymbol.insert(species->symbol, row);
        break;
    }
    case ColumnEditor::None: break;
    default: {
        if (!SetRowColumnText(*column, row, text)) {
            // Not plainly a value of the column (or a count the row takes
            // none of): refused; the cell shows the value the row keeps.
            ErrorBeep();
            FillParameterRow(r);
            m_pGrid->RedrawRow(r);
            m_pGrid->SelectCell(r, col);
            return;
        }
        break;
    }
    }
    // Validation comes before the stump-sprout rule, so that rule sees the values the row really
    // keeps.
    CTAVRO3DataStructs::ValidateKbSpecies(row);
    // One stump-sprout method at a time.
    using Kb = TAVRO3_KbSpeciesStruct;
    // The last method edited with a nonzero value wins. Entering a stumpProb of 0.4 sets stumpB0
    // and stumpB1 to 0; entering a stumpB1 of 0.5 later sets stumpProb back to 0. Entering 0
    // clears nothing else.
    const RowMember<Kb> edited = column ? column->member : RowMember<Kb>();
    if (edited == RowMember<Kb>(&Kb::stumpProb) && row->stumpProb != 0) {
        row->stumpB0 = 0.0;
        row->stumpB1 = 0.0;
    } else if ((edited == RowMember<Kb>(&Kb::stumpB0) && row->stumpB0 != 0) ||
               (edited == RowMember<Kb>(&Kb::stumpB1) && row->stumpB1 != 0)) {
        row->stumpProb = 0.0;
    }
    MarkModified();
    // The rankings are worked from the same records and would otherwise go on showing the values
    // before the edit.
    if (m_pRankings) {
        m_pRankings->SetKnowledgebase(CurrentKb());
        m_pRankings->UpdateData(false);
    }
    FillParameterRow(r);
    m_pGrid->RedrawRow(r);
    SizeParameterGrid();
    m_pGrid->SelectCell(r, col);
}

// Shows the focused column's hint as the message and updates the Delete button, which depends on
// the focus.
void CFormViewKnb::OnParameterSelChange()
{
    const CCellID focus = m_pGrid ? m_pGrid->GetFocusCell() : CCellID();
    SetMessageText(ColumnDescription(focus.col));
    UpdateControlStates();
}

void CFormViewKnb::OnAddSpecies()
{
    if (!CurrentKb())
        return;
    // The row starts without a species and is filled in by an edit of its species cell. If it
    // never gets one, it is removed when the user changes tab or module.
    TAVRO3_KbSpeciesStruct* row = CTAVRO3DataStructs::NewKbSpecies(CurrentKb(), nullptr);
    MarkModified();
    UpdateData(false);
    // The refill has sorted the grid, so the new row need not be the last one.
    const int r = GridRowOf(row);
    if (r >= 0) {
        m_pGrid->SelectCell(r, 0);
        m_pGrid->setFocus(Qt::OtherFocusReason);
    }
    UpdateControlStates();
}

void CFormViewKnb::OnDeleteSpecies()
{
    if (!m_pGrid || !CurrentKb())
        return;
    // The focus is read before the refill, which rebuilds the rows.
    const CCellID focus = m_pGrid->GetFocusCell();
    TAVRO3_KbSpeciesStruct* row = m_pGrid->IsValid(focus) ? RowRecord(focus.row) : nullptr;
    if (!row)
        return;
    CTAVRO3DataStructs::DeleteKbSpecies(row, true);
    MarkModified();
    UpdateData(false);
    // Keeps the focus near the deleted row. With a header and three species, deleting row 3 leaves
    // last = 2, so row 2 is selected; when only the header is left nothing is selected.
    const int last = m_pGrid->GetRowCount() - 1;
    if (last >= m_pGrid->GetFixedRowCount())
        m_pGrid->SelectCell(std::min(focus.row, last), focus.col);
    UpdateControlStates();
}

void CFormViewKnb::OnDeleteKnowledgebase()
{
    CTAVRO3DataStructs* data = DocumentData();
    TAVRO3_KnowledgebaseStruct* kb = CurrentKb();
    if (!kb || !data)
        return;
    QString question = QStringLiteral("Are you sure you want to delete this knowledgebase?");
    // Counts the stands that use this knowledgebase, each match adding 1, so the question can say
    // how many will lose it.
    qsizetype users = 0;
    for (const auto& stand : data->stands)
        users += stand->knowledgebase == kb;
    if (users == 1)
        question += QStringLiteral("\n\n1 stand uses it and will be left without a knowledgebase.");
    else if (users > 1)
        question += QStringLiteral("\n\n%1 stands use it and will be left without a knowledgebase.")
                        .arg(users);
    if (MessageBox(question, Msg::YesNo | Msg::IconQuestion, this) != Msg::IdYes)
        return;
    // Every reference lets go of it (the rankings dialog's, the creation panel's
    // chosen source), and every stand that holds it is cleared.
    CTAVRO3DataStructs::DeleteKnowledgebase(kb, true);
    // Set after the deletion, so the first remaining knowledgebase is taken. With none left this
    // is null and the creation page appears.
    m_currentKb.Set(data->knowledgebases.empty() ? nullptr : data->knowledgebases.front().get());
    if (m_pTabs)
        m_pTabs->DeleteAllItems();
    MarkModified();
    UpdateData(false);
}

// Opens the full parameter dialog for a row, and only from its species column. The dialog works on
// a copy, so cancelling leaves the row as it was, and on OK the settings can also be given to
// further species.
void CFormViewKnb::OnEditSpeciesParameters(int r, int col)
{
    TAVRO3_KbSpeciesStruct* row = RowRecord(r);
    const bool speciesColumn = col >= 0 && col < int(GridColumns().size())
                               && GridColumns()[col]->editor == ColumnEditor::Species;
    if (!speciesColumn || !row || !CurrentKb())
        return;
    // Holds the knowledgebase across the modal dialog, so it can be asked afterwards whether the
    // record still exists.
    CKnowledgebaseRef edited;
    edited.Set(CurrentKb());
    if (!row->species) {
        MessageBox(QStringLiteral("You must assign a species to this record."), Msg::Ok, this);
        return;
    }
    CDialogKbSpecies dlg(this);
    dlg.m_introText = QStringLiteral(
        "Set the parameters for the species.  "
        "You cannot change the currently selected species to another species, but you can use these same parameter settings to add new species by checking the desired species below.  "
        "Only species that have not been previously added to the knowledgebase are listed below.  ");
    dlg.m_row.owner = row->owner;
    CTAVRO3DataStructs::CopyKbSpecies(&dlg.m_row, row);
    // The row's own species starts checked; the loop after OK skips it because its row already
    // exists.
    dlg.m_checked.insert(row->species, true);
    // Any nonzero coefficient selects method 1: stumpB0 = 0 with stumpB1 = 0.3 gives 1, while both
    // at 0 give 0, whatever stumpProb is.
    dlg.m_stumpMethod = (row->stumpB0 != 0 || row->stumpB1 != 0) ? 1 : 0;
    const int result = dlg.DoModal();
    // The knowledgebase, the row or the whole data object may have gone while
    // the dialog was open; then nothing is written.
    const CTAVRO3DataStructs* data = DocumentData();
    TAVRO3_KnowledgebaseStruct* kb = edited.Get(data);
    // The row pointer may be dangling here, so it is only compared and not followed until IsRowOf
    // has found it. This test comes before the result, as a cancelled dialog can also return to
    // records that are gone.
    if (!kb || !IsRowOf(kb, row)) {
        ForgetGoneRecords();
        return;
    }
    if (result != IDOK)
        return;
    CTAVRO3DataStructs::CopyKbSpecies(row, &dlg.m_row);
    for (const auto& species : data->speciesList) {
        if (species.get() == row->species || !dlg.m_checked.value(species.get()))
            continue;
        TAVRO3_KbSpeciesStruct* added = CTAVRO3DataStructs::NewKbSpecies(kb, species.get());
        CTAVRO3DataStructs::CopyKbSpecies(added, &dlg.m_row);
        // Set again after the copy, so that the new row has its own species and not the one of the
        // row edited.
        added->species = species.get();
    }
    MarkModified();
    UpdateData(false);
    // New rows may have pushed the edited row to another place in the sorted grid, so it is
    // searched for again.
    const int shown = GridRowOf(row);
    m_pGrid->SelectCell(shown >= 0 ? shown : r, 0);
    m_pGrid->setFocus(Qt::OtherFocusReason);
}

// Toggles the rankings dialog, which is created on first use and then kept. It is modeless, so the
// user can edit the grid beside it and OnEndEditParameter refreshes it.
void CFormViewKnb::OnRankings()
{
    if (!CurrentKb())
        return;
    if (!m_pRankings) {
        m_pRankings = new CDialogKbRankings(this);
        ConnectControl(m_pRankings, &CDialogKbRankings::hidden, this, &CFormViewKnb::OnRankingsHidden);
        m_pRankings->SetKnowledgebase(CurrentKb());
        m_pRankings->Create();
        // Hidden after creation, so the toggle below finds it hidden and shows it on the first
        // click as well.
        m_pRankings->hide();
    }
    if (m_pRankings->isVisible()) {
        m_pRankings->hide();
    } else {
        m_pRankings->show();
        m_pRankings->SetKnowledgebase(CurrentKb());
        m_pRankings->UpdateData(false);
    }
    if (m_pRankingsButton)
        m_pRankingsButton->setChecked(m_pRankings->isVisible());
}

void CFormViewKnb::OnSubmit()
{
    TAVRO3_KnowledgebaseStruct* kb = CurrentKb();
    if (!kb)
        return;
    // The dialog can change the record's name and description, so the old texts are kept to tell
    // afterwards whether the document was modified.
    const QString name = kb->name;
    const QString description = kb->description;
    CDialogKbSubmit dlg(this);
    dlg.SetKnowledgebase(kb);
    const int result = dlg.DoModal();
    // The knowledgebase may have gone while the dialog was open.
    kb = dlg.Knowledgebase();
    // The owner differs when the document's data object was replaced while the dialog was open;
    // the record is then no longer one of this document's.
    if (!kb || kb->owner != DocumentData()) {
        ForgetGoneRecords();
        return;
    }
    if (result != IDOK)
        return;
    if (kb->description != description)
        MarkModified();
    if (kb->name != name) {
        MarkModified();
        // The tab is found by its record, since the current tab may have changed while the dialog
        // was open.
        if (m_pTabs)
            for (int i = 0; i < m_pTabs->count(); ++i)
                if (TabKnowledgebase(i) == kb)
                    m_pTabs->setTabText(i, kb->name);
    }
    UpdateData(false);
}

// Compares addresses only and never reads through the row pointer, so it can be asked about a row
// already deleted.
bool CFormViewKnb::IsRowOf(const TAVRO3_KnowledgebaseStruct* kb, const TAVRO3_KbSpeciesStruct* row)
{
    return kb && std::any_of(kb->rows.begin(), kb->rows.end(),
                             [row](const auto& r) { return r.get() == row; });
}

// Used when a dialog returns and the records it worked on are gone. The refill then shows whatever
// is current now, or the creation page if nothing is.
void CFormViewKnb::ForgetGoneRecords()
{
    // The tabs are made anew from the document's knowledgebases.
    if (m_pTabs)
        m_pTabs->DeleteAllItems();
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Creation panel

void CFormViewKnb::OnCreateChoice(int id)
{
    // The file dialog keeps handling events while open, so a further click on a creation choice
    // could arrive in the middle of an import; it is ignored.
    if (m_bFileDialogOpen)
        return;
    m_createChoice = id == Ids::CreateNew ? 0 : id == Ids::CreateCopy ? 1 : id == Ids::CreateImport ? 2 : 3;
    if (id == Ids::CreateImport) {
        // Every click on import starts afresh. If the user cancels, the data stays null and
        // OnCreateKnowledgebase asks for a file again.
        CTAVRO3DataStructs::Delete(m_pImportData);
        m_pImportData = nullptr;
        const QString settings = QStringLiteral("settings");
        const QString entry = QStringLiteral("import knowledgebase extension");
        const QString remembered = GetProfileString(settings, entry, QStringLiteral("Tavro3"));
        const QString filter = BuildFileFilter(
            {QStringLiteral("TAVRO-3"), QStringLiteral("Old TAVRO Knowledgebases"),
             QStringLiteral("ASCII flat files")},
            {QStringLiteral("tavro3"), QStringLiteral("qkb"), QStringLiteral("dat;txt")},
            remembered);
        const QString lower = AsciiLower(remembered);
        // The two flat-file extensions share one pattern: a remembered "dat" starts with
        // "*.txt;*.dat", while "qkb" starts with "*.qkb".
        const QString initial = (lower == QStringLiteral("txt") || lower == QStringLiteral("dat"))
                                    ? QStringLiteral("*.txt;*.dat")
                                    : QStringLiteral("*.") + remembered;
        m_bFileDialogOpen = true;
        const QString path = FileDialogs()->GetOpenFileName(this, QString(), initial, filter);
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            const QString ext = QFileInfo(path).suffix();
            WriteProfileString(settings, entry, ext);
            m_pImportData = CTAVRO3DataStructs::Create();
            // The file's species codes read as the user's own codes of the document.
            CTAVRO3DataStructs::CopySpeciesCodes(m_pImportData, DocumentData());
            // Lower case makes the extension test independent of how the file name is written.
            // Anything other than tavro3 or qkb is read as a flat file.
            const QString kind = AsciiLower(ext);
            if (kind == QStringLiteral("tavro3"))
                CTAVRO3Doc::ReadDocumentFile(m_pImportData, path);
            else if (kind == QStringLiteral("qkb"))
                ReadOldKbFile(path, m_pImportData);
            else
                ReadKbFlatFile(path, m_pImportData);
        }
        // The path is shown only if a file was taken up; a cancelled dialog empties the label.
        SetDlgItemText(Ids::ImportPath, m_pImportData ? path : QString());
        m_bFileDialogOpen = false;
    } else if (id == Ids::CreateExpert && !m_pExpertData) {
        // The expert file is read once and kept for the life of the view. If it is missing the
        // pointer stays null, so the next click looks for it again.
        const QString path = GetProgramFolder() + QStringLiteral("expert.TAVRO3");
        if (!QFile::exists(path)) {
            MessageBox(QStringLiteral("ERROR: could not find expert knowledgebase file (") + path +
                           QStringLiteral(").  "),
                       Msg::Ok, this);
        } else {
            m_pExpertData = CTAVRO3DataStructs::Create();
            CTAVRO3Doc::ReadDocumentFile(m_pExpertData, path);
        }
    }
    // The earlier source belongs to another choice or file. It is cleared before the refill, which
    // may then choose a sole knowledgebase itself.
    m_sourceKb.Clear();
    UpdateData(false);
}

void CFormViewKnb::FillSourceGrid()
{
    if (!m_pSourceGrid)
        return;
    if (m_pSourceGrid->GetRowCount() == 0) {
        m_pSourceGrid->SetEditable(false);
        m_pSourceGrid->SetImageList(&m_checkImages);
        m_pSourceGrid->SetColumnCount(3);
        m_pSourceGrid->SetRowCount(1);
        m_pSourceGrid->SetFixedRowCount(1);
        m_pSourceGrid->SetItemText(0, 0, QString());
        m_pSourceGrid->SetItemText(0, 1, QStringLiteral("Knowledgebase"));
        m_pSourceGrid->SetItemText(0, 2, QStringLiteral("Description"));
    }
    // A new empty knowledgebase has no source data, and an import or expert file not loaded gives
    // null too; the grid then shows just its header.
    const CTAVRO3DataStructs* from = m_createChoice == 1   ? DocumentData()
                                     : m_createChoice == 2 ? m_pImportData
                                     : m_createChoice == 3 ? m_pExpertData
                                                           : nullptr;
    // A single candidate is chosen without a double-click, but only while nothing else is chosen.
    if (from && !GetSourceKnowledgebase() && from->knowledgebases.size() == 1)
        m_sourceKb.Set(from->knowledgebases.front().get());
    m_pSourceGrid->SetRowCount(1);
    m_sourceRows.Reset(from);
    if (from) {
        for (const auto& kb : from->knowledgebases) {
            const int r = m_pSourceGrid->AppendRow();
            m_pSourceGrid->SetItemData(r, 0, m_sourceRows.Add(kb.get()));
            m_pSourceGrid->SetItemImage(r, 0, kb.get() == GetSourceKnowledgebase() ? 0 : -1);
            m_pSourceGrid->SetItemText(r, 1, kb->name);
            // Works on a copy, so the record keeps its line breaks. The pair is replaced before
            // the single newline, or a carriage return would stay behind: "a\r\nb" becomes "a;
            // b".
            QString description = kb->description;
            description.replace(QLatin1StringView("\r\n"), QLatin1StringView(";  "));
            description.replace(QLatin1StringView("\n"), QLatin1StringView(";  "));
            m_pSourceGrid->SetItemText(r, 2, description);
        }
    }
    ShowTextsAsWritten(m_pSourceGrid, 1);
    m_pSourceGrid->AutoSize();
    // The check column gets its fixed width after AutoSize, which would otherwise set it again.
    m_pSourceGrid->SetColumnWidth(0, 24);
    KeepColumnTextWidth(m_pSourceGrid, 2);
    FitColumnKeepingText(m_pSourceGrid, 2, 50);
    m_pSourceGrid->update();
}

void CFormViewKnb::OnSourceGridDblClick(int r)
{
    if (!m_pSourceGrid || r < 1 || r >= m_pSourceGrid->GetRowCount())
        return;
    auto* kb = m_sourceRows.At(m_pSourceGrid->GetItemData(r, 0));
    if (!kb)
        return;
    // A second double-click on the chosen row takes the choice back.
    m_sourceKb.Set(kb == GetSourceKnowledgebase() ? nullptr : kb);
    const TAVRO3_KnowledgebaseStruct* chosen = GetSourceKnowledgebase();
    // The marks are changed in place without a refill, because FillSourceGrid would at once choose
    // a sole knowledgebase again after the user had cleared it.
    for (int i = 1; i < m_pSourceGrid->GetRowCount(); ++i)
        m_pSourceGrid->SetItemImage(
            i, 0, chosen && m_sourceRows.At(m_pSourceGrid->GetItemData(i, 0)) == chosen ? 0 : -1);
    m_pSourceGrid->RedrawColumn(0);
    SetMessageText(chosen ? chosen->description : QString());
}

// Checks that the chosen way of creating has what it needs, makes the knowledgebase in the
// document, copies the source into it and makes it current.
void CFormViewKnb::OnCreateKnowledgebase()
{
    CTAVRO3DataStructs* data = DocumentData();
    if (!data)
        return;
    TAVRO3_KnowledgebaseStruct* source = GetSourceKnowledgebase();
    QString message;
    // The tests run from the most basic lack to the last: no file, a file without knowledgebases,
    // no expert data, then nothing chosen. The second relies on the first having ruled out a null
    // pointer.
    if (m_createChoice == 2 && !m_pImportData)
        message = QStringLiteral(
            "A file was not opened- click 'Import knowledgebase from ' again to select a file");
    else if (m_createChoice == 2 && m_pImportData->knowledgebases.empty())
        message = QStringLiteral(
            "There were no knowledgebase records in the file- click 'Import knowledgebase from ' again to select a file");
    else if (m_createChoice == 3 && !m_pExpertData)
        message = QStringLiteral("The expert knowledgebase file could not be opened");
    else if (m_createChoice >= 1 && m_createChoice <= 3 && !source)
        message = QStringLiteral(
            "Select a knowledgebase to copy from the table below by double-clicking a row");
    if (!message.isEmpty()) {
        MessageBox(message, Msg::Ok, this);
        return;
    }
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data);
    // Made current before the refill, so the new tab is the one selected and its page is shown.
    m_currentKb.Set(kb);
    if (m_createChoice >= 1 && m_createChoice <= 3)
        CTAVRO3DataStructs::CopyKnowledgebase(kb, source);
    // The name is made up only if the copy brought none. The count already includes the new
    // record, so with two knowledgebases before it the name is "Knowledgebase 3".
    if (kb->name.isEmpty())
        kb->name = FormatInt(QStringLiteral("Knowledgebase %d"), int(data->knowledgebases.size()));
    if (m_pTabs)
        m_pTabs->DeleteAllItems();
    // The choice has been used; the next visit to the creation page starts without it.
    m_sourceKb.Clear();
    MarkModified();
    UpdateData(false);
}
