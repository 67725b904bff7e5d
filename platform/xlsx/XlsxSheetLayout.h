#pragma once
// A first, quick look at a worksheet part by its bytes, without an XML
// parser: the row of each stored row element (a sheet may store rows out of
// order, or one row twice) and the merged ranges, which a sheet stores after
// its rows. With them the XML read streams the rows in row order and knows
// the merges from its first row on.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <vector>

class QIODevice;

// A range of merged cells, rows and columns from 0, both ends included.
struct XlsxRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool Contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    bool operator==(const XlsxRange&) const = default;
};

// "B12" to row 11, column 1; false for a text that is not a cell reference.
bool ParseXlsxCellReference(QStringView ref, int* row, int* column);


struct XlsxSheetLayout
{
    std::vector<int> rowNumbers;      // of each row element, in the order stored (from 0)
    std::vector<XlsxRange> merged;    // cut to the window, in the order stored
    bool followed = true;    // false: the bytes hold what only the XML reader can follow
    bool complete = true;    // false: the look stopped after maxRows rows
    QByteArray rootTag;      // the root element's start tag, as stored
    QByteArray rootName;     // its name and that of the sheet data element, prefix included
    QByteArray sheetDataName;

    bool InOrder() const;
};

// Looks at the sheet part device gives. Rows are counted when they hold a
// cell with content within rows x columns; past maxRows of them the look
// stops (complete is false). The row elements listed in capture (ascending)
// are appended to *captured as stored, up to maxCapture bytes (followed is
// false beyond).
void ScanSheetLayout(QIODevice* device, int rows, int columns, qint64 maxRows, XlsxSheetLayout* layout,
                     const std::vector<int>* capture = nullptr, QByteArray* captured = nullptr,
                     qint64 maxCapture = 0);

// "A2:B4" cut to rows x columns; false for a single cell, a range outside
// the window or a text that is no range.
bool ParseMergedRange(QStringView ref, int rows, int columns, XlsxRange* range);

// Which row elements to stream in the order stored (1) and which to read
// apart (0): the longest run of ascending rows is streamed.
std::vector<char> AscendingRowElements(const std::vector<int>& rowNumbers);

// Merged ranges looked up by row, rows asked in ascending order. Copies of
// a range count once; a range that overlaps one before it is left out, as
// a spreadsheet program refuses it.
class XlsxMergeIndex
{
public:
    XlsxMergeIndex() = default;
    XlsxMergeIndex(const std::vector<XlsxRange>& ranges, int columns);
    bool Empty() const { return m_ranges.empty(); }
    // The range that holds the cell, -1 for none; row never goes back.
    int At(int row, int column);
    const XlsxRange& Range(int i) const { return m_ranges[size_t(i)]; }
    int Count() const { return int(m_ranges.size()); }

private:
    std::vector<XlsxRange> m_ranges;
    std::vector<std::vector<int>> m_byColumn;   // range indexes per column, by first row
    std::vector<size_t> m_next;                 // per column: the first range not yet passed
};
