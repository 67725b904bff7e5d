/*
 * Sends mouse and key events to a real grid widget and checks which notifications and signals come
 * out, and in what order. The owner's handlers and the lambdas connected to the signals append to
 * one string list, so a comparison of that list also checks how the two kinds interleave. A case
 * first prepares the grid, then empties the list, acts and runs the event loop. That last step is
 * needed because the click is posted and would otherwise be absent from the list. The last tests
 * look at the editor's own signal, at the timing of the posted click and at changes of the
 * selection.
 */
#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "platform/ui/ConnectControl.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr int kGridId = 1007;

// The grid's owner: writes each notification into the trail, where the
// grid's signals land too.
class Owner : public QWidget, public CNotifyReceiver
{
public:
    intptr_t OnNotify(int id, NMHDR* h) override
    {
        // The cast below is valid only for a header that begins a grid notification, so the id is
        // checked first.
        if (id == kGridId) {
            const auto* n = reinterpret_cast<const GRIDNOTIFY*>(h);
            trail << QStringLiteral("n%1 %2,%3").arg(h->code).arg(n->row).arg(n->col);
        }
        return 0;
    }
    // Every command is recorded with its id and code, so one from another control would show up in
    // the trail too.
    bool OnCommand(int id, int code) override
    {
        trail << QStringLiteral("command %1:%2").arg(id).arg(code);
        return true;
    }
    QStringList trail;
};

// A numeric grid whose drags end at once, as if dropped nowhere.
class TestGrid : public CGridCtrlPlus
{
public:
    using CGridCtrlPlus::CGridCtrlPlus;
    Qt::DropAction ExecDrag(QMimeData* data) override
    {
        // The function receives the data as its own and must free it, since no drag object takes
        // it over here. Returning at once also avoids a drag loop, which would block the test.
        delete data;
        return Qt::IgnoreAction;
    }
};

// Puts every signal of the grid into the owner's trail: "s", the code of the
// notification it follows, the cell, and for an ended edit the text.
void TraceSignals(CGridCtrl* grid, Owner* owner)
{
    using Signal = void (CGridCtrl::*)(int, int);
    // The table takes signals with a plain row and column that follow a notification. An ended
    // edit also carries text, and a click has no notification of its own, so both are connected
    // separately below.
    const std::pair<Signal, int> cellSignals[] = {
        {&CGridCtrl::focusCellChanging, GRIDN_FOCUSCHANGING},
        {&CGridCtrl::focusCellChanged, GRIDN_FOCUSCHANGED},
        {&CGridCtrl::fixedRowClicked, GRIDN_FIXEDROWCLICK},
        {&CGridCtrl::fixedColumnClicked, GRIDN_FIXEDCOLUMNCLICK},
        {&CGridCtrl::editBegan, GRIDN_BEGINEDIT},
        {&CGridCtrl::lastCellEntered, GRIDN_LASTCELLENTER},
        {&CGridCtrl::cellPressed, GRIDN_LBUTTONDOWN},
        {&CGridCtrl::cellDoubleClicked, GRIDN_LBUTTONDBLCLK},
        {&CGridCtrl::cellRightPressed, GRIDN_RBUTTONDOWN},
        {&CGridCtrl::cellRightDoubleClicked, GRIDN_RBUTTONDBLCLK},
    };
    // The capture is written as code = code because a structured binding cannot be captured by its
    // plain name in C++17.
    for (const auto& [signal, code] : cellSignals)
        ConnectControl(grid, signal, owner, [owner, code = code](int row, int col) {
            owner->trail << QStringLiteral("s%1 %2,%3").arg(code).arg(row).arg(col);
        });
    ConnectControl(grid, &CGridCtrl::editEnded, owner,
                   [owner](int row, int col, const QString& text) {
                       owner->trail << QStringLiteral("s-176 %1,%2 =%3").arg(row).arg(col).arg(text);
                   });
    ConnectControl(grid, &CGridCtrl::cellClicked, owner, [owner](int row, int col) {
        owner->trail << QStringLiteral("clicked %1,%2").arg(row).arg(col);
    });
}

// A notification and the signal that follows it.
QStringList N(int code, int row, int col, const char* text = nullptr)
{
    const QString cell = QStringLiteral("%1 %2,%3").arg(code).arg(row).arg(col);
    QString signal = "s" + cell;
    // A null pointer means no text at all, while an empty string still adds " =", as the Delete
    // key case needs. With "75", code -176 and cell (2, 2) the pair is "n-176 2,2" and "s-176 2,2
    // =75".
    if (text)
        signal += QStringLiteral(" =") + QString::fromUtf8(text);
    return {"n" + cell, signal};
}

