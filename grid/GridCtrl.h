#pragma once
// The grid control: shows a table of text cells (its own CGridTable) whose
// first rows and columns may be fixed headers, with row heights and column
// widths, selection, editing, scrolling, the clipboard and printing.

#include "grid/GridAxis.h"
#include "grid/GridImageList.h"
#include "grid/GridTypes.h"
#include "grid/table/GridTable.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

class CGridCtrl;
class CInPlaceEdit;
class CTitleTip;
class QMimeData;
class QPainter;
class QPrinter;

// The grid as a screen reader meets it (GridCtrlAccessible.cpp): a table
// whose cells are the grid's cells under the fixed ones, the fixed rows its
// column headings and the fixed columns its row headings. Child i of the
// table is the grid's cell (i / columns, i % columns), fixed cells included.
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

// What a print job passes to the grid's printing steps.
struct CPrintInfo
{
    int currentPage = 1;
    int maxPage = 0;
    QRect drawRect;  // the band being drawn, in the grid's print coordinates
};

class CGridCtrl : public QAbstractScrollArea, public CNotifyReceiver, public CGridTable
{
    Q_OBJECT

public:
    // What the mouse is doing.
    enum MouseMode {
        MOUSE_NOTHING = 0,
        MOUSE_SELECT_ALL = 1,
        MOUSE_SELECT_COL = 2,
        MOUSE_SELECT_ROW = 3,
        MOUSE_SELECT_CELLS = 4,
        MOUSE_OVER_ROW_DIVIDE = 6,
        MOUSE_SIZING_ROW = 7,
        MOUSE_OVER_COL_DIVIDE = 8,
        MOUSE_SIZING_COL = 9,
        MOUSE_PREPARE_EDIT = 10,
        MOUSE_PREPARE_DRAG = 11,
        MOUSE_DRAGGING = 12,
    };
    // Scroll requests, as the scroll bars and keys make them.
    enum ScrollCode {
        SB_LINEUP = 0,
        SB_LINEDOWN = 1,
        SB_PAGEUP = 2,
        SB_PAGEDOWN = 3,
        SB_THUMBPOSITION = 4,
        SB_THUMBTRACK = 5,
        SB_TOP = 6,
        SB_BOTTOM = 7,
    };
    // Id of the auto-scroll timer and its interval.
    static constexpr int AutoScrollTimerId = 513;
    static constexpr int AutoScrollInterval = 25;
    static constexpr int ResizeCaptureRange = 3;

    explicit CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Rows of the default height a grid shows below its fixed rows at its
    // minimum size.
    static constexpr int kMinimumRowsShown = 3;
    QSize minimumSizeHint() const override;

    // Counts: the table's, with the sizes, focus and scroll bars kept to them.
    bool SetRowCount(int rows) override;
    bool SetColumnCount(int cols) override;
    bool SetFixedRowCount(int fixedRows) override;
    bool SetFixedColumnCount(int fixedCols) override;
    bool DeleteRow(int row) override;
    bool DeleteAllItems() override;

    // Cells: the table's; a cell's selected bit is kept in the selection.
    bool SetItemState(int row, int col, quint32 state) override;

    // Sizes (pixels)
    int GetRowHeight(int row) const { return m_rowHeights.Size(row); }
    bool SetRowHeight(int row, int height);
    int GetColumnWidth(int col) const { return m_colWidths.Size(col); }
    bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const { return int(m_rowHeights.Total()); }
    int GetVirtualWidth() const { return int(m_colWidths.Total()); }
    int GetMargin() const { return m_nMargin; }
    int GetDefaultRowHeight() const { return m_nDefCellHeight; }
    int GetDefaultColumnWidth() const { return m_nDefCellWidth; }
    virtual QSize GetCellExtent(int row, int col) const;
    // How many texts the grid measured for their width so far: a text is
    // measured at most once per font, and sizing a column measures only the
    // texts that may be its widest.
    int TextsMeasured() const { return m_textsMeasured; }
    // How often a font's text widths were looked up.
    int FontLookups() const { return m_fontLookups; }
    bool AutoSizeColumn(int col);
    bool AutoSizeRow(int row);
    void AutoSize();
    void ExpandColumnsToFit();
    void ExpandRowsToFit();
    void ExpandToFit();

