/*
 * Turns trees of Node values into Qt layouts over controls that are looked up by id under an owner
 * widget. The free functions such as Row, Form and Split build the tree; Items flattens its
 * described nodes into the list from which a DlgResource creates the controls.
 * CreateLaidOutControls makes those controls first and then calls BuildLayout, where Builder walks
 * the tree, moves each control into its container and sets the tab order. Splitter positions can
 * be read and set only after that, since the bar carries a link to its layout. SettleWrappedLabels
 * and ScrollWhenLarger then work on the finished window.
 */
#include "platform/ui/LayoutTree.h"

#include "platform/ui/Accessible.h"
#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"
#include "platform/ui/SplitterCtrl.h"
#include "platform/ui/TabCtrlPlus.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <list>
#include <utility>
#include <vector>

namespace Lay {

namespace {

// In pixels: the border around a container's layout, and also the fixed width of a splitter's bar.
constexpr int kMargin = 5;
constexpr int kLabelOver = 1;  // a Pair's value: the label over its field
// The default gap between items and the unit of a Gap node, so Gap(2) takes 10 pixels.
constexpr int kSpacing = 5;
// The dynamic property on a splitter's bar that holds its SplitLayout; make writes it and
// FindSplit reads it.
const char kSplitProperty[] = "layoutSplit";

// A layout that keeps its items in a list and owns them.
class ItemListLayout : public QLayout
{
public:
    // Deletes the layout items, nested layouts included. The widgets behind them belong to their
    // parent widget and live on.
    ~ItemListLayout() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    // QList::value gives null past the end, which Qt's walks over a layout rely on to stop.
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        // The caller owns the item it gets. Null for an index out of range is what ends the
        // destructor's loop.
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }

protected:
    QList<QLayoutItem*> m_items;
};

// Items in rows that wrap when the width runs short (after Qt's flow layout
// example): each row as high as its tallest item, items centred in it.
class FlowLayout : public ItemListLayout
{
public:
    FlowLayout() { setSpacing(kSpacing); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of the code that places the items, so the height reported and the height used
    // follow the same wrapping.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        // Everything on one row.
        int w = 0, h = 0;
        for (const QLayoutItem* item : m_items) {
            // Items of hidden widgets are empty: they take neither room nor a gap here, in
            // minimumSize and in place.
            if (item->isEmpty())
                continue;
            w += item->sizeHint().width() + (w ? spacing() : 0);
            h = std::max(h, item->sizeHint().height());
        }
        const QMargins m = contentsMargins();
        return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
    }
    QSize minimumSize() const override
    {
        // The widest item alone on its row.
        QSize size;
        // place breaks rows by the size hints, so the hint counts here too and not only the item's
        // own minimum.
        for (const QLayoutItem* item : m_items)
            if (!item->isEmpty())
                size = size.expandedTo(item->sizeHint().expandedTo(item->minimumSize()));
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect& rect) override
    {
        // The base class stores the rectangle that geometry() returns later.
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // Places the items (when apply) and returns the height they take.
    int place(const QRect& rect, bool apply) const
    {
        // Rows are gathered in line and laid down by flush. With a width of 100, a gap of 5 and
        // items 40, 30 and 30 wide, the first two take 75; the third would need 110 and starts a
        // new row.
        const QRect area = rect.marginsRemoved(contentsMargins());
        int y = area.y(), total = 0;
        QList<QLayoutItem*> line;
        int lineWidth = 0, lineHeight = 0;
        // Lays down the gathered row, moves y below it and empties the row for the next items.
        auto flush = [&] {
            if (line.isEmpty())
                return;
            // The row's spare width goes to the items that can grow, in turn.
            int spare = area.width() - lineWidth;
            int x = area.x();
            int growers = 0;
            for (QLayoutItem* item : line)
                growers += (item->expandingDirections() & Qt::Horizontal) ? 1 : 0;
            for (QLayoutItem* item : line) {
                int w = item->sizeHint().width();
                if (growers > 0 && spare > 0 && (item->expandingDirections() & Qt::Horizontal)) {
                    // Dividing by the growers still to come leaves no pixel over: 10 spare pixels
                    // for three growers are given out as 3, 3 and 4.
                    const int add = spare / growers;
                    w += add;
                    spare -= add;
                    --growers;
                }
                // An item wider than the whole area is cut at its edge. The 1 is added because
                // QRect::right() is the last column inside the rectangle.
                w = std::min(w, area.right() + 1 - x);
                const int h = item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
                if (apply)
                    item->setGeometry(QRect(x, y + (lineHeight - h) / 2, w, std::max(h, 0)));
                x += w + spacing();
            }
            y += lineHeight + spacing();
            // The gap counts only between rows: rows 20 and 30 high with a gap of 5 make 55. y
            // gets a gap after the last row too, but only total is returned.
            total += lineHeight + (total ? spacing() : 0);
            line.clear();
            lineWidth = lineHeight = 0;
        };
        for (QLayoutItem* item : m_items) {
            if (item->isEmpty())
                continue;
            const QSize hint = item->sizeHint();
            const int add = hint.width() + (line.isEmpty() ? 0 : spacing());
            // An empty row never wraps, so an item too wide for the area gets a row of its own
            // instead of leaving an empty one above it.
            if (!line.isEmpty() && lineWidth + add > area.width())
                flush();
            // Worked out again rather than taken from add: after a flush the item is first in its
            // row and needs no gap.
            lineWidth += hint.width() + (line.isEmpty() ? 0 : spacing());
            lineHeight = std::max(lineHeight, hint.height());
            line.append(item);
        }
        // The last row has no following item to flush it.
        flush();
        // A layout's height for a width includes its margins, which area left out.
        const QMargins m = contentsMargins();
        return total + m.top() + m.bottom();
    }
};

// Two panes and the bar between them; the first pane keeps its width (the
// position) when the window is resized, within what both panes need.
class SplitLayout : public ItemListLayout
{
public:
    // The bar is itself an item and the only gap between the panes.
    SplitLayout() { setSpacing(0); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    QSize sizeHint() const override { return sum(false); }
    QSize minimumSize() const override { return sum(true); }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        // The items go by index: first pane, bar, second pane. With any other number nothing is
        // placed.
        if (m_items.size() != 3)
            return;
        const QRect area = rect.marginsRemoved(contentsMargins());
        const int bar = m_items[1]->sizeHint().width();
        // A negative position means none was set yet, and the first pane starts at its preferred
        // width.
        const int first = clamped(m_position < 0 ? m_items[0]->sizeHint().width() : m_position, area.width());
        m_items[0]->setGeometry(QRect(area.x(), area.y(), first, area.height()));
        m_items[1]->setGeometry(QRect(area.x() + first, area.y(), bar, area.height()));
        m_items[2]->setGeometry(QRect(area.x() + first + bar, area.y(),
                                      std::max(0, area.width() - first - bar), area.height()));
        // The bar gets the range in the coordinates of the parent widget, the ones its moved
        // signal is read in. It is renewed on each placement because the right end follows the
        // window's width.
        if (auto* splitter = qobject_cast<CSplitterCtrl*>(m_items[1]->widget()))
            splitter->SetLimits(area.x() + m_items[0]->minimumSize().width(),
                                area.right() + 1 - m_items[2]->minimumSize().width());
    }
    // The width the first pane really has after clamping, which can differ from the position asked
    // for; -1 when the split is not complete.
    int position() const
    {
        if (m_items.size() != 3)
            return -1;
        return m_items[0]->geometry().width();
    }
    void setPosition(int position)
    {
        // invalidate() forgets the rectangle.
        const QRect rect = geometry();
        // Negative values become 0, as below zero stands for a position that was not set.
        m_position = std::max(0, position);
        invalidate();
        // Placed again at once, so that the panes follow the bar while it is dragged. A layout
        // that had no valid rectangle yet takes the parent's whole area.
        if (QWidget* parent = parentWidget())
            setGeometry(rect.isValid() ? rect : parent->rect());
    }

private:
    // For a width of 300, a bar of 5 and minimum widths of 100 and 80, the position stays within
    // 100 to 215. When the panes do not both fit, the first one's minimum wins: at a width of 150
    // the upper end is 65, the result is 100 and the second pane gets the remaining 45.
    int clamped(int position, int width) const
    {
        const int bar = m_items[1]->sizeHint().width();
        const int low = m_items[0]->minimumSize().width();
        const int high = width - bar - m_items[2]->minimumSize().width();
        return std::max(low, std::min(position, high));
    }
    // Widths add up and the tallest item gives the height, as the three items stand side by side.
    QSize sum(bool minimum) const
    {
        int w = 0, h = 0;
        for (const QLayoutItem* item : m_items) {
            const QSize s = minimum ? item->minimumSize() : item->sizeHint();
            w += s.width();
            h = std::max(h, s.height());
        }
        const QMargins m = contentsMargins();
        return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
    }

