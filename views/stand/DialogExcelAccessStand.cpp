/*
 * Runs a three-tab dialog that writes an empty data-entry file, explains how to fill it, and
 * imports the filled file with a preview of its stands. The handlers for tabs, file and options
 * change members such as m_step, m_filePath and m_standMode, then call UpdateData(false), and
 * DoDataExchange redraws the page from those members. Importing happens as soon as a file is
 * picked on the last tab, while the empty file is written only when the dialog is accepted. The
 * stand list and the preview both read the import data object, which a tab change discards.
 */
#include "views/stand/DialogExcelAccessStand.h"

#include "exchange/dataentry/DataEntryLayout.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/ProblemsBox.h"
#include "platform/Profile.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SplitterCtrl.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace Id = Res::ExcelAccessDlg;

namespace {

const QString kPlacementEntry = QStringLiteral("Excel/Access Stand Dialog");
const QString kSection = QStringLiteral("screen");
const QString kModeKey = QStringLiteral("Excel/Access Stand Dialog mode");
const QString kExtensionKey = QStringLiteral("Excel/Access Stand Dialog file extension");
const QString kMultiKey = QStringLiteral("Excel/Access Stand Dialog multi stands");
const QString kUnitsKey = QStringLiteral("plot size units");
// The list row with this text carries no stand address, so selecting it shows the warnings instead
// of a plot table.
const QString kWarningsEntry = QStringLiteral("~~~ WARNINGS ~~~");

// The file types a data-entry file can have, in the order the filter rotates
// through them.
struct FileKind
{
    const char* extension;
    const char* filter;
};
// Each filter is a description and a pattern, both closed by a bar, so entries can be joined in
// any order; FileFilter adds the bar that ends the whole list.
constexpr FileKind kFileKinds[] = {
    {"xlsx", "Excel spreadsheet files (*.xlsx)|*.xlsx|"},
    {"mdb", "Access database files (*.mdb)|*.mdb|"},
    {"sqlite", "SQLite database files (*.sqlite)|*.sqlite|"},
};

// Ignores case, so "XLSX" gives 0 and "mdb" gives 1. The -1 for an unknown type makes OnInitDialog
// fall back to xlsx, and FileFilter clamps it to the first entry.
int FileKindIndex(const QString& type)
{
    for (int i = 0; i < int(std::size(kFileKinds)); ++i)
        if (type.compare(QLatin1String(kFileKinds[i].extension), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Together with IsDatabase this picks the template writer in DoDataExchange. A new entry in
// kFileKinds must also be accepted by one of the two, or choosing it fails the save.
bool IsWorkbook(const QString& type)
{
    return type.compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
}

bool IsDatabase(const QString& type)
{
    return type.compare(QStringLiteral("mdb"), Qt::CaseInsensitive) == 0
           || type.compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0;
}

// The pieces hold curly quotes outside ASCII, so DoDataExchange joins them with fromUtf8. Each
// sentence carries its own trailing spaces, and "\n\n" pieces separate the paragraphs.
const char* const kStep2Parts[] = {
    "There are many ways for you to enter data into the empty file.  ",
    "You can enter their numbers manually, either on your computer or on some hand-held device.  ",
    "You could cut-and-paste them from another file.  ",
    "Or you may have an external program that will fill the file with your data.  ",
    "\n\n",
    "When you have your data in the file return to this dialog and use the 'Import data from a "
    "file' tab to import your data.  ",
    "\n\n",
    "There will be a 'Stand' worksheet/table where you can enter the stand name, description and "
    "other information.  ",
    "For multiple stand files, enter the information for each stand.  ",
    "For multiple stand files, you must also enter a unique index in the STAND column.  ",
    "The \u2018Plots\u2019 table will also have a STAND column for the stand index so the plots "
    "will be assigned to the correct stand.  ",
    "\n\n",
    "The plot size is assumed to be 1/100 acre.  ",
    "If the plots are a different size you must enter the correct plot size in the 'Stand' "
    "worksheet/table.  ",
    "You can choose the units for the plot size in the \u2018Step 1\u2019 tab.  ",
    "\n\n",
    "The \u2018Stand\u2019 worksheet will also have a place to enter the plot count.  ",
    "Normally you won\u2019t need this because the plots are entered in the \u2018Plots\u2019 "
    "table.  ",
    "However, if you have inventoried a stand with empty plots (without species observations) "
    "there is no way to enter them into the Plots table (because they have no data).  ",
    "In that case, you must enter the true plot count in the \u2018Stands\u2019 worksheet.  ",
    "\n\n",
    "There will be a 'Plots' worksheet/table where most of your data goes.  ",
    "The layout is similar to the stand entry screen in this program.  ",
    "For multiple stand files there will be a STAND column for the stand index.  ",
    "This is how the plots are matched to the correct stand listed in the \u2018Stand\u2019 "
    "worksheet/table.  ",
    "If you have inventoried stands with empty plots (without species observations) there is no "
    "way to enter them into the Plots table (because they have no data). In that case, you must "
    "enter the true plot count in the \u2018Stands\u2019 worksheet.  ",
    "\n\n",
    "The \u2018SPECIES\u2019 worksheet contains the species list, along with the codes for the "
    "species.  ",
    "The species codes columns will be populated from the species list in the \u201cSpecies "
    "codes\u201d module.  ",
    "When you enter data in the \u2018Plots\u2019 worksheet, the TAVRO-3 program must match the "
    "codes with a species.  ",
    "It will look up the species code in the \u2018SPECIES\u2019 table. You can change species "
    "codes if it becomes necessary while you\u2019re entering data.  ",
    "\n\n",
};

// Puts a long text where it stood in its page's layout inside a frameless
// area that scrolls it, the text as wide as the area; name: the area's for a
// screen reader (it is a Tab stop, to scroll from the keyboard).
void ScrollText(QWidget* label, const QString& name)
{
    // Without a label, or with a page that has no layout, there is no place to swap the area into,
    // and the text stays as it was.
    QWidget* page = label ? label->parentWidget() : nullptr;
    if (!page || !page->layout())
        return;
    auto* area = new QScrollArea(page);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAccessibleName(name);
    // replaceWidget hands back the layout item that held the label, and the caller must free it.
    // The label itself survives and is moved into the holder below.
    delete page->layout()->replaceWidget(label, area);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label);
    // The stretch takes up spare height, so a short text stays at the top of the area instead of
    // being centred in it.
    column->addStretch(1);
    // Comes after the holder has its layout, as QScrollArea requires for the content to show. The
    // area owns the holder from here on, and the label with it.
    area->setWidget(holder);
}

}  // namespace

CDialogExcelAccessStand::CDialogExcelAccessStand(QWidget* parent)
    : CResizableDialog(Res::IDD_EXCEL_ACCESS_STAND, kPlacementEntry,
                       QStringLiteral("DialogExcelAccess.pdf"), QSize(500, 400), parent)
{
    m_introText = QStringLiteral(
        "Importing data is a three step process.  "
        "The first step is to create an empty Access or Excel file using this dialog.  "
        "The second step is for you to populate the empty file with your data.  "
        "The third step is to return to this dialog and import your data.  ");
}

CDialogExcelAccessStand::~CDialogExcelAccessStand() = default;

// Restores the saved choices into members first, then prepares and connects the controls, and lets
// the base class run after that. Stored values are checked here because later code branches on
// them without checking again.
bool CDialogExcelAccessStand::OnInitDialog()
{
    // A stored step outside 0 to 2 matches no tab, so it falls back to creating an empty file.
    m_step = GetProfileInt(kSection, kModeKey, 0);
    if (m_step < 0 || m_step > 2)
        m_step = 0;
    // DestroyWindow saves whatever suffix the last chosen file had, so the value read back may be
    // one that kFileKinds doesn't list.
    m_fileType = GetProfileString(kSection, kExtensionKey, QStringLiteral("xlsx"));
    if (FileKindIndex(m_fileType) < 0)
        m_fileType = QStringLiteral("xlsx");
    // Only a stored 1 means multiple stands; a 0, a 7 or a missing entry means a single stand.
    m_standMode = GetProfileInt(kSection, kMultiKey, 0) == 1 ? 1 : 0;
    m_plotSizeUnits = GetProfileString(kSection, kUnitsKey, QStringLiteral("acres"));
    // No path is remembered between runs, so the user has to pick a file before OK can succeed.
    m_filePath.clear();
    // QLabel otherwise guesses whether a text is rich text; plain text keeps the "\n\n" paragraph
    // breaks as line breaks.
    for (int id : {Id::Intro, Id::StepText, Id::Notes, Id::Step2Text})
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
            label->setTextFormat(Qt::PlainText);
    // The three tabs share the width; the dialog is never narrower than
    // their full texts.
    if (auto* tabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Id::Steps))) {
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideRight);
    }
    // A path is shown letter for letter, even when a folder name contains something that looks
    // like markup.
    if (auto* path = qobject_cast<QLabel*>(GetDlgItem(Id::Path)))
        path->setTextFormat(Qt::PlainText);
    // These two are looked up by hand before ConnectControls, which uses the members and skips a
    // null one. The tabs, preview and splitter are bound in DoDataExchange instead.
    m_units = qobject_cast<QComboBox*>(GetDlgItem(Id::Units));
    m_tables = qobject_cast<QListWidget*>(GetDlgItem(Id::Tables));
    // The label keeps its id after it moves into the area, and ShowDlgItem relies on finding the
    // area among its parents.
    ScrollText(GetDlgItem(Id::Notes), tr("Notes"));
    ScrollText(GetDlgItem(Id::Step2Text), tr("Step 2"));
    ConnectControls();
    CResizableDialog::OnInitDialog();
    // m_tabs is bound by DoDataExchange rather than by the lookup above, so the test covers a tab
    // control that isn't bound yet.
    if (m_tabs && layout()) {
        const QMargins margins = layout()->contentsMargins();
        // For example, a tab row needing 620 with margins of 9 on both sides asks for 638; a
        // minimum width already larger than that is kept.
        setMinimumWidth(std::max(minimumWidth(), m_tabs->RowWidthNeeded() + margins.left() + margins.right()));
    }
    return true;
}

