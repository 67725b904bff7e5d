/*
 * Checks the numeric grid from the outside: a call changes a small grid and the getters read the
 * result back. A cell holds a number beside its text, and the two may differ, so many tests look
 * at both. Two tables of cases drive the parameterised suites, one for formatting a number into a
 * cell and one for the static statistics function. The plain tests cover statistics written into
 * cells, percentages, colours, transposing and copying. No grid is shared between tests, so their
 * order does not matter.
 */
#include "grid/GridCtrlPlus.h"

#include "CaseNames.h"
#include "TestUtil.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One row of the formatting table: the number goes in through the format, and the cell must then
// show exactly this text.
struct ValueCase
{
    const char* format;
    double value;
    bool separators;
    const char* text;
};

void PrintTo(const ValueCase& c, std::ostream* os)
{
    // The shortest form of a double takes at most 24 characters, so 32 are enough. The call writes
    // no terminating zero, which is why the view below is built from the end pointer.
    char value[32];
    const auto end = std::to_chars(value, value + sizeof value, c.value).ptr;
    *os << c.format << " " << std::string_view(value, size_t(end - value))
        << (c.separators ? " grouped" : "") << " to ";
    PrintCaseText(c.text, os);
}

class GridValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GridValue, FormatsRightAlignsAndGroupsThousands)
{
    const ValueCase& c = GetParam();
    CGridCtrlPlus grid(1, 1, 0);
    // The cell starts centred and single-line, so the check for plain right alignment below shows
    // that setting a value replaces the whole format instead of adding a flag to it.
    grid.SetItemFormat(0, 0, GridFormat::Center | GridFormat::SingleLine);
    grid.SetThousandsSeparators(c.separators);
    ASSERT_TRUE(grid.SetItemValue(0, 0, c.format, c.value));
    EXPECT_EQ(grid.GetItemText(0, 0), QString::fromLatin1(c.text));
    EXPECT_EQ(grid.GetItemFormat(0, 0), GridFormat::Right);
    double stored = 0;
    ASSERT_TRUE(grid.GetItemValue(0, 0, &stored));
    // An exact comparison is right here, because the number must come back as given and not as
    // parsed from the rounded or grouped text. In the "%d" case the text is empty and the 3 is
    // still stored.
    EXPECT_EQ(stored, c.value);
}

// Grouping comes after formatting: "%8.0f" pads 12345 to eight characters with three spaces, and
// the added comma makes it nine. The -100 case guards against a comma straight after the sign, and
// 999 and 1000 lie on either side of the first separator.
INSTANTIATE_TEST_SUITE_P(Cases, GridValue,
                         ::testing::Values(ValueCase{"%0.1f", 1234567.5, true, "1,234,567.5"},
                                           ValueCase{"%0.1f", -123456, true, "-123,456.0"},
                                           ValueCase{"%0.2f", 1234.5, true, "1,234.50"},
                                           ValueCase{"%0.0f", 999, true, "999"},
                                           ValueCase{"%0.0f", 1000, true, "1,000"},
                                           ValueCase{"%0.0f", -100, true, "-100"},
                                           ValueCase{"%0.2f", 1234.5, false, "1234.50"},
                                           ValueCase{"%8.0f", 12345, true, "   12,345"},
                                           ValueCase{"%d", 3, true, ""}));

TEST(GridPlus, EmptyFormatChangesOnlyTheNumber)
{
    CGridCtrlPlus grid(2, 2, 0);
    grid.SetItemText(1, 1, "old");
    // With an empty format the number 4.25 goes in, while the old text and the format of 0 stay as
    // they were.
    EXPECT_TRUE(grid.SetItemValue(1, 1, "", 4.25));
    EXPECT_EQ(grid.GetItemText(1, 1), "old");
    EXPECT_EQ(grid.GetItemFormat(1, 1), 0u);
    // The sum starts from the stored number, not from the text "old": 4.25 + 0.5 = 4.75. The
    // format given here then replaces the text.
    EXPECT_TRUE(grid.AddToItemValue(1, 1, "%0.2f", 0.5));
    EXPECT_EQ(grid.GetItemText(1, 1), "4.75");
    // A cell that never had a number counts as 0, so adding 3 gives 3.
    EXPECT_TRUE(grid.AddToItemValue(0, 0, "%0.0f", 3));
    EXPECT_EQ(grid.GetItemText(0, 0), "3");
    // Row 2 lies just past the last row of a 2 x 2 grid, and the call reports that by returning
    // false.
    EXPECT_FALSE(grid.SetItemValue(2, 0, "%f", 1));
}

