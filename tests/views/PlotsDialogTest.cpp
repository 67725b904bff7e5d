/*
 * Drives the plot management dialog through its controls and checks what the user sees and what
 * reaches the stand. Most tests build a stand, add a row per plot, call Create, then click by
 * control id: 1183 is the list, 1021 deletes, 1187 inserts before the selected row and 1042 adds
 * at the end. OnOK settles the result first, and ApplyToStand then carries the edits to the stand.
 * Questions to the user go through the fixture's messages, so an answer has to be queued before
 * the click that asks.
 */
#include "StandFixture.h"

#include "platform/ui/DragListBoxPlus.h"
#include "tests/platform/NotifyRecorder.h"
#include "views/stand/DialogPlots.h"

#include <QListWidget>

using PlotsDialog = StandFixture;

namespace {

// Reads the rows from top to bottom, so comparing the result checks order as well as text.
QStringList Labels(QListWidget* list)
{
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << list->item(i)->text();
    return labels;
}

// The pointers are borrowed: the stand still owns the plots, and an entry is only good for
// comparison once its plot has been deleted.
std::vector<TAVRO3_PlotStruct*> PlotsOf(const TAVRO3_StandStruct* stand)
{
    std::vector<TAVRO3_PlotStruct*> plots;
    for (const auto& p : stand->plots)
        plots.push_back(p.get());
    return plots;
}

// A row per plot, as the view gives them, then the dialog made.
void OpenOn(CDialogPlots& dlg, const std::vector<TAVRO3_PlotStruct*>& plots)
{
    for (TAVRO3_PlotStruct* p : plots)
        dlg.AddRow(p);
    dlg.Create();
}

}  // namespace

TEST_F(PlotsDialog, LabelsRenumberingAndOrder)
{
    // Each number is the record count of one plot, so this makes three plots with 3, 0 and 1
    // records.
    TAVRO3_StandStruct* stand = addStand({3, 0, 1});
    // Keeps the original order, so that the end of the test can tell by address that plots were
    // moved and not copied.
    const std::vector<TAVRO3_PlotStruct*> before = PlotsOf(stand);
    CDialogPlots dlg;
    OpenOn(dlg, before);
    auto* list = qobject_cast<CDragListBoxPlus*>(dlg.GetDlgItem(1183));
    EXPECT_EQ(Labels(list), QStringList({"Existing plot 1 (3 records)", "Existing plot 2 (empty)",
                                         "Existing plot 3 (1 records)"}));
    EXPECT_FALSE(dlg.GetDlgItem(1021)->isEnabled());

    // Plot 3 dragged above plot 1.
    list->insertItem(0, list->takeItem(2));
    // Moving the item by hand changes only the widget, so the signal a real drop would send is
    // emitted here too.
    emit list->dropped(2, QPoint());
    // Insert before the (new) first row.
    ClickRow(list, 0);
    QTest::mouseClick(dlg.GetDlgItem(1187), Qt::LeftButton);
    // An insert stays pending while 1185 is visible, and OK is blocked until a click there
    // completes it.
    EXPECT_FALSE(dlg.GetDlgItem(1185)->isHidden());
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
    QTest::mouseClick(dlg.GetDlgItem(1185), Qt::LeftButton);
    EXPECT_TRUE(dlg.GetDlgItem(1185)->isHidden());
    // The new row takes the next number after the three existing plots, not one that fits its
    // position.
    EXPECT_EQ(Labels(list).front(), "New empty plot 4");
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    ASSERT_TRUE(dlg.ApplyToStand(stand));
    // The drag gave the order 3, 1, 2 and the insert went in front, so the stand holds new,
    // before[2], before[0], before[1].
    ASSERT_EQ(stand->plots.size(), 4u);
    EXPECT_TRUE(stand->plots[0]->observations.empty());
    EXPECT_EQ(stand->plots[1].get(), before[2]);
    EXPECT_EQ(stand->plots[2].get(), before[0]);
    EXPECT_EQ(stand->plots[3].get(), before[1]);
    // Names follow the final position, so the plot labelled 4 in the list ends up named "1".
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stand->plots[size_t(i)]->name, QString::number(i + 1));
}

