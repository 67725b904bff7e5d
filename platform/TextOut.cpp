/*
 * Turns page text, numbers and names into output, gathered as text or encoded into one growing
 * byte buffer. The basic byte writers first take room for the worst case, write in place, set
 * m_size from what was written, and only then let the buffer spill. Growing can move the buffer
 * and spilling empties it, so a pointer into it holds only until the next write. Both forms of
 * HTML escaping use the same character tests, so they agree on what becomes a reference.
 */
#include "platform/TextOut.h"

#include "platform/TextFile.h"
#include "platform/TextUtil.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

bool needsEscape(char16_t c)
{
    if (c == u'&' || c == u'<' || c == u'>' || c == u'"')
        return true;
    return c >= 0x80 && !HasAnsiByte(c);
}

// The entity of & < > or ", or null for another character.
const char* entityOf(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    case u'"': return "&quot;";
    default: return nullptr;
    }
}

// The code point a character reference gives for the character at chars[*i]
// (which the 8-bit set lacks); a surrogate pair is one character and moves
// *i past its second half. A lone surrogate is none, and a browser reads a
// reference to a control code 0x80-0x9F as a Windows-1252 character: both
// become the replacement character.
char32_t referencedCode(const char16_t* chars, qsizetype n, qsizetype* i)
{
    const char16_t c = chars[*i];
    // The step past the low half keeps the caller's loop from meeting it again as a lone
    // surrogate: D83D DE00 gives 128512 once.
    if (QChar::isHighSurrogate(c) && *i + 1 < n && QChar::isLowSurrogate(chars[*i + 1]))
        return QChar::surrogateToUcs4(c, chars[++*i]);
    if (!QChar::isSurrogate(c) && c > 0x9F)
        return c;
    return 0xFFFD;
}

}  // namespace

void CTextOut::AddNumber(const QString& format, double value)
{
    // A format that is not for a double gives a null string, so nothing is added.
    Add(QStringView(FormatDouble(format, value)));
}

void CTextOut::AddInt(qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room.
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    Add(QLatin1StringView(digits, r.ptr - digits));
}

QString HtmlEscapeText(const QString& text)
{
    // Composed first: "e" and a combining accent show as the one character.
    QString composed;
    const QStringView view = ComposedText(text, &composed);
    const char16_t* chars = view.utf16();
    const qsizetype n = view.size();
    qsizetype i = 0;
    while (i < n && !needsEscape(chars[i]))
        ++i;
    // With nothing to escape no new text is built: the caller's string comes back, or the composed
    // one if composing filled it.
    if (i == n)
        return composed.isNull() ? text : composed;
    QString out;
    out.reserve(n + 16);
    out += view.left(i);
    for (; i < n; ++i) {
        const char16_t c = chars[i];
        if (!needsEscape(c)) {
            out += QChar(c);
        } else if (const char* entity = entityOf(c)) {
            out += QLatin1StringView(entity);
        } else {
            out += QLatin1StringView("&#") + QString::number(uint(referencedCode(chars, n, &i))) +
                   u';';
        }
    }
    return out;
}

void CStringOut::AddEscaped(QStringView text)
{
    this->text += HtmlEscapeText(text.toString());
}

CByteSink::~CByteSink()
{
    std::free(m_data);
}

void CByteSink::Grow(qsizetype n)
{
    // Doubling keeps repeated small writes cheap. With capacity 4096, size 4000 and n 5000, 8192
    // leaves only 4192 free, so it becomes 16384.
    qsizetype capacity = std::max<qsizetype>(m_capacity * 2, 4096);
    while (capacity - m_size < n)
        capacity *= 2;
    // Kept apart from m_data until checked: on failure the old block stays owned and the
    // destructor frees it.
    char* data = static_cast<char*>(std::realloc(m_data, size_t(capacity)));
    if (!data)
        throw std::bad_alloc();
    m_data = data;
    m_capacity = capacity;
}

void CByteSink::SpillNow()
{
    // The view points into the buffer, so the function must use or copy the bytes before it
    // returns.
    if (m_spill && m_size > 0)
        m_spill(View());
    m_size = 0;
}

void CByteSink::Add(QStringView text)
{
    char* d = Room(kTextFileBytesPerChar * text.size());
    m_size = EncodeTextFileBytes(d, text, &m_lost) - m_data;
    Spill();
}

void CByteSink::AddComposed(QStringView text)
{
    char* d = Room(kTextFileBytesPerChar * text.size());
    m_size = EncodeComposedTextFileBytes(d, text, &m_lost) - m_data;
    Spill();
}

