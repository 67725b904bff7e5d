#pragma once
// Bounds the rows a file may ask for: every row a count announces needs at
// least one line of its own, so the counts of one file together may not pass
// the number of its lines. (A shared budget of the document reader may take
// this one's place.)

#include <QtGlobal>

class RecordBudget
{
public:
    explicit RecordBudget(qint64 records) : m_left(records < 0 ? 0 : records) {}
    // Takes n rows; false, taking nothing, when fewer are left.
    bool Take(qint64 n)
    {
        if (n > m_left)
            return false;
        if (n > 0)
            m_left -= n;
        return true;
    }
    qint64 Left() const { return m_left; }

private:
    qint64 m_left;
};
