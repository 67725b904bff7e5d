/*
 * Moves numbers between edits and members, and turns numbers into text and back. Loading writes
 * the member as plain digits; saving sends the edit's text through ReadTextValue and changes the
 * member only after a plain, non-empty read. A refusal shows a message and fails the exchange,
 * which stops the later fields from being read. Spin steps use the same plain text to count
 * decimals.
 */
#include "views/common/ValueFields.h"

#include "platform/Messages.h"
#include "platform/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// The value of the edit with the id, or none after a refusal.
bool readField(CDataExchange* pDX, int id, ValueKind kind, double* value, const QString& name)
{
    // Once a field has failed, the ones after it are skipped, so the user gets one message and not
    // one for each field.
    QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id);
    if (!w)
        return false;
    const QString text = GetWindowText(w).trimmed();
    const CellValue read = ReadTextValue(kind, text);
    if (read.Plain() && !read.empty) {
        *value = read.number;
        return true;
    }
    // A plain read gets this far only when the text was empty, so it has a wording of its own.
    QString message = read.Plain() ? QStringLiteral("Please enter a number") : ValueRefusal(kind, read);
    if (!name.isEmpty())
        message += QStringLiteral(" (") + name + QLatin1Char(')');
    MessageBox(message + QLatin1Char('.'), Msg::Ok | Msg::IconWarning, pDX->m_pDlgWnd);
    pDX->Fail();
    return false;
}

// The decimals a plain text of the number has (0 for a whole number).
int decimalsOf(double value)
{
    const QString text = PlainNumberText(value);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // "-2.35" has 5 characters and its point at index 2, which gives 5 - 2 - 1 = 2 decimals.
    return point < 0 ? 0 : int(text.size() - point - 1);
}

}  // namespace

void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, double& value, const QString& name)
{
    if (!pDX->m_bSaveAndValidate) {
        if (QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id))
            SetWindowText(w, PlainNumberText(value));
        return;
    }
    double v = 0;
    if (readField(pDX, id, kind, &v, name))
        value = v;
}

void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, int& value, const QString& name)
{
    if (!pDX->m_bSaveAndValidate) {
        if (QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id))
            SetWindowText(w, QString::number(value));
        return;
    }
    double v = 0;
    if (readField(pDX, id, kind, &v, name))
        value = int(v);
}

bool ReadTypedValue(ValueKind kind, const QString& text, double* value, bool emptyIsZero)
{
    const CellValue read = ReadTextValue(kind, text.trimmed());
    if (!read.Plain() || (read.empty && !emptyIsZero))
        return false;
    *value = read.empty ? 0.0 : read.number;
    return true;
}

QString PlainNumberText(double value)
{
    if (!std::isfinite(value))
        return ShortNumberText(value);
    if (value == 0)
        return QStringLiteral("0");  // no "-0"
    // The shortest digits that read back as the value, in fixed notation:
    // at most 309 digits before the point and 340 after it.
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return QString::fromLatin1(text, r.ptr - text);
}

double SteppedValue(double value, double step)
{
    const double sum = value + step;
    if (!std::isfinite(sum))
        return value;
    // 0.1 + 0.2 sums to 0.30000000000000004; both have one decimal, so the sum prints as "0.3" and
    // reads back as 0.3. Stepping 0.25 by 0.1 keeps two decimals and gives 0.35.
    const int decimals = std::max(decimalsOf(step), decimalsOf(value));
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, sum, std::chars_format::fixed, decimals);
    double rounded = sum;
    if (r.ec == std::errc())
        std::from_chars(text, r.ptr, rounded, std::chars_format::fixed);
    // A tiny negative sum can round to minus zero, which compares equal to 0 and is returned as
    // plain 0.
    return rounded == 0 ? 0.0 : rounded;
}
