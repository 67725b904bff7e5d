/*
 * Shows and edits the stands of the document, one tab per stand, with a last tab, "+Add+", whose
 * page makes a new one. UpdateData(false) leads to DoDataExchange, which fills the controls from
 * the current stand while m_loading keeps the controls' change signals from being taken as edits.
 * In the other direction the handlers write straight into the stand's record and then call
 * MarkModified, so there is no separate save step. The current stand and plot are references
 * looked up again in the document's data at each use, and a null stand stands for the "+Add+"
 * page. Handlers that switch stands set the stand and clear the plot before they refill.
 */
#include "views/stand/FormViewStand.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/CellValue.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"
#include "views/common/GridChecks.h"
#include "views/common/ViewControls.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/StandPages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>

namespace Id = Res::StandForm;

namespace {

const QString kScreen = QStringLiteral("screen");
// The profile entry for the unit plot sizes are shown in. It affects display and typing; the
// records themselves hold acres.
const QString kPlotSizeUnits = QStringLiteral("plot size units");
const QString kAcres = QStringLiteral("acres");
// Used both to read the stored tally date and to write it. OnTallyDateChange compares the two as
// text, so one format has to serve both ways.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// In acres, like the two limits below. With the margin, a typed 0.0104 stays as it is, while
// 0.0106 brings the message and is set to this value.
constexpr double kMaxPlotSize = kStandardPlotSize;
// A typed size up to this passes without a message (the run takes it as
// the standard plot).
constexpr double kMaxPlotSizeMargin = 0.0105;
constexpr double kMinPlotSize = kSmallestPlotSize;

// Ids of the controls shown with a stand, on either inner tab, and on "+Add+".
const int kStandIds[] = {Id::NameLabel,          Id::Name,
                         Id::DeleteStand,        Id::TallyDateLabel,
                         Id::TallyDate,          Id::PlotSizeLabel,
                         Id::PlotSize,           Id::PlotSizeUnits,
                         Id::SiteIndexLabel,     Id::SiteIndex,
                         Id::DescriptionLabel,   Id::Description,
                         Id::NewSeedlingGroup,   Id::NewSeedlingSpecies,
                         Id::NewSeedlingSummary, Id::DataTabs};
// Shown when there is a current stand and the first inner tab (m_innerTab 0) is selected;
// kTreatmentIds is the same for the second.
const int kPlotDataIds[] = {Id::PlotLabel,      Id::Plot,      Id::AddTallyRow,
                            Id::DeleteTallyRow, Id::TallyForm, Id::TallyGrid};
const int kTreatmentIds[] = {Id::ClearTreatments, Id::QuickSetTreatments, Id::CopyTreatments,
                             Id::TreatmentReport, Id::TreatmentGrid};
// The treatment controls without their grid: these are also disabled while the grid has no
// treatment rows, whereas the grid itself stays enabled.
const int kTreatmentButtonIds[] = {Id::ClearTreatments, Id::QuickSetTreatments, Id::CopyTreatments,
                                   Id::TreatmentReport};
// The "+Add+" page's controls, shown exactly when kStandIds are hidden.
const int kCreateIds[] = {Id::CreateNew,   Id::CreateCopy, Id::CreateImport, Id::ImportPath,
                          Id::ExcelAccess, Id::SourceGrid, Id::CreateStand};

}  // namespace

