// Focus, selection, scrolling, mouse and keyboard of the grid.

#include "grid/GridCtrl.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimerEvent>
#include <QWheelEvent>
#include <algorithm>

// ---------------------------------------------------------------------------
// Notifications

intptr_t CGridCtrl::SendNotify(int row, int col, int code)
{
    // A grid being torn down tells nobody: neither the notification nor the signal goes out, and
    // the caller gets 0.
    if (m_bDestroying)
        return 0;
    GRIDNOTIFY n;
    n.row = row;
    n.col = col;
    // The handler behind ::SendNotify may delete the grid or begin its destruction. The guarded
    // pointer turns null in the first case, so the emits below don't touch a dead object; the
    // reply is still handed back.
    QPointer<CGridCtrl> self(this);
    const intptr_t reply = ::SendNotify(this, code, &n.hdr);
    if (!self || m_bDestroying)
        return reply;
    // The signal goes out after the notification has been answered, and nothing a slot does
    // changes the reply. Codes without a signal just return it. For GRIDN_ENDEDIT the text is read
    // here, so the slot gets what the handler left in the cell.
    switch (code) {
    case GRIDN_FOCUSCHANGING: emit focusCellChanging(row, col); break;
    case GRIDN_FOCUSCHANGED: emit focusCellChanged(row, col); break;
    case GRIDN_FIXEDROWCLICK: emit fixedRowClicked(row, col); break;
    case GRIDN_FIXEDCOLUMNCLICK: emit fixedColumnClicked(row, col); break;
    case GRIDN_BEGINEDIT: emit editBegan(row, col); break;
    case GRIDN_ENDEDIT: emit editEnded(row, col, GetItemText(row, col)); break;
    case GRIDN_LASTCELLENTER: emit lastCellEntered(row, col); break;
    case GRIDN_LBUTTONDOWN: emit cellPressed(row, col); break;
    case GRIDN_LBUTTONDBLCLK: emit cellDoubleClicked(row, col); break;
    case GRIDN_RBUTTONDOWN: emit cellRightPressed(row, col); break;
    case GRIDN_RBUTTONDBLCLK: emit cellRightDoubleClicked(row, col); break;
    default: break;
    }
    return reply;
}

// ---------------------------------------------------------------------------
// Focus and selection

CCellID CGridCtrl::SetFocusCell(int row, int col)
{
    // Moves the current cell and returns the one before it. An invalid cell such as (-1, -1) takes
    // the focus away: the old cell is left, and no new one is entered or announced. Setting the
    // cell that is current already does nothing and sends nothing.
    const CCellID cell(row, col);
    const CCellID prev = m_idCurrentCell;
    if (cell == prev)
        return prev;
    // Stored before any notification, so a handler of GRIDN_FOCUSCHANGING that asks for the
    // current cell finds the new one already. The cell being left comes with the notification
    // itself, and the handler's reply is not looked at.
    m_idCurrentCell = cell;

    if (IsValid(prev)) {
        SendNotify(prev.row, prev.col, GRIDN_FOCUSCHANGING);
        // The state is read after the handler has run, so bits it changed survive; the Focused bit
        // alone is taken out.
        SetItemState(prev.row, prev.col, GetItemState(prev.row, prev.col) & ~GridState::Focused);
        RedrawCell(prev.row, prev.col);
        // The fixed cells are redrawn just for the column or row that changes. A move from (3, 2)
        // to (5, 2) redraws the row headers of 3 and 5 but no column header.
        if (prev.col != cell.col)
            for (int r = 0; r < m_nFixedRows; ++r)
                RedrawCell(r, prev.col);
        if (prev.row != cell.row)
            for (int c = 0; c < m_nFixedCols; ++c)
                RedrawCell(prev.row, c);
    }
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GridState::Focused);
        RedrawCell(cell.row, cell.col);
        if (prev.col != cell.col)
            for (int r = 0; r < m_nFixedRows; ++r)
                RedrawCell(r, cell.col);
        if (prev.row != cell.row)
            for (int c = 0; c < m_nFixedCols; ++c)
                RedrawCell(cell.row, c);
        // The accessibility event and the notification come last, when the Focused bit and the
        // redraws of both cells are done.
        CurrentCellFocused();
        SendNotify(cell.row, cell.col, GRIDN_FOCUSCHANGED);
    }
    return prev;
}

// Called both when the current cell changes and when the grid gains the focus. Without the
// hasFocus test, a cell set by the program would be announced as focused while the user types in
// another control.
void CGridCtrl::CurrentCellFocused()
{
    // As an item view tells it: the focus moved to the current cell.
    if (!QAccessible::isActive() || !hasFocus() || !IsValid(m_idCurrentCell))
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(GridAccess::ChildIndex(this, m_idCurrentCell.row, m_idCurrentCell.col));
    QAccessible::updateAccessibility(&focus);
}

// Makes the block the selection, together with the cells kept in m_PrevSelectedCellMap. An invalid
// block, such as one of -1s, selects nothing new, so with that map empty it clears the selection.
// While selection is disabled the call has no effect, not even a clearing one.
void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol)
{
    if (!m_bEnableSelection)
        return;
    const CCellBlock block(minRow, minCol, maxRow, maxCol);
    const bool blockValid = IsValid(block);
    auto inBlock = [&](const CCellID& id) {
        return blockValid && id.row >= minRow && id.row <= maxRow && id.col >= minCol &&
               id.col <= maxCol;
    };

    // A copy, as m_SelectedCellMap is emptied below while the old set is still needed: for the
    // walk, for saving redraws and for the comparison at the end.
    const QSet<quint64> old = m_SelectedCellMap;
    for (quint64 key : old) {
        const CCellID id = KeyCell(key);
        // The set may hold cells that no longer exist, for instance after rows were removed; those
        // have no state to change.
        if (!IsValid(id))
            continue;
        SetItemState(id.row, id.col, GetItemState(id.row, id.col) & ~GridState::Selected);
        // A cell that lies in the new block too is selected again further down and looks the same
        // afterwards, so it needs no redraw.
        if (!inBlock(id))
            InvalidateCellRect(id);
    }
    m_SelectedCellMap.clear();

    // Puts back the cells selected before a Ctrl+click, so that the new block adds to them. With
    // single row selection they stay out, or a second row would remain selected.
    if (!m_bSingleRowSelection) {
        for (quint64 key : std::as_const(m_PrevSelectedCellMap)) {
            const CCellID id = KeyCell(key);
            if (!IsValid(id))
                continue;
            SetItemState(id.row, id.col, GetItemState(id.row, id.col) | GridState::Selected);
            InvalidateCellRect(id);
        }
    }
    if (blockValid) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                const quint32 state = GetItemState(row, col);
                // Already selected here means it came back from m_PrevSelectedCellMap just above,
                // where its redraw was asked for.
                if (state & GridState::Selected)
                    continue;
                SetItemState(row, col, state | GridState::Selected);
                // A cell that was selected before the call is on screen as selected already; only
                // newcomers are redrawn.
                if (!old.contains(CellKey(row, col)))
                    InvalidateCellRect(CCellID(row, col));
            }
    }
    // One signal for the whole change, and none if the same cells end up selected, as when a drag
    // moves about within one cell.
    if (m_SelectedCellMap != old && !m_bDestroying)
        emit selectionChanged();
}

