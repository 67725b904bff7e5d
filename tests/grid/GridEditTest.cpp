/*
 * Drives the grid by keys, mouse events and direct calls, then checks the cell texts, the focus
 * cell and the notifications sent to the owner. Most tests build a Fixture, which puts the grid
 * inside an Owner that logs each notification as a line of text; a test clears that log after its
 * set-up so that only the step under test is left in it. Tables of cases cover the keys that open
 * and end an edit and the forms of pasted text. The clipboard is shared by the whole process, so a
 * test fills it before it pastes, and focus needs the owner's window to be active.
 */
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "grid/TitleTip.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// SetControlId gives this id to the grid, and the owner logs only notifications that carry it, so
// both must use the same constant.
constexpr int kGridId = 1007;

class Owner : public QWidget, public CNotifyReceiver
{
public:
    // The id is tested before the cast, because only the grid's notifications are known here to
    // start a GRIDNOTIFY record. Each becomes code, row and column, so code -175 at row 2, column
    // 3 is logged as "-175 2,3".
    intptr_t OnNotify(int id, NMHDR* h) override
    {
        if (id == kGridId) {
            const auto* n = reinterpret_cast<const GRIDNOTIFY*>(h);
            log << QStringLiteral("%1 %2,%3").arg(h->code).arg(n->row).arg(n->col);
        }
        return 0;
    }
    QStringList log;
};

// Codes as the log writes them.
QString N(int code, int row, int col)
{
    // Must stay the same format as in OnNotify, since the logs are compared as text.
    return QStringLiteral("%1 %2,%3").arg(code).arg(row).arg(col);
}

struct Fixture
{
    Owner owner;
    CGridCtrlPlus* grid;
    // With the default 6 by 4 cells, row 0 and column 0 are fixed and the data cells begin at
    // (1,1). The grid is a child of the owner and is deleted with it. Focus is set last, once the
    // window is active, so that typed keys reach the grid.
    Fixture(int rows = 6, int cols = 4)
    {
        grid = new CGridCtrlPlus(rows, cols, 1, &owner);
        SetControlId(grid, kGridId);
        grid->SetFixedColumnCount(1);
        grid->setGeometry(0, 0, 400, 240);
        owner.resize(400, 240);
        owner.setWindowTitle("Stand 1");
        // Each cell names its own place, so a moved or overwritten text shows where it came from.
        // The headings are filled too: "r0c2" is the heading of column 2, which the paste tests
        // rely on.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid->SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
        grid->setFocus();
    }
    CInPlaceEdit* Editor() const { return grid->GetInPlaceEdit(); }
    void Clip(const QString& text) { QApplication::clipboard()->setText(text); }
    // Shows a whole row as one string so that a test also sees neighbours that should not have
    // changed. An emptied cell appears as two bars together, as in "r2c0||r2c2|r2c3".
    QString Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            cells << grid->GetItemText(row, c);
        return cells.join('|');
    }
};

// ---------------------------------------------------------------------------
// The in-place editor

