#include "model/CellValue.h"
#include "model/YesNo.h"

#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// The largest stump diameter taken, in inches: no tree comes near it, and a
// value beyond it is a slip of the keyboard or a number from another column.
constexpr double kMaxDiameter = 1000.0;

bool wholeKind(ValueKind kind)
{
    return kind == ValueKind::Count || kind == ValueKind::Index || kind == ValueKind::Rank;
}

// A code unit of text or of bytes (UTF-8 or an 8-bit encoding: the digits,
// signs, points and commas a number holds are ASCII in each).
char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return char16_t(uchar(c));
}

template <class C>
bool isDigit(C c)
{
    return unit(c) >= u'0' && unit(c) <= u'9';
}

// A stored number as a spreadsheet shows it, at 15 significant digits:
// 7.000000000000001 (0.07*100) is the 7 every spreadsheet shows.
double shownNumber(double v)
{
    // A whole number of 15 digits or fewer shows as itself.
    if (!std::isfinite(v) || v == 0 || (std::fabs(v) < 1e15 && v == double(static_cast<long long>(v))))
        return v;
    char digits[32];
    const auto w = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 15);
    if (w.ec != std::errc())
        return v;
    double shown = v;
    const auto r = std::from_chars(digits, w.ptr, shown);
    return r.ec == std::errc() && std::isfinite(shown) ? shown : v;
}

// A short plain number, as most are: a sign, at most 15 digits and at most
// one point. Its digits make an integer below 2^53 and its power of ten is
// exact, so one division rounds it as from_chars does. False for any other.
template <class View>
bool parseShortPlain(View t, double* value, bool* point = nullptr)
{
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (unit(t[i]) == u'-' || unit(t[i]) == u'+')) {
        negative = unit(t[i]) == u'-';
        ++i;
    }
    long long whole = 0;
    int digits = 0;
    int decimals = -1;  // none without a point
    for (; i < t.size(); ++i) {
        const char16_t c = unit(t[i]);
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return false;
            whole = whole * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    double v = double(whole);
    if (decimals > 0)
        v /= kTens[decimals];
    *value = negative ? -v : v;
    if (point)
        *point = decimals >= 0;
    return true;
}

// A plain number: a sign, digits with at most one point, nothing else (no
// grouping, no exponent, no blank inside). Reads it with from_chars, which
// knows no locale.
template <class View>
bool parsePlain(View t, double* value)
{
    if (t.isEmpty())
        return false;
    if (parseShortPlain(t, value))
        return true;
    // A number of any length is one: thousands of digits make a number too
    // large for any column, not a text. Such a long one is read on the heap.
    constexpr qsizetype kOnStack = 400;
    char onStack[kOnStack];
    std::string onHeap;
    char* bytes = onStack;
    if (t.size() > kOnStack) {
        onHeap.resize(size_t(t.size()));
        bytes = onHeap.data();
    }
    qsizetype size = 0;
    int digits = 0;
    int points = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = unit(t[i]);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else if ((c == u'-' || c == u'+') && i == 0)
            ;
        else
            return false;
        if (c != u'+')
            bytes[size++] = char(c);
    }
    if (digits == 0 || points > 1)
        return false;
    double v = 0;
    const auto r = std::from_chars(bytes, bytes + size, v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large: infinity of the sign; too small: 0.
        const bool negative = bytes[0] == '-';
        qsizetype firstDigit = negative ? 1 : 0;
        while (firstDigit < size && (bytes[firstDigit] == '0' || bytes[firstDigit] == '.'))
            ++firstDigit;
        const char* point = std::find(bytes, bytes + size, '.');
        const bool large = firstDigit < qsizetype(point - bytes);
        v = large ? (negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
    } else if (r.ec != std::errc() || r.ptr != bytes + size) {
        return false;
    }
    // More than 15 significant digits: judged as a stored number is, as
    // shown ("7.000000000000001" is 7).
    *value = shownNumber(v);
    return true;
}

// Digits, then one or more groups of a point and exactly three digits
// ("1.000", "12.500", "1.000.000"): in a whole-number column a grouping with
// points, as a comma-decimal desktop writes one thousand, cannot be told from
// decimals.
template <class View>
bool pointGrouping(View t)
{
    if (!t.isEmpty() && (unit(t[0]) == u'-' || unit(t[0]) == u'+'))
        t = t.sliced(1);
    qsizetype i = 0;
    while (i < t.size() && isDigit(t[i]))
        ++i;
    if (i == 0 || i == t.size())
        return false;
    while (i < t.size()) {
        if (unit(t[i]) != u'.' || i + 4 > t.size())
            return false;
        for (qsizetype k = i + 1; k < i + 4; ++k)
            if (!isDigit(t[k]))
                return false;
        i += 4;
    }
    return true;
}