// Clears selection and focus on both sides of the switch, because SetSelectedRange returns at once
// while selection is off. When turning it off, the first reset does the clearing; when turning it
// on, the second one does.
void CGridCtrl::EnableSelection(bool on)
{
    auto reset = [this] {
        // Emptied first, or SetSelectedRange would select these cells again instead of clearing
        // them.
        m_PrevSelectedCellMap.clear();
        SetSelectedRange(-1, -1, -1, -1);
        SetFocusCell(-1, -1);
    };
    reset();
    m_bEnableSelection = on;
    reset();
}

// Turns the cell reached by mouse or keyboard into a selected block. m_MouseMode decides its shape
// and m_SelectionStartCell is its fixed end, so callers must set both beforehand. In other modes
// the call does nothing.
void CGridCtrl::OnSelecting(const CCellID& cell)
{
    if (!m_bEnableSelection)
        return;
    const CCellID& start = m_SelectionStartCell;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL:
        // All cells but the fixed ones. The cell passed in is not looked at, which lets
        // OnEditSelectAll pass an empty one.
        SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
        break;
    case MOUSE_SELECT_COL:
        if (cell.col < m_nFixedCols || !IsValid(cell))
            return;
        // The smaller and larger of both ends are taken so that a drag can go either way: from
        // column 5 back to column 3 selects columns 3 to 5.
        SetSelectedRange(m_nFixedRows, std::min(start.col, cell.col), m_nRows - 1,
                         std::max(start.col, cell.col));
        break;
    case MOUSE_SELECT_ROW:
        if (!IsValid(cell) || cell.row < m_nFixedRows)
            return;
        // A list with single row selection takes just the row reached and ignores the start cell,
        // so dragging moves the selection instead of stretching it.
        if (m_bListMode && m_bSingleRowSelection)
            SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
        else
            SetSelectedRange(std::min(start.row, cell.row), m_nFixedCols,
                             std::max(start.row, cell.row), m_nCols - 1);
        break;
    case MOUSE_SELECT_CELLS:
        if (!IsValid(cell) || cell.row < m_nFixedRows || cell.col < m_nFixedCols)
            return;
        // Any two opposite corners give the block: a start at (5, 2) and a cell at (3, 4) select
        // rows 3 to 5 and columns 2 to 4.
        SetSelectedRange(std::min(start.row, cell.row), std::min(start.col, cell.col),
                         std::max(start.row, cell.row), std::max(start.col, cell.col));
        break;
    default:
        break;
    }
}

void CGridCtrl::OnEditSelectAll()
{
    if (!m_bEnableSelection)
        return;
    // The mode is borrowed for the one call and put back, so that a mouse action under way
    // continues as it was.
    const int keep = m_MouseMode;
    m_MouseMode = MOUSE_SELECT_ALL;
    OnSelecting(CCellID());
    m_MouseMode = keep;
}

void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    // Outside list mode a click in the fixed rows selects: everything from the corner, else the
    // column. The mode stays set after the call, so moving the mouse with the button down goes on
    // to further columns.
    if (!m_bListMode) {
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
        return;
    }
    if (!m_bSortOnClick)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A second click on the sorted column turns the order round; another column starts ascending.
    // With column 1 sorted, three clicks on column 2 give ascending, descending, ascending.
    if (cell.col == m_SortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_bAscending = true;
        m_SortColumn = cell.col;
    }
    SortTextItems(m_SortColumn, m_bAscending);
    viewport()->update();
    QApplication::restoreOverrideCursor();
}

// The counterpart for the fixed columns, selecting whole rows. OnLButtonDown tests the fixed rows
// first, so a press on the corner goes to OnFixedRowClick instead.
void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

void CGridCtrl::OnEndEditCell(int row, int col, const QString& text)
{
    if (!IsValid(row, col))
        return;
    // An edit that leaves the text as it was doesn't mark the cell as modified.
    if (text != GetItemText(row, col)) {
        SetModified(row, col);
        SetItemText(row, col, text);
    }
}

// ---------------------------------------------------------------------------
// Scrolling

int CGridCtrl::GetScrollPos(Qt::Orientation bar) const
{
    return bar == Qt::Vertical ? verticalScrollBar()->value() : horizontalScrollBar()->value();
}

void CGridCtrl::SetScrollPos(Qt::Orientation bar, int pos)
{
    QScrollBar* sb = bar == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    // Inside a slider action the bar takes over its slider position as the new value once the
    // action's signal returns. A value set directly would be replaced by that, so the slider
    // position is set instead. Outside an action the value is set at once. Either way the bar
    // keeps the position within its range.
    if (m_inScrollAction)
        sb->setSliderPosition(pos);
    else
        sb->setValue(pos);
}

void CGridCtrl::ResetScrollBars()
{
    // With drawing off the bars are left as they are, so a caller that turns it on again has to
    // call this afterwards.
    if (!m_bAllowDraw)
        return;
    const QRect client = GetClientRect();
    const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
    const int pageW = client.width() - fixedW, pageH = client.height() - fixedH;
    // A grid without rows (or columns) beyond its fixed ones gets no range
    // for them either: an emptied grid keeps no bar of what it held.
    if (pageW <= 0 || pageH <= 0)
        return;
    // The fixed rows and columns don't scroll, so they count neither in the content's size nor in
    // the page. The totals are 64 bit, and the limits below are cut to half of INT_MAX so that
    // sums with them stay within int.
    const qint64 virtualW = m_colWidths.Total() - fixedW;
    const qint64 virtualH = m_rowHeights.Total() - fixedH;
    m_nVScrollMax = pageH < virtualH ? int(std::min<qint64>(virtualH - 1, INT_MAX / 2)) : 0;
    m_nHScrollMax = pageW < virtualW ? int(std::min<qint64>(virtualW - 1, INT_MAX / 2)) : 0;
    // A bar's thumb reaches its largest position less the page.
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(pageH);
    // With 1000 pixels of rows and a page of 300, m_nVScrollMax is 999 and the range ends at 999 -
    // 300 + 1 = 700, where the last row touches the bottom edge. If all rows fit, the range is 0
    // to 0.
    v->setRange(0, m_nVScrollMax ? std::max(0, m_nVScrollMax - pageH + 1) : 0);
    QScrollBar* h = horizontalScrollBar();
    h->setPageStep(pageW);
    h->setRange(0, m_nHScrollMax ? std::max(0, m_nHScrollMax - pageW + 1) : 0);
}

