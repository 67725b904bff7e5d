#include "platform/TextUtil.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

inline bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\v' || u == '\f';
}

// Moves *i past leading white space and a sign; true for a minus.
bool skipSpaceAndSign(QStringView text, qsizetype* i)
{
    while (*i < text.size() && isSpace(text[*i]))
        ++*i;
    if (*i < text.size() && (text[*i] == u'+' || text[*i] == u'-'))
        return text[(*i)++] == u'-';
    return false;
}

inline char16_t upperAscii(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }
inline char16_t lowerAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }

enum class ConvKind { None, Int, Double, Bad };

// Checks that format holds exactly one conversion and reports its kind.
ConvKind conversionKind(const QString& format)
{
    ConvKind kind = ConvKind::None;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (format[i] != u'%')
            continue;
        ++i;
        if (i < n && format[i] == u'%')
            continue;
        while (i < n && QStringView(u"-+ 0#").contains(format[i]))
            ++i;
        while (i < n && format[i].isDigit() && format[i].unicode() < 128)
            ++i;
        if (i < n && format[i] == u'.') {
            ++i;
            while (i < n && format[i].isDigit() && format[i].unicode() < 128)
                ++i;
        }
        // Length modifiers that do not change the argument's meaning here.
        while (i < n && (format[i] == u'l' || format[i] == u'h'))
            ++i;
        if (i >= n)
            return ConvKind::Bad;
        ConvKind k;
        switch (format[i].unicode()) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c':
            k = ConvKind::Int;
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            k = ConvKind::Double;
            break;
        default:
            return ConvKind::Bad;
        }
        if (kind != ConvKind::None)
            return ConvKind::Bad;
        kind = k;
    }
    return kind;
}

// Removes 'l'/'h' length modifiers, which QString::asprintf would apply to an int.
// Called only on formats that conversionKind() accepted.
QByteArray plainFormat(const QString& format)
{
    QString out;
    out.reserve(format.size());
    bool inConversion = false;
    for (QChar ch : format) {
        if (!inConversion) {
            inConversion = ch == u'%';
        } else if (ch == u'l' || ch == u'h') {
            continue;
        } else if (!QStringView(u"-+ 0#.0123456789").contains(ch)) {
            inConversion = false;  // the conversion letter, or the second '%' of "%%"
        }
        out += ch;
    }
    return out.toUtf8();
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

int ReadLeadingInt(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = skipSpaceAndSign(text, &i);
    long long value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            break;
        if (value <= (long long)INT_MAX + 1)
            value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

double ParseDoublePrefix(QStringView text, qsizetype* consumed)
{
    if (consumed)
        *consumed = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const bool negative = skipSpaceAndSign(text, &i);
    auto matchWord = [&](QStringView word) {
        if (n - i < word.size())
            return false;
        return AsciiCompareNoCase(text.mid(i, word.size()), word) == 0;
    };
    if (matchWord(u"inf")) {
        i += matchWord(u"infinity") ? 8 : 3;
        if (consumed)
            *consumed = i;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (matchWord(u"nan")) {
        i += 3;
        if (consumed)
            *consumed = i;
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::string digits;
    bool anyDigit = false;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        digits += char(text[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < n && text[i] == u'.') {
        digits += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            digits += char(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return 0.0;
    // An exponent counts only when it has digits.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exp += char(text[j++].unicode());
        if (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9')
                exp += char(text[j++].unicode());
            digits += exp;
            i = j;
        }
    }
    double value = 0.0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives HUGE_VAL or 0.
        const auto e = digits.find('e');
        const bool tiny = e != std::string::npos && digits.find('-', e) != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    if (consumed)
        *consumed = i;
    return negative ? -value : value;
}

QString FormatInt(const QString& format, int value)
{
    if (conversionKind(format) != ConvKind::Int)
        return QString();
    return QString::asprintf(plainFormat(format).constData(), value);
}

QString FormatDouble(const QString& format, double value)
{
    if (conversionKind(format) != ConvKind::Double)
        return QString();
    return QString::asprintf(plainFormat(format).constData(), value);
}

QString BaseFileName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}
