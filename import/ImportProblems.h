#pragma once
// Helpers of the sibling-file readers. The readers return their problems
// (ReadProblems) and show nothing; the views show them (views/ReaderBoxes.h).

#include "platform/ReadProblems.h"

#include <QString>
#include <QStringList>

// Problems of one error.
ReadProblems ImportError(const QString& text);

// The leading decimal number of text (blanks and a sign allowed); 0 when
// there is none or it is not finite.
double ReadDecimal(QStringView text);

#include "model/CellValue.h"

// A value of another program's file through the one conversion, taken as the
// file's format has always read it: the conversion judges it (problem, shown)
// and the number of a value that is not plain is the leading number as
// written (ReadLeadingInt for the whole-number kinds, ReadDecimal otherwise),
// not repaired, so that "read as" names what is stored. A probability is the
// conversion's reading (a percentage above 1 divided by 100). A DiameterList
// value is one diameter here (number): more are not plain.
CellValue ReadValueAsWritten(ValueKind kind, QStringView text);
// The same of a value's bytes in the file's 8-bit encoding, without a
// string for a plain value.
CellValue ReadBytesAsWritten(ValueKind kind, QByteArrayView bytes);

// The warnings of a read's values that are not plain: at most perKind of
// each column kind, then one line with the count of the rest (Finish).
class ValueWarnings
{
public:
    explicit ValueWarnings(ReadProblemList* out, int perKind = 100) : m_out(out), m_perKind(perKind) {}
    // Warns of value unless it is plain; place as "Line 12: ".
    void Add(const QString& place, const QString& column, ValueKind kind, const CellValue& value, int line = 0);
    // Warns with a text of the caller's, counted with the values of kind.
    void AddText(ValueKind kind, const QString& text, int line = 0);
    void Finish();

private:
    ReadProblemList* m_out;
    int m_perKind;
    int m_count[int(ValueKind::Text) + 1] = {};
    long long m_more = 0;
};
