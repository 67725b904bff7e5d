/*
 * Drives a splitter bar with simulated mouse events and checks where it lands and what its owner
 * hears. During a drag the bar itself stays put while a tracking line shows the future place; the
 * release moves the bar, notifies the owner and then emits the moved signal. The recording owner
 * keeps the notifications in notes and their order relative to signals in trail. Each case builds
 * its own window, so no position or note carries over.
 */
#include "platform/ui/SplitterCtrl.h"

#include "NotifyRecorder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows a 400 by 300 owner with one splitter in it, placed at the given bar rectangle. The wait
// for exposure comes last, so that tests send mouse events to a window that is really on screen.
// The splitter is a child of owner and is deleted with it.
struct SplitterFixture
{
    SplitterFixture(const QRect& bar)
    {
        owner.resize(400, 300);
        splitter = new CSplitterCtrl(&owner);
        SetControlId(splitter, 1094);
        splitter->setGeometry(bar);
        owner.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    NotifyRecorder owner;
    CSplitterCtrl* splitter = nullptr;
};

}  // namespace

// The limits hold the whole bar, not just its centre. With limits 50 to 300, a bar 6 wide dragged
// to 390 stops at left 294, as 294 + 6 = 300, and one dragged to -40 stops at left 50. A bar 8
// high stops at top 292. Within the limits the bar centres on the mouse: 200 - 3 = 197.
TEST(SplitterCtrl, DragIsClampedToTheLimitsAndMovesTheBarOnRelease)
{
    struct Case
    {
        const char* name;
        QRect bar;
        QPoint to;  // mouse position in the owner
        int expectedOrientation;
        QRect expectedBar;
    };
    const Case cases[] = {
        {"vertical, far right stops at upper - half width", QRect(100, 0, 6, 300),
         QPoint(390, 150), 1, QRect(294, 0, 6, 300)},
        {"vertical, far left stops at lower + half width", QRect(100, 0, 6, 300),
         QPoint(-40, 150), 1, QRect(50, 0, 6, 300)},
        {"vertical, inside the limits", QRect(100, 0, 6, 300), QPoint(200, 10), 1,
         QRect(197, 0, 6, 300)},
        {"horizontal, dragged down", QRect(0, 100, 400, 8), QPoint(10, 350), 2,
         QRect(0, 292, 400, 8)},
    };
    for (const Case& c : cases) {
        SplitterFixture f(c.bar);
        f.splitter->SetLimits(50, 300);
        const QPoint centre = f.splitter->rect().center();
        QTest::mousePress(f.splitter, Qt::LeftButton, {}, centre);
        EXPECT_TRUE(f.splitter->IsDragging()) << c.name;
        // Targets are in owner coordinates but events need the splitter's own; the bar has not
        // moved yet, so the mapping holds until the release.
        DragMoveTo(f.splitter, f.splitter->mapFromParent(c.to));
        EXPECT_EQ(f.splitter->Orientation(), c.expectedOrientation) << c.name;
        // The tracking line has the bar's shape and stands where the bar will go.
        EXPECT_EQ(f.splitter->TrackerRect(), c.expectedBar) << c.name;
        // Until the release, geometry and notes must be untouched.
        EXPECT_EQ(f.splitter->geometry(), c.bar) << c.name;
        EXPECT_TRUE(f.owner.notes.isEmpty()) << c.name;
        QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, f.splitter->mapFromParent(c.to));
        EXPECT_FALSE(f.splitter->IsDragging()) << c.name;
        EXPECT_EQ(f.splitter->geometry(), c.expectedBar) << c.name;
        ASSERT_EQ(f.owner.notes.size(), 1) << c.name;
        EXPECT_EQ(f.owner.notes[0].code, CSplitterCtrl::kSplitterMoved);
        EXPECT_EQ(f.owner.notes[0].id, 1094);
    }
}