// Looks the widgets up by id and skips those the form lacks. It must run after m_units and
// m_tables are set, or their signals stay unconnected.
void CDialogExcelAccessStand::ConnectControls()
{
    if (auto* file = qobject_cast<QAbstractButton*>(GetDlgItem(Id::File)))
        ConnectControl(file, &QAbstractButton::clicked, this,
                       &CDialogExcelAccessStand::OnFileButton);
    for (int id : {Id::SingleStand, Id::MultipleStands})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this, [this, id] {
                // The id is captured by value because the loop variable is gone by the time of the
                // click. The refresh after it rewrites the step 1 notes for the new mode.
                m_standMode = id == Id::MultipleStands ? 1 : 0;
                UpdateData(false);
            });
    // QComboBox emits activated only for a choice by the user, so setting the index in
    // DoDataExchange doesn't come back here and start another refresh.
    if (m_units)
        ConnectControl(m_units, &QComboBox::activated, this,
                       &CDialogExcelAccessStand::OnSelchangeUnits);
    if (m_tables) {
        ConnectControl(m_tables, &QListWidget::currentRowChanged, this,
                       &CDialogExcelAccessStand::OnSelchangeStandList);
        // A click on the row that is already current emits no currentRowChanged, so this second
        // connection lets such a click show the preview again.
        ConnectControl(m_tables, &QListWidget::itemClicked, this,
                       &CDialogExcelAccessStand::OnSelchangeStandList);
    }
    if (auto* tabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Id::Steps)))
        ConnectControl(tabs, &CTabCtrlPlus::tabSelected, this,
                       &CDialogExcelAccessStand::OnSelchangeTab);
    if (auto* splitter = qobject_cast<CSplitterCtrl*>(GetDlgItem(Id::Splitter)))
        ConnectControl(splitter, &CSplitterCtrl::moved, this,
                       &CDialogExcelAccessStand::OnSplitterMoved);
}

