/*
 * Adds whole-grid operations to the base grid and reports mouse and keyboard actions to its owner.
 * CopyFrom and Transpose rebuild the rows and columns through the count setters, then fill m_rows
 * directly and apply widths and heights last, before the scroll bars are reset. Both strip focus,
 * selection and drop highlight from the cells they carry over. The mouse handlers look up the cell
 * under the point and notify the owner only when it is valid. A right press and the keyboard's
 * menu request both store m_contextPos before they send GRIDN_RBUTTONDOWN, so the owner can read
 * the position while it handles the notification.
 */
#include "grid/GridCtrlPlus.h"

#include "platform/TextUtil.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QPalette>
#include <algorithm>
#include <cmath>

CGridCtrlPlus::CGridCtrlPlus(int rows, int cols, int fixedRows, QWidget* parent)
    : CGridCtrl(rows, cols, fixedRows, parent)
{
    SetPlainSort(false);
    EnableTitleTips(false);
}

// ---------------------------------------------------------------------------
// Editability

bool CGridCtrlPlus::SetItemEditable(int row, int col, bool editable)
{
    // An invalid cell is refused before its state is read or changed.
    if (!IsValid(row, col))
        return false;
    quint32 state = GetItemState(row, col);
    if (editable)
        state &= ~GridState::ReadOnly;
    else
        state |= GridState::ReadOnly;
    SetItemState(row, col, state);
    // The background shows the combined result, not just this cell's flag. With m_bEditable off, a
    // call with editable true clears the ReadOnly bit but still paints the cell in the fixed
    // colour. The colour is worked out at the time of this call.
    const bool readOnly = !m_bEditable || (state & GridState::ReadOnly);
    SetItemBkColour(row, col, readOnly ? m_crFixedBkColour : m_crTextBkColour);
    return true;
}

// ---------------------------------------------------------------------------
// Structure

CCellID CGridCtrlPlus::SelectCell(int row, int col)
{
    // Selects as a mouse drag would: the cell becomes the anchor, the remembered earlier selection
    // is dropped, and OnSelecting works under a temporary mouse mode, whole rows in list mode and
    // cells otherwise. The mode must be set before OnSelecting and put back to MOUSE_NOTHING
    // afterwards, because OnChar, for one, tests it. The returned cell is the one asked for, with
    // no check that it exists.
    const CCellID cell(row, col);
    m_SelectionStartCell = cell;
    m_PrevSelectedCellMap.clear();
    m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
    OnSelecting(cell);
    SetFocusCell(cell);
    // A negative row or column names no cell to scroll to.
    if (row >= 0 && col >= 0)
        EnsureVisible(cell);
    m_MouseMode = MOUSE_NOTHING;
    return cell;
}

void CGridCtrlPlus::FitColumnToClient(int col, int minWidth)
{
    if (col < 0 || col >= m_nCols)
        return;
    // Gives the column what the other columns leave of the client width. With a client of 500 and
    // others taking 380 it gets 120, or 150 if minWidth is 150. If the others take 600, the
    // difference of -100 is raised to 0 and then to minWidth, so the columns together can still be
    // wider than the client. The sum is kept in 64 bits and capped before the cast to int.
    const qint64 others = m_colWidths.Total() - GetColumnWidth(col);
    qint64 width = GetClientRect().width() - others;
    width = std::max<qint64>(width, 0);
    width = std::max<qint64>(width, minWidth);
    SetColumnWidth(col, int(std::min<qint64>(width, INT_MAX)));
    ResetScrollBars();
}