void CGridCtrl::OnVScroll(int code, int trackPos)
{
    ScrollTo(Qt::Vertical, code, trackPos);
}

void CGridCtrl::OnHScroll(int code, int trackPos)
{
    ScrollTo(Qt::Horizontal, code, trackPos);
}

// Carries out one scroll code for either bar. The new position is worked out first and set once at
// the end. The focus is taken and the title tip hidden for every code, even for one that is then
// ignored or moves nothing.
void CGridCtrl::ScrollTo(Qt::Orientation bar, int code, int trackPos)
{
    setFocus();
    HideTitleTip();
    if (code < SB_LINEUP || code > SB_BOTTOM)
        return;
    const bool vert = bar == Qt::Vertical;
    const int pos = GetScrollPos(bar);
    const int max = GetScrollLimit(bar);
    const CCellID topLeft = GetTopleftNonFixedCell();
    const QRect client = GetClientRect();
    const int page = vert ? client.height() - GetFixedRowHeight()
                          : client.width() - GetFixedColumnWidth();
    // first is the first row (column) that scrolls and tl the one now at the top left edge; the
    // steps below use them for either direction.
    const int first = vert ? m_nFixedRows : m_nFixedCols;
    const int tl = vert ? topLeft.row : topLeft.col;
    auto size = [&](int i) { return vert ? GetRowHeight(i) : GetColumnWidth(i); };

    int target = pos;
    switch (code) {
    // A line is a row or column, not a fixed number of pixels. At position 40 with rows of 20, a
    // line up goes back by the row before the top one, to 20, and a line down goes on by the top
    // row, to 60.
    case SB_LINEUP:
        if (pos > 0 && tl > first)
            target = std::max(0, pos - size(tl - 1));
        break;
    case SB_LINEDOWN:
        if (pos < max)
            target = pos + std::max(size(tl), 0);
        break;
    case SB_PAGEUP:
        if (pos > 0)
            target = std::max(0, pos - page);
        break;
    case SB_PAGEDOWN:
        if (pos < max)
            target = std::min(max, pos + page);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Taken as it comes, without a check here: the bar itself cuts it to its range.
        target = trackPos;
        break;
    case SB_TOP:
        if (pos > 0)
            target = 0;
        break;
    case SB_BOTTOM:
        if (pos < max)
            target = max;
        break;
    }
    if (target != pos)
        SetScrollPos(bar, target);
}

// Runs while the bar handles a user action: at that time its slider position has moved but its
// value has not. The action is mapped to a scroll code so that arrows step by rows and columns.
// Unknown actions keep the bar's own step.
void CGridCtrl::OnScrollAction(Qt::Orientation bar, int action)
{
    QScrollBar* sb = bar == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    default: return;
    }
    // The bar has moved its slider by its own steps; replace that by ours,
    // measured from the value before the action.
    const int track = sb->sliderPosition();
    sb->setSliderPosition(sb->value());
    m_inScrollAction = true;
    ScrollTo(bar, code, track);
    m_inScrollAction = false;
}

// Repaints the whole viewport instead of shifting its pixels, because a shift would carry the
// fixed rows and columns along.
void CGridCtrl::scrollContentsBy(int, int)
{
    viewport()->update();
}

// Returns the position the bar would have after that many single line scrolls, without moving it.
// EnsureVisible can so jump over thousands of rows with one move and one repaint. With equal rows
// of 20, three lines forward from 0 pass 20 and 40 and give 60.
int CGridCtrl::LineScrollTarget(Qt::Orientation bar, int lines, bool forward) const
{
    // The steps of ScrollTo's SB_LINEDOWN or SB_LINEUP, worked out on the
    // numbers alone: each moves by the size of the row (column) at the top
    // left edge, or the one before it, and the bar stops at its ends.
    const bool vert = bar == Qt::Vertical;
    const QScrollBar* sb = vert ? verticalScrollBar() : horizontalScrollBar();
    const CGridAxis& axis = vert ? m_rowHeights : m_colWidths;
    const int first = vert ? m_nFixedRows : m_nFixedCols;
    const int count = vert ? m_nRows : m_nCols;
    const int limit = GetScrollLimit(bar);
    // The top-left row (column) at a position, as GetTopleftNonFixedCell finds it.
    auto topLeft = [&](int pos) {
        // With at most one row (column) past the fixed ones there is nothing to search, and first
        // is the answer. Otherwise the result is held to the last index.
        return first < count - 1 ? std::min(axis.LowerBound(first, pos), count - 1) : first;
    };
    int pos = sb->value();
    int tl = topLeft(pos);
    // Whether pos is where tl begins: then the next top-left is mostly tl's
    // neighbour, known without a search.
    bool atStart = axis.Sum(first, tl) == pos;
    for (; lines > 0; --lines) {
        int target = pos;
        if (forward) {
            if (pos < limit)
                target = pos + std::max(axis.Size(tl), 0);
        } else if (pos > 0 && tl > first) {
            target = std::max(0, pos - axis.Size(tl - 1));
        }
        target = std::clamp(target, sb->minimum(), sb->maximum());
        // No progress means the bar's end is reached, or only an empty row (column) was stepped
        // over; each further step would give the same, so the rest is skipped.
        if (target == pos)
            break;
        // A step cut short by the end of the bar can stop in the middle of a row (column). The
        // neighbour shortcut below then doesn't hold, and a search has to find the top-left one.
        const bool unclamped = forward ? target == pos + axis.Size(tl)
                                       : target == pos - axis.Size(tl - 1);
        pos = target;
        if (atStart && unclamped && first < count - 1 && forward && tl + 1 < count) {
            ++tl;  // the size of tl was above 0, so pos is where tl + 1 begins
        } else if (atStart && unclamped && first < count - 1 && !forward
                   && (tl - 1 == first || axis.Size(tl - 2) > 0)) {
            --tl;  // pos is where tl - 1 begins, and no empty row (column) precedes it
        } else {
            // The general way: search for the top-left one and check again whether pos is exactly
            // where it begins, so later steps can use the shortcut once more.
            tl = topLeft(pos);
            atStart = axis.Sum(first, tl) == pos;
        }
    }
    return pos;
}