// Why a text that is not a plain number is not one.
ValueProblem textProblem(QStringView t)
{
    bool exponent = false;
    bool comma = false;
    bool other = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isDigit(c) || c == u'.' || ((c == u'-' || c == u'+') && (i == 0 || t[i - 1] == u'e' || t[i - 1] == u'E')))
            continue;
        if ((c == u'e' || c == u'E') && i > 0 && i + 1 < t.size())
            exponent = true;
        else if (c == u',' && i > 0 && i + 1 < t.size() && isDigit(t[i - 1]) && isDigit(t[i + 1]))
            comma = true;
        else
            other = true;
    }
    if (other)
        return ValueProblem::NotANumber;
    if (comma)
        return ValueProblem::AmbiguousSeparator;
    if (exponent)
        return ValueProblem::Exponent;
    return ValueProblem::NotANumber;
}

// The reading of a number given as a number (or as a plain text number).
// Whether a finite number is whole (from 2^52 on every double is).
bool isWhole(double v)
{
    return !(std::fabs(v) < 4503599627370496.0) || v == double(static_cast<long long>(v));
}

// Sets r to it (r as read so far).
void numberValue(ValueKind kind, double v, CellValue& r)
{
    r.empty = false;
    r.number = v;
    auto emptyWith = [&r](ValueProblem p) {
        r.problem = p;
        r.empty = true;
        r.number = 0;
    };
    switch (kind) {
    case ValueKind::Count:
    case ValueKind::Index:
    case ValueKind::Rank:
        if (!std::isfinite(v))
            return emptyWith(ValueProblem::OutOfRange);
        if (!isWhole(v))
            return emptyWith(ValueProblem::Fraction);
        if (v < double(INT_MIN) || v > double(INT_MAX))
            return emptyWith(ValueProblem::OutOfRange);
        if (v == 0)
            r.number = 0;  // no "-0"
        if (kind == ValueKind::Count && v < 0) {
            r.problem = ValueProblem::Negative;
            r.number = 0;
        }
        if (kind == ValueKind::Rank && (v < 0 || v > 8)) {
            r.problem = ValueProblem::OutOfRange;
            r.number = std::clamp(v, 0.0, 8.0);
        }
        return;
    case ValueKind::DiameterList:
        if (!std::isfinite(v) || std::fabs(v) > kMaxDiameter)
            return emptyWith(ValueProblem::OutOfRange);
        if (v < 0)
            r.problem = ValueProblem::Negative;
        r.number = std::fabs(v);
        r.list.assign(1, r.number);
        return;
    case ValueKind::PlotSize:
        if (!std::isfinite(v))
            return emptyWith(ValueProblem::OutOfRange);
        if (v < 0)
            return emptyWith(ValueProblem::Negative);
        if (v == 0)
            r.empty = true;  // not given
        return;
    case ValueKind::Probability:
        if (std::isnan(v))
            return emptyWith(ValueProblem::NotANumber);
        if (v < 0) {
            r.problem = ValueProblem::Negative;
            r.number = 0;
        } else if (v > 100) {
            r.problem = ValueProblem::OutOfRange;
            r.number = 1;
        } else if (v > 1) {
            // A percentage: the share as written (33.3 is 0.333, not
            // the 0.33299999999999996 a division leaves).
            r.number = shownNumber(v / 100);
        }
        return;
    case ValueKind::Coefficient:
        if (!std::isfinite(v))
            return emptyWith(ValueProblem::OutOfRange);
        return;
    case ValueKind::Text:  // texts never come here
        break;
    }
}

