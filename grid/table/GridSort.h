#pragma once
// The grid's sort of rows, for the grid and for whatever must give the same
// order without a grid.

#include <utility>
#include <vector>

// Sorts rows first..last: a quicksort with the middle row's value as pivot,
// the parts kept on a list rather than by recursion, and two rows that show
// the same text never swapped. pivotOf(row) takes the pivot's value (a copy,
// which keeps while rows move); compare(row, pivot) is below, at or above 0
// as the row sorts before, with or after it; sameText(i, j) and swap(i, j)
// act on rows.
template <class PivotOf, class Compare, class SameText, class Swap>
void GridQuickSort(int first, int last, PivotOf pivotOf, Compare compare, SameText sameText,
                   Swap swap)
{
    std::vector<std::pair<int, int>> parts{{first, last}};
    while (!parts.empty()) {
        const auto [lo, hi] = parts.back();
        parts.pop_back();
        const auto pivot = pivotOf((lo + hi) / 2);
        int i = lo, j = hi;
        while (i <= j) {
            while (i < hi && compare(i, pivot) < 0)
                ++i;
            while (j > lo && compare(j, pivot) > 0)
                --j;
            if (j < i)
                break;
            if (!sameText(i, j))
                swap(i, j);
            ++i;
            --j;
        }
        if (lo < j)
            parts.emplace_back(lo, j);
        if (i < hi)
            parts.emplace_back(i, hi);
    }
}