// The plot size units are missing here because OnSelchangeUnits stores them at the moment they
// change. These values are saved however the dialog was closed.
bool CDialogExcelAccessStand::DestroyWindow()
{
    WriteProfileInt(kSection, kModeKey, m_step);
    WriteProfileString(kSection, kExtensionKey, m_fileType);
    WriteProfileInt(kSection, kMultiKey, m_standMode);
    return CResizableDialog::DestroyWindow();
}

// Visibility and enabling are set separately, so a control can be shown greyed out, as the step 1
// options are before a file is chosen.
void CDialogExcelAccessStand::ShowDlgItem(int id, bool visible, bool enabled)
{
    // For a text moved by ScrollText the climb goes from the label through its holder and the
    // viewport to the area. For other controls it ends at the dialog without touching anything.
    if (QWidget* w = GetDlgItem(id)) {
        w->setVisible(visible);
        w->setEnabled(enabled);
        // A long text shows and hides with the area that scrolls it.
        for (QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->setVisible(visible);
                break;
            }
    }
}

// Called on each refresh, but it inserts the tabs only while the control is empty. After that it
// just selects the tab for m_step.
void CDialogExcelAccessStand::SetUpTabs()
{
    if (!m_tabs)
        return;
    if (m_tabs->count() == 0) {
        // Each step's tab holds its number.
        const QStringList titles = Lay::TabTitles(*Res::Dialog(Res::IDD_EXCEL_ACCESS_STAND), Id::Steps);
        for (int i = 0; i < titles.size(); ++i)
            m_tabs->InsertItem(i, titles[i], i);
    }
    // Matches on the step number stored with the tab, not on its position, which is also how
    // OnSelchangeTab reads the step back.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->GetItemData(i) == m_step)
            m_tabs->setCurrentIndex(i);
}

