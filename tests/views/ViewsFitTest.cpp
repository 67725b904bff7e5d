// Views whose contents fit: the knowledgebase species and rankings dialogs at
// their smallest and widened, the status bar's message on one line, and an
// empty tally grid without a scroll bar.

#include "FitCheck.h"
#include "KbViewFixture.h"
#include "StandFixture.h"
#include "tests/app/ShellFixture.h"

#include "platform/TextUtil.h"
#include "platform/ui/TabCtrlPlus.h"
#include "resources/KbForms.h"
#include "views/ModuleViews.h"
#include "views/kb/DialogKbRankings.h"
#include "views/kb/DialogKbSpecies.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTest>

namespace {

namespace Ids = Res::KbSpeciesDlg;

// Shows the species dialog on a copy of one knowledgebase row, with that row's species already
// checked. Both species dialog tests start from it. The row is read at once, so the symbol looked
// up by the caller must exist in the knowledgebase.
struct OpenSpeciesDialog
{
    explicit OpenSpeciesDialog(TAVRO3_KbSpeciesStruct* row)
    {
        dlg.m_row.owner = row->owner;
        CTAVRO3DataStructs::CopyKbSpecies(&dlg.m_row, row);
        // The dialog's row and checked set are filled before Create, so its controls are built
        // from them.
        dlg.m_checked.insert(row->species, true);
        dlg.Create();
        dlg.show();
        // Pending layout events have to run before any geometry is read, here and after each
        // resize.
        QApplication::processEvents();
    }
    QComboBox* genus() const { return qobject_cast<QComboBox*>(dlg.GetDlgItem(Ids::Genus)); }
    QListWidget* list() const { return qobject_cast<QListWidget*>(dlg.GetDlgItem(Ids::SpeciesList)); }
    void resize(int w, int h)
    {
        dlg.resize(w, h);
        QApplication::processEvents();
    }
    CDialogKbSpecies dlg;
};

// Every group box lies inside the dialog, right of the species list, apart
// from the others, and holds each of its controls whole.
void ExpectGroupsFit(const CDialogKbSpecies& dlg, const char* when)
{
    // A control's rectangle in the dialog (a box's controls are its own).
    auto inDialog = [&dlg](int id) {
        // Mapping to the dialog puts every rectangle in the same coordinates, however deeply the
        // control is nested. The id must belong to an existing control, as the pointer is used
        // unchecked.
        const QWidget* w = dlg.GetDlgItem(id);
        return QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size());
    };
    const QRect list = inDialog(Ids::SpeciesList);
    QList<QRect> seen;
    // Each box is compared with the ones before it, so the four boxes give six pairs, each tested
    // once.
    for (int box : {Ids::SeedlingBox, Ids::StumpBox, Ids::SeedBox, Ids::RootBox}) {
        const QRect r = inDialog(box);
        EXPECT_TRUE(dlg.rect().contains(r)) << when << " box " << box;
        EXPECT_GT(r.left(), list.right()) << when << " box " << box;
        for (const QRect& other : seen)
            EXPECT_FALSE(r.intersects(other)) << when << " box " << box;
        seen.append(r);
    }
    // Each pair is a control followed by the group box that must hold it.
    const int members[][2] = {{Ids::SmallRank, Ids::SeedlingBox}, {Ids::LargeSpin, Ids::SeedlingBox},
                              {Ids::StumpConstant, Ids::StumpBox}, {Ids::StumpRankLabel, Ids::StumpBox},
                              {Ids::SeedCountSpin, Ids::SeedBox},  {Ids::RootCount, Ids::RootBox},
                              {Ids::RootCountSpin, Ids::RootBox},  {Ids::RootCountLabel, Ids::RootBox}};
    for (const auto& [id, box] : members)
        EXPECT_TRUE(inDialog(box).contains(inDialog(id))) << when << " control " << id;
}

}  // namespace

