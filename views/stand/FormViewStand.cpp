#include "views/stand/FormViewStand.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "model/PlotSize.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/Resources.h"
#include "views/common/ViewControls.h"
#include "views/stand/DialogStandNewSeed.h"
#include "views/stand/StandPages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

const QString kScreen = QStringLiteral("screen");
const QString kPlotSizeUnits = QStringLiteral("plot size units");
const QString kAcres = QStringLiteral("acres");
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
constexpr double kMaxPlotSize = kStandardPlotSize;
// A typed size up to this passes without a message (the run takes it as
// the standard plot).
constexpr double kMaxPlotSizeMargin = 0.0105;
constexpr double kMinPlotSize = kSmallestPlotSize;

// Ids of the controls shown with a stand, on either inner tab, and on "+Add+".
const int kStandIds[] = {1013, 1012, 1043, 1006, 1178, 1089, 1016, 1090, 1091,
                         1092, 1014, 1015, 1123, 1132, 1131, 1011};
const int kPlotDataIds[] = {1035, 1034, 1042, 1021, 1022, 1007};
const int kTreatmentIds[] = {1149, 1151, 1150, 1152, 1008};
const int kTreatmentButtonIds[] = {1149, 1151, 1150, 1152};
const int kCreateIds[] = {1036, 1037, 1038, 1040, 1080, 1041, 1039};

}  // namespace

CFormViewStand::CFormViewStand(QWidget* parent)
    : CTAVRO3FormView(ViewLayout(Res::IDD_STAND_FORM), parent)
{
    m_helpFile = QStringLiteral("Stand Data.pdf");
    m_introText = QStringLiteral("This module is used to enter stand data.  ")
                  + QStringLiteral("The stands are listed across the top as separate tabs.  ")
                  + QStringLiteral("Plus there is an additional tab, labeled \u201C+Add+\u201D, "
                                   "for creating new stands.  ")
                  + QStringLiteral("Use the <F1> key for help using this module.  ");
    m_plotSizeUnit = GetProfileString(kScreen, kPlotSizeUnits, kAcres);
    if (auto* intro = qobject_cast<QLabel*>(GetDlgItem(1009))) {
        intro->setWordWrap(true);
        intro->setTextFormat(Qt::PlainText);
    }
    if (auto* summary = qobject_cast<QLabel*>(GetDlgItem(1131)))
        summary->setTextFormat(Qt::PlainText);
    for (int id : {1013, 1006, 1089, 1091, 1014, 1035})
        if (QWidget* label = GetDlgItem(id))
            label->adjustSize();
    if (auto* date = qobject_cast<QDateEdit*>(GetDlgItem(1178)))
        connect(date, &QDateEdit::dateChanged, this, [this] { OnTallyDateChange(); });
    if (QWidget* plotSize = GetDlgItem(1016))
        plotSize->installEventFilter(this);
    m_standTabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(1010));
    m_innerTabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(1011));
    m_tallyGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(1007));
    m_treatmentGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(1008));
    m_sourceGrid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(1041));
    if (m_tallyGrid)
        m_tallyGrid->installEventFilter(this);
}

CFormViewStand::~CFormViewStand()
{
    FreeImportData();
}

CTAVRO3DataStructs* CFormViewStand::GetData() const
{
    return GetDocument() ? GetDocument()->GetData() : nullptr;
}

TAVRO3_StandStruct* CFormViewStand::GetCurrentStand() const
{
    return m_currentStand.Get(GetData());
}

TAVRO3_PlotStruct* CFormViewStand::GetCurrentPlot() const
{
    return m_currentPlot.GetIn(GetData(), GetCurrentStand());
}

void CFormViewStand::SetCurrentStand(TAVRO3_StandStruct* stand)
{
    if (stand)
        m_currentStand.Set(stand);
    else
        m_currentStand.Clear();
}

void CFormViewStand::MarkModified()
{
    // An edit may change rows the tally grid shows: its next fill checks them all.
    m_tallyRows.stand = nullptr;
    if (GetDocument())
        GetDocument()->SetModified(QStringLiteral("DAT"), true);
}