struct FirstKeyCase
{
    const char* name;
    // A character code for a typed character, a Qt key code for a key without one, or 1 for an
    // edit begun by the mouse.
    int key;
    const char* text;      // the editor's text when it opens on "old"
    const char* selected;  // its selected text
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const FirstKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridFirstKey : public ::testing::TestWithParam<FirstKeyCase> {};

TEST_P(GridFirstKey, OpensTheEditor)
{
    const FirstKeyCase& c = GetParam();
    Fixture f;
    f.grid->SetItemText(2, 2, "old");
    f.grid->SelectCell(2, 2);
    // Selecting the cell notifies the owner as well; without this the log would hold more than the
    // opening of the editor.
    f.owner.log.clear();
    f.grid->OnEditCell(2, 2, c.key);
    CInPlaceEdit* editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(editor->selectedText(), QString::fromLatin1(c.selected));
    EXPECT_TRUE(f.grid->IsEditing());
    EXPECT_EQ(f.owner.log, QStringList({N(GRIDN_BEGINEDIT, 2, 2)}));
}

// Three outcomes: a mouse click or Enter keeps the old text with nothing selected, Backspace drops
// its last character, and a printable character replaces it. A navigation key keeps the text and
// selects it all. The codes of !, % and ( are 33, 37 and 40, which are also the Windows virtual
// keys for Page Up, Left and Down, yet they must count as typed text.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridFirstKey,
    ::testing::Values(FirstKeyCase{"Mouse", 1, "old", ""}, FirstKeyCase{"Enter", '\r', "old", ""},
                      FirstKeyCase{"Backspace", '\b', "ol", ""},
                      FirstKeyCase{"Digit", '5', "5", ""}, FirstKeyCase{"Space", ' ', " ", ""},
                      FirstKeyCase{"Bang", '!', "!", ""}, FirstKeyCase{"Percent", '%', "%", ""},
                      FirstKeyCase{"Paren", '(', "(", ""},
                      FirstKeyCase{"TabKey", Qt::Key_Tab, "old", "old"},
                      FirstKeyCase{"DownKey", Qt::Key_Down, "old", "old"},
                      FirstKeyCase{"PageUpKey", Qt::Key_PageUp, "old", "old"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridEdit, TypingOnTheGridStartsEditing)
{
    Fixture f;
    f.grid->SelectCell(2, 2);
    QTest::keyClick(f.grid, Qt::Key_Space);
    ASSERT_NE(f.Editor(), nullptr);
    // The space that opened the editor is already its text, so "ab" typed afterwards gives " ab":
    // leading blanks typed by hand are kept, while a paste trims them.
    EXPECT_EQ(f.Editor()->text(), " ");
    QTest::keyClicks(f.Editor(), "ab");
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.grid->GetItemText(2, 2), " ab");
    EXPECT_EQ(f.Editor(), nullptr);
}

// A resize takes the focus from the grid's own editor, which stores the
// cell, and from no other control: a layout resizes the grid after the
// focus was put elsewhere.
TEST(GridEdit, AResizeEndsTheEditButLeavesAnotherControlsFocus)
{
    Fixture f;
    // Declared after the fixture, so it is destroyed first and leaves the owner's children before
    // the owner deletes those that remain.
    QLineEdit other(&f.owner);
    other.show();
    other.setFocus();
    f.grid->setGeometry(0, 0, 300, 200);
    EXPECT_TRUE(other.hasFocus());

    f.grid->setFocus();
    f.grid->SelectCell(2, 2);
    QTest::keyClick(f.grid, Qt::Key_X);
    ASSERT_NE(f.Editor(), nullptr);
    // Resizing while the editor is open must store its text, not drop it, and hand the focus back
    // to the grid.
    f.grid->setGeometry(0, 0, 400, 240);
    QApplication::processEvents();
    EXPECT_EQ(f.Editor(), nullptr);
    EXPECT_EQ(f.grid->GetItemText(2, 2), "x");
    EXPECT_TRUE(f.grid->hasFocus());
}

struct ExitCase
{
    const char* name;
    bool enterAsTab;
    // Passed to OnEditCell: '7' opens an editor that already holds the new text, 1 opens it on the
    // old text as a click would.
    int firstKey;
    int exitKey;
    const char* stored;  // text of (2,2) afterwards
    CCellID focus;
    bool editing;  // an editor open afterwards
    QStringList log;
};

void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridEditExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(GridEditExit, StoresAndMovesByTheExitKey)
{
    const ExitCase& c = GetParam();
    Fixture f;
    f.grid->SetEnterAsTab(c.enterAsTab);
    f.grid->SelectCell(2, 2);
    f.grid->OnEditCell(2, 2, c.firstKey);
    ASSERT_NE(f.Editor(), nullptr);
    // A click leaves the old text in place, so something is typed to make it differ. In the Left
    // key case the editor stays open, and the cell must still hold "r2c2" although the editor
    // shows an X.
    if (c.firstKey == 1)
        QTest::keyClicks(f.Editor(), "X");
    // Drops the entries from selecting the cell and opening the editor, leaving those caused by
    // the exit key.
    f.owner.log.clear();
    QTest::keyClick(f.Editor(), Qt::Key(c.exitKey));
    EXPECT_EQ(f.grid->GetItemText(2, 2), QString::fromLatin1(c.stored));
    EXPECT_EQ(f.grid->GetFocusCell(), c.focus);
    EXPECT_EQ(f.Editor() != nullptr, c.editing);
    EXPECT_EQ(f.owner.log, c.log);
    EXPECT_EQ(f.grid->IsEditing(), c.editing);
}

// The log's order counts: entries for the cell being left come before those for the new one. Tab
// gives -176 and -100 at (2,2), then -101 and -175 at (2,3). With Enter as Tab no editor opens in
// the new cell, so the last entry is absent. An arrow key ends an edit begun by typing but only
// moves the caret in one begun by a click, which logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridEditExit,
    ::testing::Values(
        ExitCase{"TabGoesOnInTheNextCell", false, '7', Qt::Key_Tab, "7", {2, 3}, true,
                 {N(-176, 2, 2), N(-100, 2, 2), N(-101, 2, 3), N(-175, 2, 3)}},
        ExitCase{"EnterStores", false, '7', Qt::Key_Return, "7", {2, 2}, false, {N(-176, 2, 2)}},
        ExitCase{"EscapeRestoresAndStillNotifies", false, '7', Qt::Key_Escape, "r2c2", {2, 2},
                 false, {N(-176, 2, 2)}},
        ExitCase{"ArrowLeavesAnEditStartedByAKey", false, '7', Qt::Key_Down, "7", {3, 2}, true,
                 {N(-176, 2, 2), N(-100, 2, 2), N(-101, 3, 2), N(-175, 3, 2)}},
        ExitCase{"ArrowMovesTheCaretAfterAClick", false, 1, Qt::Key_Left, "r2c2", {2, 2}, true,
                 {}},
        ExitCase{"EnterAsTabMovesButDoesNotEdit", true, '7', Qt::Key_Return, "7", {2, 3}, false,
                 {N(-176, 2, 2), N(-100, 2, 2), N(-101, 2, 3)}},
        ExitCase{"EnterAsTabEscapeSendsNothing", true, '7', Qt::Key_Escape, "r2c2", {2, 2}, false,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridEdit, EnterAsTabOnTheLastCellStaysAndTells)
{
    // Three rows and three columns make (2,2) the last cell. Enter has nowhere to go from there,
    // so the focus neither wraps round nor opens an editor, and the owner learns of it by a
    // notification of its own.
    Fixture f(3, 3);
    f.grid->SetEnterAsTab(true);
    f.grid->SelectCell(2, 2);
    f.owner.log.clear();
    QTest::keyClick(f.grid, Qt::Key_Return);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(f.owner.log, QStringList({N(GRIDN_LASTCELLENTER, 2, 2)}));
    EXPECT_EQ(f.Editor(), nullptr);
}

TEST(GridEdit, UnchangedTextLeavesTheCellUnmodified)
{
    Fixture f;
    f.grid->SelectCell(2, 2);
    // Opened as by a click, the editor holds the cell's own text, so Return stores an equal text.
    // The cell and the grid must then stay unmodified; an edit counts as a change only if the text
    // differs.
    f.grid->OnEditCell(2, 2, 1);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_FALSE(f.grid->GetItemState(2, 2) & GridState::Modified);
    EXPECT_FALSE(f.grid->GetModified());
    f.grid->OnEditCell(2, 2, 1);
    QTest::keyClicks(f.Editor(), "!");
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.grid->GetItemText(2, 2), "r2c2!");
    EXPECT_TRUE(f.grid->GetItemState(2, 2) & GridState::Modified);
}

// Every way of changing a cell leaves a read-only cell alone and says nothing.
TEST(GridEdit, ReadOnlyCellIsNeverChangedNorReported)
{
    Fixture f;
    f.grid->SetItemEditable(2, 2, false);
    f.grid->SelectCell(2, 2);
    f.owner.log.clear();
    QRect r;
    f.grid->GetCellRect(2, 2, &r);
    // Sent by hand to the viewport, with both the local and the screen position filled in. It
    // should open an editor on an ordinary cell, but here only the double click itself is
    // reported.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, r.center(), f.grid->viewport()->mapToGlobal(r.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.grid->viewport(), &dbl);
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QTest::keyClick(f.grid, Qt::Key_Z);
    f.grid->OnEditCut();
    // Put on the clipboard after the cut, which may have replaced its contents, so that the paste
    // certainly has a text to refuse.
    f.Clip("pasted");
    f.grid->OnEditPaste();
    EXPECT_EQ(f.grid->GetItemText(2, 2), "r2c2");
    EXPECT_EQ(f.Editor(), nullptr);
    EXPECT_EQ(f.owner.log, QStringList({N(GRIDN_LBUTTONDBLCLK, 2, 2)}));
}

// ---------------------------------------------------------------------------
// Clipboard

TEST(GridClipboard, CopyOfABlockWithAnEmptyCell)
{
    Fixture f;
    f.grid->SetItemText(1, 1, "a");
    f.grid->SetItemText(1, 2, "");
    f.grid->SetItemText(2, 1, "b");
    f.grid->SetItemText(2, 2, "c");
    f.grid->SetSelectedRange(1, 1, 2, 2);
    f.grid->OnEditCopy();
    // An empty cell is copied as one space. Paste skips an empty field without using up a column,
    // so with nothing between the tabs the next value would slide to the left; the space holds the
    // place and is trimmed to an empty text on the way in. The last row has no line feed after it.
    EXPECT_EQ(QApplication::clipboard()->text(), "a\t \nb\tc");
    const QByteArray bytes = QApplication::clipboard()->mimeData()->data("text/plain");
    EXPECT_FALSE(bytes.contains('\0'));

    // nothing selected: no copy, the clipboard keeps what it had
    f.grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_FALSE(f.grid->OnUpdateEditCopy());
    f.grid->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "a\t \nb\tc");
}