// Builds the notes from up to two parts: one warning about missing species codes, and the
// instructions for the file, which appear once a file is chosen.
QString CDialogExcelAccessStand::Step1Notes() const
{
    QString notes;
    // Without document data both flags are false, which gives the same warning as a document with
    // no codes at all.
    const bool mnemonics = m_pDocData && !m_pDocData->speciesByMnemonic.isEmpty();
    const bool numerics = m_pDocData && !m_pDocData->speciesByNumericCode.isEmpty();
    if (!mnemonics && !numerics)
        notes += QStringLiteral(
            "WARNING: There are no mnemonic or numeric species codes defined.  Any species codes "
            "in the file must be a PLANTS database symbol.  If you wish to use species codes, you "
            "should go to the 'Species Codes' module define some codes for species.  \n\n");
    else if (!mnemonics)
        notes += QStringLiteral(
            "WARNING: There are no mnemonic species codes defined.  Any species codes in the file "
            "must be a defined numeric code or a PLANTS database symbol.  If you wish to use "
            "mnemonic species codes, you should go to the 'Species Codes' module define some "
            "codes for species.  \n\n");
    else if (!numerics)
        notes += QStringLiteral(
            "WARNING: There are no numeric species codes defined.  Any species codes in the file "
            "must be a defined mnemonic code or a PLANTS database symbol.  If you wish to use "
            "numeric species codes, you should go to the 'Species Codes' module define some "
            "codes for species.  \n\n");
    // The instructions describe a file about to be written, so until a path is set only the
    // species code warning, if there is one, is returned.
    if (m_filePath.isEmpty())
        return notes;
    const QString worksheet = QStringLiteral("worksheet");
    notes += (m_standMode == 1 ? QStringLiteral("You are creating a file for multiple stands.  ")
                               : QStringLiteral("You are creating a file for a single stand.  "))
             + StandInstruction(m_standMode == 1, worksheet) + QStringLiteral("  \n\n");
    notes += PlotSizeInstruction(m_plotSizeUnits, worksheet) + QStringLiteral("  \n\n");
    return notes;
}