    // Geometry, in pixels of the client area.
    CCellID GetTopleftNonFixedCell() const;
    bool GetCellOrigin(int row, int col, QPoint* origin) const;
    bool GetCellRect(int row, int col, QRect* rect) const;
    bool GetTextRect(int row, int col, QRect* rect) const;
    CCellID GetCellFromPt(QPoint point, bool allowFixed = true) const;
    CCellBlock GetVisibleNonFixedCellRange(QRect* rect = nullptr) const;
    CCellBlock GetUnobstructedNonFixedCellRange() const;
    bool IsCellVisible(int row, int col) const;
    CCellBlock GetSelectedCellRange() const;
    QRect GetClientRect() const;

    // Font: the table's, measured for the default row and column sizes.
    void SetFont(const QFont& font) override;
    // The colours the cell is drawn with now: its background and a text
    // colour that reads on it.
    void GetCellDrawColours(int row, int col, QColor* text, QColor* back) const;

    // Options
    enum GridLines { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };
    void SetGridLines(int lines) { m_nGridLines = lines; }
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(bool on) { m_bEditable = on; }
    void EnableCellEditing(bool on) { SetEditable(on); }
    bool IsEditable() const { return m_bEditable; }
    void SetListMode(bool on) { m_bListMode = on; }
    bool GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(bool on) { m_bSingleRowSelection = on; }
    bool GetSingleRowSelection() const { return m_bSingleRowSelection; }
    // While off, nothing is drawn and the scroll bars are left alone; switching
    // it back on recomputes the scroll bars and redraws.
    void SetRedraw(bool allow);
    bool IsRedrawAllowed() const { return m_bAllowDraw; }
    void EnableSelection(bool on);
    bool IsSelectable() const { return m_bEnableSelection; }
    void SetHeaderSort(bool on) { m_bSortOnClick = on; }
    bool GetHeaderSort() const { return m_bSortOnClick; }
    void SetHandleTabKey(bool on) { m_bHandleTabKey = on; }
    bool GetHandleTabKey() const { return m_bHandleTabKey; }
    void SetDoubleBuffering(bool on) { m_bDoubleBuffer = on; }
    bool GetDoubleBuffering() const { return m_bDoubleBuffer; }
    void EnableTitleTips(bool on) { m_bTitleTips = on; }
    bool GetTitleTips() const { return m_bTitleTips; }
    void EnableDragAndDrop(bool on);
    bool GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void SetRowResize(bool on) { m_bAllowRowResize = on; }
    bool GetRowResize() const { return m_bAllowRowResize; }
    void SetColumnResize(bool on) { m_bAllowColumnResize = on; }
    bool GetColumnResize() const { return m_bAllowColumnResize; }
    // The images cells show by index (not owned; none by default).
    void SetImageList(CGridImageList* list) { m_pImageList = list; }
    CGridImageList* GetImageList() const { return m_pImageList; }
    int GetWheelScrollLines() const { return m_nWheelScrollLines; }
    void SetWheelScrollLines(int lines) { m_nWheelScrollLines = lines; }

    // Focus and selection
    CCellID SetFocusCell(int row, int col);
    CCellID SetFocusCell(CCellID cell) { return SetFocusCell(cell.row, cell.col); }
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    void SetSelectedRange(const CCellBlock& b) { SetSelectedRange(b.minRow, b.minCol, b.maxRow, b.maxCol); }
    int GetMouseMode() const { return m_MouseMode; }

    // Scrolling and drawing
    void ResetScrollBars();
    void EnsureVisible(int row, int col);
    void EnsureVisible(CCellID cell) { EnsureVisible(cell.row, cell.col); }
    int GetScrollPos(Qt::Orientation bar) const;
    int GetScrollLimit(Qt::Orientation bar) const
    {
        return bar == Qt::Vertical ? m_nVScrollMax : m_nHScrollMax;
    }
    // A scroll request as a scroll bar makes it (trackPos for the thumb codes).
    void OnVScroll(int code, int trackPos = 0);
    void OnHScroll(int code, int trackPos = 0);
    bool RedrawCell(int row, int col);
    bool RedrawRow(int row);
    bool RedrawColumn(int col);
    bool InvalidateCellRect(const CCellID& cell);
    // Draws the whole client area into painter (clip: the part to draw).
    void Render(QPainter* painter, const QRect& clip);