TEST(GridClipboard, CopyWithHeadersAndFullPrecision)
{
    Fixture f;
    f.grid->SetItemText(0, 0, "Species");
    f.grid->SetItemText(0, 2, "TPA");
    f.grid->SetItemText(3, 0, "ACRU");
    // The cell keeps the number as well as its formatted text: 2/3 shows as 0.7, and a
    // full-precision copy still finds 0.666666666666667, which is 15 significant digits.
    f.grid->SetItemValue(3, 2, "%0.1f", 2.0 / 3);
    f.grid->SetCopyWithHeaders(true);
    f.grid->SetTitleLine("Stand 1");
    // One selected cell still brings its context: the title line first, then the headings of
    // column 0 and of column 2, then the row's own heading before the value. Column 1 is left out,
    // being outside the selection.
    f.grid->SetSelectedRange(3, 2, 3, 2);
    f.grid->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Stand 1\nSpecies\tTPA\nACRU\t0.7");
    f.grid->SetFullPrecisionCopy(true);
    f.grid->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "Stand 1\nSpecies\tTPA\nACRU\t0.666666666666667");
    f.grid->SetCopyWithHeaders(false);
    f.grid->OnEditCopy();
    EXPECT_EQ(QApplication::clipboard()->text(), "0.666666666666667");
}

