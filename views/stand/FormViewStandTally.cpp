// The Plot Data tab: the plot combo and one grid of every tally row of the stand.

#include "views/stand/FormViewStand.h"

#include "app/TAVRO3Doc.h"
#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "model/RowColumns.h"
#include "platform/TextUtil.h"
#include "platform/ui/ProgramServices.h"
#include "resources/StandForms.h"
#include "views/common/GridChecks.h"
#include "views/common/ViewControls.h"
#include "views/stand/DialogPlots.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScopedValueRollback>
#include <algorithm>

namespace Id = Res::StandForm;

namespace {

// Shows the stand's observations as grid rows, plot after plot, and keeps the current plot in step
// between the combo and the coloured cells of column 0. Edits go to the records first, then
// MarkModified, then a refill of the row or UpdateData(false) for the view. Each row's item data
// is a key that m_tallyObs resolves to its record. FillTallyGrid takes the cheapest refresh that
// fits: RecolourTallyPlots when m_tallyRows proves the grid is as last filled, else FillTallyRows,
// which rewrites the plot column or everything. Records are matched by address before they are
// read.
constexpr COLORREF kCurrentPlotColour = ColorRef(220, 255, 220);
// These two values share the combo's item data with plot addresses; they are too small to be the
// address of a plot object.
constexpr int kAddPlot = 1;
constexpr int kManagePlots = 2;

using Obs = TAVRO3_ObsStruct;

// The tally grid's columns, in its order: the plot, then the row's columns.
const std::vector<const RowColumn<Obs>*>& TallyColumns()
{
    // Built at the first call and kept. An index into this list is also the grid's column number,
    // with the plot at 0.
    static const auto columns = ColumnsIn(kObsColumns, ColumnPlace::Grid);
    return columns;
}

QString ColumnHint(int col)
{
    // A column outside the list, such as -1 when no cell has the focus, gives an empty hint.
    return col >= 0 && col < int(TallyColumns().size()) ? QString::fromUtf8(TallyColumns()[col]->hint)
                                                         : QString();
}

// A plot named "4" reads "4 (empty)" or "4 (3 records)". The text depends on name and row count
// alone, both of which SamePlots compares; anything added to the label has to be compared there
// too.
QString PlotLabel(const TAVRO3_PlotStruct* plot)
{
    return plot->observations.empty()
               ? plot->name + QStringLiteral(" (empty)")
               : plot->name + FormatInt(QStringLiteral(" (%d records)"),
                                        int(plot->observations.size()));
}

}  // namespace

// First rows are running sums: plots of 3, 0 and 2 rows start at 1, 4 and 4. An empty plot thus
// shares its first row with the next plot, so rows must be tested before firstRow is used.
std::vector<CFormViewStand::ShownPlot> CFormViewStand::PlotsOf(const TAVRO3_StandStruct* stand)
{
    std::vector<ShownPlot> plots;
    plots.reserve(stand->plots.size());
    int row = 1;
    for (const auto& plot : stand->plots) {
        ShownPlot shown;
        shown.plot = plot.get();
        shown.name = plot->name;
        shown.rows = int(plot->observations.size());
        shown.firstObs = plot->observations.empty() ? nullptr : plot->observations.front().get();
        shown.firstRow = row;
        row += shown.rows;
        plots.push_back(std::move(shown));
    }
    return plots;
}

// The remembered addresses may belong to deleted plots, so they are compared and never followed.
// Rows after the first are not compared here; RecolourTallyPlots checks those it is about to
// colour.
bool CFormViewStand::SamePlots(const TAVRO3_StandStruct* stand,
                               const std::vector<ShownPlot>& shown)
{
    if (stand->plots.size() != shown.size())
        return false;
    for (size_t i = 0; i < shown.size(); ++i) {
        const TAVRO3_PlotStruct* plot = stand->plots[i].get();
        const TAVRO3_ObsStruct* first =
            plot->observations.empty() ? nullptr : plot->observations.front().get();
        if (shown[i].plot != plot || shown[i].rows != int(plot->observations.size())
            || shown[i].firstObs != first || shown[i].name != plot->name)
            return false;
    }
    return true;
}