// Brings a cell into view in two stages: first by whole rows and columns until it enters the
// visible range, then by one more line if its right or bottom edge is still cut off.
void CGridCtrl::EnsureVisible(int row, int col)
{
    // A grid with no room for a row below its fixed ones is not laid out
    // yet (a view filled before it shows): scrolling it would leave the
    // first rows hidden once it has its room.
    const QRect area = GetClientRect();
    if (area.height() < GetFixedRowHeight() + m_nDefCellHeight
        || area.width() < GetFixedColumnWidth() + m_nDefCellWidth)
        return;
    const CCellBlock vis = GetVisibleNonFixedCellRange();
    // Distances from the visible range, positive just on the side where the cell lies outside.
    // With rows 5 to 14 visible, row 17 gives down = 3 and up = -12, so the vertical bar goes
    // three lines down. A visible cell gives no positive distance.
    const int right = col - vis.maxCol, left = vis.minCol - col;
    const int down = row - vis.maxRow, up = vis.minRow - row;
    // As many line scrolls as the cell is rows or columns away (fewer where a
    // bar reaches its end), taken as one move of the bar.
    if (right > 0)
        ScrollTo(Qt::Horizontal, SB_THUMBPOSITION, LineScrollTarget(Qt::Horizontal, right, true));
    if (left > 0)
        ScrollTo(Qt::Horizontal, SB_THUMBPOSITION, LineScrollTarget(Qt::Horizontal, left, false));
    if (down > 0)
        ScrollTo(Qt::Vertical, SB_THUMBPOSITION, LineScrollTarget(Qt::Vertical, down, true));
    if (up > 0)
        ScrollTo(Qt::Vertical, SB_THUMBPOSITION, LineScrollTarget(Qt::Vertical, up, false));
    // Asked anew after the moves, as they changed where the cell is. The visible range may include
    // a row or column that is partly cut off, and one line scroll more uncovers it.
    QRect cell;
    if (!GetCellRect(row, col, &cell))
        return;
    if (cell.right() > area.width())
        OnHScroll(SB_LINEDOWN);
    if (cell.bottom() > area.height())
        OnVScroll(SB_LINEDOWN);
}

// ---------------------------------------------------------------------------
// Events

bool CGridCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // The paste and cut keys are the grid's own, before any window
        // shortcut.
        auto* k = static_cast<QKeyEvent*>(e);
        // Other modifiers, such as the keypad's, are masked out, so that Insert and Delete on the
        // keypad match as well.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                            Qt::AltModifier | Qt::MetaModifier);
        if (((k->key() == Qt::Key_V || k->key() == Qt::Key_X) && mods == Qt::ControlModifier) ||
            ((k->key() == Qt::Key_Insert || k->key() == Qt::Key_Delete) &&
             mods == Qt::ShiftModifier)) {
            // Accepting the override makes Qt send the key on as a normal key press, which reaches
            // OnKeyDown, instead of firing a shortcut.
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Tab has to be caught here: the base class uses it to move the focus to another widget
        // before keyPressEvent would see it. With Ctrl held it is left to OnCtrlTabKey.
        if (tab && m_bHandleTabKey && !(k->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(k);
            return true;
        }
        if (OnCtrlTabKey(k->key(), k->modifiers()))
            return true;
    }
    if (e->type() == QEvent::UngrabMouse)
        OnCaptureLost();
    if (e->type() == QEvent::FocusIn) {
        // The grid's focus is its current cell's.
        const bool done = QAbstractScrollArea::event(e);
        CurrentCellFocused();
        return done;
    }
    return QAbstractScrollArea::event(e);
}

bool CGridCtrl::OnCtrlTabKey(int key, Qt::KeyboardModifiers mods)
{
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool page = key == Qt::Key_PageDown || key == Qt::Key_PageUp;
    // Takes Tab and the page keys with Ctrl held and Alt not. For any other combination false lets
    // the caller go on with the key.
    if (!(tab || page) || !(mods & Qt::ControlModifier) || (mods & Qt::AltModifier))
        return false;
    if (page) {
        // The tab control whose page holds the grid switches its tabs, as
        // from any other control of the page.
        for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
            if (auto* tabs = qobject_cast<CTabCtrlPlus*>(w)) {
                QKeyEvent press(QEvent::KeyPress, key, mods);
                QCoreApplication::sendEvent(tabs, &press);
                return true;
            }
        return false;
    }
    // Plain Tab may walk through the cells, so Ctrl+Tab is the way out of the grid: forward, or
    // backward with Shift or Backtab.
    QWidget::focusNextPrevChild(!(key == Qt::Key_Backtab || (mods & Qt::ShiftModifier)));
    return true;
}

bool CGridCtrl::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::Leave)
        HideTitleTip();
    return QAbstractScrollArea::viewportEvent(e);
}

void CGridCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    static bool inSize = false;  // shared by all grids
    // ResetScrollBars can show or hide a bar, which changes the viewport and brings another resize
    // while this one is running. The flag lets that nested one do no more than the base class's
    // part.
    if (inSize)
        return;
    inSize = true;
    // The focus leaves the cell editor (the cell moved), which ends the
    // edit; the focus on another control stays: layouts resize grids later
    // than the program or the user put the focus elsewhere.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && isAncestorOf(focus))
        setFocus();
    ResetScrollBars();
    inSize = false;
}

void CGridCtrl::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        OnSysColorChange();
    else if (e->type() == QEvent::EnabledChange)
        OnEnable(isEnabled());
}

void CGridCtrl::OnEnable(bool) {}

