/*
 * Lets the user reorder, add, insert and delete the plots of a stand as a list of rows, without
 * touching the stand until ApplyToStand carries the result over. m_rows owns the rows, and each
 * list item holds the address of its row. A drop changes only the list widget, so SyncRowsFromList
 * must bring the new order into m_rows before the list is refilled. Deleted rows stay in m_rows
 * with stays set to false, which keeps their addresses valid and tells ApplyToStand which plots to
 * remove.
 */
#include "views/stand/DialogPlots.h"

#include "model/DataStructs.h"
#include "model/RecordEvents.h"
#include "model/RecordRef.h"
#include "model/RowColumns.h"
#include "platform/Messages.h"
#include "platform/Sort.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/DragListBoxPlus.h"
#include "resources/Resources.h"
#include "resources/StandForms.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <algorithm>

namespace Id = Res::PlotsDlg;

namespace {

const QString kPlacementEntry = QStringLiteral("Manage Plots");

constexpr int kRowRole = Qt::UserRole;

// Turns the address stored by FillList back into a row. It holds as long as the row is in m_rows;
// moving the owning pointers about doesn't change the address.
DialogPlotsStruct* RowOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<DialogPlotsStruct*>(item->data(kRowRole).value<quintptr>())
                : nullptr;
}

}  // namespace

CDialogPlots::CDialogPlots(QWidget* parent)
    : CResizableDialog(Res::IDD_PLOTS, kPlacementEntry, QStringLiteral("DialogManagePlots.pdf"),
                       QSize(300, 280), parent)
{
}

CDialogPlots::~CDialogPlots() = default;

// Numbers the row by the size of m_rows, so the row must be made before it is added. Deleted rows
// count too: with three rows, one of them deleted, the next is number 4 and no number is used
// twice.
std::unique_ptr<DialogPlotsStruct> CDialogPlots::MakeRow(TAVRO3_PlotStruct* plot) const
{
    auto row = std::make_unique<DialogPlotsStruct>();
    row->plot.Set(plot);
    row->existing = plot != nullptr;
    const int n = int(m_rows.size()) + 1;
    if (!plot)
        row->label = FormatInt(QStringLiteral("New empty plot %d"), n);
    else if (plot->observations.empty())
        row->label = FormatInt(QStringLiteral("Existing plot %d (empty)"), n);
    else
        row->label = FormatInt(QStringLiteral("Existing plot %d"), n)
                     + FormatInt(QStringLiteral(" (%d records)"), int(plot->observations.size()));
    return row;
}

// The first plot that leads to a data object connects the dialog to that object's plotRemoved
// signal. Later rows find the connection made, so OnPlotRemoved runs once per removal.
DialogPlotsStruct* CDialogPlots::AddRow(TAVRO3_PlotStruct* plot)
{
    m_rows.push_back(MakeRow(plot));
    const TAVRO3_StandStruct* stand = plot ? plot->owner : nullptr;
    if (!m_plotRemoved && stand && stand->owner)
        m_plotRemoved = connect(stand->owner->events.get(), &CRecordEvents::plotRemoved, this,
                                &CDialogPlots::OnPlotRemoved);
    return m_rows.back().get();
}

// Handles a plot removed elsewhere while the dialog is open. A row is affected if its reference is
// already empty or still points to the plot now going; rows already marked as deleted are skipped.
void CDialogPlots::OnPlotRemoved(const TAVRO3_PlotStruct* gone)
{
    bool changed = false;
    for (const auto& row : m_rows)
        if (row->existing && row->stays && (!row->Plot() || row->Plot() == gone)) {
            row->stays = false;
            changed = true;
        }
    if (!changed)
        return;
    // FillList rebuilds the list from m_rows, so an order the user has just dragged would be lost
    // without this step.
    SyncRowsFromList();
    FillList();
    UpdateButtons();
}

