// What the keyboard does where the mouse would click: Enter on a cell the
// grid does not edit, the Menu key and Shift+F10, Ctrl+Space on a column,
// and Tab into a grid with no current cell.

#include "grid/GridCtrlPlus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Three rows under a heading: "b", "c", "a"; column 0 read-only.
struct Grid
{
    Grid()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&before);
        grid = new CGridCtrlPlus(4, 2, 1);
        layout->addWidget(grid);
        const char* names[] = {"Name", "b", "c", "a"};
        for (int r = 0; r < 4; ++r) {
            grid->SetItemText(r, 0, names[r]);
            grid->SetItemText(r, 1, QString::number(r));
            if (r > 0)
                grid->SetItemEditable(r, 0, false);
        }
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    QLineEdit before;
    CGridCtrlPlus* grid = nullptr;
};

TEST(GridKeys, EnterOnACellTheGridDoesNotEditActsAsItsDoubleClick)
{
    Grid g;
    QSignalSpy opened(g.grid, &CGridCtrl::cellDoubleClicked);
    g.grid->setFocus();
    g.grid->SetFocusCell(2, 0);
    QTest::keyClick(g.grid, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toInt(), 2);
    // An editable cell is edited, not opened.
    g.grid->SetFocusCell(2, 1);
    QTest::keyClick(g.grid, Qt::Key_Return);
    EXPECT_EQ(opened.count(), 1);
}

TEST(GridKeys, MenuKeyAndShiftF10AskForTheContextMenuUnderTheFocusCell)
{
    Grid g;
    QSignalSpy asked(g.grid, &CGridCtrl::cellRightPressed);
    g.grid->setFocus();
    g.grid->SetFocusCell(3, 1);
    QTest::keyClick(g.grid, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 3);
    EXPECT_EQ(asked.at(0).at(1).toInt(), 1);
    QRect cell;
    ASSERT_TRUE(g.grid->GetCellRect(3, 1, &cell));
    EXPECT_EQ(g.grid->ContextMenuPos(), g.grid->viewport()->mapToGlobal(cell.bottomLeft()));

    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), g.grid->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(g.grid, &menuKey);
    EXPECT_EQ(asked.count(), 2);
}

TEST(GridKeys, CtrlSpaceAndCtrlDigitsChooseAHeadingAsAClickDoes)
{
    Grid g;
    g.grid->SetListMode(true);
    g.grid->SetHeaderSort(true);
    g.grid->setFocus();
    g.grid->SetFocusCell(1, 0);
    QSignalSpy chosen(g.grid, &CGridCtrlPlus::headingChosen);
    QTest::keyClick(g.grid, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(g.grid->GetItemText(1, 0), "a");
    EXPECT_EQ(g.grid->GetItemText(3, 0), "c");
    // Ctrl+2: the second column's heading, wherever the focus cell is.
    QTest::keyClick(g.grid, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(g.grid->GetItemText(1, 1), "1");
    EXPECT_EQ(g.grid->GetItemText(3, 1), "3");
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 1);
}

TEST(GridKeys, TabIntoAGridWithNoCurrentCellShowsItsFirstCell)
{
    Grid g;
    g.before.setFocus();
    ASSERT_FALSE(g.grid->IsValid(g.grid->GetFocusCell()));
    QTest::keyClick(&g.before, Qt::Key_Tab);
    ASSERT_TRUE(g.grid->hasFocus());
    EXPECT_EQ(g.grid->GetFocusCell(), CCellID(1, 0));
}

// The focus given by the program, not by Tab: the first arrow or page key
// makes the first cell current; Tab still leaves the grid.
TEST(GridKeys, AMoveKeyInAGridWithNoCurrentCellMakesItsFirstCellCurrent)
{
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Home, Qt::Key_PageDown}) {
        Grid g;
        g.grid->setFocus();
        ASSERT_FALSE(g.grid->IsValid(g.grid->GetFocusCell()));
        QTest::keyClick(g.grid, key);
        EXPECT_EQ(g.grid->GetFocusCell(), CCellID(1, 0)) << key;
    }
    Grid g;
    g.grid->setFocus();
    QTest::keyClick(g.grid, Qt::Key_Tab);
    EXPECT_FALSE(g.grid->IsValid(g.grid->GetFocusCell()));
}

}  // namespace
