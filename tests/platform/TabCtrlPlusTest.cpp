/*
 * Checks a tab control that asks its owner before the user changes tabs, refuses disabled tabs and
 * scrolls a row too long for its width. A change by click, arrow key or SelectTab sends a changing
 * notification, whose reply may stop it, then a signal; an optional filter can still refuse, and
 * if nothing does, the tab switches and a second notification and signal follow. Changes made by
 * setCurrentIndex, inserting or removing are silent. Tests compare the owner's recorded notes and
 * trail with the current index, and build fresh fixtures so that these start empty.
 */
#include "platform/ui/TabCtrlPlus.h"

#include "NotifyRecorder.h"
#include "platform/ui/DialogResource.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A shown owner with four tabs, indexes 0 to 3, the first of them current. The tab control is a
// child of owner and is deleted with it. Clicks aim at the centre of tabRect, so the tab must be
// laid out in view; one scrolled away has an empty rectangle.
struct TabFixture
{
    TabFixture()
    {
        owner.resize(500, 300);
        tabs = new CTabCtrlPlus(&owner);
        SetControlId(tabs, 1010);
        tabs->setGeometry(5, 5, 490, 290);
        for (const char* name : {"Stand 1", "Stand 2", "Stand 3", "+Add+"})
            tabs->InsertItem(tabs->count(), name);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    void click(int index)
    {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    // Sends a key to the tab control; true when it took the key.
    bool key(Qt::Key k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        // A key event starts out accepted; clearing the flag means that it reads true afterwards
        // only if a handler took the key.
        e.setAccepted(false);
        QApplication::sendEvent(tabs, &e);
        return e.isAccepted();
    }
    NotifyRecorder owner;
    CTabCtrlPlus* tabs = nullptr;
};

// The full record of a change that went through; a refused one leaves just the first code.
const QList<int> kChangingThenChange{CTabCtrlPlus::kTabSelChanging,
                                     CTabCtrlPlus::kTabSelChange};

}  // namespace

TEST(TabCtrlPlus, ClickSelectsAnEnabledTabAndAsksTheOwnerFirst)
{
    TabFixture f;
    f.click(2);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
    EXPECT_EQ(f.owner.codes(), kChangingThenChange);
    EXPECT_EQ(f.owner.notes[0].id, 1010);

    // A click on the current tab says nothing.
    f.owner.notes.clear();
    f.click(2);
    EXPECT_TRUE(f.owner.notes.isEmpty());

    // An owner that answers the change with 1 keeps the tab.
    f.owner.replies[CTabCtrlPlus::kTabSelChanging] = 1;
    f.click(0);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
    EXPECT_EQ(f.owner.codes(), QList<int>{CTabCtrlPlus::kTabSelChanging});
}

TEST(TabCtrlPlus, ClickOnADisabledTabIsRefusedUnheard)
{
    TabFixture f;
    // The refusal comes before the owner is asked, so even the changing notification must be
    // missing.
    f.tabs->SetTabDisabled(1, true);
    f.click(1);
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_TRUE(f.owner.notes.isEmpty());
    // Enabled again, the same click goes through.
    f.tabs->SetTabDisabled(1, false);
    f.click(1);
    EXPECT_EQ(f.tabs->currentIndex(), 1);
}

// An arrow key looks for the next enabled tab in its direction and does not wrap round. From 0
// with 1 and 2 disabled, Right lands on 3; from 3 with 0 to 2 disabled, Left finds nothing and
// stays. The key counts as taken even then, so that it does not pass on to the owner.
TEST(TabCtrlPlus, ArrowKeysSkipDisabledTabsAndAreAlwaysTaken)
{
    struct Case
    {
        const char* name;
        QList<int> disabled;
        int current;
        Qt::Key key;
        int expected;
        bool notified;
    };
    const Case cases[] = {
        {"right over 1 and 2", {1, 2}, 0, Qt::Key_Right, 3, true},
        {"left with 0 to 2 disabled: nothing", {0, 1, 2}, 3, Qt::Key_Left, 3, false},
        {"left over 1", {1}, 2, Qt::Key_Left, 0, true},
        {"right at the end: nothing", {}, 3, Qt::Key_Right, 3, false},
        {"left at the start: nothing", {}, 0, Qt::Key_Left, 0, false},
    };
    for (const Case& c : cases) {
        TabFixture f;
        for (int i : c.disabled)
            f.tabs->SetTabDisabled(i, true);
        f.tabs->setCurrentIndex(c.current);
        EXPECT_TRUE(f.owner.notes.isEmpty()) << c.name;  // setting the tab is silent
        EXPECT_TRUE(f.key(c.key)) << c.name;
        EXPECT_EQ(f.tabs->currentIndex(), c.expected) << c.name;
        EXPECT_EQ(f.owner.codes(), c.notified ? kChangingThenChange : QList<int>{}) << c.name;
    }
    TabFixture f;
    EXPECT_FALSE(f.key(Qt::Key_Up));  // other keys go on to the owner
}

// The return value tells whether the tab was selected. Whichever way it goes, the changing
// notification is sent, since its reply is what decides.
TEST(TabCtrlPlus, SelectTabStopsOnANegativeReplyOnly)
{
    const struct
    {
        intptr_t reply;
        bool selected;
    } cases[] = {{-1, false}, {0, true}, {1, true}};
    for (const auto& c : cases) {
        TabFixture f;
        f.owner.replies[CTabCtrlPlus::kTabSelChanging] = c.reply;
        EXPECT_EQ(f.tabs->SelectTab(2), c.selected) << c.reply;
        EXPECT_EQ(f.tabs->currentIndex(), c.selected ? 2 : 0) << c.reply;
        EXPECT_EQ(f.owner.codes(), c.selected ? kChangingThenChange
                                              : QList<int>{CTabCtrlPlus::kTabSelChanging});
    }
}

TEST(TabCtrlPlus, WholeControlDisabledDisablesEveryTab)
{
    // No tab is disabled by itself here; the control's own state overrides the tabs' flags, and
    // the search for an enabled tab then gives -1.
    TabFixture f;
    EXPECT_FALSE(f.tabs->IsTabDisabled(2));
    f.tabs->setEnabled(false);
    for (int i = 0; i < f.tabs->count(); ++i)
        EXPECT_TRUE(f.tabs->IsTabDisabled(i));
    EXPECT_EQ(f.tabs->NextEnabledTab(0, 1), -1);
}

TEST(TabCtrlPlus, ItemDataAndWheel)
{
    TabFixture f;
    int stand = 0;
    f.tabs->DeleteAllItems();
    // The address serves as a distinct number to store and read back; nothing follows it as a
    // pointer.
    f.tabs->InsertItem(0, "Stand 1", reinterpret_cast<intptr_t>(&stand));
    f.tabs->InsertItem(1, "+Add+");
    EXPECT_EQ(f.tabs->GetItemData(0), reinterpret_cast<intptr_t>(&stand));
    EXPECT_EQ(f.tabs->GetItemData(1), 0);
    // There is no tab 7: an index out of range reads as 0, the same as a tab without data.
    EXPECT_EQ(f.tabs->GetItemData(7), 0);
    f.tabs->SetItemData(1, 42);
    EXPECT_EQ(f.tabs->GetItemData(1), 42);

    // One wheel notch downwards over tab 0, with a tab 1 to move to: a control that switched tabs
    // on the wheel would leave index 0.
    QWheelEvent wheel(QPointF(f.tabs->tabRect(0).center()), QPointF(), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.tabs, &wheel);
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_TRUE(f.owner.notes.isEmpty());
}

TEST(TabCtrlPlus, DisabledTabsAreDrawnGreyAndTheSelectedOneBanded)
{
    TabFixture f;
    QPalette pal = f.tabs->palette();
    // Each role gets a colour of its own, so one matching pixel proves which role was used to draw
    // a tab.
    const QColor text(0, 0, 255), grey(0, 160, 0), light(255, 200, 0), band(255, 0, 0);
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    pal.setColor(QPalette::Light, light);
    pal.setColor(QPalette::Highlight, band);
    f.tabs->setPalette(pal);
    f.tabs->SetTabDisabled(2, true);
    const QColor picture(255, 0, 255);
    QPixmap icon(8, 8);
    icon.fill(picture);
    f.tabs->SetImageList({icon});
    // Both new tabs have the same text and go in before "+Add+", the first with picture 0 and the
    // second with none. Their widths can then differ only by the picture, 8 pixels wide, and the
    // gap beside it.
    f.tabs->InsertItem(3, "Image", 0, 0);
    f.tabs->InsertItem(4, "Image");
    EXPECT_GT(f.tabs->tabRect(3).width(), f.tabs->tabRect(4).width() + 8);
    const QImage image = f.tabs->grab().toImage();

    const auto has = [&](int tab, const QColor& colour) {
        // Clipped to the grabbed image, because a tab's rectangle may reach past it and pixelColor
        // needs a valid position.
        const QRect r = f.tabs->tabRect(tab) & image.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(has(1, text));
    EXPECT_FALSE(has(1, grey));
    EXPECT_TRUE(has(2, grey));
    // A disabled tab uses the Light colour besides the grey of its text.
    EXPECT_TRUE(has(2, light));
    EXPECT_FALSE(has(2, text));
    EXPECT_TRUE(has(0, band));  // the selected tab
    EXPECT_FALSE(has(1, band));
    EXPECT_TRUE(has(3, picture));
    EXPECT_FALSE(has(4, picture));
}

namespace {

// Puts the tab control's signals into the owner's trail beside its notifications.
void TraceSignals(TabFixture& f)
{
    // The lambdas hold a reference to the fixture, which is sound because the control that sends
    // the signals dies with it.
    QObject::connect(f.tabs, &CTabCtrlPlus::selectionChanging, f.tabs, [&f](int from, int index) {
        f.owner.trail << QStringLiteral("changing %1>%2").arg(from).arg(index);
    });
    QObject::connect(f.tabs, &CTabCtrlPlus::tabSelected, f.tabs,
                     [&f](int index) { f.owner.trail << QStringLiteral("selected %1").arg(index); });
}

}  // namespace

// Every way of changing tabs runs from 0 to 2, so one pair of trails serves for all: each signal
// comes straight after its notification, and a refusal ends the trail after the changing pair. The
// arrow key needs tab 1 disabled to reach 2 in one step. The two refused cases use different
// replies, as a click stops on 1 and SelectTab on -1.
TEST(TabCtrlPlus, SignalsFollowTheirNotifications)
{
    const QStringList changing{"n-552", "changing 0>2"};
    const QStringList changed = changing + QStringList{"n-551", "selected 2"};
    struct Case
    {
        const char* name;
        std::function<void(TabFixture&)> act;
        intptr_t reply;  // to kTabSelChanging
        QStringList trail;
    };
    const Case cases[] = {
        {"click", [](TabFixture& f) { f.click(2); }, 0, changed},
        {"click refused by the reply", [](TabFixture& f) { f.click(2); }, 1, changing},
        {"SelectTab", [](TabFixture& f) { f.tabs->SelectTab(2); }, 0, changed},
        {"SelectTab refused", [](TabFixture& f) { f.tabs->SelectTab(2); }, -1, changing},
        {"arrow key", [](TabFixture& f) { f.tabs->SetTabDisabled(1, true); f.key(Qt::Key_Right); },
         0, changed},
        {"click on a disabled tab", [](TabFixture& f) { f.tabs->SetTabDisabled(2, true); f.click(2); },
         0, {}},
        {"set by the program", [](TabFixture& f) { f.tabs->setCurrentIndex(2); }, 0, {}},
    };
    for (const Case& c : cases) {
        TabFixture f;
        TraceSignals(f);
        f.owner.replies[CTabCtrlPlus::kTabSelChanging] = c.reply;
        c.act(f);
        EXPECT_EQ(f.owner.trail, c.trail) << c.name;
    }
}

// The filter gets the current and the wanted index and returns false to refuse. It has its say
// after the notification, so a refused attempt still leaves "n-552" and "changing 0>1" in the
// trail, but no selected entry. Three attempts at tab 1 fail this way; the click on 3 passes.
TEST(TabCtrlPlus, FilterRefusesClicksKeysAndSelectTab)
{
    TabFixture f;
    TraceSignals(f);
    QList<QPair<int, int>> asked;
    f.tabs->SetSelChangingFilter([&asked](int from, int index) {
        asked.append({from, index});
        return index != 1;
    });
    f.click(1);
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    // The key is taken although the filter refused the change.
    EXPECT_TRUE(f.key(Qt::Key_Right));
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_FALSE(f.tabs->SelectTab(1));
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_EQ(f.owner.trail, QStringList({"n-552", "changing 0>1", "n-552", "changing 0>1",
                                          "n-552", "changing 0>1"}));
    f.click(3);
    EXPECT_EQ(f.tabs->currentIndex(), 3);
    const QList<QPair<int, int>> expected{{0, 1}, {0, 1}, {0, 1}, {0, 3}};
    EXPECT_EQ(asked, expected);
    // A refusing reply is heard first: the filter is not asked.
    f.owner.replies[CTabCtrlPlus::kTabSelChanging] = 1;
    f.click(2);
    // Still the four questions from before: the owner's reply of 1 ended the click on tab 2 before
    // the filter's turn.
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(f.tabs->currentIndex(), 3);
}

namespace {

// True when some pixel of the image inside r has the colour.
bool HasColour(const QImage& image, const QRect& r, const QColor& colour)
{
    // Clipping keeps pixelColor inside the image; a rectangle wholly outside becomes empty and
    // gives false.
    const QRect in = r & image.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// A tab control of 200 stands and "+Add+", far more than its width shows.
struct ManyTabs : TabFixture
{
    // Replaces the base fixture's tabs; an index of -1 appends. "Stand n" ends up at index n - 1
    // and "+Add+" at 200.
    ManyTabs()
    {
        tabs->DeleteAllItems();
        for (int i = 1; i <= 200; ++i)
            tabs->InsertItem(-1, QStringLiteral("Stand %1").arg(i));
        tabs->InsertItem(-1, "+Add+");
        QPalette pal = tabs->palette();
        // Active and Inactive get the same colour, so the checks hold whether or not the test
        // window has the focus.
        pal.setColor(QPalette::Active, QPalette::ButtonText, enabled);
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, enabled);
        pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
        tabs->setPalette(pal);
        // Tests start from an empty record, whatever the setup caused.
        owner.notes.clear();
    }
    void clickButton(int step)
    {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ScrollButtonRect(step).center());
    }
    // These are initialised before the constructor's body runs, so the palette there can use them
    // although they are declared below it.
    const QColor enabled{0, 0, 255};
    const QColor disabled{0, 160, 0};
};

}  // namespace

// Follows one control through its scrolling states: at the left end, one tab along, at the right
// end with "+Add+" current, and back to a row that needs no buttons. The steps build on each
// other, so their order matters. Scrolling moves the first visible tab and leaves the current one
// alone, which may therefore be out of view.
TEST(TabCtrlPlus, TabsThatDoNotFitScrollWithArrowButtonsInTheRow)
{
    ManyTabs f;
    const QRect row = f.tabs->RowRect();
    ASSERT_GT(row.height(), 0);
    const QRect left = f.tabs->ScrollButtonRect(-1), right = f.tabs->ScrollButtonRect(1);
    ASSERT_FALSE(left.isEmpty());
    ASSERT_FALSE(right.isEmpty());
    // The buttons sit at the row's right end, as high as the row, above the page.
    for (const QRect& b : {left, right}) {
        EXPECT_EQ(b.top(), row.top());
        EXPECT_EQ(b.height(), row.height());
        EXPECT_LT(b.bottom(), f.tabs->PageRect().top());
    }
    // QRect::right() is the last column inside the rectangle, so the right button ends at the
    // control's last pixel and the two buttons touch without a gap.
    EXPECT_EQ(right.right(), f.tabs->width() - 1);
    EXPECT_EQ(left.right() + 1, right.left());
    // A tab may run on beneath the buttons, but a point on a button belongs to no tab.
    EXPECT_EQ(f.tabs->tabAt(left.center()), -1);
    // Tabs in view end under the buttons at the latest; the rest are not laid out.
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 0);
    EXPECT_LT(f.tabs->tabRect(1).left(), left.left());
    EXPECT_TRUE(f.tabs->tabRect(200).isEmpty());
    EXPECT_FALSE(f.tabs->CanScroll(-1));
    EXPECT_TRUE(f.tabs->CanScroll(1));

