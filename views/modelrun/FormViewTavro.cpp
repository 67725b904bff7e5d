/*
 * Runs a form with three tabs: assigning a knowledgebase and a JYR variant to stands, showing one
 * stand's model results, and choosing and writing report files. Handlers change the view's options
 * or the document's records and then call Refill, which leads to DoDataExchange; that fills the
 * current tab and ends in UpdateTabControls. Grid cells and stand list items hold keys into lists
 * of record references, not addresses, so a click can still be resolved after rows were sorted or
 * records went away. Options last between sessions through the profile, read in the constructor
 * and written in the destructor.
 */
#include "views/modelrun/FormViewTavro.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/CcfTables.h"
#include "model/DataStructs.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SplitterCtrl.h"
#include "platform/ui/TabCtrlPlus.h"
#include "reports/DebugReport.h"
#include "reports/ReportGeneration.h"
#include "reports/StandResultsTable.h"
#include "resources/ModelRunDialogs.h"
#include "resources/Resources.h"
#include "views/common/ViewControls.h"
#include "views/modelrun/DialogModel.h"
#include "views/modelrun/DialogResultsExport.h"
#include "views/modelrun/ModelRunControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

namespace {

// Profile section and keys. The constructor reads them and the destructor writes them under the
// same names, so a changed key loses the user's stored setting.
const QString kSettings = QStringLiteral("settings");
const QString kStandsInRows = QStringLiteral("Tavro grid stands in rows");
const QString kLayoutOption = QStringLiteral("Report output option");
const QString kOutputFolder = QStringLiteral("Report output folder");
const QString kFilePrefix = QStringLiteral("Report file prefix");
const QString kHeadingOption = QStringLiteral("KB-Stand option");
const QString kReportList = QStringLiteral("Report list");

namespace Id = Res::ModelRunForm;

// Marks the name of a stand that still lacks a knowledgebase, a variant or both.
constexpr COLORREF kUnassignedColour = ColorRef(128, 0, 0);
// Command of the fixed entry in the cell menu. The listed records take the commands from 1 up, and
// 0 is kept for separators and a dismissed menu.
constexpr int kSettingsCommand = 999;

// A grid of one cell that shows a message over the whole window.
void ShowGridMessage(CGridCtrlPlus* grid, const QString& message)
{
    grid->DeleteAllItems();
    grid->SetRowCount(1);
    grid->SetColumnCount(1);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->SetItemText(0, 0, message);
    grid->AutoSize();
    grid->ExpandToFit();
}

// Tells a message from a filled assignment grid by size alone: a filled one has a heading line and
// at least one stand, so it is 2 or more in one direction. A grid not filled yet, with no rows, is
// not a message either.
bool IsMessageGrid(const CGridCtrlPlus* grid)
{
    return grid->GetRowCount() == 1 && grid->GetColumnCount() == 1;
}

}  // namespace