void CFormViewStand::SetMessageText(const QString& text)
{
    // A module view the switcher has hidden keeps out of the pane.
    if (isHidden())
        return;
    if (auto* frame = qobject_cast<CFrameWnd*>(window()))
        frame->SetMessageText(text);
}

void CFormViewStand::OnInitialUpdate()
{
    CTAVRO3FormView::OnInitialUpdate();
    SetDlgItemText(1123, QStringLiteral("Potential Regeneration from New Seedling Establishment"));
}

// ---------------------------------------------------------------------------
// Refill

void CFormViewStand::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate)
        return;
    const QScopedValueRollback loading(m_loading, true);
    SetDlgItemText(1009, m_introText);
    FillStandTabs();
    if (TAVRO3_StandStruct* stand = GetCurrentStand()) {
        SetDlgItemText(1012, stand->name);
        SetDlgItemText(1015, stand->description);
        if (auto* date = qobject_cast<QDateEdit*>(GetDlgItem(1178))) {
            // The file keeps the date as "MM/dd/yyyy" whatever the user's
            // locale; a text that is no such date shows today's date.
            const QDate tally = QDate::fromString(stand->tallyDate.trimmed(), kDateFormat);
            date->setDate(tally.isValid() ? tally : Today());
        }
        ShowNewSeedlingSummary();
        if (m_innerTabs && m_innerTabs->count() == 0) {
            m_innerTabs->InsertItem(0, QStringLiteral("Plot Data"));
            m_innerTabs->InsertItem(1, QStringLiteral("Treatments"));
        }
        if (m_innerTabs)
            m_innerTabs->setCurrentIndex(m_innerTab);
        if (!GetCurrentPlot()) {
            // A shown stand always has a current plot; making its first plot
            // is no edit of the user's.
            if (stand->plots.empty())
                CTAVRO3DataStructs::NewPlot(stand);
            m_currentPlot.Set(stand->plots.front().get());
        }
        // The header shows the stand's own plot size and site class on
        // either inner tab.
        ShowPlotSize();
        FillUnitsCombo();
        if (auto* site = qobject_cast<QComboBox*>(GetDlgItem(1092))) {
            if (site->count() == 0) {
                site->addItem(QStringLiteral("low"), 1);
                site->addItem(QStringLiteral("medium"), 2);
                site->addItem(QStringLiteral("high"), 3);
                SetComboDroppedWidth(this, 1092);
            }
            if (stand->siteClass >= 1 && stand->siteClass <= 3)
                site->setCurrentIndex(stand->siteClass - 1);
        }
        if (m_innerTab == 0) {
            FillPlotCombo();
            FillTallyGrid();
        } else {
            FillTreatmentGrid();
        }
    } else {
        int radio = 0;
        for (int id : {1036, 1037, 1038}) {
            if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
                b->setChecked(radio == m_createChoice);
            ++radio;
        }
        FillSourceGrid();
    }
    UpdateControls();
}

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
            m_standTabs->SetItemData(i, intptr_t(stand));
            m_standTabs->setTabText(i, stand->name);
        } else {
            m_standTabs->InsertItem(i, stand->name, intptr_t(stand));
        }
    }
    const QString add = QStringLiteral("+Add+");
    if (stands < m_standTabs->count()) {
        m_standTabs->SetItemData(stands, 0);
        m_standTabs->setTabText(stands, add);
    } else {
        m_standTabs->InsertItem(stands, add, 0);
    }
    while (m_standTabs->count() > stands + 1)
        m_standTabs->removeTab(m_standTabs->count() - 1);
    const auto current = intptr_t(GetCurrentStand());
    const int shown = m_standTabs->currentIndex();
    if (shown >= 0 && m_standTabs->GetItemData(shown) == current)
        return;
    for (int i = 0; i < m_standTabs->count(); ++i)
        if (m_standTabs->GetItemData(i) == current) {
            m_standTabs->setCurrentIndex(i);
            break;
        }
}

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
    if (QWidget* w = GetDlgItem(1021))
        w->setEnabled(m_tallyGrid && m_tallyGrid->IsValid(m_tallyGrid->GetFocusCell()));
    const bool treatmentRows = m_treatmentGrid && m_treatmentGrid->GetRowCount() > 1;
    for (int id : kTreatmentButtonIds)
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(treatmentRows);
    if (QWidget* w = GetDlgItem(1132))
        w->setEnabled(hasStand && !QualifyingNewSeedlingSpecies().empty());
    if (QWidget* w = GetDlgItem(1037))
        w->setEnabled(GetData() && !GetData()->stands.empty());
    if (QWidget* w = GetDlgItem(1040))
        w->setEnabled(m_createChoice == 2);
    OnSize(width(), height());
}