    // Each button shows an arrow, greyed while it cannot scroll.
    QImage image = f.tabs->grab().toImage();
    EXPECT_TRUE(HasColour(image, left, f.disabled));
    EXPECT_FALSE(HasColour(image, left, f.enabled));
    EXPECT_TRUE(HasColour(image, right, f.enabled));

    // A click scrolls one tab, tells the owner nothing and keeps the current tab.
    f.clickButton(1);
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 1);
    // A tab scrolled off the left has an empty rectangle, like one beyond the right end.
    EXPECT_TRUE(f.tabs->tabRect(0).isEmpty());
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_TRUE(f.owner.notes.isEmpty());
    image = f.tabs->grab().toImage();
    EXPECT_TRUE(HasColour(image, left, f.enabled));
    f.clickButton(-1);
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 0);
    f.clickButton(-1);  // nothing more to the left
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 0);

    // The current tab set by the program comes into view, the buttons still free.
    f.tabs->setCurrentIndex(200);
    const QRect last = f.tabs->tabRect(200);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.right(), left.left() - 1);
    EXPECT_FALSE(f.tabs->CanScroll(1));
    EXPECT_TRUE(f.owner.notes.isEmpty());
    f.clickButton(1);
    // At the right end the button does nothing, so the last tab keeps its place.
    EXPECT_EQ(f.tabs->tabRect(200), last);
    // So does the tab the arrow keys reach, and a click on it selects it.
    f.tabs->ScrollTabs(-1000);
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 0);
    EXPECT_TRUE(f.key(Qt::Key_Left));
    EXPECT_EQ(f.tabs->currentIndex(), 199);
    EXPECT_EQ(f.owner.codes(), kChangingThenChange);
    EXPECT_FALSE(f.tabs->tabRect(199).isEmpty());
    // This click works only if tab 198 is laid out as well, beside the one just reached.
    f.click(198);
    EXPECT_EQ(f.tabs->currentIndex(), 198);

    // Wide enough for every tab, the row drops its buttons and scrolls back.
    f.tabs->DeleteAllItems();
    for (int i = 1; i <= 3; ++i)
        f.tabs->InsertItem(-1, QStringLiteral("Stand %1").arg(i));
    EXPECT_TRUE(f.tabs->ScrollButtonRect(1).isEmpty());
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 0);
    EXPECT_EQ(f.tabs->tabAt(f.tabs->tabRect(2).center()), 2);
}