void CByteSink::AddAscii(const char* ascii, qsizetype n)
{
    char* d = Room(kLineEndBytes * n);
    qsizetype i = 0;
    // Eight bytes at a time while they hold no line feed.
    for (; n - i >= 8; i += 8) {
        quint64 word;
        std::memcpy(&word, ascii + i, 8);
        // A line feed byte becomes zero here, and the test below is nonzero when some byte is
        // zero. That word is left uncopied, and the byte loop takes everything from there on.
        const quint64 feeds = word ^ 0x0A0A0A0A0A0A0A0AULL;
        if ((feeds - 0x0101010101010101ULL) & ~feeds & 0x8080808080808080ULL)
            break;
        std::memcpy(d, &word, 8);
        d += 8;
    }
    for (; i < n; ++i) {
        const char c = ascii[i];
        if (c == '\n')
            d = PutLineEnd(d);
        else
            *d++ = c;
    }
    m_size = d - m_data;
    Spill();
}

void CByteSink::AddEscaped(QStringView text)
{
    QString composed;
    text = ComposedText(text, &composed);
    const char16_t* chars = text.utf16();
    const qsizetype n = text.size();
    qsizetype plain = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i];
        if (!needsEscape(c))
            continue;
        // Writes the run waiting since plain before the escape. For "a<b" this gives "a", then
        // "&lt;", and the call after the loop gives "b".
        AddComposed(text.sliced(plain, i - plain));
        if (const char* entity = entityOf(c)) {
            AddRaw(entity, qsizetype(std::strlen(entity)));
        } else {
            AddRaw("&#", 2);
            AddInt(qint64(referencedCode(chars, n, &i)));
            AddByte(';');
        }
        // Read after referencedCode may have moved i, so both halves of a surrogate pair are
        // skipped.
        plain = i + 1;
    }
    AddComposed(text.sliced(plain));
}

void CByteSink::AddEscapedName(const QString& name)
{
    // Names without data of their own (empty, or from a literal) are short.
    const void* key = name.constData();
    // A held copy pins only data the string owns; other data could change at the same address.
    if (name.isEmpty() || !name.data_ptr().isMutable()) {
        AddEscaped(QStringView(name));
        return;
    }
    NameBytes& recent = m_recent[RecentSlot(key)];
    // An unused slot has an empty name, which cannot match since name is not empty here.
    if (recent.name.constData() == key && recent.name.size() == name.size()) {
        AddRaw(recent.bytes.constData(), recent.bytes.size());
        m_lost += recent.lost;
        return;
    }
    auto known = m_names.constFind(key);
    if (known == m_names.constEnd() || known->name.size() != name.size()) {
        constexpr qsizetype kNames = 4096;
        // Bounds the memory held. The recent slots have their own copies, so they stay valid.
        if (m_names.size() >= kNames)
            m_names.clear();
        // Escaped into this buffer, then kept.
        const qsizetype start = m_size;
        const int lost = m_lost;
        // Without this a spill could empty the buffer midway, and the bytes from start on would be
        // gone before they are copied. The Spill() below makes up for it.
        const SpillFunction spill = std::exchange(m_spill, nullptr);
        AddEscaped(QStringView(name));
        m_spill = spill;
        // Keeps the loss of this name alone, so that each replay can add it to m_lost again.
        NameBytes made{name, QByteArray(m_data + start, m_size - start), m_lost - lost};
        known = m_names.insert(key, std::move(made));
        recent = *known;
        Spill();
        return;
    }
    recent = *known;
    AddRaw(known->bytes.constData(), known->bytes.size());
    m_lost += known->lost;
}

void CByteSink::AddNumber(const QString& format, double value)
{
    // m_size moves only on success, so the fallback writes over this room. "%.2f" with 3.14159
    // puts "3.14" here; "%.2f kg" has text around the number and goes through FormatDouble.
    char* d = Room(kFormatDoubleAsciiRoom);
    const qsizetype n = FormatDoubleAscii(format, value, d);
    if (n < 0) {
        Add(QStringView(FormatDouble(format, value)));
        return;
    }
    m_size += n;
    Spill();
}

void CByteSink::AddNumber(const CheckedDoubleFormat& format, double value)
{
    char* d = Room(kFormatDoubleAsciiRoom);
    const qsizetype n = format.Ascii(value, d);
    if (n < 0) {
        Add(QStringView(FormatDouble(format.Text(), value)));
        return;
    }
    m_size += n;
    Spill();
}

void CByteSink::AddInt(qint64 value)
{
    // This is room, not length: 42 moves m_size by two.
    char* d = Room(24);
    m_size = std::to_chars(d, d + 24, value).ptr - m_data;
    Spill();
}
