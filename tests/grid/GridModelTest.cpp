/*
 * Builds grids in memory, drives them through their public calls and checks what the getters then
 * report: counts, formats, item data, selection, revision numbers, column sizing and scroll
 * geometry. Every test makes its own grid, so no state passes from one to the next. Tables of
 * cases feed the parameterized suites for row counts, column expansion and widest cells. Order
 * matters inside a test: counters and revisions are read after the setup that would move them, and
 * geometry is read after sizes are set and the scroll bars reset.
 */
#include "grid/GridCtrlPlus.h"

#include <QFontMetrics>
#include <QPixmap>
#include <gtest/gtest.h>
#include <functional>

namespace {

// One row of the count table: the starting counts, the setters to call, whether they succeed, and
// the counts expected afterwards.
struct CountCase
{
    // Also becomes the suffix of the generated test name, so it must be unique in the suite and
    // hold only letters, digits and underscores.
    const char* name;
    int rows, fixedRows;        // start
    // The marker is -100 because -1 and -2 are themselves inputs under test.
    int setRows, setFixedRows;  // -100: leave alone
    bool ok;
    int wantRows, wantFixedRows;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as the struct; otherwise the struct is printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridCounts : public ::testing::TestWithParam<CountCase> {};

// Row count is set before the fixed count, and ok gathers both results, so a single refusal turns
// it false. The final counts are checked even after a refusal, which must leave them as they were.
TEST_P(GridCounts, RowAndFixedCountsStayConsistent)
{
    const CountCase& c = GetParam();
    CGridCtrl grid(c.rows, 2, c.fixedRows);
    bool ok = true;
    if (c.setRows != -100)
        ok = grid.SetRowCount(c.setRows) && ok;
    if (c.setFixedRows != -100)
        ok = grid.SetFixedRowCount(c.setFixedRows) && ok;
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(grid.GetRowCount(), c.wantRows);
    EXPECT_EQ(grid.GetFixedRowCount(), c.wantFixedRows);
    // the size array follows the count
    EXPECT_EQ(grid.GetRowHeight(c.wantRows - 1) >= 0, c.wantRows > 0);
    // An index equal to the count is one past the end and gives -1. With zero rows the check above
    // asks for row -1 and this one for row 0, and neither may have a height.
    EXPECT_EQ(grid.GetRowHeight(c.wantRows), -1);
}

// The two counts pull each other along: asking for 3 fixed rows in a grid of 1 raises the rows to
// 3, while cutting 5 rows with 3 fixed down to 2 lowers the fixed count to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridCounts,
    ::testing::Values(CountCase{"FixedGrowsRows", 1, 0, -100, 3, true, 3, 3},
                      CountCase{"RowsBelowFixedLowerIt", 5, 3, 2, -100, true, 2, 2},
                      CountCase{"ZeroRows", 5, 1, 0, -100, true, 0, 0},
                      CountCase{"NegativeRowsRefused", 4, 1, -1, -100, false, 4, 1},
                      CountCase{"NegativeFixedRefused", 4, 1, -100, -2, false, 4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridModel, NewRowsTakeTheFormatOfTheRowAbove)
{
    CGridCtrl grid(2, 3, 1);
    grid.SetItemFormat(1, 1, GridFormat::Right);
    grid.SetItemFormat(1, 2, GridFormat::Center | GridFormat::SingleLine);
    // Row 1 is the last row here, so its formats are the ones that rows 2, 3 and 4 must take;
    // column 0 was never given one and stays 0.
    grid.SetRowCount(5);
    for (int row = 2; row < 5; ++row) {
        EXPECT_EQ(grid.GetItemFormat(row, 0), 0u);
        EXPECT_EQ(grid.GetItemFormat(row, 1), GridFormat::Right);
        EXPECT_EQ(grid.GetItemFormat(row, 2), GridFormat::Center | GridFormat::SingleLine);
    }
    // a cell written later still has the format its row was given
    grid.SetItemText(4, 1, "x");
    EXPECT_EQ(grid.GetItemFormat(4, 1), GridFormat::Right);
    // Cell (3, 2) has never been written, so reading it by mask must find the inherited format
    // just as GetItemFormat does.
    GRIDITEM item;
    item.row = 3;
    item.col = 2;
    item.mask = GridMask::Format;
    ASSERT_TRUE(grid.GetItem(&item));
    EXPECT_EQ(item.format, GridFormat::Center | GridFormat::SingleLine);

    // a new row 0 starts from 0, and so do columns added after others went
    grid.SetRowCount(0);
    grid.SetRowCount(1);
    EXPECT_EQ(grid.GetItemFormat(0, 1), 0u);
    CGridCtrl g2(2, 3, 0);
    g2.SetItemFormat(1, 2, GridFormat::Right);
    // Row 2 inherits Right in column 2 from row 1. Dropping that column and adding it again must
    // not bring the format back.
    g2.SetRowCount(3);
    g2.SetColumnCount(2);
    g2.SetColumnCount(3);
    EXPECT_EQ(g2.GetItemFormat(2, 2), 0u);
}

// Only properties named in the mask are written; reading back with the full mask then shows
// defaults for the rest.
TEST(GridModel, ItemMaskCopiesOnlyNamedProperties)
{
    CGridCtrl grid(3, 3, 1);
    GRIDITEM in;
    in.row = 1;
    in.col = 2;
    in.mask = GridMask::Text | GridMask::Param | GridMask::BkColor;
    in.text = "abc";
    in.param = quintptr(&grid);
    in.bkColor = ColorRef(1, 2, 3);
    in.fgColor = ColorRef(9, 9, 9);  // not in the mask
    ASSERT_TRUE(grid.SetItem(&in));

    GRIDITEM out;
    out.row = 1;
    out.col = 2;
    out.mask = GridMask::All;
    ASSERT_TRUE(grid.GetItem(&out));
    EXPECT_EQ(out.text, "abc");
    EXPECT_EQ(out.param, quintptr(&grid));
    EXPECT_EQ(out.bkColor, ColorRef(1, 2, 3));
    // The colour set outside the mask was ignored. A cell without its own colour, image or font
    // reads as CLR_DEFAULT, -1 and the grid's font.
    EXPECT_EQ(out.fgColor, CLR_DEFAULT);
    EXPECT_EQ(out.image, -1);
    EXPECT_EQ(out.font, grid.GetFont());

    GRIDITEM bad;
    bad.row = -1;
    bad.col = 0;
    bad.mask = GridMask::All;
    EXPECT_FALSE(grid.SetItem(&bad));
    EXPECT_FALSE(grid.GetItem(&bad));
    EXPECT_FALSE(grid.SetItem(nullptr));
    // Row 3 is one past the end of a three-row grid. Setters refuse such cells with false, while
    // the getters below answer with an empty string or 0.
    EXPECT_FALSE(grid.SetItemText(3, 0, "x"));
    EXPECT_EQ(grid.GetItemText(0, -1), QString());
    EXPECT_EQ(grid.GetItemState(99, 0), 0u);
}

// 65536 is 0x10000, so a key keeping only 16 bits of the row would turn it into row 0 and merge
// the two selected cells. Clearing one must leave the other selected.
TEST(GridModel, SelectionKeysDoNotCollideBeyondRow65535)
{
    CGridCtrl grid(70000, 2, 0);
    grid.SetItemState(0, 1, GridState::Selected);
    grid.SetItemState(65536, 1, GridState::Selected);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellBlock(0, 1, 65536, 1));
    grid.SetItemState(0, 1, 0);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellBlock(65536, 1, 65536, 1));
    grid.SetItemState(65536, 1, 0);
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
    // An empty selection has a fixed form: the row and column counts as minimum and -1 as maximum,
    // what a min/max scan gives when it meets no cell.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellBlock(70000, 2, -1, -1));
}

// SetItem stores the Selected bit in the cell but does not enter the cell in the selection, unlike
// SetItemState, so the selected range stays invalid.
TEST(GridModel, SetItemWritesStateWithoutTouchingTheSelection)
{
    CGridCtrl grid(3, 3, 0);
    GRIDITEM item;
    item.row = 1;
    item.col = 1;
    item.mask = GridMask::State;
    item.state = GridState::Selected;
    grid.SetItem(&item);
    EXPECT_EQ(grid.GetItemState(1, 1), GridState::Selected);
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
}

// Shrinking the grid must drop what is kept for the removed cells, both selection and number.
// Otherwise growing back to four rows would show the old 2.5 in the new cell.
TEST(GridModel, RemovedCellsLeaveTheSelectionAndTheirNumbers)
{
    CGridCtrlPlus grid(4, 3, 0);
    grid.SetItemState(3, 2, GridState::Selected);
    grid.SetItemValue(3, 1, "%0.1f", 2.5);
    grid.SetRowCount(3);
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetItemText(3, 1), QString());
    EXPECT_FALSE(grid.GetItemValue(3, 1, nullptr));
}

