#include "platform/ui/TabCtrlPlus.h"

#include "NotifyRecorder.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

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
        e.setAccepted(false);
        QApplication::sendEvent(tabs, &e);
        return e.isAccepted();
    }
    NotifyRecorder owner;
    CTabCtrlPlus* tabs = nullptr;
};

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
    f.tabs->SetTabDisabled(1, true);
    f.click(1);
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_TRUE(f.owner.notes.isEmpty());
    // Enabled again, the same click goes through.
    f.tabs->SetTabDisabled(1, false);
    f.click(1);
    EXPECT_EQ(f.tabs->currentIndex(), 1);
}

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
    f.tabs->InsertItem(0, "Stand 1", reinterpret_cast<intptr_t>(&stand));
    f.tabs->InsertItem(1, "+Add+");
    EXPECT_EQ(f.tabs->GetItemData(0), reinterpret_cast<intptr_t>(&stand));
    EXPECT_EQ(f.tabs->GetItemData(1), 0);
    EXPECT_EQ(f.tabs->GetItemData(7), 0);
    f.tabs->SetItemData(1, 42);
    EXPECT_EQ(f.tabs->GetItemData(1), 42);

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
    f.tabs->InsertItem(3, "Image", 0, 0);
    f.tabs->InsertItem(4, "Image");
    EXPECT_GT(f.tabs->tabRect(3).width(), f.tabs->tabRect(4).width() + 8);
    const QImage image = f.tabs->grab().toImage();

    const auto has = [&](int tab, const QColor& colour) {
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
    QObject::connect(f.tabs, &CTabCtrlPlus::selectionChanging, f.tabs, [&f](int from, int index) {
        f.owner.trail << QStringLiteral("changing %1>%2").arg(from).arg(index);
    });
    QObject::connect(f.tabs, &CTabCtrlPlus::tabSelected, f.tabs,
                     [&f](int index) { f.owner.trail << QStringLiteral("selected %1").arg(index); });
}

}  // namespace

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
    EXPECT_EQ(asked.size(), 4);
    EXPECT_EQ(f.tabs->currentIndex(), 3);
}
