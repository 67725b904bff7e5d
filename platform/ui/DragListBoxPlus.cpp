/*
 * Runs a row drag inside a list widget with plain mouse events. A left press asks the owner and
 * starts the drag, moves shift the insertion mark and scroll the list, and the release moves the
 * row and reports it; Escape, the right button or loss of focus cancels. While m_dragging is set,
 * moves and keys are kept from the base class, so they cannot change the current row, which the
 * release reads as the source. Reports go through notify(), which emits the matching signal only
 * if the list still exists afterwards.
 */
#include "platform/ui/DragListBoxPlus.h"

#include "platform/ui/DialogResource.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace {

constexpr int kScrollIntervalMs = 100;

const bool kRegistered = [] {
    RegisterControlClass(QStringLiteral("CDragListBoxPlus"), [](QWidget* parent) -> QWidget* {
        return new CDragListBoxPlus(parent);
    });
    return true;
}();

}  // namespace

CDragListBoxPlus::CDragListBoxPlus(QWidget* parent) : QListWidget(parent)
{
    (void)kRegistered;
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The command may end in the list's deletion, so the guard is tested before the signal.
        QPointer<CDragListBoxPlus> self(this);
        SendCommand(this, Cmd::DblClick);
        if (self)
            emit rowDoubleClicked(row(item));
    });
}

intptr_t CDragListBoxPlus::notify(int code, int item, const QPoint& point)
{
    NMDRAGLISTPLUS n;
    n.item = item;
    n.point = point;
    QPointer<CDragListBoxPlus> self(this);
    const intptr_t reply = SendNotify(this, code, &n.hdr);
    if (!self)
        return reply;
    switch (code) {
    case kDragBegin: emit dragBeginning(item, point); break;
    case kDragging: emit dragMoved(point); break;
    case kDropped: emit dropped(item, point); break;
    case kDragCancel: emit dragCancelled(point); break;
    case kRightDown: emit rightPressed(item, point); break;
    default: break;
    }
    return reply;
}

void CDragListBoxPlus::userSelChange()
{
    QPointer<CDragListBoxPlus> self(this);
    SendCommand(this, Cmd::SelChange);
    if (self)
        emit selectionChangedByUser(currentRow());
}

int CDragListBoxPlus::ItemFromPt(const QPoint& screenPoint, bool autoScroll)
{
    const QPoint p = viewport()->mapFromGlobal(screenPoint);
    const QRect area = viewport()->rect();
    if (p.x() < area.left() || p.x() > area.right())
        return -1;
    if (p.y() < area.top() || p.y() > area.bottom()) {
        // Scrolling happens only as calls arrive, at most one step per 100 ms, so a burst of mouse
        // moves does not race through the rows. The first call finds the timer not started and
        // scrolls at once.
        if (autoScroll && (!m_lastScroll.isValid() || m_lastScroll.elapsed() >= kScrollIntervalMs)) {
            QScrollBar* bar = verticalScrollBar();
            bar->setValue(bar->value() + (p.y() < area.top() ? -1 : 1) * bar->singleStep());
            m_lastScroll.start();
        }
        return -1;
    }
    const QModelIndex index = indexAt(p);
    return index.isValid() ? index.row() : -1;
}

int CDragListBoxPlus::DropIndexFromPt(const QPoint& screenPoint)
{
    // autoScroll is off so that asking for the drop place cannot move the rows.
    const int index = ItemFromPt(screenPoint, false);
    if (index >= 0)
        return index;
    // Under the last row (the empty area of the list, or just below the list
    // while the last row is in view): the row goes to the end.
    const QPoint p = viewport()->mapFromGlobal(screenPoint);
    const QRect area = viewport()->rect();
    if (p.x() < area.left() || p.x() > area.right())
        return -1;
    if (count() == 0)
        return p.y() >= area.top() ? 0 : -1;
    const QRect last = visualItemRect(item(count() - 1));
    // With 3 rows ending at y 60 in a viewport reaching down to 200, a point at y 90 gives 3.
    // While the last row is out of view below, the answer is -1.
    if (last.bottom() <= area.bottom() && p.y() > last.bottom())
        return count();
    return -1;
}

void CDragListBoxPlus::drawInsert(int index)
{
    if (m_insertMark != index) {
        m_insertMark = index;
        viewport()->update();
    }
}

bool CDragListBoxPlus::BeginDrag(const QPoint& point)
{
    // A press off the rows gives -1 and still starts a drag if the owner replies 0; m_dragOnRow
    // later keeps it from moving a row.
    const int item = ItemFromPt(point, false);
    if (notify(kDragBegin, item, point) != 0)
        return false;
    drawInsert(item);
    return true;
}

