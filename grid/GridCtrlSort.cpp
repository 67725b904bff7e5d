// Sorting the grid's rows by the texts of one column.

#include "grid/GridCtrl.h"

bool CGridCtrl::SortTextItems(int col, bool ascending)
{
    m_PrevSelectedCellMap.clear();
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
    return SortTextItems(col, ascending, m_nFixedRows, -1);
}