// The press itself scrolls once, before any release; holding the button then goes on scrolling by
// timer.
TEST(TabCtrlPlus, AHeldScrollButtonRepeats)
{
    ManyTabs f;
    QTest::mousePress(f.tabs, Qt::LeftButton, {}, f.tabs->ScrollButtonRect(1).center());
    EXPECT_EQ(f.tabs->FirstVisibleTab(), 1);
    // Waits up to 100 times 50 ms for three more steps, and ends early once they are made, so a
    // slow machine does not fail the test.
    for (int i = 0; i < 100 && f.tabs->FirstVisibleTab() < 4; ++i)
        QTest::qWait(50);
    QTest::mouseRelease(f.tabs, Qt::LeftButton, {}, f.tabs->ScrollButtonRect(1).center());
    // Read after the release, since one more step may come between the loop and the release; from
    // here the position must stand still.
    const int reached = f.tabs->FirstVisibleTab();
    EXPECT_GE(reached, 4);
    QTest::qWait(300);
    EXPECT_EQ(f.tabs->FirstVisibleTab(), reached);
}

TEST(TabCtrlPlus, ResizingKeepsTheRowFull)
{
    // With the last tab in view, a wider row has room to spare. It is filled by scrolling back,
    // which lowers the first visible index while tab 200 stays in view.
    ManyTabs f;
    f.tabs->setCurrentIndex(200);
    const int scrolled = f.tabs->FirstVisibleTab();
    EXPECT_GT(scrolled, 0);
    // Wider, the row shows earlier tabs rather than room after the last one.
    f.tabs->resize(f.tabs->width() + 300, f.tabs->height());
    EXPECT_LT(f.tabs->FirstVisibleTab(), scrolled);
    EXPECT_FALSE(f.tabs->CanScroll(1));
    EXPECT_FALSE(f.tabs->tabRect(200).isEmpty());
    // One tab more on the left and the last one no longer fits.
    f.tabs->ScrollTabs(-1);
    EXPECT_TRUE(f.tabs->CanScroll(1));
}