// Looks up the form's controls once and keeps the pointers. A control that is absent or of another
// type leaves a null pointer, which is why the code tests them before use.
CFormViewStand::CFormViewStand(IFileReaders& readers, QWidget* parent)
    : CTAVRO3FormView(ViewLayout(Res::IDD_STAND_FORM), parent), m_readers(readers)
{
    m_helpFile = QStringLiteral("Stand Data.pdf");
    m_introText = QStringLiteral("This module is used to enter stand data.  ")
                  + QStringLiteral("The stands are listed across the top as separate tabs.  ")
                  + QStringLiteral("Plus there is an additional tab, labeled \u201C+Add+\u201D, "
                                   "for creating new stands.  ")
                  + QStringLiteral("Use the <F1> key for help using this module.  ");
    // Plain text keeps the "<F1>" of the intro, or an angle bracket in a species name, from being
    // read as markup.
    for (int id : {Id::Intro, Id::NewSeedlingSummary})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
            label->setTextFormat(Qt::PlainText);
    m_name = qobject_cast<QLineEdit*>(GetDlgItem(Id::Name));
    m_description = qobject_cast<QPlainTextEdit*>(GetDlgItem(Id::Description));
    m_tallyDate = qobject_cast<QDateEdit*>(GetDlgItem(Id::TallyDate));
    m_plotSize = qobject_cast<QLineEdit*>(GetDlgItem(Id::PlotSize));
    m_units = qobject_cast<QComboBox*>(GetDlgItem(Id::PlotSizeUnits));
    m_siteIndex = qobject_cast<QComboBox*>(GetDlgItem(Id::SiteIndex));
    m_plots = qobject_cast<QComboBox*>(GetDlgItem(Id::Plot));
    // Connected without the m_loading wrapper that ConnectControls puts around the other header
    // fields; OnTallyDateChange tests the flag itself.
    if (m_tallyDate)
        ConnectControl(m_tallyDate, &QDateEdit::dateChanged, this,
                       &CFormViewStand::OnTallyDateChange);
    // A typed date that is no date: the beep and the reason; the stand keeps its date.
    if (auto* date = qobject_cast<CDateTimeCtrl*>(m_tallyDate))
        ConnectControl(date, &CDateTimeCtrl::refused, this, [this](const QString& why) {
            ErrorBeep();
            SetMessageText(why + QStringLiteral(" (tally date)"));
        });
    // Lets eventFilter see the field lose focus, which is when the typed size is checked against
    // its limits.
    if (m_plotSize)
        m_plotSize->installEventFilter(this);
    if (QPlainTextEdit* description = m_description) {
        // Two lines of text; the inner tabs take the height left (the page
        // scrolls on a screen too low for both).
        const int frame = 2 * description->frameWidth();
        // The document margin lies above and below the text, hence twice. With lines of 15 pixels,
        // a frame of 1 and a margin of 4, the height is 30 + 2 + 8 = 40.
        const int margins = 2 * int(description->document()->documentMargin());
        const int line = description->fontMetrics().lineSpacing();
        description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Equal minimum and maximum fix the height whatever the size policy would allow.
        description->setMinimumHeight(2 * line + frame + margins);
        description->setMaximumHeight(2 * line + frame + margins);
    }
    // The function given to the tabs below reads the tab count at each call, so it stays right as
    // stands come and go: with three stands there are four tabs, and tab 3 gets page 1.
    m_standTabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Id::StandTabs));
    // A stand's tab shows the stand's page, "+Add+" (the last) the page that makes one.
    if (CTabCtrlPlus* tabs = m_standTabs)
        tabs->SetPageOfTab([tabs](int tab) { return tab == tabs->count() - 1 ? 1 : 0; });
    m_innerTabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Id::DataTabs));
    m_tallyGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Id::TallyGrid));
    m_treatmentGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Id::TreatmentGrid));
    m_sourceGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Id::SourceGrid));
    // Gives eventFilter, and through it OnTallyKey, the keys before the grid itself acts on them.
    if (m_tallyGrid)
        m_tallyGrid->installEventFilter(this);
    // The data tabs' buttons keep one letter each on either tab.
    MakeAccessKeysAhead(m_innerTabs);
    // Has to follow the lookups above: a control whose pointer is still null is skipped and would
    // stay unconnected.
    ConnectControls();
}

// Ties the controls' signals to the handlers. Signals that a refill also causes are guarded by
// m_loading; signals that come from the user alone are connected directly.
void CFormViewStand::ConnectControls()
{
    if (m_standTabs)
        ConnectControl(m_standTabs, &CTabCtrlPlus::tabSelected, this,
                       &CFormViewStand::OnStandTabChange);
    if (m_innerTabs)
        ConnectControl(m_innerTabs, &CTabCtrlPlus::tabSelected, this,
                       &CFormViewStand::OnInnerTabChange);
    if (m_tallyGrid) {
        ConnectControl(m_tallyGrid, &CGridCtrl::editEnded, this, &CFormViewStand::OnEndEditTally);
        ConnectGridRefusals(m_tallyGrid, this, [this](const QString& why) { SetMessageText(why); });
        ConnectControl(m_tallyGrid, &CGridCtrl::pasteNeedsRows, this,
                       &CFormViewStand::OnPasteNeedsTallyRows);
        // Filling the grid can move its focus cell; while m_loading is set that is no selection by
        // the user.
        ConnectControl(m_tallyGrid, &CGridCtrl::focusCellChanged, this, [this](int row, int col) {
            if (!m_loading)
                OnTallySelChange(row, col);
        });
    }
    if (m_treatmentGrid) {
        ConnectControl(m_treatmentGrid, &CGridCtrl::editEnded, this,
                       &CFormViewStand::OnEndEditTreatment);
        ConnectGridRefusals(m_treatmentGrid, this, [this](const QString& why) { SetMessageText(why); });
        SetRowColumnChecks(m_treatmentGrid, ColumnsIn(kTreatmentColumns, ColumnPlace::Grid));
    }
    // The list of stands to copy fills the width its page gives it.
    CallOnResize(m_sourceGrid, [this] { FitColumnKeepingText(m_sourceGrid, 1, 50); });
    if (m_sourceGrid)
        ConnectControl(m_sourceGrid, &CGridCtrl::cellDoubleClicked, this,
                       &CFormViewStand::OnSourceGridDblClick);

    // Typing in the header's fields; the view's own refills set them too.
    const auto edited = [this](void (CFormViewStand::*handler)()) {
        // The flag is tested when the signal arrives, not when the connection is made. Without the
        // test, showing another stand would write its texts back and mark the document modified.
        return [this, handler] {
            if (!m_loading)
                (this->*handler)();
        };
    };
    if (m_name)
        ConnectControl(m_name, &QLineEdit::textChanged, this,
                       edited(&CFormViewStand::OnNameChange));
    if (m_description)
        ConnectControl(m_description, &QPlainTextEdit::textChanged, this,
                       edited(&CFormViewStand::OnDescriptionChange));
    if (m_plotSize)
        ConnectControl(m_plotSize, &QLineEdit::textChanged, this,
                       edited(&CFormViewStand::OnPlotSizeChange));

    // QComboBox::activated is sent for a choice by the user and not for setCurrentIndex, so these
    // handlers need no m_loading test.
    const std::pair<QComboBox*, void (CFormViewStand::*)()> choices[] = {
        {m_units, &CFormViewStand::OnUnitsChange},
        {m_siteIndex, &CFormViewStand::OnSiteChange},
        {m_plots, &CFormViewStand::OnPlotComboChange},
    };
    for (const auto& [combo, slot] : choices)
        if (combo)
            ConnectControl(combo, &QComboBox::activated, this, slot);

    const std::pair<int, void (CFormViewStand::*)()> clicks[] = {
        {Id::DeleteStand, &CFormViewStand::OnDeleteStand},
        {Id::NewSeedlingSpecies, &CFormViewStand::OnNewSeedlingSpecies},
        {Id::AddTallyRow, &CFormViewStand::OnAddTallyRow},
        {Id::DeleteTallyRow, &CFormViewStand::OnDeleteTallyRow},
        {Id::TallyForm, &CFormViewStand::OnTallyForm},
        {Id::ClearTreatments, &CFormViewStand::OnClearTreatments},
        {Id::QuickSetTreatments, &CFormViewStand::OnQuickSetTreatments},
        {Id::CopyTreatments, &CFormViewStand::OnCopyTreatments},
        {Id::TreatmentReport, &CFormViewStand::OnTreatmentReport},
        {Id::ExcelAccess, &CFormViewStand::OnExcelAccess},
        {Id::CreateStand, &CFormViewStand::OnCreateStand},
    };
    for (const auto& [id, slot] : clicks)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(button, &QAbstractButton::clicked, this, slot);
    // The three radio buttons share one handler, which learns from the captured id which of them
    // was clicked.
    for (int id : {Id::CreateNew, Id::CreateCopy, Id::CreateImport})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this,
                           [this, id] { OnCreateChoice(id); });
}