// Rebuilds the stand's plots in row order and returns false only for a null stand. Plots are
// moved, not copied, so pointers to those that remain stay valid.
bool CDialogPlots::ApplyToStand(TAVRO3_StandStruct* stand)
{
    if (!stand)
        return false;
    std::vector<std::unique_ptr<TAVRO3_PlotStruct>> old = std::move(stand->plots);
    stand->plots.clear();
    // A row's plot is taken only while the stand still held it.
    auto take = [&old](const TAVRO3_PlotStruct* plot) -> std::unique_ptr<TAVRO3_PlotStruct> {
        auto it = std::find_if(old.begin(), old.end(),
                               [plot](const auto& p) { return p && p.get() == plot; });
        // Moving the plot out leaves a null in old, so it can't be taken twice and the loop over
        // the leftovers passes it by.
        return it == old.end() ? nullptr : std::move(*it);
    };
    for (const auto& row : m_rows) {
        TAVRO3_PlotStruct* rowPlot = row->Plot();
        if (!row->stays) {
            if (rowPlot)
                if (std::unique_ptr<TAVRO3_PlotStruct> gone = take(rowPlot))
                    CTAVRO3DataStructs::DeletePlot(gone.release());  // not in the stand's list: freed directly
            continue;
        }
        // New plots are created while the stand's list is being rebuilt, so they take their place
        // between the existing ones.
        if (!row->existing) {
            CTAVRO3DataStructs::NewPlot(stand);
        } else if (std::unique_ptr<TAVRO3_PlotStruct> plot = take(rowPlot)) {
            stand->plots.push_back(std::move(plot));
        }
    }
    // Plots the rows did not name stay, after the others.
    for (auto& plot : old)
        if (plot)
            stand->plots.push_back(std::move(plot));
    // Names are given anew from 1 without gaps. Rows A, B (deleted), a new one and C leave A, the
    // new plot and C, named 1, 2 and 3.
    int n = 1;
    for (const auto& plot : stand->plots)
        plot->name = FormatInt(QStringLiteral("%d"), n++);
    return true;
}

void CDialogPlots::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, Id::List, m_list);
    // Saving only settles the row order; the stand itself is changed by ApplyToStand.
    if (pDX->m_bSaveAndValidate) {
        SyncRowsFromList();
        return;
    }
    FillList();
    UpdateButtons();
    SetDlgItemText(Id::Intro, m_introText);
}

// Refilling drops the selection, so callers run UpdateButtons afterwards, and SelectRow in between
// when a row should be selected.
void CDialogPlots::FillList()
{
    if (!m_list)
        return;
    m_list->clear();
    for (const auto& row : m_rows) {
        if (!row->stays)
            continue;
        auto* item = new QListWidgetItem(row->label, m_list);
        item->setData(kRowRole, QVariant::fromValue(quintptr(row.get())));
    }
}

void CDialogPlots::SelectRow(const DialogPlotsStruct* row)
{
    if (!m_list || !row)
        return;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().startsWith(row->label)) {
            m_list->setCurrentRow(i);
            return;
        }
}

DialogPlotsStruct* CDialogPlots::SelectedRow() const
{
    if (!m_list)
        return nullptr;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : RowOf(selected.front());
}

// In insert mode everything is locked except Insert, Before and After, so neither the selected row
// nor the order can change before the place is chosen.
void CDialogPlots::UpdateButtons()
{
    const bool selected = SelectedRow() != nullptr;
    if (QWidget* w = GetDlgItem(Id::Before))
        w->setVisible(m_insertMode);
    if (QWidget* w = GetDlgItem(Id::After))
        w->setVisible(m_insertMode);
    for (int id : {int(IDOK), int(Id::Add), int(Id::List)})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(!m_insertMode);
    if (QWidget* w = GetDlgItem(Id::Delete))
        w->setEnabled(!m_insertMode && selected);
    // Insert stays enabled in insert mode as well, because pressing it again is how the user
    // leaves that mode.
    if (QWidget* w = GetDlgItem(Id::Insert))
        w->setEnabled(selected);
}

