#pragma once
// Reading a grabbed widget's text ink.

#include <QImage>
#include <QRect>
#include <algorithm>

// The rightmost column of a cell's text ink (pixels darker than mid grey),
// from the cell's left edge; -1 for none.
inline int InkRight(const QImage& image, const QRect& cell)
{
    int right = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                right = std::max(right, x);
    return right < 0 ? -1 : right - cell.left();
}
