/*
 * Drives a live grid inside a shown owner window with mouse, wheel and key events, then checks
 * focus, selection, sizes, scroll positions and painted pixels. Fixture builds the window with
 * fixed cell sizes, so that positions in the tests can be worked out by hand. Input goes through
 * its helpers to the grid's viewport, or to the grid itself for keys. The grid answers through
 * Owner, whose logs hold notifications as they arrive and posted commands once the event queue has
 * run. Painting is checked on a picture grabbed from the viewport or on an image handed to Render.
 */
#include "grid/GridCtrlPlus.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

constexpr int kGridId = 1007;
// With these sizes and no scrolling, column c covers x from 50c to 50c + 49 and row r covers y
// from 20r to 20r + 19. Cell (2,1), for example, spans x 50 to 99 and y 40 to 59; the pixel
// positions in the tests come from this.
constexpr int kRowH = 20, kColW = 50;

// The window that owns a grid: records its notifications and commands.
class Owner : public QWidget, public CNotifyReceiver
{
public:
    intptr_t OnNotify(int id, NMHDR* h) override
    {
        if (id != kGridId)
            return 0;
        // The cast relies on NMHDR standing at the start of a GRIDNOTIFY, so it holds just for
        // notifications that the grid sends in that form.
        const auto* n = reinterpret_cast<const GRIDNOTIFY*>(h);
        log << QStringLiteral("%1 %2,%3").arg(Name(h->code)).arg(n->row).arg(n->col);
        return 0;
    }
    // Keeps id and code of any command without filtering, so a command from an unexpected id would
    // show in the comparison too.
    bool OnCommand(int id, int code) override
    {
        commands << QStringLiteral("%1:%2").arg(id).arg(code);
        return true;
    }
    static QString Name(int code)
    {
        switch (code) {
        case GRIDN_FOCUSCHANGING: return "fc-";
        case GRIDN_FOCUSCHANGED: return "fc+";
        case GRIDN_FIXEDROWCLICK: return "rowhead";
        case GRIDN_FIXEDCOLUMNCLICK: return "colhead";
        case GRIDN_BEGINEDIT: return "begin";
        case GRIDN_ENDEDIT: return "end";
        case GRIDN_LBUTTONDOWN: return "ldown";
        case GRIDN_LBUTTONDBLCLK: return "ldbl";
        case GRIDN_RBUTTONDOWN: return "rdown";
        // An unlisted code is logged as its number, so a notification nobody expected still makes
        // a log comparison fail instead of vanishing.
        default: return QString::number(code);
        }
    }
    QStringList log;
    QStringList commands;
};

// A numeric grid that records where editing would start.
class TestGrid : public CGridCtrlPlus
{
public:
    using CGridCtrlPlus::CGridCtrlPlus;
    // Records the request before the base class handles it, so an entry shows that editing was
    // asked for, not that an editor opened.
    void OnEditCell(int row, int col, int firstKey) override
    {
        edits << QStringLiteral("%1,%2:%3").arg(row).arg(col).arg(firstKey);
        CGridCtrlPlus::OnEditCell(row, col, firstKey);
    }
    QStringList edits;
};

// The grid is created as a child of owner, and Qt deletes it together with owner, so there is no
// delete here. The grid pointer is good for as long as the fixture lives.
struct Fixture
{
    Owner owner;
    TestGrid* grid;
    // Unless told otherwise, 8 rows and 5 columns take 250 by 160 pixels of a 300 by 200 client.
    // All cells are then in view without scrolling, and a strip to the right and below stays free
    // for clicks beside the cells.
    explicit Fixture(int rows = 8, int cols = 5, QSize size = QSize(300, 200))
    {
        grid = new TestGrid(rows, cols, 1, &owner);
        SetControlId(grid, kGridId);
        grid->SetFixedColumnCount(1);
        // Without a frame the viewport starts at the grid's own corner, so a frame width never
        // shifts the calculated positions.
        grid->setFrameStyle(QFrame::NoFrame);
        for (int r = 0; r < rows; ++r)
            grid->SetRowHeight(r, kRowH);
        for (int c = 0; c < cols; ++c)
            grid->SetColumnWidth(c, kColW);
        grid->setGeometry(QRect(QPoint(0, 0), size));
        owner.resize(size);
        owner.show();
        // An ASSERT returns from the function and cannot be used in a constructor, hence the
        // EXPECT: a window that fails to appear is reported, and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        // Comes last because the scroll ranges depend on the row and column sizes and on the
        // client size, which are settled by now.
        grid->ResetScrollBars();
    }
    QWidget* vp() const { return grid->viewport(); }
    // The point is in viewport coordinates and follows the current scroll position, so it has to
    // be asked for again after scrolling.
    QPoint Center(int row, int col) const
    {
        QRect r;
        grid->GetCellRect(row, col, &r);
        return r.center();
    }
    // sendEvent delivers the event at once, so its direct effects can be checked on return; things
    // the grid posts still wait for processEvents.
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, p, vp()->mapToGlobal(p), b, b, mods);
        QApplication::sendEvent(vp(), &e);
    }
    // A move names no button as its cause and carries the held ones in buttons. The default is a
    // drag with the left button; pass Qt::NoButton to hover, as the divider tests do before
    // pressing.
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, p, vp()->mapToGlobal(p), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        // At a release the button is named as the cause but is no longer among those held down.
        QMouseEvent e(QEvent::MouseButtonRelease, p, vp()->mapToGlobal(p), b, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    // Sends the double click event alone, without the press and release that come before it with a
    // real mouse. Handlers of a plain click therefore do not run first.
    void DoubleClick(QPoint p)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, p, vp()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    // The modifiers go with the press alone, so the release arrives without Shift or Ctrl.
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Press(p, mods);
        Release(p);
    }
    // Pixel positions in the image match viewport positions as long as the device pixel ratio is
    // 1.
    QImage Image() { return grid->viewport()->grab().toImage(); }
};

