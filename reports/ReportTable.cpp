#include "reports/ReportTable.h"

#include "platform/TextFile.h"
#include "platform/TextOut.h"
#include "reports/ReportKit.h"

#include <QFont>

#include <map>

namespace {

// "#RRGGBB" of a colour whose low byte is red.
QString ColourText(COLORREF c)
{
    static const char digits[] = "0123456789ABCDEF";
    QString s(7, u'#');
    int i = 1;
    for (const unsigned v : {c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu}) {
        s[i++] = QLatin1Char(digits[(v >> 4) & 0xF]);
        s[i++] = QLatin1Char(digits[v & 0xF]);
    }
    return s;
}

// A cell's start up to its text.
QString CellStartText(const ReportCellLook& look, const QString& face)
{
    QString s = look.header ? QStringLiteral("<TH ") : QStringLiteral("<TD ");
    s += look.align == ReportCellLook::Right    ? QStringLiteral("align=right ")
         : look.align == ReportCellLook::Center ? QStringLiteral("align=center ")
                                                : QStringLiteral("align=left ");
    s += look.valign == ReportCellLook::Bottom   ? QStringLiteral("valign=bottom ")
         : look.valign == ReportCellLook::Middle ? QStringLiteral("valign=center ")
                                                 : QStringLiteral("valign=top ");
    if (look.background != CLR_DEFAULT)
        s += QStringLiteral("bgcolor=") + ColourText(look.background) + u' ';
    s += QStringLiteral("><FONT face=\"") + face + QStringLiteral("\" ");
    if (look.text != CLR_DEFAULT)
        s += QStringLiteral("color=") + ColourText(look.text) + u' ';
    s += u'>';
    return s;
}

}  // namespace

// Cell starts of a report table in one face up to the cell's text, as text
// and as bytes: by header, alignment and shading for the cells of a table
// with titles, and by the whole look for the others.
struct ReportCellLooks
{
    struct Start
    {
        QString text;
        QByteArray bytes;
        // The bytes and kCellStartRoom bytes after them.
        QByteArray padded;
    };
    QString face;
    Start starts[2][3][2];
    // The other looks by their keys, and their starts.
    std::vector<quint64> otherKeys;
    std::vector<Start> others;
    // Rows of titles as bytes, by their lists: each list is held, so the same
    // data are the same titles (tables of one kind share one list).
    struct TitleRow
    {
        QStringList titles;
        QByteArray bytes;
        int lost = 0;
    };
    std::vector<TitleRow> titleRows;

    Start made(const ReportCellLook& look) const
    {
        Start s;
        s.text = CellStartText(look, face);
        s.bytes = TextFileBytes(s.text);
        s.padded = s.bytes + QByteArray(CReportTableWriter::kCellStartRoom, '\0');
        return s;
    }
    static quint64 colourKey(COLORREF c)
    {
        return c == CLR_DEFAULT ? quint64(1) << 24 : quint64(c & 0xFFFFFF);
    }
    const Start& of(const ReportCellLook& look)
    {
        const quint64 key = quint64(look.header) | quint64(look.align) << 1 |
                            quint64(look.valign) << 3 | colourKey(look.background) << 5 |
                            colourKey(look.text) << 30;
        for (size_t i = 0; i < otherKeys.size(); ++i)
            if (otherKeys[i] == key)
                return others[i];
        otherKeys.push_back(key);
        others.push_back(made(look));
        return others.back();
    }
};

namespace {

// The cell starts of a face, made once per face and thread.
ReportCellLooks& CellLooksFor(const QString& fontFace)
{
    thread_local std::map<QString, ReportCellLooks> made;
    const auto found = made.find(fontFace);
    if (found != made.end())
        return found->second;
    ReportCellLooks& looks = made[fontFace];
    // The face a report grid gives its cells.
    QFont font;
    font.setFamilies({fontFace});
    looks.face = font.family();
    for (int header = 0; header < 2; ++header)
        for (int align = 0; align < 3; ++align)
            for (int shaded = 0; shaded < 2; ++shaded) {
                ReportCellLook look;
                look.header = header;
                look.align = ReportCellLook::Align(align);
                if (header || shaded)
                    look.background = kReportHeaderColour;
                if (header)
                    look.text = kReportHeaderTextColour;
                looks.starts[header][align][shaded] = looks.made(look);
            }
    return looks;
}

void WriteCellStart(CTextOut& out, CByteSink* bytes, const ReportCellLooks& looks, bool header,
                    int align, bool shaded)
{
    const ReportCellLooks::Start& start = looks.starts[header][align][shaded];
    if (bytes)
        bytes->AddRaw(start.bytes.constData(), start.bytes.size());
    else
        out << start.text;
}

// A literal into the byte sink behind out where there is one.
template <AsciiLiteral L>
void Put(CTextOut& out, CByteSink* bytes)
{
    if (bytes)
        Literal<L>(*bytes);
    else
        Literal<L>(out);
}

void WriteTableHead(CTextOut& out, const QString& caption)
{
    Literal<"<TABLE BORDER=1 CELLPADDING=4 CELLSPACING=1 style=\"border-collapse: collapse\" "
            "bordercolor=\"#111111\" id=\"AutoNumber1\">\n"
            "   <CAPTION>">(out);
    out << caption;
    Literal<"</CAPTION>\n">(out);
}

// A row of the titles.
void WriteTitleRow(CTextOut& out, const ReportCellLooks& looks, const QStringList& titles)
{
    Literal<"   <TR> ">(out);
    CByteSink* const bytes = out.Bytes();
    for (const QString& title : titles) {
        WriteCellStart(out, bytes, looks, true, CReportTableWriter::Left, false);
        out << title;
        Literal<"</FONT></TH> ">(out);
    }
    Literal<" </TR>\n">(out);
}

// The bytes of a row of the titles, made once per list.
const ReportCellLooks::TitleRow& TitleRowOf(ReportCellLooks& looks, const QStringList& titles)
{
    for (const ReportCellLooks::TitleRow& row : looks.titleRows)
        if (row.titles.constData() == titles.constData() && row.titles.size() == titles.size())
            return row;
    constexpr size_t kTitleRows = 64;
    if (looks.titleRows.size() >= kTitleRows)
        looks.titleRows.clear();
    CByteSink bytes;
    WriteTitleRow(bytes, looks, titles);
    looks.titleRows.push_back({titles, QByteArray(bytes.data(), bytes.size()), bytes.Lost()});
    return looks.titleRows.back();
}

// The table's start with a row of the titles.
void WriteTableStart(CTextOut& out, ReportCellLooks& looks, const QString& caption,
                     const QStringList& titles)
{
    WriteTableHead(out, caption);
    if (CByteSink* const bytes = out.Bytes()) {
        const ReportCellLooks::TitleRow& row = TitleRowOf(looks, titles);
        bytes->AddEncoded(row.bytes, row.lost);
    } else {
        WriteTitleRow(out, looks, titles);
    }
}

}  // namespace