    // Sends a grid notification for the cell to the owner, then emits the
    // signal of its code (below) unless the owner destroyed the grid; the
    // owner's reply.
    intptr_t SendNotify(int row, int col, int code);

    // The check of the texts typed or pasted into a column: the reason a
    // text is refused ("'0,5' is not a whole number"), empty when the column
    // takes it. A refused typed text leaves the cell as it was; a refused
    // pasted value is left out and named in the paste's message.
    using ColumnCheck = std::function<QString(int row, const QString& text)>;
    void SetColumnCheck(int col, ColumnCheck check);
    // The reason the column's check gives for the text; empty without one.
    QString CheckCellText(int row, int col, const QString& text) const;
    // A fixed column whose text names its row (a treatments row's species).
    // A pasted first column lines up with it when its first text does not
    // belong where it lands but names some row (names) or the lines would not
    // fit without it; such a text, or a copy's row heading over the column,
    // must name the line's row (check gives why not), else the line is left
    // out whole. A negative col: no key column.
    void SetKeyColumn(int col, std::function<bool(const QString&)> names, ColumnCheck check);
    // An editable column that says what its row is (a tally row's species),
    // and whether a pasted text would make the row something else (changes).
    // A pasted line that changes it and has a value its column refuses is
    // left out whole: no cell keeps a value of what the row was. A negative
    // col: none.
    void SetSubjectColumn(int col, std::function<bool(int row, const QString& text)> changes);

    // Editing. firstKey: 1 for the mouse, a typed character's code, or the
    // navigation key (a Qt::Key) that ended the edit of the cell before.
    virtual void OnEditCell(int row, int col, int firstKey);
    virtual void OnEndEditCell(int row, int col, const QString& text);
    // The editor open over a cell, or none.
    CInPlaceEdit* GetInPlaceEdit() const;

    // Clipboard: the selected cells as text, cells separated by tabs and rows
    // by line feeds (none when nothing is selected; the caller owns it).
    virtual QMimeData* CopyTextFromGrid();
    virtual void CutSelectedText();
    virtual bool PasteTextToGrid(CCellID cell, const QMimeData* data);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    // Whether the Edit commands apply now.
    bool OnUpdateEditCopy() const;
    bool OnUpdateEditCut() const;
    bool OnUpdateEditPaste() const;
    bool OnUpdateEditSelectAll() const { return m_bEnableSelection; }

    // Printing: the grid over as many pages as its rows need, with a header
    // and a footer. False when there is nothing to print.
    bool Print(QPrinter* printer);
    virtual int OnBeginPrinting(QPainter* p, CPrintInfo* info);
    virtual void OnPrint(QPainter* p, CPrintInfo* info);
    virtual void OnEndPrinting(QPainter* p, CPrintInfo* info);
    virtual void PrintColumnHeadings(QPainter* p, CPrintInfo* info);
    virtual void PrintHeader(QPainter* p, CPrintInfo* info);
    virtual void PrintFooter(QPainter* p, CPrintInfo* info);

    // The focus cell drawn as a picture of its size, its background masked
    // out; null when the focus cell is not on screen.
    QPixmap CreateDragImage(QSize* size);
    // The title tip window (made on first use).
    CTitleTip* GetTitleTip() const { return m_pTitleTip.get(); }

    // End-of-edit records from the in-place editor.
    intptr_t OnNotify(int controlId, NMHDR* header) override;

