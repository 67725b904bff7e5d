#include "views/stand/DialogPlots.h"

#include "model/RecordRef.h"
#include "model/DataStructs.h"
#include "platform/Messages.h"
#include "platform/Sort.h"
#include "platform/TextUtil.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/DragListBoxPlus.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int kRowRole = Qt::UserRole;

DialogPlotsStruct* RowOf(const QListWidgetItem* item)
{
    return item ? reinterpret_cast<DialogPlotsStruct*>(item->data(kRowRole).value<quintptr>())
                : nullptr;
}

}  // namespace

CDialogPlots::CDialogPlots(QWidget* parent)
    : CResizableDialog(Res::IDD_PLOTS, QStringLiteral("Manage Plots"),
                       QStringLiteral("DialogManagePlots.pdf"), QSize(300, 280), parent)
{
}

CDialogPlots::~CDialogPlots() = default;

std::unique_ptr<DialogPlotsStruct> CDialogPlots::MakeRow(TAVRO3_PlotStruct* plot) const
{
    auto row = std::make_unique<DialogPlotsStruct>();
    row->plot = plot;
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

DialogPlotsStruct* CDialogPlots::AddRow(TAVRO3_PlotStruct* plot)
{
    m_rows.push_back(MakeRow(plot));
    return m_rows.back().get();
}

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
        return it == old.end() ? nullptr : std::move(*it);
    };
    for (const auto& row : m_rows) {
        if (!row->stays) {
            if (row->plot)
                if (std::unique_ptr<TAVRO3_PlotStruct> gone = take(row->plot))
                    DeletePlotRecord(gone.release());  // not in the stand's list: freed directly
            continue;
        }
        if (!row->plot) {
            CTAVRO3DataStructs::NewPlot(stand);
        } else if (std::unique_ptr<TAVRO3_PlotStruct> plot = take(row->plot)) {
            stand->plots.push_back(std::move(plot));
        }
    }
    // Plots the rows did not name stay, after the others.
    for (auto& plot : old)
        if (plot)
            stand->plots.push_back(std::move(plot));
    int n = 1;
    for (const auto& plot : stand->plots)
        plot->name = FormatInt(QStringLiteral("%d"), n++);
    return true;
}

void CDialogPlots::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, 1183, m_list);
    if (pDX->m_bSaveAndValidate) {
        SyncRowsFromList();
        return;
    }
    FillList();
    UpdateButtons();
    SetDlgItemText(1009, m_introText);
    if (auto* intro = qobject_cast<QLabel*>(GetDlgItem(1009)))
        intro->setWordWrap(true);
}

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

void CDialogPlots::UpdateButtons()
{
    const bool selected = SelectedRow() != nullptr;
    if (QWidget* w = GetDlgItem(1185))
        w->setVisible(m_insertMode);
    if (QWidget* w = GetDlgItem(1186))
        w->setVisible(m_insertMode);
    for (int id : {int(IDOK), 1042, 1183})
        if (QWidget* w = GetDlgItem(id))
            w->setEnabled(!m_insertMode);
    if (QWidget* w = GetDlgItem(1021))
        w->setEnabled(!m_insertMode && selected);
    if (QWidget* w = GetDlgItem(1187))
        w->setEnabled(selected);
}

void CDialogPlots::OnSelChange()
{
    if (const DialogPlotsStruct* row = SelectedRow())
        if (row->plot)
            m_currentPlot = row->plot;
    UpdateButtons();
}