// The current tab is kept by identity, not by index. "Stand 3" starts at 2, moves to 3 when a tab
// goes in before it, stays there when one goes in after it, and returns to 2 when the first is
// removed. Removing it makes "Stand 4", which slides into index 2, current.
TEST(TabCtrlPlus, InsertingAndRemovingKeepTheCurrentTab)
{
    TabFixture f;
    f.tabs->setCurrentIndex(2);
    f.tabs->InsertItem(0, "Stand 0");
    EXPECT_EQ(f.tabs->currentIndex(), 3);
    EXPECT_EQ(f.tabs->tabText(3), "Stand 3");
    f.tabs->InsertItem(4, "Stand 4");  // after it
    EXPECT_EQ(f.tabs->currentIndex(), 3);
    f.tabs->removeTab(0);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
    // The current tab removed: the one after it, else the one before.
    f.tabs->removeTab(2);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
    EXPECT_EQ(f.tabs->tabText(2), "Stand 4");
    // Removes "+Add+", leaving "Stand 4" last. With that made current and removed there is no tab
    // after it, so the one before takes over.
    f.tabs->removeTab(f.tabs->count() - 1);
    f.tabs->setCurrentIndex(f.tabs->count() - 1);
    f.tabs->removeTab(f.tabs->count() - 1);
    EXPECT_EQ(f.tabs->currentIndex(), f.tabs->count() - 1);
    f.tabs->DeleteAllItems();
    EXPECT_EQ(f.tabs->currentIndex(), -1);
    EXPECT_TRUE(f.tabs->RowRect().isEmpty());
    // The first tab of an empty control becomes current.
    f.tabs->InsertItem(-1, "Only");
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    // Covers all the steps above: the current index moved several times, yet the owner was told
    // nothing.
    EXPECT_TRUE(f.owner.notes.isEmpty());
}

