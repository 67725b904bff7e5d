#pragma once
// Page text written piece by piece, either gathered as text or turned straight
// into the bytes of an 8-bit text file (TextFile.h: Windows-1252/Latin-1, '?'
// for a character without a byte, CR LF line ends), so that a long page never
// has to be held as 16-bit text.

#include "platform/LineEnd.h"
#include "platform/TextUtil.h"

#include <QByteArray>
#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstring>
#include <functional>

class CByteSink;

class CTextOut
{
public:
    virtual ~CTextOut() = default;

    virtual void Add(QStringView text) = 0;
    // Plain ASCII text, such as the literals of a page.
    virtual void Add(QLatin1StringView ascii) = 0;
    // Text for an HTML page: & < > and " as entities, and each character the
    // 8-bit character set lacks as a numeric character reference
    // (HtmlEscapeText gives the same as text).
    virtual void AddEscaped(QStringView text) = 0;
    // A name that comes back over and over (a species' name), as AddEscaped
    // writes it; a byte sink escapes and encodes each name once.
    virtual void AddEscapedName(const QString& name) { AddEscaped(QStringView(name)); }
    // A number as FormatDouble writes it.
    virtual void AddNumber(const QString& format, double value);
    virtual void AddNumber(const CheckedDoubleFormat& format, double value)
    {
        AddNumber(format.Text(), value);
    }
    // A whole number in decimal.
    virtual void AddInt(qint64 value);
    // The byte buffer behind this output, or null when it gathers text.
    virtual CByteSink* Bytes() { return nullptr; }

    CTextOut& operator<<(QStringView text)
    {
        Add(text);
        return *this;
    }
    CTextOut& operator<<(const QString& text)
    {
        Add(QStringView(text));
        return *this;
    }
    CTextOut& operator<<(QLatin1StringView ascii)
    {
        Add(ascii);
        return *this;
    }
    CTextOut& operator<<(const char* ascii)
    {
        Add(QLatin1StringView(ascii));
        return *this;
    }
};

// The text gathered as it stands.
class CStringOut : public CTextOut
{
public:
    void Add(QStringView text) override { this->text += text; }
    void Add(QLatin1StringView ascii) override { this->text += ascii; }
    void AddEscaped(QStringView text) override;
    using CTextOut::Add;
    QString text;
};

// The bytes of an 8-bit text file, gathered in one buffer that keeps its room
// when cleared. With a spill function set, the buffer is handed to it
// whenever it holds at least the spill size, and emptied.
class CByteSink final : public CTextOut
{
public:
    CByteSink() = default;
    ~CByteSink() override;
    CByteSink(const CByteSink&) = delete;
    CByteSink& operator=(const CByteSink&) = delete;

    void Add(QStringView text) override;
    void Add(QLatin1StringView ascii) override { AddAscii(ascii.data(), ascii.size()); }
    void AddEscaped(QStringView text) override;
    void AddEscapedName(const QString& name) override;
    void AddNumber(const QString& format, double value) override;
    void AddNumber(const CheckedDoubleFormat& format, double value) override;
    void AddInt(qint64 value) override;
    CByteSink* Bytes() override { return this; }
    using CTextOut::Add;

    // Text that is composed already (ComposedText in TextFile.h).
    void AddComposed(QStringView text);
    // ASCII text: each line feed as CR LF.
    void AddAscii(const char* ascii, qsizetype n);
    // Bytes as they stand, with no change at all.
    void AddRaw(const char* bytes, qsizetype n)
    {
        if (n > 0)
            std::memcpy(Room(n), bytes, size_t(n));
        m_size += n;
        Spill();
    }
    // Bytes encoded already, with the count of characters lost to '?' in them.
    void AddEncoded(QByteArrayView bytes, int lost)
    {
        AddRaw(bytes.data(), bytes.size());
        m_lost += lost;
    }
    void AddByte(char c)
    {
        *Room(1) = c;
        ++m_size;
        Spill();
    }

    // Room for n more bytes at the end, written in place and then kept with
    // Commit(the end of what was written).
    char* Reserve(qsizetype n) { return Room(n); }
    void Commit(const char* end)
    {
        m_size = end - m_data;
        Spill();
    }

    const char* data() const { return m_data; }
    qsizetype size() const { return m_size; }
    QByteArrayView View() const { return QByteArrayView(m_data, m_size); }
    // Empties the buffer and keeps its room.
    void Clear() { m_size = 0; }
    // Characters written as '?' since the sink was made or this was last reset.
    int Lost() const { return m_lost; }
    void ResetLost() { m_lost = 0; }

    using SpillFunction = std::function<void(QByteArrayView bytes)>;
    void SetSpill(qsizetype size, SpillFunction spill)
    {
        m_spillSize = size;
        m_spill = std::move(spill);
    }
    // Hands what the buffer holds to the spill function (if any) and empties it.
    void SpillNow();

private:
    // Room for n more bytes at the end; the size is unchanged.
    char* Room(qsizetype n)
    {
        if (m_capacity - m_size < n)
            Grow(n);
        return m_data + m_size;
    }
    void Grow(qsizetype n);
    void Spill()
    {
        if (m_size >= m_spillSize && m_spill)
            SpillNow();
    }

    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    qsizetype m_spillSize = 0;
    SpillFunction m_spill;
    int m_lost = 0;
    // The bytes of each name written with AddEscapedName, by its text's
    // data: the name is held, so its data stay where they are, and a name
    // changed since has data of its own.
    struct NameBytes
    {
        QString name;
        QByteArray bytes;
        int lost = 0;
    };
    QHash<const void*, NameBytes> m_names;
    // The names written last, by their data's address, before the hash.
    static constexpr size_t kRecentNames = 64;
    NameBytes m_recent[kRecentNames];
    static size_t RecentSlot(const void* key) { return (quintptr(key) >> 4) % kRecentNames; }
};

// An ASCII literal of a page with its bytes in a file (each line feed as a
// line end, LineEnd.h), made when the program is compiled: Literal<"...">(out) writes it.
template <size_t N>
struct AsciiLiteral
{
    consteval AsciiLiteral(const char (&s)[N])
    {
        for (size_t i = 0; i + 1 < N; ++i) {
            text[i] = s[i];
            if (s[i] == '\n')
                size = PutLineEnd(bytes + size) - bytes;
            else
                bytes[size++] = s[i];
        }
    }
    char text[N] = {};
    char bytes[kLineEndBytes * N] = {};
    qsizetype size = 0;
};

template <AsciiLiteral L>
void Literal(CByteSink& out)
{
    out.AddRaw(L.bytes, L.size);
}

template <AsciiLiteral L>
void Literal(CTextOut& out)
{
    if (CByteSink* bytes = out.Bytes())
        bytes->AddRaw(L.bytes, L.size);
    else
        out << QLatin1StringView(L.text, qsizetype(sizeof L.text) - 1);
}

// & < > and " as entities, and each character that the 8-bit character set
// lacks as a numeric character reference of its code point ("&#26862;"); a
// lone surrogate and a control code 0x80-0x9F become the replacement character.
QString HtmlEscapeText(const QString& text);
