#include "import/ImportProblems.h"

#include "platform/TextUtil.h"

#include <cmath>

ImportProblems ImportError(const QString& text)
{
    ImportProblems p;
    p.errors.append(text);
    return p;
}

QString ImportListText(const QString& heading, const QStringList& items, int cap)
{
    QString text = heading;
    const qsizetype shown = std::min<qsizetype>(items.size(), cap);
    for (qsizetype i = 0; i < shown; ++i)
        text += QStringLiteral("     - ") + items[i] + u'\n';
    if (items.size() > cap)
        text += QStringLiteral("     - plus ") + QString::number(items.size() - cap) +
                QStringLiteral(" more warnings...\n");
    return text;
}

double ReadDecimal(QStringView text)
{
    const double v = ParseDoublePrefix(text);
    return std::isfinite(v) ? v : 0.0;
}