bool CGridCtrlPlus::CopyFrom(const CGridCtrlPlus* other)
{
    if (!other)
        return false;
    // Copying onto itself must stop here, since DeleteAllItems below would empty the source too.
    if (other == this)
        return true;
    DeleteAllItems();
    SetColumnCount(other->m_nCols);
    SetRowCount(other->m_nRows);
    SetFixedColumnCount(other->m_nFixedCols);
    SetFixedRowCount(other->m_nFixedRows);

    m_crTextColour = other->m_crTextColour;
    m_crTextBkColour = other->m_crTextBkColour;
    m_crBkColour = other->m_crBkColour;
    m_crFixedTextColour = other->m_crFixedTextColour;
    m_crFixedBkColour = other->m_crFixedBkColour;
    m_crGridColour = other->m_crGridColour;
    m_pImageList = other->m_pImageList;
    m_nGridLines = other->m_nGridLines;
    viewport()->update();

    m_bEditable = other->m_bEditable;
    m_bListMode = other->m_bListMode;
    m_bSingleRowSelection = other->m_bSingleRowSelection;
    EnableSelection(other->m_bEnableSelection);
    m_bAllowDragAndDrop = other->m_bAllowDragAndDrop;
    m_bAllowRowResize = other->m_bAllowRowResize;
    m_bAllowColumnResize = other->m_bAllowColumnResize;
    m_bSortOnClick = other->m_bSortOnClick;
    m_bHandleTabKey = other->m_bHandleTabKey;
    m_bDoubleBuffer = other->m_bDoubleBuffer;
    m_bTitleTips = other->m_bTitleTips;

    m_bCopyWithHeaders = other->m_bCopyWithHeaders;
    m_bFullPrecisionCopy = other->m_bFullPrecisionCopy;
    m_strNumberFormat = other->m_strNumberFormat;
    m_strTitleLine = other->m_strTitleLine;
    m_bPasteAllowed = other->m_bPasteAllowed;
    m_bPasteIntoOneCell = other->m_bPasteIntoOneCell;
    m_bCaseSensitiveSort = other->m_bCaseSensitiveSort;
    m_bEnterAsTab = other->m_bEnterAsTab;
    m_bThousandsSeparators = other->m_bThousandsSeparators;

    // Every cell with all its properties and its number; focus, selection and
    // drop highlight belong to the other grid's window and stay behind.
    const bool sameFont = other->m_logFont == m_logFont;
    for (int row = 0; row < m_nRows; ++row) {
        const GridRow& src = other->m_rows[size_t(row)];
        GridRow& dst = m_rows[size_t(row)];
        dst.formats = src.formats;
        if (!src.cells.empty()) {
            // The row gets its full width of cells before one is assigned by index. A source row
            // with no cells leaves this row's vector empty.
            dst.cells.resize(size_t(m_nCols));
            for (int col = 0; col < m_nCols; ++col)
                if (const CGridCell* c = src.Cell(size_t(col))) {
                    CGridCell& copy = dst.cells[size_t(col)];
                    copy = *c;
                    copy.state &= ~(GridState::Focused | GridState::Selected | GridState::DropHilited);
                    copy.made = true;
                }
        }
        // This grid keeps its own default font. When the two defaults differ, each cell without a
        // font of its own is given the other grid's default, so it looks as it did there. That
        // makes a cell at every position, even where the source had none.
        if (!sameFont)
            for (int col = 0; col < m_nCols; ++col) {
                CGridCell* c = MakeCell(row, col);
                if (!c->font)
                    c->font = std::make_unique<QFont>(other->m_logFont);
            }
    }
    for (int col = 0; col < m_nCols; ++col)
        SetColumnWidth(col, other->GetColumnWidth(col));
    for (int row = 0; row < m_nRows; ++row)
        SetRowHeight(row, other->GetRowHeight(row));
    ResetScrollBars();
    viewport()->update();
    return true;
}

bool CGridCtrlPlus::Transpose()
{
    // Turns rows into columns, fixed ones included. A grid of 3 rows and 5 columns with 1 fixed
    // row becomes 5 rows and 3 columns with 1 fixed column, and cell (2, 4) moves to (4, 2).
    ClearSelectionAndFocus();
    const int oldRows = m_nRows, oldCols = m_nCols;
    const int oldFixedRows = m_nFixedRows, oldFixedCols = m_nFixedCols;
    ++m_rowsRevision;
    std::vector<GridRow> old = std::move(m_rows);
    // Widths and heights are saved before the size tables are cleared below. Each old column width
    // is later used as a row height and the reverse.
    std::vector<int> oldWidths(static_cast<size_t>(oldCols)), oldHeights(static_cast<size_t>(oldRows));
    for (int col = 0; col < oldCols; ++col)
        oldWidths[size_t(col)] = GetColumnWidth(col);
    for (int row = 0; row < oldRows; ++row)
        oldHeights[size_t(row)] = GetRowHeight(row);

    m_rows.clear();
    m_rowHeights.Clear();
    m_colWidths.Clear();
    // With all counts at zero, the setters below build the new shape from an empty grid.
    m_nRows = m_nCols = m_nFixedRows = m_nFixedCols = 0;
    SetRowCount(oldCols);
    SetColumnCount(oldRows);
    SetFixedRowCount(oldFixedCols);
    SetFixedColumnCount(oldFixedRows);

    for (int i = 0; i < oldRows; ++i) {
        GridRow& src = old[size_t(i)];
        for (int j = 0; j < oldCols; ++j) {
            CGridCell* cell = src.Cell(size_t(j));
            GridRow& dst = m_rows[size_t(j)];
            if (cell) {
                cell->state &= ~(GridState::Focused | GridState::Selected | GridState::DropHilited);
                // The target row gets its cells when the first one arrives, then holds one slot
                // for each old row.
                if (dst.cells.empty())
                    dst.cells.resize(size_t(m_nCols));
                dst.cells[size_t(i)] = std::move(*cell);
            } else {
                // A position without a cell can still have a format in its row's list. That list
                // is indexed by column and would not fit the turned grid, so a nonzero format is
                // put on a cell made for it.
                const quint32 format =
                    src.formats && size_t(j) < src.formats->size() ? (*src.formats)[size_t(j)] : 0;
                if (format != 0)
                    MakeCell(j, i)->format = format;
            }
        }
    }
    for (int j = 0; j < oldCols; ++j)
        SetRowHeight(j, oldWidths[size_t(j)]);
    for (int i = 0; i < oldRows; ++i)
        SetColumnWidth(i, oldHeights[size_t(i)]);
    ResetScrollBars();
    viewport()->update();
    return true;
}