// ---------------------------------------------------------------------------
// Clicks and keys: focus, selection and notifications

struct Step
{
    // The kind decides which fields count: a Click reads row, col and mods, a Key reads key and
    // mods, and a Select reads row and col.
    enum Kind { Click, Key, Select } kind;
    int row = 0, col = 0;
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
Step ClickAt(int r, int c, Qt::KeyboardModifiers m = Qt::NoModifier) { return {Step::Click, r, c, 0, m}; }
Step KeyPress(int key, Qt::KeyboardModifiers m = Qt::NoModifier) { return {Step::Key, 0, 0, key, m}; }
Step SelectAt(int r, int c) { return {Step::Select, r, c, 0, {}}; }

// One line of the table: setup brings the grid into its starting state, act is what is judged, and
// the rest is the state and the log expected afterwards.
struct InputCase
{
    const char* name;
    std::vector<Step> setup;  // not logged
    std::vector<Step> act;
    CCellID focus;
    CCellBlock selection;  // (-1..) for none
    QStringList log;
    bool listMode = false;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(GridInput, FocusSelectionAndNotifications)
{
    const InputCase& c = GetParam();
    Fixture f;
    f.grid->SetListMode(c.listMode);
    // This cell and the next serve single cases: (3,2) gives Delete something to empty, and (4,2)
    // is the read-only cell on which Delete must do nothing.
    f.grid->SetItemText(3, 2, "text");
    f.grid->SetItemEditable(4, 2, false);
    auto run = [&](const Step& s) {
        switch (s.kind) {
        case Step::Click: f.Click(f.Center(s.row, s.col), s.mods); break;
        // Keys go to the grid, while clicks go to its viewport, where Qt delivers mouse events of
        // a scroll area.
        case Step::Key: QTest::keyClick(f.grid, Qt::Key(s.key), s.mods); break;
        case Step::Select: f.grid->SelectCell(s.row, s.col); break;
        }
    };
    for (const Step& s : c.setup)
        run(s);
    // Drops what the setup steps sent, so the expected log begins with the first step of act.
    f.owner.log.clear();
    for (const Step& s : c.act)
        run(s);
    EXPECT_EQ(f.grid->GetFocusCell(), c.focus);
    const CCellBlock sel = f.grid->GetSelectedCellRange();
    // A negative row in the expected block stands for no selection; the range is then tested for
    // being invalid, not for particular numbers.
    if (c.selection.minRow < 0)
        EXPECT_FALSE(f.grid->IsValid(sel));
    else
        EXPECT_EQ(sel, c.selection);
    EXPECT_EQ(f.owner.log, c.log);
}

// Normal cells run from (1,1) to (7,4), as row 0 and column 0 are fixed. A heading click is logged
// at the heading, but the focus lands on the nearest normal cell: (0,2) selects rows 1 to 7 of
// column 2 and focuses (1,2). "fc-" is missing where no cell had the focus before, and both are
// missing where the focus stays put. The range after a Ctrl click encloses both blocks, (1,1) to
// (5,4), including cells between them that were never selected. The case names become test names,
// so they must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridInput,
    ::testing::Values(
        InputCase{"ClickCell", {}, {ClickAt(2, 1)}, {2, 1}, {2, 1, 2, 1}, {"ldown 2,1", "fc+ 2,1"}},
        InputCase{"ClickMovesFocus",
                  {ClickAt(2, 1)},
                  {ClickAt(3, 3)},
                  {3, 3},
                  {3, 3, 3, 3},
                  {"ldown 3,3", "fc- 2,1", "fc+ 3,3"}},
        InputCase{"ClickOnFocusKeepsSelection",
                  {ClickAt(2, 1), ClickAt(3, 3, Qt::ShiftModifier)},
                  {ClickAt(3, 3)},
                  {3, 3},
                  {2, 1, 3, 3},
                  {"ldown 3,3", "begin 3,3"}},
        InputCase{"ShiftClickSpansFromFocus",
                  {ClickAt(2, 1)},
                  {ClickAt(4, 3, Qt::ShiftModifier)},
                  {4, 3},
                  {2, 1, 4, 3},
                  {"ldown 4,3", "fc- 2,1", "fc+ 4,3"}},
        InputCase{"CtrlClickKeepsEarlierBlock",
                  {ClickAt(1, 1)},
                  {ClickAt(5, 4, Qt::ControlModifier)},
                  {5, 4},
                  {1, 1, 5, 4},
                  {"ldown 5,4", "fc- 1,1", "fc+ 5,4"}},
        InputCase{"HeaderRowSelectsColumn",
                  {},
                  {ClickAt(0, 2)},
                  {1, 2},
                  {1, 2, 7, 2},
                  {"ldown 0,2", "fc+ 1,2", "rowhead 0,2"}},
        InputCase{"HeaderColumnSelectsRow",
                  {},
                  {ClickAt(3, 0)},
                  {3, 1},
                  {3, 1, 3, 4},
                  {"ldown 3,0", "fc+ 3,1", "colhead 3,0"}},
        InputCase{"CornerSelectsAll", {}, {ClickAt(0, 0)}, {1, 1}, {1, 1, 7, 4},
                  {"ldown 0,0", "fc+ 1,1", "rowhead 0,0"}},
        InputCase{"ListModeSelectsRow", {}, {ClickAt(2, 3)}, {2, 3}, {2, 1, 2, 4},
                  {"ldown 2,3", "fc+ 2,3"}, true},
        InputCase{"ArrowMovesAndSelects",
                  {SelectAt(2, 2)},
                  {KeyPress(Qt::Key_Down), KeyPress(Qt::Key_Right)},
                  {3, 3},
                  {3, 3, 3, 3},
                  {"fc- 2,2", "fc+ 3,2", "fc- 3,2", "fc+ 3,3"}},
        InputCase{"ShiftArrowExtends",
                  {SelectAt(2, 2)},
                  {KeyPress(Qt::Key_Down, Qt::ShiftModifier)},
                  {3, 2},
                  {2, 2, 3, 2},
                  {"fc- 2,2", "fc+ 3,2"}},
        InputCase{"ArrowsStopAtFixedAndEdges",
                  {SelectAt(1, 1)},
                  {KeyPress(Qt::Key_Up), KeyPress(Qt::Key_Left)},
                  {1, 1},
                  {1, 1, 1, 1},
                  {}},
        InputCase{"TabWrapsToNextRow",
                  {SelectAt(2, 4)},
                  {KeyPress(Qt::Key_Tab)},
                  {3, 1},
                  {3, 1, 3, 1},
                  {"fc- 2,4", "fc+ 3,1"}},
        InputCase{"ShiftTabWrapsBack",
                  {SelectAt(3, 1)},
                  {KeyPress(Qt::Key_Backtab, Qt::ShiftModifier)},
                  {2, 4},
                  {2, 4, 2, 4},
                  {"fc- 3,1", "fc+ 2,4"}},
        InputCase{"TabOnLastCellStays", {SelectAt(7, 4)}, {KeyPress(Qt::Key_Tab)}, {7, 4},
                  {7, 4, 7, 4}, {}},
        InputCase{"ShiftTabOnFirstCellStays", {SelectAt(1, 1)},
                  {KeyPress(Qt::Key_Backtab, Qt::ShiftModifier)}, {1, 1}, {1, 1, 1, 1}, {}},
        InputCase{"HomeAndEnd",
                  {SelectAt(4, 2)},
                  {KeyPress(Qt::Key_End), KeyPress(Qt::Key_Home)},
                  {1, 2},
                  {1, 2, 1, 2},
                  {"fc- 4,2", "fc+ 7,2", "fc- 7,2", "fc+ 1,2"}},
        InputCase{"DeleteEmptiesEditableCell",
                  {SelectAt(3, 2)},
                  {KeyPress(Qt::Key_Delete)},
                  {3, 2},
                  {3, 2, 3, 2},
                  {"begin 3,2", "end 3,2"}},
        InputCase{"DeleteOnReadOnlyDoesNothing", {SelectAt(4, 2)}, {KeyPress(Qt::Key_Delete)},
                  {4, 2}, {4, 2, 4, 2}, {}},
        InputCase{"CtrlASelectsAll", {SelectAt(4, 2)}, {KeyPress(Qt::Key_A, Qt::ControlModifier)},
                  {4, 2}, {1, 1, 7, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridWindow, DeleteAndEditingStarts)
{
    Fixture f;
    f.grid->SetItemText(3, 2, "abc");
    f.grid->SelectCell(3, 2);
    QTest::keyClick(f.grid, Qt::Key_Delete);
    EXPECT_EQ(f.grid->GetItemText(3, 2), QString());
    // Emptying a cell by key counts as an edit: it marks the cell and, as the next check shows,
    // the whole grid as modified.
    EXPECT_TRUE(f.grid->GetItemState(3, 2) & GridState::Modified);
    EXPECT_TRUE(f.grid->GetModified());

    // a typed character, a click on the focus cell and a double click start editing
    QTest::keyClick(f.grid, Qt::Key_5);
    // Cell (3,2) already has the focus from SelectCell, which is why this first click starts
    // editing instead of moving the focus.
    f.Click(f.Center(3, 2));
    f.DoubleClick(f.Center(3, 2));
    QTest::keyClick(f.grid, Qt::Key_Tab);  // a Tab moves, it never edits
    // 53 is the character code of '5', and both mouse starts pass 1. Neither the Delete above nor
    // the Tab leaves an entry, so neither of them goes through OnEditCell.
    EXPECT_EQ(f.grid->edits, QStringList({"3,2:53", "3,2:1", "3,2:1"}));

    // a read-only grid still moves the focus but Delete does nothing
    f.grid->SetEditable(false);
    // The read-only setting holds back the user's keys, not the program: the text is still stored
    // by this call.
    f.grid->SetItemText(3, 3, "keep");
    f.owner.log.clear();
    f.grid->SelectCell(3, 3);
    QTest::keyClick(f.grid, Qt::Key_Delete);
    EXPECT_EQ(f.grid->GetItemText(3, 3), "keep");
    EXPECT_FALSE(f.owner.log.contains("begin 3,3"));
}

TEST(GridWindow, EveryReleaseOverACellPostsTheCommand)
{
    Fixture f;
    f.Click(f.Center(2, 2));
    EXPECT_TRUE(f.owner.commands.isEmpty());  // posted, not sent
    QApplication::processEvents();
    EXPECT_EQ(f.owner.commands, QStringList({"1007:0"}));
    // The cells end at x = 249 and y = 159, so this click lies outside them in both directions and
    // posts nothing.
    f.Click(QPoint(255, 195));  // beside the cells
    f.Press(f.Center(2, 2), Qt::NoModifier, Qt::RightButton);
    QApplication::processEvents();
    // The count is still that of the first click. The right button was pressed but not released,
    // so it adds a notification to the log and no command.
    EXPECT_EQ(f.owner.commands.size(), 1);
    EXPECT_EQ(f.owner.log.last(), "rdown 2,2");
}

// ---------------------------------------------------------------------------
// Dividers

TEST(GridWindow, DraggingAColumnDividerResizes)
{
    Fixture f;
    // Half the height of the heading row: column dividers are taken hold of in the fixed row.
    const int y = kRowH / 2;
    // the right edge of column 2 lies at x = 149
    f.Move(QPoint(148, y), Qt::NoButton);
    // Hovering has to come first, as the mode it sets is what the press then turns into sizing.
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
    f.Press(QPoint(148, y));
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_SIZING_COL);
    f.Move(QPoint(170, y));
    f.Release(QPoint(170, y));
    // The new width is the release position less the column's left edge: 170 - 100 = 70.
    EXPECT_EQ(f.grid->GetColumnWidth(2), 70);
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_NOTHING);
    QApplication::processEvents();
    EXPECT_EQ(f.owner.commands.size(), 1);  // also after a divider drag

    // within 3 pixels right of a column's left edge: the column to its left
    const int left3 = 50 + 50 + 70;  // left edge of column 3
    // Column 3 now begins at x = 170, so x = 172 is already inside it, yet the divider belongs to
    // column 2. Released at 182, column 2 becomes 182 - 100 = 82 wide and column 3 keeps its
    // width.
    f.Move(QPoint(left3 + 2, y), Qt::NoButton);
    f.Press(QPoint(left3 + 2, y));
    f.Release(QPoint(left3 + 12, y));
    EXPECT_EQ(f.grid->GetColumnWidth(2), 82);
    EXPECT_EQ(f.grid->GetColumnWidth(3), kColW);

    // released where it started: nothing changes; dragged left past the edge: 0, never negative
    f.Move(QPoint(98, y), Qt::NoButton);
    f.Press(QPoint(98, y));
    f.Release(QPoint(98, y));
    // Measured from the left edge, 98 - 50 would give 48. The width stays 50, so a press and
    // release on the same spot does not count as a drag.
    EXPECT_EQ(f.grid->GetColumnWidth(1), kColW);
    f.Move(QPoint(99, y), Qt::NoButton);
    f.Press(QPoint(99, y));
    f.Release(QPoint(10, y));
    // 10 - 50 is -40, which is held at 0; the column is hidden rather than given a negative width.
    EXPECT_EQ(f.grid->GetColumnWidth(1), 0);
}

TEST(GridWindow, RowDividerAndDoubleClickAutoSize)
{
    Fixture f;
    f.grid->SetItemText(2, 0, "a much longer heading than fits");
    // bottom edge of row 2 at y = 59, in the fixed column
    f.Move(QPoint(20, 58), Qt::NoButton);
    EXPECT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_ROW_DIVIDE);
    f.Press(QPoint(20, 58));
    f.Release(QPoint(20, 75));
    // Row 2 begins at y = 40, so a release at 75 makes it 35 high.
    EXPECT_EQ(f.grid->GetRowHeight(2), 75 - 40);

