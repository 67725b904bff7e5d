#pragma once
// What a file reader found: errors (any error fails the read) and warnings,
// each one text, in the order found. Readers return them and show nothing;
// the window side shows them.

#include <QString>
#include <QStringList>

struct ReadProblems
{
    QStringList errors;
    QStringList warnings;
    bool ok() const { return errors.isEmpty(); }
};

// The one text problems are shown in: heading, then "     - <item>" for each
// item (a line feed after each unless lineFeedAfterEach is false). With a cap
// (cap >= 0) at most cap items are listed and, when there are more,
// moreLine follows, its %1 the number left out.
QString ProblemListText(const QString& heading, const QStringList& items, int cap = -1,
                        bool lineFeedAfterEach = true,
                        const QString& moreLine = QStringLiteral("     - plus %1 more warnings...\n"));

// The errors under errorHeading or, when there are none, the warnings under
// warningHeading; empty when there are neither.
QString ProblemsText(const ReadProblems& problems, const QString& errorHeading,
                     const QString& warningHeading);
