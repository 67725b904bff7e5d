#pragma once
// How much one import may make of a file: every row read from its tables and
// every plot it adds counts as one record. Counts written in the file never
// decide it; an import whose real data go beyond it fails as a whole.

#include <QString>
#include <QtGlobal>

inline constexpr qint64 kImportRecordBudget = 1000000;

class CRecordBudget
{
public:
    explicit CRecordBudget(qint64 limit = kImportRecordBudget) : m_left(limit), m_limit(limit) {}

    // Takes n records; false (for good) once the budget is spent.
    bool Take(qint64 n = 1)
    {
        if (m_exceeded || n > m_left) {
            m_exceeded = true;
            return false;
        }
        m_left -= n;
        return true;
    }
    bool Exceeded() const { return m_exceeded; }
    qint64 Limit() const { return m_limit; }
    QString Message() const
    {
        return QStringLiteral("The file holds more than %1 records, more than can be imported- nothing was "
                              "imported.")
            .arg(m_limit);
    }

private:
    qint64 m_left;
    qint64 m_limit;
    bool m_exceeded = false;
};