TEST(GridModel, DeleteRowClearsFocusAndSelectionAndShiftsRows)
{
    CGridCtrl grid(5, 2, 2);
    for (int r = 0; r < 5; ++r)
        grid.SetItemText(r, 0, QString::number(r));
    grid.SetFocusCell(4, 1);
    grid.SetSelectedRange(2, 0, 4, 1);
    grid.SetRowHeight(3, 77);

    // Rows 3 and 4 move up by one, taking text and height along: "3" and the height 77 end in row
    // 2. The former focus cell (4, 1) is now (3, 1).
    EXPECT_TRUE(grid.DeleteRow(2));
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
    EXPECT_EQ(grid.GetItemState(3, 1), 0u);  // the old focus cell lost its bits
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetItemText(2, 0), "3");
    EXPECT_EQ(grid.GetRowHeight(2), 77);

    EXPECT_TRUE(grid.DeleteRow(0));  // a fixed row
    EXPECT_EQ(grid.GetFixedRowCount(), 1);
    // Two deletions have brought five rows down to three, so row 3 is now one past the end.
    EXPECT_FALSE(grid.DeleteRow(3));
    EXPECT_FALSE(grid.DeleteRow(-1));
}

TEST(GridModel, DeleteAllItemsEmptiesEverything)
{
    CGridCtrl grid(3, 3, 1);
    grid.SetFixedColumnCount(1);
    grid.SetFocusCell(2, 2);
    grid.SetSelectedRange(1, 1, 2, 2);
    EXPECT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount() + grid.GetColumnCount() + grid.GetFixedRowCount() +
                  grid.GetFixedColumnCount(),
              0);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_EQ(grid.GetColumnWidth(0), -1);
}