// ---------------------------------------------------------------------------
// Hints, notifications and commands

void CFormViewStand::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    CTAVRO3FormView::OnUpdate(sender, hint, arg);
    // The document may have changed anything the tally grid shows.
    m_tallyRows.stand = nullptr;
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
    UpdateData(false);
}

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

intptr_t CFormViewStand::OnNotify(int controlId, NMHDR* header)
{
    if (!header)
        return 0;
    const auto* grid = reinterpret_cast<const GRIDNOTIFY*>(header);
    switch (controlId) {
    case 1010:
        if (header->code == CTabCtrlPlus::kTabSelChange)
            OnStandTabChange();
        return 0;
    case 1011:
        if (header->code == CTabCtrlPlus::kTabSelChange)
            OnInnerTabChange();
        return 0;
    case 1007:
        if (header->code == GRIDN_ENDEDIT)
            OnEndEditTally(grid->row, grid->col);
        else if (header->code == GRIDN_FOCUSCHANGED && !m_loading)
            OnTallySelChange(grid->row, grid->col);
        return 0;
    case 1008:
        if (header->code == GRIDN_ENDEDIT)
            OnEndEditTreatment(grid->row, grid->col);
        return 0;
    case 1041:
        if (header->code == GRIDN_LBUTTONDBLCLK)
            OnSourceGridDblClick(grid->row);
        return 0;
    default:
        return 0;
    }
}

bool CFormViewStand::OnCommand(int controlId, int code)
{
    if (code == Cmd::EditChange) {
        if (m_loading)
            return true;
        if (controlId == 1012)
            OnNameChange();
        else if (controlId == 1015)
            OnDescriptionChange();
        else if (controlId == 1016)
            OnPlotSizeChange();
        return true;
    }
    if (code == Cmd::SelChange) {
        switch (controlId) {
        case 1090: OnUnitsChange(); return true;
        case 1092: OnSiteChange(); return true;
        case 1034: OnPlotComboChange(); return true;
        default: return false;
        }
    }
    if (code != Cmd::Clicked)
        return false;
    switch (controlId) {
    case 1043: OnDeleteStand(); return true;
    case 1132: OnNewSeedlingSpecies(); return true;
    case 1042: OnAddTallyRow(); return true;
    case 1021: OnDeleteTallyRow(); return true;
    case 1022: OnTallyForm(); return true;
    case 1149: OnClearTreatments(); return true;
    case 1151: OnQuickSetTreatments(); return true;
    case 1150: OnCopyTreatments(); return true;
    case 1152: OnTreatmentReport(); return true;
    case 1036:
    case 1037:
    case 1038: OnCreateChoice(controlId); return true;
    case 1080: OnExcelAccess(); return true;
    case 1039: OnCreateStand(); return true;
    default: return false;
    }
}

bool CFormViewStand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetDlgItem(1016) && event->type() == QEvent::FocusOut) {
        OnPlotSizeKillFocus();
        return false;
    }
    if (watched == m_tallyGrid
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Keys of the tally table win over the frame's accelerators
            // (Shift+Insert, Ctrl+Insert, Shift+Delete).
            const int k = key->key();
            const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
            const bool ours = (k == Qt::Key_Insert)
                              || (k == Qt::Key_Delete && mods != Qt::NoModifier)
                              || ((k == Qt::Key_Return || k == Qt::Key_Enter)
                                  && mods != Qt::NoModifier);
            if (ours && GetCurrentStand() && !m_tallyGrid->IsEditing()) {
                event->accept();
                return true;
            }
            return false;
        }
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
    auto* chosen = reinterpret_cast<TAVRO3_StandStruct*>(m_standTabs->GetItemData(index));
    // The tab's stand counts only while the data object still holds it.
    CStandRef chosenRef;
    chosenRef.Set(chosen);
    chosen = chosenRef.Get(GetData());
    if (chosen == GetCurrentStand())
        return;
    SetCurrentStand(chosen);
    m_currentPlot.Clear();
    SetMessageText(QString());
    UpdateData(false);
}