// The reading a reader has always taken of a text that is not plain: the
// leading number, or every run of digits of a list.
void leadingReading(ValueKind kind, QStringView t, CellValue* r)
{
    r->empty = false;
    if (wholeKind(kind)) {
        r->number = ReadLeadingInt(t);
        if (kind == ValueKind::Count)
            r->number = std::max(r->number, 0.0);
        if (kind == ValueKind::Rank)
            r->number = std::clamp(r->number, 0.0, 8.0);
        return;
    }
    if (kind == ValueKind::DiameterList) {
        CTAVRO3DataStructs::ParseNumberList(t.toString(), &r->list);
        r->list.erase(std::remove_if(r->list.begin(), r->list.end(), [](double d) { return d > kMaxDiameter; }),
                      r->list.end());
        r->empty = r->list.empty();
        return;
    }
    double v = ParseDoublePrefix(t);
    if (!std::isfinite(v))
        v = 0;
    if (kind == ValueKind::Probability)
        v = v > 1 ? std::min(shownNumber(v / 100), 1.0) : std::max(v, 0.0);
    if (kind == ValueKind::PlotSize && v <= 0) {
        r->empty = true;
        v = 0;
    }
    r->number = v;
}

// A chunk between blanks or semicolons that reads as one number with a
// decimal comma ("0,5", "4,5"): a list cannot tell it from two stumps.
template <class View>
bool decimalCommaChunk(View chunk)
{
    if (!chunk.isEmpty() && (unit(chunk[0]) == u'-' || unit(chunk[0]) == u'+'))
        chunk = chunk.sliced(1);
    qsizetype comma = -1;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        if (unit(chunk[i]) != u',') {
            if (!isDigit(chunk[i]))
                return false;
        } else if (comma >= 0) {
            return false;  // a second comma
        } else {
            comma = i;
        }
    }
    return comma > 0 && comma + 1 < chunk.size();
}

// A list of plain numbers within the diameter range (listFromText's rule for
// a list it takes as it is), read in one pass: false for any other list, and
// for a character beyond ASCII or more numbers than a list is made of here,
// which listFromText reads.
template <class View>
bool plainList(View t, std::vector<double>* list)
{
    constexpr int kMost = 64;
    double numbers[kMost];
    int count = 0;
    auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = unit(t[i]);
        if (c >= 0x80)
            return false;
        if (blank(c) || c == u';') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !blank(unit(t[end])) && unit(t[end]) != u';') {
            if (unit(t[end]) >= 0x80)
                return false;
            ++end;
        }
        const View chunk = t.sliced(i, end - i);
        if (decimalCommaChunk(chunk))
            return false;
        qsizetype from = 0;
        while (from <= chunk.size()) {
            qsizetype comma = from;
            while (comma < chunk.size() && unit(chunk[comma]) != u',')
                ++comma;
            const View piece = chunk.sliced(from, comma - from);
            from = comma + 1;
            if (piece.isEmpty())
                continue;
            double v = 0;
            if (!parsePlain(piece, &v) || !std::isfinite(v) || std::fabs(v) > kMaxDiameter || v < 0
                || count == kMost)
                return false;
            numbers[count++] = std::fabs(v);
        }
        i = end;
    }
    list->assign(numbers, numbers + count);
    return true;
}

CellValue listFromText(QStringView t, CellValue r)
{
    if (plainList(t, &r.list)) {
        r.empty = r.list.empty();
        return r;
    }
    r.list.clear();
    r.empty = true;
    auto fail = [&](ValueProblem p) {
        r.problem = p;
        r.list.clear();
        leadingReading(ValueKind::DiameterList, t, &r);
        return r;
    };
    qsizetype i = 0;
    while (i < t.size()) {
        if (t[i].isSpace() || t[i] == u';') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < t.size() && !t[end].isSpace() && t[end] != u';')
            ++end;
        const QStringView chunk = t.mid(i, end - i);
        if (decimalCommaChunk(chunk))
            return fail(ValueProblem::AmbiguousSeparator);
        for (qsizetype from = 0; from <= chunk.size();) {
            qsizetype comma = chunk.indexOf(u',', from);
            if (comma < 0)
                comma = chunk.size();
            const QStringView piece = chunk.mid(from, comma - from);
            from = comma + 1;
            if (piece.isEmpty())
                continue;
            double v = 0;
            if (!parsePlain(piece, &v))
                return fail(textProblem(piece));
            if (!std::isfinite(v) || std::fabs(v) > kMaxDiameter)
                return fail(ValueProblem::OutOfRange);
            if (v < 0 && r.problem == ValueProblem::None)
                r.problem = ValueProblem::Negative;
            r.list.push_back(std::fabs(v));
        }
        i = end;
    }
    r.empty = r.list.empty();
    return r;
}

