/*
 * Shows the document's species in a grid and lets the user type, fill, remove or import their
 * mnemonic and numeric codes. The grid holds copies of the codes: a change goes into the
 * document's data object first, and the cells are then rewritten from it, through UpdateData and
 * FillSpeciesGrid for a whole set or WriteCodeCells for a typed code. The options list runs a
 * small cycle of its own, filled as it drops down, acted on when an item is chosen and put back to
 * a single prompt afterwards. Rows reach their species through keys that hold good for one data
 * object, so GetRowSpecies checks that object before it looks up a key.
 */
#include "views/species/FormViewSpp.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "import/varnek/Varnek7File.h"
#include "import/zol/Zol3Import.h"
#include "model/CellValue.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/NumericCode.h"
#include "platform/ProblemsBox.h"
#include "platform/ReadProblems.h"
#include "platform/Profile.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ProgramServices.h"
#include "reports/DataListings.h"
#include "reports/ReportKit.h"
#include "resources/Resources.h"
#include "resources/SpeciesSettingsDialogs.h"
#include "views/common/ViewControls.h"
#include "views/species/SpeciesCodeImport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

namespace Ids = Res::SpeciesForm;

namespace {

const QString kSettings = QStringLiteral("settings");
const QString kSortEntry = QStringLiteral("species sort column");
const QString kImportExtension = QStringLiteral("import species codes extension");
const QString kAtRest = QStringLiteral("Click here for species code options");
constexpr int kColumns = 5;
const char* const kHeadings[kColumns] = {"Symbol", "Latin", "Name", "Mnemonic", "Numeric"};

// A non-null clear makes the entry a removal, a set name makes it a fill. Entries with none of
// these are the cancel line, the separators and the imports, which OnOptionChosen tells apart by
// data.
struct Option
{
    const char* text;
    int data;
    bool (*clear)(CTAVRO3DataStructs*);  // a removal
    const char* mnemonicSet;             // a fill: the built-in set of each kind
    const char* numericSet;
};

// Entries with data 0 do nothing when chosen. The text of a removal or fill also opens the
// question in ConfirmCodesReplaced, as in "Fill with ZOL numeric codes replaces 3 codes", so it
// must read well there too.
const Option kOptions[] = {
    {"Cancel- don't do anything", 0, nullptr, nullptr, nullptr},
    {"~~~~~~~~", 0, nullptr, nullptr, nullptr},
    {"Remove all mnemonic codes", CFormViewSpp::kClearMnemonics, CTAVRO3DataStructs::ClearMnemonics,
     nullptr, nullptr},
    {"Fill with TAVRO mnemonic codes", CFormViewSpp::kTavroMnemonics, nullptr, "Tavro", nullptr},
    {"Fill with VARNEK mnemonic codes", CFormViewSpp::kVarnekMnemonics, nullptr, "Varnek", nullptr},
    {"Fill with JYR-QX mnemonic codes", CFormViewSpp::kJyrQxMnemonics, nullptr, "JYR-QX", nullptr},
    {"Fill with JYR-QW mnemonic codes", CFormViewSpp::kJyrQwMnemonics, nullptr, "JYR-QW", nullptr},
    {"Fill with JYR-QV mnemonic codes", CFormViewSpp::kJyrQvMnemonics, nullptr, "JYR-QV", nullptr},
    {"Import mnemonic codes", CFormViewSpp::kImportMnemonics, nullptr, nullptr, nullptr},
    {"~~~~~~~~", 0, nullptr, nullptr, nullptr},
    {"Remove all numeric codes", CFormViewSpp::kClearNumeric, CTAVRO3DataStructs::ClearNumericCodes,
     nullptr, nullptr},
    {"Fill with TAVRO numeric codes", CFormViewSpp::kTavroNumeric, nullptr, nullptr, "Tavro"},
    {"Fill with VARNEK numeric codes", CFormViewSpp::kVarnekNumeric, nullptr, nullptr, "Varnek"},
    {"Fill with ZOL numeric codes", CFormViewSpp::kZolNumeric, nullptr, nullptr, "ZOL"},
    {"Fill with QOB eastern codes", CFormViewSpp::kQobEastNumeric, nullptr, nullptr, "QOBeast"},
    {"Fill with QOB western codes", CFormViewSpp::kQobWestNumeric, nullptr, nullptr, "QOBwest"},
    {"Fill with JYR-QX numeric codes", CFormViewSpp::kJyrQxNumeric, nullptr, nullptr, "JYR-QX"},
    {"Fill with JYR-QW numeric codes", CFormViewSpp::kJyrQwNumeric, nullptr, nullptr, "JYR-QW"},
    {"Fill with JYR-QV numeric codes", CFormViewSpp::kJyrQvNumeric, nullptr, nullptr, "JYR-QV"},
    {"Import numeric codes", CFormViewSpp::kImportNumeric, nullptr, nullptr, nullptr},
};

// Whether the option removes or fills codes itself.
bool ActsOnCodes(const Option& o)
{
    return o.clear || o.mnemonicSet || o.numericSet;
}

// Call this just for options that pass ActsOnCodes: any entry without a clear function goes on to
// the fill. The set name that is null becomes a null QString, which stands for the kind the option
// leaves out.
void ApplyOption(const Option& o, CTAVRO3DataStructs* data)
{
    if (o.clear)
        o.clear(data);
    else
        CTAVRO3DataStructs::FillSpeciesCodes(data, QString::fromLatin1(o.mnemonicSet),
                                             QString::fromLatin1(o.numericSet));
}

// The codes of each kind that species of data hold.
SpeciesCodeCounts CodesHeld(const CTAVRO3DataStructs* data)
{
    SpeciesCodeCounts counts{0, 0};
    for (const auto& s : data->speciesList) {
        counts.mnemonic += s->mnemonic.isEmpty() ? 0 : 1;
        // A numeric code of 0 or less means the species has none, here and in the rest of the
        // view.
        counts.numeric += s->numericCode > 0 ? 1 : 0;
    }
    return counts;
}

QString NumericText(int code)
{
    // No code gives an empty cell rather than a 0.
    return code >= 1 ? QString::number(code) : QString();
}


// A document file's codes: the read data object holds what an import
// copies (an older file leaves the built-in codes to the species it does
// not name), the counts the codes the file itself names.
bool ReadTavroSpeciesCodes(const QString& path, CTAVRO3DataStructs* data, SpeciesCodeCounts* counts)
{
    if (!CTAVRO3Doc::ReadDocumentFile(data, path))
        return false;
    if (!counts)
        return true;
    // The file is read a second time into an object whose built-in codes were removed first, so
    // what it holds afterwards came from the file. Counting in data would mix in built-in codes:
    // with 5 codes in the file and 40 built-in ones left on other species, data holds 45 while
    // this object holds 5.
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> named(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    CTAVRO3DataStructs::ClearMnemonics(named.get());
    CTAVRO3DataStructs::ClearNumericCodes(named.get());
    // Problems met in the second read are gathered here and dropped.
    ReadProblems shownAbove;
    if (CTAVRO3DataStructs::ReadDataFile(named.get(), path, &shownAbove)) {
        *counts = CodesHeld(named.get());
    } else {
        // Minus one marks a count that is not known. The import can still go on, because data was
        // read, and ImportCodes then skips its question.
        counts->mnemonic = -1;
        counts->numeric = -1;
    }
    return true;
}

// Asks before an import replaces every code of its kind: held codes come
// from the file, given species hold one after it (the file's or a built-in
// one).
bool ConfirmCodeImport(int held, int given, bool numeric, QWidget* parent)
{
    const QString kind = numeric ? QStringLiteral("numeric") : QStringLiteral("mnemonic");
    const QString count = held == 0   ? QStringLiteral("no ") + kind + QStringLiteral(" codes")
                          : held == 1 ? QStringLiteral("1 ") + kind + QStringLiteral(" code")
                                      : QString::number(held) + QLatin1Char(' ') + kind +
                                            QStringLiteral(" codes");
    // More codes given than held means the rest are built-in ones that the import will copy too.
    // With held 5 and given 45 the text says unnamed species go back to the built-in code; with 5
    // and 5 it says they are left without one.
    const QString text = QStringLiteral("The file holds ") + count +
                         QStringLiteral(".  Importing replaces every ") + kind +
                         (given > held ? QStringLiteral(" code: each species the file does not name "
                                                        "goes back to the built-in ") +
                                             kind + QStringLiteral(" code (or none)")
                                       : QStringLiteral(" code: each other species is left without one")) +
                         QStringLiteral(".\n\nImport the ") + kind + QStringLiteral(" codes?");
    return MessageBox(text, Msg::YesNo | Msg::IconQuestion, parent) == Msg::IdYes;
}

// Asks before a fill or a removal takes away codes: a species' code that
// the option would change or remove is one the user set. True when nothing
// would go or the user agrees.
bool ConfirmCodesReplaced(const Option& option, const CTAVRO3DataStructs* data, QWidget* parent)
{
    // The option is tried out on a copy of the codes and the result compared with the present
    // ones, so the question rests on what the option really does and the document stays untouched
    // until the user agrees.
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> after(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    CTAVRO3DataStructs::CopySpeciesCodes(after.get(), data);
    ApplyOption(option, after.get());
    int replaced = 0;
    const TAVRO3_SpeciesStruct* example = nullptr;
    bool numeric = false;
    for (const auto& s : data->speciesList) {
        // The copy has species records of its own, so the partner is found by symbol and not by
        // pointer.
        const TAVRO3_SpeciesStruct* t = CTAVRO3DataStructs::FindSpeciesBySymbol(after.get(), s->symbol);
        if (!t)
            continue;
        // Just codes held now can be lost. A change from "AB" to "AC" or to nothing counts, while
        // an empty code that gets "AC" does not.
        const bool mnemonicGoes = !s->mnemonic.isEmpty() && t->mnemonic != s->mnemonic;
        const bool numericGoes = s->numericCode > 0 && t->numericCode != s->numericCode;
        if (!mnemonicGoes && !numericGoes)
            continue;
        // The first species that loses a code serves as the example in the question; its mnemonic
        // code is quoted if that goes, otherwise its numeric code.
        if (!example) {
            example = s.get();
            numeric = !mnemonicGoes;
        }
        ++replaced;
    }
    // With no code lost there is nothing to ask, so filling an empty column goes ahead at once.
    if (!example)
        return true;
    const QString kind = numeric ? QStringLiteral("numeric") : QStringLiteral("mnemonic");
    const QString code = numeric ? QString::number(example->numericCode) : example->mnemonic;
    const QString text =
        QString::fromUtf8(option.text) + QStringLiteral(" replaces ") +
        (replaced == 1 ? QStringLiteral("1 code") : QString::number(replaced) + QStringLiteral(" codes")) +
        QStringLiteral(" that species hold now, such as the ") + kind + QStringLiteral(" code '") + code +
        QStringLiteral("' of '") + example->commonName +
        QStringLiteral("'.  This cannot be undone.\n\nReplace the codes?");
    return MessageBox(text, Msg::YesNo | Msg::IconQuestion, parent) == Msg::IdYes;
}

// Extensions are written without the dot, and ImportCodes compares them without regard to case. A
// new file type needs an entry here and a place in the file filter that ImportCodes builds.
const SpeciesCodeFileType kTypes[] = {
    {"tavro3", ReadTavroSpeciesCodes},
    {"def7", CFormViewSpp::ReadDefSpeciesCodes},
    {"def", CFormViewSpp::ReadDefSpeciesCodes},
    {"zol3", CFormViewSpp::ReadZolSpeciesCodes},
};

}  // namespace

std::span<const SpeciesCodeFileType> SpeciesCodeFileTypes()
{
    // The span points into a static array, so callers may keep it.
    return kTypes;
}

CFormViewSpp::CFormViewSpp(QWidget* parent)
    : CTAVRO3FormView(ViewLayout(Res::IDD_SPECIES_FORM), parent)
{
    m_helpFile = QStringLiteral("Species Codes.pdf");
    m_introText = QStringLiteral("You can enter your own codes in the last two columns, alpha "
                                 "codes on the left, numeric codes on the right.  ")
                  + QStringLiteral("You will be warned if the code you enter is already being "
                                   "used by another species.  ")
                  + QStringLiteral("Duplicate codes are not allowed.  ");
    // Either pointer is null when the layout lacks the control or has another type there, which is
    // why later uses test it first.
    m_grid = qobject_cast<CGridCtrlPlus*>(GetDlgItem(Ids::Grid));
    m_options = qobject_cast<CComboBoxCtrl*>(GetDlgItem(Ids::Options));
    if (m_grid) {
        // The window opens with room for the species list, within the screen.
        m_grid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        // The resize that matters is that of the viewport, which is a widget of its own and sends
        // its events there; eventFilter picks them up.
        m_grid->viewport()->installEventFilter(this);
        ConnectControl(m_grid, &CGridCtrl::focusCellChanged, this,
                       [this](int, int col) { OnCodeSelChange(col); });
        ConnectControl(m_grid, &CGridCtrl::editEnded, this, &CFormViewSpp::OnEndEditCode);
        ConnectControl(m_grid, &CGridCtrl::cellDoubleClicked, this, &CFormViewSpp::OnGridDblClick);
        // A heading chosen from the keyboard sorts as its double-click does.
        ConnectControl(m_grid, &CGridCtrlPlus::headingChosen, this, &CFormViewSpp::SortByColumn);
    }
    if (m_options) {
        ConnectControl(m_options, &CComboBoxCtrl::droppedDown, this, &CFormViewSpp::FillOptionsCombo);
        ConnectControl(m_options, &CComboBoxCtrl::closedUp, this, &CFormViewSpp::OnOptionsCloseUp);
        ConnectControl(m_options, &QComboBox::activated, this, &CFormViewSpp::OnOptionChosen);
    }
    // A column the profile holds but the grid lacks sorts by the symbol.
    const int sort = GetProfileInt(kSettings, kSortEntry, 0);
    m_sortColumn = sort >= 0 && sort < kColumns ? sort : 0;
    if (auto* intro = qobject_cast<QLabel*>(GetDlgItem(Ids::Intro)))
        intro->setTextFormat(Qt::PlainText);
}

CFormViewSpp::~CFormViewSpp()
{
    WriteProfileInt(kSettings, kSortEntry, m_sortColumn);
}

CTAVRO3DataStructs* CFormViewSpp::GetData() const
{
    // Null while the view has no document; callers have to allow for that.
    return GetDocument() ? GetDocument()->GetData() : nullptr;
}

TAVRO3_SpeciesStruct* CFormViewSpp::GetRowSpecies(int row) const
{
    // Row 0 is the heading. If the rows were built for another data object, their records may be
    // gone, so the key is not even looked up.
    if (!m_grid || row < 1 || row >= m_grid->GetRowCount() || !m_rowsData.Is(GetData()))
        return nullptr;
    // The key is stored with the row and moves with it when the grid is sorted, so a row number
    // must not be used as an index into the species list.
    return m_rows.At(m_grid->GetItemData(row, 0));
}

// ---------------------------------------------------------------------------
// Data exchange and hints

void CFormViewSpp::DoDataExchange(CDataExchange* pDX)
{
    // Nothing is gathered from the controls on saving, because OnEndEditCode stores a typed code
    // as soon as the edit ends.
    if (pDX->m_bSaveAndValidate)
        return;
    SetDlgItemText(Ids::Intro, m_introText);
    if (auto* combo = m_options) {
        // Refilling the list with the lone prompt also ends the cycle of a chosen option, since
        // OnOptionChosen finishes with UpdateData.
        combo->clear();
        combo->addItem(kAtRest, 0);
        combo->setCurrentIndex(0);
    }
    FillSpeciesGrid();
    if (m_grid)
        m_grid->setFocus();
}

void CFormViewSpp::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    CTAVRO3FormView::OnUpdate(sender, hint, arg);
    // Cutting the grid down to its heading is what makes FillSpeciesGrid build new rows in the
    // UpdateData below; with rows still there it would just refresh their code cells.
    if (hint == HINT_DATA_REPLACED) {
        if (m_grid && m_grid->GetRowCount() > 1)
            m_grid->SetRowCount(1);
        m_rowsData.Clear();
    } else if (hint == HINT_SHOW_HTML && IsCurrentModule()) {
        ShowHtmlFile(HtmlSpeciesCodes(GetData(), CurrentReportEnvironment()), QString());
    }
    UpdateData(false);
}

void CFormViewSpp::FillSpeciesGrid()
{
    if (!m_grid)
        return;
    CWaitCursor wait;
    m_grid->SetRedraw(false);
    // A grid without rows has not been set up yet, so this block runs on the first fill. The three
    // fixed columns leave 3 and 4, the code columns that OnEndEditCode accepts. The star marks the
    // heading of the sort column; later changes of it are made in SortByColumn.
    if (m_grid->GetRowCount() == 0) {
        m_grid->SetCopyWithHeaders(true);
        m_grid->SetCaseSensitiveSort(false);
        m_grid->SetColumnCount(kColumns);
        m_grid->SetRowCount(1);
        m_grid->SetFixedRowCount(1);
        m_grid->SetFixedColumnCount(3);
        for (int c = 0; c < kColumns; ++c)
            m_grid->SetItemText(0, c,
                                QString::fromUtf8(kHeadings[c])
                                    + (c == m_sortColumn ? QStringLiteral(" *") : QString()));
    }
    CTAVRO3DataStructs* data = GetData();
    // Rows of another data object are never read: they go first.
    if (!m_rowsData.Is(data) && m_grid->GetRowCount() > 1)
        m_grid->SetRowCount(1);
    // Rows are built when just the heading is left, so 200 species give 201 rows. In other cases
    // the existing rows stay and the loop further down brings their codes up to date.
    if (data && m_grid->GetRowCount() == 1) {
        m_grid->SetRowCount(1 + int(data->speciesList.size()));
        // The old keys are dropped before new ones are handed out, and each row then keeps the key
        // of its species in column 0.
        m_rows.Reset(data);
        int row = 1;
        for (const auto& s : data->speciesList) {
            m_grid->SetItemData(row, 0, m_rows.Add(s.get()));
            m_grid->SetItemText(row, 0, s->symbol);
            m_grid->SetItemText(row, 1, s->scientificName);
            m_grid->SetItemText(row, 2, s->commonName);
            m_grid->SetItemText(row, 3, s->mnemonic);
            m_grid->SetItemText(row, 4, NumericText(s->numericCode));
            ++row;
        }
        // Set once the rows are complete; until then GetRowSpecies does not accept them for this
        // object.
        m_rowsData.Set(data);
    }
    // Fills, removals and imports change the species without touching the grid, so the code cells
    // are written again from the records on each pass.
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const TAVRO3_SpeciesStruct* s = GetRowSpecies(row);
        if (!s)
            continue;
        m_grid->SetItemText(row, 3, s->mnemonic);
        // Padding to five places lets a text sort put the numbers in order: "   12" comes before "
        // 101", while plain "101" would come before "12".
        m_grid->SetItemText(row, 4, s->numericCode >= 1 ? FormatInt(QStringLiteral("%5d"),
                                                                    s->numericCode)
                                                        : QString());
        // The centre flag is added to the cell's present format, so its other flags are kept.
        for (int c : {3, 4})
            m_grid->SetItemFormat(row, c, m_grid->GetItemFormat(row, c) | GridFormat::Center);
    }
    // A heading and a single species need no sorting. The sort starts at row 1 to leave the
    // heading in place, and comes after the codes are written because they may be the sort key.
    if (m_grid->GetRowCount() > 2)
        m_grid->SortTextItems(m_sortColumn, true, 1, -1);
    m_grid->AutoSize();
    // The Latin names change only here: each resize fits to the width kept.
    KeepColumnTextWidth(m_grid, 1);
    FitColumnKeepingText(m_grid, 1, 50);
    // Drawing was switched off at the top and has to come back on before the method ends; a return
    // added in between would leave the grid frozen.
    m_grid->SetRedraw(true);
    m_grid->ResetScrollBars();
    // The grid's size hint follows its contents, so the layout is told that it may have changed.
    m_grid->updateGeometry();
    SetMessageText(QString());
}

