// The one conversion of entering values: every cell type crossed with the
// column kinds, read as a spreadsheet shows it or marked with its reason.

#include "model/CellValue.h"
#include "model/YesNo.h"

#include "tests/common/CaseNames.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

// A row pins two results apart from each other, because a marked value can still have a reading:
// "12abc" in a count column is NotANumber and reads as 12, while "2.5" in a rank column is a
// Fraction and reads as an empty cell. The rows hold plain pointers to string literals, which live
// as long as the program.
struct Case
{
    const char* name;
    ValueKind kind;
    CellInput input;
    ValueProblem problem;
    const char* reading;  // ReadingText()
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

CellInput text(const char* t)
{
    return CellInput::FromText(QString::fromUtf8(t));
}
// The second argument is the text the spreadsheet shows. Left empty, a text column has to make its
// text from the number, as in TextNumberWithoutShown, where 0.25 gives "0.25"; given, it also
// shows that "50%" does not change how a count judges the stored 0.5.
CellInput number(double v, const char* shown = "")
{
    return {CellType::Number, QString::fromUtf8(shown), v};
}
// The stored text is "-1" or "0" and the number 1 or 0, yet a text column is expected to give TRUE
// or FALSE and a count column to refuse both. The type therefore has to be looked at before the
// text or the number.
CellInput boolean(bool v)
{
    return {CellType::Boolean, v ? QStringLiteral("-1") : QStringLiteral("0"), v ? 1.0 : 0.0};
}
// The number beside the error text is 0, a valid count. CountError expects ErrorValue and an empty
// cell, so that 0 must not be taken for a zero somebody entered.
CellInput error(const char* t)
{
    return {CellType::Error, QString::fromUtf8(t), 0};
}
// Each date cell carries the same number whatever text it shows. 45000 is whole and within the
// range of a count, so CountDate passes only when the cell's type decides and not its number.
CellInput date(const char* shown)
{
    return {CellType::Date, QString::fromUtf8(shown), 45000};
}
// A default-made input stands for a cell with nothing in it: number columns read it as plain and
// empty, and ReadYesNo takes it as a known no.
const CellInput kEmpty{};
// Its text is empty and its number 0, so only the type tells it from an empty cell or a zero. It
// has to be marked, while kEmpty is plain.
const CellInput kNoResult{CellType::FormulaWithoutValue, QString(), 0};

using K = ValueKind;
using P = ValueProblem;

// Rounding to 15 significant digits comes before the test for a whole number: 7.000000000000001
// has 16 digits and becomes 7, but 7.00000000000001 has 15 and stays a fraction. In whole-number
// columns a point followed by groups of exactly three digits is ambiguous, so "1.500" is marked
// while "12.00" and "1.0000" are plain; plot sizes, diameters and probabilities take "1.000" or
// "0.125" as decimals. Numbers above 1 in a probability column are percentages, except that
// 1.0000000000000002 first rounds to 1 and so stays 1 and does not become 0.01.
const Case kCases[] = {
    // Counts
    {"CountPlain", K::Count, text(" 12 "), P::None, "12"},
    {"CountNumberCell", K::Count, number(7), P::None, "7"},
    // A stored number is read as shown, at 15 significant digits.
    {"CountComputedWhole", K::Count, number(0.07 * 100, "7"), P::None, "7"},
    {"CountJustBelowWhole", K::Count, number(6.999999999999999), P::None, "7"},
    {"CountComputedWholeNotShown", K::Count, number(7.000000000000001), P::None, "7"},
    {"CountZero", K::Count, number(0), P::None, "0"},
    {"CountFractionAt15Digits", K::Count, number(7.00000000000001), P::Fraction, "an empty cell"},
    {"CountLargest", K::Count, number(2147483647), P::None, "2147483647"},
    {"CountPastLargest", K::Count, number(2147483648.0), P::OutOfRange, "an empty cell"},
    {"CountWholeDecimalText", K::Count, text("12.0"), P::None, "12"},
    // Texts of more than 15 significant digits are judged as stored numbers
    // are, at 15: what a spreadsheet writes out of 0.07*100 is the 7 it shows.
    {"CountSixteenDigitsText", K::Count, text("7.000000000000001"), P::None, "7"},
    {"CountSeventeenDigitsText", K::Count, text("6.9999999999999999"), P::None, "7"},
    {"CountFractionAt15DigitsText", K::Count, text("7.00000000000001"), P::Fraction, "an empty cell"},
    {"CountSeventeenDigitsFractionText", K::Count, text("7.0000000000000100"), P::Fraction, "an empty cell"},
    {"CountEmpty", K::Count, kEmpty, P::None, "an empty cell"},
    {"CountBlankText", K::Count, text("  "), P::None, "an empty cell"},
    {"CountNoBreakSpace", K::Count, text("12\u00a0"), P::None, "12"},
    {"CountLetterAfter", K::Count, text("12\u00e9"), P::NotANumber, "12"},
    {"CountTrailingText", K::Count, text("12abc"), P::NotANumber, "12"},
    {"CountDecimalComma", K::Count, text("0,5"), P::AmbiguousSeparator, "0"},
    {"CountGrouping", K::Count, text("1,000"), P::AmbiguousSeparator, "1"},
    {"CountPointGrouping", K::Count, text("1.500"), P::AmbiguousSeparator, "1"},
    {"CountPointThousand", K::Count, text("1.000"), P::AmbiguousSeparator, "1"},
    {"CountPointGroupingOfTwelve", K::Count, text("12.500"), P::AmbiguousSeparator, "12"},
    {"CountPointMillion", K::Count, text("1.000.000"), P::AmbiguousSeparator, "1"},
    {"CountFourDecimals", K::Count, text("1.0000"), P::None, "1"},
    {"CountTwoDecimals", K::Count, text("12.00"), P::None, "12"},
    {"CountGroupingWithPoint", K::Count, text("1,000.0"), P::AmbiguousSeparator, "1"},
    {"CountExponentText", K::Count, text("1e2"), P::Exponent, "1"},
    {"CountFractionCell", K::Count, number(2.7), P::Fraction, "an empty cell"},
    {"CountPercentCell", K::Count, number(0.5, "50%"), P::Fraction, "an empty cell"},
    {"CountTinyCell", K::Count, number(1e-11, "1E-11"), P::Fraction, "an empty cell"},
    {"CountNegative", K::Count, number(-3), P::Negative, "0"},
    {"CountNegativeText", K::Count, text("-3"), P::Negative, "0"},
    {"CountTooLarge", K::Count, number(99999999999.0), P::OutOfRange, "an empty cell"},
    {"CountTenDigitsText", K::Count, text("3668683168"), P::OutOfRange, "an empty cell"},
    {"CountHugeText", K::Count, text("99999999999999999999999"), P::OutOfRange, "an empty cell"},
    {"CountTrue", K::Count, boolean(true), P::Boolean, "an empty cell"},
    {"CountFalse", K::Count, boolean(false), P::Boolean, "an empty cell"},
    {"CountError", K::Count, error("#N/A"), P::ErrorValue, "an empty cell"},
    {"CountDate", K::Count, date("2-Jan"), P::Date, "an empty cell"},
    {"CountFormulaWithoutValue", K::Count, kNoResult, P::FormulaWithoutValue, "an empty cell"},
    // Indexes
    {"IndexPlain", K::Index, text("8"), P::None, "8"},
    {"IndexNegative", K::Index, number(-1), P::None, "-1"},
    {"IndexLowest", K::Index, number(-2147483648.0), P::None, "-2147483648"},
    {"IndexPointGrouping", K::Index, text("-1.000"), P::AmbiguousSeparator, "-1"},
    {"IndexFraction", K::Index, number(8.9), P::Fraction, "an empty cell"},
    {"IndexTrue", K::Index, boolean(true), P::Boolean, "an empty cell"},
    {"IndexLetters", K::Index, text("x3"), P::NotANumber, "0"},
    // Ranks
    {"RankPlain", K::Rank, text("3"), P::None, "3"},
    {"RankTooHigh", K::Rank, text("9"), P::OutOfRange, "8"},
    {"RankHighest", K::Rank, number(8), P::None, "8"},
    {"RankLowest", K::Rank, text("0"), P::None, "0"},
    {"RankComputedWhole", K::Rank, number(0.1 * 3 * 10), P::None, "3"},
    {"RankPointGrouping", K::Rank, text("2.000"), P::AmbiguousSeparator, "2"},
    {"RankFraction", K::Rank, text("2.5"), P::Fraction, "an empty cell"},
    // Diameter lists
    {"ListOne", K::DiameterList, text(" 12.5 "), P::None, "12.5"},
    {"ListPlain", K::DiameterList, text("9.8, 12.7"), P::None, "9.8, 12.7"},
    {"ListNoBlank", K::DiameterList, text("9.8,12.7;4"), P::None, "9.8, 12.7, 4"},
    {"ListCommasOfWholes", K::DiameterList, text("10,12,14"), P::None, "10, 12, 14"},
    {"ListDecimalComma", K::DiameterList, text("0,5"), P::AmbiguousSeparator, "0, 5"},
    {"ListDecimalCommas", K::DiameterList, text("4,5; 6,5"), P::AmbiguousSeparator, "4, 5, 6, 5"},
    {"ListLetters", K::DiameterList, text("2x3"), P::NotANumber, "2, 3"},
    {"ListExponentText", K::DiameterList, text("1e3"), P::Exponent, "1, 3"},
    {"ListNegative", K::DiameterList, text("-4.5"), P::Negative, "4.5"},
    {"ListNumberCell", K::DiameterList, number(6.5), P::None, "6.5"},
    {"ListLargest", K::DiameterList, number(1000), P::None, "1000"},
    {"ListLargestText", K::DiameterList, text("999.5, 1000"), P::None, "999.5, 1000"},
    {"ListLargestAlone", K::DiameterList, text("1000"), P::None, "1000"},
    {"ListPastLargestText", K::DiameterList, text("1000.5"), P::OutOfRange, "an empty cell"},
    {"ListComputedLargest", K::DiameterList, number(1000.0000000000001), P::None, "1000"},
    {"ListPastLargest", K::DiameterList, number(1000.5), P::OutOfRange, "an empty cell"},
    {"ListPointOfThreeDecimals", K::DiameterList, text("1.000"), P::None, "1"},
    {"ListHugeCell", K::DiameterList, number(1e15, "1E+15"), P::OutOfRange, "an empty cell"},
    {"ListHugeText", K::DiameterList, text("99999999999999999999999"), P::OutOfRange, "an empty cell"},
    {"ListDate", K::DiameterList, date("5/1/2024"), P::Date, "an empty cell"},
    {"ListTrue", K::DiameterList, boolean(true), P::Boolean, "an empty cell"},
    // Plot sizes
    {"SizePlain", K::PlotSize, text("0.01"), P::None, "0.01"},
    {"SizeNumberCell", K::PlotSize, number(0.005), P::None, "0.005"},
    {"SizeZero", K::PlotSize, number(0), P::None, "an empty cell"},
    {"SizeNegative", K::PlotSize, number(-0.01), P::Negative, "an empty cell"},
    {"SizeDecimalComma", K::PlotSize, text("0,05"), P::AmbiguousSeparator, "an empty cell"},
    {"SizeGroupingWithPoint", K::PlotSize, text("1,000.5"), P::AmbiguousSeparator, "1"},
    {"SizePointOfThreeDecimals", K::PlotSize, text("1.000"), P::None, "1"},
    {"SizeHuge", K::PlotSize, number(1e308), P::None, "1e+308"},
    {"SizeInfinityText", K::PlotSize, text("inf"), P::NotANumber,
     "an empty cell"},
    {"SizeError", K::PlotSize, error("#DIV/0!"), P::ErrorValue, "an empty cell"},
    // Probabilities
    {"ProbabilityPlain", K::Probability, text("0.8"), P::None, "0.8"},
    {"ProbabilityPercent", K::Probability, text("80"), P::None, "0.8"},
    {"ProbabilityPercentSign", K::Probability, text("50%"), P::None, "0.5"},
    {"ProbabilityPercentSignAfterBlank", K::Probability, text("50 %"), P::None, "0.5"},
    {"ProbabilitySmallPercentSign", K::Probability, text("0.5%"), P::None, "0.005"},
    {"ProbabilityHundred", K::Probability, text("100"), P::None, "1"},
    {"ProbabilityHundredCell", K::Probability, number(100), P::None, "1"},
    {"ProbabilityHundredPercentSign", K::Probability, text("100%"), P::None, "1"},
    {"ProbabilityPastHundred", K::Probability, number(100.5), P::OutOfRange, "1"},
    {"ProbabilityOne", K::Probability, number(1), P::None, "1"},
    {"ProbabilityComputedOne", K::Probability, number(1.0000000000000002), P::None, "1"},
    {"ProbabilityComputedOnePercentCell", K::Probability, number(1.0000000000000002, "100%"), P::None, "1"},
    {"ProbabilityHundredPercentCell", K::Probability, number(1, "100%"), P::None, "1"},
    {"ProbabilityJustAboveHundredPercentSign", K::Probability, text("100.5%"), P::OutOfRange, "1"},
    {"ProbabilityZeroPercentSign", K::Probability, text("0%"), P::None, "0"},
    {"ProbabilityComputedHundred", K::Probability, number(100.00000000000001), P::None, "1"},
    {"ProbabilityPointOfThreeDecimals", K::Probability, text("0.125"), P::None, "0.125"},
    {"ProbabilityThirdSixteenDigits", K::Probability, text("0.3333333333333333"), P::None, "0.333333333333333"},
    {"ProbabilityThirdSeventeenDigits", K::Probability, text("0.33333333333333331"), P::None, "0.333333333333333"},
    {"ProbabilityComputedOneText", K::Probability, text("1.0000000000000002"), P::None, "1"},
    {"ProbabilityDecimalComma", K::Probability, text("0,5"), P::AmbiguousSeparator, "0"},
    {"ProbabilityExponent", K::Probability, text("1e3"), P::Exponent, "1"},
    {"ProbabilityTooLarge", K::Probability, text("150"), P::OutOfRange, "1"},
    {"ProbabilityNegative", K::Probability, text("-0.2"), P::Negative, "0"},
    {"ProbabilityHeading", K::Probability, text("TPA"), P::NotANumber, "0"},
    // Coefficients
    {"CoefficientNegative", K::Coefficient, text("-1.25"), P::None, "-1.25"},
    {"CoefficientTrailing", K::Coefficient, text("2.5x"), P::NotANumber, "2.5"},
    {"CoefficientSeventeenDigits", K::Coefficient, text("-1.2500000000000002"), P::None, "-1.25"},
    {"CoefficientLongText", K::Coefficient,
     text("2.5 and a note longer than a message shows, long enough for the bytes not to be widened as they are "
          "without a string"),
     P::NotANumber, "2.5"},
    // Texts: as the spreadsheet shows them
    {"TextPlain", K::Text, text("Oak & hickory"), P::None, "Oak & hickory"},
    {"TextAccented", K::Text, text("\u00c9rable rouge"), P::None, "\u00c9rable rouge"},
    {"TextTrue", K::Text, boolean(true), P::None, "TRUE"},
    {"TextFalse", K::Text, boolean(false), P::None, "FALSE"},
    {"TextNumber", K::Text, number(12, "12"), P::None, "12"},
    {"TextNumberWithoutShown", K::Text, number(0.25), P::None, "0.25"},
    {"TextDate", K::Text, date("2-Jan"), P::None, "2-Jan"},
    {"TextError", K::Text, error("#N/A"), P::None, "#N/A"},
};

// It holds no state, since each row becomes a test of its own with a fresh object. A failing row
// leaves the others to run and report.
class CellValueCases : public ::testing::TestWithParam<Case>
{
};

// Reads one row up to four times: from the cell, then for text rows from its UTF-8 bytes and its
// 8-bit bytes, and by the fast way wherever that accepts the bytes. The cell's result is the
// measure for the other ways, so a mistake they all share shows only in the first two checks.
TEST_P(CellValueCases, ReadsAsShownOrSaysWhy)
{
    const Case& c = GetParam();
    const CellValue v = ReadCellValue(c.kind, c.input);
    EXPECT_EQ(v.problem, c.problem);
    EXPECT_EQ(v.ReadingText(), QString::fromUtf8(c.reading));
    // Every value that is not plain has a reason to give.
    EXPECT_EQ(v.Plain(), ValueWarning(QString(), QStringLiteral("C"), c.kind, v).isEmpty());
    // ValueWarning and ValueRefusal have to agree with Plain() in both directions: a marked value
    // without a sentence would leave the user without a reason, and a plain value with one would
    // raise a false alarm.
    EXPECT_EQ(v.Plain(), ValueRefusal(c.kind, v).isEmpty());
    // A text read from its bytes, UTF-8 or 8-bit, reads as the text does.
    if (c.input.type != CellType::Text)
        return;
    // The 8-bit round encodes with toLatin1(), which holds the accented letters and the no-break
    // space of the table. A new text row has to stay within Latin-1, or this round would read a
    // different text from the one in the cell.
    for (const ByteEncoding e : {ByteEncoding::Utf8, ByteEncoding::Ansi}) {
        SCOPED_TRACE(e == ByteEncoding::Utf8 ? "UTF-8" : "8-bit");
        const QByteArray bytes = e == ByteEncoding::Utf8 ? c.input.text.toUtf8() : c.input.text.toLatin1();
        const CellValue b = ReadBytesValue(c.kind, bytes, e);
        EXPECT_EQ(b.problem, v.problem);
        // The fields are compared one by one because ReadingText() could hide a difference: an
        // empty value and one refused for its range both read as "an empty cell".
        EXPECT_EQ(b.empty, v.empty);
        EXPECT_EQ(b.number, v.number);
        EXPECT_EQ(b.list, v.list);
        EXPECT_EQ(b.text, v.text);
        EXPECT_EQ(b.shown, v.shown);
        // The fast way takes only a plain number, and reads it the same.
        double fast = 0;
        // A false return is no failure here, as the fast way may leave a text to the full reading.
        // PlainNumbersTakeTheFastWay is the test that makes it accept something.
        if (ReadPlainBytesNumber(c.kind, bytes, &fast)) {
            EXPECT_TRUE(v.Plain());
            // An empty cell is plain as well but has no number to give, so being plain is not
            // enough for the fast way to accept it.
            EXPECT_FALSE(v.empty);
            // A diameter column keeps its result in the list even for a single number, so "12.5"
            // has to match a list of one and not the number field.
            if (c.kind == ValueKind::DiameterList) {
                EXPECT_EQ(v.list, std::vector<double>{fast});
            } else {
                EXPECT_EQ(fast, v.number);
                // Minus zero and zero compare equal, so the check above would let a lost or added
                // sign pass. The sign bit is compared for that reason.
                EXPECT_EQ(std::signbit(fast), std::signbit(v.number));
            }
        }
    }
}

// Plain ASCII numbers of every kind take the fast way.
TEST(CellValue, PlainNumbersTakeTheFastWay)
{
    // The table test also passes when the fast way declines everything, so these rows require it
    // to accept one ordinary number for each numeric kind. The results are compared exactly: the
    // fast way has to give the same double as the literal.
    const struct
    {
        ValueKind kind;
        const char* bytes;
        double number;
    } cases[] = {{ValueKind::Count, "12", 12},         {ValueKind::Index, "-4", -4},
                 {ValueKind::Rank, "8", 8},            {ValueKind::DiameterList, "1.75", 1.75},
                 {ValueKind::PlotSize, "0.01", 0.01},  {ValueKind::Probability, "0.8", 0.8},
                 {ValueKind::Coefficient, "-0.5", -0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        double fast = 0;
        EXPECT_TRUE(ReadPlainBytesNumber(c.kind, c.bytes, &fast));
        EXPECT_EQ(fast, c.number);
    }
}

// GoogleTest builds the test names from Case::name. The names therefore have to be unique and made
// of letters, digits or underscores; a blank or a hyphen in a new row would be rejected when the
// tests are registered.
INSTANTIATE_TEST_SUITE_P(Table, CellValueCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the whole sentence: the place as handed in, the value as shown, the column, the reason for
// that kind, and what the program uses in its place. For "1,500" the reading stops at the comma,
// which gives 1.
TEST(CellValue, WarningNamesPlaceColumnValueAndReading)
{
    const ValueKind kind = ValueKind::Count;
    EXPECT_EQ(ValueWarning(QStringLiteral("Plots sheet line #5: "), QStringLiteral("Small seedling"), kind,
                           ReadTextValue(kind, u"1,500")),
              QStringLiteral("Plots sheet line #5: the value '1,500' in the column 'Small seedling' is not a whole "
                             "number- read as 1"));
    // The cell stores the text "-1" for true, but the message has to quote TRUE, which is what the
    // user sees in the spreadsheet.
    EXPECT_EQ(ValueWarning(QStringLiteral("Plots sheet line #2: "), QStringLiteral("PLOT"), ValueKind::Index,
                           ReadCellValue(ValueKind::Index, boolean(true))),
              QStringLiteral("Plots sheet line #2: the value 'TRUE' in the column 'PLOT' is TRUE or FALSE, not a "
                             "number- read as an empty cell"));
}

// Written out in full, 1e308 has 309 digits and would fill the message. The shown form takes six
// characters, and the bound of 120 on the whole warning keeps it to a readable length.
TEST(CellValue, LargeNumbersShowShort)
{
    const CellValue v = ReadCellValue(ValueKind::Count, number(1e308));
    EXPECT_EQ(v.shown, QStringLiteral("1e+308"));
    EXPECT_LT(ValueWarning(QString(), QStringLiteral("C"), ValueKind::Count, v).size(), 120);
}

// Whole numbers read as text as the 15-digit form writes them.
TEST(CellValue, WholeNumbersAsTextKeepTheirShortForm)
{
    // The border of the short form lies at 15 digits: 123456789012345 is written in full, while
    // 1e15 needs 16 and goes to the exponent form. Minus zero loses its sign and reads "0".
    const std::pair<double, const char*> cases[] = {
        {7, "7"}, {-12, "-12"}, {-0.0, "0"}, {123456789012345, "123456789012345"}, {1e15, "1e+15"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ShortNumberText(value), QLatin1String(text)) << value;
        EXPECT_EQ(ReadCellValue(ValueKind::Text, number(value)).text, QLatin1String(text)) << value;
    }
    // Values around the places where a shortcut for whole numbers could differ from Qt's 15-digit
    // form: trailing zeros, the largest 15-digit number, and 1234567890123456, whose 16 digits
    // have to be rounded to 1.23456789012346e+15.
    for (double value : {10000.0, 100000.0, -2500000.0, 1234500000.0, 1e14, 999999999999999.0, 1234567890123456.0,
                         2.5, -1e20})
        EXPECT_EQ(ShortNumberText(value), QString::number(value, 'g', 15)) << value;
    // A step of 7 shares no factor with 10, so the last digits run through all ten values on both
    // sides of zero without testing every number. ASSERT ends the test at the first mismatch and
    // so keeps a broken form from printing thousands of failures.
    for (qint64 n = -100000; n <= 300000; n += 7)
        ASSERT_EQ(ShortNumberText(double(n)), QString::number(double(n), 'g', 15)) << n;
}

// A number of any length is a number: ten thousand digits are beyond every
// column's range, never a text that is no number; and as many decimals of a
// plain number read as the number.
TEST(CellValue, AVeryLongNumberIsOutOfRangeNotText)
{
    // Ten thousand nines are far beyond the largest double, about 1.8e308, so a conversion that
    // reports overflow as failure would make them look like no number at all.
    const QString digits(10000, u'9');
    // The readings differ by kind: a probability that is too high is brought to 1, the others give
    // an empty cell. That includes the rank, although a rank of 9 in the table above is brought to
    // 8.
    const struct
    {
        ValueKind kind;
        const char* why;
        const char* reading;
    } cases[] = {
        {ValueKind::Count, "is not a count (0 to 2147483647)", "an empty cell"},
        {ValueKind::Index, "is not an index (-2147483648 to 2147483647)", "an empty cell"},
        {ValueKind::Rank, "is not a rank (0 to 8)", "an empty cell"},
        {ValueKind::DiameterList, "is not a diameter (0 to 1000 inches)", "an empty cell"},
        {ValueKind::PlotSize, "is not a finite number", "an empty cell"},
        {ValueKind::Probability, "is not a probability (0 to 1, or a percentage up to 100)", "1"},
        {ValueKind::Coefficient, "is not a finite number", "an empty cell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With ".5" added, the value in a count, index or rank column is both too large and
        // written with a fraction. OutOfRange is expected to win over Fraction.
        for (const QString& text : {digits, digits + QStringLiteral(".5")}) {
            const CellValue v = ReadTextValue(c.kind, text);
            EXPECT_EQ(v.problem, ValueProblem::OutOfRange);
            // The refusal begins with the value itself, so only its end, the reason with the
            // allowed range, is compared.
            EXPECT_TRUE(ValueRefusal(c.kind, v).endsWith(QString::fromUtf8(c.why))) << ValueRefusal(c.kind, v).toStdString();
            EXPECT_EQ(v.ReadingText(), QString::fromUtf8(c.reading));
            // The same from the bytes of a file.
            EXPECT_EQ(ReadBytesValue(c.kind, text.toLatin1(), ByteEncoding::Ansi).problem, v.problem);
        }
    }
    // Index and coefficient are the kinds whose rows in the table accept negative numbers, so here
    // the minus sign is no problem in itself and the size has to be the reason.
    for (const ValueKind kind : {ValueKind::Index, ValueKind::Coefficient})
        EXPECT_EQ(ReadTextValue(kind, QStringLiteral("-") + digits).problem, ValueProblem::OutOfRange);
    // The length of a text alone must not make it out of range: ten thousand zeros after 0.5 add
    // nothing to its value, and the result is compared exactly.
    const CellValue half = ReadTextValue(ValueKind::Coefficient, QStringLiteral("0.5") + QString(10000, u'0'));
    EXPECT_TRUE(half.Plain());
    EXPECT_EQ(half.number, 0.5);
}

// A refusal has no column and no reading, unlike a warning, since the value is not used. It has to
// tell the user how to write the number instead.
TEST(CellValue, RefusalSaysHowToWriteIt)
{
    EXPECT_EQ(ValueRefusal(ValueKind::Probability, ReadTextValue(ValueKind::Probability, u"0,5")),
              QStringLiteral("'0,5' is not a number with a decimal point: write decimals with a point and no "
                             "thousands separator"));
}

// The reading never follows the C library's locale.
TEST(CellValue, ReadsTheSameUnderACommaLocale)
{
    // The pointer returned by setlocale may be overwritten by the next call, so the name is copied
    // into a string before the locale is changed.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const CellValue point = ReadTextValue(ValueKind::Coefficient, u"0.5");
    const CellValue decimalComma = ReadTextValue(ValueKind::Coefficient, u"0,5");
    // The old locale is put back before any check and before the skip, which returns from the
    // test. Otherwise the comma locale would stay on for the tests that follow in this process.
    std::setlocale(LC_NUMERIC, old.c_str());
    if (!comma)
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_TRUE(point.Plain());
    EXPECT_EQ(point.number, 0.5);
    EXPECT_EQ(decimalComma.problem, ValueProblem::AmbiguousSeparator);
}

// A number written out at 16 or 17 digits (as a script prints a double)
// reads as the same number stored in a cell: both at 15 digits.
TEST(CellValue, LongTextsReadAsTheStoredNumber)
{
    // 1.0 / 3 and its 16-digit text both come down to fifteen threes after the point, and 0.1 +
    // 0.2, printed as 0.30000000000000004, comes down to 0.3. Exact comparison is possible because
    // both sides are rounded in the same way.
    for (const ValueKind kind : {ValueKind::Coefficient, ValueKind::Probability, ValueKind::PlotSize}) {
        EXPECT_EQ(ReadTextValue(kind, u"0.3333333333333333").number, ReadCellValue(kind, number(1.0 / 3)).number);
        EXPECT_EQ(ReadTextValue(kind, u"0.30000000000000004").number, ReadCellValue(kind, number(0.1 + 0.2)).number);
        EXPECT_EQ(ReadBytesValue(kind, "0.30000000000000004", ByteEncoding::Utf8).number, 0.3);
    }
}

// Yes or no, as spreadsheets, databases and scripts write it.
TEST(CellValue, YesOrNo)
{
    // Known and yes are separate answers: an empty or blank cell is a known no, while "maybe", 2,
    // 0.5, an error or a date is not known. Both 1 and -1 count as yes.
    const struct
    {
        CellInput input;
        bool known;
        bool yes;
    } cases[] = {
        {boolean(true), true, true},      {boolean(false), true, false},  {text("TRUE"), true, true},
        {text(" true "), true, true},     {text("Yes"), true, true},      {text("FALSE"), true, false},
        {text("no"), true, false},        {text("1"), true, true},        {text("-1"), true, true},
        {text("0"), true, false},         {number(1), true, true},        {number(-1), true, true},
        {number(0), true, false},         {kEmpty, true, false},          {text("  "), true, false},
        {text("maybe"), false, false},    {text("2"), false, false},      {number(0.5), false, false},
        {text("single"), false, false},   {error("#N/A"), false, false},  {date("1-Jan"), false, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a reader that returns true without
        // setting the value fails.
        bool yes = !c.yes;
        EXPECT_EQ(ReadYesNo(c.input, &yes), c.known) << c.input.text.toStdString() << " " << c.input.number;
        // The answer is checked only for a known input; for the others the test asks nothing of
        // what is left in the variable.
        if (c.known) {
            EXPECT_EQ(yes, c.yes) << c.input.text.toStdString() << " " << c.input.number;
        }
    }
}

// A percentage is the share it writes, to the last bit: a field that shows
// the number it stores shows 0.333 for 33.3.
TEST(CellValue, APercentageIsTheShareAsWritten)
{
    // Dividing the double nearest to 33.3 by 100 can land a bit beside the double nearest to
    // 0.333, and a field would then show a long tail of digits. The comparison is exact for that
    // reason. A bare 45 is above 1 and so counts as a percentage.
    EXPECT_EQ(ReadTextValue(ValueKind::Probability, u"33.3").number, 0.333);
    EXPECT_EQ(ReadTextValue(ValueKind::Probability, u"33.3%").number, 0.333);
    EXPECT_EQ(ReadTextValue(ValueKind::Probability, u"45").number, 0.45);
}

}  // namespace