CFormViewStand::~CFormViewStand()
{
    FreeImportData();
}

// Null while the view has no document, so callers must test the result.
CTAVRO3DataStructs* CFormViewStand::GetData() const
{
    return GetDocument() ? GetDocument()->GetData() : nullptr;
}

// Looked up in the document's data each time instead of keeping a bare pointer, so a stand that
// has been deleted or replaced is not used. Null also means that "+Add+" is shown.
TAVRO3_StandStruct* CFormViewStand::GetCurrentStand() const
{
    return m_currentStand.Get(GetData());
}

// Looked up within the current stand. When this gives null, the next refill takes the stand's
// first plot.
TAVRO3_PlotStruct* CFormViewStand::GetCurrentPlot() const
{
    return m_currentPlot.GetIn(GetData(), GetCurrentStand());
}

// Null selects "+Add+". The current plot is left alone, so callers clear m_currentPlot as well,
// and the tabs and fields follow at the next UpdateData(false).
void CFormViewStand::SetCurrentStand(TAVRO3_StandStruct* stand)
{
    if (stand)
        m_currentStand.Set(stand);
    else
        m_currentStand.Clear();
}

// Called once the record has been changed, and before UpdateData(false) where a refill follows, so
// that the refill finds the tally rows already reset.
void CFormViewStand::MarkModified()
{
    // An edit may change rows the tally grid shows: its next fill checks them all.
    m_tallyRows.stand = nullptr;
    if (GetDocument())
        GetDocument()->SetModified(QStringLiteral("DAT"), true);
}

void CFormViewStand::OnInitialUpdate()
{
    CTAVRO3FormView::OnInitialUpdate();
    SetDlgItemText(Id::NewSeedlingGroup,
                   QStringLiteral("Potential Regeneration from New Seedling Establishment"));
}

// ---------------------------------------------------------------------------
// Refill

