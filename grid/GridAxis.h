#pragma once
// Row heights or column widths of a grid, with running sums so that the
// offset of any row or column is found without walking all of them.

#include <QtGlobal>
#include <vector>

class CGridAxis
{
public:
    int Count() const { return int(m_sizes.size()); }
    // The size at i, -1 outside.
    int Size(int i) const;
    // Stores v (at least 0) at i; false outside.
    bool SetSize(int i, int v);
    // Keeps the first n sizes; new ones get size.
    void Resize(int n, int size);
    void Erase(int i);
    void Swap(int i, int j);
    void Clear();

    // Sum of the sizes first .. last - 1 (clamped to the axis).
    qint64 Sum(int first, int last) const;
    qint64 Total() const { return m_total; }
    // The smallest k >= from whose sum from .. k - 1 reaches target; Count()
    // when even all of them do not.
    int LowerBound(int from, qint64 target) const;

private:
    qint64 Prefix(int k) const;  // sum of sizes 0 .. k - 1
    void Rebuild() const;
    void Add(int i, qint64 delta);

    std::vector<int> m_sizes;
    mutable std::vector<qint64> m_tree;  // Fenwick tree over m_sizes, 1-based
    mutable bool m_dirty = false;
    qint64 m_total = 0;
};