TEST_F(KbView, SpeciesDialogShowsItsWholeGenusTextAndGroupsAndGrowsWithTheWindow)
{
    OpenSpeciesDialog s(Kb(0)->rowsBySymbol.value("ACRU"));
    const QSize smallest = s.dlg.minimumSize();
    s.resize(smallest.width(), smallest.height());
    // Stops here if the layout forces another size, since the checks below would then not describe
    // the smallest dialog.
    ASSERT_EQ(s.dlg.size(), smallest);
    QComboBox* genus = s.genus();
    ASSERT_EQ(genus->currentText(), "Click here to select multiple species");
    // The room for text must be at least the pixel width of the whole prompt, or its end would be
    // cut off.
    EXPECT_GE(ComboTextRoom(genus), genus->fontMetrics().horizontalAdvance(genus->currentText()));
    ExpectGroupsFit(s.dlg, "smallest");

    const int listWidth = s.list()->width(), genusWidth = genus->width();
    s.resize(smallest.width() + 200, smallest.height());
    // The list and the genus box each take all 200 added pixels, so the group boxes must still
    // clear a wider list, which the second ExpectGroupsFit call checks.
    EXPECT_EQ(s.list()->width(), listWidth + 200);
    EXPECT_EQ(genus->width(), genusWidth + 200);
    ExpectGroupsFit(s.dlg, "widened");
    // the count stays right of the genus list, inside the dialog
    const QRect count = s.dlg.GetDlgItem(Ids::CheckedCount)->geometry();
    // geometry() is relative to the parent widget, so this comparison holds only while the count
    // and the genus box share one parent.
    EXPECT_GT(count.left(), genus->geometry().right());
    EXPECT_LE(count.right(), s.dlg.width());
}