// Moves the grid to new system colours. A colour counts as the system's if it equals the one
// remembered in m_sys; any other is a colour of its own and stays. A colour set by the program
// that happens to equal the old system one changes too.
void CGridCtrl::OnSysColorChange()
{
    const SysColours now = ReadSysColours();
    // Cells given the look's colours (read-only cells, totals rows) take the
    // new look's.
    for (GridRow& r : m_rows)
        for (CGridCell& cell : r.cells) {
            // Cells that were not made yet are passed over.
            if (!cell.made)
                continue;
            // Each cell is matched against the old colours once. Without the else, a cell just
            // given the new button face could be changed again if that equals the old window
            // colour.
            if (cell.bkColor == m_sys.buttonFace)
                cell.bkColor = now.buttonFace;
            else if (cell.bkColor == m_sys.window)
                cell.bkColor = now.window;
        }
    if (m_crTextColour == m_sys.windowText)
        m_crTextColour = now.windowText;
    if (m_crTextBkColour == m_sys.window)
        m_crTextBkColour = now.window;
    if (m_crBkColour == m_sys.buttonShadow)
        m_crBkColour = now.buttonShadow;
    if (m_crFixedTextColour == m_sys.windowText)
        m_crFixedTextColour = now.windowText;
    if (m_crFixedBkColour == m_sys.buttonFace)
        m_crFixedBkColour = now.buttonFace;
    // Has to come after all comparisons, which need the old colours. The next change is then
    // measured against these.
    m_sys = now;
    viewport()->update();
}

void CGridCtrl::mousePressEvent(QMouseEvent* e)
{
    HideTitleTip();
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(p, e->modifiers());
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(p);
    // Accepted for every button, so the press doesn't travel on to the parent widget.
    e->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* e)
{
    OnMouseMove(e->position().toPoint(), e->buttons());
    e->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(e->position().toPoint());
    e->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(p);
    else if (e->button() == Qt::RightButton)
        OnRButtonDblClk(p);
    e->accept();
}

void CGridCtrl::SetMouseCursor(Qt::CursorShape shape)
{
    m_cursor = shape;
    viewport()->setCursor(shape);
}

QPoint CGridCtrl::ConfinePoint(QPoint p) const
{
    // A null rectangle means no limit; OnLButtonDown sets one for the time of a sizing drag and
    // OnLButtonUp takes it away.
    if (m_confine.isNull())
        return p;
    // std::clamp needs its lower bound not above its upper one. If the limit's left edge is 300
    // and its right edge 250, the inner max makes both 300, and x becomes 300.
    return QPoint(std::clamp(p.x(), m_confine.left(), std::max(m_confine.left(), m_confine.right())),
                  std::clamp(p.y(), m_confine.top(), std::max(m_confine.top(), m_confine.bottom())));
}

// Tells whether a point in the fixed columns is close enough to a row's edge to drag it. Both
// edges count: with a range of 3, a row from 40 to 60 answers to 40 to 43 and to 57 to 60. The top
// edge of row 0 is left out, as no row above it could be sized.
bool CGridCtrl::MouseOverRowResizeArea(QPoint p) const
{
    if (p.x() >= GetFixedColumnWidth())
        return false;
    const CCellID cell = GetCellFromPt(p);
    QPoint start;
    if (!GetCellOrigin(cell.row, cell.col, &start))
        return false;
    const int endy = start.y() + GetRowHeight(cell.row);
    return (p.y() - start.y() <= ResizeCaptureRange && cell.row != 0) ||
           endy - p.y() <= ResizeCaptureRange;
}

// The same test for columns, valid within the fixed rows. Near a left edge it is the column before
// that will be sized, which OnLButtonDown sorts out.
bool CGridCtrl::MouseOverColumnResizeArea(QPoint p) const
{
    if (p.y() >= GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPt(p);
    QPoint start;
    if (!GetCellOrigin(cell.row, cell.col, &start))
        return false;
    const int endx = start.x() + GetColumnWidth(cell.col);
    return (p.x() - start.x() <= ResizeCaptureRange && cell.col != 0) ||
           endx - p.x() <= ResizeCaptureRange;
}

void CGridCtrl::OnLButtonDown(QPoint p, Qt::KeyboardModifiers mods)
{
    // Read before setFocus below, since a drag may start only if the grid had the focus before the
    // press.
    const bool hadFocus = hasFocus();
    m_LeftClickDownPoint = p;
    // Kept for the whole press: moves, the release and a double click go by this cell. A press
    // outside the cells leaves it invalid, and the moves and the release then know there is
    // nothing to act on.
    m_LeftClickDownCell = GetCellFromPt(p);
    if (!IsValid(m_LeftClickDownCell))
        return;
    // With Shift the block grows from the current cell to the pressed one, so the anchor is taken
    // before the focus moves below.
    m_SelectionStartCell = (mods & Qt::ShiftModifier) ? m_idCurrentCell : m_LeftClickDownCell;
    setFocus();

    // A press on the current cell only prepares the edit, which starts in OnLButtonUp. It returns
    // before the selection is touched and before the timer starts.
    if (m_LeftClickDownCell == m_idCurrentCell) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    // These modes come from moving over a divider before the press; taking hold of a divider
    // leaves the focus where it is.
    if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // Clearing first makes the next call take effect even if it names the current cell, as a
        // press on a header can. That cell is then left and entered again, with its notifications.
        SetFocusCell(-1, -1);
        // Fixed cells can't take the focus, so a press on one goes to the nearest cell past them:
        // with one fixed row, a press at (0, 3) focuses (1, 3).
        SetFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows),
                     std::max(m_LeftClickDownCell.col, m_nFixedCols));
    }
    // A press on a selected cell may be the start of a drag, so the selection must stay for now.
    // OnMouseMove starts the drag; a release without a move clears the selection instead.
    if (m_bAllowDragAndDrop && hadFocus &&
        (GetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col) & GridState::Selected)) {
        m_MouseMode = MOUSE_PREPARE_DRAG;
        return;
    }

    // Without a mouse move before the press, no divider was noted yet, so the test is made here.
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(p)) {
            SetMouseCursor(Qt::SizeHorCursor);
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(p)) {
            SetMouseCursor(Qt::SizeVerCursor);
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }

    const QRect client = GetClientRect();
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_COL;
        QPoint start;
        GetCellOrigin(0, m_LeftClickDownCell.col, &start);
        if (p.x() - start.x() <= ResizeCaptureRange && m_LeftClickDownCell.col > 0) {
            // the divider at a column's left edge belongs to the column before
            --m_LeftClickDownCell.col;
            QPoint before;
            // If the column before has no origin to give, its start is reckoned from its width.
            // With the edge at 200 and a width of 80, sizing starts from 120.
            if (GetCellOrigin(0, m_LeftClickDownCell.col, &before))
                start = before;
            else
                start.rx() -= GetColumnWidth(m_LeftClickDownCell.col);
        }
        // OnLButtonUp takes the new width as the distance from here to the release point.
        m_sizingStart = start.x();
        // Keeps the sizing line inside the grid and no further left than the column's start, so
        // the width can't turn negative.
        m_confine = QRect(QPoint(std::max(start.x(), client.left()), client.top()), client.bottomRight());
        m_resizeLineX = p.x();
        viewport()->update(QRect(p.x(), 0, 2, client.height()));
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_ROW;
        QPoint start;
        GetCellOrigin(m_LeftClickDownCell.row, 0, &start);
        if (p.y() - start.y() <= ResizeCaptureRange && m_LeftClickDownCell.row > 0) {
            --m_LeftClickDownCell.row;
            QPoint before;
            if (GetCellOrigin(m_LeftClickDownCell.row, 0, &before))
                start = before;
            else
                start.ry() -= GetRowHeight(m_LeftClickDownCell.row);
        }
        m_sizingStart = start.y();
        m_confine = QRect(QPoint(client.left(), std::max(start.y(), client.top())), client.bottomRight());
        m_resizeLineY = p.y();
        viewport()->update(QRect(0, p.y(), client.width(), 2));
    } else {
        // With Ctrl the present selection is kept aside, and SetSelectedRange adds it to each
        // block of the drag. Without Ctrl it must be empty, or cells of an earlier Ctrl+click
        // would come back.
        m_PrevSelectedCellMap.clear();
        if (mods & Qt::ControlModifier)
            m_PrevSelectedCellMap = m_SelectedCellMap;
        // The click handlers take a reference; the copy keeps m_LeftClickDownCell out of their
        // reach.
        CCellID cell = m_LeftClickDownCell;
        if (cell.row < m_nFixedRows) {
            OnFixedRowClick(cell);
        } else if (cell.col < m_nFixedCols) {
            OnFixedColumnClick(cell);
        } else {
            // Set before OnSelecting, which picks the block's shape by it, and kept until the
            // release so that moves extend the same shape.
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(cell);
        }
        // From now on OnTimer looks whether the pointer has left the cell area, until the release
        // or the loss of the mouse grab stops it.
        m_autoScrollTimer.start(AutoScrollInterval, this);
    }
    m_LastMousePoint = p;
}

