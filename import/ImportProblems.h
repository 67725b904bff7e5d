#pragma once
// What a reader found: errors (any error fails the read) and warnings, each
// one text, in the order found. The readers' cores return them; their thin
// wrappers show them.

#include <QString>
#include <QStringList>

struct ImportProblems
{
    QStringList errors;
    QStringList warnings;
    bool ok() const { return errors.isEmpty(); }
};

// Problems of one error.
ImportProblems ImportError(const QString& text);

// "<heading>" then "     - <item>\n" for at most cap items and, when there
// are more, "     - plus <n> more warnings...\n".
QString ImportListText(const QString& heading, const QStringList& items, int cap);

// The leading decimal number of text (blanks and a sign allowed); 0 when
// there is none or it is not finite.
double ReadDecimal(QStringView text);
