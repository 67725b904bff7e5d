// The Treatments tab: one row per species tallied in the stand with its four
// mortalities, and the Clear, Quick set, Copy/Import and Report buttons.

#include "views/stand/FormViewStand.h"

#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "model/RowFields.h"
#include "platform/TextUtil.h"
#include "platform/ui/ProgramServices.h"
#include "views/common/GridChecks.h"
#include "views/common/ViewControls.h"
#include "views/stand/DialogStandTreatment.h"
#include "views/stand/DialogStandTreatmentImport.h"
#include "views/stand/StandPages.h"

#include <QSet>
#include <algorithm>

namespace {

// The grid's columns after the species: the mortalities.
const std::vector<const RowColumn<TAVRO3_TreatmentStruct>*>& MortalityColumns()
{
    // Built once, on first use. Dropping the first grid column, the species, makes index 0 the
    // mortality shown in grid column 1, which is why OnEndEditTreatment reads index col - 1.
    static const auto columns = [] {
        auto shown = ColumnsIn(kTreatmentColumns, ColumnPlace::Grid);
        shown.erase(shown.begin());
        return shown;
    }();
    return columns;
}

// A number cell (aligned right) that is blank for no mortality.
void ShowProbability(CGridCtrlPlus* grid, int row, int col,
                     const RowColumn<TAVRO3_TreatmentStruct>& column,
                     const TAVRO3_TreatmentStruct* treatment)
{
    // A null treatment counts as 0.0 and leaves the cell's text empty, so a species without a
    // record still gets number cells.
    const double value = treatment ? RowColumnValue(column, *treatment) : 0.0;
    grid->SetItemValue(row, col, RowColumnFormat(column, ColumnPlace::Grid), value);
    if (treatment)
        grid->SetItemText(row, col, RowColumnText(column, *treatment, ColumnPlace::Grid));
    else
        grid->SetItemText(row, col, QString());
}

}  // namespace

// Rebuilds the whole grid from the current stand: it gathers the species tallied in the plots,
// then shows either one message cell or a row for each species. Other methods find a row's species
// through the key stored in column 0.
void CFormViewStand::FillTreatmentGrid()
{
    CGridCtrlPlus* grid = m_treatmentGrid;
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!grid || !stand)
        return;
    std::vector<TAVRO3_SpeciesStruct*> species;
    // Species are told apart by pointer here, while treatments are looked up by symbol. Two
    // records sharing a symbol would get two rows showing the same treatment, so the dialogs'
    // callers below drop repeated symbols.
    QSet<const TAVRO3_SpeciesStruct*> seen;
    for (const auto& plot : stand->plots)
        for (const auto& obs : plot->observations)
            if (obs->species && !seen.contains(obs->species)) {
                seen.insert(obs->species);
                species.push_back(obs->species);
            }
    // The plots are tested first because a stand without plots has no species either, and the more
    // basic reason should be the one shown.
    QString message;
    if (stand->plots.empty())
        message = QStringLiteral("No plots found.  You must enter all of your plot data before "
                                 "defining treatments.  ");
    else if (species.empty())
        message = QStringLiteral("No species found in your data.  You must enter all of your "
                                 "plot data before defining treatments.  ");
    // The Species column names its row: a pasted line that begins with a
    // species goes to that species' row only.
    grid->SetKeyColumn(
        0, [this](const QString& text) { return NamesAnySpecies(GetData(), text); },
        [this](int row, const QString& text) {
            // This runs on a later paste, so the species comes from the row's stored key: sorting
            // may have moved the row since it was filled.
            const TAVRO3_SpeciesStruct* own =
                m_treatmentRows.At(m_treatmentGrid->GetItemData(row, 0));
            if (text.isEmpty())
                return QStringLiteral("the line names no species");
            const QString refusal = SpeciesRefusal(GetData(), text);
            // A name refused for itself keeps its own reason. A row without a species has nothing
            // to compare with and accepts any name not refused.
            if (!refusal.isEmpty() || !own)
                return refusal;
            // Compares the species found, not the spelling, so any text that FindTypedSpecies
            // resolves to this row's species passes.
            if (FindTypedSpecies(GetData(), text) != own)
                return QStringLiteral("'") + text + QStringLiteral("' is not this row's species, ")
                       + own->commonName;
            return QString();
        });
    // Drawing stays off while the grid is half built; both ways out below must turn it on again.
    grid->SetRedraw(false);
    grid->DeleteAllItems();
    // The keys in column 0 belong to this table, so it is reset together with the grid's items,
    // before any row is added.
    m_treatmentRows.Reset(stand->owner, stand);
    // The message takes a grid of one fixed cell. TreatmentGridSpecies recognises that layout by
    // its missing mortality columns and returns no species.
    if (!message.isEmpty()) {
        grid->SetRowCount(1);
        grid->SetColumnCount(1);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        grid->SetItemText(0, 0, message);
        grid->SetRedraw(true);
        grid->ExpandToFit();
        return;
    }
    const QStringList titles = ColumnTitles(kTreatmentColumns, ColumnPlace::Grid);
    grid->SetColumnCount(int(titles.size()));
    grid->SetRowCount(1 + int(species.size()));
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    for (int col = 0; col < titles.size(); ++col)
        grid->SetItemText(0, col, titles[col]);
    int row = 1;
    for (TAVRO3_SpeciesStruct* s : species) {
        // The key is what ties the row to its species once SortTextItems below has reordered the
        // rows; the row number would not.
        grid->SetItemData(row, 0, m_treatmentRows.Add(s));
        grid->SetItemText(row, 0, s->commonName);
        // Reads the map directly, so filling the grid adds no records to the stand; a species not
        // in the map gives null and blank cells.
        const TAVRO3_TreatmentStruct* treatment = stand->treatmentsBySymbol.value(s->symbol);
        int col = 1;
        for (const RowColumn<TAVRO3_TreatmentStruct>* column : MortalityColumns())
            ShowProbability(grid, row, col++, *column, treatment);
        ++row;
    }
    grid->SortTextItems(0, true);
    grid->AutoSize();
    grid->SetRedraw(true);
    FitColumnKeepingText(grid, 0, 50);
}

