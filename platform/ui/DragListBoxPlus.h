#pragma once
// A list box whose rows the user reorders by dragging them with the left
// button. Each step of a drag, and a right click, is reported to the owner
// with an NMDRAGLISTPLUS record:
//
//   kDragBegin    the button went down; item under the mouse (-1 none);
//                 a nonzero reply cancels the drag
//   kDragging     the mouse moved during a drag; item -1
//   kDropped      the row was dropped (and already moved); the source row
//   kDragCancel   the drag was cancelled (Escape, right button); item -1
//   kRightDown    the right button went down; item under the mouse (-1 none)
//
// The point is in screen coordinates, for kRightDown in the list's own.
// A drop on row k puts the dragged row before k; a drop under the last row
// puts it at the end; a drop elsewhere outside the rows moves nothing. A change of the current row by the user is also sent to
// the owner as the command Cmd::SelChange, a double click as Cmd::DblClick.
// Each notification and command is followed by its signal (below).

#include "platform/ui/Notify.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QPoint>
#include <utility>

struct NMDRAGLISTPLUS
{
    NMHDR hdr;
    int item = -1;
    QPoint point;
};

class CDragListBoxPlus : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int kDragBegin = 1157;
    static constexpr int kDragging = 1158;
    static constexpr int kDropped = 1159;
    static constexpr int kDragCancel = 1160;
    static constexpr int kRightDown = 516;

    explicit CDragListBoxPlus(QWidget* parent = nullptr);

    // The row under a screen point, -1 when the point is on no row. With
    // autoScroll, a point just above or below the list scrolls it one row.
    int ItemFromPt(const QPoint& screenPoint, bool autoScroll = true);
    // Where a row dropped at a screen point goes: the row it goes before,
    // the row count for the end (under the last row), -1 for nowhere.
    int DropIndexFromPt(const QPoint& screenPoint);
    bool IsDragging() const { return m_dragging; }
    // The row the insertion mark stands before (the row count: after the
    // last row), -1 when none is shown.
    int InsertMark() const { return m_insertMark; }

    // The steps of a drag (points in screen coordinates). Each tells the
    // owner after the list's own work; BeginDrag asks it first.
    virtual bool BeginDrag(const QPoint& point);
    virtual void CancelDrag(const QPoint& point);
    // True when the point is where the dragged row can go.
    virtual bool Dragging(const QPoint& point);
    virtual void Dropped(int sourceIndex, const QPoint& point);

signals:
    // After kDragBegin, whatever the reply (a nonzero reply still cancels
    // the drag; a subclass may override BeginDrag to refuse).
    void dragBeginning(int item, const QPoint& screenPoint);
    void dragMoved(const QPoint& screenPoint);                // after kDragging
    void dropped(int sourceIndex, const QPoint& screenPoint);  // after kDropped
    void dragCancelled(const QPoint& screenPoint);            // after kDragCancel
    // After kRightDown; the point in the viewport's coordinates.
    void rightPressed(int item, const QPoint& point);
    // After Cmd::SelChange: the user moved the current row (mouse or keys).
    // QListWidget::currentRowChanged differs: it also fires for setCurrentRow
    // and for the row a drop moves.
    void selectionChangedByUser(int row);
    void rowDoubleClicked(int row);  // after Cmd::DblClick

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Sends the notification, then its signal; the owner's reply.
    intptr_t notify(int code, int item, const QPoint& point);
    // Cmd::SelChange, then selectionChangedByUser.
    void userSelChange();
    void drawInsert(int index);
    void cancel(const QPoint& screenPoint);
    // The current row and whether it is selected: a change of either is a
    // change of the selection.
    std::pair<int, bool> SelectionState() const;

    bool m_dragging = false;
    bool m_dragOnRow = false;  // the drag began on a row
    int m_insertMark = -1;
    QElapsedTimer m_lastScroll;
};
