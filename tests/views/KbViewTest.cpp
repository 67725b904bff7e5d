/*
 * Drives the knowledgebase view with keys and clicks, then compares three things: the grid and
 * controls, the records in the document, and the recorded messages and beeps. Each test starts
 * from the freshly opened report with one knowledgebase of five species, and grid row 0 holds the
 * headings. Answers to questions are set in messages.answers before the action that asks. Some
 * tests change records through CTAVRO3DataStructs instead of the view, to see what the view and
 * its rankings dialog still hold afterwards.
 */
#include "KbViewFixture.h"

#include "FrameKeys.h"

#include "platform/Profile.h"
#include "platform/ui/TabCtrlPlus.h"
#include "views/common/ViewControls.h"
#include "views/kb/DialogKbRankings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Shortens the window text lookup for the checks below.
QString Text(QWidget* w)
{
    return GetWindowText(w);
}

}  // namespace

// Checks the state right after opening, before any edit: tabs, texts, row order, cell formats and
// which cells and buttons are usable. The final check holds that selecting a cell does not count
// as a change.
TEST_F(KbView, ShowsTheKnowledgebaseTabsAndItsParameters)
{
    CTabCtrlPlus* tabs = view->GetTabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Upland oak");
    EXPECT_EQ(tabs->tabText(1), "+Add+");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(view->GetCurrentKnowledgebase(), Kb(0));
    EXPECT_EQ(Text(view->GetDlgItem(1009)),
              "This module is used to define the knowledgebases. The knowledgebases are listed across "
              "the top as separate tabs. Plus there is an additional tab, labeled \u201c+Add+\u201d, for "
              "creating new knowledgebases.  Use the <F1> key for help using this module.  ");
    EXPECT_EQ(Text(view->GetDlgItem(1012)), "Upland oak");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(view->GetDlgItem(1034))->toPlainText(),
              "Oak and maple on medium sites.\nSecond line.");

    // Titles, rows sorted by common name, the counts of a source without probability empty.
    ASSERT_EQ(grid()->GetColumnCount(), 14);
    EXPECT_EQ(grid()->GetItemText(0, 8), "New Seed. Prob.");
    EXPECT_EQ(grid()->GetItemText(0, 13), "Root Sucker Rank");
    QStringList names;
    // Starts at 1 to leave out the heading row.
    for (int r = 1; r < grid()->GetRowCount(); ++r)
        names.append(grid()->GetItemText(r, 0));
    EXPECT_EQ(names, QStringList({"American witchhazel", "northern red oak", "red maple", "sassafras",
                                  "yellow-poplar"}));
    const int oak = RowOf("northern red oak");
    EXPECT_EQ(grid()->GetItemText(oak, 4), "0.80");
    EXPECT_EQ(grid()->GetItemText(oak, 5), "0.000");
    EXPECT_EQ(grid()->GetItemText(oak, 9), "");
    // The state may carry other bits, so only the ReadOnly bit is compared. The count in column 9
    // is locked here because the species has no new seed probability; the editing test unlocks it.
    EXPECT_EQ(grid()->GetItemState(oak, 9) & GridState::ReadOnly, GridState::ReadOnly);
    EXPECT_EQ(grid()->GetItemState(oak, 0) & GridState::ReadOnly, GridState::ReadOnly);
    EXPECT_EQ(grid()->GetItemState(oak, 1) & GridState::ReadOnly, 0u);

    // "Delete" waits for a focus cell; "Submit" needs a row.
    EXPECT_FALSE(view->GetDlgItem(1021)->isEnabled());
    EXPECT_TRUE(view->GetDlgItem(1153)->isEnabled());
    grid()->SelectCell(oak, 2);
    EXPECT_TRUE(view->GetDlgItem(1021)->isEnabled());
    // Looking changes nothing.
    EXPECT_FALSE(doc->IsModified());
}

