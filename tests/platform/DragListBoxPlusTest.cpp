/*
 * Checks a list box whose rows are rearranged by dragging. The fixture puts a five-row list into
 * an owner that records notifications, commands and, on request, signals, and plays the mouse
 * against the list's viewport. A left press asks the owner whether a drag may begin; moves then
 * update the insert mark, and a release drops the row, while Escape or the right button cancels.
 * The later tests compare one common trail, so the order of notification, command and signal is
 * part of what is checked.
 */
#include "platform/ui/DragListBoxPlus.h"

#include "NotifyRecorder.h"
#include "platform/ui/DialogResource.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ListFixture
{
    ListFixture()
    {
        owner.resize(300, 400);
        list = new CDragListBoxPlus(&owner);
        // The id under which the owner sees this list in notifications and commands.
        SetControlId(list, 1183);
        list->setGeometry(10, 10, 200, 300);
        list->addItems({"1", "2", "3", "4", "5"});
        // Data worth ten times the text: row "3" carries 30, so a move that loses or mixes up the
        // data shows.
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setData(Qt::UserRole, (i + 1) * 10);
        owner.show();
        // Row rectangles are reliable once the window is laid out and shown. EXPECT is used
        // because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    // Mouse events go to the viewport, not to the list widget around it, and points are relative
    // to it.
    QWidget* view() const { return list->viewport(); }
    // The row must exist; points outside the rows come from below.
    QPoint rowPoint(int row) const { return list->visualItemRect(list->item(row)).center(); }
    QPoint below() const { return QPoint(50, view()->height() - 5); }  // under the last row
    // Presses on one point, moves to another and releases there.
    void drag(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(view(), Qt::LeftButton, {}, from);
        DragMoveTo(view(), to);
        QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    NotifyRecorder owner;
    CDragListBoxPlus* list = nullptr;
};

}  // namespace

TEST(DragListBoxPlus, DropPutsTheRowBeforeTheTargetRow)
{
    struct Case
    {
        const char* name;
        int from;
        int to;  // row dropped on; -1 below the rows
        QStringList expected;
        int current;
    };
    // The row goes before the target, and taking it out shifts the rows after it. From 0 to 3: row
    // "1" goes before "4", which has moved up to index 2, so that becomes the current row. From 2
    // to 3, the place before row 3 is where row 2 already is. Below the rows the place is 5, less
    // one for the removed row, so index 4.
    const Case cases[] = {
        {"down", 0, 3, {"2", "3", "1", "4", "5"}, 2},
        {"up", 4, 1, {"1", "5", "2", "3", "4"}, 1},
        {"on itself", 2, 2, {"1", "2", "3", "4", "5"}, 2},
        {"on the next row: no move", 2, 3, {"1", "2", "3", "4", "5"}, 2},
        {"below the rows: to the end", 1, -1, {"1", "3", "4", "5", "2"}, 4},
        {"last row below the rows: no move", 4, -1, {"1", "2", "3", "4", "5"}, 4},
    };
    for (const Case& c : cases) {
        // The drop changes the list, so each case starts with a new one.
        ListFixture f;
        const QPoint to = c.to >= 0 ? f.rowPoint(c.to) : f.below();
        f.drag(f.rowPoint(c.from), to);
        EXPECT_EQ(f.rows(), c.expected) << c.name;
        EXPECT_EQ(f.list->currentRow(), c.current) << c.name;
        // No mark may stay behind after the drop.
        EXPECT_EQ(f.list->InsertMark(), -1) << c.name;
        // A drop that moves nothing still sends all three.
        const QList<int> codes{CDragListBoxPlus::kDragBegin, CDragListBoxPlus::kDragging,
                               CDragListBoxPlus::kDropped};
        ASSERT_EQ(f.owner.codes(), codes) << c.name;
        const auto& n = f.owner.notes;
        EXPECT_EQ(n[0].id, 1183);
        EXPECT_EQ(n[0].item, c.from) << c.name;
        // Drag notifications carry screen coordinates, unlike the right button's.
        EXPECT_EQ(n[0].point, f.view()->mapToGlobal(f.rowPoint(c.from))) << c.name;
        // While dragging no row is named; the dragged one is known from the begin.
        EXPECT_EQ(n[1].item, -1);
        EXPECT_EQ(n[1].point, f.view()->mapToGlobal(to));
        EXPECT_EQ(n[2].item, c.from) << c.name;
        // The item data travels with the row.
        for (int i = 0; i < f.list->count(); ++i)
            EXPECT_EQ(f.list->item(i)->data(Qt::UserRole).toInt(),
                      f.list->item(i)->text().toInt() * 10);
    }
}

TEST(DragListBoxPlus, MarkShowsWhereTheRowWillGo)
{
    ListFixture f;
    QTest::mousePress(f.view(), Qt::LeftButton, {}, f.rowPoint(0));
    // The press alone starts the drag, before the mouse has moved.
    EXPECT_TRUE(f.list->IsDragging());
    DragMoveTo(f.view(), f.rowPoint(3));
    EXPECT_EQ(f.list->InsertMark(), 3);
    EXPECT_EQ(f.list->currentRow(), 0);  // moving does not select
    DragMoveTo(f.view(), f.below());
    EXPECT_EQ(f.list->InsertMark(), 5);  // after the last row
    DragMoveTo(f.view(), QPoint(f.view()->width() + 20, f.rowPoint(2).y()));
    // Beyond the right edge there is no place to drop, even at the height of a row.
    EXPECT_EQ(f.list->InsertMark(), -1);
    QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.below());
    EXPECT_FALSE(f.list->IsDragging());
}

