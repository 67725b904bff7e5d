#include "platform/TextUtil.h"

#include <QHash>

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

inline char16_t upperAscii(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }
inline char16_t lowerAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

// A format held once checked: the one conversion's kind and, for the plain
// "%d", "%f" and "%.Nf" forms, the text around it so that the number can be
// written with std::to_chars.
struct ParsedFormat
{
    enum Kind : unsigned char { Bad, Int, Double };
    enum Fast : unsigned char { General, Decimal, Fixed };
    Kind kind = Bad;
    Fast fast = General;
    int precision = 6;   // digits after the point of Fixed
    QString before;      // text before the conversion, "%%" as "%"
    QString after;       // text after it
    QByteArray general;  // the format for QString::asprintf
    // Texts of the whole numbers 0 to kSmallWholes - 1 in a Fixed format, made
    // on first use: counts in tables come back over and over.
    static constexpr int kSmallWholes = 256;
    mutable std::shared_ptr<std::array<QString, kSmallWholes>> wholes;
    // The same as bytes, for the byte form.
    using WholeBytes = CheckedDoubleFormat::WholeText;
    mutable std::shared_ptr<std::array<WholeBytes, kSmallWholes>> wholeBytes;
};

// Checks that format holds exactly one conversion and notes its kind, and
// whether the number may be written with to_chars.
ParsedFormat parseFormat(const QString& format)
{
    ParsedFormat parsed;
    ParsedFormat::Kind kind = ParsedFormat::Bad;
    bool any = false;
    bool plain = false;
    qsizetype convStart = 0, convEnd = 0;
    qsizetype modifierStart = 0, modifierEnd = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        const qsizetype start = i;
        ++i;
        if (i < n && format[i] == u'%')
            continue;
        // Flags '0' and '-' change nothing without a width.
        bool otherFlag = false;
        while (i < n && QStringView(u"-+ 0#").contains(format[i])) {
            otherFlag = otherFlag || format[i] == u'+' || format[i] == u' ' || format[i] == u'#';
            ++i;
        }
        const qsizetype widthStart = i;
        while (i < n && format[i].isDigit() && format[i].unicode() < 128)
            ++i;
        const bool width = i > widthStart;
        int precision = -1;
        if (i < n && format[i] == u'.') {
            ++i;
            precision = 0;
            while (i < n && format[i].isDigit() && format[i].unicode() < 128) {
                precision = std::min(precision * 10 + (format[i].unicode() - '0'), 1000);
                ++i;
            }
        }
        // Length modifiers that do not change the argument's meaning here.
        const qsizetype modifiers = i;
        while (i < n && (format[i] == u'l' || format[i] == u'h'))
            ++i;
        if (i >= n)
            return ParsedFormat();
        ParsedFormat::Kind k;
        const char16_t letter = format[i].unicode();
        switch (letter) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
            k = ParsedFormat::Int;
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            k = ParsedFormat::Double;
            break;
        default:
            return ParsedFormat();
        }
        if (any)
            return ParsedFormat();
        any = true;
        kind = k;
        convStart = start;
        convEnd = i + 1;
        modifierStart = modifiers;
        modifierEnd = i;
        if (!otherFlag && !width) {
            if ((letter == 'd' || letter == 'i') && precision < 0) {
                parsed.fast = ParsedFormat::Decimal;
                plain = true;
            } else if (letter == 'f' && precision <= 100) {
                parsed.fast = ParsedFormat::Fixed;
                parsed.precision = precision < 0 ? 6 : precision;
                plain = true;
            }
        }
    }
    if (!any)
        return ParsedFormat();
    parsed.kind = kind;
    if (plain) {
        parsed.before = format.first(convStart);
        parsed.after = format.sliced(convEnd);
        parsed.before.replace(QStringLiteral("%%"), QStringLiteral("%"));
        parsed.after.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    // Without the 'l'/'h' length modifiers, which QString::asprintf would apply to an int.
    parsed.general = (format.first(modifierStart) + format.sliced(modifierEnd)).toUtf8();
    return parsed;
}