// A row for a new plot has no plot behind it, so m_currentPlot then keeps the one selected before.
void CDialogPlots::OnSelChange()
{
    if (const DialogPlotsStruct* row = SelectedRow())
        if (TAVRO3_PlotStruct* plot = row->Plot())
            m_currentPlot.Set(plot);
    UpdateButtons();
}

void CDialogPlots::OnDropped()
{
    m_orderChanged = true;
}

// Brings m_rows into the order of the list and sets m_modified if the visible order really
// changed. Without a reported drop it does nothing, so it is cheap to call first in other methods.
void CDialogPlots::SyncRowsFromList()
{
    if (!m_orderChanged || !m_list)
        return;
    std::vector<const DialogPlotsStruct*> order;  // the rows shown, before the sync
    for (const auto& row : m_rows)
        if (row->stays)
            order.push_back(row.get());
    std::vector<std::unique_ptr<DialogPlotsStruct>> rows;
    rows.reserve(m_rows.size());
    for (int i = 0; i < m_list->count(); ++i) {
        const DialogPlotsStruct* row = RowOf(m_list->item(i));
        // Rows already moved into the new vector leave nulls behind, hence the check before
        // comparing.
        auto it = std::find_if(m_rows.begin(), m_rows.end(),
                               [row](const auto& r) { return r && r.get() == row; });
        if (it != m_rows.end())
            rows.push_back(std::move(*it));
    }
    // What remains are the deleted rows, which the list doesn't show; they go to the end but must
    // be kept for ApplyToStand.
    for (auto& row : m_rows)
        if (row)
            rows.push_back(std::move(row));
    // A click without a move reports a drop too; only a new order counts.
    bool moved = false;
    // shown advances only on rows that stay. With A, B (deleted), C and a list of C, A, the new
    // rows are C, A, B; the old order began with A, so it counts as moved.
    for (size_t i = 0, shown = 0; i < rows.size() && !moved; ++i)
        if (rows[i]->stays)
            moved = order[shown++] != rows[i].get();
    m_rows = std::move(rows);
    m_orderChanged = false;
    if (moved)
        m_modified = true;
}

void CDialogPlots::OnAdd()
{
    SyncRowsFromList();
    const DialogPlotsStruct* row = AddRow(nullptr);
    m_modified = true;
    FillList();
    SelectRow(row);
    UpdateButtons();
}

void CDialogPlots::OnDelete()
{
    SyncRowsFromList();
    // Syncing doesn't disturb the selection, because the items keep pointing to the same rows.
    DialogPlotsStruct* row = SelectedRow();
    if (!row)
        return;
    bool remove = true;
    const TAVRO3_PlotStruct* plot = row->Plot();
    // A new or empty plot is deleted without asking, since no records are lost.
    if (plot && !plot->observations.empty()) {
        // Stems per species, most first, then by common name.
        std::vector<const TAVRO3_SpeciesStruct*> species;
        QHash<const TAVRO3_SpeciesStruct*, int> stems;
        for (const auto& obs : plot->observations) {
            if (!obs->species)
                continue;
            if (!stems.contains(obs->species))
                species.push_back(obs->species);
            int& count = stems[obs->species];
            for (const RowColumn<TAVRO3_ObsStruct>& column : kObsColumns)
                if (column.source != 0)
                    count += int(RowColumnValue(column, *obs));
        }
        QStringList keys;
        // Subtracting from 1000000 puts larger counts first in an ascending sort: 25 stems give
        // 999975 and 3 give 999997. The fixed width of 12 makes the text sort like numbers, and
        // the name decides between equal counts.
        for (const TAVRO3_SpeciesStruct* s : species)
            keys.append(FormatInt(QStringLiteral("%12d"), 1000000 - stems.value(s))
                        + s->commonName);
        SortStringArrayWithData(&species, &keys);
        QString text = QStringLiteral("The plot contains the following species: \n");
        for (const TAVRO3_SpeciesStruct* s : species)
            text += QStringLiteral("     ") + s->commonName
                    + FormatInt(QStringLiteral(" (%d stems)\n"), stems.value(s));
        text += QStringLiteral("\nAre you sure you want to delete this plot?");
        remove = MessageBox(text, Msg::YesNo | Msg::IconQuestion, this) == Msg::IdYes;
    }
    if (remove) {
        // Only the row is marked; the plot and its observations remain until ApplyToStand runs.
        row->stays = false;
        m_modified = true;
    }
    FillList();
    UpdateButtons();
}