// Saving checks that a file is chosen and, in step 1 of the process, writes it; loading redraws
// the whole page from the members. Fail tells the framework that the save did not succeed, so each
// path that calls it returns straight away.
void CDialogExcelAccessStand::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, Id::Steps, m_tabs);
    DDX_Control(pDX, Id::Preview, m_preview);
    DDX_Control(pDX, Id::Splitter, m_splitter);
    if (pDX->m_bSaveAndValidate) {
        // The radio index runs from SingleStand at 0 to MultipleStands at 1; the next line turns
        // any value other than 1 into single.
        DDX_Radio(pDX, Id::SingleStand, m_standMode);
        m_standMode = m_standMode == 1 ? 1 : 0;
        if (m_filePath.isEmpty()) {
            // The message quotes the button's present caption, so it names 'Empty File' on the
            // first tab and 'Input File' on the last.
            MessageBox(QStringLiteral("Use the '") + GetDlgItemText(Id::File)
                           + QStringLiteral("' button to select a file"),
                       Msg::Ok, this);
            // Names the control the failure belongs to, and so has to come before Fail.
            pDX->PrepareCtrl(Id::File);
            pDX->Fail();
            return;
        }
        // On the import tab a non-empty path is enough: OnFileButton has already read the file and
        // clears the path when that fails.
        if (m_step != 0)
            return;
        CWaitCursor wait;
        QString error;
        bool written = false;
        if (IsWorkbook(m_fileType))
            written = WriteExcelTemplate(&error);
        else if (IsDatabase(m_fileType))
            written = WriteAccessTemplate(&error);
        else {
            // The type is the suffix of the chosen file, so it can be something neither writer
            // handles, such as "csv"; nothing is written then.
            pDX->Fail();
            return;
        }
        if (written) {
            // Opens the new file straight away so that the user can begin to fill it in.
            Shell()->Open(m_filePath);
            return;
        }
        // The writer leaves its reason in error; when it gives none, the save still fails but no
        // message appears.
        if (!error.isEmpty())
            MessageBox(error, Msg::Ok, this);
        pDX->Fail();
        return;
    }

    // Needs m_tabs, which the DDX_Control call above has bound.
    SetUpTabs();
    const bool haveFile = !m_filePath.isEmpty();
    SetDlgItemText(Id::File,
                   m_step == 2 ? QStringLiteral("Input File") : QStringLiteral("Empty File"));
    SetDlgItemText(Id::Path, haveFile ? m_filePath : QStringLiteral("<--- press to select a file"));
    // The options show on the first tab even without a file, but can't be changed until one is
    // chosen.
    for (int id : {Id::SingleStand, Id::MultipleStands, Id::UnitsLabel, Id::Units})
        ShowDlgItem(id, m_step == 0, haveFile);
    ShowDlgItem(Id::Notes, m_step == 0);
    ShowDlgItem(Id::Step2Text, m_step == 1);
    ShowDlgItem(Id::File, m_step != 1);
    ShowDlgItem(Id::Path, m_step != 1);
    // OK keeps its place on the middle tab but is disabled there, in line with OnOK, which returns
    // at once for that step.
    ShowDlgItem(IDOK, true, m_step != 1);
    // Without import data the list and the preview are visible but disabled, and hold only a
    // placeholder row and a hint.
    ShowDlgItem(Id::Tables, m_step == 2, GetImportData() != nullptr);
    ShowDlgItem(Id::Splitter, m_step == 2);
    ShowDlgItem(Id::Preview, m_step == 2, GetImportData() != nullptr);

    if (m_step == 0) {
        m_stepText = QStringLiteral(
            "Select the options for the empty file.  "
            "The report will provide instructions for populating the file with your data.  ");
        if (QComboBox* units = m_units) {
            // The names are loaded once, and the drop-down width is set after them because it
            // depends on the texts.
            if (units->count() == 0) {
                QStringList names;
                CTAVRO3DataStructs::GetAreaUnits(&names);
                units->addItems(names);
                SetComboDroppedWidth(this, Id::Units);
            }
            // Units that the list doesn't contain give -1, which leaves the box with no selection;
            // m_plotSizeUnits keeps its value.
            units->setCurrentIndex(units->findText(m_plotSizeUnits));
        }
        SetDlgItemText(Id::Notes, Step1Notes());
    } else if (m_step == 1) {
        m_stepText = QStringLiteral(
            "Step 2 is for you to populate the empty file with your data.  "
            "If you have not already done so, go to the 'Create an empty file' tab a set up your "
            "data file.  ");
        // The text doesn't depend on any choice, so it is joined on the first visit and reused
        // afterwards.
        if (m_step2Text.isEmpty())
            for (const char* part : kStep2Parts)
                m_step2Text += QString::fromUtf8(part);
        SetDlgItemText(Id::Step2Text, m_step2Text);
    } else {
        m_stepText = QStringLiteral(
            "This screen will allow you to see the how the data will be imported.  "
            "Check to make sure the plots are going into the correct stands, and that the plot "
            "data is correct.  ");
        // The list is refilled on each refresh of this tab, so a refresh also moves the selection
        // back to its starting row.
        FillStandList();
    }
    SetDlgItemText(Id::Intro, m_introText);
    SetDlgItemText(Id::StepText, m_stepText);
    DDX_Radio(pDX, Id::SingleStand, m_standMode);
}

void CDialogExcelAccessStand::OnOK()
{
    // The populate tab has nothing to accept.
    if (m_step == 1)
        return;
    CResizableDialog::OnOK();
}