void CGridCtrl::OnMouseMove(QPoint p, Qt::MouseButtons buttons)
{
    const QRect client = GetClientRect();
    const bool sizing = m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW;
    if (sizing)
        p = ConfinePoint(p);
    // Moves outside the grid are left to the auto-scroll timer. A sizing point was confined just
    // above, so it normally stays inside and the line follows the pointer along the edge.
    if (m_MouseMode != MOUSE_DRAGGING && !client.contains(p))
        return;

    if ((buttons & Qt::LeftButton) && m_MouseMode != MOUSE_NOTHING) {
        if (!IsValid(m_LeftClickDownCell)) {
            m_LastMousePoint = p;
            return;
        }
        switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPt(p);
            if (!IsValid(cell))
                return;
            // Nothing to do while the pointer stays in the current cell. Over a fixed cell the
            // selection follows but the focus doesn't, since fixed cells can't have it.
            if (cell != m_idCurrentCell) {
                OnSelecting(cell);
                if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols)
                    SetFocusCell(cell);
            }
            break;
        }
        case MOUSE_SIZING_ROW:
            // The old line is marked for repainting before its position is overwritten, or it
            // would stay on the screen.
            viewport()->update(QRect(0, m_resizeLineY, client.width(), 2));
            m_resizeLineY = p.y();
            viewport()->update(QRect(0, p.y(), client.width(), 2));
            break;
        case MOUSE_SIZING_COL:
            viewport()->update(QRect(m_resizeLineX, 0, 2, client.height()));
            m_resizeLineX = p.x();
            viewport()->update(QRect(p.x(), 0, 2, client.height()));
            break;
        case MOUSE_PREPARE_DRAG:
            OnBeginDrag();
            break;
        default:
            break;
        }
    } else {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(p)) {
            // Mode and cursor are set just on entering the divider's area, not on each move within
            // it. The mode noted here is what OnLButtonDown finds at the press.
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                SetMouseCursor(Qt::SizeHorCursor);
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(p)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                SetMouseCursor(Qt::SizeVerCursor);
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            SetMouseCursor(Qt::ArrowCursor);
            m_MouseMode = MOUSE_NOTHING;
        }
        // Title tips are for cells: over a divider none is shown.
        if (m_MouseMode == MOUSE_NOTHING)
            ShowTitleTip(p);
    }
    m_LastMousePoint = p;
}

// Ends whatever the press and the moves began, by the mode they left. The mode must be NOTHING
// again afterwards, as OnChar and the keyboard selection in OnKeyDown depend on that.
void CGridCtrl::OnLButtonUp(QPoint p)
{
    m_autoScrollTimer.stop();
    const QRect client = GetClientRect();
    const bool sizing = m_MouseMode == MOUSE_SIZING_COL || m_MouseMode == MOUSE_SIZING_ROW;
    // The limit is applied to the release point before it is removed below, so that the size
    // matches the line last shown.
    if (sizing)
        p = ConfinePoint(p);
    m_confine = QRect();

    if (m_MouseMode == MOUSE_PREPARE_EDIT) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, 1);
    } else if (m_MouseMode == MOUSE_PREPARE_DRAG) {
        // The press hit a selected cell but no drag came of it, so it counts as a plain click that
        // drops the selection and the focus.
        m_PrevSelectedCellMap.clear();
        SetSelectedRange(-1, -1, -1, -1);
        SetFocusCell(-1, -1);
    } else if (m_MouseMode == MOUSE_SIZING_COL) {
        viewport()->update(QRect(m_resizeLineX, 0, 2, client.height()));
        m_resizeLineX = -1;
        // A click on a divider without a move changes no size. Otherwise a start of 120 and a
        // release at 190 make the column 70 wide; a width of 0 is allowed.
        if (p != m_LeftClickDownPoint) {
            const int width = p.x() - m_sizingStart;
            if (width >= 0)
                SetColumnWidth(m_LeftClickDownCell.col, width);
            // The total width has changed, and with it the range of the bars.
            ResetScrollBars();
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_SIZING_ROW) {
        viewport()->update(QRect(0, m_resizeLineY, client.width(), 2));
        m_resizeLineY = -1;
        if (p != m_LeftClickDownPoint) {
            const int height = p.y() - m_sizingStart;
            if (height >= 0)
                SetRowHeight(m_LeftClickDownCell.row, height);
            ResetScrollBars();
            viewport()->update();
        }
    }
    m_MouseMode = MOUSE_NOTHING;
    SetMouseCursor(Qt::ArrowCursor);
    if (IsValid(m_LeftClickDownCell)) {
        PostCommand(this);
        // The signal is queued and goes out after this mouse event is over, so its slots may open
        // dialogs or change the grid. The cell is copied because another press could change the
        // member by then. With the grid as context, the call is dropped if the grid is gone.
        const CCellID down = m_LeftClickDownCell;
        QMetaObject::invokeMethod(
            this, [this, down] { emit cellClicked(down.row, down.col); }, Qt::QueuedConnection);
    }
}