// ---------------------------------------------------------------------------
// Window

bool CGridCtrlPlus::DrawCell(QPainter& p, int row, int col, QRect rect, bool /*erase*/)
{
    // The caller's erase flag is ignored and true is passed on. Printing reaches this override as
    // well, through the member pointer that OnPrint gives to PrintRows.
    return DrawNormalCell(p, row, col, rect, true);
}

void CGridCtrlPlus::OnFixedRowClick(CCellID& cell)
{
    // The base class acts on the click first, and the owner is told afterwards. The cell is passed
    // by reference, so the notification carries whatever the base left in it. OnKeyDown calls this
    // too when a key chooses a heading.
    CGridCtrl::OnFixedRowClick(cell);
    SendNotify(cell.row, cell.col, GRIDN_FIXEDROWCLICK);
}

void CGridCtrlPlus::OnFixedColumnClick(CCellID& cell)
{
    CGridCtrl::OnFixedColumnClick(cell);
    SendNotify(cell.row, cell.col, GRIDN_FIXEDCOLUMNCLICK);
}

void CGridCtrlPlus::OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods)
{
    // The owner hears of the press before the base class handles it, the reverse of the heading
    // clicks above.
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_LBUTTONDOWN);
    CGridCtrl::OnLButtonDown(p, mods);
}

void CGridCtrlPlus::OnLButtonDblClk(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_LBUTTONDBLCLK);
    CGridCtrl::OnLButtonDblClk(p);
}

void CGridCtrlPlus::OnRButtonDown(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    // Stored even when the point is on no cell, so ContextMenuPos() follows the latest right
    // press. The base handler is not called.
    m_contextPos = viewport()->mapToGlobal(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_RBUTTONDOWN);
}

bool CGridCtrlPlus::KeyboardContextMenu()
{
    const CCellID cell = GetFocusCell();
    if (!IsValid(cell))
        return false;
    // Scrolling comes first, because the rectangle read next must be the cell's place after it.
    // Without a rectangle the menu position falls back to the viewport's top left corner.
    EnsureVisible(cell);
    QRect rect;
    m_contextPos = viewport()->mapToGlobal(GetCellRect(cell.row, cell.col, &rect) ? rect.bottomLeft()
                                                                                   : QPoint(0, 0));
    SendNotify(cell.row, cell.col, GRIDN_RBUTTONDOWN);
    return true;
}

void CGridCtrlPlus::contextMenuEvent(QContextMenuEvent* e)
{
    // A right click was told on its press; the Menu key comes here.
    if (e->reason() != QContextMenuEvent::Mouse && KeyboardContextMenu())
        e->accept();
    else
        CGridCtrl::contextMenuEvent(e);
}

void CGridCtrlPlus::focusInEvent(QFocusEvent* e)
{
    CGridCtrl::focusInEvent(e);
    // Reached with Tab, the grid shows where the keys will act: its first
    // cell when none is current.
    const bool byTab = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    // The fixed counts double as the index of the first ordinary cell: 1 fixed row and no fixed
    // column give (1, 0). Both comparisons make sure such a cell exists.
    if (byTab && !IsValid(GetFocusCell()) && GetRowCount() > GetFixedRowCount()
        && GetColumnCount() > GetFixedColumnCount()) {
        SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
        EnsureVisible(GetFocusCell());
    }
}

void CGridCtrlPlus::OnRButtonDblClk(QPoint p)
{
    const CCellID cell = GetCellFromPt(p);
    if (IsValid(cell))
        SendNotify(cell.row, cell.col, GRIDN_RBUTTONDBLCLK);
}

void CGridCtrlPlus::OnEnable(bool enabled)
{
    const QPalette pal = palette();
    // Both text colours are replaced from the palette on enabling as well as disabling, so colours
    // set earlier do not survive either change.
    const COLORREF c = RefFromColor(enabled ? pal.color(QPalette::Active, QPalette::Text)
                                            : pal.color(QPalette::Disabled, QPalette::Text));
    m_crTextColour = c;
    m_crFixedTextColour = c;
    viewport()->update();
}