CReportTableWriter::CReportTableWriter(CTextOut& out, const ReportEnvironment& env,
                                       const QString& caption, const QStringList& titles)
    : m_out(out), m_looks(CellLooksFor(env.fontFace)), m_bytes(out.Bytes()),
      m_align(size_t(titles.size()), Left), m_numberFormats(size_t(titles.size()))
{
    KeepStartBytes();
    WriteTableStart(m_out, m_looks, caption, titles);
}

CReportTableWriter::CReportTableWriter(CTextOut& out, const QString& fontFace,
                                       const QString& caption)
    : m_out(out), m_looks(CellLooksFor(fontFace)), m_bytes(out.Bytes())
{
    KeepStartBytes();
    WriteTableHead(m_out, caption);
}

void CReportTableWriter::KeepStartBytes()
{
    for (int header = 0; header < 2; ++header)
        for (int align = 0; align < 3; ++align)
            for (int shaded = 0; shaded < 2; ++shaded) {
                const ReportCellLooks::Start& start = m_looks.starts[header][align][shaded];
                m_startBytes[(header * 3 + align) * 2 + shaded] = {start.padded.constData(),
                                                                   start.bytes.size()};
            }
}

const CheckedDoubleFormat& CReportTableWriter::KnownFormat(const QString& format)
{
    // Each holds its text, so the same data are the same format.
    constexpr size_t kKnown = 8;
    thread_local CheckedDoubleFormat known[kKnown];
    thread_local size_t next = 0;
    for (const CheckedDoubleFormat& f : known)
        if (f.Text().constData() == format.constData() && f.Text().size() == format.size())
            return f;
    CheckedDoubleFormat& made = known[next];
    next = (next + 1) % kKnown;
    made = CheckedDoubleFormat(format);
    return made;
}

void CReportTableWriter::TextCellStart(bool shaded)
{
    WriteCellStart(m_out, nullptr, m_looks, m_cellHeader, m_align[size_t(m_col)], shaded);
}

void CReportTableWriter::BeginRow(bool shaded)
{
    Put<"   <TR> ">(m_out, m_bytes);
    m_col = 0;
    m_rowShaded = shaded;
}

CTextOut& CReportTableWriter::StartCell(const ReportCellLook& look)
{
    m_cellHeader = look.header;
    // Made once per look and face, whichever table asks for it.
    const ReportCellLooks::Start& start = m_looks.of(look);
    if (m_bytes)
        m_bytes->AddRaw(start.bytes.constData(), start.bytes.size());
    else
        m_out << start.text;
    return m_out;
}

void CReportTableWriter::Cell(const ReportCellLook& look, QStringView text)
{
    m_cellHeader = look.header;
    const ReportCellLooks::Start& start = m_looks.of(look);
    if (m_bytes) {
        m_bytes->AddRaw(start.bytes.constData(), start.bytes.size());
        m_bytes->Add(text);
    } else {
        m_out << start.text << text;
    }
    EndCell();
}

void CReportTableWriter::Text(QStringView text)
{
    CellStart();
    m_out << text;
    EndCell();
}

void CReportTableWriter::Text(QStringView text, QByteArrayView bytes)
{
    if (!m_bytes) {
        CellStart();
        m_out << text;
        EndCell();
        return;
    }
    // The cell's start, bytes and end in one go.
    char* at = StartBytesCell(m_col == 0, bytes.size());
    if (!bytes.isEmpty())
        std::memcpy(at, bytes.data(), size_t(bytes.size()));
    EndBytesCell(at + bytes.size());
}

void CReportTableWriter::Escaped(QStringView text)
{
    CellStart();
    m_out.AddEscaped(text);
    EndCell();
}

void CReportTableWriter::EscapedName(const QString& name)
{
    CellStart();
    m_out.AddEscapedName(name);
    EndCell();
}

void CReportTableWriter::EndRow()
{
    // Cells not given are empty.
    while (m_col < int(m_align.size())) {
        CellStart();
        EndCell();
    }
    Put<" </TR>\n">(m_out, m_bytes);
}

void CReportTableWriter::End()
{
    Literal<"</TABLE>\n">(m_out);
}