QString expectedText(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Count:
    case ValueKind::Index:
    case ValueKind::Rank: return QStringLiteral("a whole number");
    case ValueKind::DiameterList: return QStringLiteral("a list of numbers with decimal points");
    default: return QStringLiteral("a number with a decimal point");
    }
}

}  // namespace

int CellValue::Int() const
{
    if (empty || !std::isfinite(number))
        return 0;
    return number <= double(INT_MIN) ? INT_MIN : number >= double(INT_MAX) ? INT_MAX : int(number);
}

QString CellValue::ReadingText() const
{
    if (!list.empty())
        return CTAVRO3DataStructs::FormatNumberList(&list);
    if (empty)
        return QStringLiteral("an empty cell");
    if (!text.isNull())
        return text;
    return ShortNumberText(number);
}

QString ShortNumberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // A whole number of fewer than 15 digits and fewer than five trailing
    // zeros reads the same as its integer (more zeros take an exponent):
    // labels and counts are, and the integer is many times quicker to make.
    if (std::abs(value) < 1e15 && value == std::trunc(value)) {
        const auto whole = qint64(value);
        if (whole % 100000 != 0)
            return QString::number(whole);
    }
    return QString::number(value, 'g', 15);
}

namespace {

// Text, typed or pasted or read from a file; whole: the same text as a
// string when the caller has one. The shown text is made only for a value
// that is not plain, which is all a message needs.
CellValue readText(ValueKind kind, QStringView raw, const QString* whole)
{
    CellValue r;
    if (kind == ValueKind::Text) {
        r.empty = raw.isEmpty();
        r.text = whole ? *whole : raw.toString();
        r.shown = r.text;
        return r;
    }
    const QStringView t = raw.trimmed();
    if (t.isEmpty())
        return r;
    if (kind == ValueKind::DiameterList) {
        r = listFromText(t, r);
    } else {
        QStringView number = t;
        bool percent = false;
        if (kind == ValueKind::Probability && number.endsWith(u'%')) {
            number = number.chopped(1).trimmed();
            percent = true;
        }
        double v = 0;
        if (wholeKind(kind) && pointGrouping(number)) {
            r.problem = ValueProblem::AmbiguousSeparator;
            leadingReading(kind, t, &r);
        } else if (parsePlain(number, &v)) {
            // "50%": a percentage of 0 to 100 whatever its size.
            if (percent && v >= 0 && v <= 100)
                v = shownNumber(v / 100);
            numberValue(kind, v, r);
        } else {
            r.problem = textProblem(number);
            leadingReading(kind, t, &r);
        }
    }
    if (!r.Plain())
        r.shown = raw.size() > 60 ? raw.left(57).toString() + QStringLiteral("...")
                                  : whole ? *whole : raw.toString();
    return r;
}

bool asciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The reading of a value's bytes when it is plain, by the rule of readText
// on the same bytes without a string; false for a value that is not plain, a
// list of more than one number and a text, which readText reads. Blanks
// around are the ASCII ones: any other byte there makes the value not plain
// here, and readText judges it. out: a value as made, set to the reading.
bool plainFromBytes(ValueKind kind, QByteArrayView b, CellValue* out)
{
    if (kind == ValueKind::Text)
        return false;
    qsizetype from = 0;
    qsizetype to = b.size();
    while (from < to && asciiBlank(b[from]))
        ++from;
    while (to > from && asciiBlank(b[to - 1]))
        --to;
    if (from == to)
        return true;
    QByteArrayView number = b.sliced(from, to - from);
    if (wholeKind(kind) && number.size() <= 10) {
        // Up to nine digits, perhaps after a minus (the usual count or code):
        // numberValue's reading of it, at once.
        const bool negative = number[0] == '-';
        qsizetype i = negative ? 1 : 0;
        const qsizetype digits = number.size() - i;
        int whole = 0;
        for (; digits <= 9 && i < number.size() && isDigit(number[i]); ++i)
            whole = whole * 10 + (number[i] - '0');
        if (digits > 0 && digits <= 9 && i == number.size()) {
            if (negative && whole != 0 && kind != ValueKind::Index)
                return false;  // negative: not plain
            if (kind == ValueKind::Rank && whole > 8)
                return false;  // out of range
            out->empty = false;
            out->number = negative ? -double(whole) : double(whole);
            if (whole == 0)
                out->number = 0;  // no "-0"
            return true;
        }
    }
    if (kind == ValueKind::DiameterList) {
        if (!plainList(number, &out->list))
            return false;
        out->empty = out->list.empty();
        return true;
    }
    bool percent = false;
    if (kind == ValueKind::Probability && number.endsWith('%')) {
        number.chop(1);
        while (!number.isEmpty() && asciiBlank(number.back()))
            number.chop(1);
        percent = true;
    }
    if (wholeKind(kind) && pointGrouping(number))
        return false;
    double v = 0;
    if (!parsePlain(number, &v))
        return false;
    if (percent && v >= 0 && v <= 100)
        v = shownNumber(v / 100);
    numberValue(kind, v, *out);
    return out->Plain();
}

// The reading of bytes that are not a plain number, by their text.
CellValue bytesAsText(ValueKind kind, QByteArrayView bytes, ByteEncoding encoding)
{
    if (kind != ValueKind::Text) {
        // ASCII widens as it is, without a string.
        constexpr qsizetype kShort = 128;
        char16_t wide[kShort];
        bool ascii = bytes.size() <= kShort;
        for (qsizetype i = 0; ascii && i < bytes.size(); ++i) {
            ascii = uchar(bytes[i]) < 0x80;
            wide[i] = char16_t(uchar(bytes[i]));
        }
        if (ascii)
            return readText(kind, QStringView(wide, bytes.size()), nullptr);
    }
    const QString text = DecodeValueBytes(bytes, encoding);
    return readText(kind, text, &text);
}

}  // namespace