CFormViewTavro::CFormViewTavro(QWidget* parent)
    : CTAVRO3FormView(ViewLayout(Res::IDD_MODELRUN_FORM), parent)
{
    m_helpFile = QStringLiteral("Run Tavro.pdf");
    // Stored as text: "TRUE" means stands in rows, which is also the default, and other text means
    // stands in columns.
    m_bStandsInRows = GetProfileString(kSettings, kStandsInRows, QStringLiteral("TRUE")) ==
                      QStringLiteral("TRUE");
    m_nLayoutOption = GetProfileInt(kSettings, kLayoutOption, 0);
    m_strOutputFolder = GetProfileString(kSettings, kOutputFolder);
    m_strFilePrefix = GetProfileString(kSettings, kFilePrefix);
    m_nHeadingOption = GetProfileInt(kSettings, kHeadingOption, 0);

    // The catalogue is split into per-stand and file reports. The vectors take over the
    // unique_ptrs, but the reports themselves stay at their addresses, so the pointers in byId and
    // m_selected remain valid for as long as the view keeps the vectors.
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
    BuildReportList(&catalogue);
    QHash<int, const TAVRO3_ReportStruct*> byId;
    for (auto& report : catalogue) {
        byId.insert(report->id, report.get());
        (report->perStand ? m_standReports : m_fileReports).push_back(std::move(report));
    }
    // Ids that no longer match a report give a null pointer from the hash and are dropped. With a
    // stored list of "3,99" and no report 99, just report 3 comes back selected.
    QList<int> ids;
    SplitToIntArray(GetProfileString(kSettings, kReportList), QStringLiteral(","), true, &ids);
    for (int id : ids)
        if (const TAVRO3_ReportStruct* report = byId.value(id))
            m_selected.insert(report, true);

    // A control that is not found leaves a null pointer; the code below and the handlers test for
    // that before they use one.
    m_assignGrid = Control<CGridCtrlPlus>(this, Id::AssignGrid);
    m_resultsGrid = Control<CGridCtrlPlus>(this, Id::ResultsGrid);
    m_reportGrid = Control<CGridCtrlPlus>(this, Id::ReportGrid);
    m_intro = Control<QLabel>(this, Id::Intro);
    m_tabs = Control<CTabCtrlPlus>(this, Id::Tabs);
    m_headingsCombo = Control<QComboBox>(this, Id::Headings);
    m_standList = Control<QListWidget>(this, Id::StandList);
    m_splitter = Control<CSplitterCtrl>(this, Id::Splitter);
    m_standInfo = Control<QLabel>(this, Id::StandInfo);
    m_outputFolder = Control<QLabel>(this, Id::OutputFolder);
    m_layoutCombo = Control<QComboBox>(this, Id::Layout);
    m_prefixEdit = Control<QLineEdit>(this, Id::Prefix);
    // The tab pages show their controls, hidden in the layout table.
    for (int id : Id::kIds)
        if (QWidget* control = GetDlgItem(id); control && id != Id::Details)
            control->show();
    // One image list serves both the assignment grid and the report grid. They get a plain pointer
    // to it, so the view must keep it alive while they are in use.
    m_checkImages = MakeCheckImages();

    if (m_tabs) {
        // Each tab carries its TAB_ value as item data; SelectTab and OnSelChangeTab translate
        // between that value and the tab's position. The loop stops at the shorter of the two
        // lists, so a missing title makes no tab.
        const int data[] = {TAB_ASSIGN, TAB_RESULTS, TAB_REPORTS};
        const QStringList titles = Lay::TabTitles(*Res::Dialog(Res::IDD_MODELRUN_FORM), Id::Tabs);
        for (int i = 0; i < int(std::size(data)) && i < titles.size(); ++i)
            m_tabs->InsertItem(i, titles[i], data[i]);
        m_tabs->setCurrentIndex(m_nTab);
        // Connected after the current tab is set, so that setting it here does not reach
        // OnSelChangeTab and refill a view that is still being built.
        ConnectControl(m_tabs, &CTabCtrlPlus::tabSelected, this, &CFormViewTavro::OnSelChangeTab);
    }
    // The combos are filled after the layout is made: they take the width
    // of their items then.
    for (QComboBox* combo : {m_headingsCombo, m_layoutCombo})
        if (combo)
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The layout text's label stands in a flowing row: it names its combo here.
    if (auto* layoutLabel = Control<QLabel>(this, Id::LayoutLabel))
        layoutLabel->setBuddy(m_layoutCombo);
    // "Pick Stand" over the stand list names it: its key picks a stand.
    if (auto* pickLabel = Control<QLabel>(this, Id::PickStandLabel))
        pickLabel->setBuddy(m_standList);
    // One-line labels beside a field stand level with its text.
    for (int id : {Id::HeadingsLabel, Id::PrefixLabel})
        if (auto* label = Control<QLabel>(this, id))
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps a folder path that looks like markup from being shown as rich text.
    if (m_outputFolder)
        m_outputFolder->setTextFormat(Qt::PlainText);
    // Shows knowledgebase and variant names, which the user may have typed, so it needs plain text
    // as well.
    if (m_standInfo)
        m_standInfo->setTextFormat(Qt::PlainText);
    if (m_splitter) {
        ConnectControl(m_splitter, &CSplitterCtrl::moved, this, &CFormViewTavro::OnSplitterMoved);
        // The stand list starts about 24 characters wide.
        Lay::SetSplitPosition(this, Id::Splitter, fontMetrics().averageCharWidth() * 24);
    }
    if (m_assignGrid) {
        ConnectControl(m_assignGrid, &CGridCtrl::focusCellChanged, this,
                       &CFormViewTavro::UpdateTabControls);
        ConnectControl(m_assignGrid, &CGridCtrl::cellDoubleClicked, this,
                       &CFormViewTavro::OnAssignGridDblClick);
        ConnectControl(m_assignGrid, &CGridCtrl::cellRightPressed, this,
                       &CFormViewTavro::OnAssignGridRightClick);
    }
    if (m_reportGrid)
        ConnectControl(m_reportGrid, &CGridCtrl::cellDoubleClicked, this,
                       &CFormViewTavro::OnReportListDblClick);
    // Connects a button to a handler by its id, and passes over a button that the form does not
    // have.
    const auto onClick = [this](int id, void (CFormViewTavro::*handler)()) {
        if (auto* button = Control<QAbstractButton>(this, id))
            ConnectControl(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(Id::TransposeGrid, &CFormViewTavro::OnTransposeGrid);
    onClick(Id::Details, &CFormViewTavro::OnDetails);
    onClick(Id::ExportToJyr, &CFormViewTavro::OnExportToJyr);
    onClick(Id::Folder, &CFormViewTavro::OnReportFolder);
    onClick(Id::GenerateReports, &CFormViewTavro::OnGenerateReports);
    // The activated signal comes from the user's choice alone, not from setCurrentIndex, so
    // DoDataExchange can set the combo without starting another refill. The item data, not the
    // position, is the option's value; the same holds for the layout combo.
    if (m_headingsCombo)
        ConnectControl(m_headingsCombo, &QComboBox::activated, this,
                       [this] { OnHeadingChange(m_headingsCombo->currentData().toInt()); });
    if (m_layoutCombo)
        ConnectControl(m_layoutCombo, &QComboBox::activated, this,
                       [this] { OnReportLayoutChange(m_layoutCombo->currentData().toInt()); });
    if (m_prefixEdit) {
        // Unlike the combos' activated, textChanged is also sent when the program sets the text.
        // Code that writes to this edit therefore blocks its signals first, as OnUpdate and
        // OnGenerateReports do.
        ConnectControl(m_prefixEdit, &QLineEdit::textChanged, this, &CFormViewTavro::OnPrefixUpdate);
        ConnectControl(m_prefixEdit, &QLineEdit::editingFinished, this,
                       &CFormViewTavro::OnPrefixKillFocus);
    }
    if (m_standList) {
        // A stand picked with the keys (arrows, Home, End, Page) is picked as
        // with the mouse: every change of the selection makes its stand
        // current. A click on the picked stand changes nothing.
        ConnectControl(m_standList, &QListWidget::itemSelectionChanged, this,
                       &CFormViewTavro::OnStandListChange);
    }
}

// Saves the options under the keys the constructor reads. The report selection goes out as a list
// of ids, since the report pointers mean nothing in a later session.
CFormViewTavro::~CFormViewTavro()
{
    WriteProfileString(kSettings, kStandsInRows,
                       m_bStandsInRows ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    WriteProfileInt(kSettings, kLayoutOption, m_nLayoutOption);
    WriteProfileString(kSettings, kOutputFolder, m_strOutputFolder);
    WriteProfileString(kSettings, kFilePrefix, m_strFilePrefix);
    WriteProfileInt(kSettings, kHeadingOption, m_nHeadingOption);
    WriteProfileString(kSettings, kReportList, SelectedReportIds());
}

// Null without a document, and asked for anew on each use instead of being kept, because the
// document's data can be replaced while the view lives.
CTAVRO3DataStructs* CFormViewTavro::Data() const
{
    CTAVRO3Doc* doc = GetDocument();
    return doc ? doc->GetData() : nullptr;
}

// Called once the records have been changed and before the Refill that shows the change; without
// it the document would not know that its data differs from what was stored.
void CFormViewTavro::MarkModified()
{
    if (CTAVRO3Doc* doc = GetDocument())
        doc->SetModified(QStringLiteral("DAT"), true);
}

// Resolves the held reference against the present data. The result may be null, when nothing is
// picked or the stand has gone, so callers test it before use.
TAVRO3_StandStruct* CFormViewTavro::CurrentStand() const
{
    return m_currentStand.Get(Data());
}

// ---------------------------------------------------------------------------
// Refill and the tabs

void CFormViewTavro::DoDataExchange(CDataExchange* pDX)
{
    // The exchange goes one way, from the data to the controls; edits are taken over by the signal
    // handlers instead. The filling flag stops a refill that a control's own change would start in
    // the middle of this one.
    if (pDX->m_bSaveAndValidate || m_bFilling)
        return;
    m_bFilling = true;
    CTAVRO3DataStructs* data = Data();
    if (m_nTab == TAB_ASSIGN) {
        m_strMessage = QStringLiteral(
            "To get CCR regeneration model results, you must assign a knowledgebase and JYR "
            "variant to each of the stands you wish to run.  "
            "The table below lists the stands and associated knowledgebases and JYR variants.  "
            "You can either display the knowledgebases or the JYR variants as column or row "
            "headers.  "
            "Right-click a cell to assign a knowledgebase and/or a JYR variant.  ");
        if (QComboBox* combo = m_headingsCombo) {
            // The items are added on the first fill of this tab and then kept; later fills just
            // set the current one. Their data values are the heading options: 0 puts
            // knowledgebases in the headings, 1 JYR variants.
            if (combo->count() == 0) {
                combo->addItem(QStringLiteral("Knowledgebases"), 0);
                combo->addItem(QStringLiteral("JYR variants"), 1);
                SetComboDroppedWidth(this, Id::Headings);
            }
            combo->setCurrentIndex(combo->findData(m_nHeadingOption));
        }
        FillAssignmentGrid();
    } else if (m_nTab == TAB_RESULTS) {
        m_strMessage = QStringLiteral(
            "Select a stand from the list on the list and the results of the TAVRO analysis "
            "will be displayed in the table on the right.  ");
        // Falls back to the first stand when none is current, or the current one has gone. This
        // must come before the info text, the list and the results table, which all read the
        // current stand. A selection cleared in the list therefore also ends at the first stand.
        if (!CurrentStand()) {
            m_currentStand.Clear();
            if (data && !data->stands.empty())
                m_currentStand.Set(data->stands.front().get());
        }
        SetWindowText(m_standInfo, StandInfoText(CurrentStand()));
        FillStandList();
        ShowStandResults();
    } else {
        m_strMessage = QStringLiteral(
            "Use the 'Folder' button to specify an output directory.  "
            "Reports are selected by double-clicking them in the report list.  "
            "When a report is selected there will be a checkmark in the first column and the "
            "output file name will be displayed in the last column.  "
            "Hollow checkmarks are an indication that there are no currently existing stands.  "
            "Use the 'Generate Reports' button to output the reports.  ");
        SetWindowText(m_outputFolder, m_strOutputFolder.isEmpty()
                                          ? QStringLiteral("<--- click here to select an output folder")
                                          : m_strOutputFolder);
        if (QComboBox* combo = m_layoutCombo) {
            if (combo->count() == 0) {
                for (int layout = 0; layout < kStandReportLayoutCount; ++layout)
                    combo->addItem(StandReportLayoutText(layout), layout);
                SetComboDroppedWidth(this, Id::Layout);
            }
            // An option from the profile that matches no layout makes findData return -1, which
            // leaves the combo without a current item.
            combo->setCurrentIndex(combo->findData(m_nLayoutOption));
        }
        FillReportList();
    }
    SetWindowText(m_intro, m_strMessage);
    // Each tab's intro is as high as its own text needs (a hidden one
    // fits itself when shown).
    if (m_intro && m_intro->isVisible())
        Lay::FitWrappedHeight(m_intro);
    // Cleared before the controls are enabled, so that refills asked for from here on are no
    // longer ignored.
    m_bFilling = false;
    UpdateTabControls();
}

// Takes a TAB_ value, not a tab position, and looks for the tab that carries it. The refill is
// needed because DoDataExchange fills just the current tab, so a tab may have missed changes made
// while another was shown.
void CFormViewTavro::SelectTab(int tab)
{
    if (m_tabs) {
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->GetItemData(i) == tab)
                m_tabs->setCurrentIndex(i);
    }
    m_nTab = tab;
    Refill();
}

// Enables the controls of the current tab from the state of its grid or list. Runs after each
// fill, and also alone when the focus cell moves or a report is picked, where nothing needs
// filling again.
void CFormViewTavro::UpdateTabControls()
{
    const auto enable = [this](int id, bool on) {
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(on);
    };
    if (m_nTab == TAB_ASSIGN) {
        // Transposing and changing the headings make sense just for a real table, not for the
        // one-cell message shown when stands or knowledgebases are lacking.
        const bool rows = m_assignGrid && m_assignGrid->GetRowCount() > 1 &&
                          !IsMessageGrid(m_assignGrid);
        for (int id : {Id::TransposeGrid, Id::HeadingsLabel, Id::Headings})
            enable(id, rows);
    } else if (m_nTab == TAB_RESULTS) {
        // The constructor shows the other controls but leaves this one out, so its visibility is
        // settled here: shown while the debug features are on.
        if (QWidget* details = GetDlgItem(Id::Details))
            details->setVisible(DebugFeaturesOn());
        QListWidget* list = m_standList;
        // A current row is not enough: the item must also be selected, since a list can keep a
        // current row after its selection is cleared.
        const bool selected = list && list->currentRow() >= 0 && !list->selectedItems().isEmpty();
        enable(Id::Details, selected);
        enable(Id::ExportToJyr, selected);
    } else {
        // Generating needs both a folder and at least one report. The layout concerns stand
        // reports, so with nothing but file reports selected its combo is disabled while the
        // button stays enabled.
        enable(Id::GenerateReports, !m_strOutputFolder.isEmpty() && !m_selected.isEmpty());
        const bool stand = AnyStandReportSelected();
        enable(Id::LayoutLabel, stand);
        enable(Id::Layout, stand);
    }
}

void CFormViewTavro::OnSelChangeTab(int index)
{
    if (m_tabs)
        SelectTab(int(m_tabs->GetItemData(index)));
}

void CFormViewTavro::OnSplitterMoved(int pos)
{
    // The layout has moved the bar and the panes already.
    (void)pos;
    // From now on FitResultsColumns follows the width of the pane; until the first move the table
    // keeps the widths its fill gave it.
    m_bSplitterMoved = true;
    FitResultsColumns();
}

void CFormViewTavro::OnInitialUpdate()
{
    // The form's first fill, then the update that tells every view of new
    // data: the grid just filled is kept, not filled a second time.
    m_bInitialUpdate = true;
    CTAVRO3FormView::OnInitialUpdate();
    m_bInitialUpdate = false;
}

void CFormViewTavro::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    CTAVRO3FormView::OnUpdate(sender, hint, arg);
    // Rows and the current stand refer to records of the replaced data. The stand rows are cut
    // off, leaving one row, and the stand is forgotten, before the refill below builds both from
    // the new data.
    if (hint == HINT_DATA_REPLACED && !m_bInitialUpdate) {
        if (m_assignGrid && m_assignGrid->GetRowCount() > 1)
            m_assignGrid->SetRowCount(1);
        m_currentStand.Clear();
    }
    // Blocked because textChanged would otherwise call OnPrefixUpdate, which refills and pulls the
    // keyboard focus into the edit.
    if (m_prefixEdit) {
        const QSignalBlocker quiet(m_prefixEdit);
        m_prefixEdit->setText(m_strFilePrefix);
    }
    if (RefillNowOrWhenShown())
        Refill();
}

void CFormViewTavro::EditCopy()
{
    if (m_nTab == TAB_RESULTS && m_resultsGrid)
        m_resultsGrid->OnEditCopy();
}

void CFormViewTavro::EditSelectAll()
{
    if (m_nTab == TAB_RESULTS && m_resultsGrid)
        m_resultsGrid->OnEditSelectAll();
}

// Copy and Select All act on the results table alone, so they are enabled by tab. Returning true
// ends the search here; other commands are left to the base class.
bool CFormViewTavro::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        cmdUI->Enable(m_nTab == TAB_RESULTS);
        return true;
    }
    return CTAVRO3FormView::OnUpdateCmdUI(cmdUI);
}

