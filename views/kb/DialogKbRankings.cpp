/*
 * Lists a knowledgebase's species by expected ranking in a two-column grid, grouped either by rank
 * with a tab for each source, or by source with a tab for each rank. m_organisation and m_tabIndex
 * hold the choice. A click on a radio button or tab changes them and calls UpdateData(false), and
 * DoDataExchange then rebuilds the intro, the tabs and the grid. The tabs must be filled before
 * the grid, because the fill methods read the wanted source or rank from the current tab's item
 * data. Each fill ends in SizeGrid, which also runs on every resize of the grid.
 */
#include "views/kb/DialogKbRankings.h"

#include "grid/GridCtrlPlus.h"
#include "model/DataStructs.h"
#include "platform/Sort.h"
#include "platform/TextUtil.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/TabCtrlPlus.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/KbForms.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStringList>
#include <array>

namespace Ids = Res::KbRankingsDlg;

namespace {

// One source of regeneration. The number is what GetSourceRank takes and what the source's tab
// carries as item data; it is not the position in the table, as Stump Sprouts come first with
// number 5.
struct Source
{
    int number;
    const char* code;
    const char* label;
};
// In the order the rows and tabs list them.
const Source kSources[] = {
    {5, "SP", "Stump Sprouts"}, {4, "L", "Lg. Seedling"},  {3, "M", "Md. Seedling"},
    {2, "S", "Sm. Seedling"},   {6, "SE", "New Seedling"}, {7, "RS", "Root Suckers"},
};
// The order the "All Sources" lists group their entries by.
const char* const kSourceOrder[] = {"(SP)", "(L)", "(M)", "(S)", "(SE)", "(RS)"};

// A number that is not in the table gives an empty code, never null, so the result can go straight
// into a string.
const char* CodeOf(int source)
{
    for (const Source& s : kSources)
        if (s.number == source)
            return s.code;
    return "";
}

QString SpeciesName(const TAVRO3_KbSpeciesStruct* row)
{
    return row->species ? row->species->commonName : QString();
}

// Sorts the entries by their keys and joins them with "; ".
QString JoinSorted(QStringList entries, QStringList keys)
{
    // Each key must stand at the index of its entry. Both lists are copies, so the caller's own
    // lists keep their order.
    SortStringArray(&entries, &keys);
    return entries.join(QLatin1StringView("; "));
}

// Whether text holds marker after its first character.
bool HoldsAfterFirst(const QString& text, const char* marker)
{
    return text.indexOf(QLatin1StringView(marker), 1) > 0;
}

// Each row as tall as its species list wrapped at the list column's width
// (at least one line).
void FitRowsToWrappedLists(CGridCtrlPlus* grid)
{
    const int margin = grid->GetMargin();
    // The width the text really has: a column of 200 with a margin of 4 leaves 200 - 1 - 8 = 191.
    const int width = grid->GetColumnWidth(1) - 1 - 2 * margin;
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
        const QFontMetrics fm(grid->GetItemFont(r, 1));
        // The rectangle is far taller than any list needs, so only the width makes the text wrap.
        // A column narrower than its margins is measured at width 1 instead of a negative one.
        const QRect text = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                           grid->GetItemText(r, 1));
        grid->AutoSizeRow(r);
        // Adds back the 1 and the two margins around the text, and never goes below the height
        // AutoSizeRow gave, which also covers the first column and empty lists.
        grid->SetRowHeight(r, std::max(grid->GetRowHeight(r), text.height() + 1 + 2 * margin));
    }
}

}  // namespace

CDialogKbRankings::CDialogKbRankings(QWidget* parent)
    : CKbDialogBase(Res::IDD_KB_RANKINGS, QStringLiteral("Kb Rankings Dialog"),
                    QStringLiteral("DialogKbRankings.pdf"), parent)
{
}

void CDialogKbRankings::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate) {
        // The radio choice is the only thing the user can enter, so saving reads nothing else.
        DDX_Radio(pDX, Ids::BySource, m_organisation);
        return;
    }
    m_introText = QStringLiteral(
        "Expected post-harvest performance (i.e., rankings) for the various sources of regeneration.  ");
    // Only the first tab mixes sources or ranks in one list, so only there do the entries carry a
    // mark that needs explaining.
    if (m_tabIndex == 0)
        m_introText += m_organisation == 0
                           ? QStringLiteral("\nSP- Stump Sprouts; L- Lg. Seedling; M- Md. Seedling; "
                                            "S- Sm. Seedling; SE- New Seedling; RS- Root Suckers")
                           : QStringLiteral("\nThe ranking follows the species name");
    DDX_Text(pDX, Ids::Intro, m_introText);
    FillTabs();
    if (m_organisation == 0)
        FillByRank();
    else
        FillBySizeClass();
    DDX_Radio(pDX, Ids::BySource, m_organisation);
}