TEST(GridPlus, NumbersNeverFollowTheUserLocale)
{
    CommaLocale comma;
    CGridCtrlPlus grid(1, 1, 0);
    grid.SetThousandsSeparators(true);
    // The comma has to remain the thousands separator and the point the decimal sign, whatever
    // locale is in force: 12345.5 becomes 12,345.50.
    grid.SetItemValue(0, 0, "%0.2f", 12345.5);
    EXPECT_EQ(grid.GetItemText(0, 0), "12,345.50");
}

struct StatCase
{
    const char* keyword;
    std::vector<double> values;
    double want;
};

void PrintTo(const StatCase& c, std::ostream* os)
{
    PrintCaseText(c.keyword, os);
    *os << " of " << ::testing::PrintToString(c.values);
}

class GridStatistic : public ::testing::TestWithParam<StatCase> {};

TEST_P(GridStatistic, KeywordPicksTheStatistic)
{
    const StatCase& c = GetParam();
    const QList<double> values(c.values.begin(), c.values.end());
    // The function is static and takes plain numbers, so the arithmetic is tested without a grid
    // or any cell.
    const double got = CGridCtrlPlus::ComputeStatistic(QString::fromLatin1(c.keyword), values);
    EXPECT_FALSE(std::isnan(got));
    EXPECT_NEAR(got, c.want, 1e-9) << c.keyword;
}

// The variance divides by n - 1: for 1, 2, 3, 4 the mean is 2.5, the squared deviations add up to
// 5, and 5 / 3 results. The standard error divides that by n = 4 before taking the root, and the
// coefficient of variation is 100 times the deviation over the mean, about 51.6. Keywords match in
// any of the listed spellings, and an unknown one such as "median" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridStatistic,
    ::testing::Values(
        StatCase{"Total", {1, 2, 3, 4}, 10}, StatCase{"sum", {1.5, 2.5}, 4},
        StatCase{"Average", {1, 2, 3, 4}, 2.5}, StatCase{"avg", {2, 4}, 3},
        StatCase{"mean", {2, 4}, 3}, StatCase{"Minimum", {3, -1, 2}, -1},
        StatCase{"Maximum", {3, -1, 2}, 3},
        StatCase{"min and max", {3, -1, 2}, -1},  // "min" is tested first
        StatCase{"var", {1, 2, 3, 4}, 5.0 / 3}, StatCase{"covar", {1, 2, 3, 4}, 5.0 / 3},
        StatCase{"Std. Dev.", {1, 2, 3, 4}, std::sqrt(5.0 / 3)},
        StatCase{"Standard Deviation", {2, 4, 4, 4, 5, 5, 7, 9}, std::sqrt(32.0 / 7)},
        StatCase{"Standard Error", {1, 2, 3, 4}, std::sqrt(5.0 / 3 / 4)},
        StatCase{"std err", {1, 2, 3, 4}, std::sqrt(5.0 / 3 / 4)},
        StatCase{"Coef. of Var.", {1, 2, 3, 4}, 100 * std::sqrt(5.0 / 3) / 2.5},
        StatCase{"median", {1, 2, 3}, 0}, StatCase{"sum", {}, 0},
        // one value: no spread
        StatCase{"var", {7}, 0}, StatCase{"Std. Dev.", {7}, 0}, StatCase{"Standard Error", {7}, 0},
        StatCase{"Coef. of Var.", {7}, 0},
        // equal values: rounding must not make the variance negative
        StatCase{"var", {1.3, 1.3, 1.3}, 0}, StatCase{"Std. Dev.", {1.3, 1.3, 1.3}, 0},
        StatCase{"Standard Error", {0.7, 0.7, 0.7, 0.7, 0.7}, 0},
        // mean 0: no coefficient of variation
        StatCase{"Coef. of Var.", {-1, 1}, 0}));