// ---------------------------------------------------------------------------
// Assignment grid

void CFormViewTavro::FillAssignmentGrid()
{
    CGridCtrlPlus* grid = m_assignGrid;
    if (!grid)
        return;
    // Set-up done once, while the grid has no rows. Both a message and a table leave at least one
    // row, so later fills skip it.
    if (grid->GetRowCount() == 0) {
        grid->SetEditable(false);
        grid->SetPasteAllowed(false);
        grid->EnableSelection(false);
        grid->SetImageList(m_checkImages.get());
    }
    CTAVRO3DataStructs* data = Data();
    // Without data both conditions hold, so the message that names both is shown and the code
    // below can use data unchecked.
    const bool noStands = !data || data->stands.empty();
    const bool noKbs = !data || data->knowledgebases.empty();
    if (noStands || noKbs) {
        QString message;
        if (noStands && noKbs)
            message = QStringLiteral(
                "There are no stands and no knowledgebases.  \nUse the 'Knowledgebases' and "
                "'Stand Data' buttons at the top of the screen to add them.");
        else if (noStands)
            message = QStringLiteral(
                "There are no stands.  \nUse the 'Stand Data' button at the top of the screen and "
                "add them.");
        else
            message = QStringLiteral(
                "There are no knowledgebases.  \nUse the 'Knowledgebases' button at the top of "
                "the screen and add them.");
        // Forgets what the last table was made from, so that the next fill does not take the
        // message for an up-to-date table.
        m_assignSource = {};
        ShowGridMessage(grid, message);
        return;
    }

    // Untyped because the headings are knowledgebases or variants by m_nHeadingOption. Whoever
    // reads a heading back must cast it by that same option, so the option may not change without
    // a refill.
    std::vector<void*> headings;
    if (m_nHeadingOption == 0)
        for (const auto& kb : data->knowledgebases)
            headings.push_back(kb.get());
    else if (m_nHeadingOption == 1)
        for (const auto& v : data->ccfVariants)
            headings.push_back(v.get());

    // Unchanged since the last fill (and no record of it gone), the grid
    // stays: its rows as the user sorted them, no text measured again.
    AssignmentSource source;
    // Collects what the table shows, for comparison with the last fill: the options, three records
    // per stand (the stand, its knowledgebase, its variant), the headings and the names. With 2
    // stands and 3 headings that is 2 * 3 + 3 = 9 records.
    source.headingOption = m_nHeadingOption;
    source.standsInRows = m_bStandsInRows;
    source.records.reserve(data->stands.size() * 3 + headings.size());
    source.names.reserve(qsizetype(data->stands.size() + data->knowledgebases.size() +
                                   data->ccfVariants.size()));
    for (const auto& stand : data->stands) {
        source.records.insert(source.records.end(),
                              {stand.get(), KnowledgebaseInData(data, stand->knowledgebase),
                               stand->ccfVariant});
        source.names.append(stand->name);
    }
    source.records.insert(source.records.end(), headings.begin(), headings.end());
    // Both kinds of names are taken, not just the headings': the cells show the names of the other
    // kind, so a rename of either must rebuild the table.
    for (const auto& kb : data->knowledgebases)
        source.names.append(kb->name);
    for (const auto& v : data->ccfVariants)
        source.names.append(v->name);
    // One more than the records, for the heading line. 2 stands and 3 headings give 3 rows and 4
    // columns, or 4 rows and 3 columns when the stands stand in columns.
    const int rows = int(data->stands.size()) + 1;
    const int columns = int(headings.size()) + 1;
    // Equal addresses are not proof enough, as a new record can come at the address of a deleted
    // one. So the kept references are resolved too: key n belongs to the nth stand or heading, and
    // one whose record has gone no longer matches.
    bool same = source == m_assignSource && !IsMessageGrid(grid) &&
                grid->GetRowCount() == (m_bStandsInRows ? rows : columns) &&
                grid->GetColumnCount() == (m_bStandsInRows ? columns : rows);
    for (size_t s = 0; same && s < data->stands.size(); ++s)
        same = m_assignStands.At(s + 1) == data->stands[s].get();
    for (size_t c = 0; same && c < headings.size(); ++c)
        same = m_assignHeadings.At(c + 1) == headings[c];
    if (same)
        return;
    // Replaced just now that the table will be rebuilt, because the comparison above needs the old
    // value.
    m_assignSource = std::move(source);
    grid->DeleteAllItems();

    // Built with the stands in rows whichever way the user wants it, and turned at the end, so the
    // filling below has one orientation to deal with.
    grid->SetRowCount(int(data->stands.size()) + 1);
    grid->SetColumnCount(int(headings.size()) + 1);
    // The reference lists start anew with the table: the keys stored in its heading cells count
    // from 1 again, in the order of the Add calls, which the check for an unchanged table relies
    // on.
    m_assignStands.Reset(data);
    m_assignHeadings.Reset(data);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    for (size_t c = 0; c < headings.size(); ++c) {
        const int col = int(c) + 1;
        grid->SetItemData(0, col, m_assignHeadings.Add(headings[c]));
        grid->SetItemText(0, col,
                          m_nHeadingOption == 0
                              ? static_cast<TAVRO3_KnowledgebaseStruct*>(headings[c])->name
                              : static_cast<CCF_VariantStruct*>(headings[c])->name);
    }
    for (size_t s = 0; s < data->stands.size(); ++s) {
        TAVRO3_StandStruct* stand = data->stands[s].get();
        const int row = int(s) + 1;
        TAVRO3_KnowledgebaseStruct* kb = KnowledgebaseInData(data, stand->knowledgebase);
        CCF_VariantStruct* variant = stand->ccfVariant;
        grid->SetItemData(row, 0, m_assignStands.Add(stand));
        grid->SetItemText(row, 0, stand->name);
        if (!kb || !variant)
            grid->SetItemFgColour(row, 0, kUnassignedColour);
        // A stand has text in one cell at most: the one under its assigned heading. That cell
        // shows the other half of the pair. With knowledgebases as headings, a stand that has the
        // second one and variant "V" gets "V" in column 2; without a variant the cell stays empty.
        const void* assigned = m_nHeadingOption == 0 ? static_cast<void*>(kb)
                                                      : static_cast<void*>(variant);
        if (!assigned)
            continue;
        for (size_t c = 0; c < headings.size(); ++c) {
            if (headings[c] != assigned)
                continue;
            const int col = int(c) + 1;
            grid->SetItemText(row, col,
                              m_nHeadingOption == 0 ? (variant ? variant->name : QString())
                                                    : (kb ? kb->name : QString()));
            grid->SetItemFormat(row, col, GridFormat::Center);
        }
    }
    ShowTextsAsWritten(grid);
    // Comes after the cells are filled and before the columns are measured, so that the widths fit
    // the final orientation. The keys move along with the heading cells, and CellStand and
    // CellHeading look for them by m_bStandsInRows.
    if (!m_bStandsInRows)
        grid->Transpose();
    grid->AutoSize();
    if (IsMessageGrid(grid))
        grid->ExpandToFit();
}