CellValue ReadCellValue(ValueKind kind, const CellInput& input)
{
    CellValue r;
    switch (input.type) {
    case CellType::Empty:
        return r;
    case CellType::FormulaWithoutValue:
        r.problem = ValueProblem::FormulaWithoutValue;
        return r;
    case CellType::Number: {
        if (kind == ValueKind::Text) {
            r.empty = false;
            r.text = input.text.isEmpty() ? ShortNumberText(input.number) : input.text;
            r.shown = r.text;
            return r;
        }
        // The shown text only for a message: most numbers are plain.
        numberValue(kind, shownNumber(input.number), r);
        if (!r.Plain())
            r.shown = input.text.isEmpty() || input.text.size() > 24 ? ShortNumberText(input.number) : input.text;
        return r;
    }
    case CellType::Boolean:
    case CellType::Error:
    case CellType::Date: {
        QString shown = input.text;
        if (input.type == CellType::Boolean)
            shown = input.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        r.shown = shown;
        if (kind == ValueKind::Text) {
            // As the spreadsheet shows it.
            r.empty = shown.isEmpty();
            r.text = shown;
            return r;
        }
        r.problem = input.type == CellType::Boolean ? ValueProblem::Boolean
                    : input.type == CellType::Error ? ValueProblem::ErrorValue
                                                    : ValueProblem::Date;
        return r;
    }
    case CellType::Text:
        break;
    }

    return readText(kind, input.text, &input.text);
}

bool ReadYesNo(const CellInput& input, bool* yes)
{
    double number = input.number;
    switch (input.type) {
    case CellType::Empty: *yes = false; return true;
    case CellType::Boolean: *yes = input.number != 0; return true;
    case CellType::Number: break;
    case CellType::Text: {
        const QStringView t = QStringView(input.text).trimmed();
        if (t.isEmpty()) {
            *yes = false;
            return true;
        }
        for (const char* word : {"TRUE", "YES"})
            if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                return *yes = true;
        for (const char* word : {"FALSE", "NO"})
            if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                *yes = false;
                return true;
            }
        if (!parsePlain(t, &number))
            return false;
        break;
    }
    default: return false;
    }
    if (number != 0 && number != 1 && number != -1)
        return false;
    *yes = number != 0;
    return true;
}

CellValue ReadTextValue(ValueKind kind, QStringView text)
{
    return readText(kind, text, nullptr);
}

CellValue ReadBytesValue(ValueKind kind, QByteArrayView bytes, ByteEncoding encoding)
{
    CellValue r;
    if (!plainFromBytes(kind, bytes, &r))
        r = bytesAsText(kind, bytes, encoding);
    return r;
}