TEST(GridPlus, ColumnStatisticCountsMissingNumbersAsZero)
{
    CGridCtrlPlus grid(5, 2, 1);
    grid.SetItemValue(1, 1, "%0.0f", 3);
    grid.SetItemText(2, 1, "no number");
    grid.SetItemValue(3, 1, "%0.0f", 6);
    // The arguments are the column, the first and last row and the target row. Row 2 holds text
    // only, yet it counts in the divisor: (3 + 0 + 6) / 3 = 3. Leaving it out would give 4.5.
    EXPECT_DOUBLE_EQ(grid.ColumnStatistic("mean", 1, 1, 3, 4, "%0.1f"), 3.0);
    EXPECT_EQ(grid.GetItemText(4, 1), "3.0");
    // bounds
    EXPECT_EQ(grid.ColumnStatistic("sum", 1, -1, 3, 4, "%0.1f"), 0.0);
    // Column 2 and, in the next check, row 5 are each one past the end, so an off-by-one in the
    // range test would show here.
    EXPECT_EQ(grid.ColumnStatistic("sum", 2, 1, 3, 4, "%0.1f"), 0.0);
    EXPECT_EQ(grid.ColumnStatistic("sum", 1, 1, 5, 4, "%0.1f"), 0.0);
    // a target outside the grid writes nothing
    EXPECT_DOUBLE_EQ(grid.ColumnStatistic("sum", 1, 1, 3, 9, "%0.1f"), 9.0);
}

TEST(GridPlus, RowStatisticWritesEachColumnAndReturnsTheBlock)
{
    CGridCtrlPlus grid(4, 3, 1);
    grid.SetFixedColumnCount(1);
    grid.SetItemValue(1, 1, "%0.0f", 1);
    grid.SetItemValue(2, 1, "%0.0f", 2);
    grid.SetItemValue(1, 2, "%0.0f", 10);
    grid.SetItemValue(2, 2, "%0.0f", 20);
    // Columns 1 to 2 come first in the arguments, then rows 1 to 2, then the target row. Each
    // column gets its own sum, 3 and 30, while the return value covers all four cells: 1 + 2 + 10
    // + 20 = 33.
    EXPECT_DOUBLE_EQ(grid.RowStatistic("Total", 1, 2, 1, 2, 3, "%0.2f"), 33.0);
    EXPECT_EQ(grid.GetItemText(3, 1), "3.00");
    EXPECT_EQ(grid.GetItemText(3, 2), "30.00");
    EXPECT_EQ(grid.RowStatistic("Total", 1, 3, 1, 2, 3, "%0.2f"), 0.0);
    // the same cells without the block's statistic
    grid.ColumnStatistics("mean", 1, 2, 1, 2, 3, "%0.1f");
    EXPECT_EQ(grid.GetItemText(3, 1), "1.5");
    EXPECT_EQ(grid.GetItemText(3, 2), "15.0");
    // Column 3 does not exist, and the whole call is refused: even the valid column 1 keeps its
    // mean of 1.5 instead of getting the sum 3.0.
    grid.ColumnStatistics("sum", 1, 3, 1, 2, 3, "%0.1f");
    EXPECT_EQ(grid.GetItemText(3, 1), "1.5");
}

