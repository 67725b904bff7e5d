/*
 * Overloads PrintTo, which gtest finds through the argument's namespace, so failed comparisons
 * show readable text.
 */
#pragma once
// Readable gtest output for Qt values. Force-included into every test source.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Keeps the overloads findable when Qt is built inside a namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
QT_END_NAMESPACE

#include "platform/ReadProblems.h"

inline void PrintTo(const ReadProblem& p, std::ostream* os)
{
    *os << '"' << p.text.toStdString() << '"';
    if (!p.file.isEmpty() || p.line > 0)
        *os << " (" << p.file.toStdString() << ':' << p.line << ')';
}
