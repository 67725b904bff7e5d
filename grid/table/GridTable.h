#pragma once
// A table of text cells without a window: counts, fixed header rows and
// columns, cells with their formats, colours, fonts, item data and numbers,
// sorting, copy text, statistics, and HTML and text table output. Reports
// and workbooks fill one to write it out; the grid control shows one.

#include "grid/table/GridCell.h"
#include "grid/table/TableTypes.h"

#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class CByteSink;

class CGridTable
{
public:
    explicit CGridTable(int rows = 0, int cols = 0, int fixedRows = 0);
    virtual ~CGridTable();
    CGridTable(const CGridTable&) = delete;
    CGridTable& operator=(const CGridTable&) = delete;

    // Counts. The grid control adds its sizes, focus and scroll bars.
    virtual bool SetRowCount(int rows);
    virtual bool SetColumnCount(int cols);
    virtual bool SetFixedRowCount(int fixedRows);
    virtual bool SetFixedColumnCount(int fixedCols);
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    virtual bool DeleteRow(int row);
    virtual bool DeleteAllItems();
    int AppendRow();
    int AppendColumn();
    // Changes whenever rows come, go or move, or an item's data is set: an
    // owner that remembers what its rows show can tell that they still do.
    quint64 GetRowsRevision() const { return m_rowsRevision; }

    // Cells
    bool IsValid(int row, int col) const
    {
        return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols;
    }
    bool IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const CCellBlock& block) const;
    bool IsCellFixed(int row, int col) const { return row < m_nFixedRows || col < m_nFixedCols; }
    bool GetItem(GRIDITEM* item) const;
    bool SetItem(const GRIDITEM* item);
    bool SetItemText(int row, int col, const QString& text);
    virtual QString GetItemText(int row, int col) const;
    virtual bool SetItemState(int row, int col, quint32 state);
    quint32 GetItemState(int row, int col) const;
    bool SetItemFormat(int row, int col, quint32 format);
    quint32 GetItemFormat(int row, int col) const;
    bool SetItemImage(int row, int col, int image);
    int GetItemImage(int row, int col) const;
    bool SetItemData(int row, int col, quintptr param);
    quintptr GetItemData(int row, int col) const;
    bool SetItemBkColour(int row, int col, COLORREF colour);
    COLORREF GetItemBkColour(int row, int col) const;
    bool SetItemFgColour(int row, int col, COLORREF colour);
    COLORREF GetItemFgColour(int row, int col) const;
    bool SetItemFont(int row, int col, const QFont& font);
    QFont GetItemFont(int row, int col) const;
    // The same font where it is held: the cell's own or the grid's.
    const QFont& ItemFont(int row, int col) const;
    // Marks the cell modified (rows and columns above 0 only) and the table.
    void SetModified(int row = -1, int col = -1);
    bool GetModified() const { return m_bModified; }

    // Numbers
    // Stores value for the cell; with a format also writes the formatted text
    // (with thousands separators when on) and right-aligns the cell. An empty
    // format changes the number only.
    bool SetItemValue(int row, int col, const QString& format, double value);
    bool AddToItemValue(int row, int col, const QString& format, double addend);
    // The cell's number; false when it has none.
    bool GetItemValue(int row, int col, double* value) const;
    // Inserts "," between groups of three digits left of the decimal point.
    static QString InsertThousandsSeparators(const QString& text);

    // Statistics over numbers (a cell without one counts as 0).
    static double ComputeStatistic(const QString& keyword, const QList<double>& values);
    double ColumnStatistic(const QString& keyword, int col, int firstRow, int lastRow, int targetRow,
                           const QString& format);
    double RowStatistic(const QString& keyword, int firstCol, int lastCol, int firstRow, int lastRow,
                        int targetRow, const QString& format);
    // RowStatistic's cells in the target row, without the whole block's statistic.
    void ColumnStatistics(const QString& keyword, int firstCol, int lastCol, int firstRow,
                          int lastRow, int targetRow, const QString& format);
    bool ColumnPercentOfTotal(int targetCol, int sourceCol, int firstRow, int lastRow,
                              const QString& format);

    // Font and colours: the cells' font and the colours that cells without
    // their own follow.
    virtual void SetFont(const QFont& font);
    const QFont& GetFont() const { return m_logFont; }
    void SetTextColor(COLORREF c) { m_crTextColour = c; }
    COLORREF GetTextColor() const { return m_crTextColour; }
    void SetTextBkColor(COLORREF c) { m_crTextBkColour = c; }
    COLORREF GetTextBkColor() const { return m_crTextBkColour; }
    void SetBkColor(COLORREF c) { m_crBkColour = c; }
    COLORREF GetBkColor() const { return m_crBkColour; }
    void SetFixedTextColor(COLORREF c) { m_crFixedTextColour = c; }
    COLORREF GetFixedTextColor() const { return m_crFixedTextColour; }
    void SetFixedBkColor(COLORREF c) { m_crFixedBkColour = c; }
    COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
    void SetGridColor(COLORREF c) { m_crGridColour = c; }
    COLORREF GetGridColor() const { return m_crGridColour; }
    void SetRowBkColor(int row, COLORREF colour);
    void SetColumnBkColor(int col, COLORREF colour);
    void SetRowTextRed(int row);

    // Options
    void SetTitleLine(const QString& title) { m_strTitleLine = title; }
    QString GetTitleLine() const { return m_strTitleLine; }
    void SetCopyWithHeaders(bool on) { m_bCopyWithHeaders = on; }
    bool GetCopyWithHeaders() const { return m_bCopyWithHeaders; }
    void SetFullPrecisionCopy(bool on) { m_bFullPrecisionCopy = on; }
    bool GetFullPrecisionCopy() const { return m_bFullPrecisionCopy; }
    void SetNumberFormat(const QString& format) { m_strNumberFormat = format; }
    QString GetNumberFormat() const { return m_strNumberFormat; }
    void SetThousandsSeparators(bool on) { m_bThousandsSeparators = on; }
    bool GetThousandsSeparators() const { return m_bThousandsSeparators; }
    void SetCaseSensitiveSort(bool on) { m_bCaseSensitiveSort = on; }
    bool GetCaseSensitiveSort() const { return m_bCaseSensitiveSort; }

    // Sorting rows firstRow..lastRow (lastRow -1: the last row) by the texts
    // of a column; without a range, the rows below the fixed ones.
    virtual bool SortTextItems(int col, bool ascending);
    virtual bool SortTextItems(int col, bool ascending, int firstRow, int lastRow);
    // <0, 0 or >0 as first sorts before, with or after second. The table's
    // order: empty texts after all others, case-blind unless the
    // case-sensitive option is on. The plain order (SetPlainSort): the texts
    // compared exactly, empty ones first.
    virtual int CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const;
    void SetPlainSort(bool on) { m_bPlainSort = on; }

    // A cell's text as a copy writes it: with full-precision copy, a cell's
    // number in full.
    virtual QString CopyText(int row, int col) const;
    // The block's selected cells as copied: a tab between columns, a line feed
    // between rows, a blank for an empty cell; withFixedCols starts each row
    // with the texts of its fixed columns.
    QString CopyBlockText(const CCellBlock& block, bool withFixedCols) const;

    // Table output. flags: 0x10 background colours, 0x20 text colours, 0x40
    // alignment from the cell format, 0x80 font faces. Cell texts and the
    // caption are written as they are.
    QString GetHtmlTable(const QString& caption, const QString& attributes, int flags,
                         bool textCopy) const;
    QString GetTextTable(const QString& caption) const;
    // GetHtmlTable's text written into out as the bytes of an 8-bit text file.
    void WriteHtmlTable(CByteSink& out, const QString& caption, const QString& attributes,
                        int flags, bool textCopy) const;