// Goes from a cell to its stand through the key in the stand's heading cell, not through the row
// number, so it still holds after the user has sorted the rows. Cell (3, 2) takes its key from (3,
// 0) with stands in rows and from (0, 2) otherwise. Null outside the grid.
TAVRO3_StandStruct* CFormViewTavro::CellStand(int row, int col) const
{
    if (!m_assignGrid || row < 0 || col < 0)
        return nullptr;
    const quintptr key = m_bStandsInRows ? m_assignGrid->GetItemData(row, 0)
                                         : m_assignGrid->GetItemData(0, col);
    return m_assignStands.At(key);
}

// The mirror of CellStand, reading the key from the other heading line. The result is a
// knowledgebase or a variant by m_nHeadingOption, and the caller must cast it to match.
void* CFormViewTavro::CellHeading(int row, int col) const
{
    if (!m_assignGrid || row < 0 || col < 0)
        return nullptr;
    const quintptr key = m_bStandsInRows ? m_assignGrid->GetItemData(0, col)
                                         : m_assignGrid->GetItemData(row, 0);
    return m_assignHeadings.At(key);
}

void CFormViewTavro::OnHeadingChange(int option)
{
    m_nHeadingOption = option;
    Refill();
}

void CFormViewTavro::OnTransposeGrid()
{
    if (!m_assignGrid)
        return;
    // The flag and the grid must turn together, since CellStand and CellHeading choose the line
    // that holds the keys by the flag.
    m_bStandsInRows = !m_bStandsInRows;
    const CCellID focus = m_assignGrid->GetFocusCell();
    m_assignGrid->Transpose();
    m_assignGrid->AutoSize();
    // Follows the focus to where its cell went: a focus on (2, 5) is at (5, 2) after the turn.
    // Without a focus cell the row and column are negative and nothing is selected.
    if (focus.row >= 0 && focus.col >= 0)
        m_assignGrid->SelectCell(focus.col, focus.row);
}