// A press on the empty area under the rows carries no row to drop.
TEST(DragListBoxPlus, DragFromUnderTheRowsMovesNothing)
{
    ListFixture f;
    // A current row is set so that a list which wrongly dragged that one instead would be caught.
    f.list->setCurrentRow(1);
    f.drag(f.below(), f.rowPoint(0));
    // The second drag also ends under the rows, where a drop would otherwise mean the end of the
    // list.
    f.drag(f.below(), QPoint(50, f.view()->height() - 2));
    EXPECT_EQ(f.rows(), QStringList({"1", "2", "3", "4", "5"}));
}

TEST(DragListBoxPlus, OwnerThatRefusesTheBeginPreventsEveryDrag)
{
    ListFixture f;
    // Any drag now gets 1 as the owner's reply to its begin, which is a refusal.
    f.owner.replies[CDragListBoxPlus::kDragBegin] = 1;
    f.drag(f.rowPoint(0), f.rowPoint(3));
    f.drag(f.rowPoint(4), f.rowPoint(1));
    EXPECT_EQ(f.rows(), QStringList({"1", "2", "3", "4", "5"}));
    // One begin for each attempt and nothing after it: no move, no drop, no cancel.
    EXPECT_EQ(f.owner.codes(),
              QList<int>({CDragListBoxPlus::kDragBegin, CDragListBoxPlus::kDragBegin}));
    EXPECT_FALSE(f.list->IsDragging());
}

TEST(DragListBoxPlus, EscapeOrRightButtonCancelsTheDrag)
{
    for (bool escape : {true, false}) {
        ListFixture f;
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.rowPoint(0));
        DragMoveTo(f.view(), f.rowPoint(3));
        if (escape)
            QTest::keyClick(f.list, Qt::Key_Escape);
        else
            QTest::mousePress(f.view(), Qt::RightButton, {}, f.rowPoint(3));
        // Checked before the release, because the cancel takes effect at once.
        EXPECT_FALSE(f.list->IsDragging());
        EXPECT_EQ(f.list->InsertMark(), -1);
        // The button is still down after the cancel; letting it go must neither drop the row nor
        // notify again.
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.rowPoint(3));
        EXPECT_EQ(f.rows(), QStringList({"1", "2", "3", "4", "5"}));
        // The right press that cancels is used up by that and is not reported as a right click
        // too.
        EXPECT_EQ(f.owner.codes(),
                  QList<int>({CDragListBoxPlus::kDragBegin, CDragListBoxPlus::kDragging,
                              CDragListBoxPlus::kDragCancel}))
            << escape;
    }
}

TEST(DragListBoxPlus, RightButtonIsReportedInListCoordinatesAndKeepsTheSelection)
{
    ListFixture f;
    f.list->setCurrentRow(1);
    QTest::mousePress(f.view(), Qt::RightButton, {}, f.rowPoint(3));
    QTest::mousePress(f.view(), Qt::RightButton, {}, f.below());
    EXPECT_EQ(f.list->currentRow(), 1);
    ASSERT_EQ(f.owner.codes(),
              QList<int>({CDragListBoxPlus::kRightDown, CDragListBoxPlus::kRightDown}));
    // The row under the mouse is named although the selection stays on row 1; under the rows it is
    // -1.
    EXPECT_EQ(f.owner.notes[0].item, 3);
    EXPECT_EQ(f.owner.notes[0].point, f.rowPoint(3));
    EXPECT_EQ(f.owner.notes[1].item, -1);
}

TEST(DragListBoxPlus, UserSelectionIsSentAsACommand)
{
    ListFixture f;
    // With dragging refused, a click is only a selection and the commands can be looked at alone.
    f.owner.replies[CDragListBoxPlus::kDragBegin] = 1;
    f.list->setCurrentRow(0);  // set by the program: no command
    EXPECT_TRUE(f.owner.commands.isEmpty());
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.rowPoint(2));
    // The keyboard counts as the user too: the click selects row 2 and the key moves on to 3, one
    // command each.
    QTest::keyClick(f.list, Qt::Key_Down);
    EXPECT_EQ(f.list->currentRow(), 3);
    const QList<QPair<int, int>> expected{{1183, Cmd::SelChange}, {1183, Cmd::SelChange}};
    EXPECT_EQ(f.owner.commands, expected);
}