protected:
    // Cell store. Cells are made on first write; a cell not yet made reads as
    // empty with the format its row was given when it was added. A made cell
    // starts empty, with no image, default colours and that format.
    const CGridCell* PeekCell(int row, int col) const;
    CGridCell* MakeCell(int row, int col);
    quint32 DefaultFormat(int row, int col) const;
    // Empties a cell before it goes away: state 0 (through SetItemState), no
    // text, no number.
    virtual void EmptyCell(CGridCell* cell, int row, int col);
    // Swaps two rows whole.
    virtual void SwapRows(int row1, int row2);
    // Collects the numbers of rows first..last of a column.
    QList<double> ColumnValues(int col, int firstRow, int lastRow) const;

    COLORREF m_crTextColour = ColorRef(0, 0, 0);
    COLORREF m_crTextBkColour = ColorRef(255, 255, 255);
    COLORREF m_crBkColour = ColorRef(160, 160, 160);
    COLORREF m_crFixedTextColour = ColorRef(0, 0, 0);
    COLORREF m_crFixedBkColour = ColorRef(240, 240, 240);
    COLORREF m_crGridColour = 0xC0C0C0;
    bool m_bModified = false;
    int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
    quint64 m_rowsRevision = 0;
    QFont m_logFont;

    struct GridRow
    {
        // One cell per column, kept by value; empty while no cell of the row
        // is made. Only cells with made set are in use.
        std::vector<CGridCell> cells;
        // Formats given to the row's cells when it was added; none: all 0.
        std::shared_ptr<const std::vector<quint32>> formats;

        CGridCell* Cell(size_t col)
        {
            return col < cells.size() && cells[col].made ? &cells[col] : nullptr;
        }
        const CGridCell* Cell(size_t col) const
        {
            return col < cells.size() && cells[col].made ? &cells[col] : nullptr;
        }
    };
    std::vector<GridRow> m_rows;

    QString m_strTitleLine;
    bool m_bCopyWithHeaders = false;
    bool m_bFullPrecisionCopy = false;
    QString m_strNumberFormat = QStringLiteral("%0.15f");
    bool m_bThousandsSeparators = false;
    bool m_bCaseSensitiveSort = false;
    bool m_bPlainSort = false;

private:
    template <class Writer>
    void WriteHtmlTableTo(Writer& w, const QString& caption, const QString& attr, int flags,
                          bool textCopy) const;
    // Formats of row's cells as a row added below it takes them.
    std::shared_ptr<const std::vector<quint32>> FormatsBelow(int row) const;
};