void CDialogExcelAccessStand::OnSelchangeTab()
{
    // The empty file of step 1 stays chosen while the user reads step 2 or
    // looks at step 3; step 3 starts without a file to read.
    if (m_step == 0)
        m_emptyFilePath = m_filePath;
    // Up to here m_step is still the tab being left, which is why the path is saved above and not
    // after this line.
    if (m_tabs && m_tabs->currentIndex() >= 0)
        m_step = int(m_tabs->GetItemData(m_tabs->currentIndex()));
    // With a.xlsx chosen in step 0, going to step 1 keeps a.xlsx, step 2 clears the path, and
    // going back to either earlier step brings a.xlsx back.
    m_filePath = m_step == 2 ? QString() : m_emptyFilePath;
    // An import may have changed the type, say to mdb; returning to a.xlsx sets it to xlsx again,
    // so that the matching writer is used.
    if (!m_filePath.isEmpty())
        m_fileType = QFileInfo(m_filePath).suffix();
    // Must come before the refresh, because FillStandList and ShowStandPreview decide what to show
    // by whether import data exists.
    DiscardImportData();
    UpdateData(false);
}

QString CDialogExcelAccessStand::FileFilter() const
{
    // The current type first, then the others in turn; an unknown type
    // counts as a workbook.
    const int first = std::max(0, FileKindIndex(m_fileType));
    QString filter;
    // With "mdb" the first index is 1, and the remainder by 3 gives the order 1, 2, 0: mdb,
    // sqlite, xlsx.
    for (int i = 0; i < int(std::size(kFileKinds)); ++i)
        filter += QString::fromUtf8(kFileKinds[(first + i) % std::size(kFileKinds)].filter);
    // The extra bar after the last entry's own one marks the end of the filter list.
    return filter + QLatin1Char('|');
}

// Asks for an existing file on the import tab and for a file to create elsewhere. Creating writes
// nothing yet; importing reads the file at once and reports its problems.
void CDialogExcelAccessStand::OnFileButton()
{
    // Ignores a second press that arrives while the file dialog is still open.
    if (m_fileDialogOpen)
        return;
    m_fileDialogOpen = true;
    const QString filter = FileFilter();
    const QString chosen =
        m_step == 2
            ? FileDialogs()->GetOpenFileName(this, QString(), m_filePath, filter)
            : FileDialogs()->GetSaveFileName(this, QString(), m_filePath, filter, m_fileType);
    m_fileDialogOpen = false;
    // An empty result means the user cancelled; the earlier file and any import data then stay as
    // they are.
    if (!chosen.isEmpty()) {
        CWaitCursor wait;
        m_filePath = QFileInfo(chosen).absoluteFilePath();
        // suffix() takes what follows the last dot, so "oak.v2.mdb" gives "mdb".
        m_fileType = QFileInfo(m_filePath).suffix();
        // The error alone, or at most 25 warnings and the count of the rest.
        if (m_step == 2 && ImportFile()) {
            // Warnings don't undo the import: the path and the data are kept, and OK remains
            // possible.
            ShowProblemList(m_problems.warnings, ProblemsBox(QStringLiteral("WARNINGS: \n"))
                                                     .Cap(25)
                                                     .MoreLine(QStringLiteral("... plus %1 more\n")));
        } else if (m_step == 2) {
            ShowProblemList(m_problems.errors, ProblemsBox().Joined());
            // Clearing the path after a failed import makes the save refuse OK until a file has
            // been read successfully.
            m_filePath.clear();
        }
    }
    UpdateData(false);
}

void CDialogExcelAccessStand::OnSelchangeUnits()
{
    // With nothing selected the index is -1, and an empty text must not replace the units in use
    // or the stored ones.
    if (QComboBox* units = m_units; units && units->currentIndex() >= 0) {
        m_plotSizeUnits = units->currentText();
        WriteProfileString(kSection, kUnitsKey, m_plotSizeUnits);
    }
    UpdateData(false);
}