    // double click on the right edge of column 0 sizes it to its longest text
    f.Move(QPoint(48, 5), Qt::NoButton);
    // An ASSERT, since the double click below means something else when the mouse is not over a
    // divider.
    ASSERT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
    f.DoubleClick(QPoint(48, 5));
    // Cell (2,0) holds the one text in column 0, so its extent alone decides the width.
    EXPECT_EQ(f.grid->GetColumnWidth(0), f.grid->GetCellExtent(2, 0).width());
}

// ---------------------------------------------------------------------------
// Scrolling

TEST(GridWindow, WheelPostsLineScrolls)
{
    Fixture f(100, 5);
    // The grid starts with the system's setting. The test then sets 3 itself, so the distances
    // below do not depend on the machine.
    ASSERT_EQ(f.grid->GetWheelScrollLines(), QApplication::wheelScrollLines());
    f.grid->SetWheelScrollLines(3);
    // A turn of 120 is one notch, and negative values scroll down. The lines to scroll are delta
    // times the lines per notch, divided by 120.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(60, 60), f.vp()->mapToGlobal(QPointF(60, 60)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.vp(), &e);
    };
    wheel(-120);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 0);  // posted, not yet handled
    QApplication::processEvents();
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 3 * kRowH);
    // Three rows have gone out at the top, so the first row below the heading is 1 + 3 = 4.
    EXPECT_EQ(f.grid->GetTopleftNonFixedCell().row, 4);
    wheel(-60);  // -180 / 120 truncates to one line
    QApplication::processEvents();
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), 4 * kRowH);
    wheel(120);
    QApplication::processEvents();
    // A full notch up takes three rows off: 80 - 60 = 20.
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), kRowH);

    // a system that scrolls by pages
    f.grid->SetWheelScrollLines(-1);
    wheel(-240);
    QApplication::processEvents();
    // -240 is two notches and so two pages. A page is the client height without the heading row,
    // 200 - 20 = 180, which makes 20 + 360 = 380.
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), kRowH + 2 * (200 - kRowH));
}