namespace {

// Puts the list's signals into the owner's trail beside its notifications
// and commands; points as the list's own coordinates.
void TraceSignals(ListFixture& f)
{
    CDragListBoxPlus* list = f.list;
    // Refers to the fixture's own trail, so the fixture must outlive the connections made here.
    // The handlers below run after this function has returned, which is why they hold their own
    // copy of at.
    QStringList& trail = f.owner.trail;
    auto at = [list](const QPoint& screen) {
        // These signals give screen points, so they are mapped back to the viewport before they
        // are written.
        const QPoint p = list->viewport()->mapFromGlobal(screen);
        return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    };
    QObject::connect(list, &CDragListBoxPlus::dragBeginning, list, [&trail, at](int item, QPoint p) {
        trail << QStringLiteral("begin %1 at %2").arg(item).arg(at(p));
    });
    QObject::connect(list, &CDragListBoxPlus::dragMoved, list,
                     [&trail, at](QPoint p) { trail << QStringLiteral("move at %1").arg(at(p)); });
    QObject::connect(list, &CDragListBoxPlus::dropped, list, [&trail, at](int source, QPoint p) {
        trail << QStringLiteral("dropped %1 at %2").arg(source).arg(at(p));
    });
    QObject::connect(list, &CDragListBoxPlus::dragCancelled, list,
                     [&trail](QPoint) { trail << QStringLiteral("cancelled"); });
    // This point is already in the list's coordinates and is written without mapping.
    QObject::connect(list, &CDragListBoxPlus::rightPressed, list, [&trail](int item, QPoint p) {
        trail << QStringLiteral("right %1 at %2,%3").arg(item).arg(p.x()).arg(p.y());
    });
    QObject::connect(list, &CDragListBoxPlus::selectionChangedByUser, list,
                     [&trail](int row) { trail << QStringLiteral("user row %1").arg(row); });
    QObject::connect(list, &CDragListBoxPlus::rowDoubleClicked, list,
                     [&trail](int row) { trail << QStringLiteral("double %1").arg(row); });
}

// Writes a point in the same form as the trail, so expected and recorded entries can be compared
// as text.
QString Pt(const QPoint& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

}  // namespace

TEST(DragListBoxPlus, SignalsFollowTheirNotificationsAndCommands)
{
    {
        ListFixture f;
        TraceSignals(f);
        // The current row is away from the one pressed, so the press changes the selection and its
        // command shows in the trail.
        f.list->setCurrentRow(4);
        f.drag(f.rowPoint(0), f.rowPoint(3));
        EXPECT_EQ(f.rows(), QStringList({"2", "3", "1", "4", "5"}));
        const QString to = Pt(f.rowPoint(3));
        // Each notification or command comes just before its signal. The begin is reported before
        // the press selects the row.
        EXPECT_EQ(f.owner.trail,
                  QStringList({"n1157", "begin 0 at " + Pt(f.rowPoint(0)), "c1", "user row 0",
                               "n1158", "move at " + to, "n1159", "dropped 0 at " + to}));
    }
    {
        ListFixture f;
        TraceSignals(f);
        f.list->setCurrentRow(4);
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.rowPoint(1));
        // Escape comes before any move, so no move entry stands between the selection and the
        // cancel.
        QTest::keyClick(f.list, Qt::Key_Escape);
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.rowPoint(1));
        EXPECT_EQ(f.owner.trail, QStringList({"n1157", "begin 1 at " + Pt(f.rowPoint(1)), "c1",
                                              "user row 1", "n1160", "cancelled"}));
    }
    {
        // A refused begin is still heard, and no drag follows.
        ListFixture f;
        TraceSignals(f);
        f.list->setCurrentRow(2);
        // The owner's refusal stops the drag but not the selection: the click still selects row 0,
        // and the key then goes to row 1.
        f.owner.replies[CDragListBoxPlus::kDragBegin] = 1;
        QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.rowPoint(0));
        QTest::keyClick(f.list, Qt::Key_Down);
        QTest::mousePress(f.view(), Qt::RightButton, {}, f.rowPoint(4));
        QTest::mousePress(f.view(), Qt::RightButton, {}, f.below());
        EXPECT_EQ(f.owner.trail,
                  QStringList({"n1157", "begin 0 at " + Pt(f.rowPoint(0)), "c1", "user row 0",
                               "c1", "user row 1", "n516", "right 4 at " + Pt(f.rowPoint(4)),
                               "n516", "right -1 at " + Pt(f.below())}));
    }
}

TEST(DragListBoxPlus, DoubleClickSignalsTheRowAfterTheCommand)
{
    ListFixture f;
    TraceSignals(f);
    f.owner.replies[CDragListBoxPlus::kDragBegin] = 1;
    // Already on the row to be clicked, so neither click changes the selection and no selection
    // signal is due.
    f.list->setCurrentRow(3);
    QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.rowPoint(3));  // the first click
    QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.rowPoint(3));
    // Only the last two entries matter here, as the presses before them add begin notifications of
    // their own.
    EXPECT_EQ(f.owner.trail.mid(f.owner.trail.size() - 2), QStringList({"c2", "double 3"}));
    EXPECT_FALSE(f.owner.trail.contains("user row 3"));
}