    // The position asked for, kept as it was before clamping, so that a pane squeezed by a narrow
    // window gets its width back when the window grows.
    int m_position = -1;
};

// A direct child of exactly the class T. The classes of ours looked up here
// have no meta-object of their own, so findChild would match any child of
// their Qt base class (and Qt 6.8 refuses to compile it).
template <class T>
T* DirectChild(const QObject* parent)
{
    for (QObject* child : parent->children())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// Keeps a word-wrapped label's minimum height equal to what its text needs at its present width.
// It is an event filter and a child of its label; finding that child is also how the other
// functions tell which labels are looked after.
class WrappedHeight : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange
            || event->type() == QEvent::Show)
            fit(static_cast<QWidget*>(watched));
        // The label must still handle the event itself, so it is never swallowed.
        return false;
    }
    static void fit(QWidget* w)
    {
        // Widgets that are not labels, and labels that do not wrap, are left alone, which lets
        // callers pass a widget without checking it.
        auto* label = qobject_cast<QLabel*>(w);
        if (!label || !label->wordWrap())
            return;
        // A label's height for a width is at least its minimum height: the
        // text alone decides, so that a label widened or given a shorter
        // text gets lower again. Each change of the minimum lays the window
        // out again: it changes only when the text's height is not known or
        // differs.
        const int width = std::max(1, label->width());
        // Put back at the end if no usable height comes out, since the measuring below may have
        // set the minimum to 0.
        const int kept = label->minimumHeight();
        auto* fitted = qobject_cast<CStaticCtrl*>(label);
        // A negative answer means the height is not known. A CStaticCtrl that knows it is spared
        // the step through a minimum of 0, and with it a needless new layout.
        int needed = fitted ? fitted->textHeightForWidth(width) : -1;
        if (needed < 0) {
            label->setMinimumHeight(0);
            needed = label->heightForWidth(width);
        }
        label->setMinimumHeight(needed > 0 ? needed : kept);
    }
};