void CFormViewStand::OnNameChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    stand->name = GetDlgItemText(1012);
    if (m_standTabs)
        m_standTabs->setTabText(m_standTabs->currentIndex(), stand->name);
    MarkModified();
}

void CFormViewStand::OnDescriptionChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    stand->description = GetDlgItemText(1015);
    MarkModified();
}

void CFormViewStand::OnTallyDateChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    auto* date = qobject_cast<QDateEdit*>(GetDlgItem(1178));
    if (m_loading || !stand || !date)
        return;
    stand->tallyDate = date->date().toString(kDateFormat);
    MarkModified();
}

void CFormViewStand::ShowPlotSize()
{
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    const double value = CTAVRO3DataStructs::ConvertArea(stand->plotSize, kAcres, m_plotSizeUnit);
    m_plotSizeGuard = true;
    SetDlgItemText(1016,
                   FormatDouble(CTAVRO3DataStructs::GetAreaFormat(m_plotSizeUnit), value));
    m_plotSizeGuard = false;
}

void CFormViewStand::OnPlotSizeChange()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (m_plotSizeGuard || !stand)
        return;
    const QString text = GetDlgItemText(1016);
    stand->plotSize = text.isEmpty()
                          ? 0.01
                          : CTAVRO3DataStructs::ConvertArea(ParseDoublePrefix(text), m_plotSizeUnit,
                                                            kAcres);
    MarkModified();
}

void CFormViewStand::OnPlotSizeKillFocus()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    auto limitText = [this](double acres) {
        const double value = CTAVRO3DataStructs::ConvertArea(acres, kAcres, m_plotSizeUnit);
        return QStringLiteral(" (")
               + FormatDouble(CTAVRO3DataStructs::GetAreaFormat(m_plotSizeUnit), value)
               + QLatin1Char(' ') + m_plotSizeUnit + QLatin1Char(')');
    };
    // A text that is no number (NaN) counts as too small.
    if (stand->plotSize > kMaxPlotSizeMargin) {
        MessageBox(QStringLiteral("TAVRO plot size cannot exceed 1/100 acres")
                       + limitText(kMaxPlotSize),
                   Msg::Ok, this);
        stand->plotSize = kMaxPlotSize;
    }
    if (!(stand->plotSize >= kMinPlotSize)) {
        MessageBox(QStringLiteral("TAVRO plot size cannot be less than 1/300 acres")
                       + limitText(kMinPlotSize),
                   Msg::Ok, this);
        stand->plotSize = kMinPlotSize;
    }
    ShowPlotSize();
}

void CFormViewStand::FillUnitsCombo()
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1090));
    if (!combo)
        return;
    if (combo->count() == 0) {
        QStringList units;
        CTAVRO3DataStructs::GetAreaUnits(&units);
        for (int i = 0; i < units.size(); ++i)
            combo->addItem(units[i], i + 1);
        combo->addItem(QStringLiteral("---------------"), 0);
        combo->addItem(QStringLiteral("1/100 acre"), 100);
        combo->addItem(QStringLiteral("1/200 acre"), 200);
        combo->addItem(QStringLiteral("1/250 acre"), 250);
        combo->addItem(QStringLiteral("1/300 acre"), 300);
        SetComboDroppedWidth(this, 1090);
    }
    m_plotSizeUnit = GetProfileString(kScreen, kPlotSizeUnits, kAcres);
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(m_plotSizeUnit)) {
            combo->setCurrentIndex(i);
            break;
        }
}

void CFormViewStand::OnUnitsChange()
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1090));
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
        m_plotSizeUnit = combo->currentText();
        WriteProfileString(kScreen, kPlotSizeUnits, m_plotSizeUnit);
    }
    FillUnitsCombo();
    ShowPlotSize();
}

