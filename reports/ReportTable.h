#pragma once
// The one writer of a report's tables: a table written cell by cell straight
// into a page, as text or as the bytes of the page's file. Each cell starts
// with the markup of its look (header or data cell, alignment, colours and
// the table's face), made once per look and face.

#include "grid/table/TableTypes.h"
#include "platform/TextOut.h"
#include "platform/TextUtil.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <charconv>
#include <cstring>

#include <vector>

struct ReportEnvironment;
struct ReportCellLooks;

// Header cells and totals rows.
constexpr COLORREF kReportHeaderColour = ColorRef(225, 225, 225);
constexpr COLORREF kReportHeaderTextColour = ColorRef(0, 0, 0);

// How a cell of a report table looks: what its start tag says.
struct ReportCellLook
{
    enum Align : unsigned char { Left, Right, Center };
    enum VAlign : unsigned char { Top, Middle, Bottom };

    bool header = false;                // a header cell (TH) rather than a data cell (TD)
    Align align = Left;
    VAlign valign = Top;
    COLORREF background = CLR_DEFAULT;  // none: no colour of its own
    COLORREF text = CLR_DEFAULT;

    bool operator==(const ReportCellLook&) const = default;
};

// A table written row by row straight into out. With titles, the first cell
// of each row is a header cell and a cell without an alignment of its own
// takes that of the cell above it; Cell and StartCell with a look give a
// cell any look.
class CReportTableWriter
{
public:
    using Align = ReportCellLook::Align;
    static constexpr Align Left = ReportCellLook::Left;
    static constexpr Align Right = ReportCellLook::Right;
    static constexpr Align Center = ReportCellLook::Center;

    // Writes the table's start, its caption and a row of the titles.
    CReportTableWriter(CTextOut& out, const ReportEnvironment& env, const QString& caption,
                       const QStringList& titles);
    // Writes the table's start and its caption; its cells in the face given,
    // each written with Cell(look, text) or started with StartCell(look).
    CReportTableWriter(CTextOut& out, const QString& fontFace, const QString& caption);

    // Every cell of a column in the header colour.
    void ShadeColumn(int col) { m_shadedCol = col; }
    // Starts a row; shaded: every cell in the header colour.
    void BeginRow(bool shaded = false);
    // The next cell with a text as it stands, or escaped.
    void Text(QStringView text);
    void Escaped(QStringView text);
    // The next cell with a text as it stands, given with its bytes in a file
    // (TextFileBytes) for a byte sink to copy.
    void Text(QStringView text, QByteArrayView bytes);
    // A species' name, escaped (escaped and encoded once per byte sink).
    void EscapedName(const QString& name);
    // The next cell with a number, aligned right from here down.
    void Number(const QString& format, double value);
    // The next cell with a whole number above 0, or empty, aligned as the
    // cell above it.
    void PositiveInt(qint64 value);
    // Starts the next cell, aligned as the cell above it, for its text to be
    // written into Out(); then EndCell.
    CTextOut& StartCell();
    // Starts the next cell, aligned so from here down, for its text to be
    // written into Out(); then EndCell.
    CTextOut& StartCell(Align align);
    // Starts the next cell with a look of its own; then EndCell.
    CTextOut& StartCell(const ReportCellLook& look);
    // The next cell with a look of its own and a text as it stands.
    void Cell(const ReportCellLook& look, QStringView text);
    void EndCell();
    // Ends a row; with titles, the cells not given are written empty.
    void EndRow();
    // Writes the table's end.
    void End();
    CTextOut& Out() { return m_out; }

    // The bytes a cell start of up to this size can be read with: each is
    // kept with padding after it.
    static constexpr qsizetype kCellStartRoom = 64;
    // Bytes of a cell start, by header, alignment and shading.
    struct StartBytes
    {
        const char* data = nullptr;
        qsizetype size = 0;
    };

private:
    void CellStart();
    void TextCellStart(bool shaded);
    void KeepStartBytes();
    // Copies a cell start to at, which has kCellStartRoom bytes of room
    // after it: the end of the copy.
    static char* CopyStart(char* at, const StartBytes& start);
    // Starts a cell (a header cell if header) in the byte sink with room for
    // n bytes of text and the cell's end: where the text goes; then
    // EndBytesCell(the text's end).
    char* StartBytesCell(bool header, qsizetype n);
    void EndBytesCell(char* at);
    static constexpr char kDataEnd[] = "</FONT></TD> ";
    static constexpr char kHeaderEnd[] = "</FONT></TH> ";
    static constexpr qsizetype kEndSize = sizeof kDataEnd - 1;
    static_assert(sizeof kHeaderEnd == sizeof kDataEnd);
    void PutStart(const StartBytes& start);
    const StartBytes& StartOf(bool shaded) const
    {
        return m_startBytes[(int(m_cellHeader) * 3 + int(m_align[size_t(m_col)])) * 2 + int(shaded)];
    }
    const CheckedDoubleFormat& NumberFormat(const QString& format);
    // The format checked, from the few checked last on this thread.
    static const CheckedDoubleFormat& KnownFormat(const QString& format);