// Scrolls a window's controls that need more room than a small screen has:
// it asks for the controls' own size, and for no more than the room at least.
class RoomScrollArea : public QScrollArea
{
public:
    RoomScrollArea(QWidget* parent, QSize room) : QScrollArea(parent), m_room(room)
    {
        setFrameShape(QFrame::NoFrame);
        // The body grows with the area when there is room to spare; it scrolls only below its
        // minimum size.
        setWidgetResizable(true);
        // Tab goes through its controls, which it scrolls into view.
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return withBars(widget() ? widget()->sizeHint() : QSize()); }
    QSize minimumSizeHint() const override
    {
        const QSize body = widget() ? widget()->minimumSizeHint() : QSize();
        // With bars of 15, a body of 800 by 900 and a room of 1000 by 700, the controls need 815
        // by 915 and the minimum becomes 815 by 700.
        return withBars(body).boundedTo(m_room);
    }

private:
    QSize withBars(QSize body) const
    {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // Room for both bars is added, so that one bar showing does not take space that makes the
        // other one needed. The size of a missing body is -1 by -1 and is raised to 0 first.
        return body.expandedTo(QSize(0, 0)) + QSize(bar, bar);
    }
    QSize m_room;
};

// Builds the layouts by recursion: make turns one node into a widget or a layout, add puts a child
// into its parent's layout, and top wraps a tree that fills a container. Controls are looked up by
// id under m_owner, even after they have moved into another container.
class Builder
{
public:
    explicit Builder(QWidget* owner) : m_owner(owner) {}

    // An id of 0 stands for no control.
    QWidget* control(int id) const { return id ? FindControl(m_owner, id) : nullptr; }