void CFormViewStand::FillPlotCombo()
{
    QComboBox* combo = m_plots;
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!combo || !stand)
        return;
    // The items ("Add plot", one per plot, "Manage plots") are made again
    // only when one of them would read differently.
    const bool same = m_plotCombo.stand == stand
                      && combo->count() == qsizetype(m_plotCombo.plots.size()) + 2
                      && combo->font() == m_plotCombo.font && combo->style() == m_plotCombo.style
                      && SamePlots(stand, m_plotCombo.plots);
    // Two items stand beside the plots, so a stand of three plots needs a count of five to pass as
    // unchanged.
    if (!same) {
        combo->clear();
        combo->addItem(QStringLiteral("Add plot"), QVariant::fromValue<quintptr>(kAddPlot));
        for (const auto& plot : stand->plots)
            combo->addItem(PlotLabel(plot.get()), QVariant::fromValue(quintptr(plot.get())));
        combo->addItem(QStringLiteral("Manage plots"), QVariant::fromValue<quintptr>(kManagePlots));
        SetComboDroppedWidth(this, Id::Plot);
        // Noted only after the items are made, so that the next call compares against what the
        // combo really holds.
        m_plotCombo.stand = stand;
        m_plotCombo.plots = PlotsOf(stand);
        m_plotCombo.font = combo->font();
        m_plotCombo.style = combo->style();
    }
    // Filled items start at the first; the plot's own item is the one that
    // holds it (a name that begins another plot's, "1" and "12", picks its own).
    int index = 0;
    // findData gives -1 for a plot without an item, which max turns into item 0.
    if (const TAVRO3_PlotStruct* plot = GetCurrentPlot())
        index = std::max(0, combo->findData(QVariant::fromValue(quintptr(plot))));
    // Item 0 is "Add plot", so a change signal taken for the user's choice here could make a plot.
    // OnTallySelChange sets m_loading around its call for that reason.
    combo->setCurrentIndex(index);
}

void CFormViewStand::OnPlotComboChange()
{
    QComboBox* combo = m_plots;
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!combo || !stand)
        return;
    // Holds 1, 2 or a plot's address. An item without data gives 0, which matches no plot and
    // changes nothing.
    const auto choice = combo->currentData().value<quintptr>();
    if (choice == kAddPlot) {
        m_currentPlot.Set(CTAVRO3DataStructs::NewPlot(stand));
        MarkModified();
    } else if (choice == kManagePlots) {
        CDialogPlots dlg(this);
        dlg.m_introText =
            QStringLiteral("You can change the list by adding, inserting or deleting plots.  ")
            + QStringLiteral(
                "They can be re-arranged by dragging and dropping them to new locations.  ")
            + QStringLiteral("When you are finished all plots will be re-numbered in the new "
                             "order listed here.  ");
        for (const auto& plot : stand->plots)
            dlg.AddRow(plot.get());
        dlg.m_currentPlot.Set(GetCurrentPlot());
        const bool ok = dlg.DoModal() == IDOK;
        // The dialog runs its own event loop, so the stand is fetched again instead of using the
        // pointer from before.
        stand = GetCurrentStand();
        if (ok && stand) {
            dlg.ApplyToStand(stand);
            MarkModified();
        }
        // Taken over after Cancel too: the plot selected in the dialog becomes current whether or
        // not the list was changed.
        if (TAVRO3_PlotStruct* chosen = dlg.m_currentPlot.GetIn(GetData(), stand))
            m_currentPlot.Set(chosen);
        // A plot the dialog deleted is no longer current; the refill takes the first.
        if (!GetCurrentPlot())
            m_currentPlot.Clear();
    } else {
        // The address is looked up among the stand's plots and not cast back to a pointer, so an
        // item for a plot that is gone selects nothing.
        for (const auto& plot : stand->plots)
            if (quintptr(plot.get()) == choice)
                m_currentPlot.Set(plot.get());
    }
    UpdateData(false);
}

