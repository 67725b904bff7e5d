/*
 * Places and sizes controls found by id, in the owner's client coordinates even when a control is
 * nested in another widget. ItemRect converts a control's geometry to those coordinates and
 * SetItemRect converts a result back for the control's parent, so the rules in between need not
 * know the nesting. Placing by corner, side or anchor ends in MoveTo, while stretching and
 * grouping set a whole rectangle. No state is kept between calls: they read the current geometry,
 * so a reference must be placed before the controls that depend on it. The rest measures text,
 * tabs and lists and draws the size grip.
 */
#include "platform/ui/DialogLayout.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSizeGrip>
#include <QTabBar>

namespace {

constexpr int kGap = 5;
constexpr int kStatusControl = 1019;
constexpr int kVariantLabel = 1175;
constexpr int kVariantCombo = 1162;

// Id 0 stands for no control and is not looked up; callers get null for it, as they do for a null
// owner.
QWidget* Control(QWidget* owner, int id)
{
    return owner && id != 0 ? FindControl(owner, id) : nullptr;
}

// The control's rectangle in the owner's client coordinates.
QRect ItemRect(QWidget* owner, QWidget* control)
{
    // geometry() is relative to the direct parent, so a nested control is mapped up: at (10, 5) in
    // a page that sits at (20, 30) it gives (30, 35). The owner must be an ancestor of the
    // control.
    if (control->parentWidget() == owner)
        return control->geometry();
    return QRect(control->mapTo(owner, QPoint(0, 0)), control->size());
}

// A reference's rectangle: the control's, or the client area for none.
QRect RefRect(QWidget* owner, int refId)
{
    QWidget* ref = Control(owner, refId);
    return ref ? ItemRect(owner, ref) : owner->rect();
}

// The inverse of ItemRect: r is in the owner's coordinates, and its corner is mapped down to the
// control's parent, which setGeometry expects.
void SetItemRect(QWidget* owner, QWidget* control, const QRect& r)
{
    QWidget* parent = control->parentWidget();
    const QPoint topLeft = parent == owner ? r.topLeft() : parent->mapFrom(owner, r.topLeft());
    control->setGeometry(QRect(topLeft, r.size()));
}

// Edges as the layout rules use them: right and bottom just outside.
int Right(const QRect& r)
{
    // For x 10 and width 20 this is 30, where QRect::right() gives 29; mixing the two shifts a
    // layout by one pixel.
    return r.x() + r.width();
}
int Bottom(const QRect& r)
{
    return r.y() + r.height();
}

bool MoveTo(QWidget* owner, int id, int x, int y)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    SetItemRect(owner, c, QRect(QPoint(x, y), c->size()));
    return true;
}

// An anchor holds two pairs of bits, the lower (mask 3) vertical and the upper (mask 12)
// horizontal. A pair may be 0, 1 or 2, so a value with both bits of a pair set, such as 3 or 12,
// is no anchor.
bool IsAnchor(int anchor)
{
    switch (anchor) {
    case 0: case 1: case 2: case 4: case 5: case 6: case 8: case 9: case 10:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool MoveDlgItem(QWidget* owner, int id, int x, int y, int width, int height)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    SetItemRect(owner, c,
                QRect(x, y, width < 1 ? c->width() : width, height < 1 ? c->height() : height));
    return true;
}

bool SetDlgItemWidth(QWidget* owner, int id, int width)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    // The result tells whether the control exists, not whether its size changed. Resizing leaves
    // the corner alone, so no mapping between coordinates is needed.
    if (width > 0)
        c->resize(width, c->height());
    return true;
}

bool SetDlgItemHeight(QWidget* owner, int id, int height)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    if (height > 0)
        c->resize(c->width(), height);
    return true;
}

bool PlaceDlgItemTopLeft(QWidget* owner, int id)
{
    return MoveTo(owner, id, kGap, kGap);
}

bool PlaceDlgItemTopRight(QWidget* owner, int id)
{
    QWidget* c = Control(owner, id);
    // In an owner 300 wide, a control 80 wide goes to x = 300 - 5 - 80 = 215.
    return c && MoveTo(owner, id, owner->width() - kGap - c->width(), kGap);
}

bool PositionStatusControl(QWidget* owner)
{
    QWidget* c = Control(owner, kStatusControl);
    return c
           && MoveTo(owner, kStatusControl, owner->width() - kGap - c->width(),
                     owner->height() - kGap - c->height());
}

