// Number and field parsers on arbitrary text: the integer and decimal readers
// agree with the C library in the "C" locale, the splitters account for
// every character, and the one conversion of entering values gives a plain
// value only within its column's range, a reason for every other, and reads
// a value's bytes as their text.

#include "model/CellValue.h"
#include "platform/IniFile.h"
#include "platform/TextUtil.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.substr(0, 200).c_str());
    std::abort();
}

locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

void checkNumbers(const std::string& s)
{
    const QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
    // The C library stops at the first NUL; so does the text's parser (a NUL
    // is no digit), so compare on the text up to it.
    const char* z = s.c_str();

    const long wide = strtol_l(z, nullptr, 10, cLocale());
    const int expected = int(std::clamp<long>(wide, INT_MIN, INT_MAX));
    if (ReadLeadingInt(text) != expected)
        fail("ReadLeadingInt differs from strtol", s);

    qsizetype used = 0;
    const double v = ParseDoublePrefix(text, &used);
    if (used < 0 || used > text.size())
        fail("ParseDoublePrefix used more than the text", s);
    if (used == 0 && v != 0.0)
        fail("ParseDoublePrefix gave a value without reading", s);
    // The readers of 8-bit text read its bytes as the decoded text.
    const QByteArrayView bytes(s.data(), qsizetype(s.size()));
    if (ReadLeadingInt(bytes) != expected)
        fail("ReadLeadingInt on bytes differs from the text's", s);
    qsizetype usedBytes = 0;
    const double b = ParseDoublePrefix(bytes, &usedBytes);
    const bool same = std::isnan(v) ? std::isnan(b) : b == v && std::signbit(b) == std::signbit(v);
    if (usedBytes != used || !same)
        fail("ParseDoublePrefix on bytes differs from the text's", s);
    // Hexadecimal numbers and "nan(...)" are C library forms the files never hold.
    std::string lower = s.substr(0, std::strlen(z));
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("0x") != std::string::npos || lower.find("nan(") != std::string::npos)
        return;
    char* end = nullptr;
    const double c = strtod_l(z, &end, cLocale());
    if (qsizetype(end - z) != used)
        fail("ParseDoublePrefix read another length than strtod", s);
    if (!(std::isnan(c) ? std::isnan(v) : c == v && std::signbit(c) == std::signbit(v)))
        fail("ParseDoublePrefix differs from strtod", s);
}

void checkSplit(const std::string& s)
{
    if (s.empty())
        return;
    // The first character is the delimiter, the rest the text.
    const QString delimiter = QString(QChar(uchar(s[0])));
    const QString text = QString::fromLatin1(s.data() + 1, qsizetype(s.size() - 1));

    QStringList fields;
    const int n = SplitFields(text, delimiter, false, false, &fields);
    if (n != fields.size() || n < 1)
        fail("SplitFields count", s);
    // Untrimmed and quoted pieces give the text back, joined at the delimiter.
    if (fields.join(delimiter) != text)
        fail("SplitFields lost characters", s);
    QStringList pieces;
    const int m = SplitString(text, delimiter, true, true, &pieces);
    if (m != pieces.size() || m != (text.isEmpty() ? 0 : n))
        fail("SplitString count", s);
    if (SplitString(text, delimiter, true, true, nullptr) != m)
        fail("SplitString without a list counts otherwise", s);

    QList<int> all;
    QList<int> nonEmpty;
    if (SplitToIntArray(text, delimiter, false, &all) != n || all.size() != n)
        fail("SplitToIntArray count", s);
    QStringList trimmed;
    SplitFields(text, delimiter, true, true, &trimmed);
    for (int i = 0; i < n; ++i)
        if (all[i] != ReadLeadingInt(trimmed[i]))
            fail("SplitToIntArray value", s);
    const int kept = SplitToIntArray(text, delimiter, true, &nonEmpty);
    if (kept != n - trimmed.count(QString()) || kept != nonEmpty.size())
        fail("SplitToIntArray skipping empty pieces", s);
}

bool sameValue(const CellValue& a, const CellValue& b)
{
    return a.problem == b.problem && a.empty == b.empty && a.list == b.list
           && (a.number == b.number || (std::isnan(a.number) && std::isnan(b.number))) && a.text == b.text
           && a.shown == b.shown;
}

void checkValues(const std::string& s)
{
    const QString text = QString::fromLatin1(s.data(), qsizetype(s.size()));
    // A value's bytes read as their decoded text, in UTF-8 and in 8-bit.
    const QByteArrayView bytes(s.data(), qsizetype(s.size()));
    for (const ByteEncoding e : {ByteEncoding::Utf8, ByteEncoding::Ansi}) {
        const QString decoded = DecodeValueBytes(bytes, e);
        for (const ValueKind kind : {ValueKind::Count, ValueKind::Index, ValueKind::Rank, ValueKind::DiameterList,
                                     ValueKind::PlotSize, ValueKind::Probability, ValueKind::Coefficient,
                                     ValueKind::Text})
            if (!sameValue(ReadBytesValue(kind, bytes, e), ReadTextValue(kind, decoded)))
                fail("ReadBytesValue differs from ReadTextValue of the decoded text", s);
    }
    for (const ValueKind kind : {ValueKind::Count, ValueKind::Index, ValueKind::Rank, ValueKind::DiameterList,
                                 ValueKind::PlotSize, ValueKind::Probability, ValueKind::Coefficient, ValueKind::Text}) {
        const CellValue v = ReadTextValue(kind, text);
        const CellValue cell = ReadCellValue(kind, CellInput::FromText(text));
        if (v.problem != cell.problem || v.empty != cell.empty || v.list != cell.list
            || !(v.number == cell.number || (std::isnan(v.number) && std::isnan(cell.number))) || v.text != cell.text)
            fail("ReadTextValue and ReadCellValue of text differ", s);
        if (v.Plain() != ValueRefusal(kind, v).isEmpty())
            fail("a value not plain without a reason, or a plain one with one", s);
        if (!v.Plain() || v.empty)
            continue;
        const double n = v.number;
        bool inRange = std::isfinite(n);
        switch (kind) {
        case ValueKind::Count: inRange = inRange && n >= 0 && n <= INT_MAX && n == std::floor(n); break;
        case ValueKind::Index: inRange = inRange && n >= INT_MIN && n <= INT_MAX && n == std::floor(n); break;
        case ValueKind::Rank: inRange = inRange && n >= 0 && n <= 8 && n == std::floor(n); break;
        case ValueKind::PlotSize: inRange = inRange && n > 0; break;
        case ValueKind::Probability: inRange = inRange && n >= 0 && n <= 1; break;
        case ValueKind::DiameterList:
            inRange = !v.list.empty();
            for (const double d : v.list)
                inRange = inRange && d >= 0 && d <= 1000;
            break;
        case ValueKind::Coefficient:
        case ValueKind::Text: break;
        }
        if (!inRange)
            fail("a plain value outside its column's range", s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string s(reinterpret_cast<const char*>(data), size);
    checkNumbers(s);
    checkSplit(s);
    checkValues(s);
    // Each field after the first character on its own, as the readers take them.
    if (s.size() > 1) {
        const char delimiter = s[0];
        size_t from = 1;
        while (from <= s.size()) {
            size_t to = s.find(delimiter, from);
            if (to == std::string::npos)
                to = s.size();
            checkNumbers(s.substr(from, to - from));
            from = to + 1;
        }
    }
    return 0;
}