void CDialogPlots::OnInsert()
{
    // Works as a toggle. Entering the mode syncs first because OnInsertAt looks for the place in
    // m_rows, and the list is disabled from then on.
    m_insertMode = !m_insertMode;
    if (m_insertMode)
        SyncRowsFromList();
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(Id::Insert)))
        b->setChecked(m_insertMode);
    UpdateButtons();
}

void CDialogPlots::OnInsertAt(bool after)
{
    const DialogPlotsStruct* selected = SelectedRow();
    std::unique_ptr<DialogPlotsStruct> row = MakeRow(nullptr);
    // Kept because row is empty once it has been moved into m_rows, while SelectRow still needs
    // the address.
    const DialogPlotsStruct* made = row.get();
    auto at = std::find_if(m_rows.begin(), m_rows.end(),
                           [selected](const auto& r) { return selected && r.get() == selected; });
    // Without a selected row the new one goes to the end. With rows 1, 2, 3 and 2 selected, Before
    // inserts at index 1 and After at index 2.
    if (at == m_rows.end())
        m_rows.push_back(std::move(row));
    else
        m_rows.insert(after ? at + 1 : at, std::move(row));
    m_modified = true;
    m_insertMode = false;
    for (int id : {Id::Before, Id::After, Id::Insert})
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            b->setChecked(false);
    FillList();
    SelectRow(made);
    UpdateButtons();
}

void CDialogPlots::OnOK()
{
    // Must precede the test, since a pending drag sets m_modified only here.
    SyncRowsFromList();
    if (!m_modified) {
        // Closing without changes reports a cancel, so OK after merely looking doesn't count as an
        // edit.
        EndDialog(IDCANCEL);
        return;
    }
    CResizableDialog::OnOK();
}

bool CDialogPlots::OnInitDialog()
{
    auto button = [this](int id) { return qobject_cast<QAbstractButton*>(GetDlgItem(id)); };
    if (auto* list = qobject_cast<CDragListBoxPlus*>(GetDlgItem(Id::List))) {
        ConnectControl(list, &CDragListBoxPlus::selectionChangedByUser, this,
                       &CDialogPlots::OnSelChange);
        ConnectControl(list, &CDragListBoxPlus::dropped, this, &CDialogPlots::OnDropped);
    }
    const std::pair<int, void (CDialogPlots::*)()> clicks[] = {
        {Id::Add, &CDialogPlots::OnAdd},           {Id::Delete, &CDialogPlots::OnDelete},
        {Id::Insert, &CDialogPlots::OnInsert},     {Id::Before, &CDialogPlots::OnInsertBefore},
        {Id::After, &CDialogPlots::OnInsertAfter},
    };
    // A button missing from the form is skipped, and the others still get their handlers.
    for (const auto& [id, slot] : clicks)
        if (QAbstractButton* b = button(id))
            ConnectControl(b, &QAbstractButton::clicked, this, slot);

    // Before and After keep their room while hidden.
    for (int id : {Id::Before, Id::After})
        if (QWidget* w = GetDlgItem(id)) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }

    CResizableDialog::OnInitDialog();
    return true;
}