TEST_F(KbView, SpeciesDialogListsSpeciesWithoutRegardToCase)
{
    OpenSpeciesDialog s(Kb(0)->rowsBySymbol.value("ACRU"));
    QStringList names;
    for (int i = 0; i < s.list()->count(); ++i)
        names.append(s.list()->item(i)->text());
    const qsizetype capital = names.indexOf("Virginia pine");
    // indexOf gives -1 for a missing name, so this rejects an absent entry as well as one sorted
    // to the top.
    ASSERT_GT(capital, 0);
    EXPECT_LT(names.indexOf("American witchhazel"), names.indexOf("black cherry"));
    // Plain character order would fail here: 'V' is 86 and 's' is 115, which would put "Virginia
    // pine" before "sugar maple".
    EXPECT_LT(names.indexOf("sugar maple"), capital);
    EXPECT_LT(capital, names.indexOf("white ash"));
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(AsciiCompareNoCase(names[i - 1], names[i]), 0) << names[i].toStdString();
    // the list keeps its order when another item is checked
    s.list()->clearSelection();
    s.list()->findItems("white ash", Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
    // The capitalised name serves as a marker: if checking an item re-sorted the list or moved
    // that item, this row would probably hold another name.
    EXPECT_EQ(s.list()->item(int(capital))->text(), "Virginia pine");
}

TEST_F(KbView, RankingsRowsShowEveryLineOfTheirSpecies)
{
    // Giving every row the same three ranks gathers many species under one rank, so that their
    // text has to wrap.
    for (const auto& row : Kb(0)->rows)
        row->smSeedRank = 1, row->mdSeedRank = 1, row->lgSeedRank = 1;
    CDialogKbRankings dlg;
    dlg.SetKnowledgebase(Kb(0));
    dlg.Create();
    dlg.show();
    auto* g = qobject_cast<CGridCtrlPlus*>(dlg.GetDlgItem(1007));
    // The wider size changes where lines break and the taller one does not, and row heights must
    // be right after each change.
    for (const QSize size : {QSize(620, 460), QSize(900, 460), QSize(620, 700)}) {
        dlg.resize(size);
        QApplication::processEvents();
        // The text gets the column width less one pixel and a margin on both sides: a 300 pixel
        // column with a margin of 3 leaves 293.
        const int width = g->GetColumnWidth(1) - 1 - 2 * g->GetMargin();
        int longest = 0;
        for (int r = 1; r < g->GetRowCount(); ++r) {
            const QFontMetrics fm(g->GetItemFont(r, 1));
            // The height of 100000 is only a generous limit; the result is the height the text
            // needs when wrapped at this width.
            const QRect text = fm.boundingRect(QRect(0, 0, width, 100000),
                                               Qt::AlignLeft | Qt::TextWordWrap, g->GetItemText(r, 1));
            longest = std::max(longest, text.height() / fm.lineSpacing());
            EXPECT_GE(g->GetRowHeight(r), text.height() + 1) << size.width() << "x" << size.height()
                                                            << " row " << r;
        }
        // Without at least one wrapped row, the height checks above would pass without testing
        // anything.
        EXPECT_GE(longest, 2) << size.width() << "x" << size.height();
        // the list column fits the grid: nothing to scroll sideways
        EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    }
}

TEST(StatusPane, AKnowledgebaseDescriptionOfTwoLinesShowsOnOne)
{
    // Declared before the shell so that it is destroyed after it, because the module views are
    // built from these readers.
    CFakeFileReaders readers;
    ShellFixture f(true);
    f.parts.moduleViews = ModuleViews(readers);
    f.start({"tavro3", TestDataPath("reports/small.tavro3")});
    f.frame()->resize(900, 700);
    f.frame()->show();
    QApplication::processEvents();
    ASSERT_FALSE(f.doc()->GetData()->knowledgebases.empty());
    // The text mixes both kinds of line break. Each must turn into a single space in the pane, so
    // "\r\n" may not leave two.
    f.doc()->GetData()->knowledgebases[0]->description = "Upland oak sites.\r\nSecond line\nthird";
    QStatusBar* bar = f.frame()->statusBar();
    // Measured before any description is shown, as the reference for a bar that must not grow.
    const int barHeight = bar->height();

    QTest::mouseClick(f.switcher()->GetDlgItem(1006), Qt::LeftButton);  // Knowledgebases
    QApplication::processEvents();
    auto* view = dynamic_cast<CFormViewKnb*>(f.switcher()->FindModuleView(1));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetTabs()->SelectTab(view->GetTabs()->count() - 1));  // "+Add+"
    QTest::mouseClick(qobject_cast<QAbstractButton*>(view->GetDlgItem(Res::KnbForm::CreateCopy)),
                      Qt::LeftButton);
    QApplication::processEvents();
    // the only knowledgebase is chosen at once, and its description shown
    ASSERT_NE(view->GetSourceKnowledgebase(), nullptr);
    // Checks the joined text, while the height check after it shows that the bar still has room
    // for just one line.
    EXPECT_EQ(f.frame()->GetPaneText(0), "Upland oak sites. Second line third");
    EXPECT_EQ(bar->height(), barHeight);
    // a double click unchooses it, another chooses it again
    CGridCtrlPlus* source = view->GetSourceGrid();
    QRect cell;
    ASSERT_TRUE(source->GetCellRect(1, 1, &cell));
    QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cell.center());
    // Unchoosing must also clear the pane, or the old description would stay with no source
    // chosen.
    EXPECT_EQ(f.frame()->GetPaneText(0), "");
    QTest::mouseDClick(source->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    ASSERT_NE(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_EQ(f.frame()->GetPaneText(0), "Upland oak sites. Second line third");
    EXPECT_EQ(bar->height(), barHeight);
}

using EmptyTally = StandFixture;

// Switches from a stand with a long tally to one without rows, as a scroll bar left over from the
// first would show only after such a change.
TEST_F(EmptyTally, AGridEmptiedOfItsRowsHasNoScrollBar)
{
    addStand({40});
    addStand({});
    open();
    CGridCtrlPlus* grid = tally();
    ASSERT_GT(grid->GetRowCount(), 30);
    // The bar has to be visible first, otherwise its absence later would prove nothing.
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
    clickTab(standTabs(), 1);
    QApplication::processEvents();
    // The grid is fetched again after the tab change, so the checks apply to the one now in use.
    grid = tally();
    ASSERT_EQ(grid->GetRowCount(), 1);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is no scroll range left, which a merely hidden bar could still
    // have.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
}
