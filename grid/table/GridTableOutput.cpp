// The table written out as an HTML table or as a fixed-width text table.

#include "grid/table/GridTable.h"

#include "platform/TextOut.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes a grid's cells as an HTML table or as a bordered text table of padded columns. One
// template walks the rows and columns for both HTML outputs, and the writer passed to it decides
// whether the pieces land in a growing QString or as bytes in a CByteSink. Colours, alignment and
// fonts come from the stored cell, or from the row's default format and the grid's own settings
// where no cell was made. The text table instead measures every text first, then prints padded
// lines between rules.
const QLatin1String kDefaultTableAttributes(
    "TABLE BORDER=1 CELLPADDING=4 CELLSPACING=1 style=\"border-collapse: collapse\" "
    "bordercolor=\"#111111\" id=\"AutoNumber1\"");

// "#RRGGBB" of a colour whose low byte is red.
void ColourText(COLORREF c, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    *out++ = '#';
    // Red comes out first because it is the low byte: 0x0000FF gives "#FF0000". The top byte is
    // dropped, so CLR_DEFAULT must be replaced by a real colour beforehand. Exactly seven
    // characters are written, with no terminator.
    for (const unsigned v : {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}) {
        *out++ = digits[(v >> 4) & 0xF];
        *out++ = digits[v & 0xF];
    }
}

// Appends to a text through a cursor of its own: literals widened in place,
// room grown by doubling, so each piece costs a copy and no library call.
class HtmlWriter
{
public:
    HtmlWriter(QString& out, qsizetype room) : m_out(out)
    {
        // The string is sized ahead and written through raw pointers, so its size is the room
        // available, not the text's length, until the destructor cuts it. Nothing else may change
        // the string while the writer lives.
        m_out.resize(std::max<qsizetype>(room, 64));
        m_begin = reinterpret_cast<char16_t*>(m_out.data());
        m_at = m_begin;
        m_end = m_begin + m_out.size();
    }
    // Cuts the text to what was written.
    ~HtmlWriter() { m_out.resize(m_at - m_begin); }
    // A copy would hold a second cursor into the same string, and both destructors would cut it.
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    HtmlWriter& operator<<(QLatin1StringView text)
    {
        Room(text.size());
        // Going through uchar keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        for (const char c : text)
            *m_at++ = char16_t(uchar(c));
        return *this;
    }
    HtmlWriter& operator<<(QStringView text)
    {
        Room(text.size());
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!text.isEmpty())
            std::memcpy(m_at, text.utf16(), size_t(text.size()) * sizeof(char16_t));
        m_at += text.size();
        return *this;
    }
    HtmlWriter& operator<<(const QString& text) { return *this << QStringView(text); }
    HtmlWriter& operator<<(char c)
    {
        Room(1);
        *m_at++ = char16_t(uchar(c));
        return *this;
    }
    // Text without a line feed.
    void Plain(QLatin1StringView text) { *this << text; }
    // A cell's start: written by start each time.
    template <class Start>
    void CellStart(quint64, quint64, Start&& start)
    {
        // Memory writes are cheap here, so the look keys are ignored and nothing is cached.
        start(*this);
    }
    // "#RRGGBB" of a colour whose low byte is red.
    void Colour(COLORREF c)
    {
        char text[7];
        ColourText(c, text);
        *this << QLatin1StringView(text, 7);
    }

private:
    // Makes sure n more characters fit; it has to run before each write through m_at.
    void Room(qsizetype n)
    {
        if (m_end - m_at >= n)
            return;
        const qsizetype used = m_at - m_begin;
        // Doubles, or takes the exact need if that is more: with size 64 and 60 used, 10 more
        // gives 128, while 100 more gives 160.
        m_out.resize(std::max(2 * m_out.size(), used + n));
        // The resize may move the buffer, so all three pointers are taken anew and the cursor is
        // restored from its offset.
        m_begin = reinterpret_cast<char16_t*>(m_out.data());
        m_at = m_begin + used;
        m_end = m_begin + m_out.size();
    }

    QString& m_out;
    char16_t* m_begin = nullptr;
    char16_t* m_at = nullptr;
    char16_t* m_end = nullptr;
};

// The same pieces as bytes of an 8-bit text file.
class ByteWriter
{
public:
    explicit ByteWriter(CByteSink& out) : m_out(out) {}