void CGridCtrl::OnLButtonDblClk(QPoint p)
{
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        const bool cols = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
        const CCellID cell = GetCellFromPt(p);
        QPoint start;
        if (GetCellOrigin(cell.row, cell.col, &start)) {
            // within the capture range of its left (top) edge: the one before
            if (cols)
                AutoSizeColumn(p.x() - start.x() <= ResizeCaptureRange && cell.col > 0 ? cell.col - 1
                                                                                       : cell.col);
            else
                AutoSizeRow(p.y() - start.y() <= ResizeCaptureRange && cell.row > 0 ? cell.row - 1
                                                                                    : cell.row);
            viewport()->update();
        }
    } else if (m_MouseMode == MOUSE_NOTHING) {
        // Qt sends the double click in place of a second press, so the cell pressed first is still
        // the one to go by. That press gave the focus to the cell edited here.
        const CCellID down = m_LeftClickDownCell;
        if (IsValid(down) && down.row >= m_nFixedRows && down.col >= m_nFixedCols) {
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, 1);
            return;
        }
        // In list mode a double click on a fixed column's cell edits that very cell, not the
        // current one.
        if (m_bListMode) {
            const CCellID cell = GetCellFromPt(p);
            if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col < m_nFixedCols)
                OnEditCell(cell.row, cell.col, 1);
        }
    }
}

void CGridCtrl::OnRButtonDown(QPoint) {}
void CGridCtrl::OnRButtonDblClk(QPoint) {}

void CGridCtrl::OnCaptureLost()
{
    m_autoScrollTimer.stop();
    if (m_MouseMode == MOUSE_DRAGGING)
        m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_autoScrollTimer.timerId())
        OnTimer();
    else
        QAbstractScrollArea::timerEvent(e);
}

// Scrolls on while the button is held and the pointer is outside the cells. OnMouseMove drops
// moves outside the grid, so the pointer is asked for here. An arrow key step moves the current
// cell, and OnSelecting then stretches the block, as OnKeyDown leaves the selection alone during a
// mouse mode. Vertical comes first: beyond the lower right corner it goes down, not right.
void CGridCtrl::OnTimer()
{
    QPoint pt = viewport()->mapFromGlobal(QCursor::pos());
    const QRect client = GetClientRect();
    const int w = client.width(), h = client.height();
    const int fixedW = GetFixedColumnWidth(), fixedH = GetFixedRowHeight();
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    if (pt.y() > h) {
        OnKeyDown(Qt::Key_Down, mods);
        // The point is pulled back to the grid's edge, so that the selection reaches the row shown
        // there.
        pt = QPoint(std::clamp(pt.x(), 0, w), h);
        OnSelecting(GetCellFromPt(pt));
    } else if (pt.y() < fixedH) {
        OnKeyDown(Qt::Key_Up, mods);
        pt = QPoint(std::clamp(pt.x(), 0, w), fixedH + 1);
        OnSelecting(GetCellFromPt(pt));
    } else if (pt.x() > w) {
        OnKeyDown(Qt::Key_Right, mods);
        pt = QPoint(w, std::clamp(pt.y(), 0, h));
        OnSelecting(GetCellFromPt(pt));
    } else if (pt.x() < fixedW) {
        OnKeyDown(Qt::Key_Left, mods);
        pt = QPoint(fixedW + 1, std::clamp(pt.y(), 0, h));
        OnSelecting(GetCellFromPt(pt));
    }
}

void CGridCtrl::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    QPointer<CGridCtrl> self(this);
    // Each step is queued as a scroll of its own, run after the wheel event. The guarded pointer
    // covers the grid being deleted before its turn.
    auto post = [self](int code, int count) {
        for (int i = 0; i < count; ++i)
            QMetaObject::invokeMethod(
                self,
                [self, code] {
                    if (self)
                        self->OnVScroll(code);
                },
                Qt::QueuedConnection);
    };
    // With -1 a notch, which is a delta of 120, scrolls a page: a delta of -240 gives two pages
    // down.
    if (m_nWheelScrollLines == -1) {
        const int n = delta / 120;
        if (n > 0)
            post(SB_PAGEUP, n);
        else if (n < 0)
            post(SB_PAGEDOWN, -n);
    } else {
        // Lines in proportion to the turn: a delta of 120 at 3 lines a notch gives 3 lines up, a
        // negative one goes down. The product is made in 64 bits so that it can't overflow.
        const int n = int(qint64(delta) * m_nWheelScrollLines / 120);
        if (n > 0)
            post(SB_LINEUP, n);
        else if (n < 0)
            post(SB_LINEDOWN, -n);
    }
    e->accept();
}

