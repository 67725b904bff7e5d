#pragma once
// The grid as a screen reader meets it: a table whose cells are the grid's
// cells under the fixed ones, the fixed rows its column headings and the
// fixed columns its row headings. Child i of the table is the grid's cell
// (i / columns, i % columns), fixed cells included.

class CGridCtrl;
class QString;

namespace GridAccess {

// Installs the table's interface factory (once); each grid calls it.
void Install();
// The index of a cell of the grid among the table's children.
int ChildIndex(const CGridCtrl* grid, int row, int col);
// A cell's name by its headings: "<column heading>, <row heading>", a
// missing heading read as "column N" or "row N" (counted from the first
// cell under and beside the fixed ones).
QString CellName(const CGridCtrl* grid, int row, int col);

}  // namespace GridAccess