// Refreshes the grid and puts the focus on the first row of the current plot. The position the
// user had is lost, so code that must keep it calls ColourTallyHeaders instead.
void CFormViewStand::FillTallyGrid()
{
    CGridCtrlPlus* grid = m_tallyGrid;
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!grid || !stand)
        return;
    grid->SetRedraw(false);
    // Only a grid never filled has no rows at all; titles, fixed cells and checks are set this
    // once.
    if (grid->GetRowCount() == 0) {
        grid->SetCopyWithHeaders(true);
        grid->SetEnterAsTab(true);
        const QStringList titles = ColumnTitles(kObsColumns, ColumnPlace::Grid);
        grid->SetColumnCount(int(titles.size()));
        grid->SetRowCount(1);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        for (int col = 0; col < int(titles.size()); ++col)
            grid->SetItemText(0, col, titles[col]);
        SetTallyChecks();
    }
    // Selection and focus are dropped before the rows change, so that neither names a row that the
    // fill removes.
    grid->SetSelectedRange(-1, -1, -1, -1);
    grid->SetFocusCell(-1, -1);
    const TAVRO3_PlotStruct* current = GetCurrentPlot();
    // RecolourTallyPlots acts as well as tests, so it stands last: it runs only when there are
    // data rows and the font is the one the remembered column width was measured with.
    if (m_tallyRows.rowCount > 1 && grid->GetFont() == m_tallyRows.font
        && RecolourTallyPlots(stand, current)) {
        // The grid shows the rows of its last fill and nothing was edited
        // since: a switch of plots moves the colour between two plots' rows.
        grid->SetColumnWidth(0, m_tallyRows.plotColumnWidth);
        FitColumnKeepingText(grid, int(TallyColumns().size()) - 1, 50);
    } else {
        FillTallyRows();
        // Must follow the fill, because it records the row count, column width and revision that
        // the fill produced.
        RememberTallyRows(stand, current);
    }
    SetMessageText(QString());
    grid->SetRedraw(true);
    if (const TAVRO3_PlotStruct* plot = GetCurrentPlot()) {
        // Either branch leaves m_tallyRows.plots matching the stand. For an empty plot no cell is
        // selected and the message stays blank, since its firstRow belongs to another plot or lies
        // below the grid.
        for (const ShownPlot& shown : m_tallyRows.plots)
            if (shown.plot == plot) {
                if (shown.rows > 0) {
                    grid->SelectCell(shown.firstRow, 1);
                    SetMessageText(ColumnHint(1));
                }
                break;
            }
    }
}

void CFormViewStand::FillTallyRows()
{
    CGridCtrlPlus* grid = m_tallyGrid;
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    size_t rows = 0;
    for (const auto& plot : stand->plots)
        rows += plot->observations.size();
    // Every edit of a row fills that row again at once, so a grid that still
    // shows the stand's rows in order (matched by address) only needs the
    // plot column.
    bool same = grid->GetRowCount() == 1 + int(rows);
    // When the counts differ, same is already false and && skips the read, so no row beyond the
    // grid's last is asked for.
    int shown = 1;
    for (const auto& plot : stand->plots)
        for (const auto& obs : plot->observations)
            same = same && m_tallyObs.At(grid->GetItemData(shown++, 0)) == obs.get();
    // A stand without rows takes the other branch, which leaves just the header.
    if (same && rows > 0) {
        const TAVRO3_PlotStruct* current = GetCurrentPlot();
        int row = 1;
        // The width starts from the header's and grows with the names. A plot's rows share one
        // name, so its first row is measured for all of them, after the text is set.
        int width = grid->GetCellExtent(0, 0).width();
        for (const auto& plot : stand->plots) {
            if (!plot->observations.empty()) {
                grid->SetItemText(row, 0, plot->name);
                width = std::max(width, grid->GetCellExtent(row, 0).width());
            }
            for (size_t i = 0; i < plot->observations.size(); ++i, ++row) {
                grid->SetItemText(row, 0, plot->name);
                grid->SetItemBkColour(row, 0, plot.get() == current ? kCurrentPlotColour
                                                                     : CLR_DEFAULT);
            }
        }
        grid->SetColumnWidth(0, width);
        FitColumnKeepingText(grid, int(TallyColumns().size()) - 1, 50);
    } else {
        // Cutting down to the header first makes the rows new, so nothing of the old records stays
        // in them.
        grid->SetRowCount(1);
        grid->SetRowCount(1 + int(rows));
        m_tallyObs.Reset(stand->owner, stand);
        int row = 1;
        for (const auto& plot : stand->plots)
            for (const auto& obs : plot->observations) {
                // The key has to be in the cell before FillTallyRow runs, because that is how it
                // finds the record.
                grid->SetItemData(row, 0, m_tallyObs.Add(obs.get()));
                FillTallyRow(row);
                ++row;
            }
        SizeTallyGrid();
    }
}

