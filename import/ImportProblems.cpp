/*
 * Turns cell texts of imported files into numbers and collects the warnings about them.
 * ReadBytesAsWritten tries the bytes first and falls back on ReadValueAsWritten, which rereads a
 * doubtful value as its leading number. ValueWarnings then caps the messages per kind, so Finish
 * has to follow the last Add or AddText.
 */
#include "import/ImportProblems.h"

#include "platform/TextUtil.h"

#include <cmath>

ReadProblems ImportError(const QString& text)
{
    ReadProblems p;
    p.errors.append(text);
    return p;
}

double ReadDecimal(QStringView text)
{
    const double v = ParseDoublePrefix(text);
    return std::isfinite(v) ? v : 0.0;
}

CellValue ReadValueAsWritten(ValueKind kind, QStringView text)
{
    CellValue v = ReadTextValue(kind, text);
    if (kind == ValueKind::DiameterList && v.Plain()) {
        // One diameter: a list of more is not one.
        if (v.list.size() > 1)
            v.problem = ValueProblem::NotANumber;
        else
            v.number = v.list.empty() ? 0.0 : v.list[0];
    }
    // A probability is the conversion's: "45" and "45%" are 0.45 in every reader.
    if (v.Plain() || kind == ValueKind::Probability)
        return v;
    const bool whole = kind == ValueKind::Count || kind == ValueKind::Index || kind == ValueKind::Rank;
    // The number replaces whatever the conversion made of the text, so its list and empty mark
    // must go too, while the problem stays for the warning.
    v.list.clear();
    v.empty = false;
    v.number = whole ? double(ReadLeadingInt(text)) : ReadDecimal(text);
    return v;
}

CellValue ReadBytesAsWritten(ValueKind kind, QByteArrayView bytes)
{
    CellValue v = ReadBytesValue(kind, bytes, ByteEncoding::Ansi);
    // A plain list of two or more diameters fails this test as well, and the reread as text marks
    // it as a problem.
    if (v.Plain() && (kind != ValueKind::DiameterList || v.list.size() <= 1)) {
        if (kind == ValueKind::DiameterList)
            v.number = v.list.empty() ? 0.0 : v.list[0];
    } else if (kind != ValueKind::Probability) {
        // Not plain: the number as written, from the text.
        v = ReadValueAsWritten(kind, DecodeValueBytes(bytes, ByteEncoding::Ansi));
    }
    return v;
}

void ValueWarnings::Add(const QString& place, const QString& column, ValueKind kind, const CellValue& value,
                        int line)
{
    if (value.Plain() || !m_out)
        return;
    // With m_perKind 100 the 100th value sees a count of 99 and is listed; the 101st only raises
    // m_more.
    if (m_count[int(kind)]++ < m_perKind)
        m_out->append(ValueWarning(place, column, kind, value), QString(), line);
    else
        ++m_more;
}

void ValueWarnings::AddText(ValueKind kind, const QString& text, int line)
{
    if (!m_out)
        return;
    if (m_count[int(kind)]++ < m_perKind)
        m_out->append(text, QString(), line);
    else
        ++m_more;
}

void ValueWarnings::Finish()
{
    if (m_more > 0 && m_out)
        m_out->append(QStringLiteral("plus %1 more warnings").arg(m_more));
    m_more = 0;
}
