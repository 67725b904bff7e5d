// Area units and number lists.

#include "model/DataStructs.h"

#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

namespace {

using D = CTAVRO3DataStructs;

// Checks how areas are converted and shown in each unit, and how lists of numbers are written as
// text and read back. Show takes an area in acres through the conversion and then the format of
// the target unit, so one expected text covers both. The list tests use tables of odd input, then
// compare thousands of generated decimals with std::from_chars.
QString Show(double acres, const QString& unit)
{
    return FormatDouble(D::GetAreaFormat(unit), D::ConvertArea(acres, QStringLiteral("acres"), unit));
}

TEST(AreaUnits, StandardPlotInEveryUnit)
{
    // The rows stand in the order in which GetAreaUnits lists the units, since both are read with
    // the same index. A radius unit gives the radius of a circle with that area: 0.01 acres is
    // 435.6 square feet, and the root of 435.6 / pi is 11.78 feet.
    const struct {
        const char* unit;
        const char* text;
    } cases[] = {
        {"acres", "0.0100"},
        {"mil-acres", "10.00"},
        {"hectares", "0.00405"},
        {"square feet", "435.60"},
        {"square yards", "48.40"},
        {"square miles", "0.00001563"},
        {"square meters", "40.47"},
        {"square kilometers", "0.00004047"},
        {"foot radius", "11.78"},
        {"yard radius", "3.93"},
        {"meter radius", "3.59"},
    };
    QStringList units;
    EXPECT_EQ(D::GetAreaUnits(&units), 11);
    ASSERT_EQ(units.size(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(units[i], QLatin1StringView(cases[i].unit));
        EXPECT_EQ(Show(0.01, units[i]), QLatin1StringView(cases[i].text)) << cases[i].unit;
    }
    EXPECT_EQ(Show(1.0 / 300, QStringLiteral("acres")), u"0.0033");
    EXPECT_EQ(Show(1.0 / 300, QStringLiteral("square feet")), u"145.20");
    EXPECT_EQ(Show(1.0 / 300, QStringLiteral("foot radius")), u"6.80");
}

TEST(AreaUnits, ConversionGoesThroughAcres)
{
    EXPECT_DOUBLE_EQ(D::ConvertArea(435.6, QStringLiteral("sq.ft."), QStringLiteral("acres")), 0.01);
    // The result is not exactly 10000 because the value is turned into acres with one factor and
    // out of them with another, and the two are rounded. The long digits hold the factors in use,
    // so a more exact factor would fail here.
    EXPECT_DOUBLE_EQ(D::ConvertArea(1, QStringLiteral("hectares"), QStringLiteral("square meters")),
                     9999.991158577266);
    EXPECT_DOUBLE_EQ(D::ConvertArea(1, QStringLiteral("square miles"), QStringLiteral("acres")),
                     639.7952655150352);
    // An unknown target leaves the value in acres.
    EXPECT_DOUBLE_EQ(D::ConvertArea(1, QStringLiteral("hectares"), QStringLiteral("no unit")),
                     2.4710516301527603);
    // Unit names are case-sensitive, so "Hectares" is unknown. An unknown source returns the
    // number unchanged even when the target is known: the next line expects 7, not 7 divided by
    // 2.47.
    EXPECT_EQ(D::ConvertArea(7, QStringLiteral("Hectares"), QStringLiteral("acres")), 7);
    EXPECT_EQ(D::ConvertArea(7, QStringLiteral("Hectares"), QStringLiteral("hectares")), 7);
    EXPECT_EQ(D::GetAreaFormat(QStringLiteral("ac.")), u"%0.4f");
    EXPECT_EQ(D::GetAreaFormat(QString()), u"%0.3f");
    EXPECT_EQ(D::GetAreaFormat(QStringLiteral("Acres")), u"%0.3f");
    EXPECT_EQ(D::GetAreaUnits(nullptr), 11);
    // Units are added after what the list already holds, and the return value counts the units
    // alone, so a caller that reuses a list must clear it first.
    QStringList two{QStringLiteral("a"), QStringLiteral("b")};
    D::GetAreaUnits(&two);
    ASSERT_EQ(two.size(), 13);
    EXPECT_EQ(two[2], u"acres");
    EXPECT_EQ(two[12], u"meter radius");
}

// Numbers have at most six decimals, with trailing zeros cut, and large ones are written out
// without an exponent. A tiny negative value rounds to zero but keeps its sign.
TEST(NumberLists, Format)
{
    const struct {
        std::vector<double> values;
        const char* text;
    } cases[] = {
        {{12.5, 8, 0.25}, "12.5, 8, 0.25"},
        {{100}, "100"},
        {{-2.5}, "-2.5"},
        {{0.0000004}, "0"},
        {{-0.0000004}, "-0"},
        {{12.5, 10, 0.333333333}, "12.5, 10, 0.333333"},
        {{1e20, INFINITY, 0}, "100000000000000000000, inf, 0"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D::FormatNumberList(&c.values), QLatin1StringView(c.text));
        // The same text written straight into a page's bytes.
        CByteSink bytes;
        D::WriteNumberList(bytes, DoubleList(c.values));
        EXPECT_EQ(bytes.View().toByteArray(), QByteArray(c.text));
    }
    EXPECT_EQ(D::FormatNumberList(nullptr), QString());
}

// A number is a run of digits and points, and everything else separates. So a minus sign is lost,
// 1e5 gives 1 and 5, and 1.2.3 is one run that stops at its second point and gives 1.2. A point
// alone reads as 0.
TEST(NumberLists, Parse)
{
    const struct {
        QString text;
        std::vector<double> values;
    } cases[] = {
        {QStringLiteral("12.5, 10, 0.333333"), {12.5, 10, 0.333333}},
        {QStringLiteral(", ,12;;14.5  -3 x"), {12, 14.5, 3}},
        {QStringLiteral("1e5"), {1, 5}},
        {QStringLiteral("12.5in"), {12.5}},
        {QStringLiteral("1.2.3"), {1.2}},
        {QStringLiteral("3 . 4"), {3, 0, 4}},
        {QStringLiteral("5., .5 .. 0.25."), {5, 0.5, 0, 0.25}},
        // Long runs read the same whatever their length.
        {QStringLiteral("1") + QString(62, u'0') + QStringLiteral(" 1") + QString(63, u'0'), {1e62, 1e63}},
        {QStringLiteral("0.") + QString(70, u'0') + QStringLiteral("5"), {5e-71}},
        {QStringLiteral("1\u00bd2"), {1, 2}},
        {QString(), {}},
        {QStringLiteral("abc"), {}},
        // A run that reads as infinity is dropped.
        {QString(400, u'9') + QStringLiteral(", 2"), {2}},
    };
    for (const auto& c : cases) {
        // The 99 must be gone afterwards: parsing replaces the contents of the list, and with a
        // null list it only counts.
        std::vector<double> values{99};
        EXPECT_EQ(D::ParseNumberList(c.text, &values), int(c.values.size())) << c.text.toStdString();
        EXPECT_EQ(values, c.values) << c.text.toStdString();
        EXPECT_EQ(D::ParseNumberList(c.text, nullptr), int(c.values.size()));
    }
}

// Plain decimals of every length read as from_chars reads them, into either
// kind of list.
TEST(NumberLists, DecimalsReadAsFromChars)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // The first text is 2^53 + 1, which no double can hold; it must round to 9007199254740992.
    std::vector<std::string> texts = {"9007199254740993", "9007199254740992.5", "123456789012345678",
                                      "1234567890123456789", "0.1", "0.30000000000000004",
                                      "000000000000000001.5", ".000000000000000001"};
    for (int i = 0; i < 4000; ++i) {
        std::string t;
        const int length = 1 + int(random() % 20);
        // The point takes the place of a digit, so length 4 with point 1 gives a text like 7.25.
        // There is at most one point, which keeps each text a single number.
        const int point = int(random() % (length + 1)) - 1;  // -1: none
        for (int k = 0; k < length; ++k)
            t += k == point ? '.' : char('0' + random() % 10);
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        // from_chars finds no number in a lone point, while the list parser reads it as 0.
        const std::string digits = t == "." ? "0" : t;
        double expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        std::vector<double> values;
        DoubleList list;
        const QString text = QString::fromStdString(t);
        ASSERT_EQ(D::ParseNumberList(text, &values), 1) << t;
        ASSERT_EQ(D::ParseNumberList(text, &list), 1) << t;
        EXPECT_EQ(values[0], expected) << t;
        EXPECT_EQ(list[0], expected) << t;
    }
}

TEST(NumberLists, SproutDbhText)
{
    TAVRO3_ObsStruct obs;
    obs.dbhList = {4.5, 10};
    EXPECT_EQ(GetSproutDbhText(&obs), u"4.5, 10");
    EXPECT_EQ(GetSproutDbhText(nullptr), QString());
}

}  // namespace
