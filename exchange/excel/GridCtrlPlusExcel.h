#pragma once
// A table that stands for one worksheet: write a set of tables as a new
// workbook. Table cell (r, c), fixed rows and columns included, is worksheet
// row r + 1, column c + 1. The table has no window. Every failure comes back as a false (or 0)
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

    // Writes one worksheet per grid, in list order, named from names or
    // "Sheet%d" (1-based position) where a name is missing or empty; an empty
    // list writes one default sheet. A file at the path is replaced only by a
    // complete workbook. False for a missing list. sheetWritten (optional)
    // is called after each sheet, for a progress display.
    static bool WriteWorkbook(const QList<CGridCtrlPlusExcel*>* grids, bool includeFixedCells,
                              const QString& path, const QStringList* names = nullptr,
                              const std::function<void()>& sheetWritten = nullptr, QString* error = nullptr);
};