    // Adds node to layout, its widgets made children of container.
    void add(const Node& node, QLayout* layout, QWidget* container)
    {
        // At most one of these is set. For a flow all three are null, and the plain QLayout calls
        // at the end of each chain serve it.
        auto* box = qobject_cast<QBoxLayout*>(layout);
        auto* grid = qobject_cast<QGridLayout*>(layout);
        auto* form = qobject_cast<QFormLayout*>(layout);
        if (node.kind == Node::Kind::Stretch) {
            if (box)
                box->addStretch(std::max(node.value, 1));
            else if (grid)
                grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding),
                               node.row, node.column, node.rowSpan, node.columnSpan);
            else
                layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
            return;
        }
        if (node.kind == Node::Kind::Spacing) {
            // The node counts steps of kSpacing, not pixels: 2 gives 10.
            const int room = node.value * kSpacing;
            if (box)
                box->addSpacing(room);
            else if (grid)
                grid->addItem(new QSpacerItem(room, room), node.row, node.column);
            else
                layout->addItem(new QSpacerItem(room, room));
            return;
        }
        if (form && node.kind == Node::Kind::Pair) {
            addPair(node, form, container);
            return;
        }
        // FlowLayout has no meta-object, so dynamic_cast is needed here in place of qobject_cast.
        if (dynamic_cast<FlowLayout*>(layout) && node.kind == Node::Kind::Pair) {
            // The label and its field flow as two items.
            if (QWidget* label = adopt(node.id, container))
                layout->addWidget(label);
            if (!node.children.empty()) {
                add(node.children.front(), layout, container);
                nameField(node, nullptr);
            }
            return;
        }
        if (grid && node.kind == Node::Kind::Pair) {
            // The label in its cell, the field in the cells after it.
            if (QWidget* label = adopt(node.id, container))
                grid->addWidget(label, node.row, node.column, node.rowSpan, 1, node.align);
            if (!node.children.empty()) {
                // A copy, because the field's own cell is replaced by the one after the label. A
                // pair at column 0 spanning 3 columns puts the label in column 0 and the field in
                // columns 1 and 2; with a span of 1 the field still gets one column.
                Node field = node.children.front();
                field.row = node.row;
                field.column = node.column + 1;
                field.rowSpan = node.rowSpan;
                field.columnSpan = std::max(1, node.columnSpan - 1);
                add(field, grid, container);
                nameField(node, nullptr);
            }
            return;
        }
        QWidget* widget = nullptr;
        QLayout* sub = nullptr;
        make(node, container, &widget, &sub);
        // A control that does not exist leaves no trace in the layout.
        if (!widget && !sub)
            return;
        // Only a Control's value is a stretch factor. In a Row or Column the same field is the
        // spacing and in a Pair the label's place, so it must not be passed on for them.
        const int stretch = node.kind == Node::Kind::Control ? std::max(node.value, 0) : 0;
        if (box) {
            if (widget)
                box->addWidget(widget, stretch, node.align);
            else
                box->addLayout(sub, stretch);
        } else if (grid) {
            if (widget)
                grid->addWidget(widget, node.row, node.column, node.rowSpan, node.columnSpan, node.align);
            else
                grid->addLayout(sub, node.row, node.column, node.rowSpan, node.columnSpan, node.align);
        } else if (form) {
            if (widget)
                form->addRow(widget);
            else
                form->addRow(sub);
        } else {
            if (widget)
                layout->addWidget(widget);
            else
                layout->addItem(sub);
        }
    }

    // Makes node into a widget (a control, group box, tab control) or a layout.
    void make(const Node& node, QWidget* container, QWidget** widget, QLayout** layout)
    {
        // At most one of the two results is set. Both stay null when the control is not found or
        // the node is only a stretch or a gap, so callers must pass them in as null and check them
        // afterwards.
        switch (node.kind) {
        case Node::Kind::Control:
            *widget = adopt(node.id, container);
            if (*widget && node.name)
                (*widget)->setAccessibleName(QString::fromUtf8(node.name));
            return;
        case Node::Kind::Group: {
            auto* groupBox = adopt(node.id, container);
            *widget = groupBox;
            // Only the first child is used as the body. If the group box does not exist, its body
            // is not laid out either.
            if (groupBox && !node.children.empty()) {
                QLayout* body = top(node.children.front(), groupBox);
                groupBox->setLayout(body);
            }
            return;
        }
        case Node::Kind::Tabs: {
            QWidget* w = adopt(node.id, container);
            *widget = w;
            if (w && node.name)
                w->setAccessibleName(QString::fromUtf8(node.name));
            auto* tabs = qobject_cast<CTabCtrlPlus*>(w);
            if (!tabs)
                return;
            // Each child fills a page of its own, in the order given. Its controls become children
            // of that page instead of the window.
            for (const Node& pageNode : node.children) {
                auto* page = new QWidget(tabs);
                QLayout* body = top(pageNode, page);
                page->setLayout(body);
                tabs->AddPage(page);
            }
            return;
        }
        case Node::Kind::Pair: {
            // Alone: label and field in a row, or the label over the field.
            auto* row = node.value == kLabelOver ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
            row->setSpacing(kSpacing);
            if (QWidget* label = adopt(node.id, container))
                row->addWidget(label);
            if (!node.children.empty()) {
                add(node.children.front(), row, container);
                nameField(node, row);
            }
            *layout = row;
            return;
        }
        case Node::Kind::Column:
        case Node::Kind::Row: {
            auto* box = node.kind == Node::Kind::Column ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                                        : new QHBoxLayout;
            // A negative spacing asks for the default and 0 for none at all.
            box->setSpacing(node.value >= 0 ? node.value : kSpacing);
            for (const Node& child : node.children)
                add(child, box, container);
            *layout = box;
            return;
        }
        case Node::Kind::Grid: {
            auto* grid = new QGridLayout;
            grid->setSpacing(kSpacing);
            for (const Node& child : node.children)
                add(child, grid, container);
            *layout = grid;
            return;
        }
        case Node::Kind::Form: {
            auto* form = new QFormLayout;
            form->setSpacing(kSpacing);
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            form->setRowWrapPolicy(QFormLayout::DontWrapRows);
            form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            for (const Node& child : node.children)
                add(child, form, container);
            *layout = form;
            return;
        }
        case Node::Kind::Splitter: {
            auto* split = new SplitLayout;
            // Panes and bar must go in from left to right, as SplitLayout finds them by index.
            if (node.children.size() == 2) {
                addPane(node.children[0], split, container);
                QWidget* bar = adopt(node.id, container);
                if (bar) {
                    // SplitLayout takes the bar's width from its size hint, which a fixed width
                    // holds at 5 whatever the control would prefer.
                    bar->setFixedWidth(kMargin);
                    split->addWidget(bar);
                    // Lets SplitPosition and SetSplitPosition reach the layout from the splitter's
                    // id alone.
                    bar->setProperty(kSplitProperty, QVariant::fromValue<QObject*>(split));
                    if (auto* splitter = qobject_cast<CSplitterCtrl*>(bar)) {
                        // The bar outlives this layout when BuildLayout replaces it, and the
                        // connection lives as long as the bar. The guard turns null then, so a
                        // later move does not touch a deleted layout.
                        QPointer<SplitLayout> guard(split);
                        QObject::connect(splitter, &CSplitterCtrl::moved, splitter, [guard](int pos) {
                            // pos counts from the parent widget's left edge, the split's position
                            // from its own inner edge: with the layout at x 5 and no margin, 215
                            // becomes 210.
                            if (guard)
                                guard->setPosition(pos - guard->geometry().x()
                                                   - guard->contentsMargins().left());
                        });
                    }
                }
                addPane(node.children[1], split, container);
            }
            *layout = split;
            return;
        }
        case Node::Kind::Flow: {
            auto* flow = new FlowLayout;
            for (const Node& child : node.children)
                add(child, flow, container);
            *layout = flow;
            return;
        }
        // add deals with these before it calls make. As a root, a field or a pane they give
        // neither widget nor layout.
        case Node::Kind::Stretch:
        case Node::Kind::Spacing:
            return;
        }
    }

    // A tree that fills container: its layout with no margins of its own
    // beyond the box's or page's.
    QLayout* top(const Node& node, QWidget* container)
    {
        QWidget* widget = nullptr;
        QLayout* layout = nullptr;
        make(node, container, &widget, &layout);
        // setLayout takes only a layout, so a lone widget goes into a column of its own.
        if (widget) {
            auto* column = new QVBoxLayout;
            column->addWidget(widget);
            layout = column;
        }
        // An empty tree still gives a layout, so that callers can set the result without a check.
        if (!layout)
            layout = new QVBoxLayout;
        layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        return layout;
    }