TEST(GridPlus, PercentOfTotal)
{
    CGridCtrlPlus grid(4, 2, 1);
    grid.SetItemValue(1, 0, "", 1);
    grid.SetItemValue(2, 0, "", 3);
    // The target column comes before the source column. The total over rows 1 to 3 is 1 + 3 + 0 =
    // 4, so the shares are 25, 75 and, for the row without a number, 0.
    EXPECT_TRUE(grid.ColumnPercentOfTotal(1, 0, 1, 3, "%0.2f"));
    EXPECT_EQ(grid.GetItemText(1, 1), "25.00");
    EXPECT_EQ(grid.GetItemText(2, 1), "75.00");
    EXPECT_EQ(grid.GetItemText(3, 1), "0.00");

    CGridCtrlPlus zero(3, 2, 0);
    zero.SetItemValue(0, 0, "", 0);
    // A total of 0 must not lead to a division by zero: the call still succeeds and each row gets
    // 0.
    EXPECT_TRUE(zero.ColumnPercentOfTotal(1, 0, 0, 2, "%0.1f"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(zero.GetItemText(r, 1), "0.0");
    EXPECT_FALSE(zero.ColumnPercentOfTotal(2, 0, 0, 2, "%0.1f"));
    EXPECT_FALSE(zero.ColumnPercentOfTotal(1, 0, 0, 3, "%0.1f"));
}

TEST(GridPlus, RowColumnColoursAndEditability)
{
    CGridCtrlPlus grid(3, 3, 1);
    grid.SetFixedBkColor(ColorRef(200, 200, 200));
    grid.SetTextBkColor(ColorRef(255, 255, 255));
    grid.SetRowBkColor(1, ColorRef(1, 1, 1));
    // Row 1 and column 2 cross at cell (1, 2), where the later call wins.
    grid.SetColumnBkColor(2, ColorRef(2, 2, 2));
    grid.SetRowTextRed(2);
    EXPECT_EQ(grid.GetItemBkColour(1, 0), ColorRef(1, 1, 1));
    EXPECT_EQ(grid.GetItemBkColour(1, 2), ColorRef(2, 2, 2));
    EXPECT_EQ(grid.GetItemBkColour(2, 1), CLR_DEFAULT);
    // A colour value keeps red in its lowest byte, so pure red is 0x0000FF. The check before this
    // one shows that red text leaves the background at its default.
    EXPECT_EQ(grid.GetItemFgColour(2, 1), 0x0000FFu);

    grid.SetItemEditable(1, 1, false);
    EXPECT_TRUE(grid.GetItemState(1, 1) & GridState::ReadOnly);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), ColorRef(200, 200, 200));
    // Making the cell editable again gives it the text background, not the row colour it had
    // before it was locked.
    grid.SetItemEditable(1, 1, true);
    EXPECT_FALSE(grid.GetItemState(1, 1) & GridState::ReadOnly);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), ColorRef(255, 255, 255));
    grid.SetEditable(false);
    // While the grid as a whole is not editable, a cell marked editable still gets the fixed
    // background.
    grid.SetItemEditable(2, 2, true);
    EXPECT_EQ(grid.GetItemBkColour(2, 2), ColorRef(200, 200, 200));
}

TEST(GridPlus, AppendRowAndColumn)
{
    CGridCtrlPlus grid;
    // Each append returns the index of the new row or column, and columns may be added while there
    // are no rows yet.
    EXPECT_EQ(grid.AppendColumn(), 0);
    EXPECT_EQ(grid.AppendColumn(), 1);
    EXPECT_EQ(grid.AppendRow(), 0);
    EXPECT_EQ(grid.AppendRow(), 1);
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 2);
}