void CDialogKbRankings::FillTabs()
{
    CTabCtrlPlus* tabs = m_tabs;
    if (!tabs)
        return;
    // Deleting and inserting tabs could otherwise signal a selection, and OnTabChange would start
    // another UpdateData in the middle of this one.
    const QSignalBlocker block(tabs);
    tabs->DeleteAllItems();
    if (m_organisation == 0) {
        tabs->InsertItem(-1, QStringLiteral("All Sources"), 0);
        for (const Source& s : kSources)
            tabs->InsertItem(-1, QString::fromUtf8(s.label), s.number);
    } else {
        tabs->InsertItem(-1, QStringLiteral("All Ranks"), 0);
        for (int rank = 1; rank <= 8; ++rank)
            tabs->InsertItem(-1, FormatInt(QStringLiteral("Rank %d"), rank), rank);
    }
    // The tabs are new, so the selection is set again from m_tabIndex; an index outside the new
    // set falls back to the first tab.
    tabs->setCurrentIndex(m_tabIndex >= 0 && m_tabIndex < tabs->count() ? m_tabIndex : 0);
}

void CDialogKbRankings::FillByRank()
{
    CGridCtrlPlus* grid = m_grid;
    CTabCtrlPlus* tabs = m_tabs;
    if (!grid || !tabs)
        return;
    grid->DeleteAllItems();
    grid->SetEditable(false);
    grid->SetColumnCount(2);
    // One heading row and eight ranks, so a rank is also its row number.
    grid->SetRowCount(9);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->SetItemText(0, 0, QStringLiteral("Ranking"));
    grid->SetItemText(0, 1, QStringLiteral("Species List"));
    const int source = int(tabs->GetItemData(tabs->currentIndex()));
    // Indexed by rank directly; slot 0 stays empty.
    std::array<QStringList, 9> entries;
    // Stands in for the rows when there is no knowledgebase, so the loop runs zero times and the
    // grid shows its ranks with empty lists.
    static const std::vector<std::unique_ptr<TAVRO3_KbSpeciesStruct>> kNoRows;
    const TAVRO3_KnowledgebaseStruct* kb = Knowledgebase();
    for (const auto& row : kb ? kb->rows : kNoRows) {
        if (source == 0) {
            for (int s = 2; s <= 7; ++s) {
                const int rank = CTAVRO3DataStructs::GetSourceRank(row.get(), s);
                // A rank outside 1 to 8 has no row here, and the test also keeps the index inside
                // the array.
                if (rank > 0 && rank <= 8)
                    entries[size_t(rank)].append(SpeciesName(row.get()) + u'(' +
                                                 QLatin1StringView(CodeOf(s)) + u')');
            }
        } else {
            const int rank = CTAVRO3DataStructs::GetSourceRank(row.get(), source);
            if (rank > 0 && rank <= 8)
                entries[size_t(rank)].append(SpeciesName(row.get()));
        }
    }
    for (int rank = 1; rank <= 8; ++rank) {
        grid->SetItemText(rank, 0, FormatInt(QStringLiteral("%d"), rank));
        grid->SetItemFormat(rank, 1, GridFormat::WordBreak);
        QStringList keys;
        for (const QString& e : entries[size_t(rank)]) {
            if (source != 0) {
                keys.append(e);
                continue;
            }
            // The key puts the source's place before the entry: "Red Oak(L)" holds "(L)", second
            // in kSourceOrder, and gets "2 Red Oak(L)". It so sorts after all "(SP)" entries, and
            // by name among the seedlings of its own source. An entry without a match past its
            // first character, such as a bare "(SP)" from a row without a species, keeps 7 and
            // goes last.
            QString prefix = QStringLiteral("7 ");
            for (int i = 0; i < 6; ++i)
                if (HoldsAfterFirst(e, kSourceOrder[i])) {
                    prefix = FormatInt(QStringLiteral("%d "), i + 1);
                    break;
                }
            keys.append(prefix + e);
        }
        grid->SetItemText(rank, 1, JoinSorted(entries[size_t(rank)], keys));
    }
    SizeGrid();
}

