/*
 * Restores, saves and chooses window rectangles. RestoreWindowPosition reads the profile text,
 * lets ComputeWindowPlacement fit it to the nearest screen's work area, then applies the result
 * and makes sure the window handles a resize; SaveWindowPosition writes the same format back.
 * PlaceDialog comes after a dialog's controls exist: it settles the size first, since wrapped
 * texts and hand-placed controls depend on it, and centres the dialog only when no stored position
 * applies. The calculation works on plain rectangles with exclusive right and bottom edges, apart
 * from any widget.
 */
#include "platform/ui/WindowPlacement.h"

#include "platform/ui/LayoutTree.h"

#include "platform/Profile.h"
#include "platform/TextUtil.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace {

// What the window manager's frame around a window takes at most (a title
// bar and the edges).
const QSize kFrameRoom(10, 40);

int ClampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// Keeps [lo, hi) of length at most the area's within [areaLo, areaHi).
void ClampSpan(qint64& lo, qint64& hi, qint64 areaLo, qint64 areaHi)
{
    // In an area of 0 to 1920, a span of 1900 to 2300 keeps its length of 400 and moves to 1520 to
    // 1920, while -100 to 2500 is cut to 0 to 1920. An inverted span has a negative length and
    // comes out still inverted, which ComputeWindowPlacement tests for afterwards.
    const qint64 size = std::min(areaHi - areaLo, hi - lo);
    lo = std::max(lo, areaLo);
    if (lo > areaHi)
        lo = areaHi - size;
    if (lo + size > areaHi)
        lo = areaHi - size;
    hi = lo + size;
}

// Notes whether a widget receives a resize event while it lives.
class ResizeWatch : public QObject
{
public:
    explicit ResizeWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    // The destructor uses the widget, so the widget has to outlive the watch.
    ~ResizeWatch() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == m_widget && event->type() == QEvent::Resize)
            seen = true;
        // The event is only observed; returning false lets the widget handle it as usual.
        return false;
    }
    bool seen = false;

private:
    QWidget* m_widget;
};

}  // namespace

PlacementRect PlacementRect::FromQRect(const QRect& r)
{
    // Right and bottom are exclusive, unlike QRect::right(), which is one less: x 10 and width 100
    // give right 110. The sums are made in 64 bits so they cannot overflow.
    return {r.x(), r.y(), qint64(r.x()) + r.width(), qint64(r.y()) + r.height()};
}

QRect PlacementRect::ToQRect() const
{
    const int l = ClampToInt(left), t = ClampToInt(top);
    // Two edges that each fit an int can still lie further apart than an int holds, so the
    // difference is limited as well.
    const int w = ClampToInt(qint64(ClampToInt(right)) - l);
    const int h = ClampToInt(qint64(ClampToInt(bottom)) - t);
    return QRect(l, t, w, h);
}