bool CDragListBoxPlus::Dragging(const QPoint& point)
{
    // Taken before the scroll below, so the mark fits the rows as they stood when the mouse moved.
    const int index = DropIndexFromPt(point);
    drawInsert(index);
    ItemFromPt(point, true);
    notify(kDragging, -1, point);
    return index >= 0;
}

void CDragListBoxPlus::Dropped(int sourceIndex, const QPoint& point)
{
    drawInsert(-1);
    int dest = DropIndexFromPt(point);
    // Dropping a row before itself (dest equal to the source) or before its next row (source + 1)
    // would not change the order.
    if (sourceIndex >= 0 && sourceIndex < count() && dest >= 0 && dest != sourceIndex && dest != sourceIndex + 1) {
        // takeItem passes ownership here and moves later rows up by one. In A B C D, source 0 with
        // dest 2 becomes dest 1 and gives B A C D; source 3 with dest 1 needs no shift and gives A
        // D B C.
        QListWidgetItem* row = takeItem(sourceIndex);
        if (sourceIndex < dest)
            --dest;
        insertItem(dest, row);
        setCurrentRow(dest);
    }
    // Sent even when nothing moved, with the row's index from before the move.
    notify(kDropped, sourceIndex, point);
}

void CDragListBoxPlus::CancelDrag(const QPoint& point)
{
    drawInsert(-1);
    notify(kDragCancel, -1, point);
}

void CDragListBoxPlus::cancel(const QPoint& screenPoint)
{
    // Cleared before the owner is told, so a focus loss during its handler does not cancel a
    // second time.
    m_dragging = false;
    unsetCursor();
    CancelDrag(screenPoint);
}

void CDragListBoxPlus::mousePressEvent(QMouseEvent* event)
{
    const QPoint screen = event->globalPosition().toPoint();
    if (m_dragging) {
        if (event->button() == Qt::RightButton)
            cancel(screen);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        // Reported to the owner; the selection stays.
        const QPoint local = event->position().toPoint();  // viewport coordinates
        const QModelIndex index = indexAt(local);
        notify(kRightDown, index.isValid() ? index.row() : -1, local);
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // BeginDrag runs before the base class handles the press, so during kDragBegin the current
        // row is still the old one.
        m_dragging = BeginDrag(screen);
        m_dragOnRow = ItemFromPt(screen, false) >= 0;
    }
    // Taken after BeginDrag, so a selection changed by the owner in kDragBegin does not count as
    // the user's.
    const auto before = SelectionState();
    QListWidget::mousePressEvent(event);
    if (SelectionState() != before)
        userSelChange();
}

void CDragListBoxPlus::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    setCursor(Dragging(event->globalPosition().toPoint()) ? Qt::DragMoveCursor
                                                          : Qt::ForbiddenCursor);
    event->accept();
}

void CDragListBoxPlus::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        unsetCursor();
        // A drag that began off the rows carries no row.
        Dropped(m_dragOnRow ? currentRow() : -1, event->globalPosition().toPoint());
    }
    QListWidget::mouseReleaseEvent(event);
}

void CDragListBoxPlus::keyPressEvent(QKeyEvent* event)
{
    if (m_dragging) {
        if (event->key() == Qt::Key_Escape)
            cancel(QCursor::pos());
        event->accept();
        return;
    }
    const auto before = SelectionState();
    QListWidget::keyPressEvent(event);
    if (SelectionState() != before)
        userSelChange();
}

std::pair<int, bool> CDragListBoxPlus::SelectionState() const
{
    // The current row alone misses a click on the row that the list made
    // current, unselected, when it took the focus.
    const QListWidgetItem* current = currentItem();
    return {currentRow(), current && current->isSelected()};
}

void CDragListBoxPlus::focusOutEvent(QFocusEvent* event)
{
    if (m_dragging)
        cancel(QCursor::pos());
    QListWidget::focusOutEvent(event);
}

void CDragListBoxPlus::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // The mark may point past the end if rows were removed meanwhile.
    if (m_insertMark < 0 || m_insertMark > count() || count() == 0)
        return;
    // Before its row, or under the last row for the end.
    const QRect r = m_insertMark < count() ? visualItemRect(item(m_insertMark))
                                           : visualItemRect(item(count() - 1)).translated(
                                                 0, visualItemRect(item(count() - 1)).height());
    QPainter p(viewport());
    // Two pixels astride the edge: for a row top of 40 they are y 39 and 40.
    p.fillRect(QRect(r.left(), r.top() - 1, r.width(), 2), palette().color(QPalette::Text));
}