bool ReadPlainBytesNumber(ValueKind kind, QByteArrayView bytes, double* number)
{
    // Up to nine digits, the usual count or class, read at once.
    if (bytes.size() > 0 && bytes.size() <= 9
        && (kind == ValueKind::Count || kind == ValueKind::Index || kind == ValueKind::Rank)) {
        int n = 0;
        qsizetype i = 0;
        for (; i < bytes.size(); ++i) {
            const unsigned digit = unsigned(static_cast<unsigned char>(bytes[i])) - unsigned('0');
            if (digit > 9)
                break;
            n = n * 10 + int(digit);
        }
        if (i == bytes.size()) {
            if (kind == ValueKind::Rank && n > 8)
                return false;
            *number = n;
            return true;
        }
    }
    double v = 0;
    bool point = false;
    if (kind == ValueKind::Text || !parseShortPlain(bytes, &v, &point))
        return false;
    const bool negative = bytes.front() == '-';
    switch (kind) {
    case ValueKind::Count:
    case ValueKind::Index:
    case ValueKind::Rank:
        // A point may be a grouping or a fraction: the full reading judges it.
        if (point || v < double(INT_MIN) || v > double(INT_MAX)
            || (kind == ValueKind::Count && v < 0) || (kind == ValueKind::Rank && (v < 0 || v > 8)))
            return false;
        *number = v == 0 ? 0.0 : v;  // no "-0"
        return true;
    case ValueKind::DiameterList:
        if (negative || v > kMaxDiameter)
            return false;
        *number = v;
        return true;
    case ValueKind::PlotSize:
        if (v <= 0)
            return false;  // 0 is not given; below it negative
        *number = v;
        return true;
    case ValueKind::Probability:
        if (negative || v > 1)
            return false;
        *number = v;
        return true;
    case ValueKind::Coefficient:
        *number = v;
        return true;
    case ValueKind::Text:
        break;
    }
    return false;
}

QString DecodeValueBytes(QByteArrayView bytes, ByteEncoding encoding)
{
    return encoding == ByteEncoding::Utf8 ? QString::fromUtf8(bytes) : DecodeAnsi(bytes);
}

QString ValueProblemText(ValueKind kind, ValueProblem problem)
{
    switch (problem) {
    case ValueProblem::None: return QString();
    case ValueProblem::NotANumber:
    case ValueProblem::Exponent:
    case ValueProblem::AmbiguousSeparator: return QStringLiteral("is not ") + expectedText(kind);
    case ValueProblem::Fraction: return QStringLiteral("is not a whole number");
    case ValueProblem::Negative: return QStringLiteral("is negative");
    case ValueProblem::OutOfRange:
        switch (kind) {
        case ValueKind::Count: return QStringLiteral("is not a count (0 to 2147483647)");
        case ValueKind::Index: return QStringLiteral("is not an index (-2147483648 to 2147483647)");
        case ValueKind::Rank: return QStringLiteral("is not a rank (0 to 8)");
        case ValueKind::DiameterList: return QStringLiteral("is not a diameter (0 to 1000 inches)");
        case ValueKind::Probability: return QStringLiteral("is not a probability (0 to 1, or a percentage up to 100)");
        default: return QStringLiteral("is not a finite number");
        }
    case ValueProblem::Boolean: return QStringLiteral("is TRUE or FALSE, not a number");
    case ValueProblem::ErrorValue: return QStringLiteral("is an error value, not a number");
    case ValueProblem::Date: return QStringLiteral("is a date, not a number");
    case ValueProblem::FormulaWithoutValue: return QStringLiteral("is a formula without a stored result");
    }
    return QString();
}

QString ValueWarning(const QString& place, const QString& column, ValueKind kind, const CellValue& value)
{
    if (value.Plain())
        return QString();
    return place + QStringLiteral("the value '") + value.shown + QStringLiteral("' in the column '") + column
           + QStringLiteral("' ") + ValueProblemText(kind, value.problem) + QStringLiteral("- read as ")
           + value.ReadingText();
}

QString ValueRefusal(ValueKind kind, const CellValue& value)
{
    if (value.Plain())
        return QString();
    QString why = QStringLiteral("'") + value.shown + QStringLiteral("' ") + ValueProblemText(kind, value.problem);
    switch (value.problem) {
    case ValueProblem::AmbiguousSeparator:
        why += kind == ValueKind::DiameterList ? QStringLiteral(": write decimals with a point and part diameters with \", \"")
               : wholeKind(kind)               ? QStringLiteral(": write a whole number, with no comma or point")
                                               : QStringLiteral(": write decimals with a point and no thousands separator");
        break;
    case ValueProblem::Exponent: why += QStringLiteral(": write it without an exponent"); break;
    default: break;
    }
    return why;
}