private:
    QWidget* adopt(int id, QWidget* container)
    {
        QWidget* w = control(id);
        if (!w)
            return nullptr;
        if (w->parentWidget() != container) {
            // Changing the parent hides a widget. Only one hidden on purpose is hidden again:
            // isHidden() alone is also true for a control not shown yet, which must still appear
            // with its window.
            const bool hidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
            w->setParent(container);
            if (hidden)
                w->hide();
        }
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap()) {
            label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
            // Can be called for each build of the same label, as a label that already has its
            // filter is left as it is.
            KeepWrappedHeight(label);
        }
        return w;
    }

    // A pane of a split: a widget or a layout, as an item of the split.
    void addPane(const Node& node, SplitLayout* split, QWidget* container)
    {
        QWidget* widget = nullptr;
        QLayout* layout = nullptr;
        make(node, container, &widget, &layout);
        // A pane with nothing in it still adds a spacer; otherwise the bar or the second pane
        // would slip to a wrong index in SplitLayout.
        if (widget)
            split->addWidget(widget);
        else if (layout)
            split->addItem(layout);
        else
            split->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    }

    void addPair(const Node& node, QFormLayout* form, QWidget* container)
    {
        QWidget* label = adopt(node.id, container);
        QWidget* fieldWidget = nullptr;
        QLayout* fieldLayout = nullptr;
        // Built with make and not add, since a form wants label and field together in one addRow
        // call.
        if (!node.children.empty())
            make(node.children.front(), container, &fieldWidget, &fieldLayout);
        // If one half is missing, the other takes the whole row.
        if (label && fieldWidget)
            form->addRow(label, fieldWidget);
        else if (label && fieldLayout)
            form->addRow(label, fieldLayout);
        else if (fieldWidget)
            form->addRow(fieldWidget);
        else if (fieldLayout)
            form->addRow(fieldLayout);
        else if (label)
            form->addRow(label);
        if (!node.children.empty())
            nameField(node, nullptr);
    }

    // The pair's label (a text, or a check box that switches its field)
    // names the first control of its field that takes the focus: its buddy
    // for the access key, and its name for a screen reader, whatever its kind.
    void nameField(const Node& pair, QLayout*)
    {
        QWidget* label = control(pair.id);
        if (!label || pair.children.empty())
            return;
        // Ids come in tree order and include those of group boxes and nested labels; the test of
        // the focus policy passes over the ones that cannot be reached by keyboard.
        const QList<int> ids = NodeIds(pair.children.front());
        for (int id : ids) {
            QWidget* field = control(id);
            if (field && field->focusPolicy() != Qt::NoFocus) {
                // Only a QLabel can have a buddy. A check box as label has its own access key and
                // just lends the field its name.
                if (auto* text = qobject_cast<QLabel*>(label))
                    text->setBuddy(field);
                Access::NameField(label, field);
                return;
            }
        }
    }

    QWidget* m_owner;
};

// Appends the ids depth first, a parent before its children, and leaves out ids of 0. A splitter
// is the exception: its bar comes between its panes, as it does on the screen.
void CollectIds(const Node& node, QList<int>* ids)
{
    switch (node.kind) {
    case Node::Kind::Control:
    case Node::Kind::Group:
    case Node::Kind::Tabs:
    case Node::Kind::Pair:
        if (node.id)
            ids->append(node.id);
        break;
    default:
        break;
    }
    if (node.kind == Node::Kind::Splitter) {
        if (!node.children.empty())
            CollectIds(node.children[0], ids);
        if (node.id)
            ids->append(node.id);
        for (size_t i = 1; i < node.children.size(); ++i)
            CollectIds(node.children[i], ids);
        return;
    }
    for (const Node& child : node.children)
        CollectIds(child, ids);
}

// The default value of -1 means not given: a row or column then uses the default spacing, and a
// pair puts its label beside the field.
Node WithChildren(Node::Kind kind, std::vector<Node> children, int value = -1)
{
    Node n;
    n.kind = kind;
    n.value = value;
    n.children = std::move(children);
    return n;
}