// The list made its first row current, unselected, as it took the focus: a
// click on that row selects it and enables Delete and Insert at once.
TEST_F(PlotsDialog, AClickOnTheFirstRowEnablesDeleteAndInsert)
{
    TAVRO3_StandStruct* stand = addStand({1, 0});
    CDialogPlots dlg;
    for (const auto& p : stand->plots)
        dlg.AddRow(p.get());
    dlg.Create();
    dlg.show();
    dlg.activateWindow();
    // Keyboard focus takes effect only in an active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(1183));
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(list->currentRow(), 0);
    ASSERT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(dlg.GetDlgItem(1021)->isEnabled());
    ClickRow(list, 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_TRUE(dlg.GetDlgItem(1021)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1187)->isEnabled());
    // The Space key on the current row does the same.
    list->clearSelection();
    // Announces the cleared selection to the dialog, so that Delete starts disabled and the key
    // press alone must enable it.
    emit qobject_cast<CDragListBoxPlus*>(list)->selectionChangedByUser(0);
    EXPECT_FALSE(dlg.GetDlgItem(1021)->isEnabled());
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(dlg.GetDlgItem(1021)->isEnabled());
}

// Dragged with the mouse onto the empty area under the rows, the first plot
// becomes the last.
TEST_F(PlotsDialog, APlotDroppedUnderTheLastRowGoesToTheEnd)
{
    TAVRO3_StandStruct* stand = addStand({1, 0, 2});
    const std::vector<TAVRO3_PlotStruct*> before = PlotsOf(stand);
    CDialogPlots dlg;
    OpenOn(dlg, before);
    // Makes the list tall enough to leave free space under three rows; the assertion on the drop
    // point below confirms it.
    dlg.resize(400, 400);
    dlg.show();
    auto* list = qobject_cast<CDragListBoxPlus*>(dlg.GetDlgItem(1183));
    QWidget* view = list->viewport();
    const QPoint under(view->width() / 2, view->height() - 3);
    ASSERT_GT(under.y(), list->visualItemRect(list->item(2)).bottom());
    QTest::mousePress(view, Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    DragMoveTo(view, under);
    // The mark counts gaps between rows: with rows 0 to 2, a value of 3 means after the last one.
    EXPECT_EQ(list->InsertMark(), 3);
    QTest::mouseRelease(view, Qt::LeftButton, {}, under);
    // Labels keep their original numbers after a move; only the order changes.
    EXPECT_EQ(Labels(list), QStringList({"Existing plot 2 (empty)", "Existing plot 3 (2 records)",
                                         "Existing plot 1 (1 records)"}));
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), IDOK);
    ASSERT_TRUE(dlg.ApplyToStand(stand));
    EXPECT_EQ(stand->plots[0].get(), before[1]);
    EXPECT_EQ(stand->plots[1].get(), before[2]);
    EXPECT_EQ(stand->plots[2].get(), before[0]);
}

// A plot deleted while Manage Plots is open leaves the list; the other rows
// still delete and keep their plots, and OK applies them.
TEST_F(PlotsDialog, APlotDeletedWhileTheDialogIsOpenLeavesItsList)
{
    TAVRO3_StandStruct* stand = addStand({1, 2, 3});
    TAVRO3_PlotStruct* first = stand->plots[0].get();
    TAVRO3_PlotStruct* third = stand->plots[2].get();
    open();
    messages.answers = {Msg::IdYes};
    // Registered before the menu choice that opens the dialog, because the steps must run while it
    // is open.
    OnNextDialog([&](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(FindControl(w, 1183));
        ASSERT_EQ(list->count(), 3);
        ClickRow(list, 1);
        CTAVRO3DataStructs::DeletePlot(stand->plots[1].get());
        EXPECT_EQ(Labels(list), QStringList({"Existing plot 1 (1 records)",
                                             "Existing plot 3 (3 records)"}));
        // The plot made next must not pass for the one that went.
        CTAVRO3DataStructs::NewPlot(stand);
        // With plot 2 gone, row 1 is now plot 3, so this also checks that rows still map to the
        // right plots.
        ClickRow(list, 1);
        QTest::mouseClick(FindControl(w, 1021), Qt::LeftButton);
        EXPECT_EQ(Labels(list), QStringList({"Existing plot 1 (1 records)"}));
        QTest::mouseClick(FindControl(w, IDOK), Qt::LeftButton);
    });
    ChooseItem(item(1034), "Manage plots");
    ASSERT_EQ(messages.shown.size(), 1);
    // The total belongs to the third plot, which shows that the question was about that plot and
    // not the newly made one.
    EXPECT_TRUE(messages.shown[0].text.contains("(6 stems)")) << messages.shown[0].text.toStdString();
    ASSERT_EQ(stand->plots.size(), 2u);
    EXPECT_EQ(stand->plots[0].get(), first);
    // The second place is held by the plot made during the dialog: it never had a row, yet OK
    // keeps it and names it "2".
    EXPECT_NE(stand->plots[1].get(), third);
    EXPECT_EQ(stand->plots[1]->name, "2");
}