TEST(GridWindow, ScrollBarStepsAreRowsAndPages)
{
    Fixture f(100, 5);
    QScrollBar* bar = f.grid->verticalScrollBar();
    f.grid->SetRowHeight(1, 35);
    // Row 1 has been given its own height, so the range is measured again before its limit is
    // checked.
    f.grid->ResetScrollBars();
    // total 99 * 20 + 35; page = client height less the fixed row
    EXPECT_EQ(f.grid->GetScrollLimit(Qt::Vertical), 98 * kRowH + 35 - 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 35);  // the height of the row scrolled out
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar->value(), 55);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // A step up goes back by the height of the row that comes into view, here row 2 with 20
    // pixels; row 1 would need 35.
    EXPECT_EQ(bar->value(), 35);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 35 + (200 - kRowH));
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    // the last row ends at the client's bottom edge
    const CCellBlock vis = f.grid->GetVisibleNonFixedCellRange();
    EXPECT_EQ(vis.maxRow, 99);
    QRect last;
    ASSERT_TRUE(f.grid->GetCellRect(99, 1, &last));
    // A bottom edge of 199 is the last pixel line of the client, so the last row is wholly in view
    // at the end of the bar.
    EXPECT_LE(last.bottom(), 199);
}

TEST(GridWindow, KeysScrollTheFocusIntoView)
{
    // Twelve columns take 600 pixels, twice the client's width, so this grid scrolls in both
    // directions.
    Fixture f(100, 12);
    f.grid->SelectCell(1, 1);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(f.grid, Qt::Key_Down);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(13, 1));
    EXPECT_TRUE(f.grid->IsCellVisible(13, 1));
    // At most nine rows of 20 fit below the heading, so row 13 can be in view just because the
    // keys have scrolled.
    EXPECT_GT(f.grid->GetScrollPos(Qt::Vertical), 0);

    QTest::keyClick(f.grid, Qt::Key_PageDown);
    // How far a page goes is left open; the test asks that the focus moves on and stays in view.
    EXPECT_GT(f.grid->GetFocusCell().row, 13);
    EXPECT_TRUE(f.grid->IsCellVisible(f.grid->GetFocusCell().row, 1));
    QTest::keyClick(f.grid, Qt::Key_End);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(99, 1));
    EXPECT_TRUE(f.grid->IsCellVisible(99, 1));

    // Tab from the last column wraps to the next row and back to the left
    f.grid->SelectCell(5, 11);
    // SelectCell scrolls by itself: column 11 begins at x = 550, far outside the client, and is
    // brought in without a key.
    EXPECT_GT(f.grid->GetScrollPos(Qt::Horizontal), 0);
    QTest::keyClick(f.grid, Qt::Key_Tab);
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(6, 1));
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Horizontal), 0);
}

