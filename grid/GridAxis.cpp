/*
 * Tells how far a line lies from the start, and which line lies at a given distance, in steps that
 * grow with the logarithm of the count. A Fenwick tree of partial sums is derived from the plain
 * sizes. Changing a size or adding lines keeps a current tree up to date, while erasing and
 * swapping just mark it stale, and the next prefix query rebuilds it. The total is kept on its own
 * and needs no tree.
 */
#include "grid/GridAxis.h"

#include <algorithm>
#include <bit>

int CGridAxis::Size(int i) const
{
    return i >= 0 && i < Count() ? m_sizes[size_t(i)] : -1;
}

bool CGridAxis::SetSize(int i, int v)
{
    if (i < 0 || i >= Count())
        return false;
    v = std::max(v, 0);
    const qint64 delta = qint64(v) - m_sizes[size_t(i)];
    m_sizes[size_t(i)] = v;
    m_total += delta;
    if (!m_dirty)
        Add(i, delta);
    return true;
}

void CGridAxis::Resize(int n, int size)
{
    n = std::max(n, 0);
    size = std::max(size, 0);
    const int old = Count();
    if (n <= old) {
        for (int i = n; i < old; ++i)
            m_total -= m_sizes[size_t(i)];
        m_sizes.resize(size_t(n));
        if (!m_dirty)
            m_tree.resize(size_t(n) + 1);  // nodes up to n cover only indices below n
        return;
    }
    m_sizes.resize(size_t(n), size);
    m_total += qint64(n - old) * size;
    if (m_dirty)
        return;
    // Extend the tree node by node: node k covers k - lowbit(k) .. k - 1.
    m_tree.resize(size_t(n) + 1);
    for (int k = old + 1; k <= n; ++k) {
        const int low = k & -k;
        m_tree[size_t(k)] = 0;
        // For k = 6 the node covers indices 4 and 5: size 5 is taken here, and node 5, which holds
        // size 4, is added below.
        qint64 sum = m_sizes[size_t(k - 1)];
        // sum of nodes below k inside its range: walk down the children
        for (int c = k - 1; c > k - low; c -= c & -c)
            sum += m_tree[size_t(c)];
        m_tree[size_t(k)] = sum;
    }
}

void CGridAxis::Erase(int i)
{
    if (i < 0 || i >= Count())
        return;
    m_total -= m_sizes[size_t(i)];
    m_sizes.erase(m_sizes.begin() + i);
    m_dirty = true;
}

void CGridAxis::Swap(int i, int j)
{
    if (i < 0 || j < 0 || i >= Count() || j >= Count() || i == j)
        return;
    std::swap(m_sizes[size_t(i)], m_sizes[size_t(j)]);
    m_dirty = true;
}

void CGridAxis::Clear()
{
    m_sizes.clear();
    m_tree.assign(1, 0);
    m_total = 0;
    m_dirty = false;
}

void CGridAxis::Rebuild() const
{
    const size_t n = m_sizes.size();
    m_tree.assign(n + 1, 0);
    for (size_t k = 1; k <= n; ++k) {
        m_tree[k] += m_sizes[k - 1];
        // k plus its lowest set bit is the next node whose range includes that of k. Lower nodes
        // are complete by then, so one pass is enough.
        const size_t parent = k + (k & (~k + 1));
        if (parent <= n)
            m_tree[parent] += m_tree[k];
    }
    m_dirty = false;
}

void CGridAxis::Add(int i, qint64 delta)
{
    const int n = Count();
    if (int(m_tree.size()) != n + 1) {
        m_dirty = true;
        return;
    }
    for (int k = i + 1; k <= n; k += k & -k)
        m_tree[size_t(k)] += delta;
}

qint64 CGridAxis::Prefix(int k) const
{
    k = std::clamp(k, 0, Count());
    // The length test also catches a new axis, whose tree is still empty though not marked stale.
    if (m_dirty || int(m_tree.size()) != Count() + 1)
        Rebuild();
    qint64 sum = 0;
    for (; k > 0; k -= k & -k)
        sum += m_tree[size_t(k)];
    return sum;
}

qint64 CGridAxis::Sum(int first, int last) const
{
    if (last <= first)
        return 0;
    return Prefix(last) - Prefix(first);
}

int CGridAxis::LowerBound(int from, qint64 target) const
{
    const int n = Count();
    from = std::clamp(from, 0, n);
    if (target <= 0)
        return from;
    // This Prefix call also brings the tree up to date, which the loop needs because it reads
    // m_tree directly. With sizes 10, 20, 30, from 0 and target 25, the loop ends at k = 1 with
    // acc 10, and the result is 2.
    const qint64 goal = Prefix(from) + target;
    // largest k with Prefix(k) < goal, by binary lifting
    int k = 0;
    qint64 acc = 0;
    for (int step = n ? int(std::bit_floor(unsigned(n))) : 0; step > 0; step >>= 1) {
        if (k + step <= n && acc + m_tree[size_t(k + step)] < goal) {
            k += step;
            acc += m_tree[size_t(k)];
        }
    }
    return std::min(k + 1, n);
}
