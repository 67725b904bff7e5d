/*
 * Pins the text helpers down by tables of inputs and exact results: ASCII case, reading numbers
 * from the front of a text, printf-like formatting and file names. Number readers get the same
 * cases as UTF-16 and as bytes, so the two forms can't drift apart. Formatters are held against
 * QString::asprintf and the decimal reader against std::from_chars, with exact equality. The
 * formatting tests also change and reuse format strings between calls, since parsed formats are
 * remembered from one call to the next.
 */
#include "platform/NumericCode.h"
#include "platform/TextUtil.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

TEST(TextUtil, AsciiCaseTouchesOnlyAtoZ)
{
    // Both letters past ASCII have an upper case in Unicode, so a locale or Unicode conversion
    // here would change them and fail.
    EXPECT_EQ(AsciiUpper(u"abz_\u00e9\u00ff"), QStringView(u"ABZ_\u00e9\u00ff").toString());
    EXPECT_EQ(AsciiLower(u"ABZ_\u00c9"), QStringView(u"abz_\u00c9").toString());
    EXPECT_EQ(AsciiCompareNoCase(u"acru", u"ACRU"), 0);
    EXPECT_LT(AsciiCompareNoCase(u"AB", u"abc"), 0);
    // '_' (95) sorts after 'Z' (90) once both are upper-cased.
    EXPECT_GT(AsciiCompareNoCase(u"_", u"z"), 0);
}

// One answer for every reader that tells a numeric code from a mnemonic.
TEST(TextUtil, NumericCodeIsOneOrMoreDigits)
{
    for (const char* code : {"0", "7", "318", "0012"})
        EXPECT_TRUE(IsNumericCode(QString::fromLatin1(code))) << code;
    // The last entry is the UTF-8 form of an Arabic-Indic digit three, which Unicode counts as a
    // digit; only 0 to 9 may pass. Signs, spaces and the empty text are refused too.
    for (const char* code : {"", " ", "12 ", "-3", "+3", "1.5", "RM", "3a", "\xd9\xa3"})
        EXPECT_FALSE(IsNumericCode(QString::fromUtf8(code))) << code;
}

