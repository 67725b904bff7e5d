#include "views/common/ValueFields.h"

#include "platform/Messages.h"
#include "platform/TextUtil.h"

namespace {

// The value of the edit with the id, or none after a refusal.
bool readField(CDataExchange* pDX, int id, ValueKind kind, double* value)
{
    QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id);
    if (!w)
        return false;
    const QString text = GetWindowText(w).trimmed();
    const CellValue read = ReadTextValue(kind, text);
    if (read.empty && read.Plain()) {
        MessageBox(QStringLiteral("Please enter a number."), Msg::Ok | Msg::IconWarning, pDX->m_pDlgWnd);
        pDX->Fail();
        return false;
    }
    if (!read.Plain()) {
        MessageBox(ValueRefusal(kind, read) + QLatin1Char('.'), Msg::Ok | Msg::IconWarning, pDX->m_pDlgWnd);
        pDX->Fail();
        return false;
    }
    *value = read.number;
    return true;
}

}  // namespace

void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, double& value)
{
    if (!pDX->m_bSaveAndValidate) {
        if (QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id))
            SetWindowText(w, FormatDouble(QStringLiteral("%.15g"), value));
        return;
    }
    double v = 0;
    if (readField(pDX, id, kind, &v))
        value = v;
}

void DDX_Value(CDataExchange* pDX, int id, ValueKind kind, int& value)
{
    if (!pDX->m_bSaveAndValidate) {
        if (QWidget* w = pDX->Failed() ? nullptr : pDX->PrepareCtrl(id))
            SetWindowText(w, QString::number(value));
        return;
    }
    double v = 0;
    if (readField(pDX, id, kind, &v))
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
