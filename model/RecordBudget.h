#pragma once
// How many records a file may describe or an import may make. Every count or
// row read from a file is taken from one budget per read; a count beyond what
// is left is an error instead of millions of empty records, and once spent the
// budget stays spent.

#include <QString>

class RecordBudget
{
public:
    explicit RecordBudget(long long capacity) : m_left(capacity), m_limit(capacity) {}
    // For line-based text: every record a file describes takes at least one
    // of its lines, with slack for records a file may leave out.
    static RecordBudget ForLines(long long lines) { return RecordBudget(2 * lines + 1024); }

    // Takes count records; false (nothing taken) when more than is left, and
    // from then on. A count of 0 or less takes nothing and fits.
    bool Take(long long count = 1)
    {
        if (count <= 0)
            return true;
        if (m_exceeded || count > m_left) {
            m_exceeded = true;
            return false;
        }
        m_left -= count;
        return true;
    }
    long long Left() const { return m_left; }
    long long Limit() const { return m_limit; }
    bool Exceeded() const { return m_exceeded; }

    // "The value of 'key' in <where> (n) is more than the file can hold",
    // where is for example "section 'File'".
    static QString TooLargeText(const QString& key, const QString& where, long long count)
    {
        return TooLargeText(key, where, QString::number(count));
    }
    // The same with the number as the file writes it.
    static QString TooLargeText(const QString& key, const QString& where, const QString& count)
    {
        return QStringLiteral("The value of '") + key + QStringLiteral("' in ") + where +
               QStringLiteral(" (") + count + QStringLiteral(") is more than the file can hold");
    }
    // What an import whose real data go beyond the budget says.
    QString TooManyRecordsText() const
    {
        return QStringLiteral("The file holds more than %1 records, more than can be imported- nothing was "
                              "imported.")
            .arg(m_limit);
    }

private:
    long long m_left;
    long long m_limit;
    bool m_exceeded = false;
};