void CFormViewStand::OnSiteChange()
{
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(1092));
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!combo || !stand)
        return;
    const int site = combo->currentData().toInt();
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
    DeleteStandRecord(stand);
    CTAVRO3DataStructs* data = GetData();
    SetCurrentStand(data && !data->stands.empty() ? data->stands.front().get() : nullptr);
    m_currentPlot.Clear();
    if (m_standTabs)
        m_standTabs->DeleteAllItems();
    MarkModified();
    UpdateData(false);
}

std::vector<TAVRO3_SpeciesStruct*> CFormViewStand::QualifyingNewSeedlingSpecies() const
{
    std::vector<TAVRO3_SpeciesStruct*> species;
    const CTAVRO3DataStructs* data = GetData();
    if (!data)
        return species;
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
            for (const TAVRO3_SpeciesStruct* s : qualifying)
                if (std::find(stand->newSeedlings.begin(), stand->newSeedlings.end(), s)
                    != stand->newSeedlings.end())
                    names.append(s->commonName);
            text = names.isEmpty() ? QStringLiteral("no species selected")
                                   : names.join(QStringLiteral(", "));
        }
    }
    SetDlgItemText(1131, text);
}

void CFormViewStand::OnNewSeedlingSpecies()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    CDialogStandNewSeed dlg(this);
    dlg.m_species = QualifyingNewSeedlingSpecies();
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
    m_innerTab = m_innerTabs->currentIndex() == 1 ? 1 : 0;
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Layout