TEST(SplitterCtrl, TrackerIsDrawnOverTheOwnerOnlyWhileDragging)
{
    SplitterFixture f(QRect(100, 0, 6, 300));
    f.splitter->SetLimits(0, 400);
    QPalette pal = f.owner.palette();
    // Magenta is used for the Shadow role alone, so a magenta pixel in the grabbed owner gives
    // away the tracking line or the bar's frame.
    pal.setColor(QPalette::Shadow, QColor(255, 0, 255));
    pal.setColor(QPalette::Window, Qt::white);
    f.owner.setPalette(pal);
    f.splitter->setPalette(pal);

    const auto magentaAt = [&](int x) {
        return f.owner.grab().toImage().pixelColor(x, 150) == QColor(255, 0, 255);
    };
    QTest::mousePress(f.splitter, Qt::LeftButton, {}, QPoint(3, 150));
    DragMoveTo(f.splitter, f.splitter->mapFromParent(QPoint(250, 150)));
    EXPECT_TRUE(magentaAt(250));
    EXPECT_FALSE(magentaAt(200));
    DragMoveTo(f.splitter, f.splitter->mapFromParent(QPoint(200, 150)));
    EXPECT_TRUE(magentaAt(200));
    EXPECT_FALSE(magentaAt(250));  // the old line is gone
    QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, f.splitter->mapFromParent(QPoint(200, 150)));
    // After the drop only the bar's own frame is there: no line in its middle.
    EXPECT_EQ(f.splitter->geometry().left(), 197);
    // The bar now covers 197 to 202 and its frame may use the Shadow colour too, so the check is
    // that the three pixels are not all magenta.
    EXPECT_FALSE(magentaAt(199) && magentaAt(200) && magentaAt(201));
}

TEST(SplitterCtrl, OtherButtonsAndMovesWithoutADragDoNothing)
{
    SplitterFixture f(QRect(100, 0, 6, 300));
    f.splitter->SetLimits(0, 400);
    QTest::mousePress(f.splitter, Qt::RightButton, {}, QPoint(3, 10));
    // The move and release go to 150, inside the limits, so a drag started by the right button
    // would show up as a moved bar.
    DragMoveTo(f.splitter, QPoint(150, 10), Qt::RightButton);
    QTest::mouseRelease(f.splitter, Qt::RightButton, {}, QPoint(150, 10));
    EXPECT_EQ(f.splitter->geometry(), QRect(100, 0, 6, 300));
    EXPECT_TRUE(f.owner.notes.isEmpty());
}

TEST(SplitterCtrl, MovedSignalsTheNewEdgeAfterTheNotification)
{
    const struct
    {
        QRect bar;
        QPoint to;
        int pos;
    } cases[] = {{QRect(100, 0, 6, 300), QPoint(200, 10), 197},
                 {QRect(0, 100, 400, 8), QPoint(10, 150), 146}};
    // The signal carries the bar's left or top edge, not the mouse position: 200 - 6 / 2 = 197 for
    // the upright bar, 150 - 8 / 2 = 146 for the flat one. The trail must stay empty while
    // dragging, then hold the notification before the signal.
    for (const auto& c : cases) {
        SplitterFixture f(c.bar);
        f.splitter->SetLimits(50, 300);
        QObject::connect(f.splitter, &CSplitterCtrl::moved, f.splitter,
                         [&f](int pos) { f.owner.trail << QStringLiteral("moved %1").arg(pos); });
        QTest::mousePress(f.splitter, Qt::LeftButton, {}, f.splitter->rect().center());
        DragMoveTo(f.splitter, f.splitter->mapFromParent(c.to));
        EXPECT_TRUE(f.owner.trail.isEmpty());
        QTest::mouseRelease(f.splitter, Qt::LeftButton, {}, f.splitter->mapFromParent(c.to));
        EXPECT_EQ(f.owner.trail, QStringList({"n1025", QStringLiteral("moved %1").arg(c.pos)}));
    }
}