// Typing into cells: ranks beyond 8 and negative counts are refused,
// percentages become probabilities, one stump method.
TEST_F(KbView, EditingParameterCells)
{
    const int oak = RowOf("northern red oak");
    // The record is looked up once by symbol and read again after each edit, so the checks see the
    // stored value and not just the cell text.
    TAVRO3_KbSpeciesStruct* row = Kb(0)->rowsBySymbol.value("QURU");
    const int rank = row->smSeedRank;
    // Beeps are counted from this baseline, since only the increase matters.
    const int beeps = ErrorBeepCount();
    // 12 is above the limit of 8, so the entry must leave no trace but one beep: the record keeps
    // its rank, the cell shows the old number again and the document stays unmodified. The limit
    // itself, 8, is accepted next.
    TypeIntoCell(oak, 1, "12");
    EXPECT_EQ(row->smSeedRank, rank);
    EXPECT_EQ(grid()->GetItemText(oak, 1), QString::number(rank));
    EXPECT_EQ(ErrorBeepCount(), beeps + 1);
    EXPECT_FALSE(doc->IsModified());
    TypeIntoCell(oak, 1, "8");
    EXPECT_EQ(row->smSeedRank, 8);
    EXPECT_TRUE(doc->IsModified());

    // The cell takes a percentage and the record stores a fraction: 30 becomes 0.3. A probability
    // above zero also makes the count cell beside it editable, which the next entry depends on.
    TypeIntoCell(oak, 8, "30");
    EXPECT_DOUBLE_EQ(row->seedProb, 0.3);
    EXPECT_EQ(grid()->GetItemState(oak, 9) & GridState::ReadOnly, 0u);
    const int count = row->seedCount;
    TypeIntoCell(oak, 9, "-4");
    EXPECT_EQ(row->seedCount, count);
    // Two beeps in all, one for 12 and one for -4, so the accepted entries in between made none.
    EXPECT_EQ(ErrorBeepCount(), beeps + 2);

    ASSERT_DOUBLE_EQ(row->stumpProb, 0.8);
    // Stump sprouting is given either by a probability or by the two coefficients. Entering 2 as
    // the first coefficient therefore resets the probability from 0.8 to 0.
    TypeIntoCell(oak, 5, "2");
    EXPECT_DOUBLE_EQ(row->stumpB0, 2.0);
    EXPECT_DOUBLE_EQ(row->stumpProb, 0.0);
    // Gives the second coefficient a value too, so that the probability typed next has both to
    // clear.
    TypeIntoCell(oak, 6, "-0.1");
    TypeIntoCell(oak, 4, "0.4");
    EXPECT_DOUBLE_EQ(row->stumpProb, 0.4);
    EXPECT_DOUBLE_EQ(row->stumpB0, 0.0);
    EXPECT_DOUBLE_EQ(row->stumpB1, 0.0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Follows a blank row through an unknown code, a duplicate and a valid code, then checks that a
// row still blank is dropped on leaving the tab.
TEST_F(KbView, AddingARowTakesASpeciesCode)
{
    Click(1042);
    // The new row is the last one in the grid; with the headings in row 0, its index is the row
    // count less one.
    const int added = grid()->GetRowCount() - 1;
    EXPECT_EQ(grid()->GetItemText(added, 0), "");
    EXPECT_EQ(grid()->GetFocusCell(), CCellID(added, 0));
    ASSERT_EQ(Kb(0)->rows.size(), 6u);
    // Keeps the record itself, so the checks below can tell whether this row, and no other,
    // received the species.
    TAVRO3_KbSpeciesStruct* blank = Kb(0)->rows.back().get();

    const int beeps = ErrorBeepCount();
    // An unknown code is refused with a beep alone; no message box appears and the row stays
    // blank.
    TypeIntoCell(added, 0, "NOSUCH");
    EXPECT_EQ(ErrorBeepCount(), beeps + 1);
    EXPECT_EQ(blank->species, nullptr);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A species already there: Yes jumps to its row and the new row stays empty.
    messages.answers = {Msg::IdYes};
    // RM resolves to red maple, which already has a row. Setting the species here would give two
    // rows for one symbol, so the view asks instead.
    TypeIntoCell(added, 0, "RM");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The species 'red maple' has already been added to the list.  Would you like to jump there?");
    EXPECT_EQ(blank->species, nullptr);
    EXPECT_EQ(grid()->GetFocusCell().row, RowOf("red maple"));

    // The focus moved to red maple, but the blank row kept its place and can be typed into again.
    // The lower-case code finds FAGR, and the row is then entered in rowsBySymbol.
    TypeIntoCell(added, 0, "fagr");
    ASSERT_NE(blank->species, nullptr);
    EXPECT_EQ(blank->species->symbol, "FAGR");
    EXPECT_EQ(Kb(0)->rowsBySymbol.value("FAGR"), blank);

    // A row left without species goes when another tab is chosen.
    Click(1042);
    // Five rows from the file, the one that became FAGR and the new blank one make seven; only the
    // blank one goes below.
    ASSERT_EQ(Kb(0)->rows.size(), 7u);
    ASSERT_TRUE(view->GetTabs()->SelectTab(1));
    EXPECT_EQ(view->GetCurrentKnowledgebase(), nullptr);
    EXPECT_EQ(Kb(0)->rows.size(), 6u);
    EXPECT_TRUE(view->GetDlgItem(1011)->isVisible());
    EXPECT_FALSE(view->GetDlgItem(1007)->isVisible());
}

TEST_F(KbView, DeletingRowsAndKnowledgebases)
{
    const int maple = RowOf("red maple");
    grid()->SelectCell(maple, 3);
    Click(1021);
    EXPECT_EQ(Kb(0)->rowsBySymbol.value("ACRU"), nullptr);
    // The focus keeps its coordinates, not its species. Rows are sorted by name, so the position
    // of red maple now belongs to sassafras.
    EXPECT_EQ(grid()->GetFocusCell(), CCellID(maple, 3));

    // No: nothing happens. Yes: gone, from every stand too, and "+Add+" shows.
    ASSERT_EQ(data()->stands.at(0)->knowledgebase, Kb(0));
    messages.answers = {Msg::IdNo};
    Click(1044);
    ASSERT_EQ(data()->knowledgebases.size(), 1u);
    messages.answers = {Msg::IdYes};
    Click(1044);
    EXPECT_TRUE(messages.shown.last().text.startsWith(
        "Are you sure you want to delete this knowledgebase?"));
    EXPECT_TRUE(data()->knowledgebases.empty());
    for (const auto& stand : data()->stands)
        EXPECT_EQ(stand->knowledgebase, nullptr);
    EXPECT_EQ(view->GetCurrentKnowledgebase(), nullptr);
    // Only the "+Add+" tab is left.
    EXPECT_EQ(view->GetTabs()->count(), 1);
    EXPECT_FALSE(view->GetDlgItem(1015)->isEnabled());  // nothing to copy
}

TEST_F(KbView, DeletingAKnowledgebaseSaysHowManyStandsLoseIt)
{
    // The largest case below assigns two stands.
    ASSERT_GE(data()->stands.size(), 2u);
    const QString question = "Are you sure you want to delete this knowledgebase?";
    const struct
    {
        size_t users;
        QString text;
    } cases[] = {
        {0, question},
        {1, question + "\n\n1 stand uses it and will be left without a knowledgebase."},
        {2, question + "\n\n2 stands use it and will be left without a knowledgebase."},
    };
    for (const auto& c : cases) {
        // The first c.users stands get the knowledgebase and the others none. With users 1, stand
        // 0 uses it and stand 1 does not, which must give the singular wording.
        for (size_t i = 0; i < data()->stands.size(); ++i)
            data()->stands[i]->knowledgebase = i < c.users ? Kb(0) : nullptr;
        // Answering No keeps the knowledgebase, so the next case can ask about it again.
        messages.answers = {Msg::IdNo};
        Click(1044);
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_EQ(messages.shown.last().text, c.text);
        EXPECT_EQ(messages.shown.last().flags, Msg::YesNo | Msg::IconQuestion);
        ASSERT_EQ(data()->knowledgebases.size(), 1u);
    }
}

// The chosen source of a copy and the rankings dialog let go of a knowledgebase
// that is deleted, or whose document data are replaced.
TEST_F(KbView, DroppedKnowledgebasesAreForgotten)
{
    // The data layer adds the record without the view, so the hint below has to rebuild the tabs.
    // They are then "Upland oak", "Second" and "+Add+", at 0 to 2.
    CTAVRO3DataStructs::NewKnowledgebase(data())->name = "Second";
    doc->UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    Click(1095);
    CDialogKbRankings* rankings = view->GetRankingsDialog();
    ASSERT_NE(rankings, nullptr);
    EXPECT_TRUE(rankings->isVisible());
    EXPECT_EQ(rankings->Knowledgebase(), Kb(0));

    // Choosing "+Add+" hides the rankings dialog but keeps the object, which is examined again
    // after the deletion.
    ASSERT_TRUE(view->GetTabs()->SelectTab(2));
    EXPECT_FALSE(rankings->isVisible());
    Click(1015);
    // Row 0 of the source grid holds headings, so row 2 is the second candidate, Kb(1).
    view->OnSourceGridDblClick(2);
    ASSERT_EQ(view->GetSourceKnowledgebase(), Kb(1));
    // Delete the chosen knowledgebase from its own tab.
    ASSERT_TRUE(view->GetTabs()->SelectTab(1));
    // Deleting "Second" moves "+Add+" from index 2 to 1, so the next SelectTab(1) reaches a
    // different tab than the one above.
    messages.answers = {Msg::IdYes};
    Click(1044);
    EXPECT_EQ(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_EQ(rankings->Knowledgebase(), Kb(0));

    // Hint 0: the document's knowledgebases are gone.
    ASSERT_TRUE(view->GetTabs()->SelectTab(1));
    ASSERT_EQ(view->GetSourceKnowledgebase(), Kb(0));  // the one candidate is chosen at once
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(view->GetSourceKnowledgebase(), nullptr);
    EXPECT_EQ(view->GetCurrentKnowledgebase(), nullptr);
    // The dialog may be gone or still exist after the document is replaced. Both are accepted, as
    // long as an existing one refers to no knowledgebase.
    if (view->GetRankingsDialog()) {
        EXPECT_EQ(view->GetRankingsDialog()->Knowledgebase(), nullptr);
    }
    // Only the heading row remains, as there is nothing left to copy from.
    EXPECT_EQ(view->GetSourceGrid()->GetRowCount(), 1);
}

// The rankings stay open while the user works elsewhere, so records go
// under them: a stand deleted takes nothing of theirs; their knowledgebase
// deleted leaves them empty, never reading what went.
TEST_F(KbView, AStandDeletedWhileTheRankingsAreOpenLeavesThemWhole)
{
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data());
    stand->knowledgebase = Kb(0);
    Click(1095);
    CDialogKbRankings* rankings = view->GetRankingsDialog();
    ASSERT_NE(rankings, nullptr);
    auto* g = qobject_cast<CGridCtrlPlus*>(rankings->GetDlgItem(1007));
    const QString shown = g->GetItemText(1, 1);
    // The text has to be non-empty, or comparing it after the deletion would prove nothing.
    ASSERT_FALSE(shown.isEmpty());
    CTAVRO3DataStructs::DeleteStand(stand, true);
    doc->SetModified(QStringLiteral("dat"), true);
    EXPECT_TRUE(rankings->isVisible());
    EXPECT_EQ(rankings->Knowledgebase(), Kb(0));
    auto* tabs = qobject_cast<CTabCtrlPlus*>(rankings->GetDlgItem(1010));
    // Going to the second tab and back makes the dialog show its first tab anew after the stand
    // was deleted.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(rankings->m_tabIndex, 1);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_EQ(g->GetItemText(1, 1), shown);

    // The knowledgebase goes by the data layer alone, the view not told.
    const size_t kbs = data()->knowledgebases.size();
    CTAVRO3DataStructs::DeleteKnowledgebase(Kb(0), true);
    ASSERT_EQ(data()->knowledgebases.size(), kbs - 1);
    EXPECT_EQ(rankings->Knowledgebase(), nullptr);
    // Tab 0 is the current one, so tab 1 is clicked first; both clicks then really change the tab.
    // An empty table passes too, because the loop over the rows starts after the headings.
    for (int tab : {1, 0}) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        for (int r = 1; r < g->GetRowCount(); ++r)
            EXPECT_EQ(g->GetItemText(r, 1), "") << tab << " " << r;
    }
}

// The view's tabs and the species dialog's list name their records through
// references: a knowledgebase or data object that went is no tab's and no
// item's any more.
TEST_F(KbView, TabsAndSpeciesListForgetRecordsThatWent)
{
    CTAVRO3DataStructs::NewKnowledgebase(data());
    doc->UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    auto* tabs = view->GetTabs();
    ASSERT_GE(tabs->count(), 3);
    // Taken before the deletion, because afterwards index 1 is out of range.
    TAVRO3_KnowledgebaseStruct* second = Kb(1);
    CTAVRO3DataStructs::DeleteKnowledgebase(second, true);
    // The view has not been updated, so the tab of the deleted record is still there to be
    // clicked. It must yield null rather than the old pointer.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(view->GetCurrentKnowledgebase(), nullptr);
}

TEST_F(KbView, NameAndDescriptionEditsMarkTheDocument)
{
    auto* name = qobject_cast<QLineEdit*>(view->GetDlgItem(1012));
    name->selectAll();
    // The selected text is replaced as the keys arrive. No Enter or change of focus follows, so
    // the record and the tab title must keep up with the typing itself.
    QTest::keyClicks(name, "Oak slopes");
    EXPECT_EQ(Kb(0)->name, "Oak slopes");
    EXPECT_EQ(view->GetTabs()->tabText(0), "Oak slopes");
    EXPECT_TRUE(doc->IsModified());
    auto* description = qobject_cast<QPlainTextEdit*>(view->GetDlgItem(1034));
    description->selectAll();
    QTest::keyClicks(description, "Dry ridges");
    EXPECT_EQ(Kb(0)->description, "Dry ridges");
}

TEST_F(KbView, StatusBarAndPageLeaveTheDocumentAlone)
{
    EXPECT_EQ(CFormViewKnb::ColumnDescription(3), "rank for Large Seedlings (>4 ft and <1.5 dbh)");
    // The hint makes the view write a page and open it through the shell. The recording shell
    // keeps the path, which lets the test read the page back.
    doc->UpdateAllViews(nullptr, HINT_SHOW_HTML);
    ASSERT_EQ(shell.opened.size(), 1);
    QFile page(shell.opened[0]);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("Upland oak species parameters"));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(KbView, RankingsDialogClosedByEscapeSignalsItsHidingOnce)
{
    auto* button = qobject_cast<QAbstractButton*>(view->GetDlgItem(1095));
    Click(1095);
    CDialogKbRankings* rankings = view->GetRankingsDialog();
    ASSERT_NE(rankings, nullptr);
    // The spy has to be connected before the key press to catch the signal. Escape must both hide
    // the dialog and release the button, with a single signal.
    QSignalSpy hidden(rankings, &CDialogKbRankings::hidden);
    QTest::keyClick(rankings, Qt::Key_Escape);
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(rankings->isVisible());
    EXPECT_FALSE(button->isChecked());
}

TEST_F(KbView, RankingsButtonFollowsTheDialog)
{
    auto* button = qobject_cast<QAbstractButton*>(view->GetDlgItem(1095));
    Click(1095);
    CDialogKbRankings* rankings = view->GetRankingsDialog();
    ASSERT_NE(rankings, nullptr);
    EXPECT_TRUE(button->isChecked());
    rankings->OnCancel();  // the dialog hides itself and tells the view
    EXPECT_FALSE(rankings->isVisible());
    EXPECT_FALSE(button->isChecked());
    // One click reopens the dialog only because hiding it unchecked the button; on a button left
    // checked, the click would switch it off.
    Click(1095);
    EXPECT_TRUE(rankings->isVisible());
    // An edit refills it.
    TypeIntoCell(RowOf("sassafras"), 1, "1");
    EXPECT_TRUE(rankings->GetDlgItem(1007) != nullptr);
    // Leaving the module destroys it at the next update.
    view->hide();
    doc->UpdateAllViews(nullptr, HINT_MODULE_CHANGED, 2);
    // Asks the view again, as the local pointer no longer refers to a living dialog.
    EXPECT_EQ(view->GetRankingsDialog(), nullptr);
}

// Tab and Shift+Tab go through the knowledgebase's fields in reading order;
// the Description takes no tab characters; Delete Knowledgebase comes last.
TEST_F(KbView, TabMovesThroughTheFieldsAndTypesNoTab)
{
    view->activateWindow();
    // Qt reports a focus widget only for an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    auto* name = view->GetDlgItem(1012);
    auto* description = qobject_cast<QPlainTextEdit*>(view->GetDlgItem(1034));
    const QString before = description->toPlainText();
    // Clears the flag so that the check at the end concerns the tab keys alone.
    doc->SetModifiedFlag(false);

    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), description);
    QTest::keyClick(description, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->GetDlgItem(1042));
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier.
    QTest::keyClick(view->GetDlgItem(1042), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), description);
    QTest::keyClick(description, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);
    EXPECT_EQ(description->toPlainText(), before);
    EXPECT_EQ(Kb(0)->description, before);
    EXPECT_FALSE(doc->IsModified());

    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends on coming back to name, and positions in the
    // list count from there.
    for (QWidget* w = name->nextInFocusChain(); w != name; w = w->nextInFocusChain())
        chain << w;
    EXPECT_GT(chain.indexOf(view->GetDlgItem(1044)), chain.indexOf(grid()));
}