// Rebuilds the list from the import data and chooses what the preview shows first: the warnings if
// there are any, otherwise the first stand.
void CDialogExcelAccessStand::FillStandList()
{
    QListWidget* list = m_tables;
    if (!list)
        return;
    // Clearing the list and setting its row would otherwise call OnSelchangeStandList while the
    // list is half built. With signals blocked, each path here must call ShowStandPreview itself.
    const QSignalBlocker block(list);
    list->clear();
    const CTAVRO3DataStructs* data = GetImportData();
    if (!data) {
        list->addItem(QStringLiteral("no file"));
        ShowStandPreview(nullptr);
        return;
    }
    const bool warned = !m_problems.warnings.isEmpty();
    if (warned)
        list->addItem(kWarningsEntry);
    for (const auto& stand : data->stands) {
        auto* item = new QListWidgetItem(stand->name, list);
        // The address only identifies the stand: OnSelchangeStandList compares it with the stands
        // held and doesn't follow it, so an outdated row can't lead to a freed stand.
        item->setData(Qt::UserRole, QVariant::fromValue(quintptr(stand.get())));
    }
    // Three stands without warnings give three rows with the first one previewed. Three stands
    // with warnings give four rows, with the warnings row current and its text in the preview.
    if (!warned && !data->stands.empty()) {
        list->setCurrentRow(0);
        ShowStandPreview(data->stands.front().get());
    } else {
        // Without warnings this is reached only when there are no stands, so no row is made
        // current.
        list->setCurrentRow(warned ? 0 : -1);
        ShowStandPreview(nullptr);
    }
}

void CDialogExcelAccessStand::OnSelchangeStandList()
{
    QListWidget* list = m_tables;
    const TAVRO3_StandStruct* stand = nullptr;
    if (list && list->currentItem() && GetImportData()) {
        // The warnings row has no stored value and reads as 0, which leaves stand null and brings
        // up the warnings text.
        const quintptr value = list->currentItem()->data(Qt::UserRole).value<quintptr>();
        // Only a stand the import data object still holds.
        for (const auto& s : GetImportData()->stands)
            if (value == quintptr(s.get()))
                stand = s.get();
    }
    ShowStandPreview(stand);
}

// Turns the grid into a single cell that is both fixed row and fixed column; PreviewShowsMessage
// recognises a message by exactly that shape. The counts are set before the fixed counts, so that
// the cell exists when it is made fixed.
void CDialogExcelAccessStand::ShowPreviewMessage(const QString& text)
{
    m_preview->SetRowCount(1);
    m_preview->SetColumnCount(1);
    m_preview->SetFixedRowCount(1);
    m_preview->SetFixedColumnCount(1);
    m_preview->SetItemText(0, 0, text);
    m_preview->SetItemFormat(0, 0, GridFormat::WordBreak | GridFormat::NoPrefix);
    FitPreviewMessage();
}

void CDialogExcelAccessStand::FitPreviewMessage()
{
    // The message fills the pane; lines longer than the pane wrap, and the
    // row grows to the wrapped height. A row taller than the pane brings the
    // vertical scroll bar, which narrows the pane: the text fits again.
    for (int round = 0; round < 3; ++round) {
        // The column takes the pane's width first, since the wrapped height computed below depends
        // on it.
        m_preview->ExpandColumnsToFit();
        m_preview->ExpandRowsToFit();
        m_preview->ExpandColumnsToFit();
        QFont font = m_preview->GetItemFont(0, 0);
        font.setWeight(QFont::DemiBold);
        const QFontMetrics fm(font);
        // With a margin of 4 the inset is 10, so a column 310 wide leaves 300 for the text. The
        // lower limit of 1 keeps the width positive in a very narrow pane.
        const int inset = 2 + 2 * m_preview->GetMargin();
        const int textWidth = std::max(1, m_preview->GetColumnWidth(0) - inset);
        // The rectangle is so tall that only its width limits the text, and the height returned is
        // that of all the wrapped lines.
        const int needed = fm.boundingRect(QRect(0, 0, textWidth, 1 << 24),
                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                           m_preview->GetItemText(0, 0))
                               .height()
                           + inset;
        // The row is only made taller here, so a short message keeps the height that filled the
        // pane.
        if (needed > m_preview->GetRowHeight(0)) {
            m_preview->SetRowHeight(0, needed);
            m_preview->ResetScrollBars();
        }
        // A new scroll bar might cut the viewport from 300 to 283 while the column is still 300,
        // which calls for another round. The limit of three stops the loop if the sizes don't
        // settle.
        if (m_preview->GetColumnWidth(0) <= m_preview->viewport()->width())
            break;
    }
}

// A stand table has one fixed row but no fixed columns, so it fails the column test even when the
// stand has no observations and only the heading row exists.
bool CDialogExcelAccessStand::PreviewShowsMessage() const
{
    return m_preview && m_preview->GetRowCount() == m_preview->GetFixedRowCount()
           && m_preview->GetColumnCount() == m_preview->GetFixedColumnCount();
}