// Call this straight after a fill: the grid's revision is stored as the mark of an untouched grid,
// and a later difference makes RecolourTallyPlots give up.
void CFormViewStand::RememberTallyRows(const TAVRO3_StandStruct* stand,
                                       const TAVRO3_PlotStruct* current)
{
    CGridCtrlPlus* grid = m_tallyGrid;
    m_tallyRows.stand = stand;
    m_tallyRows.plots = PlotsOf(stand);
    m_tallyRows.coloured = current;
    m_tallyRows.rowCount = grid->GetRowCount();
    m_tallyRows.plotColumnWidth = grid->GetColumnWidth(0);
    m_tallyRows.font = grid->GetFont();
    m_tallyRows.gridRevision = grid->GetRowsRevision();
}

bool CFormViewStand::RecolourTallyPlots(const TAVRO3_StandStruct* stand,
                                        const TAVRO3_PlotStruct* current)
{
    CGridCtrlPlus* grid = m_tallyGrid;
    // These tests read no remembered address. Once SamePlots has passed, the plots in the list are
    // known to be the stand's own and of the same size, so they may be followed and indexed below.
    if (!grid || !stand || m_tallyRows.stand != stand
        || m_tallyRows.gridRevision != grid->GetRowsRevision()
        || m_tallyRows.rowCount != grid->GetRowCount() || !SamePlots(stand, m_tallyRows.plots))
        return false;
    // Either may stay null: was when no plot was coloured, now when there is no current plot.
    const ShownPlot* was = nullptr;
    const ShownPlot* now = nullptr;
    for (const ShownPlot& shown : m_tallyRows.plots) {
        if (shown.plot == m_tallyRows.coloured)
            was = &shown;
        if (shown.plot == current)
            now = &shown;
    }
    // The rows about to change are matched by address, as a fill matches every row.
    for (const ShownPlot* shown : {was, now}) {
        for (int i = 0; shown && i < shown->rows; ++i)
            if (m_tallyObs.At(grid->GetItemData(shown->firstRow + i, 0))
                != shown->plot->observations[size_t(i)].get())
                return false;
    }
    // With plots of 3 and 2 rows, a switch from the first to the second resets rows 1 to 3 and
    // colours rows 4 and 5. When both are the same plot, nothing is reset.
    if (was && was != now)
        for (int i = 0; i < was->rows; ++i)
            grid->SetItemBkColour(was->firstRow + i, 0, CLR_DEFAULT);
    if (now)
        for (int i = 0; i < now->rows; ++i)
            grid->SetItemBkColour(now->firstRow + i, 0, kCurrentPlotColour);
    // Keeps the note in step with the grid, so the next switch knows which rows to reset.
    m_tallyRows.coloured = now ? current : nullptr;
    return true;
}

// Writes the whole row from its record, editable flags included, so one call after an edit also
// opens or closes the count cells when the species changed.
void CFormViewStand::FillTallyRow(int row)
{
    CGridCtrlPlus* grid = m_tallyGrid;
    // Rows are filled from the stand the grid shows, so the row's record is live.
    const TAVRO3_ObsStruct* obs = m_tallyObs.At(grid->GetItemData(row, 0));
    if (!obs)
        return;
    const TAVRO3_PlotStruct* current = GetCurrentPlot();
    grid->SetItemText(row, 0, obs->owner ? obs->owner->name : QString());
    // The test of current matters: without it a row with no owner would equal a missing current
    // plot and be coloured.
    grid->SetItemBkColour(row, 0, obs->owner == current && current ? kCurrentPlotColour
                                                                     : CLR_DEFAULT);
    const auto& columns = TallyColumns();
    for (int col = 1; col < int(columns.size()); ++col) {
        const RowColumn<Obs>& column = *columns[col];
        grid->SetItemText(row, col, RowColumnText(column, *obs, ColumnPlace::Grid));
        // The species can always be changed; the counts only with a species.
        if (column.editor != ColumnEditor::Species)
            grid->SetItemEditable(row, col, RowColumnEditable(column, *obs));
    }
}