// Reads the species back from the grid, in the order displayed. The result is empty when the grid
// shows its message or has not been filled with all mortality columns.
std::vector<TAVRO3_SpeciesStruct*> CFormViewStand::TreatmentGridSpecies() const
{
    std::vector<TAVRO3_SpeciesStruct*> species;
    const CTAVRO3DataStructs* data = GetData();
    if (!m_treatmentGrid || !data ||
        m_treatmentGrid->GetColumnCount() < 1 + int(MortalityColumns().size()))
        return species;
    for (int row = 1; row < m_treatmentGrid->GetRowCount(); ++row) {
        if (TAVRO3_SpeciesStruct* s = m_treatmentRows.At(m_treatmentGrid->GetItemData(row, 0)))
            species.push_back(s);
    }
    return species;
}

// Stores one edited cell in the stand's treatment for that row's species, then writes the cell
// again from the stored value, so the grid shows what was kept and not what was typed.
void CFormViewStand::OnEndEditTreatment(int row, int col)
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    const CTAVRO3DataStructs* data = GetData();
    if (!stand || !data || row < 1 || col < 1)
        return;
    TAVRO3_SpeciesStruct* species = m_treatmentRows.At(m_treatmentGrid->GetItemData(row, 0));
    // With four mortalities, columns 1 to 4 pass; a higher one would index past the end of the
    // list.
    if (!species || col > int(MortalityColumns().size()) ||
        m_treatmentGrid->GetItemText(0, col).isEmpty())
        return;
    const RowColumn<TAVRO3_TreatmentStruct>& column = *MortalityColumns()[size_t(col - 1)];
    TAVRO3_TreatmentStruct* treatment = CTAVRO3DataStructs::GetTreatment(stand, species);
    if (!treatment)
        return;
    if (!SetRowColumnText(column, treatment, m_treatmentGrid->GetItemText(row, col))) {
        // Not plainly a probability: the cell shows the value kept.
        ErrorBeep();
        ShowProbability(m_treatmentGrid, row, col, column, treatment);
        // The cell is drawn from the record before this call, which may remove it; the pointer
        // must not be used afterwards.
        CTAVRO3DataStructs::DropTreatmentIfEmpty(treatment);
        m_treatmentGrid->RedrawCell(row, col);
        return;
    }
    ShowProbability(m_treatmentGrid, row, col, column, treatment);
    CTAVRO3DataStructs::DropTreatmentIfEmpty(treatment);
    m_treatmentGrid->RedrawCell(row, col);
    // The reason of a refusal before is no longer the cell's.
    SetMessageText(QString());
    MarkModified();
}

void CFormViewStand::OnClearTreatments()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    // The loop ends only because DeleteTreatment takes the record out of the stand's list.
    while (!stand->treatments.empty())
        CTAVRO3DataStructs::DeleteTreatment(stand->treatments.back().get(), true);
    stand->treatmentsBySymbol.clear();
    MarkModified();
    UpdateData(false);
}

