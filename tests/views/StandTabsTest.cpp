// The stand view's tab row: one tab per stand and "+Add+", however many
// stands the document holds.

#include "StandFixture.h"

#include <QImage>

using StandTabs = StandFixture;

namespace {

bool HasColour(const QImage& image, const QRect& r, const QColor& colour)
{
    const QRect in = r & image.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

}  // namespace

TEST_F(StandTabs, ManyStandsScrollTheRowWithArrowsAboveTheHeader)
{
    for (int i = 0; i < 150; ++i)
        addStand({});
    open();
    CTabCtrlPlus* tabs = standTabs();
    ASSERT_EQ(tabs->count(), 151);
    EXPECT_EQ(tabs->tabText(150), "+Add+");
    EXPECT_EQ(view->GetCurrentStand(), data()->stands.front().get());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->tabRect(0).isEmpty());

    // The scroll buttons keep to the tab row, above the stand's header.
    const QRect row = tabs->RowRect();
    for (int step : {-1, 1}) {
        const QRect button = tabs->ScrollButtonRect(step);
        ASSERT_FALSE(button.isEmpty()) << step;
        EXPECT_EQ(button.top(), row.top()) << step;
        EXPECT_EQ(button.height(), row.height()) << step;
        const QRect inView(tabs->mapTo(view.get(), button.topLeft()), button.size());
        for (int id : {1012, 1013, 1043})
            EXPECT_LT(inView.bottom(), item(id)->mapTo(view.get(), QPoint(0, 0)).y()) << step << " " << id;
    }
    // Their arrows show: the right one in the button text colour, the left
    // one greyed, as nothing lies to the left.
    const QColor arrow(255, 0, 255), greyed(0, 160, 0);
    QPalette pal = tabs->palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, arrow);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, arrow);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, greyed);
    tabs->setPalette(pal);
    const QImage image = view->grab().toImage();
    const QPoint offset = tabs->mapTo(view.get(), QPoint(0, 0));
    EXPECT_TRUE(HasColour(image, tabs->ScrollButtonRect(1).translated(offset), arrow));
    EXPECT_TRUE(HasColour(image, tabs->ScrollButtonRect(-1).translated(offset), greyed));
    EXPECT_FALSE(HasColour(image, tabs->ScrollButtonRect(-1).translated(offset), arrow));

    // Scrolling leaves the stand shown; a tab scrolled into view is picked by a click.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ScrollButtonRect(1).center());
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    EXPECT_EQ(view->GetCurrentStand(), data()->stands.front().get());
    clickTab(tabs, 2);
    EXPECT_EQ(view->GetCurrentStand(), data()->stands[2].get());

    // "+Add+" at the far end comes into view when chosen.
    ASSERT_TRUE(tabs->SelectTab(150));
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    EXPECT_FALSE(tabs->tabRect(150).isEmpty());
    EXPECT_FALSE(item(1039)->isHidden());

    // The data replaced: the first stand again, its tab in view.
    doc.UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    EXPECT_EQ(view->GetCurrentStand(), data()->stands.front().get());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->tabRect(0).isEmpty());
    EXPECT_EQ(tabs->count(), 151);
}

TEST_F(StandTabs, RefillsBringTheTabsInLineWithTheStands)
{
    for (int i = 0; i < 3; ++i)
        addStand({1});
    open();
    const auto texts = [this] {
        QStringList t;
        for (int i = 0; i < standTabs()->count(); ++i)
            t << standTabs()->tabText(i);
        return t;
    };
    const auto dataOk = [this] {
        for (int i = 0; i < int(data()->stands.size()); ++i)
            if (standTabs()->GetItemData(i) != intptr_t(data()->stands[size_t(i)].get()))
                return false;
        return standTabs()->GetItemData(standTabs()->count() - 1) == 0;
    };
    EXPECT_EQ(texts(), QStringList({"Stand 1", "Stand 2", "Stand 3", "+Add+"}));

    // Another data object with fewer stands, renamed.
    doc.OnNewDocument();
    addStand({1})->name = "East";
    addStand({1})->name = "West";
    doc.UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    EXPECT_EQ(texts(), QStringList({"East", "West", "+Add+"}));
    EXPECT_TRUE(dataOk());
    EXPECT_EQ(standTabs()->currentIndex(), 0);
    EXPECT_EQ(view->GetCurrentStand(), data()->stands.front().get());

    // More stands than tabs, with "+Add+" current before the update.
    clickTab(standTabs(), 2);
    EXPECT_EQ(view->GetCurrentStand(), nullptr);
    addStand({1})->name = "North";
    doc.UpdateAllViews(nullptr, HINT_DATA_REPLACED);
    EXPECT_EQ(texts(), QStringList({"East", "West", "North", "+Add+"}));
    EXPECT_TRUE(dataOk());
    EXPECT_EQ(standTabs()->currentIndex(), 0);
    EXPECT_FALSE(item(1012)->isHidden());
}