void CFormViewSpp::SortByColumn(int col)
{
    if (col < 0 || col >= kColumns)
        return;
    // Stored first, because the sorting itself happens in FillSpeciesGrid, which UpdateData
    // reaches below and which reads this member. The order is ascending, so choosing the same
    // heading again does not reverse it.
    m_sortColumn = col;
    WriteProfileInt(kSettings, kSortEntry, m_sortColumn);
    // The star has to be moved here, as FillSpeciesGrid writes the headings just once.
    if (m_grid && m_grid->GetRowCount() > 0)
        for (int c = 0; c < kColumns; ++c)
            m_grid->SetItemText(0, c,
                                QString::fromUtf8(kHeadings[c])
                                    + (c == col ? QStringLiteral(" *") : QString()));
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Notifications and commands

void CFormViewSpp::OnCodeSelChange(int col)
{
    if (col == 3)
        SetMessageText(QStringLiteral("Mnemonic code- short (usually 1-3 characters) alpha code"));
    else if (col == 4)
        SetMessageText(QStringLiteral("Numeric code- short (usually 1-999) numeric code"));
    else
        SetMessageText(QString());
}

void CFormViewSpp::OnGridDblClick(int row, int col)
{
    // Double clicks on species rows are left alone.
    if (row == 0)
        SortByColumn(col);
}

void CFormViewSpp::OnOptionsCloseUp()
{
    // Closed without a choice: back to the single prompt once the choice,
    // if any, has been handled.
    QTimer::singleShot(0, this, [this] {
        QComboBox* c = m_options;
        // More than one item means the full list is still there, so no option has put the prompt
        // back. A visible list was opened again before the timer ran and must not be emptied under
        // the user. Naming this view as the timer's context drops the call if the view is
        // destroyed first.
        if (c && c->count() > 1 && !c->view()->isVisible()) {
            c->clear();
            c->addItem(kAtRest, 0);
            c->setCurrentIndex(0);
        }
    });
}

void CFormViewSpp::FillOptionsCombo()
{
    auto* combo = m_options;
    if (!combo)
        return;
    // The prompt goes as well, so the dropped list shows just the options.
    combo->clear();
    for (const Option& o : kOptions)
        combo->addItem(QString::fromUtf8(o.text), o.data);
    SetComboDroppedWidth(this, Ids::Options);
}

void CFormViewSpp::OnOptionChosen()
{
    auto* combo = m_options;
    CTAVRO3DataStructs* data = GetData();
    // Read before anything refills the combo, as the choice is lost then. The prompt, the cancel
    // line and the separators give 0.
    const int chosen = combo ? combo->currentData().toInt() : 0;
    // Cleared for each choice. A No in ImportCodes or to the question below sets it, and the
    // document is then not marked as changed.
    m_importDeclined = false;
    if (chosen == kImportMnemonics) {
        ImportMnemonicCodes();
    } else if (chosen == kImportNumeric) {
        ImportNumericCodes();
    } else {
        for (const Option& o : kOptions)
            if (o.data == chosen && ActsOnCodes(o) && chosen != 0 && data) {
                // The question comes before the wait cursor and before any change, so a No leaves
                // the codes as they are.
                if (!ConfirmCodesReplaced(o, data, this)) {
                    m_importDeclined = true;
                    break;
                }
                CWaitCursor wait;
                ApplyOption(o, data);
            }
    }
    if (chosen >= 1 && GetDocument() && !m_importDeclined)
        GetDocument()->SetModified(QStringLiteral("SPP"), true);
    // Shows the new codes, sorts again and brings back the prompt.
    UpdateData(false);
}

// ---------------------------------------------------------------------------
// Typing a code

int CFormViewSpp::FindSpeciesRow(const TAVRO3_SpeciesStruct* species) const
{
    if (!m_grid || !species)
        return -1;
    for (int row = 1; row < m_grid->GetRowCount(); ++row)
        if (GetRowSpecies(row) == species)
            return row;
    // WriteCodeCells accepts -1 and does nothing, so callers can pass the result straight on.
    return -1;
}

void CFormViewSpp::WriteCodeCells(int row)
{
    const TAVRO3_SpeciesStruct* s = GetRowSpecies(row);
    if (!s)
        return;
    m_grid->SetItemText(row, 3, s->mnemonic);
    // The number is written without padding here; FillSpeciesGrid pads it again before the next
    // sort.
    m_grid->SetItemText(row, 4, NumericText(s->numericCode));
    m_grid->RedrawRow(row);
}

void CFormViewSpp::OnEndEditCode(int row, int col)
{
    TAVRO3_SpeciesStruct* species = GetRowSpecies(row);
    if (!species || (col != 3 && col != 4))
        return;
    // Blanks at the ends and letter case do not count: " ab " becomes "AB".
    QString text = AsciiUpper(m_grid->GetItemText(row, col).trimmed());
    const bool number = IsNumericCode(text);
    // A number too large for a code is refused as it stands.
    const CellValue numeric = number ? ReadTextValue(ValueKind::Index, text) : CellValue();
    // The refused text is replaced by the code the species still has.
    if (!numeric.Plain()) {
        ErrorBeep();
        WriteCodeCells(row);
        return;
    }

    QString question;
    // Digits mean a numeric code and letters a mnemonic one, whichever column they are typed in.
    // The question comes up when that would replace a code in the other column: typing 125 in
    // column 3 asks if the numeric code is 40, but not if it is 125 or missing.
    if (col == 3 && number && species->numericCode > 0 && species->numericCode != numeric.Int())
        question = QStringLiteral("Do you want to change the numeric code for '")
                   + species->commonName + QStringLiteral("' to ") + text + QStringLiteral("?");
    else if (col == 4 && !number && !text.isEmpty() && !species->mnemonic.isEmpty()
             && species->mnemonic != text)
        question = QStringLiteral("Do you want to change the mnemonic code for '")
                   + species->commonName + QStringLiteral("' to '") + text + QStringLiteral("'?");
    // Holds the column of the code to store, 3 for mnemonic and 4 for numeric. An emptied cell
    // keeps its own column, so the empty text stands for that column's code and not the other's.
    int kind = col;
    if (!question.isEmpty()
        && MessageBox(question, Msg::YesNo | Msg::IconQuestion, this) != Msg::IdYes) {
        // After a No the text goes back to the present code of the edited column, so the
        // comparison below finds no change and nothing is stored.
        text = col == 3 ? species->mnemonic : QString::number(species->numericCode);
    } else if (!text.isEmpty()) {
        kind = number ? 4 : 3;
    }

    // Leaving a cell without a real change stores nothing and does not mark the document as
    // changed.
    const bool same = kind == 3 ? text == species->mnemonic
                                : ReadTextValue(ValueKind::Index, text).Int() == species->numericCode;
    if (!same) {
        // A code found on another species moves over only if the user agrees; on a No both species
        // keep what they have.
        TAVRO3_SpeciesStruct* other = CTAVRO3DataStructs::FindSpecies(GetData(), text);
        bool store = true;
        if (other && other != species)
            store = MessageBox(QStringLiteral("The code '") + text
                                   + QStringLiteral("' is already being used for '")
                                   + other->commonName
                                   + QStringLiteral("'.  Do you want to remove that code?  "),
                               Msg::YesNo | Msg::IconQuestion, this)
                    == Msg::IdYes;
        if (store) {
            if (kind == 3)
                CTAVRO3DataStructs::SetMnemonic(species, text);
            else
                CTAVRO3DataStructs::SetNumericCode(species, ReadTextValue(ValueKind::Index, text).Int());
            if (GetDocument())
                GetDocument()->SetModified(QStringLiteral("SPP"), true);
            // The other species may have lost its code, so its row is written again too, wherever
            // sorting has put it.
            if (other && other != species)
                WriteCodeCells(FindSpeciesRow(other));
        }
    }
    // Done on every path that gets here, since the cell still holds the typed text. After 125
    // typed in column 3 is stored, it shows in column 4 and the old mnemonic code returns.
    WriteCodeCells(row);
}

// ---------------------------------------------------------------------------
// Importing codes

bool CFormViewSpp::ImportMnemonicCodes()
{
    return ImportCodes(false);
}

bool CFormViewSpp::ImportNumericCodes()
{
    return ImportCodes(true);
}

bool CFormViewSpp::ImportCodes(bool numeric)
{
    CTAVRO3DataStructs* data = GetData();
    if (!data)
        return false;
    // The extension used last decides which file type the dialog offers first.
    const QString last = GetProfileString(kSettings, kImportExtension, QStringLiteral("Tavro3"));
    const QString filter = BuildFileFilter(
        {QStringLiteral("TAVRO-3"), QStringLiteral("VARNEK DEF"), QStringLiteral("ZOL-3")},
        {QStringLiteral("tavro3"), QStringLiteral("def7;def"), QStringLiteral("zol3")}, last);
    const QString path =
        FileDialogs()->GetOpenFileName(this, QString(), QStringLiteral("*.") + last, filter);
    if (path.isEmpty())
        return false;
    const QString extension = QFileInfo(path).suffix();
    WriteProfileString(kSettings, kImportExtension, extension);

    const SpeciesCodeFileType* type = nullptr;
    // An upper-case name such as CODES.DEF7 is matched too. The pointer stays null for an
    // extension without a reader.
    for (const SpeciesCodeFileType& t : SpeciesCodeFileTypes())
        if (extension.compare(QLatin1String(t.extension), Qt::CaseInsensitive) == 0)
            type = &t;
    if (!type) {
        MessageBox(QStringLiteral("Species codes are read from TAVRO-3, VARNEK DEF and ZOL-3 "
                                  "files only.  The codes were not changed."),
                   Msg::Ok | Msg::IconInformation, this);
        return false;
    }
    // The file is read into a data object of its own; the document's codes
    // change only when the read succeeded.
    std::unique_ptr<CTAVRO3DataStructs, void (*)(CTAVRO3DataStructs*)> file(
        CTAVRO3DataStructs::Create(), CTAVRO3DataStructs::Delete);
    bool ok = false;
    SpeciesCodeCounts counts;
    {
        // The block ends the wait cursor before the question is asked.
        CWaitCursor wait;
        ok = type->read(path, file.get(), &counts);
    }
    if (!ok)
        return false;
    // Held is what the file itself names and may be -1 for not known; given also takes in the
    // built-in codes left in the object that was read. Both look at just the kind being imported.
    const int held = numeric ? counts.numeric : counts.mnemonic;
    const SpeciesCodeCounts given = CodesHeld(file.get());
    if (held >= 0
        && !ConfirmCodeImport(held, numeric ? given.numeric : given.mnemonic, numeric, this)) {
        m_importDeclined = true;
        return false;
    }
    // The old codes of this kind are removed first, so a species that gets none from the file ends
    // without one, and no old holder stands in the way of an incoming code. The other kind is not
    // touched.
    if (numeric)
        CTAVRO3DataStructs::ClearNumericCodes(data);
    else
        CTAVRO3DataStructs::ClearMnemonics(data);
    for (const auto& s : file->speciesList) {
        // Nothing to copy; the species was cleared above and stays so.
        if (numeric ? s->numericCode <= 0 : s->mnemonic.isEmpty())
            continue;
        // The two data objects have separate records, so species are paired by symbol. A symbol
        // the document does not know is passed over.
        TAVRO3_SpeciesStruct* target = CTAVRO3DataStructs::FindSpeciesBySymbol(data, s->symbol);
        if (!target)
            continue;
        if (numeric)
            CTAVRO3DataStructs::SetNumericCode(target, s->numericCode);
        else
            CTAVRO3DataStructs::SetMnemonic(target, s->mnemonic);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Readers of species codes from sibling programs' files

bool CFormViewSpp::ReadDefSpeciesCodes(const QString& path, CTAVRO3DataStructs* data,
                                       SpeciesCodeCounts* counts)
{
    // Errors are shown when the read failed; after a successful read the result's error list is
    // not looked at.
    const VarnekReadResult result = CVarnek7File::ImportDefCodes(path, data, counts);
    if (!result.read)
        ShowProblemList(result.errors, ProblemsBox(QStringLiteral("ERROR:\n"), Msg::Ok | Msg::IconError).NoLineFeeds());
    return result.read;
}

bool CFormViewSpp::ReadZolSpeciesCodes(const QString& path, CTAVRO3DataStructs* data,
                                       SpeciesCodeCounts* counts)
{
    // Errors and warnings get separate boxes, and the list of warnings is capped at 25.
    return ShowReadProblems(
        ImportZol3SpeciesCodes(data, path, counts),
        ProblemsBox(QString(), Msg::Ok | Msg::IconError).Joined(),
        ProblemsBox(QStringLiteral("WARNINGS:\n"), Msg::Ok | Msg::IconWarning).Cap(25));
}

// ---------------------------------------------------------------------------
// Layout and Edit commands

bool CFormViewSpp::eventFilter(QObject* watched, QEvent* event)
{
    // The Latin name column takes the spare width of the grid's cell area.
    if (m_grid && watched == m_grid->viewport() && event->type() == QEvent::Resize
        && m_grid->GetColumnCount() > 1)
        FitColumnKeepingText(m_grid, 1, 50);
    // The resize is passed on as well, because the grid still has to handle it itself.
    return CTAVRO3FormView::eventFilter(watched, event);
}

void CFormViewSpp::EditCopy()
{
    if (m_grid)
        m_grid->OnEditCopy();
}

void CFormViewSpp::EditSelectAll()
{
    if (m_grid)
        m_grid->OnEditSelectAll();
}

bool CFormViewSpp::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        // Both commands stay enabled whatever is selected; other commands are left to the base
        // class.
        cmdUI->Enable(true);
        return true;
    }
    return CTAVRO3FormView::OnUpdateCmdUI(cmdUI);
}