// The dialog works on scratch records, one for each symbol, filled from the stand's treatments.
// Cancelling therefore changes nothing, and on OK only the flagged columns are written back.
void CFormViewStand::OnQuickSetTreatments()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    CDialogStandTreatment dlg(this);
    for (TAVRO3_SpeciesStruct* s : TreatmentGridSpecies()) {
        if (dlg.m_bySymbol.contains(s->symbol))
            continue;
        auto record = std::make_unique<TAVRO3_TreatmentStruct>();
        record->species = s;
        // The map holds a plain pointer while m_records owns the record; moving the unique_ptr
        // leaves the record's address unchanged.
        dlg.m_bySymbol.insert(s->symbol, record.get());
        dlg.m_records.push_back(std::move(record));
    }
    for (const auto& t : stand->treatments) {
        if (!t->species)
            continue;
        if (TAVRO3_TreatmentStruct* record = dlg.m_bySymbol.value(t->species->symbol))
            CopyRowValues(kTreatmentRowTable, record, *t);
    }
    if (dlg.DoModal() != IDOK)
        return;
    // The stand is fetched again after the modal dialog instead of relying on the earlier pointer.
    stand = GetCurrentStand();
    if (!stand) {
        UpdateData(false);
        return;
    }
    for (const auto& record : dlg.m_records) {
        if (!dlg.m_bySymbol.contains(record->species->symbol))
            continue;
        // If only the second flag is set, with value 0.5, each species still in m_bySymbol gets
        // 0.5 in that class and keeps its other mortalities.
        for (int c = 0; c < int(std::size(dlg.m_flags)); ++c) {
            if (!dlg.m_flags[c])
                continue;
            // Fetched anew for each flagged column, because the drop at the end of the previous
            // pass may have removed a record that held no mortality.
            TAVRO3_TreatmentStruct* t = CTAVRO3DataStructs::GetTreatment(stand, record->species);
            if (!t)
                continue;
            t->*CDialogStandTreatment::ClassColumn(c).member.decimal = dlg.m_values[c];
            CTAVRO3DataStructs::DropTreatmentIfEmpty(t);
        }
    }
    MarkModified();
    UpdateData(false);
}

void CFormViewStand::OnCopyTreatments()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    CDialogStandTreatmentImport dlg(this);
    dlg.m_introText =
        QStringLiteral("You can copy treatments from other stands, or import them from another "
                       "file.  ")
        + QStringLiteral("The stands will be listed in the list below.  ")
        + QStringLiteral("Select a stand by double-clicking on the table.  ")
        + QStringLiteral("Grayed out stands either don't have treatments, or the treatments are "
                         "for species not included in your current stand.  ");
    dlg.SetCurrentStand(stand);
    QSet<QString> symbols;
    for (TAVRO3_SpeciesStruct* s : TreatmentGridSpecies())
        if (!symbols.contains(s->symbol)) {
            symbols.insert(s->symbol);
            dlg.m_currentSpecies.push_back(s);
        }
    if (dlg.DoModal() != IDOK)
        return;
    stand = GetCurrentStand();
    const TAVRO3_StandStruct* source = dlg.GetChosenStand();
    CTAVRO3DataStructs* data = GetData();
    if (!stand || !source || !data) {
        UpdateData(false);
        return;
    }
    // Only species in the current grid are taken. With A and B in the grid and B and C treated in
    // the source, B is overwritten, C is skipped and A keeps its values.
    for (const auto& t : source->treatments) {
        if (!t->species || !symbols.contains(t->species->symbol))
            continue;
        // By PLANTS symbol alone, so that no code of this document can move
        // a treatment to another species.
        TAVRO3_SpeciesStruct* species =
            CTAVRO3DataStructs::FindSpeciesBySymbol(data, t->species->symbol);
        if (TAVRO3_TreatmentStruct* target = CTAVRO3DataStructs::GetTreatment(stand, species))
            CopyRowValues(kTreatmentRowTable, target, *t);
    }
    MarkModified();
    UpdateData(false);
}

void CFormViewStand::OnTreatmentReport()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    const StandPages& pages = GetStandPages();
    // Calling an empty std::function throws, so a page with no writer set is passed over.
    if (!stand || !pages.standTreatments)
        return;
    const QString html = pages.standTreatments(stand);
    if (!html.isEmpty())
        ShowHtmlFile(html, QString());
}
