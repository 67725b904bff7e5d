// The numeric grid's clipboard, Enter key and end of editing.

#include "grid/GridCtrlPlus.h"
#include "grid/InPlaceEdit.h"
#include "platform/TextUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

QMimeData* CGridCtrlPlus::CopyTextFromGrid()
{
    if (!m_bCopyWithHeaders)
        return CGridCtrl::CopyTextFromGrid();
    const CCellBlock block = GetSelectedCellRange();
    if (!IsValid(block))
        return nullptr;
    QString text;
    if (!m_strTitleLine.isEmpty())
        text += m_strTitleLine + QLatin1Char('\n');
    for (int row = 0; row < m_nFixedRows; ++row) {
        for (int col = 0; col < m_nFixedCols; ++col)
            text += CopyText(row, col) + QLatin1Char('\t');
        for (int col = block.minCol; col <= block.maxCol; ++col) {
            const QString cell = CopyText(row, col);
            text += cell.isEmpty() ? QStringLiteral(" ") : cell;
            text += col == block.maxCol ? QLatin1Char('\n') : QLatin1Char('\t');
        }
    }
    text += CopyBlockText(block, true);
    return CellsMimeData(text, {(m_strTitleLine.isEmpty() ? 0 : 1) + m_nFixedRows, m_nFixedCols});
}

void CGridCtrlPlus::OnEditPaste()
{
    if (m_bPasteAllowed && m_bEditable)
        CGridCtrl::OnEditPaste();
}

bool CGridCtrlPlus::PasteTextToGrid(CCellID cell, const QMimeData* data)
{
    if (!m_bPasteIntoOneCell)
        return CGridCtrl::PasteTextToGrid(cell, data);
    if (!IsCellEditable(cell.row, cell.col) || !data || !data->hasText())
        return false;
    // A text the column refuses is not pasted; the owner is told as for a
    // typed one.
    if (!TakesTypedText(cell.row, cell.col, data->text()))
        return true;
    SendNotify(cell.row, cell.col, GRIDN_BEGINEDIT);
    SetItemText(cell.row, cell.col, data->text());
    SetModified(cell.row, cell.col);
    SendNotify(cell.row, cell.col, GRIDN_ENDEDIT);
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GridState::Selected);
    viewport()->update();
    return true;
}

bool CGridCtrlPlus::OnKeyDown(int key, Qt::KeyboardModifiers mods)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const Qt::KeyboardModifiers plain = mods & ~Qt::KeypadModifier;
    // With no current cell (the program gave the grid the focus) an arrow,
    // Home, End or a page key makes the first cell current.
    if (!IsValid(m_idCurrentCell) && IsGridNavigationKey(key) && key != Qt::Key_Tab
        && key != Qt::Key_Backtab && GetRowCount() > GetFixedRowCount()
        && GetColumnCount() > GetFixedColumnCount()) {
        SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
        EnsureVisible(GetFocusCell());
        return true;
    }
    // Shift+F10 asks for the context menu, as the Menu key does.
    if (key == Qt::Key_F10 && plain == Qt::ShiftModifier)
        return KeyboardContextMenu();
    // Ctrl+Space acts as a click on the focus column's heading (it sorts a
    // list, or selects the column), Ctrl+1 to Ctrl+9 on the heading of that
    // column counted from the left.
    int headingCol = -1;
    if (plain == Qt::ControlModifier && key == Qt::Key_Space && IsValid(m_idCurrentCell))
        headingCol = m_idCurrentCell.col;
    else if (plain == Qt::ControlModifier && key >= Qt::Key_1 && key <= Qt::Key_9)
        headingCol = key - Qt::Key_1;
    if (headingCol >= 0 && headingCol < GetColumnCount() && GetFixedRowCount() > 0) {
        CCellID heading(0, headingCol);
        OnFixedRowClick(heading);
        emit headingChosen(headingCol);
        return true;
    }
    // Enter on a cell the grid does not edit acts as its double-click (the
    // owner opens what the row stands for).
    if (enter && plain == Qt::NoModifier && IsValid(m_idCurrentCell)
        && !IsCellEditable(m_idCurrentCell.row, m_idCurrentCell.col)) {
        SendNotify(m_idCurrentCell.row, m_idCurrentCell.col, GRIDN_LBUTTONDBLCLK);
        return true;
    }
    if (m_bEnterAsTab && enter) {
        const CCellID before = m_idCurrentCell;
        CGridCtrl::OnKeyDown(Qt::Key_Tab, mods);
        if (IsValid(before) && m_idCurrentCell == before)
            SendNotify(before.row, before.col, GRIDN_LASTCELLENTER);
        return true;
    }
    return CGridCtrl::OnKeyDown(key, mods);
}

bool CGridCtrlPlus::OnChar(QChar ch, Qt::KeyboardModifiers mods)
{
    if (!m_bEnterAsTab || (mods & Qt::ControlModifier) || m_MouseMode != MOUSE_NOTHING)
        return CGridCtrl::OnChar(ch, mods);
    const bool tabOrEnter = ch == QLatin1Char('\t') || ch == QLatin1Char('\r');
    if (tabOrEnter && m_bHandleTabKey)
        return true;
    if (IsValid(m_idCurrentCell))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, ch.unicode());
    return true;
}

CInPlaceEdit* CGridCtrlPlus::CreateInPlaceEditControl(const QRect& rect, quint32 format, int id,
                                                      int row, int col, const QString& text,
                                                      int firstKey)
{
    m_bEditing = true;
    return CGridCtrl::CreateInPlaceEditControl(rect, format, id, row, col, text, firstKey);
}

void CGridCtrlPlus::OnEndInPlaceEdit(GRIDEDITNOTIFY* record)
{
    m_bEditing = false;
    if (!m_bEnterAsTab) {
        CGridCtrl::OnEndInPlaceEdit(record);
        return;
    }
    GRIDITEM& item = record->item;
    if (!IsValid(item.row, item.col))
        return;
    // A refused text: the cell keeps its text and the edit is not reported.
    if (int(item.param) != Qt::Key_Escape && !TakesTypedText(item.row, item.col, item.text))
        return;
    OnEndEditCell(item.row, item.col, item.text);
    InvalidateCellRect(CCellID(item.row, item.col));
    if (int(item.param) == Qt::Key_Escape)
        return;
    SendNotify(item.row, item.col, GRIDN_ENDEDIT);
    if (int(item.param) == Qt::Key_Return)
        item.param = quintptr(Qt::Key_Tab);
    const int key = int(item.param);
    if (OnCtrlTabKey(key, Qt::KeyboardModifiers(int(item.state))))
        return;
    if (IsGridNavigationKey(key))
        CGridCtrl::OnKeyDown(key, Qt::KeyboardModifiers(int(item.state)));
}
