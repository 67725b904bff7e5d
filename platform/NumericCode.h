#pragma once
// The one rule that tells a numeric species code from a mnemonic code.

#include <QStringView>

// Whether a code is a numeric code: one or more digits 0-9 and nothing else.
// The empty text is none.
inline bool IsNumericCode(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