void CDialogPlots::OnDropped()
{
    m_orderChanged = true;
}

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
        auto it = std::find_if(m_rows.begin(), m_rows.end(),
                               [row](const auto& r) { return r && r.get() == row; });
        if (it != m_rows.end())
            rows.push_back(std::move(*it));
    }
    for (auto& row : m_rows)
        if (row)
            rows.push_back(std::move(row));
    // A click without a move reports a drop too; only a new order counts.
    bool moved = false;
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
    DialogPlotsStruct* row = SelectedRow();
    if (!row)
        return;
    bool remove = true;
    if (row->plot && !row->plot->observations.empty()) {
        // Stems per species, most first, then by common name.
        std::vector<const TAVRO3_SpeciesStruct*> species;
        QHash<const TAVRO3_SpeciesStruct*, int> stems;
        for (const auto& obs : row->plot->observations) {
            if (!obs->species)
                continue;
            if (!stems.contains(obs->species))
                species.push_back(obs->species);
            stems[obs->species] += obs->smSeed + obs->mdSeed + obs->lgSeed
                                   + int(obs->dbhList.size());
        }
        QStringList keys;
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
        row->stays = false;
        m_modified = true;
    }
    FillList();
    UpdateButtons();
}

void CDialogPlots::OnInsert()
{
    m_insertMode = !m_insertMode;
    if (m_insertMode)
        SyncRowsFromList();
    if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(1187)))
        b->setChecked(m_insertMode);
    UpdateButtons();
}

void CDialogPlots::OnInsertAt(bool after)
{
    const DialogPlotsStruct* selected = SelectedRow();
    std::unique_ptr<DialogPlotsStruct> row = MakeRow(nullptr);
    const DialogPlotsStruct* made = row.get();
    auto at = std::find_if(m_rows.begin(), m_rows.end(),
                           [selected](const auto& r) { return selected && r.get() == selected; });
    if (at == m_rows.end())
        m_rows.push_back(std::move(row));
    else
        m_rows.insert(after ? at + 1 : at, std::move(row));
    m_modified = true;
    m_insertMode = false;
    for (int id : {1185, 1186, 1187})
        if (auto* b = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            b->setChecked(false);
    FillList();
    SelectRow(made);
    UpdateButtons();
}

void CDialogPlots::OnOK()
{
    SyncRowsFromList();
    if (!m_modified) {
        EndDialog(IDCANCEL);
        return;
    }
    CResizableDialog::OnOK();
}

bool CDialogPlots::OnCommand(int controlId, int code)
{
    if (controlId == 1183 && code == Cmd::SelChange) {
        OnSelChange();
        return true;
    }
    if (code != Cmd::Clicked)
        return CResizableDialog::OnCommand(controlId, code);
    switch (controlId) {
    case 1042: OnAdd(); return true;
    case 1021: OnDelete(); return true;
    case 1187: OnInsert(); return true;
    case 1185: OnInsertAt(false); return true;
    case 1186: OnInsertAt(true); return true;
    default: return CResizableDialog::OnCommand(controlId, code);
    }
}

intptr_t CDialogPlots::OnNotify(int controlId, NMHDR* header)
{
    if (controlId == 1183 && header && header->code == CDragListBoxPlus::kDropped)
        OnDropped();
    return 0;
}

void CDialogPlots::OnSize(int cx, int cy)
{
    (void)cy;
    PlaceDlgItemTopRight(this, IDOK);
    PlaceDlgItemBeside(this, IDCANCEL, IDOK, 0, 5);
    PlaceDlgItemBeside(this, 1042, IDOK, -25, 0);
    PlaceDlgItemBeside(this, 1021, 1042, 0, 5);
    PlaceDlgItemBeside(this, 1187, 1021, 0, 5);
    PlaceDlgItemBeside(this, 1185, 1187, 5, 0);
    PlaceDlgItemBeside(this, 1186, 1185, 0, 0);
    if (QWidget* before = GetDlgItem(1185))
        MoveDlgItem(this, 1186, before->x(), before->geometry().bottom() + 1, 0, 0);
    QWidget* add = GetDlgItem(1042);
    QWidget* after = GetDlgItem(1186);
    if (!add || !after)
        return;
    const int introTop = after->geometry().bottom() + 1 + 10;
    MoveDlgItem(this, 1009, add->x(), introTop, cx - 5 - add->x(), 0);
    StretchDlgItemHeight(this, 1009, 0, 0, introTop, 5);
    MoveDlgItem(this, 1183, 5, 5, add->x() - 10, 0);
    StretchDlgItemHeight(this, 1183, 0, 0, 5);
}