// Null when there is no such bar or when no layout has been built around it yet.
SplitLayout* FindSplit(QWidget* owner, int splitterId)
{
    QWidget* bar = FindControl(owner, splitterId);
    return bar ? dynamic_cast<SplitLayout*>(bar->property(kSplitProperty).value<QObject*>()) : nullptr;
}

// The described nodes in tree order, as CollectIds visits them.
void CollectDescribed(const Node& node, std::vector<const Node*>* nodes)
{
    // Nodes made from a bare id have no item and are passed over, but their children are still
    // visited.
    const auto own = [&] {
        if (node.item)
            nodes->push_back(&node);
    };
    if (node.kind == Node::Kind::Splitter) {
        if (!node.children.empty())
            CollectDescribed(node.children[0], nodes);
        own();
        for (size_t i = 1; i < node.children.size(); ++i)
            CollectDescribed(node.children[i], nodes);
        return;
    }
    own();
    for (const Node& child : node.children)
        CollectDescribed(child, nodes);
}

// Takes the control's id from its description and keeps the description in the node, where Items
// collects it later.
Node Described(Node node, const DlgItem& item)
{
    node.id = item.id;
    node.item = item;
    return node;
}

}  // namespace

Node Ctl(int id, int stretch, Qt::Alignment align)
{
    Node n;
    n.kind = Node::Kind::Control;
    n.id = id;
    n.value = stretch;
    n.align = align;
    return n;
}

// The overloads that take a DlgItem build the same node as those that take an id and add the
// description. Only such nodes reach Items and so the list of controls to create.
Node Ctl(const DlgItem& item, int stretch, Qt::Alignment align)
{
    return Described(Ctl(item.id, stretch, align), item);
}

Node Pair(const DlgItem& label, Node field)
{
    return Described(Pair(label.id, std::move(field)), label);
}

Node LabelOver(const DlgItem& label, Node field)
{
    return Described(LabelOver(label.id, std::move(field)), label);
}

Node Group(const DlgItem& groupBox, Node body)
{
    return Described(Group(groupBox.id, std::move(body)), groupBox);
}

Node Head(const DlgItem& intro, const DlgItem& ok, const DlgItem& cancel)
{
    return Row({Ctl(intro, 1, Qt::AlignTop), Column({Ctl(ok), Ctl(cancel, 0, Qt::AlignTop)})});
}

Node HeadButtonsLast(const DlgItem& intro)
{
    Node head = Head(intro);
    // Relies on the shape Head gives: child 0 is the intro, child 1 the column with the two
    // buttons.
    for (Node& button : head.children[1].children)
        button.focusLast = true;
    return head;
}

Node Tabs(const DlgItem& tabs, std::vector<Node> pages, const char* name)
{
    return Described(Tabs(tabs.id, std::move(pages), name), tabs);
}

Node Tabs(const DlgItem& tabs, std::vector<Node> pages, std::vector<const char*> titles, const char* name)
{
    Node n = Tabs(tabs, std::move(pages), name);
    // Building the layout does not read the titles; they are there for TabTitles.
    n.titles = std::move(titles);
    return n;
}

Node Split(const DlgItem& splitter, Node first, Node second)
{
    return Described(Split(splitter.id, std::move(first), std::move(second)), splitter);
}

// Changes only the order that Items gives, not the place on the screen or the order of NodeIds. An
// id of 0 means no move.
Node FocusAfter(int afterId, Node node)
{
    node.focusAfter = afterId;
    return node;
}

// Lists the descriptions in focus order: tree order first, then the FocusAfter moves, and last the
// focusLast nodes put at the end.
std::vector<DlgItem> Items(const Node& root)
{
    std::vector<const Node*> nodes;
    CollectDescribed(root, &nodes);
    std::vector<const Node*> order = nodes;
    // Walks the unchanged list while order is rearranged. Two nodes moved after the same one end
    // up in reverse: from A, B, C, D with C and D both after A comes A, C, B, D and then A, D, C,
    // B.
    for (const Node* moved : nodes) {
        if (!moved->focusAfter)
            continue;
        order.erase(std::find(order.begin(), order.end(), moved));
        const auto after = std::find_if(order.begin(), order.end(),
                                        [&](const Node* n) { return n->id == moved->focusAfter; });
        // A node whose target is not in the list goes to the end.
        order.insert(after == order.end() ? after : after + 1, moved);
    }
    // Done after the moves, so focusLast wins over them; the stable form keeps the order within
    // both parts.
    std::stable_partition(order.begin(), order.end(), [](const Node* n) { return !n->focusLast; });
    std::vector<DlgItem> items;
    items.reserve(order.size());
    for (const Node* n : order)
        items.push_back(*n->item);
    return items;
}

namespace {

const Node* FindTabs(const Node& node, int tabsId)
{
    if (node.kind == Node::Kind::Tabs && node.id == tabsId)
        return &node;
    for (const Node& child : node.children)
        if (const Node* found = FindTabs(child, tabsId))
            return found;
    return nullptr;
}

}  // namespace