TEST(GridWindow, AutoScrollWhileTheMouseIsHeldBelowTheGrid)
{
    Fixture f(100, 5);
    // Pressed and not yet released: the button stays down for the grid while the timer runs.
    f.Press(f.Center(3, 2));
    ASSERT_EQ(f.grid->GetMouseMode(), CGridCtrl::MOUSE_SELECT_CELLS);
    // No move event is sent, so the real cursor is placed below the client, which ends at y = 199.
    // The test needs a platform where the cursor can be moved.
    QCursor::setPos(f.vp()->mapToGlobal(QPoint(120, 260)));
    // the timer moves the focus down a row per tick until the rows scroll
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.grid->GetScrollPos(Qt::Vertical) > 0; }, 5000));
    const CCellID focus = f.grid->GetFocusCell();
    EXPECT_GT(focus.row, 3);
    EXPECT_EQ(f.grid->GetSelectedCellRange().minRow, 3);
    // The selection may trail the focus by one row, as the wait can end in between two ticks.
    EXPECT_GE(f.grid->GetSelectedCellRange().maxRow, focus.row - 1);
    f.Release(QPoint(120, 199));
    const int pos = f.grid->GetScrollPos(Qt::Vertical);
    // Four intervals would be time enough for further ticks; an unchanged position then shows that
    // the release ended the scrolling.
    QTest::qWait(4 * CGridCtrl::AutoScrollInterval);
    EXPECT_EQ(f.grid->GetScrollPos(Qt::Vertical), pos);  // the timer stopped
}

// A cell brought into view one line scroll at a time, as many as it is
// rows or columns away, the bar stopping at its ends; then one more line
// where the cell still reaches past the client's edge.
void EnsureVisibleByLines(CGridCtrl* g, int row, int col)
{
    // Taken once, before anything moves: the numbers of lines below are all counted from the
    // starting position.
    const CCellBlock vis = g->GetVisibleNonFixedCellRange();
    // A count of zero or less does nothing, so of each pair of calls below at most one scrolls.
    // With columns up to 5 in view and column 8 wanted, the first call makes three steps and the
    // second gets a negative count.
    auto lines = [g](Qt::Orientation bar, int code, int n) {
        for (; n > 0; --n) {
            const int before = g->GetScrollPos(bar);
            if (bar == Qt::Vertical)
                g->OnVScroll(code);
            else
                g->OnHScroll(code);
            // A position that no longer changes means the bar has reached its end, so the
            // remaining steps would do nothing.
            if (g->GetScrollPos(bar) == before)
                break;
        }
    };
    lines(Qt::Horizontal, CGridCtrl::SB_LINEDOWN, col - vis.maxCol);
    lines(Qt::Horizontal, CGridCtrl::SB_LINEUP, vis.minCol - col);
    lines(Qt::Vertical, CGridCtrl::SB_LINEDOWN, row - vis.maxRow);
    lines(Qt::Vertical, CGridCtrl::SB_LINEUP, vis.minRow - row);
    QRect cell;
    // A cell without a rectangle has no edge to compare, so the extra line is left out.
    if (!g->GetCellRect(row, col, &cell))
        return;
    const QRect client = g->GetClientRect();
    if (cell.right() > client.width())
        g->OnHScroll(CGridCtrl::SB_LINEDOWN);
    if (cell.bottom() > client.height())
        g->OnVScroll(CGridCtrl::SB_LINEDOWN);
}