void CFormViewStand::DoDataExchange(CDataExchange* pDX)
{
    // Nothing is collected on a save: the handlers have already put each edit into the record.
    if (pDX->m_bSaveAndValidate)
        return;
    // The rollback puts back the earlier value on leaving, so a refill started inside another one
    // does not clear the flag too soon.
    const QScopedValueRollback loading(m_loading, true);
    SetDlgItemText(Id::Intro, m_introText);
    FillStandTabs();
    if (TAVRO3_StandStruct* stand = GetCurrentStand()) {
        SetDlgItemText(Id::Name, stand->name);
        SetDlgItemText(Id::Description, stand->description);
        if (QDateEdit* date = m_tallyDate) {
            // The file keeps the date as "MM/dd/yyyy" whatever the user's
            // locale; a text that is no such date shows today's date.
            const QDate tally = QDate::fromString(stand->tallyDate.trimmed(), kDateFormat);
            // Today's date is shown but not stored: setDate reports a change, and
            // OnTallyDateChange drops it because m_loading is set. Looking at a stand without a
            // valid date therefore does not modify it.
            date->setDate(tally.isValid() ? tally : Today());
        }
        ShowNewSeedlingSummary();
        // The inner tabs' titles come from the form's own description and are put in at the first
        // refill that shows a stand.
        if (m_innerTabs && m_innerTabs->count() == 0) {
            const QStringList titles = Lay::TabTitles(*Res::Dialog(Res::IDD_STAND_FORM), Id::DataTabs);
            for (int i = 0; i < titles.size(); ++i)
                m_innerTabs->InsertItem(i, titles[i]);
        }
        if (m_innerTabs)
            m_innerTabs->setCurrentIndex(m_innerTab);
        if (!GetCurrentPlot()) {
            // A shown stand always has a current plot; making its first plot
            // is no edit of the user's.
            if (stand->plots.empty())
                CTAVRO3DataStructs::NewPlot(stand);
            // A plot is certain to exist here, since an empty list was given one just above.
            m_currentPlot.Set(stand->plots.front().get());
        }
        // The header shows the stand's own plot size and site class on
        // either inner tab.
        ShowPlotSize();
        FillUnitsCombo();
        if (QComboBox* site = m_siteIndex) {
            // Filled once. The item data is the site class and the index is one less: class 2 is
            // index 1, "medium".
            if (site->count() == 0) {
                site->addItem(QStringLiteral("low"), 1);
                site->addItem(QStringLiteral("medium"), 2);
                site->addItem(QStringLiteral("high"), 3);
                SetComboDroppedWidth(this, Id::SiteIndex);
            }
            if (stand->siteClass >= 1 && stand->siteClass <= 3)
                site->setCurrentIndex(stand->siteClass - 1);
        }
        // Fills the grid of the selected inner tab and leaves the other; OnInnerTabChange refills
        // when the user switches, so the hidden grid may be out of date until then.
        if (m_innerTab == 0) {
            FillPlotCombo();
            FillTallyGrid();
        } else {
            FillTreatmentGrid();
        }
    } else {
        // Counts along with the ids, so m_createChoice is 0 for new, 1 for copy and 2 for import.
        // setChecked sends no clicked signal, so OnCreateChoice does not run from here.
        int radio = 0;
        for (int id : {Id::CreateNew, Id::CreateCopy, Id::CreateImport}) {
            if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
                b->setChecked(radio == m_createChoice);
            ++radio;
        }
        FillSourceGrid();
    }
    // Comes last because the enabled states depend on the rows and focus cell of the grids filled
    // above.
    UpdateControls();
}

// Brings the tabs in line with the stands while reusing existing tabs. Going from four stands to
// three, tabs 0 to 2 take the remaining stands, tab 3 turns into "+Add+" and tab 4 is removed.
void CFormViewStand::FillStandTabs()
{
    if (!m_standTabs)
        return;
    CTAVRO3DataStructs* data = GetData();
    // One tab per stand, in the data object's order, then "+Add+". Tabs that
    // already show their stand stay; the others take the stand's name and
    // value, and tabs left over go.
    const int stands = data ? int(data->stands.size()) : 0;
    for (int i = 0; i < stands; ++i) {
        TAVRO3_StandStruct* stand = data->stands[size_t(i)].get();
        if (i < m_standTabs->count()) {
            // The tab's value is the address of the stand's record, and 0 for "+Add+". It serves
            // to recognise a stand; OnStandTabChange checks it against the data before use.
            m_standTabs->SetItemData(i, intptr_t(stand));
            m_standTabs->setTabText(i, stand->name);
        } else {
            m_standTabs->InsertItem(i, stand->name, intptr_t(stand));
        }
    }
    const QString add = QStringLiteral("+Add+");
    // A tab left at this index belonged to a stand or was "+Add+" already; either way it is
    // relabelled and its value set to 0.
    if (stands < m_standTabs->count()) {
        m_standTabs->SetItemData(stands, 0);
        m_standTabs->setTabText(stands, add);
    } else {
        m_standTabs->InsertItem(stands, add, 0);
    }
    while (m_standTabs->count() > stands + 1)
        m_standTabs->removeTab(m_standTabs->count() - 1);
    // With no current stand this is 0, the value of the "+Add+" tab, so the search below needs no
    // separate case for it.
    const auto current = intptr_t(GetCurrentStand());
    const int shown = m_standTabs->currentIndex();
    if (shown >= 0 && m_standTabs->GetItemData(shown) == current)
        return;
    for (int i = 0; i < m_standTabs->count(); ++i)
        if (m_standTabs->GetItemData(i) == current) {
            // If this reports a tab change, OnStandTabChange finds the stand to be the current one
            // and returns, so no second refill starts.
            m_standTabs->setCurrentIndex(i);
            break;
        }
}

// Sets what is visible and enabled from the current stand, the inner tab and the grids' contents.
// It changes no data, but it has to run after the grids are filled.
void CFormViewStand::UpdateControls()
{
    const bool hasStand = GetCurrentStand() != nullptr;
    for (int id : kStandIds)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(hasStand);
    for (int id : kPlotDataIds)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(hasStand && m_innerTab == 0);
    for (int id : kTreatmentIds)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(hasStand && m_innerTab == 1);
    for (int id : kCreateIds)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(!hasStand);
    if (QWidget* w = GetDlgItem(Id::DeleteTallyRow))
        w->setEnabled(m_tallyGrid && m_tallyGrid->IsValid(m_tallyGrid->GetFocusCell()));
    // One row alone counts as no treatments; OnSize draws the line at the same place.
    const bool treatmentRows = m_treatmentGrid && m_treatmentGrid->GetRowCount() > 1;
    for (int id : kTreatmentButtonIds)
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(treatmentRows);
    // Matches ShowNewSeedlingSummary: when no species qualifies, the dialog would have nothing to
    // list.
    if (QWidget* w = GetDlgItem(Id::NewSeedlingSpecies))
        w->setEnabled(hasStand && !QualifyingNewSeedlingSpecies().empty());
    if (QWidget* w = GetDlgItem(Id::CreateCopy))
        w->setEnabled(GetData() && !GetData()->stands.empty());
    // 2 is the import choice; the path has no use with the other two.
    if (QWidget* w = GetDlgItem(Id::ImportPath))
        w->setEnabled(m_createChoice == 2);
    // Rows and visibility may have changed without a resize, so the grid columns are fitted again
    // here.
    OnSize(width(), height());
}