void CFormViewStand::SizeTallyGrid()
{
    // AutoSize comes first, since it would undo the width given to the last column.
    m_tallyGrid->AutoSize();
    FitColumnKeepingText(m_tallyGrid, int(TallyColumns().size()) - 1, 50);
}

void CFormViewStand::ColourTallyHeaders()
{
    // The grid's rows follow the stand's rows in order; they are matched by
    // address only, and a grid out of step with the stand is filled again.
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    const TAVRO3_PlotStruct* current = GetCurrentPlot();
    if (RecolourTallyPlots(stand, current))
        return;
    // Not known to be as filled: every row is matched, and coloured anew.
    m_tallyRows.stand = nullptr;
    int row = 1;
    for (const auto& plot : stand->plots)
        for (const auto& obs : plot->observations) {
            if (row >= m_tallyGrid->GetRowCount()
                || m_tallyObs.At(m_tallyGrid->GetItemData(row, 0)) != obs.get()) {
                // The refill colours every row itself, so there is nothing left to do after the
                // first mismatch.
                FillTallyGrid();
                return;
            }
            m_tallyGrid->SetItemBkColour(row, 0, plot.get() == current ? kCurrentPlotColour
                                                                        : CLR_DEFAULT);
            ++row;
        }
    // Catches a grid with rows left over: for a stand of 4 rows the loop ends at 5, which must be
    // the grid's row count, header included.
    if (row != m_tallyGrid->GetRowCount())
        FillTallyGrid();
}

TAVRO3_ObsStruct* CFormViewStand::GetRowObservation(int row) const
{
    const TAVRO3_StandStruct* stand = GetCurrentStand();
    // The header row and positions such as -1 give null. Callers rely on this and pass focus rows
    // and neighbouring rows unchecked.
    if (!m_tallyGrid || !stand || row < 1 || row >= m_tallyGrid->GetRowCount())
        return nullptr;
    const quintptr data = quintptr(m_tallyObs.At(m_tallyGrid->GetItemData(row, 0)));
    if (!data)
        return nullptr;
    // Found among the stand's rows before anything of it is read.
    auto find = [data](const TAVRO3_PlotStruct* plot) -> TAVRO3_ObsStruct* {
        for (const auto& obs : plot->observations)
            if (quintptr(obs.get()) == data)
                return obs.get();
        return nullptr;
    };
    // Looking in the current plot first only shortens the search; the plots are all searched
    // before null is returned.
    if (const TAVRO3_PlotStruct* plot = GetCurrentPlot())
        if (TAVRO3_ObsStruct* obs = find(plot))
            return obs;
    for (const auto& plot : stand->plots)
        if (TAVRO3_ObsStruct* obs = find(plot.get()))
            return obs;
    return nullptr;
}

int CFormViewStand::FindTallyRow(const TAVRO3_ObsStruct* obs) const
{
    for (int row = m_tallyGrid->GetRowCount() - 1; row >= 1; --row)
        if (m_tallyObs.At(m_tallyGrid->GetItemData(row, 0)) == obs)
            return row;
    return -1;
}

void CFormViewStand::OnTallySelChange(int row, int col)
{
    SetMessageText(ColumnHint(col));
    if (const TAVRO3_ObsStruct* obs = GetRowObservation(row)) {
        // The current plot follows the focused row, so moving down across a plot border switches
        // the combo as well.
        if (obs->owner != GetCurrentPlot()) {
            m_currentPlot.Set(obs->owner);
            // Without this the combo's change would count as a choice by the user, and
            // OnPlotComboChange would refresh the view and move the focus off the row just
            // selected.
            const QScopedValueRollback loading(m_loading, true);
            FillPlotCombo();
            // Moves the colour without FillTallyGrid where it can, as that would jump to the
            // plot's first row.
            ColourTallyHeaders();
            m_tallyGrid->viewport()->update();
        }
    }
    UpdateControls();
}

