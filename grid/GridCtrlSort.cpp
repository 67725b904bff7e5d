// Sorting rows by the texts of one column.

#include "grid/GridCtrl.h"

#include <utility>
#include <vector>

int CGridCtrl::CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const
{
    const int r = QString::compare(first->text, second->text);
    const int sign = r < 0 ? -1 : (r > 0 ? 1 : 0);
    return ascending ? sign : -sign;
}

bool CGridCtrl::SortTextItems(int col, bool ascending)
{
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    return SortTextItems(col, ascending, m_nFixedRows, -1);
}

bool CGridCtrl::SortTextItems(int col, bool ascending, int firstRow, int lastRow)
{
    if (col < 0 || col >= m_nCols)
        return false;
    if (lastRow == -1)
        lastRow = m_nRows - 1;
    if (firstRow < 0 || lastRow >= m_nRows || firstRow >= lastRow)
        return false;

    // Quicksort with the middle row as pivot; the parts are kept on a list
    // rather than by recursion, which gives the same order without a deep stack.
    static const CGridCell blank;
    auto cellAt = [this, col](int row) {
        const CGridCell* c = PeekCell(row, col);
        return c ? c : &blank;
    };
    std::vector<std::pair<int, int>> parts{{firstRow, lastRow}};
    while (!parts.empty()) {
        const auto [lo, hi] = parts.back();
        parts.pop_back();
        // A copy of the pivot cell, which keeps its content while rows move.
        const CGridCell pivot = *cellAt((lo + hi) / 2);
        int i = lo, j = hi;
        while (i <= j) {
            while (i < hi && CompareCells(cellAt(i), &pivot, ascending) < 0)
                ++i;
            while (j > lo && CompareCells(cellAt(j), &pivot, ascending) > 0)
                --j;
            if (j < i)
                break;
            if (GetItemText(i, col) != GetItemText(j, col))
                SwapRows(i, j);
            ++i;
            --j;
        }
        if (lo < j)
            parts.emplace_back(lo, j);
        if (i < hi)
            parts.emplace_back(i, hi);
    }
    return true;
}