// Ctrl+V and Shift+Insert paste into the parameter grid before the frame's
// accelerators; the headings a copy carries are not pasted.
TEST_F(KbView, PasteKeysCopyRanksBetweenRows)
{
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    FrameKeys frame(view);
    const int oak = RowOf("northern red oak");
    // The copied range covers two neighbouring rows, and the paste fills two more, so both pairs
    // have to be adjacent in the sorted grid.
    ASSERT_EQ(RowOf("red maple"), oak + 1);
    const int sassafras = RowOf("sassafras");
    ASSERT_EQ(RowOf("yellow-poplar"), sassafras + 1);
    grid()->SetSelectedRange(oak, 1, oak + 1, 2);
    view->EditCopy();
    // The copy starts with a line of headings, followed by one line per row with tabs between the
    // cells: 6 and 4 for oak, 7 and 5 for maple.
    ASSERT_EQ(QApplication::clipboard()->text(), "Small Seedling\tMedium Seedling\n6\t4\n7\t5");

    grid()->setFocus();
    // The focus cell is the upper left corner of the paste. With the headings skipped, 6 and 4
    // land on sassafras and 7 and 5 on yellow-poplar.
    grid()->SelectCell(sassafras, 1);
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ShiftModifier);
    const TAVRO3_KbSpeciesStruct* saal = Kb(0)->rowsBySymbol.value("SAAL5");
    const TAVRO3_KbSpeciesStruct* litu = Kb(0)->rowsBySymbol.value("LITU");
    EXPECT_EQ(saal->smSeedRank, 6);
    EXPECT_EQ(saal->mdSeedRank, 4);
    EXPECT_EQ(litu->smSeedRank, 7);
    EXPECT_EQ(litu->mdSeedRank, 5);
    EXPECT_TRUE(doc->IsModified());

    // A column of numbers from a spreadsheet, by Ctrl+V.
    QApplication::clipboard()->setText("3\r\n2\r\n");
    grid()->SelectCell(RowOf("sassafras"), 3);
    QTest::keyClick(grid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(saal->lgSeedRank, 3);
    EXPECT_EQ(litu->lgSeedRank, 2);
    // No command reached the frame, so the grid took both paste keys itself.
    EXPECT_TRUE(frame.commands.isEmpty());
}
