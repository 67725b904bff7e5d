#include "platform/ReadProblems.h"

#include <algorithm>

QString ProblemListText(const QString& heading, const QStringList& items, int cap,
                        bool lineFeedAfterEach, const QString& moreLine)
{
    QString text = heading;
    const qsizetype shown = cap < 0 ? items.size() : std::min<qsizetype>(items.size(), cap);
    for (qsizetype i = 0; i < shown; ++i) {
        text += QStringLiteral("     - ") + items[i];
        if (lineFeedAfterEach)
            text += u'\n';
    }
    if (shown < items.size())
        text += moreLine.arg(items.size() - shown);
    return text;
}

QString ProblemsText(const ReadProblems& problems, const QString& errorHeading,
                     const QString& warningHeading)
{
    if (!problems.errors.isEmpty())
        return ProblemListText(errorHeading, problems.errors);
    if (!problems.warnings.isEmpty())
        return ProblemListText(warningHeading, problems.warnings);
    return QString();
}