// ---------------------------------------------------------------------------
// Hints, notifications and commands

void CFormViewStand::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    CTAVRO3FormView::OnUpdate(sender, hint, arg);
    // The document may have changed anything the tally grid shows.
    m_tallyRows.stand = nullptr;
    // The earlier stands are gone, so the view moves to the first stand of the new data, or to
    // "+Add+" if there is none. With other hints the current stand stays as it is.
    if (hint == HINT_DATA_REPLACED) {
        // The refill brings the tabs in line with the new stands.
        if (m_standTabs)
            m_standTabs->ClearDisabledTabs();
        m_currentPlot.Clear();
        CTAVRO3DataStructs* data = GetData();
        SetCurrentStand(data && !data->stands.empty() ? data->stands.front().get() : nullptr);
    } else if (hint == HINT_SHOW_HTML && IsCurrentModule()) {
        ShowHtmlPage();
    }
    if (RefillNowOrWhenShown())
        UpdateData(false);
}

// Uses the current stand's own page, or the list of stands while "+Add+" is shown. A page function
// that is not set leaves the text empty, and then nothing is opened.
void CFormViewStand::ShowHtmlPage()
{
    const StandPages& pages = GetStandPages();
    QString html;
    if (const TAVRO3_StandStruct* stand = GetCurrentStand())
        html = pages.standData ? pages.standData(stand) : QString();
    else
        html = pages.standList ? pages.standList(GetData()) : QString();
    if (!html.isEmpty())
        ShowHtmlFile(html, QString());
}

// Returning true keeps an event from the watched control, false lets it through. The focus-out has
// to go on to the edit, which still needs it for its own state.
bool CFormViewStand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_plotSize && event->type() == QEvent::FocusOut) {
        OnPlotSizeKillFocus();
        return false;
    }
    if (watched == m_tallyGrid
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key arrive as an ordinary KeyPress, which then reaches OnTallyKey below.
        if (event->type() == QEvent::ShortcutOverride) {
            // Keys of the tally table win over the frame's accelerators
            // (Shift+Insert, Ctrl+Insert, Shift+Delete).
            const int k = key->key();
            // Masks out the other modifiers. Enter on the number pad carries the keypad modifier
            // and would otherwise look like a modified Enter.
            const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
            const bool ours = (k == Qt::Key_Insert)
                              || (k == Qt::Key_Delete && mods != Qt::NoModifier)
                              || ((k == Qt::Key_Return || k == Qt::Key_Enter)
                                  && mods != Qt::NoModifier);
            // While a cell is being edited the keys are not claimed here, nor are they on the
            // "+Add+" page.
            if (ours && GetCurrentStand() && !m_tallyGrid->IsEditing()) {
                event->accept();
                return true;
            }
            return false;
        }
        // OnTallyKey's result decides whether the grid still gets the key.
        return OnTallyKey(key->key(), key->modifiers());
    }
    return CTAVRO3FormView::eventFilter(watched, event);
}

void CFormViewStand::EditCopy()
{
    if (GetCurrentStand() && m_tallyGrid)
        m_tallyGrid->OnEditCopy();
}

void CFormViewStand::EditSelectAll()
{
    if (GetCurrentStand() && m_tallyGrid)
        m_tallyGrid->OnEditSelectAll();
}

bool CFormViewStand::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    // Uses the same condition as EditCopy and EditSelectAll, which do nothing without a stand.
    // Other commands go to the base class.
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        cmdUI->Enable(GetCurrentStand() != nullptr);
        return true;
    }
    return CTAVRO3FormView::OnUpdateCmdUI(cmdUI);
}

// ---------------------------------------------------------------------------
// Header

void CFormViewStand::OnStandTabChange()
{
    if (!m_standTabs)
        return;
    const int index = m_standTabs->currentIndex();
    // The value 0 of the "+Add+" tab becomes a null pointer here and passes through the check
    // below as "no stand".
    auto* chosen = reinterpret_cast<TAVRO3_StandStruct*>(m_standTabs->GetItemData(index));
    // The tab's stand counts only while the data object still holds it.
    CStandRef chosenRef;
    chosenRef.Set(chosen);
    chosen = chosenRef.Get(GetData());
    // Also ends the handling when a refill itself selected the tab.
    if (chosen == GetCurrentStand())
        return;
    SetCurrentStand(chosen);
    // The plot belongs to the stand just left; once it is cleared, the refill picks the first plot
    // of the new stand.
    m_currentPlot.Clear();
    SetMessageText(QString());
    UpdateData(false);
}

void CFormViewStand::OnNameChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    stand->name = GetDlgItemText(Id::Name);
    // Updates just the label of the selected tab. A full refill here would set the name field
    // again while the user is typing in it.
    if (m_standTabs)
        m_standTabs->setTabText(m_standTabs->currentIndex(), stand->name);
    MarkModified();
}