// Sets the direct jump of EnsureVisible against the slow model above, from 400 starting positions.
// Both must end on the same pixel in both directions, not merely with the cell in view.
TEST(GridWindow, EnsureVisibleEndsWhereLineByLineScrollsWould)
{
    // Rows and columns of mixed sizes, some hidden (size 0); the bars start
    // on a row's or column's edge or anywhere between.
    Fixture f(300, 40);
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // failing round comes back in the next run.
    std::mt19937 rng(7);
    // Repeated entries weigh the choice: half of the rows get the usual height, and about one in
    // six is hidden.
    const int heights[] = {0, 7, kRowH, kRowH, kRowH, 33};
    const int widths[] = {0, 13, kColW, kColW, 81};
    // Begins at 1, as does the loop over the columns, so the headings keep their size and the room
    // for normal cells stays the same.
    for (int r = 1; r < 300; ++r)
        f.grid->SetRowHeight(r, heights[rng() % std::size(heights)]);
    for (int c = 1; c < 40; ++c)
        f.grid->SetColumnWidth(c, widths[rng() % std::size(widths)]);
    f.grid->ResetScrollBars();
    QScrollBar* v = f.grid->verticalScrollBar();
    QScrollBar* h = f.grid->horizontalScrollBar();
    // Without a range to scroll in, each round would start and end at 0 and show nothing.
    ASSERT_GT(v->maximum(), 0);
    ASSERT_GT(h->maximum(), 0);
    for (int i = 0; i < 400; ++i) {
        v->setValue(0);
        h->setValue(0);
        // Odd rounds start at any pixel, often in the middle of a row. Even rounds step down line
        // by line from 0, so they start on an edge or at the end of the bar. The + 1 lets the
        // maximum itself be drawn.
        if (i % 2) {
            v->setValue(int(rng() % unsigned(v->maximum() + 1)));
            h->setValue(int(rng() % unsigned(h->maximum() + 1)));
        } else {
            for (int n = int(rng() % 300); n > 0; --n)
                f.grid->OnVScroll(CGridCtrl::SB_LINEDOWN);
            for (int n = int(rng() % 40); n > 0; --n)
                f.grid->OnHScroll(CGridCtrl::SB_LINEDOWN);
        }
        const QPoint start(h->value(), v->value());
        // Row 0 and column 0 can be drawn too, so fixed cells, which have no place in the scrolled
        // part, are covered as well.
        const int row = int(rng() % 300), col = int(rng() % 40);
        EnsureVisibleByLines(f.grid, row, col);
        const QPoint expected(h->value(), v->value());
        // Back to the starting point, so that EnsureVisible sets out from where the model did.
        h->setValue(start.x());
        v->setValue(start.y());
        f.grid->EnsureVisible(row, col);
        EXPECT_EQ(QPoint(h->value(), v->value()), expected)
            << "from " << start.x() << "," << start.y() << " to cell " << row << "," << col;
    }
}

// A grid filled and given its current cell before its window lays it out
// (a view filled while hidden) keeps its first rows in view once it has its
// room, and keeps out of the focus.
TEST(GridWindow, CurrentCellSetBeforeLayoutLeavesTheFirstRowsInView)
{
    // Four pixels of height are less than the heading row, so no normal row has room while the
    // cell is chosen.
    Fixture f(8, 5, QSize(300, 4));
    QLineEdit other(&f.owner);
    other.show();
    // Another widget holds the focus, so a grid that took it on SelectCell or on layout would be
    // noticed.
    other.setFocus();
    ASSERT_EQ(f.owner.focusWidget(), &other);
    f.grid->SelectCell(5, 3);
    f.grid->setGeometry(0, 0, 300, 200);
    f.grid->ResetScrollBars();
    // Had the jump to row 5 made in the tiny window been kept, the first rows would now be
    // scrolled out although all 8 fit.
    EXPECT_EQ(f.grid->GetTopleftNonFixedCell(), CCellID(1, 1));
    EXPECT_EQ(f.grid->GetFocusCell(), CCellID(5, 3));
    EXPECT_EQ(f.owner.focusWidget(), &other);
}

// A layout short of room gives a grid its headings and a few rows below them.
TEST(GridWindow, MinimumSizeShowsHeadingsAndRows)
{
    struct Case
    {
        int fixedRows;
        double fontScale;
    };
    for (const Case c : {Case{1, 1.0}, Case{2, 1.0}, Case{1, 1.5}}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Created without a parent: adding it to the layout of window makes it a child of window,
        // which deletes it at the end of the round.
        auto* grid = new CGridCtrl(20, 6, 1);
        column->addWidget(grid);
        window.resize(200, 10);
        window.show();
        QApplication::processEvents();
        // Changed after the layout measured it: it measures again.
        grid->SetFixedRowCount(c.fixedRows);
        QFont font = grid->font();
        // The scaling works on the point size, so 1.5 stands for rows that need more room than the
        // first measurement allowed for.
        font.setPointSizeF(font.pointSizeF() * c.fontScale);
        grid->SetFont(font);
        // Asks again for far too little height, so what the grid ends up with is its own new
        // minimum and not space left from before.
        window.resize(200, 10);
        QApplication::processEvents();
        // The heading rows are taken off first; at least three default rows must remain below
        // them, however many headings there are.
        const int rows = grid->viewport()->height() - grid->GetFixedRowHeight();
        EXPECT_GE(rows, 3 * grid->GetDefaultRowHeight())
            << c.fixedRows << " fixed rows, font x" << c.fontScale << ": " << grid->viewport()->height()
            << " px";
    }
}

// ---------------------------------------------------------------------------
// Painting

QRgb Rgb(const QColor& c)
{
    return c.rgb();
}

QColor Pal(const QWidget* w, QPalette::ColorRole role)
{
    // Reads the active colours whether or not the test window is the active one, so the expected
    // values do not change with the window's state.
    return w->palette().color(QPalette::Active, role);
}

TEST(GridPaint, DefaultColoursFocusFrameAndSelection)
{
    // The cells cover 150 by 100 pixels, which leaves plain background to the right and below to
    // be looked at.
    Fixture f(5, 3);
    f.grid->SelectCell(2, 1);
    // The range takes in rows 1 to 3 and columns 1 to 2, with the focus cell (2,1) inside it.
    // Selected, focused and unselected cells are so in one picture.
    f.grid->SetSelectedRange(1, 1, 3, 2);
    QImage img = f.Image();
    const QColor base = Pal(f.grid, QPalette::Base), button = Pal(f.grid, QPalette::Button);
    const QColor dark = Pal(f.grid, QPalette::Dark), hl = Pal(f.grid, QPalette::Highlight);
    // normal cell, default colours: the window colour; header: the button face
    EXPECT_EQ(img.pixel(125, 90), Rgb(base));  // (4,2) not selected
    EXPECT_EQ(img.pixel(25, 90), Rgb(button));
    // right of and below the cells: the button-shadow colour
    EXPECT_EQ(img.pixel(200, 50), Rgb(dark));
    EXPECT_EQ(img.pixel(60, 150), Rgb(dark));
    // selected cells: highlight; the focus cell keeps its own colour in a black frame
    EXPECT_EQ(img.pixel(125, 30), Rgb(hl));
    EXPECT_EQ(img.pixel(75, 50), Rgb(base));
    // x = 50 is the left edge of the focus cell and y = 40 in the next check its top edge, both
    // lying in the frame.
    EXPECT_EQ(img.pixel(50, 50), Rgb(QColor(Qt::black)));
    EXPECT_EQ(img.pixel(75, 40), Rgb(QColor(Qt::black)));

    // own colours win over the defaults
    f.grid->SetItemBkColour(4, 2, ColorRef(10, 200, 30));
    f.grid->SetItemBkColour(4, 0, ColorRef(200, 10, 30));
    img = f.Image();
    EXPECT_EQ(img.pixel(125, 90), Rgb(QColor(10, 200, 30)));
    EXPECT_EQ(img.pixel(25, 90), Rgb(QColor(200, 10, 30)));
}