    CTextOut& m_out;
    ReportCellLooks& m_looks;
    CByteSink* m_bytes = nullptr;
    StartBytes m_startBytes[12];
    std::vector<Align> m_align;
    // The format of each column's numbers, checked once per column.
    std::vector<CheckedDoubleFormat> m_numberFormats;
    int m_col = 0;
    int m_shadedCol = -1;
    bool m_rowShaded = false;
    bool m_cellHeader = false;
};

inline void CReportTableWriter::CellStart()
{
    m_cellHeader = m_col == 0;
    const bool shaded = m_rowShaded || m_col == m_shadedCol;
    if (!m_bytes) {
        TextCellStart(shaded);
        return;
    }
    PutStart(StartOf(shaded));
}

inline char* CReportTableWriter::CopyStart(char* at, const StartBytes& start)
{
    if (start.size <= kCellStartRoom)
        std::memcpy(at, start.data, size_t(kCellStartRoom));
    else
        std::memcpy(at, start.data, size_t(start.size));
    return at + start.size;
}

inline void CReportTableWriter::PutStart(const StartBytes& start)
{
    m_bytes->Commit(CopyStart(m_bytes->Reserve(kCellStartRoom + start.size), start));
}

inline char* CReportTableWriter::StartBytesCell(bool header, qsizetype n)
{
    m_cellHeader = header;
    const StartBytes& start = StartOf(m_rowShaded || m_col == m_shadedCol);
    return CopyStart(m_bytes->Reserve(kCellStartRoom + start.size + n + kEndSize), start);
}

inline void CReportTableWriter::EndBytesCell(char* at)
{
    std::memcpy(at, m_cellHeader ? kHeaderEnd : kDataEnd, size_t(kEndSize));
    m_bytes->Commit(at + kEndSize);
    ++m_col;
}

inline CTextOut& CReportTableWriter::StartCell()
{
    CellStart();
    return m_out;
}

inline CTextOut& CReportTableWriter::StartCell(Align align)
{
    m_align[size_t(m_col)] = align;
    CellStart();
    return m_out;
}

inline void CReportTableWriter::EndCell()
{
    if (m_bytes) {
        if (m_cellHeader)
            Literal<"</FONT></TH> ">(*m_bytes);
        else
            Literal<"</FONT></TD> ">(*m_bytes);
    } else if (m_cellHeader) {
        Literal<"</FONT></TH> ">(m_out);
    } else {
        Literal<"</FONT></TD> ">(m_out);
    }
    ++m_col;
}

inline const CheckedDoubleFormat& CReportTableWriter::NumberFormat(const QString& format)
{
    CheckedDoubleFormat& checked = m_numberFormats[size_t(m_col)];
    // The format held keeps its text: the same data are the same format.
    if (checked.Text().constData() != format.constData() || checked.Text().size() != format.size())
        checked = KnownFormat(format);
    return checked;
}

inline void CReportTableWriter::Number(const QString& format, double value)
{
    const CheckedDoubleFormat& checked = NumberFormat(format);
    m_align[size_t(m_col)] = Right;
    if (!m_bytes) {
        CellStart();
        m_out.AddNumber(checked, value);
        EndCell();
        return;
    }
    if (m_col == 0) {
        CellStart();
        m_bytes->AddNumber(checked, value);
        EndCell();
        return;
    }
    // A data cell's start, number and end in one go.
    char* const text = StartBytesCell(false, kFormatDoubleAsciiRoom);
    const qsizetype n = checked.Ascii(value, text);
    if (n < 0) {
        m_bytes->Commit(text);
        m_bytes->AddNumber(checked, value);
        EndCell();
        return;
    }
    EndBytesCell(text + n);
}

inline void CReportTableWriter::PositiveInt(qint64 value)
{
    if (!m_bytes || m_col == 0) {
        CellStart();
        if (value > 0)
            m_out.AddInt(value);
        EndCell();
        return;
    }
    // A data cell's start, number and end in one go.
    constexpr qsizetype kDigits = 24;
    char* text = StartBytesCell(false, kDigits);
    if (value > 0)
        text = std::to_chars(text, text + kDigits, value).ptr;
    EndBytesCell(text);
}