void CFormViewTavro::SelectAssignCell(int row, int col)
{
    if (!m_assignGrid)
        return;
    m_assignGrid->SelectCell(row, col);
    m_assignGrid->setFocus();
}

// Acts by what the cell belongs to. Inside the table it assigns the heading to the stand, or
// removes it if it was assigned already. On a heading it assigns that heading to all stands, and
// on a stand's name it clears the stand's assignment. Just the kind in the headings changes; the
// other half of the pair stays.
void CFormViewTavro::OnAssignGridDblClick(int row, int col)
{
    TAVRO3_StandStruct* stand = CellStand(row, col);
    void* heading = CellHeading(row, col);
    CTAVRO3DataStructs* data = Data();
    const auto assign = [this](TAVRO3_StandStruct* s, void* item) {
        if (m_nHeadingOption == 0)
            s->knowledgebase = static_cast<TAVRO3_KnowledgebaseStruct*>(item);
        else if (m_nHeadingOption == 1)
            s->ccfVariant = static_cast<CCF_VariantStruct*>(item);
    };
    const auto assigned = [this](TAVRO3_StandStruct* s) -> void* {
        return m_nHeadingOption == 0 ? static_cast<void*>(s->knowledgebase)
                                     : static_cast<void*>(s->ccfVariant);
    };
    if (stand && heading)
        assign(stand, assigned(stand) == heading ? nullptr : heading);
    else if (heading)
        for (const auto& s : data->stands)
            assign(s.get(), heading);
    else if (stand)
        assign(stand, nullptr);
    else
        return;
    MarkModified();
    Refill();
    // The refill may have rebuilt the grid, so the cell is selected and focused again for the user
    // to go on from there.
    SelectAssignCell(row, col);
}