QStringList TabTitles(const DlgResource& resource, int tabsId)
{
    QStringList titles;
    if (!resource.layout)
        return titles;
    // The tree is built afresh and must stay in this variable, since FindTabs returns a pointer
    // into it.
    const Node root = resource.layout();
    if (const Node* tabs = FindTabs(root, tabsId))
        for (const char* title : tabs->titles)
            titles.append(QString::fromUtf8(title));
    return titles;
}

DlgResource Resource(int id, const char* caption, Node (*layout)())
{
    // Kept for the program's life: resources point into it.
    static std::list<std::vector<DlgItem>> kept;
    // A list does not move its elements as it grows, so the item pointers in resources made
    // earlier stay valid. Each call adds an entry, also for an id used before.
    const std::vector<DlgItem>& items = kept.emplace_back(Items(layout()));
    return {id, caption, items.data(), int(items.size()), layout};
}

Node Column(std::vector<Node> children, int spacing)
{
    return WithChildren(Node::Kind::Column, std::move(children), spacing);
}

Node Row(std::vector<Node> children, int spacing)
{
    return WithChildren(Node::Kind::Row, std::move(children), spacing);
}

Node Stretch(int factor)
{
    Node n;
    n.kind = Node::Kind::Stretch;
    n.value = factor;
    return n;
}

Node Gap(int steps)
{
    Node n;
    n.kind = Node::Kind::Spacing;
    n.value = steps;
    return n;
}

Node Form(std::vector<Node> pairs)
{
    return WithChildren(Node::Kind::Form, std::move(pairs));
}

Node Pair(int labelId, Node field)
{
    Node n = WithChildren(Node::Kind::Pair, {std::move(field)});
    n.id = labelId;
    return n;
}

// The label goes on top only where make builds the pair, as in a row, a column or a page. Directly
// in a form, a grid or a flow, add places label and field its own way and does not look at this
// value.
Node LabelOver(int labelId, Node field)
{
    Node n = Pair(labelId, std::move(field));
    n.value = kLabelOver;
    return n;
}

// The name is read when the layout is built, and only for Control and Tabs nodes. The pointer is
// kept, so the text must live as long as the tree is used.
Node Named(const char* name, Node control)
{
    control.name = name;
    return control;
}

Node Group(int groupBoxId, Node body)
{
    Node n = WithChildren(Node::Kind::Group, {std::move(body)});
    n.id = groupBoxId;
    return n;
}

Node Head(int introId, int okId, int cancelId)
{
    // A taller window gives its spare height to what lies below, not to the head.
    return Row({Ctl(introId, 1, Qt::AlignTop), Column({Ctl(okId), Ctl(cancelId, 0, Qt::AlignTop)})});
}

Node Tabs(int tabsId, std::vector<Node> pages, const char* name)
{
    Node n = WithChildren(Node::Kind::Tabs, std::move(pages));
    n.id = tabsId;
    n.name = name;
    return n;
}

Node Split(int splitterId, Node first, Node second)
{
    Node n = WithChildren(Node::Kind::Splitter, {std::move(first), std::move(second)});
    n.id = splitterId;
    return n;
}

Node Grid(std::vector<Node> cells)
{
    return WithChildren(Node::Kind::Grid, std::move(cells));
}

// Returns the node with its cell filled in, which only a grid reads. For a pair the column span
// covers the label and the field together.
Node Cell(int row, int column, Node node, int rowSpan, int columnSpan)
{
    node.row = row;
    node.column = column;
    node.rowSpan = rowSpan;
    node.columnSpan = columnSpan;
    return node;
}

Node Flow(std::vector<Node> children)
{
    return WithChildren(Node::Kind::Flow, std::move(children));
}