void CFormViewStand::SetTallyChecks()
{
    SetRowColumnChecks(m_tallyGrid, TallyColumns());
    for (int col = 0; col < int(TallyColumns().size()); ++col) {
        if (TallyColumns()[size_t(col)]->editor != ColumnEditor::Species)
            continue;
        // The data object is asked for at each check, not captured, so the check follows the
        // document when its data is replaced.
        SetSpeciesCheck(m_tallyGrid, col, [this] { return GetData(); });
        // A pasted line that gives a row of one species another, or none,
        // never leaves it a count of the species before.
        m_tallyGrid->SetSubjectColumn(col, [this](int row, const QString& text) {
            // True means the pasted text changes the row's species: for a row of species A, the
            // code of A gives false, while another code or a text that names no species gives
            // true. A row without species gives false.
            const TAVRO3_ObsStruct* obs = GetRowObservation(row);
            return obs && obs->species && FindTypedSpecies(GetData(), text) != obs->species;
        });
    }
}

// Takes a typed cell into the record. A refused text leaves the record untouched, and one that is
// accepted passes through validation, the modified mark and a refill of the row, in that order.
void CFormViewStand::OnEndEditTally(int row, int col)
{
    TAVRO3_ObsStruct* obs = GetRowObservation(row);
    CTAVRO3DataStructs* data = GetData();
    if (!obs || !data)
        return;
    const QString text = m_tallyGrid->GetItemText(row, col).trimmed();
    // Column 0 is the plot's name, which is not edited through the grid.
    if (col < 1 || col >= int(TallyColumns().size()))
        return;
    const RowColumn<Obs>& column = *TallyColumns()[col];
    // A refused text beeps and the cell shows the row's value again.
    const auto refuse = [&] {
        ErrorBeep();
        // The record was not changed, so filling from it brings the old value back.
        FillTallyRow(row);
        m_tallyGrid->RedrawRow(row);
        m_tallyGrid->SelectCell(row, col);
    };
    if (column.editor == ColumnEditor::Species) {
        TAVRO3_SpeciesStruct* species = FindTypedSpecies(data, text);
        if (!species && !text.isEmpty()) {
            // A code that names no species is refused: the row keeps its
            // species (a slip of the keys must not grey out a tally).
            refuse();
            return;
        }
        // An emptied cell leaves the row without species, as asked.
        obs->species = species;
        // Here the beep is only a notice: the empty species has been stored and the edit goes on.
        if (!species)
            ErrorBeep();
    } else if (!SetRowColumnText(column, obs, text)) {
        // Not plainly a value of the column: the row keeps its value.
        refuse();
        return;
    }
    // Runs before the row is filled, so the cells show the record as validation leaves it.
    CTAVRO3DataStructs::ValidateObservation(obs);
    MarkModified();
    FillTallyRow(row);
    m_tallyGrid->RedrawRow(row);
    SizeTallyGrid();
    m_tallyGrid->SelectCell(row, col);
}

void CFormViewStand::OnPasteNeedsTallyRows(int lastRow)
{
    const int rows = m_tallyGrid ? m_tallyGrid->GetRowCount() : 0;
    // In a grid with only the header this asks for row 0 and gets null, and the current plot takes
    // the new rows. Otherwise empty plots may follow the last row's plot, but they have no grid
    // rows, so the additions still come at the bottom.
    const TAVRO3_ObsStruct* last = GetRowObservation(rows - 1);
    TAVRO3_PlotStruct* plot = last ? last->owner : GetCurrentPlot();
    if (!plot || lastRow < rows)
        return;
    // Row numbers start at 0 for the header: with 6 rows and a paste reaching row 8, records are
    // added for rows 6, 7 and 8. The view is refreshed once, after the last.
    for (int row = rows; row <= lastRow; ++row)
        CTAVRO3DataStructs::NewObservation(plot);
    MarkModified();
    UpdateData(false);
}

void CFormViewStand::OnAddTallyRow()
{
    TAVRO3_PlotStruct* plot = GetCurrentPlot();
    if (!plot)
        return;
    TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
    MarkModified();
    UpdateData(false);
    // When other plots follow, the new row lies in the middle of the grid, so it is looked up by
    // its record once UpdateData has refreshed the rows.
    const int row = FindTallyRow(obs);
    if (row > 0) {
        // The species comes next: the keys go to the new row's Species cell.
        m_tallyGrid->setFocus(Qt::OtherFocusReason);
        m_tallyGrid->SelectCell(row, 1);
    }
    UpdateControls();
}

