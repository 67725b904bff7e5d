#pragma once
// A table that stands for one worksheet: list the worksheets of a workbook,
// read one into the table, write a set of tables as a new workbook. Table
// cell (r, c), fixed rows and columns included, is worksheet row r + 1,
// column c + 1. The table has no window. Every failure comes back as a false (or 0)
// result with an error text; nothing throws.

#include "grid/table/GridTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class CGridCtrlPlusExcel : public CGridTable
{
public:
    explicit CGridCtrlPlusExcel(int rows = 0, int cols = 0, int fixedRows = 0);
    ~CGridCtrlPlusExcel() override;

    // The number of worksheets (chart sheets are not counted); their names
    // are appended to names in workbook order. 0 when the file is missing or
    // is not a readable workbook.
    static int GetSheetNames(const QString& path, QStringList* names, QString* error = nullptr);
    // Fills the grid from the worksheet named exactly sheet, keeping the
    // grid's numbers of rows, columns and fixed rows and columns; cells beyond
    // them are not read, cells beyond the sheet's data are empty.
    bool ReadSheet(const QString& path, const QString& sheet, QString* error = nullptr);
    // Writes one worksheet per grid, in list order, named from names or
    // "Sheet%d" (1-based position) where a name is missing or empty; an empty
    // list writes one default sheet. A file at the path is replaced only by a
    // complete workbook. False for a missing list. sheetWritten (optional)
    // is called after each sheet, for a progress display.
    static bool WriteWorkbook(const QList<CGridCtrlPlusExcel*>* grids, bool includeFixedCells,
                              const QString& path, const QStringList* names = nullptr,
                              const std::function<void()>& sheetWritten = nullptr, QString* error = nullptr);
};
