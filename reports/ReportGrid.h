#pragma once
// The table a report fills and writes as an HTML table. It has no window:
// its cells carry a fixed face name and black text, so a page does not change
// with the desktop's theme.

#include "grid/table/GridTable.h"
#include "reports/ReportTable.h"

#include <initializer_list>

class CTextOut;
struct ReportEnvironment;

class CReportGrid : public CGridTable
{
public:
    explicit CReportGrid(const ReportEnvironment& env);

    // Empties the table and sets one fixed row and fixedCols fixed columns,
    // the corner cell titled corner.
    void Start(int fixedCols, const QString& corner);
    // Start with the first title in the corner, then a column per further title.
    void Start(int fixedCols, std::initializer_list<const char*> titles);
    // Appends a column titled title; its index.
    int AddColumn(const QString& title);
    // The table with the caption, each cell with its alignment and colours
    // in the table's face, written by the report tables' writer.
    QString Html(const QString& caption) const;
    // The same table written into out.
    void Html(CTextOut& out, const QString& caption) const;
    // Sorts rows first..last (-1: the last row) on a column by the numbers
    // the cells hold rather than by their texts; cells without a number
    // compare by text as usual.
    bool SortByValues(int col, bool ascending, int firstRow, int lastRow);

    int CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const override;
    // Without a window there is nothing to tell about each cell that goes.
    bool DeleteAllItems() override;

private:
    bool m_bSortByValues = false;
};