int NearestScreen(const PlacementRect& rect, const QList<PlacementScreen>& screens)
{
    // An inverted rectangle is looked up by the area its corners span.
    const qint64 l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const qint64 t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    int best = -1;
    double bestOverlap = 0, bestDistance = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const PlacementRect& m = screens[i].monitor;
        // Negative when the two ranges do not meet. Doubles hold the products below, which could
        // exceed 64 bits for extreme stored numbers.
        const double ow = double(std::min(r, m.right) - std::max(l, m.left));
        const double oh = double(std::min(b, m.bottom) - std::max(t, m.top));
        const double overlap = ow > 0 && oh > 0 ? ow * oh : 0;
        // The horizontal gap, 0 when the ranges meet: a rectangle starting at 4000 is 160 away
        // from a screen ending at 3840. The squared sum is enough for comparing, so no root is
        // taken.
        const double dx = double(std::max<qint64>({0, m.left - r, l - m.right}));
        const double dy = double(std::max<qint64>({0, m.top - b, t - m.bottom}));
        const double distance = dx * dx + dy * dy;
        // Distance counts only while no overlap has been found. With screens at 0 to 1920 and 1920
        // to 3840, a rectangle from 1800 to 2200 overlaps them by 120 and 280 and goes to the
        // second. Strict comparisons keep the earlier screen on a tie.
        if (best < 0 || overlap > bestOverlap
            || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

PlacementRect ComputeWindowPlacement(const QString& stored, const PlacementRect& current,
                                     const QList<PlacementScreen>& screens, QSize minSize,
                                     bool allowResizing)
{
    PlacementRect rect = current;
    const bool placed = !stored.isEmpty();
    if (placed) {
        // Empty pieces are skipped rather than counted, so "10,,30" sets left to 10 and top to 30,
        // and right and bottom keep their current values.
        const QStringList pieces = stored.split(u',', Qt::SkipEmptyParts);
        qint64* edges[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
        for (int i = 0; i < 4 && i < pieces.size(); ++i)
            *edges[i] = ReadLeadingInt(pieces[i]);
        const int screen = NearestScreen(rect, screens);
        if (screen < 0) {
            rect = current;
        } else {
            const PlacementRect& area = screens[screen].work;
            ClampSpan(rect.left, rect.right, area.left, area.right);
            ClampSpan(rect.top, rect.bottom, area.top, area.bottom);
            if (rect.left > rect.right || rect.top > rect.bottom)
                rect = area;
        }
    }
    if (allowResizing) {
        if (!placed && minSize.width() > 0 && minSize.height() > 0)
            rect = {current.left, current.top, current.left + minSize.width(),
                    current.top + minSize.height()};
    } else {
        // For a window of fixed size the stored text decides only the position; its right and
        // bottom are replaced here.
        rect.right = rect.left + current.width();
        rect.bottom = rect.top + current.height();
    }
    return rect;
}

QRect StoredWindowRect(const QWidget* window)
{
    return window ? QRect(window->pos(), window->size()) : QRect();
}

QRect RestoreWindowPosition(QWidget* window, const QString& section, const QString& entry,
                            bool allowResizing)
{
    if (!window)
        return QRect();
    // An empty section or entry counts as nothing stored, so the window is handled as on its first
    // run.
    const QString stored = section.isEmpty() || entry.isEmpty()
                               ? QString()
                               : GetProfileString(section, entry);
    QList<PlacementScreen> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.append({PlacementRect::FromQRect(s->geometry()),
                        PlacementRect::FromQRect(s->availableGeometry())});
    const QSize before = window->size();
    const QRect rect = ComputeWindowPlacement(stored,
                                              PlacementRect::FromQRect(StoredWindowRect(window)),
                                              screens, window->minimumSize(), allowResizing)
                           .ToQRect();
    // Has to be in place before the resize below, or a resize delivered at once would go unnoticed
    // and be sent twice.
    ResizeWatch watch(window);
    window->move(rect.topLeft());
    window->resize(rect.size());
    if (!watch.seen) {
        // Qt reports no resize for an unchanged size, nor for a hidden window
        // until it is shown; the layout code places the controls now.
        QResizeEvent event(window->size(), before);
        QCoreApplication::sendEvent(window, &event);
    }
    // This is the rectangle asked for; the window's own size limits may have given it another
    // size.
    return rect;
}

bool SaveWindowPosition(QWidget* window, const QString& section, const QString& entry)
{
    // The rectangle stored earlier stays untouched, so the window's normal place is not
    // overwritten by its minimised or maximised one.
    if (!window || window->isMinimized() || window->isMaximized())
        return false;
    const QRect r = StoredWindowRect(window);
    // A window at 100,50 sized 400 by 300 is written as "100,50,500,350".
    const qint64 right = qint64(r.x()) + r.width(), bottom = qint64(r.y()) + r.height();
    return WriteProfileString(section, entry,
                              QStringLiteral("%1,%2,%3,%4")
                                  .arg(r.x())
                                  .arg(r.y())
                                  .arg(right)
                                  .arg(bottom));
}

QSize WindowRoom(const QScreen* screen)
{
    // A work area of 1920 by 1040 leaves 1910 by 1000; the lower bound keeps the size positive on
    // a tiny area.
    return screen ? (screen->availableGeometry().size() - kFrameRoom).expandedTo(QSize(1, 1)) : QSize();
}

QSize FrameRoom(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size() - window->size();
    // Before a window is shown its frame is usually not known and the difference is zero, so the
    // estimate stands in. A visible window without a frame really reports zero.
    return !window->isVisible() && frame.isNull() ? kFrameRoom : frame;
}

QRect CentredOver(QSize size, const QWidget* over, const QRect& area)
{
    QRect rect(QPoint(), size);
    rect.moveCenter(over ? over->frameGeometry().center() : area.center());
    if (area.isValid()) {
        // The inner maximum keeps the upper limit from falling below the lower one, which
        // std::clamp requires. A rectangle wider than the area therefore starts at its left edge.
        // The 1 is added because QRect::right() is inclusive.
        rect.moveLeft(std::clamp(rect.left(), area.left(),
                                 std::max(area.left(), area.right() + 1 - rect.width())));
        rect.moveTop(std::clamp(rect.top(), area.top(),
                                std::max(area.top(), area.bottom() + 1 - rect.height())));
    }
    return rect;
}

void PlaceDialog(QWidget* dialog, QSize designed, bool stored)
{
    if (!dialog)
        return;
    const QWidget* over = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // A dialog larger than the screen scrolls its controls, leaving room
    // for the frame the window manager puts around it.
    if (area.isValid()) {
        const QSize room = WindowRoom(screen);
        // The minimum size has to come down too, because the fitting below lets the minimum win
        // over the screen limit.
        if (Lay::ScrollWhenLarger(dialog, room))
            dialog->setMinimumSize(dialog->minimumSize().boundedTo(room));
    }
    QLayout* layout = dialog->layout();
    if (layout) {
        layout->activate();
        dialog->setMinimumSize(dialog->minimumSize().expandedTo(layout->totalMinimumSize()));
    }
    QSize size = dialog->size().expandedTo(dialog->sizeHint()).expandedTo(dialog->minimumSize());
    // The position was already restored, so the dialog only grows where needed and is not moved.
    if (stored) {
        dialog->resize(size);
        return;
    }
    // The order matters: height for the width first, then the screen limit, then the minimum size,
    // which has the last word.
    const auto fit = [&](QSize s) {
        if (layout && layout->hasHeightForWidth())
            s.setHeight(std::max(s.height(), layout->totalHeightForWidth(s.width())));
        if (area.isValid())
            s = s.boundedTo(area.size() - kFrameRoom);
        return s.expandedTo(dialog->minimumSize());
    };
    size = fit(size.expandedTo(designed));
    // Wrapped texts need more lines at the width the window takes: it grows
    // to show them before it shows.
    for (int round = 0; layout && round < 4; ++round) {
        dialog->resize(size);
        // Labels are settled at the width just set, and a new size can wrap them differently,
        // hence the repeat; four rounds bound it.
        if (!Lay::SettleWrappedLabels(dialog))
            break;
        layout->activate();
        dialog->setMinimumSize(dialog->minimumSize().expandedTo(layout->totalMinimumSize()));
        size = fit(size.expandedTo(dialog->sizeHint()));
    }
    if (!layout) {
        // Controls placed past the right or bottom edge (texts set at run
        // time) widen the first size.
        dialog->resize(size);
        // Sent by hand because a hidden dialog gets no resize event yet, and the controls must be
        // in place before they are measured.
        QResizeEvent event(size, size);
        QCoreApplication::sendEvent(dialog, &event);
        int right = 0, bottom = 0;
        for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden() tells controls hidden on purpose; isVisible() would be false for every
            // control of a dialog not yet shown.
            if (child->isWindow() || child->isHidden())
                continue;
            // A control at x 200 and 100 wide has right() 299 and asks for 305: one for the
            // inclusive edge and a margin of 5.
            right = std::max(right, child->geometry().right() + 1 + 5);
            bottom = std::max(bottom, child->geometry().bottom() + 1 + 5);
        }
        size = fit(size.expandedTo(QSize(right, bottom)));
    }
    const QRect rect = CentredOver(size, over, area);
    dialog->resize(rect.size());
    // The final size may differ from the measured one, so the controls are placed once more.
    if (!layout) {
        QResizeEvent event(rect.size(), rect.size());
        QCoreApplication::sendEvent(dialog, &event);
    }
    dialog->move(rect.topLeft());
}
