/*
 * Renders a widget whose paintEvent calls DrawSizeGrip and compares pixels with the one at the
 * window's centre, expecting differences in the corner square and nowhere else.
 */
#include "views/common/ViewControls.h"

#include <QImage>
#include <QStyle>
#include <QWidget>
#include <gtest/gtest.h>

TEST(SizeGrip, IsDrawnInTheBottomRightCornerOnly)
{
    class GripWindow : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent*) override { DrawSizeGrip(this); }
    };
    GripWindow window;
    window.setFixedSize(400, 300);
    const QImage image = window.grab().toImage();
    const QColor background = image.pixelColor(200, 150);
    const int extent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto drawnIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) != background)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(QRect(400 - extent, 300 - extent, extent, extent)));
    // These two rectangles overlap but together cover every pixel outside the corner square, so
    // one stray pixel is enough to fail.
    EXPECT_FALSE(drawnIn(QRect(0, 0, 400 - extent, 300)));
    EXPECT_FALSE(drawnIn(QRect(0, 0, 400, 300 - extent)));
}
