// The grid as a screen reader meets it: a table of its cells under and
// beside the fixed ones, which are its headings; the current cell, and a
// focus event for each move of it; the cell editor named by its cell.

#include "AccessEvents.h"
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A tally: species down the fixed column, sizes across the fixed row.
struct Tally
{
    // Builds 4 rows by 3 columns with one fixed row and one fixed column, which leaves 3 by 2
    // cells for the accessible table. The wait matters because Qt gives keyboard focus to widgets
    // of the active window, and the focus tests depend on it.
    Tally()
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new CGridCtrlPlus(4, 3, 1);
        grid->SetFixedColumnCount(1);
        // The layout makes the grid a child of the window, which deletes it; the struct holds a
        // plain pointer and must not free it.
        layout->addWidget(grid);
        const char* rows[][3] = {{"", "Small", "Large"}, {"Red oak", "4", "1"}, {"Red maple", "7", "0"},
                                 {"Black cherry", "2", "3"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid->SetItemText(r, c, rows[r][c]);
        grid->setAccessibleName("Tally");
        window.resize(400, 300);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Qt owns and caches the interface, so callers neither delete it nor find another object on
    // the next call.
    QAccessibleInterface* table() const { return QAccessible::queryAccessibleInterface(grid); }
    QWidget window;
    CGridCtrlPlus* grid = nullptr;
};

TEST(GridAccessible, ATableOfTheCellsWithTheirHeadings)
{
    Tally t;
    QAccessibleInterface* iface = t.table();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), "Tally");
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 2);
    // Accessible indexes leave out the fixed cells, so each is one less than the grid's: column 1
    // here is grid column 2, and row 2 below is grid row 3.
    EXPECT_EQ(table->columnDescription(1), "Large");
    EXPECT_EQ(table->rowDescription(2), "Black cherry");
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 2; ++col) {
            QAccessibleInterface* cell = table->cellAt(row, col);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), t.grid->GetItemText(row + 1, col + 1));
            QAccessibleTableCellInterface* place = cell->tableCellInterface();
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->rowIndex(), row);
            EXPECT_EQ(place->columnIndex(), col);
            // Compared by pointer: the cell must lead back to the very table it was asked from,
            // not to an equal one.
            EXPECT_EQ(place->table(), iface);
            ASSERT_EQ(place->columnHeaderCells().size(), 1);
            EXPECT_EQ(place->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
            EXPECT_EQ(place->columnHeaderCells()[0]->text(QAccessible::Name), t.grid->GetItemText(0, col + 1));
            ASSERT_EQ(place->rowHeaderCells().size(), 1);
            EXPECT_EQ(place->rowHeaderCells()[0]->role(), QAccessible::RowHeader);
            EXPECT_EQ(place->rowHeaderCells()[0]->text(QAccessible::Name), t.grid->GetItemText(row + 1, 0));
            // The same cell as the table's child at its index.
            EXPECT_EQ(iface->child(iface->indexOfChild(cell)), cell);
            EXPECT_EQ(cell->parent(), iface);
        }
    }
    // The grid has a row 3, but the table counts three rows from 0, so its row 3 is one past the
    // end and gives null instead of a heading or a wrapped cell.
    EXPECT_EQ(table->cellAt(3, 0), nullptr);
    // The cell under a point of the screen.
    QRect rect;
    // The rectangle is in viewport coordinates, so the point is mapped through the viewport and
    // not through the grid. Grid cell (2,1) is cell (1,0) of the table.
    ASSERT_TRUE(t.grid->GetCellRect(2, 1, &rect));
    const QPoint at = t.grid->viewport()->mapToGlobal(rect.center());
    EXPECT_EQ(iface->childAt(at.x(), at.y()), table->cellAt(1, 0));
    EXPECT_EQ(table->cellAt(1, 0)->rect().center(), at);
}

TEST(GridAccessible, TheCurrentCellIsTheFocusedOneAndEachMoveIsHeard)
{
    Tally t;
    t.grid->setFocus();
    // Set before the recorder is made, so the two key moves below account for both focus events.
    t.grid->SetFocusCell(1, 1);
    AccessEvents events;
    QTest::keyClick(t.grid, Qt::Key_Right);
    QTest::keyClick(t.grid, Qt::Key_Down);
    ASSERT_EQ(t.grid->GetFocusCell(), CCellID(2, 2));
    const auto focus = events.of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 2);
    EXPECT_EQ(focus[0].object, t.grid);
    // ChildIndex takes grid coordinates with the fixed cells counted, unlike cellAt: the Right key
    // went from (1,1) to (1,2), which the table calls row 0, column 1.
    EXPECT_EQ(focus[0].child, GridAccess::ChildIndex(t.grid, 1, 2));
    EXPECT_EQ(focus[0].name, "1");
    EXPECT_EQ(focus[0].role, QAccessible::Cell);
    EXPECT_EQ(focus[1].child, GridAccess::ChildIndex(t.grid, 2, 2));
    EXPECT_EQ(focus[1].name, "0");
    QAccessibleInterface* current = t.table()->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->tableCellInterface()->rowIndex(), 1);
    EXPECT_EQ(current->tableCellInterface()->columnIndex(), 1);
    EXPECT_TRUE(current->state().focused);
    EXPECT_FALSE(t.table()->tableInterface()->cellAt(0, 0)->state().focused);
    // Rows added: the table is read anew.
    events.clear();
    // Six rows less the fixed one leave five, and the change is announced once, not once for each
    // added row.
    t.grid->SetRowCount(6);
    EXPECT_EQ(events.of(QAccessible::TableModelChanged).size(), 1);
    EXPECT_EQ(t.table()->tableInterface()->rowCount(), 5);
}

TEST(GridAccessible, TheCellEditorIsNamedByItsCell)
{
    Tally t;
    t.grid->setFocus();
    t.grid->SetFocusCell(3, 2);
    QTest::keyClick(t.grid, Qt::Key_5);
    CInPlaceEdit* editor = t.grid->GetInPlaceEdit();
    ASSERT_NE(editor, nullptr);
    // The column's heading comes first, then the row's: cell (3,2) lies under Large and beside
    // Black cherry.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name), "Large, Black cherry");
    // Without headings the cell says where it is.
    QApplication::processEvents();
    // With no fixed row there is nothing to name the cell by, so the name falls back to its place,
    // counted from 1: row 2, column 1 becomes column 2, row 3.
    CGridCtrl plain(3, 2, 0);
    EXPECT_EQ(GridAccess::CellName(&plain, 2, 1), "column 2, row 3");
}

}  // namespace
