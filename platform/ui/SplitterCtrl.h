#pragma once
// A bar between two panes that the user drags to share the space between
// them. While the button is held a line follows the mouse, kept within the
// limits the owner sets; on release the bar moves there and the owner hears
// kSplitterMoved.

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QPainter;

class CSplitterCtrl : public QWidget
{
    Q_OBJECT
public:
    // Notification code sent to the owner when a drag ends (plain header).
    static constexpr int kSplitterMoved = 1025;

    explicit CSplitterCtrl(QWidget* parent = nullptr);
    ~CSplitterCtrl() override;

    // 1 for a vertical bar (dragged left and right), 2 for a horizontal one;
    // decided from the bar's shape the first time it is asked: 2 when wider
    // than high, else 1.
    int Orientation();

    // Smallest position of the bar's left (top) edge and largest of its right
    // (bottom) edge during a drag, in the parent's coordinates; -1 until set.
    int m_lowerLimit = -1;
    int m_upperLimit = -1;
    void SetLimits(int lower, int upper)
    {
        m_lowerLimit = lower;
        m_upperLimit = upper;
    }

    bool IsDragging() const { return m_dragging; }
    // Where the tracking line stands, in the parent's coordinates (x for a
    // vertical bar, y for a horizontal one).
    QPoint TrackingPoint() const { return m_tracking; }
    // The rectangle of the tracking line in the parent's coordinates: the
    // bar's own thickness and length, through the tracking point.
    QRect TrackerRect() const;

    // Draws the tracking line into its rectangle.
    virtual void DrawTracker(QPainter& painter, const QRect& rect);

signals:
    // After kSplitterMoved: the bar's new left edge (vertical bar) or top
    // edge (horizontal bar) in the parent's coordinates.
    void moved(int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTracker();
    void hideTracker();

    int m_orientation = 0;
    bool m_dragging = false;
    QPoint m_tracking;
    QPointer<QWidget> m_tracker;  // overlay on the parent while dragging
};
