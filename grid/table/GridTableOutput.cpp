// The table written out as an HTML table or as a fixed-width text table.

#include "grid/table/GridTable.h"

#include <algorithm>

namespace {

const QLatin1String kDefaultTableAttributes(
    "TABLE BORDER=1 CELLPADDING=4 CELLSPACING=1 style=\"border-collapse: collapse\" "
    "bordercolor=\"#111111\" id=\"AutoNumber1\"");

void AppendHexByte(QString& out, unsigned v)
{
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1Char(digits[(v >> 4) & 0xF]);
    out += QLatin1Char(digits[v & 0xF]);
}

// "#RRGGBB" of a colour whose low byte is red.
void AppendColour(QString& out, COLORREF c)
{
    out += QLatin1Char('#');
    AppendHexByte(out, c & 0xFF);
    AppendHexByte(out, (c >> 8) & 0xFF);
    AppendHexByte(out, (c >> 16) & 0xFF);
}

}  // namespace

QString CGridTable::GetHtmlTable(const QString& caption, const QString& attributes, int flags,
                                    bool textCopy) const
{
    QString attr = attributes;
    if (attr == QLatin1String("default"))
        attr = kDefaultTableAttributes;
    if (!attr.startsWith(QLatin1String("TABLE ")))
        attr.prepend(QLatin1String("TABLE "));

    // Room for the whole table at once: tags and attributes of every cell
    // and a few characters of text.
    const QString gridFace = m_logFont.family();
    qsizetype perCell = 48;
    if (flags & 0x10)
        perCell += 16;
    if (flags & 0x80)
        perCell += 24 + gridFace.size();
    if (flags & 0x20)
        perCell += 15;
    QString out;
    out.reserve(qsizetype(m_nRows) * (m_nCols * perCell + 16) + caption.size() + 256);
    out += QLatin1Char('<') + attr + QLatin1String(">\n");
    out += QLatin1String("   <CAPTION>") + caption + QLatin1String("</CAPTION>\n");

    for (int row = 0; row < m_nRows; ++row) {
        out += QLatin1String("   <TR> ");
        for (int col = 0; col < m_nCols; ++col) {
            const CGridCell* cell = PeekCell(row, col);
            const bool header = IsCellFixed(row, col);
            const quint32 format = cell ? cell->format : DefaultFormat(row, col);
            const COLORREF bk = cell ? cell->bkColor : CLR_DEFAULT;
            const COLORREF fg = cell ? cell->fgColor : CLR_DEFAULT;

            out += header ? QLatin1String("<TH ") : QLatin1String("<TD ");
            if (flags & 0x40) {
                out += (format & GridFormat::Right)    ? QLatin1String("align=right ")
                       : (format & GridFormat::Center) ? QLatin1String("align=center ")
                                                       : QLatin1String("align=left ");
                out += (format & GridFormat::Bottom)    ? QLatin1String("valign=bottom ")
                       : (format & GridFormat::VCenter) ? QLatin1String("valign=center ")
                                                        : QLatin1String("valign=top ");
            } else {
                out += QLatin1String("align=left valign=top ");
            }
            if ((flags & 0x10) && (bk != CLR_DEFAULT || header)) {
                out += QLatin1String("bgcolor=");
                AppendColour(out, bk != CLR_DEFAULT ? bk : m_crFixedBkColour);
                out += QLatin1Char(' ');
            }
            out += QLatin1Char('>');

            // font attributes: the face, then the text colour
            const bool face = flags & 0x80;
            const bool colour = (flags & 0x20) && (fg != CLR_DEFAULT || header);
            if (face || colour) {
                out += QLatin1String("<FONT ");
                if (face) {
                    out += QLatin1String("face=\"");
                    out += cell && cell->font ? cell->font->family() : gridFace;
                    out += QLatin1String("\" ");
                }
                if (colour) {
                    out += QLatin1String("color=");
                    AppendColour(out, fg != CLR_DEFAULT ? fg : m_crFixedTextColour);
                    out += QLatin1Char(' ');
                }
                out += QLatin1Char('>');
            }
            if (cell)
                out += cell->text;
            if (face || colour)
                out += QLatin1String("</FONT>");
            out += header ? QLatin1String("</TH> ") : QLatin1String("</TD> ");
        }
        out += QLatin1String(" </TR>\n");
    }

    if (textCopy) {
        out += QLatin1String("   <!--table contents") + QString(34, QLatin1Char('-')) +
               QLatin1Char('\n');
        for (int row = 0; row < m_nRows; ++row) {
            for (int col = 0; col < m_nCols; ++col) {
                double v = 0.0;
                if (GetItemValue(row, col, &v) && v > 0)
                    out += QString::asprintf("%f", v);
                else
                    out += GetItemText(row, col);
                out += QLatin1Char('\t');
            }
            out += QLatin1Char('\n');
        }
        out += QLatin1String("   ") + QString(35, QLatin1Char('-')) +
               QLatin1String("table contents-->\n");
    }
    out += QLatin1String("</TABLE>\n");
    return out;
}

QString CGridTable::GetTextTable(const QString& caption) const
{
    QString out;
    if (!caption.isEmpty())
        out += caption + QLatin1Char('\n');

    // A column is as wide as its longest text; a grid without rows has
    // columns of width 0.
    std::vector<qsizetype> widths(size_t(m_nCols), 0);
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            widths[size_t(col)] = std::max(widths[size_t(col)], GetItemText(row, col).size());

    QString rule = QStringLiteral("+");
    for (qsizetype w : widths)
        rule += QString(w, QLatin1Char('-')) + QLatin1Char('+');

    auto line = [&](int row) {
        out += QLatin1Char('|');
        for (int col = 0; col < m_nCols; ++col) {
            const QString text = GetItemText(row, col);
            const QString pad(widths[size_t(col)] - text.size(), QLatin1Char(' '));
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
    if (m_nFixedRows > 0)
        out += rule + QLatin1Char('\n');
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        line(row);
    out += rule + QLatin1Char('\n');
    return out;
}