// A shown and active window with a grid of 6 x 4 cells, one fixed row and one fixed column. The
// grid is a child of the owner, which deletes it, but a test may delete it earlier because a Qt
// child then leaves its parent.
struct Fixture
{
    Owner owner;
    TestGrid* grid;
    Fixture()
    {
        grid = new TestGrid(6, 4, 1, &owner);
        SetControlId(grid, kGridId);
        grid->SetFixedColumnCount(1);
        // Without a frame the viewport can start at the widget's corner, and no border takes room
        // from the cells.
        grid->setFrameStyle(QFrame::NoFrame);
        grid->setGeometry(0, 0, 400, 240);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetItemText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        owner.resize(400, 240);
        owner.show();
        owner.activateWindow();
        // Key events and focus depend on an active window, so the fixture waits for it before
        // giving the grid the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
        grid->setFocus();
        // Signals are connected last, so filling the cells and taking the focus leave no signal
        // entries.
        TraceSignals(grid, &owner);
    }
    QWidget* vp() const { return grid->viewport(); }
    // The centre of the cell in viewport coordinates. The cell must be in view, or the point would
    // not hit it.
    QPoint At(int row, int col) const
    {
        QRect r;
        grid->GetCellRect(row, col, &r);
        return r.center();
    }
    // Delivers the event directly and returns once it has been handled. The first button is the
    // one that changed, and the second argument holds those still down, so a release passes no
    // button there.
    void Send(QEvent::Type type, int row, int col, Qt::MouseButton button,
              Qt::MouseButtons buttons)
    {
        const QPoint p = At(row, col);
        QMouseEvent e(type, p, vp()->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp(), &e);
    }
    void Click(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, row, col, button, button);
        Send(QEvent::MouseButtonRelease, row, col, button, Qt::NoButton);
    }
    void DoubleClick(int row, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt delivers a double click as press, release, double click, release, and a full click
        // comes first for that reason.
        Click(row, col, button);
        Send(QEvent::MouseButtonDblClick, row, col, button, button);
        Send(QEvent::MouseButtonRelease, row, col, button, Qt::NoButton);
    }
    // The trail from here on.
    void Clear()
    {
        // Events posted during the setup have to run before the list is emptied, or a late click
        // would land in the trail of the step under test.
        QApplication::processEvents();
        owner.trail.clear();
    }
};