    ByteWriter& operator<<(QLatin1StringView text)
    {
        m_out.Add(text);
        return *this;
    }
    ByteWriter& operator<<(QStringView text)
    {
        m_out.Add(text);
        return *this;
    }
    ByteWriter& operator<<(const QString& text) { return *this << QStringView(text); }
    ByteWriter& operator<<(char c)
    {
        // A line feed takes the same text path as those inside literals, so both are treated alike
        // by the sink.
        if (c == '\n')
            m_out.Add(QLatin1StringView("\n"));
        else
            m_out.AddByte(c);
        return *this;
    }
    void Plain(QLatin1StringView text) { m_out.AddRaw(text.data(), text.size()); }
    void Colour(COLORREF c)
    {
        char text[7];
        ColourText(c, text);
        m_out.AddRaw(text, 7);
    }
    // A cell's start: the bytes start writes, kept for the next cell of the
    // same look (key), so that most cells cost one copy.
    template <class Start>
    void CellStart(quint64 key1, quint64 key2, Start&& start)
    {
        // A linear search is enough, as at most 16 looks are kept; further looks are still written
        // correctly, just built anew each time.
        for (const Look& look : m_looks) {
            if (look.key1 == key1 && look.key2 == key2) {
                m_out.AddRaw(look.bytes.constData(), look.bytes.size());
                return;
            }
        }
        // The start is rendered into a sink of its own, so that its finished bytes can be both
        // written out and stored.
        CByteSink piece;
        ByteWriter w(piece);
        start(w);
        m_out.AddRaw(piece.data(), piece.size());
        if (m_looks.size() < 16)
            m_looks.push_back({key1, key2, QByteArray(piece.data(), piece.size())});
    }

private:
    struct Look
    {
        quint64 key1;
        quint64 key2;
        QByteArray bytes;
    };
    CByteSink& m_out;
    // The keys hold no flags, grid font or fixed colours, so the stored looks hold for one table
    // only; a writer must not be reused after any of those change.
    std::vector<Look> m_looks;
};

// The table tag's text: "default" for the usual attributes, "TABLE " put
// before attributes without it.
QString TableAttributes(const QString& attributes)
{
    QString attr = attributes;
    if (attr == QLatin1String("default"))
        attr = kDefaultTableAttributes;
    // "BORDER=0" becomes "TABLE BORDER=0", and empty attributes become "TABLE ". The default text
    // already starts with the tag name and passes unchanged.
    if (!attr.startsWith(QLatin1String("TABLE ")))
        attr.prepend(QLatin1String("TABLE "));
    return attr;
}

}  // namespace

QString CGridTable::GetHtmlTable(const QString& caption, const QString& attributes, int flags,
                                    bool textCopy) const
{
    const QString attr = TableAttributes(attributes);

    // Room for the whole table at once: tags and attributes of every cell
    // and a few characters of text.
    const QString gridFace = m_logFont.family();
    // An estimate only: too little room costs a regrowth, too much is cut off at the end. With
    // flags 0 and no caption, 10 rows of 5 columns reserve 10 * (5 * 48 + 16) + 256 = 2816
    // characters.
    qsizetype perCell = 48;
    if (flags & 0x10)
        perCell += 16;
    if (flags & 0x80)
        perCell += 24 + gridFace.size();
    if (flags & 0x20)
        perCell += 15;
    QString out;
    {
        // The inner scope matters: the writer's destructor trims the string, which has to happen
        // before it is returned.
        HtmlWriter w(out, qsizetype(m_nRows) * (m_nCols * perCell + 16) + caption.size() + 256);
        WriteHtmlTableTo(w, caption, attr, flags, textCopy);
    }
    return out;
}

void CGridTable::WriteHtmlTable(CByteSink& out, const QString& caption, const QString& attributes,
                                int flags, bool textCopy) const
{
    ByteWriter w(out);
    WriteHtmlTableTo(w, caption, TableAttributes(attributes), flags, textCopy);
}