TEST_F(PlotsDialog, DeletedRowsCountInTheNextNumber)
{
    TAVRO3_StandStruct* stand = addStand({0, 0, 0, 0, 0});
    CDialogPlots dlg;
    for (const auto& p : stand->plots)
        dlg.AddRow(p.get());
    dlg.Create();
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(1183));
    ClickRow(list, 0);
    QTest::mouseClick(dlg.GetDlgItem(1021), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty());  // an empty plot goes without a question
    QTest::mouseClick(dlg.GetDlgItem(1042), Qt::LeftButton);
    // Five plots were listed and one was deleted, but the next number is 6 and not 5, so a number
    // is not reused.
    EXPECT_EQ(Labels(list).back(), "New empty plot 6");
    EXPECT_EQ(list->count(), 5);
}

TEST_F(PlotsDialog, DeletingAPlotWithStemsAsksWithTheSpeciesMostFirst)
{
    TAVRO3_StandStruct* stand = addStand({0});
    TAVRO3_PlotStruct* plot = stand->plots[0].get();
    TAVRO3_ObsStruct* oak = CTAVRO3DataStructs::NewObservation(plot);
    oak->species = species("QURU");
    // Two diameters count as two stems, while smSeed below adds its value of 10 directly. Maple
    // therefore comes first, although oak was added first.
    oak->dbhList = {5, 6};
    TAVRO3_ObsStruct* maple = CTAVRO3DataStructs::NewObservation(plot);
    maple->species = species("ACRU");
    maple->smSeed = 10;
    // This record must add no line to the question's species list.
    CTAVRO3DataStructs::NewObservation(plot);  // no species
    CDialogPlots dlg;
    dlg.AddRow(plot);
    dlg.Create();
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(1183));
    ClickRow(list, 0);
    messages.answers = {Msg::IdNo};
    QTest::mouseClick(dlg.GetDlgItem(1021), Qt::LeftButton);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The plot contains the following species: \n     " + species("ACRU")->commonName
                  + " (10 stems)\n     " + species("QURU")->commonName
                  + " (2 stems)\n\nAre you sure you want to delete this plot?");
    EXPECT_EQ(list->count(), 1);
    // Nothing changed: OK ends as Cancel and the stand stays.
    dlg.OnOK();
    // Answering No left the list as it was, so there is nothing to apply.
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

TEST_F(PlotsDialog, ApplyingDeletionsDropsReferencesToThePlot)
{
    TAVRO3_StandStruct* stand = addStand({1, 1});
    CPlotRef ref;
    ref.Set(stand->plots[1].get());
    CDialogPlots dlg;
    for (const auto& p : stand->plots)
        dlg.AddRow(p.get());
    dlg.Create();
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(1183));
    ClickRow(list, 1);
    messages.answers = {Msg::IdYes};
    QTest::mouseClick(dlg.GetDlgItem(1021), Qt::LeftButton);
    dlg.OnOK();
    ASSERT_TRUE(dlg.ApplyToStand(stand));
    EXPECT_EQ(stand->plots.size(), 1u);
    // The reference was set to the deleted plot, so it must end up empty and resolve to null
    // instead of a dangling pointer.
    EXPECT_TRUE(ref.IsEmpty());
    EXPECT_EQ(ref.Get(data()), nullptr);
    // Without a stand to write to, applying reports failure.
    EXPECT_FALSE(dlg.ApplyToStand(nullptr));
}