TEST(GridPaint, HeadersInLineWithTheFocusAreSunken)
{
    Fixture f(5, 3);
    f.grid->SelectCell(2, 1);
    const QImage img = f.Image();
    const QColor light = Pal(f.grid, QPalette::Light), dark = Pal(f.grid, QPalette::Dark);
    // row header of the focus row (2,0) and column header (0,1): sunken, dark top-left
    EXPECT_EQ(img.pixel(0, 40), Rgb(dark));
    EXPECT_EQ(img.pixel(50, 0), Rgb(dark));
    // other headers raised: light top-left
    EXPECT_EQ(img.pixel(0, 60), Rgb(light));
    EXPECT_EQ(img.pixel(100, 0), Rgb(light));

    // the in-line headers draw their text semi-bold
    f.grid->SetItemText(2, 0, "MMMM");
    f.grid->SetItemText(3, 0, "MMMM");
    const QImage text = f.Image();
    // Counts the pixels that differ from the button face, leaving two pixels out on each side so
    // that the 3D border is not taken for text.
    auto ink = [&](int top) {
        int n = 0;
        for (int y = top + 2; y < top + kRowH - 2; ++y)
            for (int x = 2; x < kColW - 2; ++x)
                n += text.pixel(x, y) != Rgb(Pal(f.grid, QPalette::Button));
        return n;
    };
    // Both headings hold the same text, so more inked pixels in row 2 can come just from the
    // heavier letters.
    EXPECT_GT(ink(40), ink(60));
}

struct LinesCase
{
    int mode;
    bool vertical, horizontal;
};

void PrintTo(const LinesCase& c, std::ostream* os)
{
    // Indexed by the mode itself, so the order has to follow the values of the GVL constants. The
    // printed word also serves as the test's name below and must stay a plain word.
    static const char* const modes[] = {"None", "Horz", "Vert", "Both"};
    *os << (c.mode >= 0 && c.mode < 4 ? modes[c.mode] : "Unknown");
}

class GridLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(GridLines, DrawnOnlyBetweenNormalCells)
{
    Fixture f(5, 3);
    // The expected colour is set by the test, so it does not depend on the palette's own choice of
    // line colour.
    f.grid->SetGridColor(ColorRef(0xC0, 0xC0, 0xC0));
    f.grid->SetGridLines(GetParam().mode);
    const QImage img = f.Image();
    const QColor line(0xC0, 0xC0, 0xC0);
    // right edge of cell (2,1) at x = 99; bottom edge at y = 59
    EXPECT_EQ(img.pixel(99, 50) == line.rgb(), GetParam().vertical);
    // The check runs both ways: the line must be there when the mode asks for it and must be
    // absent otherwise.
    EXPECT_EQ(img.pixel(75, 59) == line.rgb(), GetParam().horizontal);
    // fixed cells keep their 3D border in every mode
    EXPECT_EQ(img.pixel(49, 50), Rgb(Pal(f.grid, QPalette::Shadow)));
}