void CFormViewStand::OnDescriptionChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    stand->description = GetDlgItemText(Id::Description);
    MarkModified();
}

void CFormViewStand::OnTallyDateChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    QDateEdit* date = m_tallyDate;
    if (m_loading || !stand || !date)
        return;
    // Enter in the field reports the date it shows again: no edit.
    const QString text = date->date().toString(kDateFormat);
    // The comparison is with the stored text as it stands, so a stored date with blanks around it
    // is shown correctly but counts as different and is rewritten once reported.
    if (text == stand->tallyDate)
        return;
    stand->tallyDate = text;
    MarkModified();
}

QString CFormViewStand::GetPlotSizeUnit() const
{
    // Read each time: the import wizard changes the same entry.
    return GetProfileString(kScreen, kPlotSizeUnits, kAcres);
}

// Converts the size from the record's acres to the chosen unit and shows it. It runs from refills
// and also from OnPlotSizeKillFocus and OnUnitsChange, where m_loading is not set, so it has a
// guard of its own. Without that guard the formatted, possibly rounded, text would be read back
// into the stand.
void CFormViewStand::ShowPlotSize()
{
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    const QString unit = GetPlotSizeUnit();
    const double value = CTAVRO3DataStructs::ConvertArea(stand->plotSize, kAcres, unit);
    m_plotSizeGuard = true;
    SetDlgItemText(Id::PlotSize, FormatDouble(CTAVRO3DataStructs::GetAreaFormat(unit), value));
    m_plotSizeGuard = false;
    // Ends the current round of typing: the next change in the field remembers the size to go back
    // to afresh.
    m_plotSizeStand = nullptr;
}

// Runs at each change of the text and stores what can be read so far. The limits are left to
// OnPlotSizeKillFocus, since a number half typed, such as "0.0" on the way to "0.005", may lie
// outside them.
void CFormViewStand::OnPlotSizeChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (m_plotSizeGuard || !stand)
        return;
    // A save while typing makes the saved size the one a refused text
    // goes back to.
    if (m_plotSizeStand != stand || (GetDocument() && !GetDocument()->IsModified())) {
        // Has to happen before the size is overwritten below. Later changes find the same stand
        // and a modified document, so the size from before the typing is kept.
        m_plotSizeStand = stand;
        m_plotSizeKept = stand->plotSize;
        // Records whether the document was unmodified at this point, so that a refused text can
        // also take back the modified mark.
        m_plotSizeKeptClean = GetDocument() && !GetDocument()->IsModified();
    }
    // Blanks alone are an emptied field.
    const QString text = GetDlgItemText(Id::PlotSize).trimmed();
    if (text.isEmpty()) {
        // An emptied field means 1/100 acre, and that size appears in the field when it is left.
        stand->plotSize = 0.01;
    } else {
        // A text that is not plainly a size ("0,005", "1e-2", "0.02abc", or
        // "0.02a" on the way) leaves the stand its size from before the
        // typing, and is refused when the edit is left.
        const CellValue size = ReadTextValue(ValueKind::PlotSize, text);
        if (!size.Plain()) {
            // Undoes what earlier keystrokes stored. From 0.005, typing "0.02" stores 0.02, and a
            // further "a" puts 0.005 back.
            stand->plotSize = m_plotSizeKept;
            return;
        }
        // The number was typed in the unit shown, while the record holds acres.
        stand->plotSize = CTAVRO3DataStructs::ConvertArea(size.number, GetPlotSizeUnit(), kAcres);
    }
    MarkModified();
}

// Settles the size when the field is left: first an unreadable text is refused and the kept size
// restored, then the size is brought within the limits, and last the field is rewritten from the
// record.
void CFormViewStand::OnPlotSizeKillFocus()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    const QString unit = GetPlotSizeUnit();
    // A refused text: the beep and the reason; the stand has its size from
    // before the typing, which the edit shows again, and the document is
    // as it was.
    if (const QString text = GetDlgItemText(Id::PlotSize).trimmed(); !text.isEmpty()) {
        const CellValue size = ReadTextValue(ValueKind::PlotSize, text);
        if (!size.Plain()) {
            ErrorBeep();
            // The kept size is used only if it was taken from this stand; otherwise it could give
            // one stand the size of another.
            if (m_plotSizeStand == stand) {
                stand->plotSize = m_plotSizeKept;
                // The mark is removed only if the document was unmodified when the size was kept;
                // edits made before that keep the document modified.
                if (m_plotSizeKeptClean && GetDocument())
                    GetDocument()->SetModified(QString(), false);
            }
            m_plotSizeStand = nullptr;
            MessageBox(ValueRefusal(ValueKind::PlotSize, size) + QStringLiteral(" (plot size)."),
                       Msg::Ok | Msg::IconWarning, this);
        }
    }
    auto limitText = [&unit](double acres) {
        const double value = CTAVRO3DataStructs::ConvertArea(acres, kAcres, unit);
        return QStringLiteral(" (") + FormatDouble(CTAVRO3DataStructs::GetAreaFormat(unit), value)
               + QLatin1Char(' ') + unit + QLatin1Char(')');
    };
    // A text that is no number (NaN) counts as too small.
    if (stand->plotSize > kMaxPlotSizeMargin) {
        MessageBox(QStringLiteral("TAVRO plot size cannot exceed 1/100 acres")
                       + limitText(kMaxPlotSize),
                   Msg::Ok, this);
        stand->plotSize = kMaxPlotSize;
    }
    // Written as a negated >= on purpose of NaN: each comparison with NaN is false, so a plain
    // "less than" would let it pass, as the upper limit test above does.
    if (!(stand->plotSize >= kMinPlotSize)) {
        MessageBox(QStringLiteral("TAVRO plot size cannot be less than 1/300 acres")
                       + limitText(kMinPlotSize),
                   Msg::Ok, this);
        stand->plotSize = kMinPlotSize;
    }
    // Runs even when nothing was wrong, so the typed text is replaced by the size in the unit's
    // usual format.
    ShowPlotSize();
}