bool PlaceDlgItemBeside(QWidget* owner, int id, int refId, int dx, int dy)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    const QRect r = RefRect(owner, refId);
    // With a reference at x 100, 50 wide, and a control 30 wide: dx -5 gives 100 - 5 - 30 = 65, dx
    // 0 gives 100, and dx 5 gives 150 + 5 = 155.
    const int x = dx < 0 ? r.x() + dx - c->width() : dx == 0 ? r.x() : Right(r) + dx;
    const int y = dy < 0 ? r.y() + dy - c->height() : dy == 0 ? r.y() : Bottom(r) + dy;
    return MoveTo(owner, id, x, y);
}

bool AnchorDlgItem(QWidget* owner, int id, int refId, int dx, int dy, int ownAnchor,
                   int refAnchor)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    // The offset is the starting point. Without a valid refAnchor it is taken as a position in the
    // client area, and refId plays no part.
    int x = dx, y = dy;
    if (IsAnchor(refAnchor)) {
        const QRect r = RefRect(owner, refId);
        switch (refAnchor & 12) {
        case kAnchorLeft: x += r.x(); break;
        case kAnchorRight: x += Right(r); break;
        default: x += r.x() + r.width() / 2; break;
        }
        switch (refAnchor & 3) {
        case kAnchorTop: y += r.y(); break;
        case kAnchorBottom: y += Bottom(r); break;
        default: y += r.y() + r.height() / 2; break;
        }
    }
    // Moves back from the target point to the control's top-left corner. For right anchors on both
    // sides, a reference ending at 150 and a control 30 wide, x is 150 - 30 = 120, so the right
    // edges meet. Without a valid ownAnchor the top-left corner itself lands on the point.
    if (IsAnchor(ownAnchor)) {
        switch (ownAnchor & 12) {
        case kAnchorLeft: break;
        case kAnchorRight: x -= c->width(); break;
        default: x -= c->width() / 2; break;
        }
        switch (ownAnchor & 3) {
        case kAnchorTop: break;
        case kAnchorBottom: y -= c->height(); break;
        default: y -= c->height() / 2; break;
        }
    }
    return MoveTo(owner, id, x, y);
}

bool StretchDlgItemWidth(QWidget* owner, int id, int leftRefId, int rightRefId, int leftMargin,
                         int rightMargin)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    if (rightMargin < 0)
        rightMargin = leftMargin;
    int x = leftMargin;
    if (leftRefId > 0)
        if (QWidget* left = Control(owner, leftRefId))
            x += Right(ItemRect(owner, left));
    int end = owner->width() - rightMargin;
    if (rightRefId > 0) {
        // For an id that names no control, RefRect gives the client area with x 0, so with a
        // margin of 0 or more v is not positive and the client's right edge stays the limit.
        const int v = RefRect(owner, rightRefId).x() - rightMargin;
        if (v > 0)
            end = v;
    }
    const QRect r = ItemRect(owner, c);
    const int width = end - x;
    // With margins of 5, a left reference ending at 100 and a right one starting at 300, x is 105,
    // end is 295 and the width 190. When there is no room the control still moves to x and keeps
    // its old width.
    SetItemRect(owner, c, QRect(x, r.y(), width > 0 ? width : r.width(), r.height()));
    return true;
}

bool StretchDlgItemHeight(QWidget* owner, int id, int topRefId, int bottomRefId, int topMargin,
                          int bottomMargin)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return false;
    if (bottomMargin < 0)
        bottomMargin = topMargin;
    int y = topMargin;
    if (topRefId > 0)
        if (QWidget* top = Control(owner, topRefId))
            y += Bottom(ItemRect(owner, top));
    // In an owner 300 high without references and with margins of 10, y is 10, end is 290 and the
    // height 280.
    int end = owner->height() - bottomMargin;
    if (bottomRefId > 0) {
        const int v = RefRect(owner, bottomRefId).y() - bottomMargin;
        if (v > 0)
            end = v;
    }
    const QRect r = ItemRect(owner, c);
    const int height = end - y;
    SetItemRect(owner, c, QRect(r.x(), y, r.width(), height > 0 ? height : r.height()));
    return true;
}

bool MatchDlgItemHeight(QWidget* owner, int id, int refId)
{
    QWidget* c = Control(owner, id);
    QWidget* ref = Control(owner, refId);
    // Here a missing reference is a failure; the client area does not stand in for it.
    if (!c || !ref)
        return false;
    c->resize(c->width(), ref->height());
    return true;
}

bool MatchVariantLabelWidth(QWidget* owner)
{
    QWidget* label = Control(owner, kVariantLabel);
    QWidget* combo = Control(owner, kVariantCombo);
    if (!label || !combo)
        return false;
    label->resize(combo->width(), label->height());
    return true;
}

