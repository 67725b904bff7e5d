#pragma once
// The numeric grid: a number kept beside the text of any cell, number
// formats, column statistics, row and column colours, transposition, copying
// another grid, mouse notifications to the owner, and HTML and text table
// output.

#include "grid/GridCtrl.h"

#include <QList>

class CGridCtrlPlus : public CGridCtrl
{
    Q_OBJECT

public:
    explicit CGridCtrlPlus(int rows = 0, int cols = 0, int fixedRows = 0, QWidget* parent = nullptr);

    // Numbers
    // Stores value for the cell; with a format also writes the formatted text
    // (with thousands separators when on) and right-aligns the cell. An empty
    // format changes the number only.
    bool SetItemValue(int row, int col, const QString& format, double value);
    bool AddToItemValue(int row, int col, const QString& format, double addend);
    // The cell's number; false when it has none.
    bool GetItemValue(int row, int col, double* value) const;

    // Statistics over numbers (a cell without one counts as 0).
    static double ComputeStatistic(const QString& keyword, const QList<double>& values);
    double ColumnStatistic(const QString& keyword, int col, int firstRow, int lastRow, int targetRow,
                           const QString& format);
    double RowStatistic(const QString& keyword, int firstCol, int lastCol, int firstRow, int lastRow,
                        int targetRow, const QString& format);
    bool ColumnPercentOfTotal(int targetCol, int sourceCol, int firstRow, int lastRow,
                              const QString& format);

    // Colours and editability
    void SetRowBkColor(int row, COLORREF colour);
    void SetColumnBkColor(int col, COLORREF colour);
    void SetRowTextRed(int row);
    bool SetItemEditable(int row, int col, bool editable);

    // Structure
    int AppendRow();
    int AppendColumn();
    CCellID SelectCell(int row, int col);
    void FitColumnToClient(int col, int minWidth);
    bool CopyFrom(const CGridCtrlPlus* other);
    bool Transpose();

    // Options
    void SetTitleLine(const QString& title) { m_strTitleLine = title; }
    QString GetTitleLine() const { return m_strTitleLine; }
    void SetCopyWithHeaders(bool on) { m_bCopyWithHeaders = on; }
    bool GetCopyWithHeaders() const { return m_bCopyWithHeaders; }
    void SetFullPrecisionCopy(bool on) { m_bFullPrecisionCopy = on; }
    bool GetFullPrecisionCopy() const { return m_bFullPrecisionCopy; }
    void SetPasteAllowed(bool on) { m_bPasteAllowed = on; }
    bool GetPasteAllowed() const { return m_bPasteAllowed; }
    void SetPasteIntoOneCell(bool on) { m_bPasteIntoOneCell = on; }
    bool GetPasteIntoOneCell() const { return m_bPasteIntoOneCell; }
    void SetNumberFormat(const QString& format) { m_strNumberFormat = format; }
    QString GetNumberFormat() const { return m_strNumberFormat; }
    void SetThousandsSeparators(bool on) { m_bThousandsSeparators = on; }
    bool GetThousandsSeparators() const { return m_bThousandsSeparators; }
    void SetCaseSensitiveSort(bool on) { m_bCaseSensitiveSort = on; }
    bool GetCaseSensitiveSort() const { return m_bCaseSensitiveSort; }
    void SetEnterAsTab(bool on) { m_bEnterAsTab = on; }
    bool GetEnterAsTab() const { return m_bEnterAsTab; }
    bool IsEditing() const { return m_bEditing; }

    // Table output. flags: 0x10 background colours, 0x20 text colours, 0x40
    // alignment from the cell format, 0x80 font faces. Cell texts and the
    // caption are written as they are.
    QString GetHtmlTable(const QString& caption, const QString& attributes, int flags,
                         bool textCopy) const;
    QString GetTextTable(const QString& caption) const;

    // <0, 0 or >0: empty texts after all others; case-blind unless the
    // case-sensitive option is on.
    int CompareCells(const CGridCell* first, const CGridCell* second, bool ascending) const override;

    // Clipboard: copy with headers and the title line, full-precision numbers,
    // paste into one cell, paste only when allowed.
    QMimeData* CopyTextFromGrid() override;
    bool PasteTextToGrid(CCellID cell, const QMimeData* data) override;
    void OnEditPaste() override;

    // Inserts "," between groups of three digits left of the decimal point.
    static QString InsertThousandsSeparators(const QString& text);

protected:
    void EmptyCell(CGridCell* cell, int row, int col) override;
    bool DrawCell(QPainter& p, int row, int col, QRect rect, bool erase) override;
    void OnFixedRowClick(CCellID& cell) override;
    void OnFixedColumnClick(CCellID& cell) override;
    void OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods) override;
    void OnLButtonDblClk(QPoint p) override;
    void OnRButtonDown(QPoint p) override;
    void OnRButtonDblClk(QPoint p) override;
    void OnEnable(bool enabled) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
    bool OnChar(QChar ch, Qt::KeyboardModifiers mods) override;
    CInPlaceEdit* CreateInPlaceEditControl(const QRect& rect, quint32 format, int id, int row, int col,
                                           const QString& text, int firstKey) override;
    void OnEndInPlaceEdit(GRIDEDITNOTIFY* record) override;
    // With full-precision copy, a cell's number in full.
    QString CopyText(int row, int col) const override;

    // Collects the numbers of rows first..last of a column.
    QList<double> ColumnValues(int col, int firstRow, int lastRow) const;

    QString m_strTitleLine;
    bool m_bCopyWithHeaders = false;
    bool m_bFullPrecisionCopy = false;
    bool m_bPasteAllowed = true;
    bool m_bPasteIntoOneCell = false;
    QString m_strNumberFormat = QStringLiteral("%0.15f");
    bool m_bThousandsSeparators = false;
    bool m_bCaseSensitiveSort = false;
    bool m_bEnterAsTab = false;
    bool m_bEditing = false;
};