void CDialogKbRankings::FillBySizeClass()
{
    CGridCtrlPlus* grid = m_grid;
    CTabCtrlPlus* tabs = m_tabs;
    if (!grid || !tabs)
        return;
    grid->DeleteAllItems();
    grid->SetEditable(false);
    grid->SetColumnCount(2);
    // One heading row and the six sources in table order, so source i stands in row i + 1.
    grid->SetRowCount(7);
    grid->SetFixedRowCount(1);
    grid->SetFixedColumnCount(1);
    grid->SetItemText(0, 0, QStringLiteral("Size class"));
    grid->SetItemText(0, 1, QStringLiteral("Species List"));
    const int wanted = int(tabs->GetItemData(tabs->currentIndex()));
    for (int i = 0; i < 6; ++i) {
        const Source& s = kSources[i];
        const int r = i + 1;
        grid->SetItemText(r, 0, QString::fromUtf8(s.label));
        grid->SetItemFormat(r, 1, GridFormat::WordBreak);
        QStringList entries;
        QStringList keys;
        if (const TAVRO3_KnowledgebaseStruct* kb = Knowledgebase()) {
            for (const auto& row : kb->rows) {
                const int rank = CTAVRO3DataStructs::GetSourceRank(row.get(), s.number);
                // Item data 0 is the "All Ranks" tab: each species with a rank is listed with that
                // rank behind its name. On the other tabs the rank is the same for the whole list,
                // so the name stands alone.
                if (wanted == 0 && rank > 0) {
                    const QString e = SpeciesName(row.get()) + FormatInt(QStringLiteral("(%d)"), rank);
                    entries.append(e);
                    // Sorts by rank first and by name within a rank: "White Ash(3)" gets the key
                    // "3 White Ash(3)". The loop ends at the first rank found, as the prefix is
                    // then no longer empty.
                    QString prefix;
                    for (int k = 1; k <= 8 && prefix.isEmpty(); ++k)
                        if (e.indexOf(FormatInt(QStringLiteral("(%d)"), k), 1) > 0)
                            prefix = FormatInt(QStringLiteral("%d "), k);
                    keys.append(prefix + e);
                } else if (wanted != 0 && rank == wanted) {
                    entries.append(SpeciesName(row.get()));
                    keys.append(entries.last());
                }
            }
        }
        grid->SetItemText(r, 1, JoinSorted(entries, keys));
    }
    SizeGrid();
}

void CDialogKbRankings::SizeGrid()
{
    CGridCtrlPlus* grid = m_grid;
    if (!grid)
        return;
    // Sizes everything to its contents first; the passes below then set the list column's width
    // before the row heights, since the heights depend on where the text wraps.
    grid->AutoSize();
    // Twice: rows that grow past the grid's height bring a scroll bar, which
    // narrows the column the lists wrap in.
    for (int pass = 0; pass < 2; ++pass) {
        FitColumnKeepingText(grid, 1, 50, true);
        FitRowsToWrappedLists(grid);
    }
    // stretched, never squeezed, to the grid's height
    qint64 total = 0;
    for (int r = 0; r < grid->GetRowCount(); ++r)
        total += grid->GetRowHeight(r);
    if (total < grid->GetClientRect().height())
        grid->ExpandRowsToFit();
    grid->update();
}

bool CDialogKbRankings::OnInitDialog()
{
    // Both pointers are set before the base class initialises, because the fill methods return
    // without doing anything while they are null.
    m_tabs = qobject_cast<CTabCtrlPlus*>(GetDlgItem(Ids::Tabs));
    m_grid = Grid(Ids::Grid);
    CallOnResize(m_grid, [this] { SizeGrid(); });
    for (int id : {Ids::BySource, Ids::ByRank})
        if (auto* radio = qobject_cast<QAbstractButton*>(GetDlgItem(id)))
            ConnectControl(radio, &QAbstractButton::clicked, this,
                           [this, id] { OnOrganisation(id == Ids::BySource ? 0 : 1); });
    if (m_tabs)
        ConnectControl(m_tabs, &CTabCtrlPlus::tabSelected, this, &CDialogKbRankings::OnTabChange);
    return CKbDialogBase::OnInitDialog();
}

void CDialogKbRankings::OnOrganisation(int organisation)
{
    m_organisation = organisation;
    // The two sets of tabs differ, seven by source and nine by rank, so an index from one means
    // nothing in the other.
    m_tabIndex = 0;
    UpdateData(false);
}

void CDialogKbRankings::OnTabChange()
{
    // Stored before UpdateData, which deletes the tabs and selects again from this index.
    if (m_tabs)
        m_tabIndex = m_tabs->currentIndex();
    UpdateData(false);
}

void CDialogKbRankings::OnOK()
{
    // Nothing here is edited, so OK closes the dialog just as Cancel does.
    OnCancel();
}

void CDialogKbRankings::OnCancel()
{
    // Closing only hides the dialog, so its rectangle is saved here and does not wait for the
    // window to be destroyed. The signal comes last, when the dialog is already out of sight.
    SaveWindowPosition(this, QStringLiteral("screen"), m_screenEntry);
    hide();
    emit hidden();
}