    // Sorting rows by the texts of a column, after clearing the selection and
    // focus; the table's sort of a range of rows.
    bool SortTextItems(int col, bool ascending) override;
    using CGridTable::SortTextItems;

signals:
    // Each of these is emitted just after the grid notification named beside
    // it, for the same cell; they carry no reply (no grid notification takes
    // one). The mouse notifications, fixed-row clicks and Enter on the last
    // cell are sent by the numeric grid only.
    void focusCellChanging(int row, int col);  // GRIDN_FOCUSCHANGING: the cell losing the focus
    void focusCellChanged(int row, int col);   // GRIDN_FOCUSCHANGED: the new focus cell
    void fixedRowClicked(int row, int col);    // GRIDN_FIXEDROWCLICK
    // GRIDN_FIXEDCOLUMNCLICK: a click in a fixed column, and also the start
    // of a drag of the selection (then the selection's top-left cell).
    void fixedColumnClicked(int row, int col);
    // GRIDN_BEGINEDIT: before the grid changes the cell's text for the user
    // (in-place editor opening, Delete, cut, paste, drop).
    void editBegan(int row, int col);
    // GRIDN_ENDEDIT: after such a change and after an in-place edit ended;
    // text is the cell's text then.
    void editEnded(int row, int col, const QString& text);
    void lastCellEntered(int row, int col);         // GRIDN_LASTCELLENTER
    void cellPressed(int row, int col);             // GRIDN_LBUTTONDOWN
    void cellDoubleClicked(int row, int col);       // GRIDN_LBUTTONDBLCLK
    void cellRightPressed(int row, int col);        // GRIDN_RBUTTONDOWN
    void cellRightDoubleClicked(int row, int col);  // GRIDN_RBUTTONDBLCLK
    // The command the grid posts after a left-button release whose press hit
    // a valid cell; like it, emitted once the event loop runs. The cell is
    // where the button went down.
    void cellClicked(int row, int col);
    // The set of selected cells changed through SetSelectedRange (mouse,
    // keys, Select All, SelectCell, EnableSelection). No notification matches
    // it; a selection cleared by DeleteRow or DeleteAllItems, and cells that
    // lose their selected bit through SetItemState (paste), are not reported.
    void selectionChanged();
    // A paste is about to write lines down to lastRow, below the last row;
    // a receiver may append the rows it needs (the rest is left out).
    void pasteNeedsRows(int lastRow);
    // A typed text was refused by its column's check (the cell keeps its
    // text); the owner sounds the beep and may show the reason.
    void cellTextRefused(int row, int col, const QString& reason);

protected:
    // How many first lines of a paste at column col are headings (as a copy
    // with headings writes them), 0 when they are data. The grid's own
    // headings are found over the pasted columns or the columns they were
    // copied from; a copy of another grid says how many it holds (ownCopy).
    // *rowHeadingFields: how many first fields of each line are row headings.
    // *atCol: the column the first data field goes to: col, or the column it
    // was copied from when a copy with row headings does not fit at col.
    struct CopyHeadings
    {
        int lines = 0;
        int rowFields = 0;
    };
    int PastedHeadingLines(const QStringList& lines, int col, CopyHeadings ownCopy,
                           int* rowHeadingFields, int* atCol) const;
    // Whether a pasted text holds several cells: a tab, or more than one line.
    static bool IsCellBlock(const QString& text);
    // Whether a paste of several cells goes into the grid's cells.
    virtual bool PastesBlocks() const { return m_bEditable; }
    // Whether a typed text may replace the cell's; emits cellTextRefused
    // when the column's check refuses it.
    bool TakesTypedText(int row, int col, const QString& text);
    // Ctrl+Tab and Ctrl+Shift+Tab (also as the key that ended an edit) move
    // the focus to the next or previous control: Tab stays in the grid, so
    // they are the keys that leave it. Ctrl+PgDown and Ctrl+PgUp on a tab
    // control's page switch its tabs. False for a key left to the grid.
    bool OnCtrlTabKey(int key, Qt::KeyboardModifiers mods);
    // Clipboard data of copied cells: the text, and the same marked as cells.
    // headings: the heading lines and row-heading fields the text holds.
    static QMimeData* CellsMimeData(const QString& text, CopyHeadings headings);
    static QMimeData* CellsMimeData(const QString& text) { return CellsMimeData(text, CopyHeadings()); }
    static constexpr const char* kCellsMimeType = "application/x-tavro3-grid-cells";
    // The headings of a copy with headings: "<lines> <row fields>".
    static constexpr const char* kHeadingsMimeType = "application/x-tavro3-grid-headings";
    // Swaps two rows whole (cells and heights).
    void SwapRows(int row1, int row2) override;
    // The fixed-header click handling; the numeric grid adds notifications.
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);
    void OnSelecting(const CCellID& cell);

    // Painting
    virtual void OnDraw(QPainter& p, const QRect& clip);
    void EraseBkgnd(QPainter& p, const QRect& clip);
    virtual bool DrawFixedCell(QPainter& p, int row, int col, QRect rect, bool erase);
    virtual bool DrawCell(QPainter& p, int row, int col, QRect rect, bool erase);
    // The normal-cell drawing; imageByFormat places the image by the cell's
    // alignment instead of at its top-left corner.
    bool DrawNormalCell(QPainter& p, int row, int col, QRect rect, bool imageByFormat);
    // Draws the cell's text in rect by the cell's format.
    void DrawCellText(QPainter& p, const QRect& rect, const QString& text, quint32 format) const;
    QColor SysColor(int which) const;

    // Qt events
    // Room for every row and every cell's text (the hint with
    // QAbstractScrollArea::AdjustToContents), kept while the grid's shape
    // and font stay.
    QSize viewportSizeHint() const override;
    mutable QString m_contentsHintKey;
    mutable QSize m_contentsHint;
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;

    // Message-style handlers the events call; the numeric grid extends them.
    virtual void OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods);
    virtual void OnLButtonUp(QPoint p);
    virtual void OnLButtonDblClk(QPoint p);
    virtual void OnRButtonDown(QPoint p);
    virtual void OnRButtonDblClk(QPoint p);
    virtual void OnMouseMove(QPoint p, Qt::MouseButtons buttons);
    // A key press; false when the key was left to default processing.
    virtual bool OnKeyDown(int key, Qt::KeyboardModifiers mods);
    // A typed character; true when it started editing.
    virtual bool OnChar(QChar ch, Qt::KeyboardModifiers mods);
    virtual void OnCaptureLost();
    // Starts dragging the selected cells out of the grid.
    virtual void OnBeginDrag();
    // Runs the drag of data; the action it ended with.
    virtual Qt::DropAction ExecDrag(QMimeData* data);
    // The end of an in-place edit: stores the text and follows the exit key.
    virtual void OnEndInPlaceEdit(GRIDEDITNOTIFY* record);
    virtual CInPlaceEdit* CreateInPlaceEditControl(const QRect& rect, quint32 format, int id, int row,
                                                   int col, const QString& text, int firstKey);
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // The cells of the selection, row by row.
    std::vector<CCellID> SelectedCells() const;
    bool IsCellEditable(int row, int col) const;
    void SetDropCell(CCellID cell);
    void ShowTitleTip(QPoint p);
    void HideTitleTip();
    virtual void OnEnable(bool enabled);
    void OnTimer();
    void OnSysColorChange();
    bool MouseOverRowResizeArea(QPoint p) const;
    bool MouseOverColumnResizeArea(QPoint p) const;
    void SetMouseCursor(Qt::CursorShape shape);

    // Snapshots of the system colours the grid colours follow.
    struct SysColours
    {
        COLORREF windowText = 0, window = 0, buttonFace = 0, buttonShadow = 0;
    };
    SysColours ReadSysColours() const;

    // Members, in the order of the grid's description (the colours, counts,
    // cells and font are the table's).
    SysColours m_sys;
    int m_nGridLines = GVL_BOTH;
    bool m_bEditable = true;
    bool m_bAllowDragAndDrop = false;
    bool m_bListMode = false;
    bool m_bSingleRowSelection = false;
    bool m_bAllowDraw = true;
    bool m_bEnableSelection = true;
    bool m_bSortOnClick = true;
    bool m_bHandleTabKey = true;
    bool m_bDoubleBuffer = true;
    bool m_bTitleTips = true;
    CGridAxis m_rowHeights;
    CGridAxis m_colWidths;
    int m_nMargin = 0;
    int m_nDefCellWidth = 30;
    int m_nDefCellHeight = 10;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    CGridImageList* m_pImageList = nullptr;
    // Text widths measured so far, per font: a refill of the same texts
    // measures none again.
    struct TextWidths
    {
        QFont font;
        int height = 0;
        QHash<QString, int> widths;
        // For estimates of texts of Latin-1 characters: each character's
        // advance and each adjacent pair's kerning, as the font lays out a
        // text of one or two characters; NaN where not measured yet.
        std::vector<float> advances;
        std::vector<float> pairs;
    };
    mutable std::vector<std::shared_ptr<TextWidths>> m_textWidths;
    mutable int m_textsMeasured = 0;
    mutable int m_fontLookups = 0;
    const std::shared_ptr<TextWidths>& WidthsFor(const QFont& font) const;
    // The text's width in the font, measured once.
    int TextWidth(TextWidths& widths, const QString& text) const;
    // The text's width from its characters' advances and pairs' kerning,
    // or -1 for a text that is not all printable Latin-1.
    static float EstimateWidth(TextWidths& widths, const QString& text);
    // The text's width and the font's line height.
    QSize TextExtent(const QFont& font, const QString& text) const;
    // A cell's room beside its text's width (margins, image), and its height
    // for a text of textHeight.
    QSize CellRoom(int row, int col, int textHeight) const;
    // The widest GetCellExtent of a column; heights, when given, has each
    // row's height raised to the highest of its cells so far. Only the
    // texts whose estimate comes near the widest are measured.
    int WidestCell(int col, std::vector<int>* heights) const;

    int m_MouseMode = MOUSE_NOTHING;
    QPoint m_LeftClickDownPoint, m_LastMousePoint;
    CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell;
    QBasicTimer m_autoScrollTimer;
    bool m_bAllowRowResize = true;
    bool m_bAllowColumnResize = true;
    int m_nWheelScrollLines = 3;
    // Selected cells and the cells kept selected while Ctrl extends a selection.
    QSet<quint64> m_SelectedCellMap;
    QSet<quint64> m_PrevSelectedCellMap;
    // Sort state.
    bool m_bAscending = true;
    int m_SortColumn = -1;
    // Set while the grid draws on paper: no focus or selection, no header background.
    bool m_bPrinting = false;
    // Printing: the font and the measures of the page in grid pixels.
    QFont m_PrinterFont;
    int m_nPrintCharWidth = 0, m_nPrintCharHeight = 0;
    int m_nPageBodyHeight = 0, m_nPrintWidth = 0, m_nPageHeight = 0;
    int m_nPageDevWidth = 0, m_nPageDevHeight = 0;
    // The cell a drag is over.
    CCellID m_idDropCell;
    std::unique_ptr<CTitleTip> m_pTitleTip;