// The parsed form of a format, from a small per-thread cache: formats are
// few and come back over and over (a grid column, a file's numbers). An entry
// keeps a copy that shares the caller's characters, so the same characters
// at the same place are the same format: a shared block is copied before
// anyone changes it, and a literal or raw text must stay as it is while a
// copy lives. Other texts are compared.
const ParsedFormat& cachedFormat(const QString& format)
{
    struct Entry
    {
        bool used = false;
        QString format;
        ParsedFormat parsed;
    };
    // Two places for each place of characters, chosen by their address.
    constexpr size_t kEntries = 64;
    thread_local Entry entries[kEntries];
    const QChar* const chars = format.constData();
    const qsizetype size = format.size();
    const quintptr at = quintptr(chars);
    const size_t slot = size_t((at >> 3) ^ (at >> 11)) & (kEntries - 2);
    // The pair's entry not used last gives way to a new one.
    thread_local unsigned char older[kEntries / 2] = {};
    for (size_t i = slot; i < slot + 2; ++i)
        if (entries[i].format.constData() == chars && entries[i].format.size() == size &&
            entries[i].used) {
            older[slot / 2] = static_cast<unsigned char>(i == slot ? 1 : 0);
            return entries[i].parsed;
        }
    // The same text elsewhere gets an entry of its own, parsed as that one.
    const ParsedFormat* known = nullptr;
    for (size_t i = 0; i < kEntries && !known; ++i) {
        const Entry& e = entries[i];
        if (e.used && e.format.size() == size && std::equal(chars, chars + size, e.format.begin()))
            known = &e.parsed;
    }
    ParsedFormat parsed = known ? *known : parseFormat(format);
    const size_t i = !entries[slot].used       ? slot
                     : !entries[slot + 1].used ? slot + 1
                                               : slot + older[slot / 2];
    older[slot / 2] = static_cast<unsigned char>(i == slot ? 1 : 0);
    Entry& e = entries[i];
    e.used = true;
    e.format = format;
    e.parsed = std::move(parsed);
    return e.parsed;
}

// True when x lies exactly halfway between two numbers of the given count of
// decimals. to_chars rounds such a tie to even, the general formatter away
// from zero.
bool isDecimalTie(double x, int decimals)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int biased = int(bits >> 52) & 0x7FF;
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0x7FF || (biased == 0 && mantissa == 0))
        return false;
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    // x * 10^d = mantissa * 5^d * 2^(exponent + d): a tie when, after the
    // mantissa's trailing zero bits, exactly one factor 1/2 remains.
    return exponent + decimals + std::countr_zero(mantissa) == -1;
}

// Writes the last count decimal digits of v (zeros first where v has fewer)
// so that they end at end, two at a time; returns end.
char* putDigits(char* end, uint64_t v, int count)
{
    static constexpr auto kPairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[size_t(2 * i)] = char('0' + i / 10);
            pairs[size_t(2 * i + 1)] = char('0' + i % 10);
        }
        return pairs;
    }();
    char* d = end;
    for (; count >= 2; count -= 2) {
        d -= 2;
        std::memcpy(d, kPairs.data() + 2 * (v % 100), 2);
        v /= 100;
    }
    if (count > 0)
        *--d = char('0' + v % 10);
    return end;
}

// Fixed notation of a finite x with 0 to 22 decimals, rounded half away from
// zero as the general formatter rounds, from the exact binary value with
// 128-bit integers. False (nothing written) outside the range where that
// works: |x| of 2^64 / 10^decimals or more, or below 2^-74.
bool fastFixed(double x, int decimals, char* out, qsizetype* length)
{
    using u128 = unsigned __int128;
    static constexpr auto kPowers = [] {
        std::array<u128, 23> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    if (decimals < 0 || decimals > 22)
        return false;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int biased = int(bits >> 52) & 0x7FF;
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    int exponent = -1074;
    if (biased == 0x7FF)
        return false;
    if (biased != 0) {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    uint64_t scaled = 0;  // |x| * 10^decimals, rounded
    if (mantissa != 0) {
        if (exponent >= 0) {
            if (exponent > 10)
                return false;
            const u128 n = u128(mantissa << exponent) * kPowers[size_t(decimals)];
            if (n >> 64)
                return false;
            scaled = uint64_t(n);
        } else {
            const int shift = -exponent;
            if (shift > 127)
                return false;
            const u128 n = u128(mantissa) * kPowers[size_t(decimals)];
            u128 q = n >> shift;
            const u128 rest = n - (q << shift);
            if (rest >= (u128(1) << (shift - 1)))
                ++q;
            if (q >> 64)
                return false;
            scaled = uint64_t(q);
        }
    }
    char* p = out;
    if (bits >> 63 && mantissa != 0)
        *p++ = '-';
    if (decimals <= 19) {
        // The whole part and the decimals, each written from its last digit.
        const uint64_t unit = uint64_t(kPowers[size_t(decimals)]);
        uint64_t whole = scaled / unit;
        uint64_t fraction = scaled % unit;
        int wholeDigits = 1;
        while (wholeDigits < 20 && whole >= uint64_t(kPowers[size_t(wholeDigits)]))
            ++wholeDigits;
        p = putDigits(p + wholeDigits, whole, wholeDigits);
        if (decimals > 0) {
            *p++ = '.';
            p = putDigits(p + decimals, fraction, decimals);
        }
        *length = p - out;
        return true;
    }
    char digits[24];
    const char* begin = digits;
    const char* end = std::to_chars(digits, digits + sizeof digits, scaled).ptr;
    const qsizetype count = end - digits;
    if (count <= decimals) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, decimals - count, '0');
        p = std::copy(begin, end, p);
    } else {
        p = std::copy(begin, end - decimals, p);
        if (decimals > 0) {
            *p++ = '.';
            p = std::copy(end - decimals, end, p);
        }
    }
    *length = p - out;
    return true;
}