// Clears the grid, then takes the first case that applies: no import data, import errors, no stand
// given, or the stand's plots.
void CDialogExcelAccessStand::ShowStandPreview(const TAVRO3_StandStruct* stand)
{
    if (!m_preview)
        return;
    m_preview->SetEditable(false);
    m_preview->DeleteAllItems();
    m_preview->SetRowCount(0);
    m_preview->SetColumnCount(0);
    m_preview->SetFixedRowCount(0);
    m_preview->SetFixedColumnCount(0);
    if (!GetImportData()) {
        ShowPreviewMessage(QStringLiteral("Use the 'Input File' button to open a file."));
        return;
    }
    if (!m_problems.ok()) {
        ShowPreviewMessage(QStringLiteral("ERROR:\n") + ErrorText());
        return;
    }
    // A null stand comes from the warnings row or from having nothing selected; whether warnings
    // exist decides between the two texts.
    if (!stand) {
        if (m_problems.warnings.isEmpty())
            ShowPreviewMessage(QStringLiteral("Select a stand from the list"));
        else
            ShowPreviewMessage(ProblemListText(QStringLiteral("WARNINGS: \n"), m_problems.warnings, -1,
                                               QStringLiteral("   - "), ProblemEnding::AfterEach, QString()));
        return;
    }
    const QStringList headers = dataentry::PlotColumnNames(false);
    // One row for the headings plus one per observation: plots with 2 and 3 observations make 6
    // rows, and a plot without observations adds none.
    int rows = 1;
    for (const auto& plot : stand->plots)
        rows += int(plot->observations.size());
    m_preview->SetColumnCount(int(headers.size()));
    m_preview->SetRowCount(rows);
    m_preview->SetFixedRowCount(1);
    for (int c = 0; c < headers.size(); ++c)
        m_preview->SetItemText(0, c, headers[c]);
    // Each cell by the layout's column its heading names; counts above 0.
    using dataentry::PlotField;
    int row = 1;
    for (const auto& plot : stand->plots) {
        for (const auto& obs : plot->observations) {
            for (int c = 0; c < int(headers.size()); ++c) {
                const dataentry::PlotColumn* column = dataentry::PlotColumnNamed(headers[c]);
                int count = 0;
                // A heading the layout doesn't know is treated like the Stand column, and its
                // cells stay blank.
                switch (column ? column->field : PlotField::Stand) {
                case PlotField::Plot: m_preview->SetItemText(row, c, plot->name); break;
                case PlotField::Species:
                    if (obs->species)
                        m_preview->SetItemText(row, c, obs->species->commonName);
                    break;
                case PlotField::Small: count = obs->smSeed; break;
                case PlotField::Medium: count = obs->mdSeed; break;
                case PlotField::Large: count = obs->lgSeed; break;
                case PlotField::Dbhs:
                    if (!obs->dbhList.empty())
                        m_preview->SetItemText(row, c, GetSproutDbhText(obs.get()));
                    break;
                case PlotField::Stand:
                case PlotField::Germinants: break;
                }
                // The count is still 0 for the text columns, so this writes only seedling counts
                // and leaves zeros blank.
                if (count > 0)
                    m_preview->SetItemValue(row, c, QStringLiteral("%0.0f"), count);
            }
            // Moves on once per observation, in step with how the rows were counted above.
            ++row;
        }
    }
    // AutoSize sets the widths from the contents, so column 1 has to be fitted after it.
    m_preview->AutoSize();
    FitColumnKeepingText(m_preview, 1, 50);
}

void CDialogExcelAccessStand::OnSize(int cx, int cy)
{
    (void)cx;
    (void)cy;
    // The layout has placed the preview; its columns follow its width.
    OnSplitterMoved();
}

void CDialogExcelAccessStand::OnSplitterMoved()
{
    // The position is recorded even when there is no preview to adjust.
    m_splitterPos = Lay::SplitPosition(this, Id::Splitter);
    if (!m_preview)
        return;
    // A message has to wrap again for the new width, whereas a table only needs column 1 fitted
    // again.
    if (PreviewShowsMessage())
        FitPreviewMessage();
    else
        FitColumnKeepingText(m_preview, 1, 50);
}
