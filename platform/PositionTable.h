#pragma once
// An open hash table of positions (indices into a caller's own list), for
// stores that keep their texts end to end and look them up by hash. An empty
// slot holds -1.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace PositionTable {

// Room for one more entry: the table doubles (and refill puts the entries
// back) when it would be more than three quarters full.
template <class Refill>
void MakeRoom(std::vector<int>& table, size_t count, Refill refill)
{
    if ((count + 1) * 4 <= table.size() * 3)
        return;
    std::vector<int>(std::max<size_t>(16, table.size() * 2), -1).swap(table);
    refill();
}

// Puts position in the first free slot from hash on.
inline void Place(std::vector<int>& table, size_t hash, int position)
{
    const size_t mask = table.size() - 1;
    size_t i = hash & mask;
    while (table[i] >= 0)
        i = (i + 1) & mask;
    table[i] = position;
}

}  // namespace PositionTable
