/*
 * Fills in and formats the problems that readers collect. The formatting ends in one
 * ProblemListText overload, which the shorter forms call with a fixed bullet and line feed rule.
 */
#include "platform/ReadProblems.h"

#include <algorithm>

ReadProblemList::ReadProblemList(const QStringList& texts)
{
    reserve(texts.size());
    for (const QString& t : texts)
        append(t);
}

QStringList ReadProblemList::texts() const
{
    QStringList out;
    out.reserve(size());
    for (const ReadProblem& p : *this)
        out.append(p.text);
    return out;
}

// Fills gaps only: an entry that already names a file, such as one taken over from a nested read,
// keeps it.
void ReadProblems::SetFile(const QString& file)
{
    for (ReadProblemList* list : {&errors, &warnings})
        for (ReadProblem& p : *list)
            if (p.file.isEmpty())
                p.file = file;
}

QString ProblemListText(const QString& heading, const ReadProblemList& items, int cap,
                        const QString& bullet, ProblemEnding ending, const QString& moreLine)
{
    QString text = heading;
    const qsizetype shown = cap < 0 ? items.size() : std::min<qsizetype>(items.size(), cap);
    for (qsizetype i = 0; i < shown; ++i) {
        // The feed goes before each item but the first, so the last one ends without it.
        if (i > 0 && ending == ProblemEnding::Between)
            text += u'\n';
        text += bullet + items[i].text;
        if (ending == ProblemEnding::AfterEach)
            text += u'\n';
    }
    // Five items with a cap of 2 list two and put 3 in moreLine. A cap of 0 lists none and counts
    // them all.
    if (shown < items.size())
        text += moreLine.arg(items.size() - shown);
    return text;
}

QString ProblemListText(const QString& heading, const ReadProblemList& items, int cap,
                        bool lineFeedAfterEach, const QString& moreLine)
{
    return ProblemListText(heading, items, cap, QStringLiteral("     - "),
                           lineFeedAfterEach ? ProblemEnding::AfterEach : ProblemEnding::None,
                           moreLine);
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