void BuildLayout(QWidget* owner, const Node& root, const QList<int>& tabOrder)
{
    if (!owner)
        return;
    Builder builder(owner);
    // A widget can have only one layout and setLayout refuses a second. Deleting the old one
    // leaves its controls in place for the new one.
    delete owner->layout();
    owner->setLayout(builder.top(root, owner));
    QWidget* previous = nullptr;
    // Links each control that takes the focus to the one before it: for ids 10, 11 and 12, where
    // 11 is a plain text, 10 is followed by 12. Ids without a control are skipped as well.
    for (int id : tabOrder) {
        QWidget* w = builder.control(id);
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

int CreateLaidOutControls(QWidget* owner, const DlgResource& resource)
{
    // The controls must exist before the layout is built, because Builder only looks them up and
    // passes over those it cannot find.
    const int made = CreateDlgItems(owner, resource);
    if (owner && resource.layout) {
        QList<int> order;
        // The items of a resource made by Resource() are already in focus order, so their order
        // here becomes the tab order.
        for (int i = 0; i < resource.count; ++i)
            order.append(resource.items[i].id);
        BuildLayout(owner, resource.layout(), order);
    }
    return made;
}

QList<int> NodeIds(const Node& root)
{
    QList<int> ids;
    CollectIds(root, &ids);
    return ids;
}

int SplitPosition(QWidget* owner, int splitterId)
{
    // Gives -1 also when the splitter has not been laid out yet.
    SplitLayout* split = FindSplit(owner, splitterId);
    return split ? split->position() : -1;
}

void SetSplitPosition(QWidget* owner, int splitterId, int position)
{
    if (SplitLayout* split = FindSplit(owner, splitterId))
        split->setPosition(position);
}

// Gives wrapped labels the height their text needs before the window is shown. Returns true when a
// minimum height changed, in which case sizes worked out for the window before the call no longer
// hold.
bool SettleWrappedLabels(QWidget* window)
{
    if (!window)
        return false;
    if (QLayout* layout = window->layout())
        layout->activate();
    // Widgets between the window and a wrapped label that shows (tab pages,
    // scroll areas) place their own controls on a resize, which a hidden
    // window's children do not hear: each one is laid out here, parents
    // before their children, so that the labels have their real widths.
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    std::vector<std::pair<int, QWidget*>> inner;  // depth below the window
    for (QLabel* label : labels) {
        // Hidden labels, such as those on a tab page not in front, do not get their parents laid
        // out here; the loop at the end still fits them to the width they have.
        if (!DirectChild<WrappedHeight>(label) || !label->isVisibleTo(window))
            continue;
        std::vector<QWidget*> chain;
        for (QWidget* w = label->parentWidget(); w && w != window && !w->isWindow(); w = w->parentWidget())
            chain.push_back(w);
        for (size_t i = 0; i < chain.size(); ++i) {
            // The chain runs from the label's parent outwards. For a label on a page of a tab
            // control it holds page and tabs, which get the depths 2 and 1.
            const std::pair<int, QWidget*> item(int(chain.size() - i), chain[i]);
            // Several labels often share their parents, and each parent needs to be laid out once.
            if (std::find(inner.begin(), inner.end(), item) == inner.end())
                inner.push_back(item);
        }
    }
    std::stable_sort(inner.begin(), inner.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto resized = [](QWidget* w) {
        // Old and new size are the same: nothing is resized, the event only makes the widget place
        // its children.
        QResizeEvent event(w->size(), w->size());
        QCoreApplication::sendEvent(w, &event);
    };
    // A widget whose layout had nothing left to redo gets the resize event as well, since
    // activate() returns false then.
    for (const auto& item : inner) {
        QWidget* w = item.second;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            // It places its viewport on its own resize, its body on the
            // viewport's.
            resized(area);
            resized(area->viewport());
        } else if (auto* area = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
                   area && area->viewport() == w) {
            continue;  // placed with its area
        } else if (QLayout* own = w->layout(); !own || !own->activate()) {
            // Without a layout it places its controls itself (the pages
            // under a row of tabs).
            resized(w);
        }
    }
    bool changed = false;
    for (QLabel* label : labels) {
        if (!DirectChild<WrappedHeight>(label))
            continue;
        // fit can pass through a minimum of 0 on its way, so only the values before and after tell
        // whether anything changed.
        const int before = label->minimumHeight();
        WrappedHeight::fit(label);
        changed = changed || label->minimumHeight() != before;
    }
    return changed;
}

// Puts the owner's controls into a scroll area when their minimum size exceeds room, and returns
// true only if it did. Without a layout, or when the scroll area is already there, nothing
// happens.
bool ScrollWhenLarger(QWidget* owner, QSize room)
{
    QLayout* layout = owner ? owner->layout() : nullptr;
    if (!layout || DirectChild<RoomScrollArea>(owner))
        return false;
    layout->activate();
    QSize needed = layout->totalMinimumSize();
    // Wrapped texts need more height the narrower they are, so the height is taken at the minimum
    // width.
    if (layout->hasHeightForWidth())
        needed.setHeight(std::max(needed.height(), layout->totalHeightForWidth(needed.width())));
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;
    // The layout and the controls it places move to the body; controls
    // outside the layout stay where they are. The focus keeps its order.
    QList<QWidget*> order;
    // The focus chain is a ring and ends when it comes back to the owner. It is read before any
    // control moves.
    for (QWidget* w = owner->nextInFocusChain(); w && w != owner; w = w->nextInFocusChain())
        if (owner->isAncestorOf(w))
            order.append(w);
    auto* area = new RoomScrollArea(owner, room);
    auto* body = new QWidget;
    // Setting the layout on the body takes it away from the owner and makes its controls children
    // of the body. This has to come before the owner gets its new column, as it can hold only one
    // layout.
    body->setLayout(layout);
    area->setWidget(body);
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);
    // A child added to a window that is already on show stays hidden until it is shown itself.
    area->show();
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return true;
}

// Fits the height once, for the present width, without following later changes.
void FitWrappedHeight(QWidget* label)
{
    WrappedHeight::fit(label);
}

void KeepWrappedHeight(QWidget* label)
{
    // One filter per label is enough; a second call finds the first one and does nothing.
    if (!label || DirectChild<WrappedHeight>(label))
        return;
    // The filter is the label's child and is deleted with it.
    label->installEventFilter(new WrappedHeight(label));
    // The first event may be far off, so the height is set right away.
    WrappedHeight::fit(label);
}

}  // namespace Lay