void CFormViewStand::OnDeleteTallyRow()
{
    const CCellID focus = m_tallyGrid ? m_tallyGrid->GetFocusCell() : CCellID();
    TAVRO3_ObsStruct* obs = GetRowObservation(focus.row);
    if (!m_tallyGrid || !m_tallyGrid->IsValid(focus) || !obs)
        return;
    const int rows = m_tallyGrid->GetRowCount();
    const bool last = focus.row == rows - 1;
    // Read before the deletion, while row numbers and records still agree. The row below is taken,
    // or the one above for the last row; for the only row that is the header, which gives null and
    // leaves the current plot alone.
    const TAVRO3_ObsStruct* neighbour = GetRowObservation(last ? focus.row - 1 : focus.row + 1);
    TAVRO3_PlotStruct* nextPlot = neighbour ? neighbour->owner : nullptr;
    // From here on obs must not be used.
    CTAVRO3DataStructs::DeleteObservation(obs, true);
    MarkModified();
    // Set before the refresh so that the plot of the row to be focused is the one coloured, even
    // when the deleted row was the last of its own plot.
    if (nextPlot)
        m_currentPlot.Set(nextPlot);
    UpdateData(false);
    m_tallyGrid->setFocus(Qt::OtherFocusReason);
    // The rows below move up by one: after deleting row 3 of 5 the focus stays at 3, after
    // deleting row 5 it goes to 4. When no data row is left, the check below keeps the focus off
    // the header.
    const int row = last ? focus.row - 1 : focus.row;
    if (row >= m_tallyGrid->GetFixedRowCount() && row < m_tallyGrid->GetRowCount())
        m_tallyGrid->SelectCell(row, focus.col);
    UpdateControls();
}

void CFormViewStand::OnTallyForm()
{
    OpenProgramDocument(QStringLiteral("Tally.pdf"));
}

// Changes only the current plot. It neither marks the document modified nor refreshes the view,
// even when it makes a plot; OnTallyKey calls OnAddTallyRow right after it, which does both.
void CFormViewStand::NextPlot()
{
    TAVRO3_StandStruct* stand = GetCurrentStand();
    if (!stand)
        return;
    const TAVRO3_PlotStruct* current = GetCurrentPlot();
    // A stand without plots gets its first one here, so the code below may rely on front().
    if (stand->plots.empty() || (current && stand->plots.back().get() == current)) {
        m_currentPlot.Set(CTAVRO3DataStructs::NewPlot(stand));
        return;
    }
    if (!current) {
        m_currentPlot.Set(stand->plots.front().get());
        return;
    }
    // The last plot was dealt with above, so a plot after the match exists.
    for (size_t i = 0; i + 1 < stand->plots.size(); ++i)
        if (stand->plots[i].get() == current) {
            m_currentPlot.Set(stand->plots[i + 1].get());
            return;
        }
}

bool CFormViewStand::OnTallyKey(int key, Qt::KeyboardModifiers modifiers)
{
    // While a cell is being edited the keys belong to its editor.
    if (!GetCurrentStand() || !m_tallyGrid || m_tallyGrid->IsEditing())
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Insert) {
        // With Insert, either Ctrl or Shift alone moves to the next plot before the row is added;
        // with Enter it takes both together.
        if (ctrl || shift)
            NextPlot();
        OnAddTallyRow();
        return true;
    }
    if (key == Qt::Key_Delete) {
        // Delete on its own is left to the grid; removing a whole row needs Ctrl or Shift.
        if (!ctrl && !shift)
            return false;
        OnDeleteTallyRow();
        return true;
    }
    if (!enter)
        return false;
    if (ctrl && shift)
        NextPlot();
    if (ctrl || shift) {
        OnAddTallyRow();
        return true;
    }
    // Plain Enter adds a row only in the last cell of the last row. Elsewhere false hands the key
    // back to the grid, which FillTallyGrid set to treat Enter as Tab.
    const CCellID focus = m_tallyGrid->GetFocusCell();
    if (focus.row == m_tallyGrid->GetRowCount() - 1
        && focus.col == m_tallyGrid->GetColumnCount() - 1) {
        OnAddTallyRow();
        return true;
    }
    return false;
}