// before + the number's characters + after, in one allocation.
QString joined(const ParsedFormat& f, const char* digits, qsizetype count)
{
    QString out(f.before.size() + count + f.after.size(), Qt::Uninitialized);
    QChar* p = out.data();
    std::copy_n(f.before.constData(), f.before.size(), p);
    p += f.before.size();
    for (qsizetype i = 0; i < count; ++i)
        *p++ = QLatin1Char(digits[i]);
    std::copy_n(f.after.constData(), f.after.size(), p);
    return out;
}

}  // namespace

QString AsciiUpper(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(upperAscii(text[i].unicode()));
    return out;
}

QString AsciiLower(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(lowerAscii(text[i].unicode()));
    return out;
}

int AsciiCompareNoCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = upperAscii(a[i].unicode());
        const char16_t y = upperAscii(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool NamesAlike(QStringView text, QStringView name)
{
    return AsciiCompareNoCase(text.trimmed(), name) == 0;
}

namespace {

// The numbers are read on 16-bit text and on bytes (each byte one character)
// alike; both are read through pointers to their units.
inline char16_t unit(char16_t c) { return c; }
inline char16_t unit(char c) { return char16_t(static_cast<unsigned char>(c)); }

inline bool isSpace(char16_t u)
{
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\v' || u == '\f';
}

inline bool isDigit(char16_t u) { return u >= '0' && u <= '9'; }

// Moves *p past leading white space and a sign; true for a minus.
template <class C>
inline bool skipSpaceAndSign(const C** p, const C* end)
{
    while (*p < end && isSpace(unit(**p)))
        ++*p;
    if (*p < end && (**p == '+' || **p == '-'))
        return *(*p)++ == '-';
    return false;
}

template <class C>
int readLeadingInt(const C* p, const C* end)
{
    const bool negative = skipSpaceAndSign(&p, end);
    long long value = 0;
    for (; p < end && isDigit(unit(*p)); ++p)
        if (value <= (long long)INT_MAX + 1)
            value = value * 10 + (unit(*p) - '0');
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

// from_chars on [begin, end), which holds only ASCII characters: bytes are
// read where they are, 16-bit text through a narrow copy.
std::from_chars_result fromChars(const char* begin, const char* end, double* value)
{
    return std::from_chars(begin, end, *value);
}

std::from_chars_result fromChars(const char16_t* begin, const char16_t* end, double* value)
{
    QVarLengthArray<char, 64> digits(end - begin);  // no heap for the usual lengths
    std::copy(begin, end, digits.begin());
    return std::from_chars(digits.data(), digits.data() + digits.size(), *value);
}

template <class C>
double parseDoublePrefix(const C* const text, const C* const end, qsizetype* consumed)
{
    if (consumed)
        *consumed = 0;
    const C* p = text;
    const bool negative = skipSpaceAndSign(&p, end);
    auto matchWord = [&](const char* word, qsizetype size) {
        if (end - p < size)
            return false;
        for (qsizetype k = 0; k < size; ++k)
            if (lowerAscii(unit(p[k])) != char16_t(word[k]))
                return false;
        return true;
    };
    // A word needs a letter: digits and points go straight to the number.
    const bool letter = p < end && (unit(*p) | 0x20) >= u'a';
    if (letter && matchWord("inf", 3)) {
        p += matchWord("infinity", 8) ? 8 : 3;
        if (consumed)
            *consumed = p - text;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (letter && matchWord("nan", 3)) {
        p += 3;
        if (consumed)
            *consumed = p - text;
        return std::numeric_limits<double>::quiet_NaN();
    }
    // The number is [start, p): digits, a point, digits, and an exponent
    // when it has digits. The digits are gathered as they go by: a number of
    // at most 19 digits (leading zeros aside) without an exponent, as files
    // write them, is read without from_chars.
    const C* const start = p;
    while (p < end && *p == '0')
        ++p;
    const C* const significant = p;
    uint64_t mantissa = 0;
    for (; p < end && isDigit(unit(*p)); ++p)
        mantissa = mantissa * 10 + (unit(*p) - '0');
    qsizetype digits = p - significant;
    bool anyDigit = p > start;
    qsizetype decimals = 0;
    if (p < end && *p == '.') {
        const C* const point = ++p;
        for (; p < end && isDigit(unit(*p)); ++p)
            mantissa = mantissa * 10 + (unit(*p) - '0');
        decimals = p - point;
        digits += decimals;
        anyDigit = anyDigit || decimals > 0;
    }
    if (!anyDigit)
        return 0.0;
    // Both the mantissa and the power of ten are exact doubles, so one
    // division rounds as strtod rounds the whole number.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool exponent = p < end && (*p == 'e' || *p == 'E');
    if (!exponent && digits <= 19 && mantissa <= (uint64_t(1) << 53) && decimals <= 22) {
        if (consumed)
            *consumed = p - text;
        const double value = double(mantissa) / kPowers[decimals];
        return negative ? -value : value;
    }
    bool tinyExponent = false;
    if (exponent) {
        const C* q = p + 1;
        bool minus = false;
        if (q < end && (*q == '+' || *q == '-'))
            minus = *q++ == '-';
        if (q < end && isDigit(unit(*q))) {
            while (q < end && isDigit(unit(*q)))
                ++q;
            p = q;
            tinyExponent = minus;
        }
    }
    double value = 0.0;
    // from_chars leaves the value alone out of range; strtod gives HUGE_VAL or 0.
    if (fromChars(start, p, &value).ec == std::errc::result_out_of_range)
        value = tinyExponent ? 0.0 : std::numeric_limits<double>::infinity();
    if (consumed)
        *consumed = p - text;
    return negative ? -value : value;
}

}  // namespace

int ReadLeadingInt(QStringView text)
{
    return readLeadingInt(text.utf16(), text.utf16() + text.size());
}

int ReadLeadingInt(QByteArrayView text)
{
    return readLeadingInt(text.data(), text.data() + text.size());
}

QString LeadingIntText(QByteArrayView text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = skipSpaceAndSign(&p, end);
    const char* digits = p;
    while (p < end && isDigit(unit(*p)))
        ++p;
    while (p - digits > 1 && *digits == '0')
        ++digits;
    if (p == digits || (p - digits == 1 && *digits == '0'))
        return QStringLiteral("0");
    return (negative ? QStringLiteral("-") : QString()) + QString::fromLatin1(digits, p - digits);
}

double ParseDoublePrefix(QStringView text, qsizetype* consumed)
{
    return parseDoublePrefix(text.utf16(), text.utf16() + text.size(), consumed);
}

double ParseDoublePrefix(QByteArrayView text, qsizetype* consumed)
{
    return parseDoublePrefix(text.data(), text.data() + text.size(), consumed);
}

QString FormatInt(const QString& format, int value)
{
    const ParsedFormat& f = cachedFormat(format);
    if (f.kind != ParsedFormat::Int)
        return QString();
    if (f.fast == ParsedFormat::Decimal) {
        char digits[16];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
        return joined(f, digits, r.ptr - digits);
    }
    return QString::asprintf(f.general.constData(), value);
}

namespace {
QString FormatDoubleUncached(const ParsedFormat& f, double value);
}  // namespace

QString FormatDouble(const QString& format, double value)
{
    const ParsedFormat& f = cachedFormat(format);
    if (f.kind != ParsedFormat::Double)
        return QString();
    // Both zeros give the same text.
    const bool whole = f.fast == ParsedFormat::Fixed && value >= 0.0 &&
                       value < ParsedFormat::kSmallWholes && value == double(int(value));
    if (whole && f.wholes) {
        const QString& known = (*f.wholes)[size_t(value)];
        if (!known.isNull())
            return known;
    }
    QString text = FormatDoubleUncached(f, value);
    if (whole) {
        if (!f.wholes)
            f.wholes = std::make_shared<std::array<QString, ParsedFormat::kSmallWholes>>();
        (*f.wholes)[size_t(value)] = text;
    }
    return text;
}

namespace {

QString FormatDoubleUncached(const ParsedFormat& f, double value)
{
    if (f.fast == ParsedFormat::Fixed) {
        // 309 digits before the point, sign, point and up to 100 decimals.
        char digits[420];
        qsizetype length = 0;
        if (fastFixed(value, f.precision, digits, &length))
            return joined(f, digits, length);
        if (std::isfinite(value) && !isDecimalTie(value, f.precision)) {
            // Both zeros are written without a sign.
            if (value == 0.0)
                value = 0.0;
            const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value,
                                                         std::chars_format::fixed, f.precision);
            if (r.ec == std::errc())
                return joined(f, digits, r.ptr - digits);
        }
    }
    return QString::asprintf(f.general.constData(), value);
}

}  // namespace

namespace {
qsizetype formatDoubleAscii(const ParsedFormat& f, double value, char* out);
}  // namespace

qsizetype FormatDoubleAscii(const QString& format, double value, char* out)
{
    return formatDoubleAscii(cachedFormat(format), value, out);
}

CheckedDoubleFormat::CheckedDoubleFormat(const QString& format) : m_text(format)
{
    // Checked once per thread and text: tables made one after another share
    // the check and its texts of whole numbers.
    thread_local QHash<QString, std::shared_ptr<const ParsedFormat>> checked;
    auto known = checked.constFind(format);
    if (known == checked.constEnd()) {
        if (checked.size() >= 256)
            checked.clear();
        auto parsed = std::make_shared<const ParsedFormat>(parseFormat(format));
        // Every small whole number's text made now, in order, once for good:
        // the last made means all are.
        static_assert(kWholes == ParsedFormat::kSmallWholes);
        char text[kFormatDoubleAsciiRoom];
        for (int v = 0; v < kWholes; ++v)
            if (formatDoubleAscii(*parsed, double(v), text) < 0 || !parsed->wholeBytes ||
                (*parsed->wholeBytes)[size_t(v)].n < 0)
                break;
        known = checked.insert(format, std::move(parsed));
    }
    m_parsed = *known;
    const ParsedFormat& parsed = **known;
    if (parsed.wholeBytes && parsed.wholeBytes->back().n >= 0)
        m_wholes = parsed.wholeBytes->data();
}

qsizetype CheckedDoubleFormat::AsciiOther(double value, char* out) const
{
    if (!m_parsed)
        return -1;
    return formatDoubleAscii(*static_cast<const ParsedFormat*>(m_parsed.get()), value, out);
}

namespace {
qsizetype formatDoubleAscii(const ParsedFormat& f, double value, char* out)
{
    if (f.kind != ParsedFormat::Double || f.fast != ParsedFormat::Fixed || !f.before.isEmpty() ||
        !f.after.isEmpty())
        return -1;
    // Both zeros give the same text.
    ParsedFormat::WholeBytes* known = nullptr;
    if (value >= 0.0 && value < ParsedFormat::kSmallWholes && value == double(int(value))) {
        using Wholes = std::array<ParsedFormat::WholeBytes, ParsedFormat::kSmallWholes>;
        if (!f.wholeBytes)
            f.wholeBytes = std::make_shared<Wholes>();
        known = &(*f.wholeBytes)[size_t(value)];
        if (known->n >= 0) {
            // The whole text field at once: out has room for it.
            static_assert(sizeof known->text <= size_t(kFormatDoubleAsciiRoom));
            std::memcpy(out, known->text, sizeof known->text);
            return known->n;
        }
    }
    qsizetype length = 0;
    if (fastFixed(value, f.precision, out, &length)) {
        if (known && length <= qsizetype(sizeof known->text)) {
            std::memcpy(known->text, out, size_t(length));
            known->n = static_cast<signed char>(length);
        }
        return length;
    }
    if (!std::isfinite(value) || isDecimalTie(value, f.precision))
        return -1;
    if (value == 0.0)
        value = 0.0;
    const std::to_chars_result r =
        std::to_chars(out, out + kFormatDoubleAsciiRoom, value, std::chars_format::fixed, f.precision);
    return r.ec == std::errc() ? r.ptr - out : -1;
}
}  // namespace

QString BaseFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}
