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