// Shows the items and returns the chosen command, or 0 when the menu was dismissed. Command 0 in
// an item stands for a separator, so real entries need another number.
int CFormViewTavro::RunPopupMenu(const QList<PopupItem>& items, QPoint globalPos)
{
    QMenu menu(window());
    for (const PopupItem& item : items) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        // Names are shown as written: "&" is no access-key mark in them.
        QAction* action = menu.addAction(QString(item.text).replace(u'&', QStringLiteral("&&")));
        action->setData(item.command);
        // Just the checked entry is made checkable, so the others carry no check state at all.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    QAction* chosen = menu.exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

int CFormViewTavro::RunModelDialog(CDialogModel& dialog)
{
    return dialog.DoModal();
}

int CFormViewTavro::RunExportDialog(CDialogResultsExport& dialog)
{
    return dialog.DoModal();
}

void CFormViewTavro::OnAssignGridRightClick(int row, int col)
{
    if (m_assignGrid && row >= 0 && col >= 0)
        m_assignGrid->SelectCell(row, col);
    TAVRO3_StandStruct* stand = CellStand(row, col);
    CTAVRO3DataStructs* data = Data();
    // The menu concerns a single stand, so cells that belong to none, such as the headings of the
    // knowledgebases or variants, open nothing.
    if (!stand || !data)
        return;

    QList<PopupItem> items = {{kSettingsCommand, QStringLiteral("Settings dialog"), false},
                              {0, QString(), false}};
    // Offers the kind that is not in the headings: variants under knowledgebase headings,
    // knowledgebases under variant headings. Each entry's command is the size of the list after
    // its record was added, so command 2 is listed[1]. The stand's present one is checked.
    std::vector<void*> listed;
    if (m_nHeadingOption == 0) {
        for (const auto& v : data->ccfVariants) {
            listed.push_back(v.get());
            items.append({int(listed.size()), v->name, v.get() == stand->ccfVariant});
        }
    } else if (m_nHeadingOption == 1) {
        for (const auto& kb : data->knowledgebases) {
            listed.push_back(kb.get());
            items.append({int(listed.size()), kb->name, kb.get() == stand->knowledgebase});
        }
    }
    // Held by a reference: the menu or the dialog may let the stand go, and
    // another may come at its address.
    CStandRef held;
    held.Set(stand);
    // Under the click, or under the focus cell for the Menu key and Shift+F10.
    const int command = RunPopupMenu(items, m_assignGrid ? m_assignGrid->ContextMenuPos() : QCursor::pos());
    // The stand is looked up again after the menu closes, in the data as it is by then; null means
    // that it went in the meantime and there is nothing to assign.
    stand = held.Get(Data());
    if (!stand)
        return;

    if (command >= 1 && command <= int(listed.size())) {
        // The pair is put together from two places: one half is the heading of the clicked cell,
        // the other the chosen entry. Which is which depends on the heading option, and so do the
        // casts.
        void* chosen = listed[size_t(command - 1)];
        void* heading = CellHeading(row, col);
        TAVRO3_KnowledgebaseStruct* kb = static_cast<TAVRO3_KnowledgebaseStruct*>(
            m_nHeadingOption == 0 ? heading : chosen);
        CCF_VariantStruct* variant =
            static_cast<CCF_VariantStruct*>(m_nHeadingOption == 0 ? chosen : heading);
        // Choosing what the stand already has, in the column or row where it already stands,
        // leaves the document unmodified.
        if ((variant && variant != stand->ccfVariant) ||
            (kb && kb != stand->knowledgebase)) {
            stand->knowledgebase = kb;
            stand->ccfVariant = variant;
            MarkModified();
            Refill();
            SelectAssignCell(row, col);
        }
        return;
    }
    // Also the way out for a dismissed menu, which returns 0.
    if (command != kSettingsCommand)
        return;

    CDialogModel dialog(this);
    dialog.Open(data, stand);
    if (RunModelDialog(dialog) != IDOK)
        return;
    // Data and stand are both fetched again, because either may have changed while the dialog was
    // open.
    data = Data();
    stand = held.Get(data);
    if (!stand)
        return;
    TAVRO3_KnowledgebaseStruct* kb = KnowledgebaseInData(data, dialog.m_pKnowledgebase);
    CCF_VariantStruct* variant = dialog.m_pVariant;
    // Compared before the stand is written, since afterwards the old pair is gone. The result
    // decides whether the document is marked as modified.
    bool stored = stand->knowledgebase != kb || stand->ccfVariant != variant;
    stand->knowledgebase = kb;
    stand->ccfVariant = variant;
    if (dialog.m_bApply) {
        // Walks the document's stands and asks whether the dialog's selection contains each one,
        // so an entry of that selection is never followed as a pointer here. The clicked stand has
        // its pair already and is passed over.
        for (const auto& other : data->stands) {
            if (other.get() == stand || !dialog.m_stands.contains(other.get()))
                continue;
            other->knowledgebase = kb;
            other->ccfVariant = variant;
            stored = true;
        }
    }
    if (stored) {
        MarkModified();
        Refill();
        SelectAssignCell(row, col);
    }
}

// ---------------------------------------------------------------------------
// Results

QString CFormViewTavro::StandInfoText(TAVRO3_StandStruct* stand) const
{
    // Reports the first thing that is lacking: a stand without a knowledgebase says so even if it
    // has no variant either.
    if (!stand)
        return QString();
    const TAVRO3_KnowledgebaseStruct* kb = KnowledgebaseInData(Data(), stand->knowledgebase);
    if (!kb)
        return QStringLiteral("no knowledgebase");
    if (!stand->ccfVariant)
        return QStringLiteral("no JYR variant");
    return QStringLiteral("Knowledgebase: ") + kb->name + QStringLiteral(";  JYR variant: ") +
           stand->ccfVariant->name;
}

void CFormViewTavro::FillStandList()
{
    QListWidget* list = m_standList;
    CTAVRO3DataStructs* data = Data();
    if (!list)
        return;
    // Selecting an item below would otherwise signal a selection change and come back through
    // OnStandListChange in the middle of the fill.
    const QSignalBlocker quiet(list);
    // The items stay while they still show the stands, so that a refill made
    // from the list's own selection change leaves it as the user moved it.
    const size_t count = data ? data->stands.size() : 0;
    // Compared by count first, then by record and name in order, so a renamed or moved stand also
    // causes a rebuild. The count keeps the loop within the stands: without data it is 0, and
    // either the list is empty too or same is already false.
    bool same = list->count() == int(count);
    for (int i = 0; same && i < list->count(); ++i) {
        const TAVRO3_StandStruct* stand = data->stands[size_t(i)].get();
        same = ListedStand(list->item(i)) == stand && list->item(i)->text() == stand->name;
    }
    if (!same) {
        list->clear();
        m_listedStands.Reset(data);
        if (data)
            for (const auto& stand : data->stands) {
                auto* item = new QListWidgetItem(stand->name, list);
                item->setData(Qt::UserRole, QVariant::fromValue(m_listedStands.Add(stand.get())));
            }
    }
    TAVRO3_StandStruct* current = CurrentStand();
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const bool picked = current && ListedStand(item) == current;
        if (picked && list->currentItem() != item)
            list->setCurrentItem(item);
        // Set for each item, picked or not, so that a selection left from an earlier stand is
        // taken away.
        item->setSelected(picked);
    }
}