// With scroll buttons off, the row never scrolls; tabs are narrowed until the last one ends within
// the control's 240 pixels. They must still adjoin, so that the space is shared and no tab
// overlaps its neighbour.
TEST(TabCtrlPlus, WithoutScrollButtonsTabsShareTheWidthAndCutTheirTexts)
{
    TabFixture f;
    f.tabs->setUsesScrollButtons(false);
    f.tabs->setElideMode(Qt::ElideRight);
    f.tabs->DeleteAllItems();
    for (const char* text : {"Step 1: choose a file type and write an empty file",
                             "Step 2: fill it in", "Step 3: import the stands"})
        f.tabs->InsertItem(-1, text);
    f.tabs->resize(240, f.tabs->height());
    EXPECT_TRUE(f.tabs->ScrollButtonRect(1).isEmpty());
    EXPECT_LE(f.tabs->tabRect(2).right(), f.tabs->width() - 1);
    EXPECT_EQ(f.tabs->tabRect(0).right() + 1, f.tabs->tabRect(1).left());
    // Each tab still answers a click.
    f.click(2);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
}

// Ctrl+Tab and Ctrl+PgUp/PgDown switch tabs from a combo on a page too; the
// combo keeps its choice.
TEST(TabCtrlPlus, CtrlTabAndCtrlPageKeysSwitchTabsFromACombo)
{
    TabFixture f;
    auto* page = new QWidget;
    auto* combo = new CComboBoxCtrl(page);
    combo->addItems({"one", "two", "three"});
    // The middle choice, so that a key wrongly moving the combo either way would show at the end.
    combo->setCurrentIndex(1);
    f.tabs->AddPage(page);
    f.tabs->SelectTab(0);
    f.owner.activateWindow();
    // The window must be active before the combo can take the keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.owner));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f.tabs->currentIndex(), 1);
    QTest::keyClick(combo, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.tabs->currentIndex(), 2);
    QTest::keyClick(combo, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(f.tabs->currentIndex(), 1);
    // Qt reports Tab with Shift held as Key_Backtab, so the way back needs this key code as well
    // as the modifiers.
    QTest::keyClick(combo, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_EQ(combo->currentIndex(), 1);
}