void CFormViewStand::FillUnitsCombo()
{
    QComboBox* combo = m_units;
    if (!combo)
        return;
    if (combo->count() == 0) {
        QStringList units;
        CTAVRO3DataStructs::GetAreaUnits(&units);
        // Unit entries are numbered from 1, leaving 0 for the separator. The fixed sizes use 100
        // to 300, and OnUnitsChange tells the kinds apart by these numbers.
        for (int i = 0; i < units.size(); ++i)
            combo->addItem(units[i], i + 1);
        combo->addItem(QStringLiteral("---------------"), 0);
        combo->addItem(QStringLiteral("1/100 acre"), 100);
        combo->addItem(QStringLiteral("1/200 acre"), 200);
        combo->addItem(QStringLiteral("1/250 acre"), 250);
        combo->addItem(QStringLiteral("1/300 acre"), 300);
        SetComboDroppedWidth(this, Id::PlotSizeUnits);
    }
    // Selects the unit in use, not the stand's size: after a choice of "1/200 acre" the box
    // returns to the unit, and the new size is seen in the field beside it.
    const QString unit = GetPlotSizeUnit();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(unit)) {
            combo->setCurrentIndex(i);
            break;
        }
}

// Handles two kinds of entry. "1/200 acre" sets the stand's size to 0.005 acres and is an edit; a
// unit is saved in the profile and changes how sizes are shown, leaving the record and the
// modified mark alone.
void CFormViewStand::OnUnitsChange()
{
    QComboBox* combo = m_units;
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!combo || !stand)
        return;
    const int data = combo->currentData().toInt();
    double fixed = 0;
    switch (data) {
    case 100: fixed = kStandardPlotSize; break;
    case 200: fixed = 0.005; break;
    case 250: fixed = 0.004; break;
    case 300: fixed = kMinPlotSize; break;
    default: break;
    }
    if (fixed > 0) {
        stand->plotSize = fixed;
        MarkModified();
    } else if (data > 0) {
        WriteProfileString(kScreen, kPlotSizeUnits, combo->currentText());
    }
    // Runs for the separator too, which changes nothing and is replaced by the current unit. It
    // comes before ShowPlotSize, and both read the unit from the profile just written.
    FillUnitsCombo();
    ShowPlotSize();
}

void CFormViewStand::OnSiteChange()
{
    QComboBox* combo = m_siteIndex;
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!combo || !stand)
        return;
    const int site = combo->currentData().toInt();
    // 0 is what an empty selection gives. Choosing the class the stand already has is not an edit.
    if (site != 0 && site != stand->siteClass) {
        stand->siteClass = site;
        MarkModified();
    }
}

void CFormViewStand::OnDeleteStand()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    if (MessageBox(QStringLiteral("Are you sure you want to delete this stand?"),
                   Msg::YesNo | Msg::IconQuestion, this)
        != Msg::IdYes)
        return;
    CTAVRO3DataStructs::DeleteStand(stand, true);
    CTAVRO3DataStructs* data = GetData();
    // The deleted record must not be used any more, so the view moves to the first stand left, or
    // to "+Add+" after the last one is deleted.
    SetCurrentStand(data && !data->stands.empty() ? data->stands.front().get() : nullptr);
    m_currentPlot.Clear();
    // The tabs hold addresses of records, the deleted one among them. They are dropped here and
    // built again by the refill below.
    if (m_standTabs)
        m_standTabs->DeleteAllItems();
    MarkModified();
    UpdateData(false);
}

// Returns the species with a seedling probability above 0 in at least one knowledgebase row. The
// order is that of the document's species list, and a species found in several knowledgebases
// still comes once.
std::vector<TAVRO3_SpeciesStruct*> CFormViewStand::QualifyingNewSeedlingSpecies() const
{
    std::vector<TAVRO3_SpeciesStruct*> species;
    const CTAVRO3DataStructs* data = GetData();
    if (!data)
        return species;
    // A set gathers the matches first, so the walk over the species list can settle order and
    // repetition. Rows without a species are skipped.
    QSet<const TAVRO3_SpeciesStruct*> withSeedlings;
    for (const auto& kb : data->knowledgebases)
        for (const auto& row : kb->rows)
            if (row->species && row->seedProb > 0)
                withSeedlings.insert(row->species);
    for (const auto& s : data->speciesList)
        if (withSeedlings.contains(s.get()))
            species.push_back(s.get());
    return species;
}

