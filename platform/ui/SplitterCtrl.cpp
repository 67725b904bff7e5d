/*
 * Lets the user drag a bar across its parent while a tracking line, not the bar itself, follows
 * the mouse. A press settles the orientation and puts the tracking point at the bar's middle,
 * moves shift that point within the limits, and the release moves the bar there, notifies the
 * owner and then emits moved. The line is an overlay on the parent, made at the first drag and
 * reused, which calls back into the splitter to paint itself.
 */
#include "platform/ui/SplitterCtrl.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The line drawn over the parent while the bar is dragged; it paints with
// its splitter's DrawTracker and lets the mouse through.
class TrackerOverlay : public QWidget
{
public:
    TrackerOverlay(CSplitterCtrl* splitter, QWidget* parent)
        : QWidget(parent), m_splitter(splitter)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_splitter->DrawTracker(p, rect());
    }

private:
    // A plain pointer: the splitter's destructor deletes the overlay, so the overlay does not
    // outlive it.
    CSplitterCtrl* m_splitter;
};

// The variable exists to run this lambda during static initialisation, which registers the class
// by name.
const bool kRegistered = [] {
    RegisterControlClass(QStringLiteral("CSplitterCtrl"),
                         [](QWidget* parent) -> QWidget* { return new CSplitterCtrl(parent); });
    return true;
}();

}  // namespace

CSplitterCtrl::CSplitterCtrl(QWidget* parent) : QWidget(parent)
{
    (void)kRegistered;
}

CSplitterCtrl::~CSplitterCtrl()
{
    // The overlay is a child of the parent widget, so it would not go with the splitter. If the
    // parent has already deleted it, the QPointer is null and nothing happens.
    delete m_tracker.data();
}

// The first answer is kept even if the bar is resized later, so the bar needs its real shape
// before the first hover or press.
int CSplitterCtrl::Orientation()
{
    if (m_orientation == 0)
        m_orientation = width() > height() ? 2 : 1;
    return m_orientation;
}

QRect CSplitterCtrl::TrackerRect() const
{
    const QRect bar = geometry();
    if (m_orientation == 2)
        return QRect(bar.left(), m_tracking.y() - bar.height() / 2, bar.width(), bar.height());
    return QRect(m_tracking.x() - bar.width() / 2, bar.top(), bar.width(), bar.height());
}

void CSplitterCtrl::DrawTracker(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, palette().color(QPalette::Shadow));
}

void CSplitterCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    // Raised frame: light on the top and left, dark shadow on the bottom and right.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // A bar 2 pixels thick or less is all frame: the inner rectangle is then invalid and is not
    // filled.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.isValid())
        p.fillRect(inner, pal.color(QPalette::Button));
}

void CSplitterCtrl::enterEvent(QEnterEvent* event)
{
    setCursor(Orientation() == 2 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    QWidget::enterEvent(event);
}

void CSplitterCtrl::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    // Called for its side effect: the code below and TrackerRect read m_orientation directly, and
    // would take 0 for a vertical bar.
    Orientation();
    m_dragging = true;
    const QRect bar = geometry();
    m_tracking = QPoint(bar.left() + bar.width() / 2, bar.top() + bar.height() / 2);
    showTracker();
}

void CSplitterCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPoint pos = mapToParent(event->position().toPoint());
        // The bar's middle stays half its thickness inside the limits; the
        // upper limit wins when they cross.
        auto confine = [this](int v, int half) {
            // With limits 100 and 300 and a bar 6 wide, half is 3, so the middle stays within 103
            // to 297 and the bar's edges within 100 to 300. The owner must set the limits before a
            // drag, since the initial -1 values confine the point as well.
            if (v < m_lowerLimit + half)
                v = m_lowerLimit + half;
            if (v > m_upperLimit - half)
                v = m_upperLimit - half;
            return v;
        };
        if (m_orientation == 2)
            m_tracking.setY(confine(pos.y(), height() / 2));
        else
            m_tracking.setX(confine(pos.x(), width() / 2));
        showTracker();
    }
    QWidget::mouseMoveEvent(event);
}

void CSplitterCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        hideTracker();
        m_dragging = false;
        // Subtracts the same rounded half that the press added, so a click without a move leaves
        // the bar where it was; the owner is notified even then.
        if (m_orientation == 2)
            move(x(), m_tracking.y() - height() / 2);
        else
            move(m_tracking.x() - width() / 2, y());
        // The owner may delete the splitter while it handles the notification; after that, no
        // member may be touched.
        QPointer<CSplitterCtrl> self(this);
        SendNotify(this, kSplitterMoved, nullptr);
        if (!self)
            return;
        emit moved(m_orientation == 2 ? y() : x());
    }
    QWidget::mouseReleaseEvent(event);
}

void CSplitterCtrl::hideEvent(QHideEvent* event)
{
    // A bar hidden in the middle of a drag leaves no line behind.
    m_dragging = false;
    hideTracker();
    QWidget::hideEvent(event);
}

// Raised each time, because siblings may have been stacked above the overlay since the last drag.
void CSplitterCtrl::showTracker()
{
    if (!m_tracker)
        m_tracker = new TrackerOverlay(this, parentWidget());
    m_tracker->setGeometry(TrackerRect());
    m_tracker->raise();
    m_tracker->show();
    m_tracker->update();
}

void CSplitterCtrl::hideTracker()
{
    if (m_tracker)
        m_tracker->hide();
}