private:
    static quint64 CellKey(int row, int col) { return quint64(quint32(row)) << 32 | quint32(col); }
    static CCellID KeyCell(quint64 key) { return CCellID(int(quint32(key >> 32)), int(quint32(key))); }
    void SetScrollPos(Qt::Orientation bar, int pos);
    void ScrollTo(Qt::Orientation bar, int code, int trackPos);
    // Where the bar would stand after lines line scrolls down or right
    // (forward) or up or left, each as ScrollTo makes it.
    int LineScrollTarget(Qt::Orientation bar, int lines, bool forward) const;
    void OnScrollAction(Qt::Orientation bar, int action);
    void DrawResizeLine(QPainter& p) const;
    // Prints rows firstRow..lastRow, all columns, from the top-left of the
    // page window, each cell drawn by `draw` and framed by the grid lines.
    void PrintRows(QPainter* p, int firstRow, int lastRow,
                   bool (CGridCtrl::*draw)(QPainter&, int, int, QRect, bool));
    void ClearSelectionAndFocus();
    // The count setters of rows (rows set) or columns, one path for both.
    bool SetCount(bool rows, int count);
    bool SetFixedCount(bool rows, int fixed);
    // The row (rows set) or column at pos along that axis, -1 where none;
    // GetCellFromPt for one axis.
    int LineAtPos(bool rows, int pos, bool allowFixed) const;
    // The last row (rows set) or column, from topLeft's on, that starts
    // inside client; with whole, the last one it does not cut off (never one
    // before topLeft's). *edge gets the far edge of the line counted last.
    int LastShownLine(bool rows, const QRect& client, CCellID topLeft, bool whole,
                      qint64* edge) const;
    // The counts of rows or columns changed.
    void TableShapeChanged();
    // Tells a screen reader that the current cell has the focus.
    void CurrentCellFocused();
    // Keeps a point inside the client area while a divider is dragged.
    QPoint ConfinePoint(QPoint p) const;

    bool m_inScrollAction = false;
    bool m_bDestroying = false;
    QHash<int, ColumnCheck> m_columnChecks;
    int m_keyCol = -1;
    std::function<bool(const QString&)> m_keyNames;
    ColumnCheck m_keyCheck;
    int m_subjectCol = -1;
    std::function<bool(int, const QString&)> m_subjectChanges;
    // The divider line shown while a row or column is resized (-1: none).
    int m_resizeLineX = -1;
    int m_resizeLineY = -1;
    QRect m_confine;
    int m_sizingStart = 0;  // left (top) edge of the column (row) being resized
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    friend class CGridCtrlPlus;
};
