#include "grid/GridCtrlPlus.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One header row of 20 and four columns of 1000 pixels: the page is about
// 4000 pixels wide, so the printer font's size barely moves its height.
// Each row gets a background colour of its own.
void Fill(CGridCtrlPlus& grid, const std::vector<int>& heights)
{
    grid.SetColumnCount(4);
    grid.SetRowCount(int(heights.size()) + 1);
    grid.SetFixedRowCount(1);
    grid.SetRowHeight(0, 20);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 1000);
    for (int r = 1; r <= int(heights.size()); ++r) {
        grid.SetRowHeight(r, heights[size_t(r - 1)]);
        grid.SetRowBkColor(r, ColorRef(8 * r, 200, 100));
    }
}

// The rows whose colour shows on a page printed on a 500 x 1000 image, so the
// page is twice as high as the grid is wide.
QSet<int> RowsOnPage(CGridCtrlPlus& grid, int page, int* pages, QSet<int>* inFooter = nullptr)
{
    QImage image(500, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter dc(&image);
    CPrintInfo info;
    *pages = grid.OnBeginPrinting(&dc, &info);
    info.currentPage = page;
    grid.OnPrint(&dc, &info);
    grid.OnEndPrinting(&dc, &info);
    dc.end();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QSet<int> rows;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        if (colours.contains(qRgb(8 * r, 200, 100)))
            rows.insert(r);
        // the lowest line of the page lies in the footer band
        if (inFooter && image.pixel(250, image.height() - 1) == qRgb(8 * r, 200, 100))
            inFooter->insert(r);
    }
    return rows;
}

TEST(GridPrintPages, RowsFillEachPageWhole)
{
    // page about 8050 high, body 7950 to 8020: eight rows of 900
    CGridCtrlPlus grid;
    Fill(grid, std::vector<int>(20, 900));
    int pages = 0;
    EXPECT_EQ(RowsOnPage(grid, 1, &pages), (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(RowsOnPage(grid, 2, &pages), (QSet<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(RowsOnPage(grid, 3, &pages), (QSet<int>{17, 18, 19, 20}));
}

struct TallCase
{
    const char* name;
    std::vector<int> heights;
    std::vector<QSet<int>> pages;  // rows on each page
};

void PrintTo(const TallCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridPrintTallRow : public ::testing::TestWithParam<TallCase> {};

// A row taller than the page body is printed once, alone on its page and cut
// at the body's foot.
TEST_P(GridPrintTallRow, StandsAloneOnItsPage)
{
    const TallCase& c = GetParam();
    CGridCtrlPlus grid;
    Fill(grid, c.heights);
    int pages = 0;
    QSet<int> inFooter;
    for (size_t page = 0; page < c.pages.size(); ++page)
        EXPECT_EQ(RowsOnPage(grid, int(page) + 1, &pages, &inFooter), c.pages[page])
            << "page " << page + 1;
    EXPECT_TRUE(inFooter.isEmpty());
    EXPECT_EQ(pages, int(c.pages.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPrintTallRow,
    ::testing::Values(TallCase{"Middle", {100, 20000, 100}, {{1}, {2}, {3}}},
                      TallCase{"First", {20000, 100}, {{1}, {2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