// Describes the chosen species in words, or says why there is nothing to choose from: no
// knowledgebases, or none with a qualifying species.
void CFormViewStand::ShowNewSeedlingSummary()
{
    const CTAVRO3DataStructs* data = GetData();
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!data || !stand)
        return;
    QString text;
    if (data->knowledgebases.empty()) {
        text = QStringLiteral("There are no knowledgebases defined for this file");
    } else {
        const std::vector<TAVRO3_SpeciesStruct*> qualifying = QualifyingNewSeedlingSpecies();
        if (qualifying.empty()) {
            text = QStringLiteral(
                "None of the knowledgebases have species that allow new seedling sources");
        } else {
            QStringList names;
            // Names a species only if it is both qualifying and chosen. One that the stand holds
            // but that no longer qualifies is left out of the text while it stays in the record.
            for (const TAVRO3_SpeciesStruct* s : qualifying)
                if (std::find(stand->newSeedlings.begin(), stand->newSeedlings.end(), s)
                    != stand->newSeedlings.end())
                    names.append(s->commonName);
            text = names.isEmpty() ? QStringLiteral("no species selected")
                                   : names.join(QStringLiteral(", "));
        }
    }
    SetDlgItemText(Id::NewSeedlingSummary, text);
}

void CFormViewStand::OnNewSeedlingSpecies()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    CDialogStandNewSeed dlg(this);
    dlg.m_species = QualifyingNewSeedlingSpecies();
    // Ticks the species the stand already has. The ticks are keyed by the species' record, which
    // is how they are read back after the dialog.
    for (TAVRO3_SpeciesStruct* s : dlg.m_species)
        if (std::find(stand->newSeedlings.begin(), stand->newSeedlings.end(), s)
            != stand->newSeedlings.end())
            dlg.m_ticks.insert(s, true);
    if (dlg.DoModal() != IDOK)
        return;
    // The stand may have gone while the dialog was open.
    stand = GetCurrentStand();
    CTAVRO3DataStructs* data = GetData();
    if (!stand || !data) {
        UpdateData(false);
        return;
    }
    // Built anew from the document's present species list, so the stand gets pointers to species
    // that list holds, in its order. A species without a tick, including one the dialog did not
    // offer, is dropped.
    stand->newSeedlings.clear();
    for (const auto& s : data->speciesList)
        if (dlg.m_ticks.value(s.get(), false))
            stand->newSeedlings.push_back(s.get());
    MarkModified();
    UpdateData(false);
}

void CFormViewStand::OnInnerTabChange()
{
    if (!m_innerTabs)
        return;
    // An index other than 1, such as -1 for no tab, counts as the first tab, so m_innerTab is 0 or
    // 1.
    m_innerTab = m_innerTabs->currentIndex() == 1 ? 1 : 0;
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Grid columns

QSize CFormViewStand::minimumSizeHint() const
{
    // The base class counts a wrapping text with a fixed number of lines. The height missing at
    // the narrowest width is added here, so the text is not cut off in a small window.
    QSize size = CTAVRO3FormView::minimumSizeHint();
    // Wrapped lines beyond those the minimum counts, at the narrowest width;
    // item: a layout item laid out once, and the height the minimum counts.
    auto extra = [&](QLayoutItem* item, int counted) {
        // A width of 0 means the item has not been laid out yet, so there is nothing to measure
        // from.
        if (!item || !item->hasHeightForWidth() || item->geometry().width() <= 0)
            return 0;
        // Takes what surrounds the item now off the minimum width. In a view 900 wide with an item
        // of 860, a minimum of 600 leaves it 560.
        const int narrowest = size.width() - (width() - item->geometry().width());
        // If the text needs 45 at that width and 30 is counted, 15 is added; if it needs less than
        // counted, nothing is taken away.
        return std::max(0, item->heightForWidth(narrowest) - counted);
    };
    if (QWidget* intro = GetDlgItem(Id::Intro); intro && layout())
        if (QLayoutItem* item = layout()->itemAt(layout()->indexOf(intro)))
            size.rheight() += extra(item, intro->minimumHeight());
    // Page 0 is the one the stands share, so the header counts only while a stand is shown.
    QWidget* page = m_standTabs && GetCurrentStand() ? m_standTabs->Page(0) : nullptr;
    if (QLayoutItem* header = page && page->layout() ? page->layout()->itemAt(0) : nullptr)
        size.rheight() += extra(header, header->minimumSize().height());
    return size;
}

// Fits the stretching column of each grid to the width available. UpdateControls also calls it
// after a refill, and the sizes passed are not used, since the widths come from the grids
// themselves.
void CFormViewStand::OnSize(int cx, int cy)
{
    (void)cx;
    (void)cy;
    // The layout places the controls; the grids' columns follow their widths.
    if (!GetCurrentStand())
        return;
    // Column 5 takes up the spare width; the count test makes sure it exists, as the grid may not
    // have been filled yet.
    if (m_tallyGrid && m_tallyGrid->GetColumnCount() > 5)
        FitColumnKeepingText(m_tallyGrid, 5, 50);
    if (m_treatmentGrid && m_treatmentGrid->GetColumnCount() > 1) {
        // With treatment rows the first column takes the spare width but keeps room for its text;
        // without them the columns are simply spread over the grid.
        if (m_treatmentGrid->GetRowCount() > 1)
            FitColumnKeepingText(m_treatmentGrid, 0, 50);
        else
            m_treatmentGrid->ExpandToFit();
    }
}