TEST(TextUtil, ReadLeadingInt)
{
    struct Case { const char16_t* text; int value; };
    // A sign counts only directly before a digit, so "- 5" reads as 0. Values past the int range
    // stop at its ends instead of wrapping.
    const Case cases[] = {
        {u"42", 42}, {u"  -7x", -7}, {u"+3", 3}, {u"", 0}, {u"abc", 0}, {u"- 5", 0},
        {u"12.9", 12}, {u"99999999999999", INT_MAX}, {u"-99999999999999", INT_MIN},
        {u"2147483647", INT_MAX}, {u"-2147483648", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLeadingInt(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
        const QByteArray bytes = QString::fromUtf16(c.text).toLatin1();
        EXPECT_EQ(ReadLeadingInt(QByteArrayView(bytes)), c.value) << bytes.toStdString();
    }
}

TEST(TextUtil, ParseDoublePrefix)
{
    struct Case { const char16_t* text; double value; qsizetype used; };
    // The used count includes leading spaces: "  -1.25e2abc" takes 2 spaces and 7 characters, so
    // 9. An exponent without digits is given back, so "1e" uses just 1. Without a number both
    // value and count are 0.
    const Case cases[] = {
        {u"0.5", 0.5, 3}, {u"  -1.25e2abc", -125.0, 9}, {u".5", 0.5, 2}, {u"5.", 5.0, 2},
        {u"1e", 1.0, 1}, {u"1e+", 1.0, 1}, {u"abc", 0.0, 0}, {u"", 0.0, 0}, {u"-", 0.0, 0},
        {u"0,5", 0.0, 1}, {u"1e999", INFINITY, 5},
    };
    for (const Case& c : cases) {
        // Starts at -1 because 0 is a valid answer; a reader that forgot to set the count would
        // otherwise pass the empty cases.
        qsizetype used = -1;
        EXPECT_EQ(ParseDoublePrefix(c.text, &used), c.value) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(used, c.used) << QString::fromUtf16(c.text).toStdString();
        const QByteArray bytes = QString::fromUtf16(c.text).toLatin1();
        used = -1;
        EXPECT_EQ(ParseDoublePrefix(QByteArrayView(bytes), &used), c.value) << bytes.toStdString();
        EXPECT_EQ(used, c.used) << bytes.toStdString();
    }
    EXPECT_TRUE(std::isinf(ParseDoublePrefix(u"inf")));
    EXPECT_TRUE(std::isnan(ParseDoublePrefix(u"nan")));
    EXPECT_TRUE(std::isinf(ParseDoublePrefix(QByteArrayView("-Infinity"))));
    EXPECT_TRUE(std::isnan(ParseDoublePrefix(QByteArrayView("NaN"))));
}

// Plain decimals are read without from_chars where that gives the same
// double; wherever it would not, the result must still be from_chars'.
TEST(TextUtil, DecimalsRoundAsFromChars)
{
    // Chosen around the limits of exact arithmetic: 9007199254740992 is 2^53, and the next integer
    // has no double of its own, so it must round to even. 12345678901234567890 still fits 64
    // unsigned bits, 99999999999999999999.9 does not.
    std::vector<std::string> texts = {
        "0.1", "0.3", "2.500000", "123.456", "9007199254740992", "9007199254740993",
        "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
        "0.00000000000000000000001", "4503599627370497.5", "1.7976931348623157",
        "000000000000000000000000012.5", "0.000000", "-0.0", "99999999999999999999.9"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        // Shifting by 0 to 63 bits spreads the numbers over short and long digit counts; a shift
        // by 64 would be undefined.
        std::string t = std::to_string(rng() >> (rng() % 64));
        // The point may land at either end as well, so 123 can become ".123" or "123.".
        const size_t point = rng() % (t.size() + 1);
        t.insert(point, ".");
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        const bool minus = t[0] == '-';
        double expected = 0;
        std::from_chars(t.data() + minus, t.data() + t.size(), expected);
        if (minus)
            expected = -expected;
        qsizetype used = -1;
        const double got = ParseDoublePrefix(QByteArrayView(t.data(), qsizetype(t.size())), &used);
        EXPECT_EQ(got, expected) << t;
        // -0.0 equals 0.0 in the comparison above, so the sign needs its own check.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << t;
        EXPECT_EQ(used, qsizetype(t.size())) << t;
        EXPECT_EQ(ParseDoublePrefix(QString::fromStdString(t)), expected) << t;
    }
}

// Bytes above 0x7F are characters of their own: neither space nor digit.
TEST(TextUtil, NumbersInBytesStopAtHighBytes)
{
    // The literal is split because a hex escape would otherwise swallow the 5 as another hex
    // digit. In Latin-1 0xA0 is a no-break space and 0xB2 a superscript two.
    EXPECT_EQ(ReadLeadingInt(QByteArrayView("\xA0" "5")), 0);
    EXPECT_EQ(ReadLeadingInt(QByteArrayView("12\xB2")), 12);
    qsizetype used = -1;
    EXPECT_EQ(ParseDoublePrefix(QByteArrayView("2.5\xB5m"), &used), 2.5);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(ParseDoublePrefix(QByteArrayView("\xA0" "1.5"), &used), 0.0);
    EXPECT_EQ(used, 0);
}

TEST(TextUtil, FormatIntAndDouble)
{
    EXPECT_EQ(FormatInt("Stand %d", 3), "Stand 3");
    EXPECT_EQ(FormatInt("%05d ", 42), "00042 ");
    EXPECT_EQ(FormatInt("%d%%", 5), "5%");
    EXPECT_EQ(FormatInt("%ld", 5), "5");
    EXPECT_EQ(FormatDouble("%f", 1.0 / 300.0), "0.003333");
    // "2.50000000" has 10 characters, so width 15 puts 5 spaces before it, and the text after the
    // conversion is kept.
    EXPECT_EQ(FormatDouble("%15.8f  ", 2.5), "     2.50000000  ");
    EXPECT_EQ(FormatDouble("%015.8f ", 2.5), "000002.50000000 ");
    EXPECT_EQ(FormatDouble("%.2f", 1234.567), "1234.57");
}

// The plain forms written without printf give the general formatter's text:
// ties round away from zero, zero has no sign, and the cached parse of one
// format never leaks into another.
TEST(TextUtil, PlainFormatsMatchTheGeneralFormatter)
{
    const char* doubleFormats[] = {"%f", "%.0f", "%.2f", "%0.15f", "%.8f", "x=%.3f%%", "%-.1f",
                                   "%.f", "%lf", "%.40f"};
    // Includes ties such as 0.125, which "%.2f" turns into 0.13, and values at both ends of the
    // double range.
    const double values[] = {0.0, -0.0, 1.0, 9.0, 10.0, 12.0, 99.0, 100.0, 254.0, 255.0, 256.0, 0.5, 2.5, -2.5, 0.125, -0.125,
                             1.005, -0.001, -1e-9, 1.0 / 3.0, 1234.5675, 123456789.125, 1e15 + 0.5, 1e22, -1e300,
                             5e-324, 1.7976931348623157e308, INFINITY, -INFINITY, NAN};
    // The second round meets each format again after the others have been used in between.
    for (int round = 0; round < 2; ++round)
        for (const char* f : doubleFormats)
            for (double v : values) {
                const QString text = FormatDouble(QString::fromLatin1(f), v);
                // An "l" means nothing for a double, so it is dropped for the reference text.
                EXPECT_EQ(text, QString::asprintf(QByteArray(f).replace("l", "").constData(), v))
                    << f << " " << v;
                // The byte form, where it is given, has the same characters.
                char bytes[kFormatDoubleAsciiRoom];
                const qsizetype n = FormatDoubleAscii(QString::fromLatin1(f), v, bytes);
                // A negative length means there is no byte form for this format and value, leaving
                // nothing in the buffer to compare.
                if (n >= 0) {
                    EXPECT_EQ(QLatin1StringView(bytes, n), text) << f << " " << v;
                }
                // The format checked once for a column writes the same.
                const CheckedDoubleFormat checked(QString::fromLatin1(f));
                EXPECT_EQ(checked.Ascii(v, bytes), n) << f << " " << v;
                if (n >= 0) {
                    EXPECT_EQ(QLatin1StringView(bytes, n), text) << f << " " << v;
                }
            }
    // "%hd" must print the full int: the reference drops the "h", so INT_MAX is not cut down to a
    // short.
    const char* intFormats[] = {"%d", "%i", "Stand %d", "%d%%", "%hd", "%%%d%%"};
    for (const char* f : intFormats)
        for (int v : {0, 7, -7, INT_MAX, INT_MIN})
            EXPECT_EQ(FormatInt(QString::fromLatin1(f), v),
                      QString::asprintf(QByteArray(f).replace("h", "").constData(), v))
                << f << " " << v;
}

// A format is known by where its characters lie: a text changed in place, or
// made and dropped one after another at the same address, is still read anew.
TEST(TextUtil, FormatCacheFollowsChangedTexts)
{
    QString f = QString::fromLatin1("%.2f");
    EXPECT_EQ(FormatDouble(f, 1.5), "1.50");
    // The string has a single owner, so this writes into the same storage: same address and
    // length, but now three decimals.
    f[2] = u'3';
    EXPECT_EQ(FormatDouble(f, 1.5), "1.500");
    for (int round = 0; round < 2; ++round)
        for (int d = 0; d < 12; ++d) {
            // Each format dies at the end of its pass, so the next may well be allocated where it
            // lay.
            const QString g = QString::fromLatin1("%.") + QString::number(d) + u'f';
            EXPECT_EQ(FormatDouble(g, 0.5), QString::asprintf(qPrintable(g), 0.5)) << d;
        }
}

TEST(TextUtil, FormatRefusesMismatchedFormats)
{
    // Exactly one conversion fitting the argument is allowed. "%*d" would take a second argument
    // for the width and "%n" would write through a pointer, so each gives an empty text.
    const char* badInt[] = {"%s", "%d %d", "%f", "no conversion", "%", "%*d", "%n", "%d%s"};
    for (const char* f : badInt)
        EXPECT_EQ(FormatInt(QString::fromLatin1(f), 1), QString()) << f;
    const char* badDouble[] = {"%d", "%f%f", "%s", "%.2", "%lf %d"};
    for (const char* f : badDouble)
        EXPECT_EQ(FormatDouble(QString::fromLatin1(f), 1.0), QString()) << f;
}

TEST(TextUtil, BaseFileName)
{
    // Both separators are cut at, whichever platform the test runs on.
    EXPECT_EQ(BaseFileName("C:\\data\\stand.xls"), "stand.xls");
    EXPECT_EQ(BaseFileName("/tmp/a/b.tavro3"), "b.tavro3");
    EXPECT_EQ(BaseFileName("plain"), "plain");
}