void CFormViewStand::OnSize(int cx, int cy)
{
    QWidget* intro = GetDlgItem(1009);
    if (!intro || !m_standTabs)
        return;
    const int introHeight = std::max(intro->heightForWidth(cx - 10), intro->fontMetrics().height());
    MoveDlgItem(this, 1009, 5, 5, cx - 10, introHeight);
    MoveDlgItem(this, 1010, 5, 5 + introHeight + 5, cx - 10, cy - introHeight - 15);
    const QRect page = GetTabCtrlDisplayRect(this, 1010).adjusted(5, 5, -5, -5);
    auto geo = [this](int id) {
        QWidget* w = GetDlgItem(id);
        return w ? w->geometry() : QRect();
    };
    auto widthOf = [&](int id) { return geo(id).width(); };

    if (GetCurrentStand()) {
        const int rowHeight = geo(1012).height();
        MoveDlgItem(this, 1013, page.left(), page.top() + 3, 0, 0);
        MoveDlgItem(this, 1043, page.right() + 1 - widthOf(1043), page.top(), 0, 0);
        const int pickerWidth = widthOf(1178);
        const int nameLeft = geo(1013).right() + 1 + 5;
        const int others = 10 + widthOf(1006) + 5 + pickerWidth + 10 + widthOf(1089) + 5
                           + widthOf(1016) + 5 + widthOf(1090) + 10 + widthOf(1091) + 5
                           + widthOf(1092);
        const int room = geo(1043).left() - 10 - nameLeft - others;
        int y = page.top();
        auto place = [&](int labelId, int controlId, int x, int top) {
            MoveDlgItem(this, labelId, x, top + 3, 0, 0);
            MoveDlgItem(this, controlId, geo(labelId).right() + 1 + 5, top, 0, 0);
            return geo(controlId).right() + 1;
        };
        if (room >= pickerWidth) {
            MoveDlgItem(this, 1012, nameLeft, y, std::min(room, 2 * pickerWidth), rowHeight);
            int x = place(1006, 1178, geo(1012).right() + 1 + 10, y);
            x = place(1089, 1016, x + 10, y);
            MoveDlgItem(this, 1090, x + 5, y, 0, 0);
            place(1091, 1092, geo(1090).right() + 1 + 10, y);
            y += std::max(rowHeight, geo(1043).height()) + 8;
        } else {
            // Twice the picker, narrower when the plot size would reach "Delete Stand".
            const int plotGroup = 15 + widthOf(1089) + 5 + widthOf(1016) + 5 + widthOf(1090);
            const int nameWidth = std::clamp(geo(1043).left() - 10 - nameLeft - plotGroup, 60,
                                             std::max(60, 2 * pickerWidth));
            MoveDlgItem(this, 1012, nameLeft, y, nameWidth, rowHeight);
            const int x = place(1089, 1016, geo(1012).right() + 1 + 15, y);
            MoveDlgItem(this, 1090, x + 5, y, 0, 0);
            y += std::max(rowHeight, geo(1043).height()) + 8;
            place(1006, 1178, page.left(), y);
            place(1091, 1092, geo(1089).left(), y);
            y += rowHeight + 8;
        }
        MoveDlgItem(this, 1014, page.left(), y + 3, 0, 0);
        const int descLeft = std::max(geo(1014).right() + 1 + 5, geo(1012).left());
        MoveDlgItem(this, 1015, descLeft, y, page.right() + 1 - 10 - descLeft, 0);
        y = geo(1015).bottom() + 1 + 8;
        const int captionHeight = GetDlgItemTextHeight(this, 1123);
        MoveDlgItem(this, 1132, page.left() + 15, y + captionHeight + 5, 0, 0);
        MoveDlgItem(this, 1131, geo(1132).right() + 1 + 10, geo(1132).top() + 4,
                    page.right() - 10 - (geo(1132).right() + 10), 0);
        MoveDlgItem(this, 1123, page.left(), y, page.width(),
                    captionHeight + 5 + geo(1132).height() + 8);
        y = geo(1123).bottom() + 1 + 10;
        MoveDlgItem(this, 1011, page.left(), y, page.width(), page.bottom() + 1 - y);

        const QRect inner = GetTabCtrlDisplayRect(this, 1011).adjusted(15, 10, -15, -15);
        // Plot Data: a row of controls, then the grid.
        MoveDlgItem(this, 1035, inner.left(), inner.top() + 3, 0, 0);
        MoveDlgItem(this, 1034, geo(1035).right() + 1 + 5, inner.top(), 0, 0);
        MoveDlgItem(this, 1042, geo(1034).right() + 1 + 10, inner.top(), 0, 0);
        MoveDlgItem(this, 1021, geo(1042).right() + 1 + 5, inner.top(), 0, 0);
        MoveDlgItem(this, 1022, geo(1021).right() + 1 + 15, inner.top(), 0, 0);
        const int gridTop = geo(1042).bottom() + 1 + 8;
        for (int id : {1007, 1008})
            MoveDlgItem(this, id, inner.left(), gridTop, inner.width(), inner.bottom() + 1 - gridTop);
        // Treatments: three buttons on the left, "Report" above the grid's right edge.
        MoveDlgItem(this, 1149, inner.left(), inner.top(), 0, 0);
        MoveDlgItem(this, 1151, geo(1149).right() + 1 + 5, inner.top(), 0, 0);
        MoveDlgItem(this, 1150, geo(1151).right() + 1 + 5, inner.top(), 0, 0);
        MoveDlgItem(this, 1152, inner.right() + 1 - widthOf(1152), inner.top(), 0, 0);
        if (m_tallyGrid && m_tallyGrid->GetColumnCount() > 5)
            m_tallyGrid->FitColumnToClient(5, 50);
        if (m_treatmentGrid && m_treatmentGrid->GetColumnCount() > 1) {
            if (m_treatmentGrid->GetRowCount() > 1)
                m_treatmentGrid->FitColumnToClient(0, 50);
            else
                m_treatmentGrid->ExpandToFit();
        }
    } else {
        MoveDlgItem(this, 1039, page.right() + 1 - widthOf(1039), page.top(), 0, 0);
        MoveDlgItem(this, 1036, page.left(), page.top(), 0, 0);
        MoveDlgItem(this, 1037, page.left(), geo(1036).bottom() + 1 + 5, 0, 0);
        MoveDlgItem(this, 1038, page.left(), geo(1037).bottom() + 1 + 5, 0, 0);
        MoveDlgItem(this, 1080, page.right() + 1 - widthOf(1080), geo(1038).top(), 0, 0);
        const int pathLeft = geo(1038).right() + 1 + 5;
        MoveDlgItem(this, 1040, pathLeft, geo(1038).top(), geo(1080).left() - 5 - pathLeft, 0);
        const int top = geo(1038).bottom() + 1 + 5;
        MoveDlgItem(this, 1041, page.left() + 10, top, page.width() - 20,
                    page.bottom() + 1 - 10 - top);
    }
}
