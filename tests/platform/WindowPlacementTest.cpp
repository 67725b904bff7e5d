/*
 * Checks the arithmetic that turns a stored "left,top,right,bottom" text into a window rectangle,
 * using made-up screens and no real window. The table follows the whole path: the pieces are read,
 * the current rectangle fills in for absent ones, the nearest screen is chosen, and the result is
 * moved into its work area and cut if it is too large. The other tests take the choice of screen
 * and the conversion to and from QRect by themselves.
 */
#include "platform/ui/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

PlacementRect R(qint64 l, qint64 t, qint64 r, qint64 b)
{
    return {l, t, r, b};
}

// One 1920 x 1080 screen whose lowest 40 pixels hold a panel.
const PlacementScreen kLeft{R(0, 0, 1920, 1080), R(0, 0, 1920, 1040)};
// A second screen to the right, its panel at the top.
const PlacementScreen kRight{R(1920, 0, 3200, 1024), R(1920, 30, 3200, 1024)};

struct PlacementCase
{
    const char* name;
    QString stored;
    QList<PlacementScreen> screens;
    // Matters when nothing is stored. {} makes an invalid QSize, which stands for no smallest
    // size.
    QSize minSize;
    // When false, the current size is kept and the stored text gives just the place. In the last
    // row the stored 800 pixels are first moved in to left 1120, then the current 400 x 300 is
    // applied there, giving right 1520.
    bool allowResizing;
    PlacementRect expected;
};

}  // namespace

// gtest finds this through the namespace of PlacementRect, so it must stay outside the unnamed
// one. A failed comparison then shows the four edges.
void PrintTo(const PlacementRect& r, std::ostream* os)
{
    *os << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
}

TEST(WindowPlacement, StoredRectangleIsKeptInTheNearestWorkArea)
{
    const PlacementRect current = R(100, 100, 500, 400);
    const QList<PlacementScreen> one{kLeft}, two{kLeft, kRight};
    // An absent piece keeps the current edge, but a piece without a number counts as 0: "abc"
    // gives left 0 and the other edges from current. Numbers too large for int become 2147483647,
    // so that row ends with no width, at 1920.
    const PlacementCase cases[] = {
        {"fits as stored", "10,20,810,620", one, {}, true, R(10, 20, 810, 620)},
        {"on the second screen", "2000,100,2600,500", two, {}, true, R(2000, 100, 2600, 500)},
        {"screen no longer attached: moved in, size kept", "3000,100,3800,700", one, {}, true,
         R(1120, 100, 1920, 700)},
        {"left of every screen", "-900,-300,-100,200", two, {}, true, R(0, 0, 800, 500)},
        {"too wide: work area's width at its left", "-50,10,2500,500", one, {}, true,
         R(0, 10, 1920, 500)},
        {"too high for the panel", "0,0,800,1080", one, {}, true, R(0, 0, 800, 1040)},
        {"mostly on the right screen: its work area", "1800,0,2800,600", two, {}, true,
         R(1920, 30, 2920, 630)},
        {"inverted: whole work area", "500,500,100,100", one, {}, true, R(0, 0, 1920, 1040)},
        {"minimised rectangle", "-32000,-32000,-31840,-31972", one, {}, true,
         R(0, 0, 160, 28)},
        {"two pieces: right and bottom stay", "50,60", one, {}, true, R(50, 60, 500, 400)},
        {"empty pieces are skipped", ",,50,,60,", one, {}, true, R(50, 60, 500, 400)},
        {"further pieces ignored, trailing text", "1x,2 ,300y,400,9,9", one, {}, true,
         R(1, 2, 300, 400)},
        {"no number at all", "abc", one, {}, true, R(0, 100, 500, 400)},
        {"extremes do not overflow", "-2147483648,-2147483648,2147483647,2147483647", one, {},
         true, R(0, 0, 1920, 1040)},
        {"beyond int: saturated", "99999999999,5,99999999999999,50", one, {}, true,
         R(1920, 5, 1920, 50)},
        {"no screen: current", "10,20,810,620", {}, {}, true, current},
        {"not stored: smallest size here", "", one, QSize(640, 500), true,
         R(100, 100, 740, 600)},
        {"not stored, no smallest size: current", "", one, {}, true, current},
        {"not stored, not resizable: current", "", one, QSize(640, 500), false, current},
        {"not resizable: size kept at stored place", "3000,100,3800,700", one, {}, false,
         R(1120, 100, 1520, 400)},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(ComputeWindowPlacement(c.stored, current, c.screens, c.minSize,
                                         c.allowResizing),
                  c.expected)
            << c.name;
}

TEST(WindowPlacement, NearestScreen)
{
    const QList<PlacementScreen> two{kLeft, kRight};
    EXPECT_EQ(NearestScreen(R(0, 0, 10, 10), {}), -1);
    EXPECT_EQ(NearestScreen(R(1900, 0, 2000, 10), two), 1);  // more of it on the right
    // Touching neither screen, this rectangle and the next are judged by distance.
    EXPECT_EQ(NearestScreen(R(5000, 5000, 5100, 5100), two), 1);
    EXPECT_EQ(NearestScreen(R(-500, 2000, -400, 2100), two), 0);
    EXPECT_EQ(NearestScreen(R(2000, 600, 1950, 500), two), 1);  // inverted
}

TEST(WindowPlacement, RectConversionLimitsToInt)
{
    // The right edge is one past the last pixel, 5 + 100 = 105, whereas QRect::right() would give
    // 104.
    EXPECT_EQ(PlacementRect::FromQRect(QRect(5, 6, 100, 50)), R(5, 6, 105, 56));
    EXPECT_EQ(R(5, 6, 105, 56).ToQRect(), QRect(5, 6, 100, 50));
    // Left edge and width are limited separately, so a width of 10000000000 becomes INT_MAX
    // instead of wrapping round.
    const QRect huge = R(-5000000000LL, 0, 5000000000LL, 10).ToQRect();
    EXPECT_EQ(huge.x(), INT_MIN);
    EXPECT_EQ(huge.width(), INT_MAX);
}