void CFormViewTavro::OnStandListChange()
{
    QListWidget* list = m_standList;
    QListWidgetItem* item = list ? list->currentItem() : nullptr;
    // Cleared first, so that a change which leaves nothing selected also drops the old stand; the
    // refill then settles on the first one.
    m_currentStand.Clear();
    if (item && item->isSelected())
        m_currentStand.Set(ListedStand(item));
    Refill();
}

// The item holds a key, not the stand's address. The reference list turns it back into a stand,
// which must be the list filled together with these items.
TAVRO3_StandStruct* CFormViewTavro::ListedStand(const QListWidgetItem* item) const
{
    return item ? m_listedStands.At(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void CFormViewTavro::ShowStandResults()
{
    CGridCtrlPlus* grid = m_resultsGrid;
    if (!grid)
        return;
    CTAVRO3DataStructs* data = Data();
    TAVRO3_StandStruct* stand = CurrentStand();
    // The three messages go from the general to the particular, and each return keeps the model
    // from running without something it needs.
    if (!data || data->stands.empty()) {
        ShowGridMessage(grid, QStringLiteral("There are no stands"));
        return;
    }
    if (!stand) {
        ShowGridMessage(grid, QStringLiteral("Select a stand from the list on the left"));
        return;
    }
    if (!KnowledgebaseInData(data, stand->knowledgebase)) {
        ShowGridMessage(grid, NoKnowledgebaseMessage());
        return;
    }
    // The model runs on each fill, before the table reads the stand, so the results follow the
    // present assignment.
    CTAVRO3DataStructs::RunStand(stand);
    grid->SetEditable(false);
    grid->SetCopyWithHeaders(true);
    // Returns the row of the totals, which is then coloured like the fixed cells to set it apart.
    const int totals = FillStandResultsTable(grid, stand, QStringLiteral("TPA"), nullptr);
    grid->SetFixedColumnCount(0);
    grid->SetRowBkColor(totals, grid->GetFixedBkColor());
    grid->AutoSize();
    FitColumnKeepingText(grid, 0, 50);
}

void CFormViewTavro::OnDetails()
{
    TAVRO3_StandStruct* stand = CurrentStand();
    if (!stand)
        return;
    ShowHtmlFile(HtmlStandDebug(stand, true, CurrentReportEnvironment()), QStringLiteral("Details"));
}

void CFormViewTavro::OnExportToJyr()
{
    TAVRO3_StandStruct* stand = CurrentStand();
    CTAVRO3Doc* doc = GetDocument();
    if (!stand || !doc)
        return;
    // The dialog gets its input through its members before it opens. The variant table is the
    // document's and is merely pointed to; the dialog itself ends with this function.
    CDialogResultsExport dialog(this);
    dialog.m_pVariants = &doc->GetVariantTable();
    dialog.m_pStand = stand;
    dialog.m_strDocumentPath = doc->GetPathName();
    RunExportDialog(dialog);
}

// ---------------------------------------------------------------------------
// Reports

bool CFormViewTavro::IsReportSelected(const TAVRO3_ReportStruct* report) const
{
    return m_selected.contains(report);
}

void CFormViewTavro::SetReportSelected(const TAVRO3_ReportStruct* report, bool selected)
{
    if (selected)
        m_selected.insert(report, true);
    else
        m_selected.remove(report);
}

// Tells UpdateTabControls whether the layout option has something to act on.
bool CFormViewTavro::AnyStandReportSelected() const
{
    for (const auto& r : m_standReports)
        if (IsReportSelected(r.get()))
            return true;
    return false;
}

// Gives the ids as a comma-separated list such as "2,5", file reports before stand reports, in the
// form the constructor splits again.
QString CFormViewTavro::SelectedReportIds() const
{
    QStringList ids;
    for (const auto* list : {&m_fileReports, &m_standReports})
        for (const auto& r : *list)
            if (IsReportSelected(r.get()))
                ids << QString::number(r->id);
    return ids.join(u',');
}

// Null for a row outside the grid and for the group title rows, which are given no key; callers
// take that as nothing to do.
const TAVRO3_ReportStruct* CFormViewTavro::RowReport(int row) const
{
    if (!m_reportGrid || row < 0 || row >= m_reportGrid->GetRowCount())
        return nullptr;
    return m_reportRows.At(m_reportGrid->GetItemData(row, 0));
}

void CFormViewTavro::FillReportList()
{
    CGridCtrlPlus* grid = m_reportGrid;
    if (!grid)
        return;
    // The rows are made once, from the view's own catalogue, which does not change with the
    // document. Later fills just update their check marks and file names.
    if (grid->GetRowCount() == 0) {
        grid->SetEditable(false);
        grid->SetImageList(m_checkImages.get());
        grid->SetColumnCount(3);
        grid->SetFixedRowCount(0);
        const auto group = [grid](const QString& title) {
            const int row = grid->AppendRow();
            grid->SetItemText(row, 1, title);
            grid->SetItemText(row, 2, QStringLiteral("File Name"));
            grid->SetRowBkColor(row, grid->GetFixedBkColor());
        };
        m_reportRows.Reset(nullptr);  // the view's own catalogue
        group(QStringLiteral("File Reports"));
        for (const auto& r : m_fileReports)
            grid->SetItemData(grid->AppendRow(), 0, m_reportRows.Add(r.get()));
        group(QStringLiteral("Stand Reports"));
        for (const auto& r : m_standReports)
            grid->SetItemData(grid->AppendRow(), 0, m_reportRows.Add(r.get()));
    }
    for (int row = 0; row < grid->GetRowCount(); ++row)
        UpdateReportRow(row);
    grid->SetColumnWidth(0, 24);
    grid->AutoSizeColumn(2);
    FitColumnKeepingText(grid, 1, 50);
    grid->viewport()->repaint();
}

void CFormViewTavro::UpdateReportRow(int row)
{
    const TAVRO3_ReportStruct* report = RowReport(row);
    if (!report)
        return;
    CTAVRO3DataStructs* data = Data();
    const bool noStands = !data || data->stands.empty();
    const bool selected = IsReportSelected(report);
    // Image 0 is the full check mark, 1 the hollow one for a stand report while there are no
    // stands, and -1 none. A selected file report gets the full mark even without stands.
    int image = -1;
    if (selected)
        image = report->perStand && noStands ? 1 : 0;
    m_reportGrid->SetItemImage(row, 0, image);
    m_reportGrid->SetItemText(row, 1, report->name);
    QString file;
    // Previews the output name; an unselected report, or a stand report without stands, shows
    // none. With the prefix "A_", stand reports in the two combined layouts share
    // "A_Stand_Results", one file per stand shows "A_standName" as a pattern, and one file per
    // report uses the report's own tag.
    if (selected) {
        if (!report->perStand)
            file = m_strFilePrefix + report->fileTag;
        else if (!noStands)
            switch (m_nLayoutOption) {
            case LAYOUT_BY_STAND:
            case LAYOUT_BY_REPORT:
                file = m_strFilePrefix + QStringLiteral("Stand_Results");
                break;
            case LAYOUT_FILE_PER_STAND:
                file = m_strFilePrefix + QStringLiteral("standName");
                break;
            case LAYOUT_FILE_PER_REPORT:
                file = m_strFilePrefix + report->fileTag;
                break;
            default:
                break;
            }
    }
    m_reportGrid->SetItemText(row, 2, file);
    m_reportGrid->AutoSizeColumn(2);
    FitColumnKeepingText(m_reportGrid, 1, 50);
}

void CFormViewTavro::OnReportListDblClick(int row)
{
    const TAVRO3_ReportStruct* report = RowReport(row);
    if (!report)
        return;
    SetReportSelected(report, !IsReportSelected(report));
    UpdateReportRow(row);
    m_reportGrid->viewport()->repaint();
    // The new selection may change whether reports can be generated and whether the layout option
    // applies.
    UpdateTabControls();
}

void CFormViewTavro::OnReportFolder()
{
    const QString folder = FileDialogs()->PickFolder(this, QString(), m_strOutputFolder);
    // An empty result means that no folder was picked, and the earlier one is kept.
    if (folder.isEmpty())
        return;
    m_strOutputFolder = folder;
    // The stored folder ends in one slash: "out" becomes "out/", while a root such as "C:/" stays
    // as it is.
    if (!m_strOutputFolder.endsWith(u'/'))
        m_strOutputFolder += u'/';
    Refill();
}

void CFormViewTavro::OnReportLayoutChange(int layout)
{
    m_nLayoutOption = layout;
    Refill();
}

void CFormViewTavro::OnPrefixUpdate()
{
    QLineEdit* edit = m_prefixEdit;
    if (!edit)
        return;
    // Follows each keystroke, so the file names in the report list change while the user types.
    // The focus is put back on the edit after the refill so that typing can go on.
    m_strFilePrefix = edit->text();
    Refill();
    edit->setFocus();
}

void CFormViewTavro::OnPrefixKillFocus()
{
    Refill();
}

void CFormViewTavro::OnGenerateReports()
{
    // The prefix is checked here and not while typing, so an unfinished one is not altered under
    // the user's hands. If the user refuses the cleaned prefix nothing is written; if it is
    // accepted, it also replaces the text in the edit.
    const QString cleaned = MakeSafeFileName(m_strFilePrefix, true, false);
    if (cleaned != m_strFilePrefix) {
        const int answer = MessageBox(
            QStringLiteral("The file prefix contains invalid characters and will be reset to '") +
                cleaned + QStringLiteral("'.  Is that OK?"),
            Msg::YesNo | Msg::IconQuestion, this);
        if (answer != Msg::IdYes)
            return;
        m_strFilePrefix = cleaned;
        if (m_prefixEdit) {
            // Blocked to avoid a refill in between; the one at the end of this function shows the
            // new prefix.
            const QSignalBlocker quiet(m_prefixEdit);
            m_prefixEdit->setText(cleaned);
        }
    }

    ReportGenerationRequest request;
    request.folder = m_strOutputFolder;
    request.prefix = m_strFilePrefix;
    request.layout = m_nLayoutOption;
    for (const auto& r : m_fileReports)
        if (IsReportSelected(r.get()))
            request.fileReports.push_back(r.get());
    // Each stand report goes with its position in the full list, not among the selected ones: the
    // first and third selected give 0 and 2.
    for (size_t i = 0; i < m_standReports.size(); ++i)
        if (IsReportSelected(m_standReports[i].get()))
            request.standReports.push_back({m_standReports[i].get(), int(i)});

    std::vector<ReportWriteFailure> failures;
    {
        // The inner block ends the wait cursor as soon as the files are done, before a message box
        // waits for the user.
        CWaitCursor wait;
        failures = GenerateReportFiles(Data(), request, CurrentReportEnvironment());
    }
    // Reports that could not be written do not stop the rest: they are named first, and the folder
    // is opened all the same. The text below then speaks of "other reports".
    if (!failures.empty())
        MessageBox(UnwrittenReportsMessage(failures), Msg::Ok | Msg::IconWarning, this);
    // A folder the desktop cannot open still holds the reports: say so first.
    const QString written = QStringLiteral("The %1 were written to '%2'.\n\nThe folder could not be "
                                           "opened: ")
                                .arg(failures.empty() ? QStringLiteral("reports")
                                                      : QStringLiteral("other reports"),
                                     m_strOutputFolder);
    // The callback may run after this function has returned, so it holds its own copy of the text
    // and a QPointer, which turns null if the view has been closed by then.
    Shell()->Open(m_strOutputFolder, [written, view = QPointer<QWidget>(this)](const QString& why) {
        MessageBox(written + why, Msg::Ok | Msg::IconInformation, view);
    });
    Refill();
}

// ---------------------------------------------------------------------------
// Layout

void CFormViewTavro::OnSize(int cx, int cy)
{
    (void)cx;
    (void)cy;
    // The layout placed the controls; the grids fit their columns to it.
    if (m_assignGrid && IsMessageGrid(m_assignGrid))
        m_assignGrid->ExpandToFit();
    // Before its first fill the report grid does not have its three columns yet, so there is no
    // column 1 to fit.
    if (m_reportGrid && m_reportGrid->GetColumnCount() > 1)
        FitColumnKeepingText(m_reportGrid, 1, 50);
    FitResultsColumns();
}

void CFormViewTavro::FitResultsColumns()
{
    // Once the user has moved the bar the grid follows the width it leaves.
    if (!m_resultsGrid || !m_bSplitterMoved || m_resultsGrid->GetColumnCount() == 0)
        return;
    // A message is stretched over the pane. In a results table column 0 takes up the change in
    // width, as it does right after a fill.
    if (IsMessageGrid(m_resultsGrid))
        m_resultsGrid->ExpandToFit();
    else
        FitColumnKeepingText(m_resultsGrid, 0, 50);
}
