#pragma once
// How many records a file can describe. Every count read from a file is taken
// from one budget per read; a count beyond what is left is an error instead of
// millions of empty records.

#include <QString>

class RecordBudget
{
public:
    explicit RecordBudget(long long capacity) : m_left(capacity) {}
    // For line-based text: every record a file describes takes at least one
    // of its lines, with slack for records a file may leave out.
    static RecordBudget ForLines(long long lines) { return RecordBudget(2 * lines + 1024); }

    // Takes count records; false (nothing taken) when more than is left.
    // A count of 0 or less takes nothing and fits.
    bool Take(long long count)
    {
        if (count <= 0)
            return true;
        if (count > m_left)
            return false;
        m_left -= count;
        return true;
    }
    long long Left() const { return m_left; }

    // "The value of 'key' in <where> (n) is more than the file can hold",
    // where is for example "section 'File'".
    static QString TooLargeText(const QString& key, const QString& where, long long count)
    {
        return QStringLiteral("The value of '") + key + QStringLiteral("' in ") + where +
               QStringLiteral(" (") + QString::number(count) +
               QStringLiteral(") is more than the file can hold");
    }

private:
    long long m_left;
};