TEST(GridPlus, TransposeMovesCellsNumbersAndSizesWithoutGhostState)
{
    CGridCtrlPlus grid(3, 2, 1);
    grid.SetItemText(0, 0, "corner");
    grid.SetItemText(0, 1, "head");
    grid.SetItemValue(1, 1, "%0.1f", 1.5);
    grid.SetItemValue(2, 1, "%0.1f", 2.5);
    grid.SetItemFormat(2, 0, GridFormat::Center);
    grid.SetColumnWidth(1, 70);
    grid.SetRowHeight(2, 33);
    // Focus and selection are set on purpose, so that flags left behind in the moved cells would
    // be found below.
    grid.SetFocusCell(2, 1);
    grid.SetSelectedRange(1, 1, 2, 1);

    EXPECT_TRUE(grid.Transpose());
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColumnCount(), 3);
    // The one fixed row turns into one fixed column. Cell (r, c) moves to (c, r), so the 2.5 from
    // (2, 1) is found at (1, 2), and column width 70 becomes the height of row 1.
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 1);
    EXPECT_EQ(grid.GetItemText(1, 0), "head");
    EXPECT_EQ(grid.GetItemText(1, 2), "2.5");
    double v = 0;
    ASSERT_TRUE(grid.GetItemValue(1, 1, &v));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(grid.GetItemFormat(0, 2), GridFormat::Center);
    EXPECT_EQ(grid.GetItemFormat(1, 2), GridFormat::Right);
    EXPECT_EQ(grid.GetRowHeight(1), 70);
    EXPECT_EQ(grid.GetColumnWidth(2), 33);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.GetItemState(r, c) & (GridState::Focused | GridState::Selected), 0u);
    EXPECT_EQ(grid.GetFocusCell(), CCellID());
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));
}

TEST(GridPlus, CopyFromCopiesCellsAndOptionsButNotFocusOrSelection)
{
    CGridCtrlPlus source(3, 3, 1);
    source.SetFixedColumnCount(1);
    source.SetItemText(1, 1, "a");
    source.SetItemValue(2, 2, "%0.3f", 0.125);
    source.SetItemData(1, 0, 42);
    source.SetItemFormat(2, 1, GridFormat::Right);
    source.SetColumnWidth(2, 91);
    source.SetRowHeight(1, 19);
    source.SetCopyWithHeaders(true);
    source.SetTitleLine("title");
    source.SetEditable(false);
    source.SetGridLines(CGridCtrl::GVL_HORZ);
    source.SetFixedBkColor(ColorRef(7, 8, 9));
    source.SetFocusCell(1, 1);
    source.SetSelectedRange(1, 1, 2, 2);
    source.SetModified();

    // The target is smaller than the source and already has content, so the copy must take over
    // the dimensions as well as the cells.
    CGridCtrlPlus copy(1, 1, 0);
    copy.SetItemText(0, 0, "gone");
    EXPECT_TRUE(copy.CopyFrom(&source));
    // A null source is refused, and the checks that follow show that the cells copied before it
    // are still there.
    EXPECT_FALSE(copy.CopyFrom(nullptr));
    EXPECT_EQ(copy.GetRowCount(), 3);
    EXPECT_EQ(copy.GetFixedColumnCount(), 1);
    EXPECT_EQ(copy.GetItemText(1, 1), "a");
    EXPECT_EQ(copy.GetItemText(2, 2), "0.125");
    EXPECT_EQ(copy.GetItemData(1, 0), 42u);
    EXPECT_EQ(copy.GetItemFormat(2, 1), GridFormat::Right);
    EXPECT_EQ(copy.GetColumnWidth(2), 91);
    EXPECT_EQ(copy.GetRowHeight(1), 19);
    EXPECT_TRUE(copy.GetCopyWithHeaders());
    EXPECT_EQ(copy.GetTitleLine(), "title");
    EXPECT_FALSE(copy.IsEditable());
    EXPECT_EQ(copy.GetGridLines(), CGridCtrl::GVL_HORZ);
    EXPECT_EQ(copy.GetFixedBkColor(), ColorRef(7, 8, 9));
    // The source was marked as modified, but that flag describes its own edits and does not travel
    // with the copy.
    EXPECT_FALSE(copy.GetModified());
    EXPECT_EQ(copy.GetFocusCell(), CCellID());
    EXPECT_EQ(copy.GetItemState(1, 1), 0u);
    EXPECT_FALSE(copy.IsValid(copy.GetSelectedCellRange()));
    // the copy is independent of its source
    source.SetItemText(1, 1, "changed");
    EXPECT_EQ(copy.GetItemText(1, 1), "a");
}

}  // namespace