// The name also becomes the test's name, so it may contain only letters and digits. The setup may
// be null, but the action is called without a check.
struct SignalCase
{
    const char* name;
    std::function<void(Fixture&)> setup;  // not in the trail
    std::function<void(Fixture&)> act;
    QStringList trail;
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

// Lets a case append a single plain string to the pairs built by N, as in N(513, 2, 2) + "clicked
// 2,2".
QStringList operator+(const QStringList& a, const char* b)
{
    return a + QStringList{QString::fromUtf8(b)};
}

class GridSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(GridSignals, EachFollowsItsNotificationWithTheSameCell)
{
    const SignalCase& c = GetParam();
    Fixture f;
    // Cases without a setup pass null, and calling an empty std::function would throw.
    if (c.setup)
        c.setup(f);
    f.Clear();
    c.act(f);
    QApplication::processEvents();  // the posted click
    EXPECT_EQ(f.owner.trail, c.trail);
}

void Select(Fixture& f, int row, int col)
{
    f.grid->SelectCell(row, col);
}

// The order in each trail is part of the test. A click on another cell reports the press, then the
// cell losing the focus, then the one gaining it, and only then the command and the click. A press
// on fixed cell (0, 2) moves the focus to (1, 2), the first cell below it, and one on (3, 0) moves
// it to (3, 1), while the click itself still names the fixed cell.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridSignals,
    ::testing::Values(
        SignalCase{"ClickACell", nullptr, [](Fixture& f) { f.Click(2, 2); },
                   N(513, 2, 2) + N(-101, 2, 2) + "command 1007:0" + "clicked 2,2"},
        SignalCase{"ClickAnotherCell", [](Fixture& f) { Select(f, 2, 2); },
                   [](Fixture& f) { f.Click(3, 1); },
                   N(513, 3, 1) + N(-100, 2, 2) + N(-101, 3, 1) + "command 1007:0" +
                       "clicked 3,1"},
        SignalCase{"ClickAFixedRow", nullptr, [](Fixture& f) { f.Click(0, 2); },
                   N(513, 0, 2) + N(-101, 1, 2) + N(-108, 0, 2) + "command 1007:0" +
                       "clicked 0,2"},
        SignalCase{"ClickAFixedColumn", nullptr, [](Fixture& f) { f.Click(3, 0); },
                   N(513, 3, 0) + N(-101, 3, 1) + N(-109, 3, 0) + "command 1007:0" +
                       "clicked 3,0"},
        SignalCase{"RightButton", nullptr,
                   [](Fixture& f) { f.DoubleClick(4, 3, Qt::RightButton); },
                   N(516, 4, 3) + N(518, 4, 3)},
        SignalCase{"DoubleClickEdits", [](Fixture& f) { f.Click(2, 2); },
                   [](Fixture& f) {
                       // The first click belongs to the setup, so only the double click and the
                       // start of the edit are expected.
                       f.Send(QEvent::MouseButtonDblClick, 2, 2, Qt::LeftButton, Qt::LeftButton);
                   },
                   N(515, 2, 2) + N(-175, 2, 2)},
        SignalCase{"DeleteKey", [](Fixture& f) { Select(f, 2, 2); },
                   [](Fixture& f) { QTest::keyClick(f.grid, Qt::Key_Delete); },
                   N(-175, 2, 2) + N(-176, 2, 2, "")},
        SignalCase{"TypedEditEndedByReturn", [](Fixture& f) { Select(f, 2, 2); },
                   [](Fixture& f) {
                       // The first key goes to the grid, which opens the editor with "7" in it.
                       // The following keys must go to the editor, giving "75".
                       QTest::keyClicks(f.grid, "7");
                       QTest::keyClicks(f.grid->GetInPlaceEdit(), "5");
                       QTest::keyClick(f.grid->GetInPlaceEdit(), Qt::Key_Return);
                   },
                   N(-175, 2, 2) + N(-176, 2, 2, "75")},
        SignalCase{"ArrowMovesTheFocus", [](Fixture& f) { Select(f, 2, 2); },
                   [](Fixture& f) { QTest::keyClick(f.grid, Qt::Key_Down); },
                   N(-100, 2, 2) + N(-101, 3, 2)},
        SignalCase{"EnterOnTheLastCell",
                   [](Fixture& f) {
                       f.grid->SetEnterAsTab(true);
                       // Cell (5, 3) is the last of the 6 x 4 grid, so Return has no next cell to
                       // go to and no focus change is expected.
                       Select(f, 5, 3);
                   },
                   [](Fixture& f) { QTest::keyClick(f.grid, Qt::Key_Return); },
                   N(-185, 5, 3)},
        SignalCase{"Paste",
                   nullptr,
                   [](Fixture& f) {
                       QMimeData data;
                       // The tab separates two columns, so the paste fills (2, 1) and (2, 2), and
                       // each cell reports a begin and an end of its own.
                       data.setText("a\tb");
                       f.grid->PasteTextToGrid(CCellID(2, 1), &data);
                   },
                   N(-175, 2, 1) + N(-176, 2, 1, "a") + N(-175, 2, 2) + N(-176, 2, 2, "b")},
        SignalCase{"DragOfTheSelection",
                   [](Fixture& f) {
                       f.grid->EnableDragAndDrop(true);
                       Select(f, 2, 1);
                       // The focus stays on (2, 1) while the selection covers two cells. The press
                       // on (2, 2) therefore moves the focus, and the last entry names (2, 1), the
                       // first selected cell, not the pressed one.
                       f.grid->SetSelectedRange(2, 1, 2, 2);
                   },
                   [](Fixture& f) {
                       f.Send(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton, Qt::LeftButton);
                       const QPoint p = f.At(2, 2) + QPoint(5, 0);
                       QMouseEvent move(QEvent::MouseMove, p, f.vp()->mapToGlobal(p),
                                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                       QApplication::sendEvent(f.vp(), &move);
                   },
                   N(513, 2, 2) + N(-100, 2, 1) + N(-101, 2, 2) + N(-109, 2, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridSignals, EditorTellsTheTextAndTheKeyThatEndedIt)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
    };
    // Return and Shift+Tab keep the typed "75", while Escape brings back the text the cell had
    // before, "r2c2".
    for (const Case& c : {Case{Qt::Key_Return, Qt::NoModifier, "75"},
                          Case{Qt::Key_Escape, Qt::NoModifier, "r2c2"},
                          Case{Qt::Key_Tab, Qt::ShiftModifier, "75"}}) {
        // Each key gets a fresh window and grid, since the edit before it has already changed the
        // cell.
        Fixture f;
        Select(f, 2, 2);
        QTest::keyClicks(f.grid, "7");
        CInPlaceEdit* editor = f.grid->GetInPlaceEdit();
        ASSERT_NE(editor, nullptr);
        QStringList ended;
        QObject::connect(editor, &CInPlaceEdit::editEnded, editor,
                         [&](int row, int col, const QString& text, int key,
                             Qt::KeyboardModifiers mods) {
                             // the grid has heard the end first
                             EXPECT_EQ(f.grid->GetItemText(row, col), text);
                             ended << QStringLiteral("%1,%2 %3 %4 %5")
                                          .arg(row)
                                          .arg(col)
                                          .arg(text)
                                          .arg(key)
                                          .arg(mods.toInt());
                         });
        QTest::keyClicks(editor, "5");
        QTest::keyClick(editor, c.key, c.mods);
        // Comparing whole lists also proves that the editor reports its end exactly once.
        EXPECT_EQ(ended, QStringList({QStringLiteral("2,2 %1 %2 %3")
                                          .arg(c.text)
                                          .arg(int(c.key))
                                          .arg(c.mods.toInt())}))
            << c.text;
    }
}

TEST(GridSignals, ClickedIsPostedLikeTheCommandForThePressedCell)
{
    Fixture f;
    f.Clear();
    // pressed on one cell, released over another
    f.Send(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, 3, 3, Qt::LeftButton, Qt::NoButton);
    // Straight after the release the click is still waiting in the event queue, so it must not be
    // in the trail yet.
    EXPECT_FALSE(f.owner.trail.contains("clicked 2,2"));
    QApplication::processEvents();
    // The press and focus entries come earlier in the trail, and only the last two matter here.
    // The click names the pressed cell (2, 2), not (3, 3), where the button was released.
    EXPECT_EQ(f.owner.trail.mid(f.owner.trail.size() - 2),
              QStringList({"command 1007:0", "clicked 2,2"}));
    // a press beside the cells posts nothing
    f.Clear();
    const QPoint beside(395, 235);
    QTest::mouseClick(f.vp(), Qt::LeftButton, {}, beside);
    QApplication::processEvents();
    EXPECT_TRUE(f.owner.trail.isEmpty());
    // nor does a grid gone before the event loop runs
    f.Send(QEvent::MouseButtonPress, 2, 2, Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, 2, 2, Qt::LeftButton, Qt::NoButton);
    f.owner.trail.clear();
    // The click is still pending when the grid is deleted. The list was emptied just before, so an
    // entry in it now could only come from the deletion or from that click.
    delete f.grid;
    QApplication::processEvents();
    EXPECT_TRUE(f.owner.trail.isEmpty());
}

TEST(GridSignals, SelectionChangedOnlyWhenTheSelectedCellsChange)
{
    Fixture f;
    int changes = 0;
    QObject::connect(f.grid, &CGridCtrl::selectionChanged, f.grid, [&] { ++changes; });
    // a drag over three cells: the first and each new cell
    f.Send(QEvent::MouseButtonPress, 2, 1, Qt::LeftButton, Qt::LeftButton);
    // The press selects the first cell and counts 1, column 2 makes it 2, the second move within
    // column 2 adds nothing, and column 3 makes it 3.
    for (int col : {2, 2, 3}) {
        const QPoint p = f.At(2, col);
        QMouseEvent move(QEvent::MouseMove, p, f.vp()->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.vp(), &move);
    }
    f.Send(QEvent::MouseButtonRelease, 2, 3, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(f.grid->GetSelectedCellRange(), CCellBlock(2, 1, 2, 3));
    f.grid->SetSelectedRange(2, 1, 2, 3);  // the same cells
    EXPECT_EQ(changes, 3);
    f.grid->OnEditSelectAll();
    EXPECT_EQ(changes, 4);
    // A range of -1 clears the selection and counts as a change. Clearing again finds nothing
    // selected, so the counter stays at 5.
    f.grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(changes, 5);
    f.grid->SetSelectedRange(-1, -1, -1, -1);
    EXPECT_EQ(changes, 5);
}

}  // namespace