INSTANTIATE_TEST_SUITE_P(Modes, GridLines,
                         ::testing::Values(LinesCase{CGridCtrl::GVL_NONE, false, false},
                                           LinesCase{CGridCtrl::GVL_HORZ, false, true},
                                           LinesCase{CGridCtrl::GVL_VERT, true, false},
                                           LinesCase{CGridCtrl::GVL_BOTH, true, true}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(GridPaint, ClipRightOfTheCellsFillsOnlyTheBackground)
{
    Fixture f(5, 3);
    f.grid->SetBkColor(ColorRef(1, 2, 3));
    // Painted straight into an image, so the test decides on the clip; a grab of the viewport
    // would draw the whole of it.
    QImage img(300, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // The last column ends at x = 149, so a clip from 160 touches no cell at all.
    const QRect clip(160, 0, 140, 200);
    p.setClipRect(clip);
    f.grid->Render(&p, clip);
    // The painter has to be finished before the image is read.
    p.end();
    EXPECT_EQ(img.pixel(200, 10), Rgb(QColor(1, 2, 3)));
    EXPECT_EQ(img.pixel(100, 10), Rgb(QColor(Qt::white)));  // outside the clip: untouched
}

// On an image the cell borders and grid lines are filled as rectangles; they
// cover the pixels a pen draws, which a recording played back shows.
TEST(GridPaint, BordersAndLinesAreThePixelsAPenDraws)
{
    Fixture f(6, 4);
    f.grid->SetGridColor(ColorRef(0xC0, 0x20, 0x40));
    f.grid->SetGridLines(CGridCtrl::GVL_BOTH);
    f.grid->SelectCell(2, 1);
    // Adds the state bit to those already set, so the other states of the cell are kept.
    f.grid->SetItemState(3, 2, f.grid->GetItemState(3, 2) | GridState::DropHilited);
    // A row and, below, a column of one pixel: opposite edges fall on the same pixels there, and
    // the order of drawing shows in the result.
    f.grid->SetRowHeight(4, 1);
    f.grid->SetColumnWidth(3, 1);
    const QRect all(0, 0, 300, 200);
    // The painter ends with each call, so the image or recording is complete when render returns.
    auto render = [&](QPaintDevice* device) {
        QPainter p(device);
        f.grid->Render(&p, all);
    };
    // Both start out white, so a pixel that one way of drawing covers and the other leaves out
    // makes them differ.
    QImage filled(all.size(), QImage::Format_RGB32), drawn(all.size(), QImage::Format_RGB32);
    filled.fill(Qt::white);
    drawn.fill(Qt::white);
    render(&filled);
    QPicture recording;
    render(&recording);
    // The unnamed painter is gone at the end of this statement, so the playback is finished before
    // the comparison.
    QPainter(&drawn).drawPicture(0, 0, recording);
    EXPECT_EQ(filled, drawn);
    // the sunken headers of the focus and the frames are there to compare
    EXPECT_EQ(filled.pixel(0, 40), Rgb(Pal(f.grid, QPalette::Dark)));
    // Guards against two pictures that agree because the borders are missing from both.
    EXPECT_EQ(filled.pixel(50, 50), Rgb(QColor(Qt::black)));
}

TEST(GridPaint, ImagesByFormatInTheNumericGrid)
{
    Fixture f(4, 3);
    CGridImageList images(QSize(8, 8));
    QPixmap red(8, 8);
    // A new pixmap has undefined content, so it is filled before it goes into the list; index 0
    // below refers to this first entry.
    red.fill(Qt::red);
    images.Add(red);
    f.grid->SetImageList(&images);
    f.grid->SetItemImage(2, 1, 0);
    f.grid->SetItemFormat(2, 1, GridFormat::Right);
    const QImage img = f.Image();
    // right-aligned: the image ends at the text area's right edge, less one
    const int right = 99 - f.grid->GetMargin();
    // The image is 8 wide and ends one pixel before right, so right - 5 falls inside it. The next
    // check looks near the left edge, where an image aligned to the left would be.
    EXPECT_EQ(img.pixel(right - 5, 44), Rgb(QColor(Qt::red)));
    EXPECT_NE(QColor(img.pixel(52 + f.grid->GetMargin(), 44)), QColor(Qt::red));
}

TEST(GridWindow, EnableGreysTheText)
{
    Fixture f(3, 3);
    // Disabling the owner disables its child too, so the grid gets the change without being
    // addressed itself.
    f.owner.setEnabled(false);
    EXPECT_EQ(f.grid->GetTextColor(),
              RefFromColor(f.grid->palette().color(QPalette::Disabled, QPalette::Text)));
    EXPECT_EQ(f.grid->GetFixedTextColor(), f.grid->GetTextColor());
    f.owner.setEnabled(true);
    EXPECT_EQ(f.grid->GetTextColor(),
              RefFromColor(f.grid->palette().color(QPalette::Active, QPalette::Text)));
}

TEST(GridWindow, FitColumnToClient)
{
    Fixture f(3, 3);
    f.grid->FitColumnToClient(1, 10);
    // The column takes what the other two leave over: 300 - 2 * 50 = 200, which is above the
    // minimum of 10. With a minimum of 400 below, the minimum wins, even though the columns no
    // longer fit the client.
    EXPECT_EQ(f.grid->GetColumnWidth(1), f.grid->GetClientRect().width() - 2 * kColW);
    f.grid->FitColumnToClient(1, 400);
    EXPECT_EQ(f.grid->GetColumnWidth(1), 400);
    // Columns are numbered 0 to 2, so 3 is one past the end; the call is ignored and column 1
    // keeps its 400.
    f.grid->FitColumnToClient(3, 10);  // no such column
    EXPECT_EQ(f.grid->GetColumnWidth(1), 400);
}

}  // namespace

namespace {

TEST(GridWindow, PaletteChangeMovesOnlyColoursThatFollowTheSystem)
{
    Fixture f(3, 3);
    // Set by hand, which takes this colour out of those that follow the palette; the new Button
    // colour below must not replace it.
    f.grid->SetFixedBkColor(ColorRef(1, 2, 3));
    QPalette pal = f.grid->palette();
    pal.setColor(QPalette::Base, QColor(10, 20, 30));
    pal.setColor(QPalette::Button, QColor(40, 50, 60));
    f.grid->setPalette(pal);
    EXPECT_EQ(f.grid->GetTextBkColor(), ColorRef(10, 20, 30));
    EXPECT_EQ(f.grid->GetFixedBkColor(), ColorRef(1, 2, 3));
}

}  // namespace

namespace {

TEST(GridWindow, RedrawOffLeavesScrollBarsUntilSwitchedOn)
{
    Fixture f(3, 3);
    f.grid->SetRedraw(false);
    f.grid->SetRowCount(100);
    for (int r = 3; r < 100; ++r)
        f.grid->SetRowHeight(r, kRowH);
    // The three old rows need 60 pixels and had nothing to scroll. Although 100 rows exist by now,
    // the range still belongs to them.
    EXPECT_EQ(f.grid->GetScrollLimit(Qt::Vertical), 0);
    f.grid->SetRedraw(true);
    // Switching redraw on brings the bars up to date by itself; no ResetScrollBars is called here.
    EXPECT_GT(f.grid->GetScrollLimit(Qt::Vertical), 0);
}

TEST(GridWindow, DragImageIsTheFocusCell)
{
    Fixture f(3, 3);
    QSize size;
    // No cell has the focus yet, so there is nothing to draw and the pixmap is null.
    EXPECT_TRUE(f.grid->CreateDragImage(&size).isNull());
    f.grid->SetItemText(1, 1, "x");
    f.grid->SelectCell(1, 1);
    const QPixmap image = f.grid->CreateDragImage(&size);
    // The size handed back is that of the whole cell, 50 by 20, and not of the short text in it.
    EXPECT_EQ(size, QSize(kColW, kRowH));
    EXPECT_EQ(image.size(), size);
}

}  // namespace