template <class Writer>
void CGridTable::WriteHtmlTableTo(Writer& w, const QString& caption, const QString& attr, int flags,
                                  bool textCopy) const
{
    const QString gridFace = m_logFont.family();
    w << '<' << attr << QLatin1String(">\n");
    w << QLatin1String("   <CAPTION>") << caption << QLatin1String("</CAPTION>\n");

    for (int row = 0; row < m_nRows; ++row) {
        w.Plain(QLatin1String("   <TR> "));
        for (int col = 0; col < m_nCols; ++col) {
            const CGridCell* cell = PeekCell(row, col);
            const bool header = IsCellFixed(row, col);
            // A cell not yet made has no record to read, so it takes its row's default format and
            // default colours.
            const quint32 format = cell ? cell->format : DefaultFormat(row, col);
            const COLORREF bk = cell ? cell->bkColor : CLR_DEFAULT;
            const COLORREF fg = cell ? cell->fgColor : CLR_DEFAULT;

            // font attributes: the face, then the text colour
            const bool face = flags & 0x80;
            // A header cell gets a colour even without one of its own, namely the fixed text
            // colour; an ordinary cell with the default colour gets no attribute.
            const bool colour = (flags & 0x20) && (fg != CLR_DEFAULT || header);
            // Takes its output as a parameter, not w, because the byte writer also runs it against
            // a temporary sink.
            auto start = [&](auto& out) {
                out << (header ? QLatin1String("<TH ") : QLatin1String("<TD "));
                if (flags & 0x40) {
                    // Right is tested before Center and Bottom before VCenter; Left is 0, so it
                    // can only be the fallback. Format 0x6 gives align=right valign=center.
                    out << ((format & GridFormat::Right)    ? QLatin1String("align=right ")
                            : (format & GridFormat::Center) ? QLatin1String("align=center ")
                                                            : QLatin1String("align=left "));
                    out << ((format & GridFormat::Bottom)    ? QLatin1String("valign=bottom ")
                            : (format & GridFormat::VCenter) ? QLatin1String("valign=center ")
                                                             : QLatin1String("valign=top "));
                } else {
                    out << QLatin1String("align=left valign=top ");
                }
                if ((flags & 0x10) && (bk != CLR_DEFAULT || header)) {
                    out << QLatin1String("bgcolor=");
                    out.Colour(bk != CLR_DEFAULT ? bk : m_crFixedBkColour);
                    out << ' ';
                }
                out << '>';
                if (face || colour) {
                    out << QLatin1String("<FONT ");
                    if (face) {
                        out << QLatin1String("face=\"");
                        out << (cell && cell->font ? cell->font->family() : gridFace);
                        out << QLatin1String("\" ");
                    }
                    if (colour) {
                        out << QLatin1String("color=");
                        out.Colour(fg != CLR_DEFAULT ? fg : m_crFixedTextColour);
                        out << ' ';
                    }
                    out << '>';
                }
            };
            // A cell of its own face is written out each time; the others by
            // their look, which the rest of the table fixes.
            if (cell && cell->font)
                start(w);
            else
                w.CellStart(quint64(format) << 1 | quint64(header), quint64(bk) << 32 | fg, start);
            // The stored text is used directly, while the text copy below and the text table ask
            // the virtual GetItemText.
            if (cell)
                w << cell->text;
            // The condition must match the one that opened the FONT tag in start, or the tags
            // would not pair up.
            if (face || colour)
                w.Plain(header ? QLatin1String("</FONT></TH> ") : QLatin1String("</FONT></TD> "));
            else
                w.Plain(header ? QLatin1String("</TH> ") : QLatin1String("</TD> "));
        }
        w << QLatin1String(" </TR>\n");
    }

    // Repeats the contents inside an HTML comment, with a tab after each cell and a line feed
    // after each row.
    if (textCopy) {
        w << QLatin1String("   <!--table contents") << QString(34, QLatin1Char('-')) << '\n';
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) {
                double v = 0.0;
                // Only numbers above zero are written with six decimals, 2.5 as "2.500000"; zero,
                // negative numbers and cells without a number fall back to the cell's text.
                if (GetItemValue(row, col, &v) && v > 0)
                    w << QString::asprintf("%f", v);
                else
                    w << GetItemText(row, col);
                w << '\t';
            }
            w << '\n';
        }
        w << QLatin1String("   ") << QString(35, QLatin1Char('-'))
          << QLatin1String("table contents-->\n");
    }
    w << QLatin1String("</TABLE>\n");
}

QString CGridTable::GetTextTable(const QString& caption) const
{
    QString out;
    if (!caption.isEmpty())
        out += caption + QLatin1Char('\n');

    // A column is as wide as its longest text; a grid without rows has
    // columns of width 0.
    std::vector<qsizetype> widths(size_t(m_nCols), 0);
    // Header rows count too, so every line shares the same column borders.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            widths[size_t(col)] = std::max(widths[size_t(col)], GetItemText(row, col).size());

    // Widths 3 and 5 give "+---+-----+".
    QString rule = QStringLiteral("+");
    for (qsizetype w : widths)
        rule += QString(w, QLatin1Char('-')) + QLatin1Char('+');

    auto line = [&](int row) {
        out += QLatin1Char('|');
        for (int col = 0; col < m_nCols; ++col) {
            const QString text = GetItemText(row, col);
            // Never negative, because the width is the longest text of the column, provided
            // GetItemText returns the same text in both passes.
            const QString pad(widths[size_t(col)] - text.size(), QLatin1Char(' '));
            // Only the Right bit puts the padding in front; centred texts are laid out like
            // left-aligned ones.
            if (GetItemFormat(row, col) & GridFormat::Right)
                out += pad + text;
            else
                out += text + pad;
            out += QLatin1Char('|');
        }
        out += QLatin1Char('\n');
    };

    out += rule + QLatin1Char('\n');
    for (int row = 0; row < m_nFixedRows; ++row)
        line(row);
    // Without fixed rows this rule is left out, so an empty table shows just the top and bottom
    // rules.
    if (m_nFixedRows > 0)
        out += rule + QLatin1Char('\n');
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        line(row);
    out += rule + QLatin1Char('\n');
    return out;
}