bool LayoutDlgItemGroup(QWidget* owner, int groupId, const QList<int>& ids, int leftMargin,
                        int topMargin)
{
    QWidget* group = Control(owner, groupId);
    if (!group)
        return false;
    // A running smallest value of 0 counts as not yet set.
    int left = 0, top = 0, right = 0, bottom = 0;
    for (int id : ids) {
        // A 0 ends the list even if more ids follow, while an id without a control is just passed
        // over.
        if (id == 0)
            break;
        QWidget* c = Control(owner, id);
        if (!c)
            continue;
        const QRect r = ItemRect(owner, c);
        if (left == 0 || r.x() < left)
            left = r.x();
        if (top == 0 || r.y() < top)
            top = r.y();
        right = std::max(right, Right(r));
        bottom = std::max(bottom, Bottom(r));
    }
    const int x = left - leftMargin, y = top - topMargin;
    // The listed controls stay where they are, so place them first. If they span x 20 to 120 and
    // leftMargin is 10, the box starts at 10 and is 120 - 10 + 5 = 115 wide, ending at 125.
    SetItemRect(owner, group, QRect(x, y, right - x + kGap, bottom - y + kGap));
    return true;
}

int GetDlgItemTextHeight(QWidget* owner, int id)
{
    QWidget* c = Control(owner, id);
    if (!c)
        return 0;
    // Measured from a fixed sample, so the height depends on the font and not on which letters the
    // control shows.
    const int height = QFontMetrics(c->font()).size(Qt::TextSingleLine, QStringLiteral("Gg")).height();
    return GetWindowText(c).isEmpty() ? height / 2 : height;
}

QRect GetTabCtrlDisplayRect(QWidget* owner, int tabId)
{
    QWidget* c = Control(owner, tabId);
    if (!c)
        return QRect(0, 0, 0, 0);
    if (auto* tabs = qobject_cast<CTabCtrlPlus*>(c))
        return tabs->PageRect().translated(ItemRect(owner, c).topLeft());
    QRect band;
    QTabBar::Shape shape = QTabBar::RoundedNorth;
    if (auto* tabs = qobject_cast<QTabBar*>(c)) {
        for (int i = 0; i < tabs->count(); ++i)
            band |= tabs->tabRect(i);
        shape = tabs->shape();
    }
    // The band is cut from the side the tabs are on. A bar with its tabs on top, at y 10 with a
    // band 24 high, leaves a page starting at 10 + 24 + 2 = 36. A control that is no tab bar has
    // an empty band and loses just the 2 pixels at the top.
    QRect r = ItemRect(owner, c);
    switch (shape) {
    case QTabBar::RoundedSouth:
    case QTabBar::TriangularSouth:
        r.setBottom(r.bottom() - band.height() - 2);
        break;
    case QTabBar::RoundedWest:
    case QTabBar::TriangularWest:
        r.setLeft(r.left() + band.width() + 2);
        break;
    case QTabBar::RoundedEast:
    case QTabBar::TriangularEast:
        r.setRight(r.right() - band.width() - 2);
        break;
    default:
        r.setTop(r.top() + band.height() + 2);
        break;
    }
    return r;
}

void SetComboDroppedWidth(QWidget* owner, int comboId)
{
    auto* combo = qobject_cast<QComboBox*>(Control(owner, comboId));
    if (!combo)
        return;
    const QFontMetrics fm(combo->font());
    // Only the items present now are measured, so call this again after longer ones are added.
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
    const QStyle* style = combo->style();
    const int edge = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    combo->view()->setMinimumWidth(widest + 2 * edge + scrollBar + fm.averageCharWidth());
}

void DrawSizeGrip(QPainter& painter, const QWidget* window)
{
    const QStyle* style = window->style();
    const int w = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const int h = w;
    QStyleOptionSizeGrip opt;
    opt.initFrom(window);
    // For a window of 400 by 300 and an extent of 16, the grip covers 16 by 16 pixels from (384,
    // 284).
    opt.rect = QRect(window->width() - w, window->height() - h, w, h);
    opt.corner = Qt::BottomRightCorner;
    style->drawControl(QStyle::CE_SizeGrip, &opt, &painter, window);
}

void OnPaintSizeGrip(QWidget* dialog)
{
    if (!dialog)
        return;
    // Qt allows one active painter on a widget at a time, so a caller's own painter on the dialog
    // must have ended before this call.
    QPainter painter(dialog);
    DrawSizeGrip(painter, dialog);
}