// The revision must move when rows are added, removed or reordered or item data changes, and must
// stay put for text, colour, focus and selection, or for setting a count the grid already has.
TEST(GridModel, RowsRevisionChangesWhenRowsOrItemDataChange)
{
    struct Case
    {
        const char* name;
        std::function<void(CGridCtrlPlus&)> act;
        bool changes;
    };
    const Case cases[] = {
        {"more rows", [](CGridCtrlPlus& g) { g.SetRowCount(5); }, true},
        {"fewer rows", [](CGridCtrlPlus& g) { g.SetRowCount(3); }, true},
        {"same row count", [](CGridCtrlPlus& g) { g.SetRowCount(4); }, false},
        {"fewer columns", [](CGridCtrlPlus& g) { g.SetColumnCount(1); }, true},
        {"delete a row", [](CGridCtrlPlus& g) { g.DeleteRow(2); }, true},
        {"delete all", [](CGridCtrlPlus& g) { g.DeleteAllItems(); }, true},
        {"item data", [](CGridCtrlPlus& g) { g.SetItemData(2, 0, 7); }, true},
        {"item data by mask",
         [](CGridCtrlPlus& g) {
             GRIDITEM item;
             item.row = 2;
             item.mask = GridMask::Param;
             g.SetItem(&item);
         },
         true},
        {"sort", [](CGridCtrlPlus& g) { g.SortTextItems(1, true); }, true},
        {"transpose", [](CGridCtrlPlus& g) { g.Transpose(); }, true},
        {"text, colour and selection",
         [](CGridCtrlPlus& g) {
             g.SetItemText(1, 1, "z");
             g.SetItemBkColour(1, 0, ColorRef(1, 2, 3));
             g.SelectCell(2, 1);
             g.SetSelectedRange(1, 1, 3, 2);
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case keeps one action from affecting the next. Its four rows are
        // what makes "same row count" a call that changes nothing.
        CGridCtrlPlus grid(4, 3, 1);
        grid.SetFixedColumnCount(1);
        // The texts run 3, 2, 1 down the rows, so sorting them into ascending order really has to
        // move rows.
        for (int row = 1; row < 4; ++row) {
            grid.SetItemData(row, 0, quintptr(row));
            grid.SetItemText(row, 1, QString::number(4 - row));
        }
        // Taken after the setup, because SetItemData itself changes the revision.
        const quint64 before = grid.GetRowsRevision();
        c.act(grid);
        EXPECT_EQ(grid.GetRowsRevision() != before, c.changes) << c.name;
    }
}

// Marking a cell in row 0 sets the grid's modified flag but gives the cell no Modified bit; cell
// (2, 3) gets the bit.
TEST(GridModel, ModifiedBitOnlyBeyondRowAndColumnZero)
{
    CGridCtrl grid(4, 4, 0);
    EXPECT_FALSE(grid.GetModified());
    grid.SetModified(0, 3);
    EXPECT_TRUE(grid.GetModified());
    EXPECT_EQ(grid.GetItemState(0, 3), 0u);
    grid.SetModified(2, 3);
    EXPECT_EQ(grid.GetItemState(2, 3), GridState::Modified);
}

// Setting the grid font discards the fonts of single cells, so the font given to (1, 1) does not
// survive it.
TEST(GridModel, GridFontReplacesEveryCellFont)
{
    CGridCtrl grid(2, 2, 0);
    QFont special("Serif", 20);
    grid.SetItemFont(1, 1, special);
    EXPECT_EQ(grid.GetItemFont(1, 1), special);
    QFont base("Sans", 7);
    grid.SetFont(base);
    EXPECT_EQ(grid.GetItemFont(1, 1), base);
    EXPECT_EQ(grid.GetItemFont(0, 0), base);
    EXPECT_EQ(grid.GetItemFont(5, 5), base);  // invalid cell: the grid font
    // margin and default sizes follow the font
    const QFontMetrics fm(base);
    // The margin is the width of one space, and the default column is twelve average characters
    // plus a margin on each side.
    EXPECT_EQ(grid.GetMargin(), fm.horizontalAdvance(' '));
    EXPECT_EQ(grid.GetDefaultColumnWidth(), 12 * fm.averageCharWidth() + 2 * grid.GetMargin());
}

// Starting column widths, the client width to fill, and the widths expected after expansion.
struct ExpandCase
{
    std::vector<int> widths;
    int client;
    std::vector<int> want;
};

void PrintTo(const ExpandCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(c.widths) << " in " << c.client << " to "
        << ::testing::PrintToString(c.want);
}

class GridExpand : public ::testing::TestWithParam<ExpandCase> {};

// The difference between client width and total width is shared equally, and the remainder goes
// one pixel each to the first columns.
TEST_P(GridExpand, SpreadsTheDifferenceWithRemainderFirst)
{
    const ExpandCase& c = GetParam();
    CGridCtrl grid(1, int(c.widths.size()), 0);
    // Without a frame or scroll bars the client width equals the width passed to resize, which the
    // expected numbers depend on; the assertion below confirms it.
    grid.setFrameStyle(QFrame::NoFrame);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(c.client, 50);
    for (size_t i = 0; i < c.widths.size(); ++i)
        grid.SetColumnWidth(int(i), c.widths[i]);
    ASSERT_EQ(grid.GetClientRect().width(), c.client);
    grid.ExpandColumnsToFit();
    std::vector<int> got;
    for (int i = 0; i < grid.GetColumnCount(); ++i)
        got.push_back(grid.GetColumnWidth(i));
    EXPECT_EQ(got, c.want);
}

// For 155 the surplus of 5 gives 1 to each column and 1 more to the first two: 52, 52, 51. In the
// last case 205 must lose 145, 48 each and 1 more from the first. The 5 stops at 0 and its
// shortfall is not passed on, so the columns still total 104 in a client of 60.
INSTANTIATE_TEST_SUITE_P(Cases, GridExpand,
                         ::testing::Values(
                             // 7 pixels too wide over 3 columns: 2 each, 1 more from the first
                             ExpandCase{{50, 50, 50}, 143, {47, 48, 48}},
                             ExpandCase{{50, 50, 50}, 155, {52, 52, 51}},
                             ExpandCase{{50, 50, 50}, 150, {50, 50, 50}},
                             // a narrow window never makes a width negative
                             ExpandCase{{5, 100, 100}, 60, {0, 52, 52}}));

// The same text is put in a fixed and a normal row, so any difference in extent comes from the
// header's font. The check allows equal widths, since a bold face need not be wider.
TEST(GridModel, ExtentGrowsForHeaderWeightAndImage)
{
    CGridCtrl grid(2, 1, 1);
    grid.SetItemText(0, 0, "Heading text");
    grid.SetItemText(1, 0, "Heading text");
    const QSize header = grid.GetCellExtent(0, 0), normal = grid.GetCellExtent(1, 0);
    EXPECT_GE(header.width(), normal.width());
    EXPECT_EQ(normal.height(), QFontMetrics(grid.GetFont()).height() + 2 * grid.GetMargin());

    CGridImageList images(QSize(12, 40));
    images.Add(QPixmap(12, 40));
    grid.SetImageList(&images);
    grid.SetItemImage(1, 0, 0);
    const QSize withImage = grid.GetCellExtent(1, 0);
    // An image adds its width plus one pixel, 12 + 1. The height is the larger of text and image,
    // here 40 + 1.
    EXPECT_EQ(withImage.width(), normal.width() + 13);
    EXPECT_EQ(withImage.height(), 41);

    EXPECT_TRUE(grid.AutoSizeColumn(0));
    EXPECT_EQ(grid.GetColumnWidth(0), std::max(header.width(), withImage.width()));
    EXPECT_FALSE(grid.AutoSizeColumn(1));
    EXPECT_FALSE(grid.AutoSizeRow(-1));
}

// Widths are measured once per text and font: a refill of the same texts
// measures none again; another font measures them anew.
TEST(GridModel, TextWidthsAreMeasuredOncePerFont)
{
    // The 150 cells share 40 distinct texts, so measuring per cell would exceed the limit checked
    // below.
    CGridCtrl grid(50, 3, 1);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetItemText(r, c, QStringLiteral("text %1").arg((r * 3 + c) % 40));
    grid.AutoSize();
    const int measured = grid.TextsMeasured();
    EXPECT_LE(measured, 2 * 40);  // the fixed row's bold font, the others' plain
    const int width = grid.GetColumnWidth(1);
    // Writes each text back unchanged; the stored widths must outlive the rewrite, so the counter
    // stays where it was.
    for (int r = 1; r < 50; ++r)
        grid.SetItemText(r, 1, grid.GetItemText(r, 1));
    grid.AutoSize();
    EXPECT_EQ(grid.TextsMeasured(), measured);
    EXPECT_EQ(grid.GetColumnWidth(1), width);
    QFont bigger = grid.font();
    bigger.setPointSize(bigger.pointSize() * 2);
    grid.SetFont(bigger);
    grid.AutoSize();
    EXPECT_GT(grid.TextsMeasured(), measured);
    EXPECT_GT(grid.GetColumnWidth(1), width);
}

// A column is as wide as its widest cell measured on its own, whichever texts
// it holds, though sizing it measures only the texts that may be the widest.
struct WidestCase
{
    const char* name;
    // Called with row plus column, so neighbouring columns hold shifted texts and the argument
    // runs up to rows + 1.
    std::function<QString(int)> text;  // the text of row r
    int rows;
};

class GridWidest : public ::testing::TestWithParam<WidestCase>
{};

// Compares the two sizing calls, AutoSize and AutoSizeColumn, with a plain maximum over
// GetCellExtent of every cell, at two font sizes.
TEST_P(GridWidest, ColumnsAreAsWideAsTheirWidestCell)
{
    const WidestCase& c = GetParam();
    for (const double scale : {1.0, 1.5}) {
        CGridCtrl grid(c.rows, 3, 1, nullptr);
        grid.SetFixedColumnCount(1);
        QFont font = grid.GetFont();
        font.setPointSizeF(font.pointSizeF() * scale);
        grid.SetFont(font);
        CGridImageList images(QSize(9, 9));
        images.Add(QPixmap(9, 9));
        grid.SetImageList(&images);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < 3; ++col) {
                grid.SetItemText(r, col, c.text(r + col));
                // Images sit only in every third row of the last column, so its widest cell may be
                // one with a shorter text plus an image.
                if (col == 2 && r % 3 == 0)
                    grid.SetItemImage(r, col, 0);
            }
        grid.AutoSize();
        // Copied now, because the AutoSizeColumn calls below overwrite the widths that AutoSize
        // chose.
        std::vector<int> sized;
        for (int col = 0; col < 3; ++col)
            sized.push_back(grid.GetColumnWidth(col));
        std::vector<int> widest(3, 0);
        for (int col = 0; col < 3; ++col) {
            for (int r = 0; r < c.rows; ++r)
                widest[size_t(col)] = std::max(widest[size_t(col)], grid.GetCellExtent(r, col).width());
            ASSERT_TRUE(grid.AutoSizeColumn(col));
            EXPECT_EQ(grid.GetColumnWidth(col), widest[size_t(col)]) << c.name << " column " << col;
        }
        EXPECT_EQ(sized, widest) << c.name << " at x" << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GridWidest,
    ::testing::Values(
        WidestCase{"numbered", [](int r) { return QStringLiteral("Stand %1").arg(r); }, 1200},
        WidestCase{"narrow and wide letters",
                   [](int r) {
                       // More characters do not mean more width: twelve narrow letters stand
                       // against five wide ones, and pairs such as AV may be kerned closer
                       // together.
                       static const char* const t[] = {"iiiiiiiiiiii", "WWWWW", "Wi", "lllllllllllllll",
                                                       "MMMM MMM", "AVAVAVAV", "To Ty Yo", "office ffi fl"};
                       return QString::fromLatin1(t[r % 8]);
                   },
                   40},
        WidestCase{"beyond Latin-1",
                   [](int r) {
                       // Combining accents take a code unit each without adding a visible letter,
                       // so string length says little about width; the empty text is covered too.
                       static const char16_t* const t[] = {u"森林 forest", u"e\u0301e\u0301e\u0301e\u0301",
                                                          u"Érable à sucre", u"\u0645\u0631\u062d\u0628\u0627",
                                                          u"plain", u"tab\there", u""};
                       return QString::fromUtf16(t[r % 7]);
                   },
                   30},
        WidestCase{"one text in many rows", [](int r) { return r % 2 ? QStringLiteral("Northern hardwoods") : QString(); },
                   500}));

// Sizing a column of numbered names measures a few of them, not every row.
TEST(GridModel, SizingMeasuresOnlyTheTextsThatMayBeWidest)
{
    // The names differ only in their digits, so a few candidates are enough to settle the width of
    // 2001 rows.
    CGridCtrl grid(2001, 2, 1);
    for (int r = 0; r < 2001; ++r)
        grid.SetItemText(r, 0, QStringLiteral("Generated %1").arg(r));
    grid.AutoSize();
    EXPECT_LT(grid.TextsMeasured(), 100);
}

// A column of fixed cells in one font looks that font's widths up once, not
// once a row.
TEST(GridModel, SizingAFixedColumnLooksItsFontUpOnce)
{
    CGridCtrl grid(200, 2, 1);
    grid.SetFixedColumnCount(1);
    for (int r = 0; r < 200; ++r)
        grid.SetItemText(r, 0, QStringLiteral("Stand %1").arg(r));
    // Read after the texts are set, so the difference counts only the lookups made by the one
    // AutoSizeColumn call.
    const int before = grid.FontLookups();
    grid.AutoSizeColumn(0);
    EXPECT_LE(grid.FontLookups() - before, 2);
}

TEST(GridModel, GeometryFollowsTheScrollPosition)
{
    CGridCtrl grid(100, 4, 1);
    grid.SetFixedColumnCount(1);
    grid.setFrameStyle(QFrame::NoFrame);
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.resize(300, 210);
    for (int r = 0; r < 100; ++r)
        grid.SetRowHeight(r, 20);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 50);
    // Row heights and column widths are set first, so that the scroll ranges are worked out from
    // the final sizes.
    grid.ResetScrollBars();

    QRect rect;
    ASSERT_TRUE(grid.GetCellRect(3, 2, &rect));
    // Two columns of 50 lie to the left and three rows of 20 above, giving the corner (100, 60).
    EXPECT_EQ(rect, QRect(100, 60, 50, 20));
    EXPECT_EQ(grid.GetCellFromPt(QPoint(120, 65)), CCellID(3, 2));
    EXPECT_EQ(grid.GetCellFromPt(QPoint(10, 5)), CCellID(0, 0));
    // With false as second argument, a point over a fixed cell counts as no cell.
    EXPECT_EQ(grid.GetCellFromPt(QPoint(10, 5), false), CCellID(-1, -1));
    EXPECT_EQ(grid.GetCellFromPt(QPoint(250, 5)).col, -1);  // right of the last column

    // one line down: row 1 scrolls out, row 2 follows the fixed row
    grid.OnVScroll(CGridCtrl::SB_LINEDOWN);
    EXPECT_EQ(grid.GetTopleftNonFixedCell(), CCellID(2, 1));
    EXPECT_FALSE(grid.GetCellRect(1, 2, &rect));
    ASSERT_TRUE(grid.GetCellRect(3, 2, &rect));
    // The fixed row takes 0 to 19 and row 2 takes 20 to 39, so row 3 starts at 40.
    EXPECT_EQ(rect.top(), 40);
    EXPECT_FALSE(grid.IsCellVisible(1, 1));
    EXPECT_TRUE(grid.IsCellVisible(0, 1));
    // Row 11 starts at 20 + 9 * 20 = 200 and shows its upper 10 pixels, which is enough to count
    // as visible; row 12 would start at 220, below the view.
    EXPECT_TRUE(grid.IsCellVisible(11, 3));
    EXPECT_FALSE(grid.IsCellVisible(12, 3));
    // rows 2..11: the 11th only partly fits in 210 pixels
    EXPECT_EQ(grid.GetVisibleNonFixedCellRange(), CCellBlock(2, 1, 11, 3));
    // Only cells wholly in view count here, so the range ends at row 10, whose lower edge is at
    // 200.
    EXPECT_EQ(grid.GetUnobstructedNonFixedCellRange(), CCellBlock(2, 1, 10, 3));
}

}  // namespace