void CGridCtrl::keyPressEvent(QKeyEvent* e)
{
    HideTitleTip();
    // One key press passes through both OnKeyDown and OnChar, for moving and for typing. Either
    // one taking it is enough to accept the event.
    const bool handled = OnKeyDown(e->key(), e->modifiers());
    bool charTaken = false;
    const QString text = e->text();
    if (!text.isEmpty()) {
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        // Backtab may bring other text or none of its own kind, so both Tab keys are given to
        // OnChar as a tab character.
        const QChar ch = tab ? QChar(u'\t') : text.at(0);
        // Escape is left to the window around the grid (it closes dialogs);
        // Delete makes no character.
        if (ch.unicode() != 27 && ch.unicode() != 127)
            charTaken = OnChar(ch, e->modifiers());
    }
    if (handled || charTaken)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

// Works out the target cell in next, then selects, focuses and scrolls to it in one place below.
// Returns whether the grid used the key. Without a current cell it uses none. OnTimer calls it
// too, with arrow keys, while a selection is dragged past the edge.
bool CGridCtrl::OnKeyDown(int key, Qt::KeyboardModifiers mods)
{
    if (!IsValid(m_idCurrentCell))
        return false;
    const bool shift = mods & Qt::ShiftModifier;
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool backTab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);

    // The Edit keys act and move nothing; Shift+Insert pastes as Ctrl+V
    // does, Shift+Delete cuts as Ctrl+X does.
    bool editKey = true;
    if (mods & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A: OnEditSelectAll(); break;
        case Qt::Key_X: OnEditCut(); break;
        case Qt::Key_C: OnEditCopy(); break;
        case Qt::Key_V: OnEditPaste(); break;
        default: editKey = false; break;
        }
    } else if (key == Qt::Key_Insert && shift) {
        OnEditPaste();
    } else if (key == Qt::Key_Delete && shift) {
        OnEditCut();
    } else {
        editKey = false;
    }

    // The key branches change this copy, and the current cell stays until SetFocusCell below.
    CCellID next = m_idCurrentCell;
    bool changeLine = false;
    bool handled = true;
    if (isTab) {
        if (backTab) {
            // Tab runs through the cells in reading order and wraps at the row's ends. With one
            // fixed column and five columns in all, Tab goes from (2, 4) to (3, 1), and Backtab
            // takes the same way back.
            if (next.col > m_nFixedCols) {
                --next.col;
            } else if (next.col == m_nFixedCols && next.row > m_nFixedRows) {
                --next.row;
                next.col = m_nCols - 1;
                changeLine = true;
            }
        } else {
            if (next.col < m_nCols - 1) {
                ++next.col;
            } else if (next.col == m_nCols - 1 && next.row < m_nRows - 1) {
                ++next.row;
                next.col = m_nFixedCols;
                changeLine = true;
            }
        }
        // With no move left the Tab is still the grid's: it stays put.
    } else {
        switch (key) {
        case Qt::Key_Delete:
            if (m_bEditable && !(GetItemState(next.row, next.col) & GridState::ReadOnly)) {
                // Clearing a cell is told as a short edit. The text and the modified mark are set
                // between both notifications, so the handler of the end finds the cell empty
                // already.
                SendNotify(next.row, next.col, GRIDN_BEGINEDIT);
                SetItemText(next.row, next.col, QString());
                SetModified(next.row, next.col);
                SendNotify(next.row, next.col, GRIDN_ENDEDIT);
                RedrawCell(next.row, next.col);
            }
            break;
        case Qt::Key_Down:
            if (next.row < m_nRows - 1)
                ++next.row;
            break;
        case Qt::Key_Up:
            if (next.row > m_nFixedRows)
                --next.row;
            break;
        case Qt::Key_Right:
            if (next.col < m_nCols - 1)
                ++next.col;
            break;
        case Qt::Key_Left:
            if (next.col > m_nFixedCols)
                --next.col;
            break;
        case Qt::Key_PageDown: {
            const CCellID oldTop = GetTopleftNonFixedCell();
            OnVScroll(SB_PAGEDOWN);
            // The cell moves by as many rows as the page scrolled, so it keeps its place on the
            // screen. If the top goes from row 1 to 11, row 4 becomes 14. With no scroll left, or
            // past the end, it goes to the last row.
            const int moved = GetTopleftNonFixedCell().row - oldTop.row;
            if (moved && next.row + moved <= m_nRows - 1)
                next.row += moved;
            else
                next.row = m_nRows - 1;
            break;
        }
        case Qt::Key_PageUp: {
            const CCellID oldTop = GetTopleftNonFixedCell();
            OnVScroll(SB_PAGEUP);
            // Negative here: from top row 11 to 1 it is -10, which takes row 14 to row 4. A target
            // above the first row that isn't fixed stops there.
            const int moved = GetTopleftNonFixedCell().row - oldTop.row;
            if (moved && next.row + moved >= m_nFixedRows)
                next.row += moved;
            else
                next.row = m_nFixedRows;
            break;
        }
        case Qt::Key_Home:
            OnVScroll(SB_TOP);
            next.row = m_nFixedRows;
            break;
        case Qt::Key_End:
            OnVScroll(SB_BOTTOM);
            next.row = m_nRows - 1;
            break;
        default:
            handled = false;
            break;
        }
    }

    // At an edge nothing moves, but the key still counts as used: Down in the last row doesn't go
    // on to the parent widget.
    if (next == m_idCurrentCell)
        return handled || editKey;

    // Skipped during a mouse selection, where the anchor and mode belong to the drag and OnTimer
    // does the selecting.
    if (m_MouseMode == MOUSE_NOTHING) {
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // Shift leaves the anchor, so the block stretches from there to the new cell. Shift+Tab is
        // a move backward and starts afresh.
        if (!shift || isTab)
            m_SelectionStartCell = next;
        OnSelecting(next);
        // Back to NOTHING right away, or the next key would be taken for one pressed during a
        // mouse action.
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (IsCellVisible(next.row, next.col))
        return true;

    EnsureVisible(next);
    if (isTab) {
        // After a wrap the new cell is at the other end of its row, so the horizontal bar goes
        // right to that end. m_nHScrollMax lies beyond the bar's own maximum, which cuts it down.
        if (changeLine) {
            if (backTab) {
                OnVScroll(SB_LINEUP);
                SetScrollPos(Qt::Horizontal, m_nHScrollMax);
            } else {
                OnVScroll(SB_LINEDOWN);
                SetScrollPos(Qt::Horizontal, 0);
            }
        } else {
            OnHScroll(backTab ? SB_LINEUP : SB_LINEDOWN);
        }
    } else {
        switch (key) {
        case Qt::Key_Left: OnHScroll(SB_LINEUP); break;
        case Qt::Key_Right: OnHScroll(SB_LINEDOWN); break;
        case Qt::Key_Up: OnVScroll(SB_LINEUP); break;
        case Qt::Key_Down: OnVScroll(SB_LINEDOWN); break;
        default: break;
        }
    }
    viewport()->update();
    return true;
}

// Typing a character opens the editor on the current cell and passes the character along. Ctrl
// combinations are commands and not text, and during a mouse action no edit begins.
bool CGridCtrl::OnChar(QChar ch, Qt::KeyboardModifiers mods)
{
    if (mods & Qt::ControlModifier)
        return false;
    if (m_MouseMode != MOUSE_NOTHING)
        return false;
    // When the grid handles Tab, OnKeyDown has moved the cell for it already, and it must not
    // start an edit as well.
    if (ch == QLatin1Char('\t') && m_bHandleTabKey)
        return false;
    if (!IsValid(m_idCurrentCell))
        return false;
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, ch.unicode());
    return true;
}