struct PasteCase
{
    const char* name;
    const char* clip;
    // The paste starts in row 1 at this column.
    int col;
    std::vector<const char*> rows;  // rows 1.. afterwards
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(GridPaste, SplitsAtTabsCommasAndLineFeeds)
{
    const PasteCase& c = GetParam();
    // Data cells are rows 1 to 4 and columns 1 to 5. The loops below start at 1, so the headings
    // keep their "r0c2" style texts for the heading cases, while a dot marks a data cell that no
    // paste has touched.
    Fixture f(5, 6);
    f.grid->SetTitleLine("Stand 1");
    for (int r = 1; r < 5; ++r)
        for (int col = 1; col < 6; ++col)
            f.grid->SetItemText(r, col, ".");
    f.grid->SelectCell(1, c.col);
    f.Clip(QString::fromLatin1(c.clip));
    f.grid->OnEditPaste();
    // Only the rows a case lists are compared, so a case must name the row below its data to show
    // that nothing spilled into it.
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(f.Row(int(i) + 1), QString::fromLatin1(c.rows[i])) << i;
}

// One tab anywhere in the text switches off parting at commas for all its lines: "4.5, 6" stays
// whole because a tab follows it. An empty field between tabs takes no column, so "x", tab, tab,
// "y" fills two neighbouring cells. An empty line between others does take its row and empties the
// first cell there, while a line feed at the very end adds no row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridPaste,
    ::testing::Values(
        // Tab-separated cells (a spreadsheet's, the grid's own) keep their
        // commas; plain text is parted at commas.
        PasteCase{"CommaAndTab", "1,234\t5", 2, {"r1c0|.|1,234|5|.|."}},
        PasteCase{"CommaWithoutTab", "1,234", 2, {"r1c0|.|1|234|.|."}},
        PasteCase{"CommaInRowsOfCells", "4.5, 6\t7\n8,9\t\n", 4, {"r1c0|.|.|.|4.5, 6|7", "r2c0|.|.|.|8,9|."}},
        PasteCase{"CommaUnderHeadings", "r0c5\n4.5, 6", 5, {"r1c0|.|.|.|.|4.5, 6"}},
        PasteCase{"EmptyFieldSkipped", "x\t\ty", 1, {"r1c0|x|y|.|.|."}},
        PasteCase{"WindowsLineEnds", "a\r\nb\r\n", 1, {"r1c0|a|.|.|.|.", "r2c0|b|.|.|.|.", "r3c0|.|.|.|.|."}},
        PasteCase{"EmptyLineEmptiesItsCell", "a\n\nb", 2,
                  {"r1c0|.|a|.|.|.", "r2c0|.||.|.|.", "r3c0|.|b|.|.|."}},
        PasteCase{"OutsideTheGridDropped", "1\t2\t3\n4\n5\n6\n7", 4,
                  {"r1c0|.|.|.|1|2", "r2c0|.|.|.|4|.", "r3c0|.|.|.|5|.", "r4c0|.|.|.|6|."}},
        PasteCase{"Trimmed", "  p  \t q", 1, {"r1c0|p|q|.|.|."}},
        // A first line of the headings over the pasted columns is no data.
        PasteCase{"HeadingsSkipped", "r0c2\tr0c3\n7\t8\n", 2,
                  {"r1c0|.|7|8|.|.", "r2c0|.|.|.|.|."}},
        PasteCase{"HeadingsWithRowHeadingsSkipped", "r0c0\tr0c3\r\nr4c0\t7\r\nr1c0\t8", 3,
                  {"r1c0|.|.|7|.|.", "r2c0|.|.|8|.|."}},
        // Copied from other columns, with or without row headings and the
        // title line: the values go where the paste is.
        PasteCase{"HeadingsOfOtherColumnsSkipped", "r0c3\n7", 2, {"r1c0|.|7|.|.|.", "r2c0|.|.|.|.|."}},
        PasteCase{"OtherColumnsWithRowHeadingsSkipped", "r0c0\tr0c4\tr0c5\nr1c0\t7\t8", 1,
                  {"r1c0|7|8|.|.|.", "r2c0|.|.|.|.|."}},
        PasteCase{"TitleLineSkipped", "Stand 1\nr0c0\tr0c4\nr1c0\t7", 2, {"r1c0|.|7|.|.|."}},
        PasteCase{"UnknownHeadingsArePasted", "Small\n7", 2, {"r1c0|.|Small|.|.|.", "r2c0|.|7|.|.|."}},
        PasteCase{"HeadingsAloneArePasted", "r0c2", 2, {"r1c0|.|r0c2|.|.|."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The paste keys reach the grid before the window's shortcuts for them
// (the main frame's Edit accelerators).
TEST(GridClipboard, CtrlVAndShiftInsertPaste)
{
    Fixture f;
    int frameCommands = 0;
    // Lives on the stack after the fixture, so it is gone before the owner deletes its children.
    QAction paste(&f.owner);
    // Qt offers a key to window shortcuts before it becomes a key press, unless the focused widget
    // claims it. If the grid did not, the action would fire, the counter would rise and the cell
    // would stay as it was.
    paste.setShortcuts({QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")});
    QObject::connect(&paste, &QAction::triggered, [&] { ++frameCommands; });
    f.owner.addAction(&paste);

    f.grid->SelectCell(1, 1);
    f.Clip("a");
    QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.grid->GetItemText(1, 1), "a");
    f.grid->SelectCell(2, 2);
    f.Clip("b\tc");
    QTest::keyClick(f.grid, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.Row(2), "r2c0|r2c1|b|c");
    // A paste over several cells leaves the focus on the cell where it began, not on the last one
    // filled.
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
    EXPECT_EQ(frameCommands, 0);
}

// So do the cut keys: the selected cells go to the clipboard and are emptied;
// read-only cells keep their text.
TEST(GridClipboard, CtrlXAndShiftDeleteCut)
{
    Fixture f;
    int frameCommands = 0;
    QAction cut(&f.owner);
    cut.setShortcuts({QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")});
    QObject::connect(&cut, &QAction::triggered, [&] { ++frameCommands; });
    f.owner.addAction(&cut);

    // The flag is added to the state already there, so the cell's other flags survive.
    f.grid->SetItemState(1, 3, f.grid->GetItemState(1, 3) | GridState::ReadOnly);
    f.grid->SelectCell(1, 2);
    f.grid->SetSelectedRange(1, 2, 1, 3);
    QTest::keyClick(f.grid, Qt::Key_X, Qt::ControlModifier);
    // The read-only cell is copied although the cut may not empty it, so the clipboard can hold
    // more than was removed.
    EXPECT_EQ(QApplication::clipboard()->text(), "r1c2\tr1c3");
    EXPECT_EQ(f.Row(1), "r1c0|r1c1||r1c3");
    f.grid->SelectCell(2, 1);
    QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "r2c1");
    EXPECT_EQ(f.Row(2), "r2c0||r2c2|r2c3");
    EXPECT_EQ(frameCommands, 0);
}

// A copy with headings and a paste of it elsewhere give the same cells.
TEST(GridClipboard, CopyWithHeadingsPastesBackTheCells)
{
    Fixture f(7, 4);
    f.grid->SetCopyWithHeaders(true);
    f.grid->SetItemText(0, 0, "Plot");
    f.grid->SetItemText(0, 2, "Small Seedling");
    // An empty heading is copied as a space like any empty cell, and the line must still be
    // recognised as headings when it comes back.
    f.grid->SetItemText(0, 3, "");
    f.grid->SetItemText(1, 2, "8");
    f.grid->SetItemText(2, 2, "5");
    f.grid->SetItemText(2, 3, "");
    f.grid->SetSelectedRange(1, 2, 2, 3);
    f.grid->OnEditCopy();
    // Three lines of three fields, of which only a block of two by two is data. The paste must
    // drop the first line and the first field of each other line, so that 8 lands in (4,2) itself.
    ASSERT_EQ(QApplication::clipboard()->text(), "Plot\tSmall Seedling\t \nr1c0\t8\tr1c3\nr2c0\t5\t ");
    f.grid->SelectCell(4, 2);
    f.grid->OnEditPaste();
    EXPECT_EQ(f.Row(4), "r4c0|r4c1|8|r1c3");
    EXPECT_EQ(f.Row(5), "r5c0|r5c1|5|");
    // Rows 6 and 3 are checked because a heading line taken for data would push the values one row
    // down.
    EXPECT_EQ(f.Row(6), "r6c0|r6c1|r6c2|r6c3");
    EXPECT_EQ(f.Row(3), "r3c0|r3c1|r3c2|r3c3");
    // The same without the row headings (a grid with no fixed column).
    f.grid->SetFixedColumnCount(0);
    // Cell (4,2) now holds the 8 pasted above. Without a fixed column the copy is just a heading
    // and a value, and it is pasted into the last row: if the heading were taken as data, the 8
    // would fall off the grid.
    f.grid->SetSelectedRange(4, 2, 4, 2);
    f.grid->OnEditCopy();
    ASSERT_EQ(QApplication::clipboard()->text(), "Small Seedling\n8");
    f.grid->SelectCell(6, 2);
    f.grid->OnEditPaste();
    EXPECT_EQ(f.grid->GetItemText(6, 2), "8");
    EXPECT_EQ(f.grid->GetItemText(5, 2), "5");
}

// The grid's own copy of one list cell, with or without headings, pastes
// back whole.
TEST(GridClipboard, OwnCopyOfAListCellPastesBackWhole)
{
    Fixture f(5, 4);
    f.grid->SetItemText(1, 3, "4.5, 6");
    for (bool headings : {false, true}) {
        f.grid->SetCopyWithHeaders(headings);
        f.grid->SelectCell(1, 3);
        // Copied with the grid's own key, not with Clip. Without headings the clipboard text is
        // "4.5, 6" with no tab, and as plain text from elsewhere it would be parted at the comma;
        // the grid's own copy must not be.
        QTest::keyClick(f.grid, Qt::Key_C, Qt::ControlModifier);
        f.grid->SelectCell(headings ? 3 : 2, 3);
        QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(f.Row(2), "r2c0|r2c1|r2c2|4.5, 6");
    EXPECT_EQ(f.Row(3), "r3c0|r3c1|r3c2|4.5, 6");
    EXPECT_EQ(f.Row(4), "r4c0|r4c1|r4c2|r4c3");
}

// Values that fall off the grid's edge are counted and the user is told.
TEST(GridClipboard, APasteThatDoesNotFitSaysHowManyValuesItLeftOut)
{
    // The grid has rows 0 to 4 and columns 0 to 3. Pasted at (2,2), the 3 falls off the right
    // edge, 4 and 5 fit in rows 3 and 4, and 6 and 7 fall below: three values left out. In the
    // second case the comma makes two values and only the first fits. In the last one all four
    // fit, and the closing line feed counts as no value.
    const struct
    {
        const char* clip;
        int row, col;
        const char* message;  // none: nothing shown
    } cases[] = {
        {"1\t2\t3\n4\n5\n6\n7", 2, 2,
         "3 pasted values did not fit in the table and were left out."},
        {"4.5, 6", 1, 3, "1 pasted value did not fit in the table and was left out."},
        {"1\t2\n3\t4\n", 3, 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        Fixture f(5, 4);
        // Made before the paste, so that the message lands in its list where the test can read it.
        RecordingMessages messages;
        f.grid->SelectCell(c.row, c.col);
        f.Clip(QString::fromLatin1(c.clip));
        QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
        if (!c.message) {
            EXPECT_TRUE(messages.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, c.message);
    }
}

TEST(GridClipboard, PasteSkipsReadOnlyCellsQuietly)
{
    Fixture f(4, 5);
    f.grid->SetItemEditable(1, 3, false);
    f.grid->SelectCell(1, 2);
    f.owner.log.clear();
    f.Clip("a\tb\tc");
    f.grid->OnEditPaste();
    EXPECT_EQ(f.Row(1), "r1c0|r1c1|a|r1c3|c");
    // Each cell that takes a value gives a pair of entries, as an edit by hand would. The
    // read-only cell gives none but still uses up its value: b is dropped, and c goes to column 4,
    // not to column 3.
    EXPECT_EQ(f.owner.log, QStringList({N(-175, 1, 2), N(-176, 1, 2), N(-175, 1, 4), N(-176, 1, 4)}));
    // a read-only target takes nothing
    f.grid->SelectCell(1, 3);
    // The update call refuses already, and the paste refuses again by itself when called without
    // asking first.
    EXPECT_FALSE(f.grid->OnUpdateEditPaste());
    f.grid->OnEditPaste();
    EXPECT_EQ(f.grid->GetItemText(1, 3), "r1c3");
}

TEST(GridClipboard, PasteIntoOneCellAndPasteNotAllowed)
{
    Fixture f;
    // In this mode the clipboard text goes into the focus cell just as it is, with its tab, comma,
    // line feed and outer blanks, instead of being split and trimmed.
    f.grid->SetPasteIntoOneCell(true);
    f.grid->SelectCell(2, 1);
    f.Clip(" a,b\tc\n d ");
    f.grid->OnEditPaste();
    EXPECT_EQ(f.grid->GetItemText(2, 1), " a,b\tc\n d ");
    EXPECT_EQ(f.grid->GetItemText(2, 2), "r2c2");
    f.grid->SetPasteAllowed(false);
    f.Clip("x");
    f.grid->OnEditPaste();
    EXPECT_EQ(f.grid->GetItemText(2, 1), " a,b\tc\n d ");
}

TEST(GridClipboard, CutEmptiesTheEditableSelectedCells)
{
    Fixture f;
    f.grid->SetItemEditable(2, 2, false);
    f.grid->SetSelectedRange(1, 1, 2, 2);
    f.owner.log.clear();
    f.grid->OnEditCut();
    EXPECT_EQ(QApplication::clipboard()->text(), "r1c1\tr1c2\nr2c1\tr2c2");
    EXPECT_EQ(f.Row(1), "r1c0|||r1c3");
    EXPECT_EQ(f.Row(2), "r2c0||r2c2|r2c3");
    // Three of the four selected cells are editable, so six entries are a pair for each; the
    // read-only cell adds none.
    EXPECT_EQ(f.owner.log.size(), 6);
    EXPECT_TRUE(f.grid->GetItemState(2, 1) & GridState::Modified);
}

// ---------------------------------------------------------------------------
// Sorting

QStringList Column(const CGridCtrl& g, int col)
{
    QStringList out;
    // Starts below the fixed rows, so headings never enter the comparison.
    for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
        out << g.GetItemText(r, col);
    return out;
}

TEST(GridSort, EmptyCellsLastBothWaysAndCaseBlind)
{
    CGridCtrlPlus grid(7, 2, 1);
    const QStringList texts = {"pine", "", "Oak", "ash", "", "oak"};
    // Column 1 keeps each row's starting position and the height is 20 plus that number, so after
    // the sort the two can be matched to show that rows moved as a whole.
    for (int i = 0; i < texts.size(); ++i) {
        grid.SetItemText(i + 1, 0, texts[i]);
        grid.SetItemText(i + 1, 1, QString::number(i));
        grid.SetRowHeight(i + 1, 20 + i);
    }
    ASSERT_TRUE(grid.SortTextItems(0, true));
    // Oak stood above oak at the start and ends below it. Texts that differ only in case count as
    // equal, and their order is not kept, so callers must not expect a stable sort.
    EXPECT_EQ(Column(grid, 0), QStringList({"ash", "oak", "Oak", "pine", "", ""}));
    // the whole row moved, its height too
    for (int r = 1; r < 7; ++r)
        EXPECT_EQ(grid.GetRowHeight(r), 20 + grid.GetItemText(r, 1).toInt());
    ASSERT_TRUE(grid.SortTextItems(0, false));
    // Descending is not the ascending list turned round: the empty cells stay at the bottom both
    // ways.
    EXPECT_EQ(Column(grid, 0).mid(0, 3), QStringList({"pine", "Oak", "oak"}));
    EXPECT_EQ(Column(grid, 0).mid(3), QStringList({"ash", "", ""}));
    // The grid has columns 0 and 1 only; a column outside it is refused by return value.
    EXPECT_FALSE(grid.SortTextItems(2, true));
}

TEST(GridSort, TiesFollowTheQuicksort)
{
    // b and B compare equal without case, but differ, so the partition swaps them
    CGridCtrlPlus grid(4, 1, 1);
    grid.SetItemText(1, 0, "b");
    grid.SetItemText(2, 0, "a");
    grid.SetItemText(3, 0, "B");
    grid.SortTextItems(0, true);
    EXPECT_EQ(Column(grid, 0), QStringList({"a", "B", "b"}));
    grid.SetCaseSensitiveSort(true);
    grid.SortTextItems(0, true);
    // By exact comparison capitals come before small letters, so B leads even though a comes first
    // in the alphabet.
    EXPECT_EQ(Column(grid, 0), QStringList({"B", "a", "b"}));

    // the plain grid compares exactly and keeps empty texts first
    CGridCtrl plain(4, 1, 1);
    // Row 2 is left without a text. The plain grid treats it as the smallest value, so it leads in
    // ascending order and ends the list in descending order, unlike the grid above.
    plain.SetItemText(1, 0, "b");
    plain.SetItemText(3, 0, "B");
    plain.SortTextItems(0, true);
    EXPECT_EQ(Column(plain, 0), QStringList({"", "B", "b"}));
    plain.SortTextItems(0, false);
    EXPECT_EQ(Column(plain, 0), QStringList({"b", "B", ""}));
}

TEST(GridSort, HeaderClickInListModeSortsAndReverses)
{
    Fixture f(4, 2);
    f.grid->SetListMode(true);
    f.grid->SetItemText(1, 1, "b");
    f.grid->SetItemText(2, 1, "c");
    f.grid->SetItemText(3, 1, "a");
    QRect r;
    f.grid->GetCellRect(0, 1, &r);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(Column(*f.grid, 1), QStringList({"a", "b", "c"}));
    // A second click on the same heading turns the order round, so the grid has to remember the
    // column and direction of its last sort.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, r.center(), 0);
    EXPECT_EQ(Column(*f.grid, 1), QStringList({"c", "b", "a"}));
}

// ---------------------------------------------------------------------------
// Drag and drop, printing, title tips

TEST(GridDragDrop, DropBetweenTwoGridsPastesAtTheDropCell)
{
    Fixture source;
    source.grid->EnableDragAndDrop(true);
    source.grid->SetSelectedRange(1, 1, 2, 2);
    // The caller owns the returned data. The drag events below hold a bare pointer to it, so it
    // has to outlive them all.
    std::unique_ptr<QMimeData> data(source.grid->CopyTextFromGrid());
    ASSERT_TRUE(data);

    Fixture target;
    target.grid->EnableDragAndDrop(true);
    target.grid->SetItemEditable(4, 2, false);
    QWidget* vp = target.grid->viewport();
    QRect cell;
    target.grid->GetCellRect(3, 1, &cell);
    // Both actions are offered and no modifier is held, so the grid chooses a move; with Ctrl
    // held, further down, the same cell gives a copy.
    QDragEnterEvent enter(cell.center(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    EXPECT_TRUE(target.grid->GetItemState(3, 1) & GridState::DropHilited);
    // over a read-only cell: no effect
    QRect ro;
    target.grid->GetCellRect(4, 2, &ro);
    // A cell that cannot take the drop must refuse the event and also clear the highlight left on
    // the cell before it, or two places would seem to be targets in turn.
    QDragMoveEvent over(ro.center(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(vp, &over);
    EXPECT_FALSE(over.isAccepted());
    EXPECT_FALSE(target.grid->GetItemState(3, 1) & GridState::DropHilited);
    QDragMoveEvent back(cell.center(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::ControlModifier);
    QApplication::sendEvent(vp, &back);
    EXPECT_EQ(back.dropAction(), Qt::CopyAction);
    QDropEvent drop(cell.center(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The 2 by 2 block lands with its first cell at the drop point, so it covers (3,1) to (4,2).
    // The headings r3c0 and r4c0 stay, since only data cells were dragged.
    EXPECT_EQ(target.Row(3), "r3c0|r1c1|r1c2|r3c3");
    EXPECT_EQ(target.Row(4), "r4c0|r2c1|r4c2|r4c3");  // the read-only cell kept its text
    EXPECT_FALSE(target.grid->GetItemState(3, 1) & GridState::DropHilited);

    // a grid without drag and drop refuses
    Fixture off;
    // The point was measured in the other grid, which works because both fixtures have the same
    // size and layout.
    QDragEnterEvent refused(cell.center(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(off.grid->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// A grid whose drag ends as a move without a real pointer.
class MovingGrid : public CGridCtrlPlus
{
public:
    using CGridCtrlPlus::CGridCtrlPlus;
    QString dragged;
    // Stands in for the blocking drag loop, which would wait for a real pointer. It owns the data,
    // as a drag does, so it takes the text before deleting it. Returning a move tells the grid
    // that the target accepted the cells and that it may empty its own.
    Qt::DropAction ExecDrag(QMimeData* data) override
    {
        dragged = data->text();
        delete data;
        return Qt::MoveAction;
    }
};

TEST(GridDragDrop, DraggingOutAsAMoveCutsTheSelection)
{
    Owner owner;
    auto* grid = new MovingGrid(4, 3, 1, &owner);
    SetControlId(grid, kGridId);
    grid->setGeometry(0, 0, 300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    grid->EnableDragAndDrop(true);
    grid->SetItemText(2, 1, "x");
    grid->SetItemText(2, 2, "y");
    grid->SelectCell(2, 1);
    grid->SetSelectedRange(2, 1, 2, 2);
    grid->setFocus();
    QRect r;
    grid->GetCellRect(2, 2, &r);
    owner.log.clear();
    // A press on a cell that is already selected must not start a new selection: it waits to see
    // whether a drag follows, so both cells remain selected.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(grid->GetMouseMode(), CGridCtrl::MOUSE_PREPARE_DRAG);
    // The left button is given as held and the pointer is 5 pixels away, which is enough for the
    // waiting press to become a drag.
    QMouseEvent move(QEvent::MouseMove, r.center() + QPoint(5, 0),
                     grid->viewport()->mapToGlobal(r.center() + QPoint(5, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    EXPECT_EQ(grid->dragged, "x\ty");
    EXPECT_EQ(grid->GetItemText(2, 1), "");
    EXPECT_EQ(grid->GetItemText(2, 2), "");
    EXPECT_TRUE(owner.log.contains(N(GRIDN_FIXEDCOLUMNCLICK, 2, 1)));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// Counts page objects by their type entry in the raw file. The character after "/Page" is part of
// each pattern because the page tree's own node reads "/Pages" and would otherwise add to the
// count. A file that cannot be opened gives -1, which no real page count can equal.
int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = file.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
               pdf.count("/Type /Page/") + pdf.count("/Type /Page>"));
}

TEST(GridPrint, PrintsToPdfOverAsManyPagesAsTheRowsNeed)
{
    QTemporaryDir dir;
    Fixture f(120, 4);
    f.grid->SetItemText(0, 1, "Heading");
    // A fixed height for all 119 data rows makes the table 2380 units tall plus its heading row,
    // whatever the font.
    for (int r = 1; r < 120; ++r)
        f.grid->SetRowHeight(r, 20);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("grid.pdf"));
    ASSERT_TRUE(f.grid->Print(&printer));

    // the page count the grid worked out is the count in the file
    QPainter probe;
    // Set up like the first printer so that the page size and resolution agree, since the page
    // count depends on both. The painter must be active on it, because the grid measures through
    // the painter.
    QPrinter again(QPrinter::HighResolution);
    again.setOutputFormat(QPrinter::PdfFormat);
    again.setOutputFileName(dir.filePath("probe.pdf"));
    ASSERT_TRUE(probe.begin(&again));
    CPrintInfo info;
    const int pages = f.grid->OnBeginPrinting(&probe, &info);
    probe.end();
    // Guards the comparison below: with a single page the test would say nothing about breaking
    // the rows over pages.
    EXPECT_GT(pages, 1);
    EXPECT_EQ(info.maxPage, pages);
    EXPECT_EQ(PdfPages(dir.filePath("grid.pdf")), pages);

    // a grid of headings only prints nothing
    CGridCtrlPlus headings(1, 3, 1);
    QPrinter none(QPrinter::HighResolution);
    none.setOutputFormat(QPrinter::PdfFormat);
    none.setOutputFileName(dir.filePath("none.pdf"));
    EXPECT_FALSE(headings.Print(&none));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

TEST(GridTitleTip, ShownOnlyForTextThatDoesNotFit)
{
    Owner owner;
    // The plain grid is used because the derived one has title tips switched off, as the end of
    // this test checks.
    auto* grid = new CGridCtrl(3, 3, 1, &owner);
    grid->setGeometry(0, 0, 300, 200);
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    grid->setFocus();
    grid->SetItemText(1, 1, "a text much too long for its narrow cell");
    grid->SetItemText(2, 1, "ok");
    QRect longCell, shortCell;
    grid->GetCellRect(1, 1, &longCell);
    grid->GetCellRect(2, 1, &shortCell);
    // No button is held, so the move counts as hovering and not as a drag or a selection. It is
    // sent straight to the viewport, which makes the test independent of the real pointer.
    auto hover = [&](QPoint p) {
        QMouseEvent e(QEvent::MouseMove, p, grid->viewport()->mapToGlobal(p), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    hover(shortCell.center());
    // The tip may not exist yet before the first long text is met, so a null pointer passes as
    // well as a hidden tip.
    EXPECT_TRUE(!grid->GetTitleTip() || !grid->GetTitleTip()->isVisible());
    hover(longCell.center());
    ASSERT_TRUE(grid->GetTitleTip());
    EXPECT_TRUE(grid->GetTitleTip()->isVisible());
    EXPECT_EQ(grid->GetTitleTip()->Text(), "a text much too long for its narrow cell");
    hover(shortCell.center());
    EXPECT_FALSE(grid->GetTitleTip()->isVisible());

    // the numeric grid has them off
    CGridCtrlPlus plus;
    EXPECT_FALSE(plus.GetTitleTips());
}

}  // namespace

namespace {

// Tab moves between cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid for
// the next and previous control, with or without the grid's Tab handling.
TEST(GridKeys, CtrlTabLeavesTheGrid)
{
    for (bool handleTab : {true, false}) {
        SCOPED_TRACE(handleTab);
        Fixture f;
        auto* before = new QLineEdit(&f.owner);
        auto* after = new QLineEdit(&f.owner);
        // Makes the order before, grid, after, so that each way out of the grid leads to a
        // different control and a wrong direction shows.
        QWidget::setTabOrder(before, f.grid);
        QWidget::setTabOrder(f.grid, after);
        // Children added to a window that is already visible stay hidden until shown, and a hidden
        // control cannot take the focus.
        before->show();
        after->show();
        f.grid->SetHandleTabKey(handleTab);
        f.grid->setFocus();
        f.grid->SelectCell(2, 1);
        // Plain Tab is tried only when the grid handles it; otherwise the key would move the focus
        // out and spoil the steps below.
        if (handleTab) {
            QTest::keyClick(f.grid, Qt::Key_Tab);
            EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 2));
            EXPECT_TRUE(f.grid->hasFocus());
        }
        QTest::keyClick(f.grid, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_TRUE(after->hasFocus());
        f.grid->setFocus();
        // Qt reports Tab with Shift as a key of its own, so the grid has to know this code as well
        // as Tab.
        QTest::keyClick(f.grid, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(before->hasFocus());
        // Leaving the grid does not move its focus cell. Column 2 comes from the plain Tab above,
        // pressed only in the first round, and column 1 is where the selection started.
        EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, handleTab ? 2 : 1));
    }
}

// Ctrl+Tab in the editor stores the text and leaves the grid too, with or
// without Enter as Tab.
TEST(GridKeys, CtrlTabEndsAnEditAndLeavesTheGrid)
{
    for (bool enterAsTab : {false, true}) {
        SCOPED_TRACE(enterAsTab);
        Fixture f;
        auto* after = new QLineEdit(&f.owner);
        QWidget::setTabOrder(f.grid, after);
        after->show();
        f.grid->SetEnterAsTab(enterAsTab);
        f.grid->setFocus();
        f.grid->SelectCell(2, 1);
        QTest::keyClick(f.grid, Qt::Key_7);
        ASSERT_NE(f.Editor(), nullptr);
        // Sent to the editor, which holds the focus during an edit. Plain Tab would store the text
        // and go on to (2,2); with Ctrl the text is stored, the cell stays (2,1), and the focus
        // goes to the next control.
        QTest::keyClick(f.Editor(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(f.grid->GetItemText(2, 1), "7");
        EXPECT_EQ(f.grid->GetFocusCell(), CCellID(2, 1));
        EXPECT_TRUE(after->hasFocus());
    }
}

}  // namespace

// A column's check refuses typed texts (the cell keeps its text, the owner is
// told) and pasted values (left out and named in one message, the rest
// pasted); another grid's copy with headings pastes without them.
TEST(GridClipboard, ColumnChecksAndAnotherGridsHeadings)
{
    Fixture f(5, 4);
    RecordingMessages messages;
    f.grid->SetItemText(0, 2, "Prob");
    // An empty result accepts the text and anything else is the reason shown to the user. The
    // bounds 0 and 1 are allowed and so is an empty text, which lets a cell be cleared; 7 gives
    // "'7' is no probability".
    f.grid->SetColumnCheck(2, [](int, const QString& text) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return text.isEmpty() || (ok && v >= 0 && v <= 1) ? QString() : "'" + text + "' is no probability";
    });
    QStringList refused;
    QObject::connect(f.grid, &CGridCtrl::cellTextRefused,
                     [&](int row, int col, const QString& why) { refused << QStringLiteral("%1,%2 %3").arg(row).arg(col).arg(why); });
    f.grid->SelectCell(1, 2);
    QTest::keyClick(f.grid, Qt::Key_7);
    QTest::keyClick(f.Editor(), Qt::Key_Return);
    EXPECT_EQ(f.grid->GetItemText(1, 2), "r1c2");
    // A refused typing is reported through the signal alone. The message list is not cleared
    // before the paste below and then holds one entry, so no message was shown here.
    EXPECT_EQ(refused, QStringList({"1,2 '7' is no probability"}));

    // The copy of one value of another grid, with its heading.
    Fixture other(3, 2);
    // Without a fixed column the copy has no row heading, leaving one heading line and one value.
    other.grid->SetFixedColumnCount(0);
    other.grid->SetCopyWithHeaders(true);
    other.grid->SetItemText(0, 1, "TPA");
    other.grid->SetItemText(1, 1, "836.50");
    other.grid->SelectCell(1, 1);
    other.grid->OnEditCopy();
    ASSERT_EQ(QApplication::clipboard()->text(), "TPA\n836.50");
    // Building the second fixture moved the focus to its own window, so the first grid takes it
    // back before the key is sent.
    f.grid->setFocus();
    f.grid->SelectCell(1, 2);
    QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Row(1), "r1c0|r1c1|r1c2|r1c3");
    EXPECT_EQ(f.Row(2), "r2c0|r2c1|r2c2|r2c3");
    ASSERT_EQ(messages.shown.size(), 1);
    // TPA is no heading of this grid, yet it is not pasted, because the text came from a grid's
    // copy with headings; typed plain text with an unknown heading is pasted as data. The value
    // sits on the clipboard's second line, and the message counts lines that way, the heading line
    // included.
    EXPECT_EQ(messages.shown[0].text, "1 pasted value was left out: line 2, Prob: '836.50' is no probability.");

    // Plain text: the readable values go in, the rest is named.
    messages.shown.clear();
    // Column 2 has the check and column 3 has none. So 0.5, x and 3 go in, and 2 is refused by
    // itself without holding up the 3 beside it.
    f.Clip("0.5\tx\n2\t3\n");
    QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.Row(1), "r1c0|r1c1|0.5|x");
    EXPECT_EQ(f.Row(2), "r2c0|r2c1|r2c2|3");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "1 pasted value was left out: line 2, Prob: '2' is no probability.");
}

// A copy of a row made by a click on its heading holds the row's heading
// cells: pasted on the row's first data cell or where it does not fit, it
// lands in the columns it came from.
TEST(GridClipboard, ARowCopiedWithItsHeadingPastesBackWhereItCameFrom)
{
    for (int fixedCols : {1, 2}) {
        SCOPED_TRACE(fixedCols);
        Fixture f(5, 5);
        f.grid->SetFixedColumnCount(fixedCols);
        f.grid->SetCopyWithHeaders(true);
        QRect r;
        // The click on the row's heading cell selects the row together with its fixed cells, which
        // a selection made among the data cells would not include.
        ASSERT_TRUE(f.grid->GetCellRect(1, 0, &r));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, r.center());
        QTest::keyClick(f.grid, Qt::Key_C, Qt::ControlModifier);
        for (int row : {2, 3}) {
            // Row 2 is pasted at the first data column and row 3 at column 4, where a row of this
            // width cannot fit. Both must end up with each value in the column it was copied from.
            f.grid->SelectCell(row, row == 2 ? fixedCols : 4);
            QTest::keyClick(f.grid, Qt::Key_V, Qt::ControlModifier);
        }
        // With two fixed columns, column 1 is a heading too and keeps the target row's own text.
        // Row 2 then reads r2c0, r2c1, r1c2, r1c3, r1c4; with one fixed column, r1c1 is data and
        // is pasted as well.
        const QString head = fixedCols == 1 ? "" : "|r%1c1";
        EXPECT_EQ(f.Row(2), QStringLiteral("r2c0") + head.arg(2) + (fixedCols == 1 ? "|r1c1|r1c2|r1c3|r1c4" : "|r1c2|r1c3|r1c4"));
        EXPECT_EQ(f.Row(3), QStringLiteral("r3c0") + head.arg(3) + (fixedCols == 1 ? "|r1c1|r1c2|r1c3|r1c4" : "|r1c2|r1c3|r1c4"));
    }
}
