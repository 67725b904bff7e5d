/*
 * Keeps a row of tabs as plain records, lays out and paints the part in view, and shows one widget
 * of an optional page stack beside it. Changes go through Relayout, which only marks the layout
 * stale; EnsureLayout rebuilds the rectangles, the first tab in view and the scroll button state
 * when a query or a paint next needs them. That cache is mutable, so const methods may refresh it.
 * User selection passes through AskSelChanging and then SelChanged, while setCurrentIndex changes
 * the tab without telling the owner. Font, style and image changes must also call ForgetWidths,
 * because measured widths outlive a layout.
 */
#include "platform/ui/TabCtrlPlus.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStackedWidget>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kEdge = 2;       // width of a three-dimensional edge
constexpr int kBandHeight = 4; // coloured band on the selected tab
constexpr int kFirstRepeat = 400; // ms a held scroll button waits before repeating
constexpr int kRepeat = 60;       // ms between repeats
constexpr int kHintTabs = 256;    // tabs the size hint measures at most

// Runs during static initialization, handing over the class name with a factory, so the control
// can be made by name before any code here is called directly.
const bool kRegistered = [] {
    RegisterControlClass(QStringLiteral("CTabCtrlPlus"),
                         [](QWidget* parent) -> QWidget* { return new CTabCtrlPlus(parent); });
    return true;
}();

bool SouthShape(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
}

}  // namespace

CTabCtrlPlus::CTabCtrlPlus(QWidget* parent) : QWidget(parent)
{
    (void)kRegistered;
    InstallAccessible();
    setFocusPolicy(Qt::StrongFocus);
    // The height is fixed while the control is only a row of tabs; AddPage switches it to
    // expanding when the first page arrives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_repeat = new QTimer(this);
    // Single shot, because the first wait is longer than the later ones: each start sets its own
    // delay.
    m_repeat->setSingleShot(true);
    connect(m_repeat, &QTimer::timeout, this, &CTabCtrlPlus::OnRepeat);
}

// The timer and the page stack are children of this widget, so Qt deletes them with it.
CTabCtrlPlus::~CTabCtrlPlus() = default;

// ---------------------------------------------------------------------------
// Tabs

int CTabCtrlPlus::InsertItem(int index, const QString& text, intptr_t data, int image)
{
    // An index equal to count() fails ValidIndex too and lands in the same place, the end.
    if (!ValidIndex(index))
        index = count();
    // A width of -1 means not measured; TabWidth fills it in when the tab is first needed.
    m_tabs.insert(m_tabs.begin() + index, Tab{text, data, image, -1});
    if (m_current < 0) {
        m_current = 0;
        m_showCurrent = true;
    } else if (index <= m_current) {
        // With B current in A B C, inserting at 1 pushes B to 2, and m_current follows it from 1
        // to 2.
        ++m_current;
    }
    // Keeps the same tabs in view when one is added before them. An insert exactly at m_first is
    // not shifted, so the new tab becomes the first in view.
    if (index < m_first)
        ++m_first;
    Relayout();
    return index;
}

intptr_t CTabCtrlPlus::GetItemData(int index) const
{
    // The 0 for a bad index cannot be told from a stored value of 0.
    return ValidIndex(index) ? m_tabs[size_t(index)].data : 0;
}

void CTabCtrlPlus::SetItemData(int index, intptr_t data)
{
    if (ValidIndex(index))
        m_tabs[size_t(index)].data = data;
}

int CTabCtrlPlus::GetItemImage(int index) const
{
    return ValidIndex(index) ? m_tabs[size_t(index)].image : -1;
}

void CTabCtrlPlus::DeleteAllItems()
{
    m_tabs.clear();
    m_current = -1;
    m_first = 0;
    m_showCurrent = false;
    Relayout();
}

QString CTabCtrlPlus::tabText(int index) const
{
    return ValidIndex(index) ? m_tabs[size_t(index)].text : QString();
}

void CTabCtrlPlus::setTabText(int index, const QString& text)
{
    if (!ValidIndex(index))
        return;
    Tab& tab = m_tabs[size_t(index)];
    if (tab.text == text)
        return;
    tab.text = text;
    // Only this tab is measured again; the other tabs keep their cached widths.
    tab.width = -1;
    Relayout();
    if (QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        named.setChild(index);
        QAccessible::updateAccessibility(&named);
    }
}

void CTabCtrlPlus::removeTab(int index)
{
    if (!ValidIndex(index))
        return;
    m_tabs.erase(m_tabs.begin() + index);
    // With five tabs and tab 2 current, removing tab 2 leaves m_current at 2, now the tab that
    // followed. Removing current tab 4 gives 3, and removing the only tab gives -1. The owner gets
    // no notification in any of these cases.
    if (index < m_current) {
        --m_current;
    } else if (index == m_current) {
        if (m_current >= count())
            m_current = count() - 1;
        m_showCurrent = m_current >= 0;
    }
    // The view stays on the same tabs. If the removal leaves m_first too far right, EnsureLayout
    // clamps it.
    if (index < m_first)
        --m_first;
    Relayout();
}

void CTabCtrlPlus::setCurrentIndex(int index)
{
    if (index != -1 && !ValidIndex(index))
        return;
    // Setting the tab that is already current does nothing at all, so it does not scroll that tab
    // back into view.
    if (index == m_current)
        return;
    m_current = index;
    // Only a request: the scrolling needs tab widths, so EnsureLayout carries it out at the next
    // layout.
    m_showCurrent = index >= 0;
    Relayout();
    // As a tab bar tells it: the focus on the new tab, and its selection.
    if (index >= 0 && QAccessible::isActive()) {
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
}

void CTabCtrlPlus::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    // Images count in both the row height and the tab widths, so every cached measure goes, and
    // the surrounding layout is asked to read the size hint again.
    ForgetWidths();
    updateGeometry();
    Relayout();
}

void CTabCtrlPlus::SetTabDisabled(int index, bool disabled)
{
    // The index is not checked against the tabs, so a flag can be set before its tab is inserted.
    m_disabled.insert(index, disabled ? 1 : 0);
    update();
}

void CTabCtrlPlus::ClearDisabledTabs()
{
    m_disabled.clear();
    update();
}

bool CTabCtrlPlus::IsTabDisabled(int index) const
{
    return !isEnabled() || m_disabled.value(index, 0) != 0;
}

// The tab at from is itself not tested, so from may lie just outside the row: -1 with step 1
// begins at tab 0, count() with step -1 at the last tab. The step must not be 0, since the loop
// would not advance.
int CTabCtrlPlus::NextEnabledTab(int from, int step) const
{
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (!IsTabDisabled(i))
            return i;
    return -1;
}

void CTabCtrlPlus::setShape(QTabBar::Shape shape)
{
    m_shape = shape;
    ForgetWidths();
    Relayout();
}

void CTabCtrlPlus::setUsesScrollButtons(bool use)
{
    m_usesScrollButtons = use;
    updateGeometry();
    Relayout();
}

void CTabCtrlPlus::setElideMode(Qt::TextElideMode mode)
{
    // Cached widths stay valid, because texts are shortened in EnsureLayout and not in TabWidth.
    m_elideMode = mode;
    Relayout();
}

// ---------------------------------------------------------------------------
// Selection

bool CTabCtrlPlus::AskSelChanging(int index, bool anyReply)
{
    // A handler may delete this control during the notification or the signal, so no member is
    // touched after either until self has been checked.
    QPointer<CTabCtrlPlus> self(this);
    const intptr_t reply = SendNotify(this, kTabSelChanging, nullptr);
    if (!self)
        return false;
    emit selectionChanging(currentIndex(), index);
    // The reply is judged only after the signal has gone out, so listeners hear of refused changes
    // too. A reply of 1 refuses a click but lets SelectTab go on; -1 refuses both.
    if (!self || (anyReply ? reply != 0 : reply < 0))
        return false;
    return !m_selChangingFilter || m_selChangingFilter(currentIndex(), index);
}

void CTabCtrlPlus::SelChanged(int index)
{
    // The tab and its page change before the owner is told, so a handler that reads currentIndex()
    // finds the new tab.
    setCurrentIndex(index);
    QPointer<CTabCtrlPlus> self(this);
    SendNotify(this, kTabSelChange, nullptr);
    // Sends the index as it is now, which differs from the argument if the notification handler
    // selected yet another tab.
    if (self)
        emit tabSelected(currentIndex());
}

bool CTabCtrlPlus::SelectTab(int index)
{
    // Whether the tab is disabled is not checked here; keyPressEvent picks its target with
    // NextEnabledTab first.
    if (!AskSelChanging(index, false))
        return false;
    SelChanged(index);
    return true;
}

// ---------------------------------------------------------------------------
// Layout

void CTabCtrlPlus::Relayout()
{
    // Many changes in a row cost one layout, done when next needed. SyncPage reads only the cached
    // row height, so it measures no tab width.
    m_dirty = true;
    SyncPage();
    update();
}

int CTabCtrlPlus::AddPage(QWidget* page)
{
    // The stack is created with the first page. It needs an explicit show, because a child added
    // to a parent that is already visible stays hidden otherwise.
    if (!m_pages) {
        m_pages = new QStackedWidget(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_pages->setGeometry(PagesRect());
        m_pages->show();
    }
    // The stack takes the page as its child and so owns it from here on.
    const int index = m_pages->addWidget(page);
    SyncPage();
    updateGeometry();
    return index;
}

QWidget* CTabCtrlPlus::Page(int index) const
{
    return m_pages ? m_pages->widget(index) : nullptr;
}

int CTabCtrlPlus::PageCount() const
{
    return m_pages ? m_pages->count() : 0;
}

int CTabCtrlPlus::CurrentPage() const
{
    return m_pages ? m_pages->currentIndex() : -1;
}

void CTabCtrlPlus::SetPageOfTab(PageOfTab pageOf)
{
    // The function is called at once by SyncPage and again at each Relayout, so whatever it
    // captures must live as long as it is set here.
    m_pageOf = std::move(pageOf);
    SyncPage();
}

void CTabCtrlPlus::SyncPage()
{
    if (!m_pages || m_pages->count() == 0)
        return;
    m_pages->setGeometry(PagesRect());
    // With no current tab the page of tab 0 is shown, so a page function is never given a negative
    // tab.
    const int tab = std::max(m_current, 0);
    int page = m_pageOf ? m_pageOf(tab) : tab;
    // Out-of-range answers are allowed: with three pages, 7 shows page 2 and -1 shows page 0.
    page = std::clamp(page, 0, m_pages->count() - 1);
    if (page != m_pages->currentIndex()) {
        // The focus leaves a page that hides with it for the tabs.
        QWidget* focus = focusWidget();
        // Must be worked out before the switch: afterwards currentWidget() is the new page, and
        // the hidden page no longer holds the focus.
        const bool inPage = focus && m_pages->currentWidget()
                            && m_pages->currentWidget()->isAncestorOf(focus);
        m_pages->setCurrentIndex(page);
        if (inPage && isVisible())
            setFocus(Qt::OtherFocusReason);
    }
}

QWidget* CTabCtrlPlus::FirstPageControl() const
{
    QWidget* page = m_pages ? m_pages->currentWidget() : nullptr;
    if (!page || !page->isVisible())
        return nullptr;
    // The focus chain is a ring through the whole window, so the walk ends on coming back to this
    // control, and the ancestor test leaves out widgets that are not on the shown page. A widget
    // with a focus proxy is passed over, since it would hand the focus elsewhere.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            return w;
    return nullptr;
}

QRect CTabCtrlPlus::PagesRect() const
{
    // In a 200 by 150 control with a row 20 high on top, PageRect starts at y 22 and is 128 high;
    // the pages then get x 2, y 24, width 196 and height 124.
    return PageRect().adjusted(kEdge, kEdge, -kEdge, -kEdge);
}

void CTabCtrlPlus::ForgetWidths()
{
    // The row height and the extra width come from one measurement in RowHeight, so they are reset
    // together.
    m_rowHeight = -1;
    m_tabExtra = -1;
    for (const Tab& tab : m_tabs)
        tab.width = -1;
    m_dirty = true;
}

int CTabCtrlPlus::RowHeight() const
{
    // Returns before measuring, so m_tabExtra is not set while there are no tabs.
    if (m_tabs.empty())
        return 0;
    if (m_rowHeight < 0) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.shape = m_shape;
        // The tallest image or the font, whichever is higher, decides the height of the whole row.
        int contents = fontMetrics().height();
        for (const QPixmap& image : m_images)
            contents = std::max(contents, image.height());
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
        // The contents passed in have no text width, only the style's horizontal space, so the
        // width that comes back is what a tab needs beyond its text.
        const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt,
                                                     QSize(hspace, contents + vspace), this);
        m_rowHeight = size.height();
        m_tabExtra = size.width();
    }
    return m_rowHeight;
}

int CTabCtrlPlus::RowTop() const
{
    return SouthShape(m_shape) ? height() - RowHeight() : 0;
}

int CTabCtrlPlus::ButtonWidth() const
{
    // A row 20 high gives buttons 16 wide; rows of 15 or less, and an empty row, give the minimum
    // of 12.
    return std::max(12, RowHeight() * 4 / 5);
}

int CTabCtrlPlus::RowWidthNeeded() const
{
    // A row that scrolls needs its two buttons; one that shares its width
    // among the tabs needs every tab whole.
    if (m_usesScrollButtons)
        return 2 * ButtonWidth();
    int w = 0;
    // The cap bounds the measuring: past kHintTabs tabs, the rest do not count towards the width.
    for (int i = 0; i < std::min(count(), kHintTabs); ++i)
        w += TabWidth(i);
    return w;
}

int CTabCtrlPlus::TabWidth(int index) const
{
    // The index must be valid; it is not checked here. A text of 40 with an extra of 24, a space
    // of 4 and an image of 16 gives a width of 84.
    const Tab& tab = m_tabs[size_t(index)];
    if (tab.width < 0) {
        RowHeight();  // sets the extra
        int w = fontMetrics().horizontalAdvance(tab.text) + m_tabExtra;
        // An image index outside the list adds no width, in step with DrawItem, which draws no
        // image for it.
        if (tab.image >= 0 && tab.image < m_images.size())
            w += fontMetrics().horizontalAdvance(u' ') + m_images[tab.image].width();
        tab.width = w;
    }
    return tab.width;
}

void CTabCtrlPlus::EnsureLayout() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_rects.clear();
    // Stays empty when the row scrolls; DrawItem then falls back to the full text of the tab.
    m_shownTexts.clear();
    m_buttons = false;
    const int n = count();
    const int w = width();
    const int top = RowTop();
    const int h = RowHeight();
    if (n == 0) {
        m_first = m_lastFirst = 0;
        m_showCurrent = false;
        return;
    }
    if (!m_usesScrollButtons) {
        // Every tab shows; when they do not fit, they shrink in proportion
        // and their texts are cut short.
        m_first = m_lastFirst = 0;
        m_showCurrent = false;
        int64_t total = 0;
        for (int i = 0; i < n; ++i)
            total += TabWidth(i);
        // The least width holds the style's extra and one ellipsis. With very many tabs this floor
        // wins over the proportional share, and the row runs on past the right edge.
        const int least = m_tabExtra + fontMetrics().horizontalAdvance(QStringLiteral("\u2026"));
        int x = 0;
        for (int i = 0; i < n; ++i) {
            int tw = TabWidth(i);
            QString text = m_tabs[size_t(i)].text;
            if (total > w) {
                // A tab of 100 in a row needing 400 but given 300 shrinks to 75. If its text took
                // 76 of the 100, the text now has 76 - 25 = 51. The product is taken in 64 bits so
                // that wide rows do not overflow.
                const int fitted = std::max(least, int(int64_t(tw) * std::max(w, 0) / total));
                if (fitted < tw) {
                    const int room = fontMetrics().horizontalAdvance(text) - (tw - fitted);
                    text = fontMetrics().elidedText(text, m_elideMode, room);
                    tw = fitted;
                }
            }
            m_rects.emplace_back(x, top, tw, h);
            m_shownTexts.push_back(text);
            x += tw;
        }
        return;
    }
    // From the end back to the smallest first tab whose run to the end fits
    // beside the buttons; reaching the first tab within the whole width means
    // everything fits and no buttons show. Stops once past the width.
    const int beside = std::max(0, w - 2 * ButtonWidth());
    // Starting at the last tab keeps it reachable even when it alone is wider than the room. Four
    // tabs of 100 in a width of 300 with buttons of 16 leave 268 beside them: tabs 3 and 2 fit
    // with a sum of 200, tab 1 makes 300 and is too much, so lastFirst is 2.
    int lastFirst = n - 1;
    int64_t sum = 0;
    bool allFit = false;
    for (int i = n - 1; i >= 0; --i) {
        sum += TabWidth(i);
        if (sum > w)
            break;
        if (sum <= beside)
            lastFirst = i;
        if (i == 0)
            allFit = true;
    }
    int room = w;
    if (allFit) {
        m_lastFirst = 0;
    } else {
        m_buttons = true;
        m_lastFirst = lastFirst;
        room = beside;
    }
    // Tabs may have gone or the control may have grown since the last layout, so the old position
    // is first brought back into range.
    m_first = std::clamp(m_first, 0, m_lastFirst);
    if (m_showCurrent && ValidIndex(m_current)) {
        if (m_current < m_first) {
            m_first = m_current;
        } else {
            // Does the current tab end within the room from the first tab on?
            int x = 0;
            int i = m_first;
            // Stops as soon as the room is used up, so a current tab far away does not cause every
            // tab before it to be measured.
            for (; i <= m_current && x <= room; ++i)
                x += TabWidth(i);
            if (x > room) {
                // The first tab from which the run to the current one fits.
                int first = m_current;
                int64_t run = TabWidth(m_current);
                // Walks back from the current tab while the run still fits, which leaves it at the
                // right end of the view. With tabs of 100, a room of 268 and tab 3 current, the
                // view starts at tab 2.
                while (first > 0 && run + TabWidth(first - 1) <= room)
                    run += TabWidth(--first);
                m_first = first;
            }
        }
        m_first = std::clamp(m_first, 0, m_lastFirst);
    }
    // The request is used once; if it stayed set, each later layout would pull the row back to the
    // current tab and undo the user's scrolling.
    m_showCurrent = false;
    int x = 0;
    // The last tab in view may be cut off by the room. Its rectangle keeps the full width, so
    // paintEvent clips it and tabAt tests the button area first.
    for (int i = m_first; i < n && x < room; ++i) {
        const int tw = TabWidth(i);
        m_rects.emplace_back(x, top, tw, h);
        x += tw;
    }
}

QRect CTabCtrlPlus::tabRect(int index) const
{
    EnsureLayout();
    // Entry 0 of m_rects belongs to m_first. This must follow EnsureLayout, which may move
    // m_first.
    const int k = index - m_first;
    if (!ValidIndex(index) || k < 0 || k >= int(m_rects.size()))
        return QRect();
    return m_rects[size_t(k)];
}

int CTabCtrlPlus::tabAt(const QPoint& pos) const
{
    EnsureLayout();
    if (m_buttons && pos.x() >= width() - 2 * ButtonWidth())
        return -1;
    for (size_t k = 0; k < m_rects.size(); ++k)
        if (m_rects[k].contains(pos))
            return m_first + int(k);
    return -1;
}

QRect CTabCtrlPlus::RowRect() const
{
    const int h = RowHeight();
    return h > 0 ? QRect(0, RowTop(), width(), h) : QRect();
}

QRect CTabCtrlPlus::PageRect() const
{
    // The page keeps two pixels of distance from the row; sizeHint and minimumSizeHint add the
    // same 2.
    const int band = RowHeight() + 2;
    return SouthShape(m_shape) ? rect().adjusted(0, 0, 0, -band) : rect().adjusted(0, band, 0, 0);
}

int CTabCtrlPlus::FirstVisibleTab() const
{
    EnsureLayout();
    return m_first;
}

void CTabCtrlPlus::ScrollTabs(int step)
{
    EnsureLayout();
    // EnsureLayout has just used up any request to show the current tab, so scrolling may carry
    // that tab out of view.
    const int first = std::clamp(m_first + step, 0, m_lastFirst);
    if (first == m_first)
        return;
    m_first = first;
    Relayout();
}

QRect CTabCtrlPlus::ScrollButtonRect(int step) const
{
    EnsureLayout();
    if (!m_buttons)
        return QRect();
    const int bw = ButtonWidth();
    // The two buttons sit side by side at the right end: at width 300 with buttons of 16, left
    // starts at 268 and right at 284.
    return QRect(width() - (step < 0 ? 2 : 1) * bw, RowTop(), bw, RowHeight());
}

bool CTabCtrlPlus::CanScroll(int step) const
{
    EnsureLayout();
    if (!m_buttons)
        return false;
    return step < 0 ? m_first > 0 : m_first < m_lastFirst;
}

QSize CTabCtrlPlus::sizeHint() const
{
    // Over pages the page decides the width: a row longer than that scrolls,
    // so that a row of one tab per record never widens the window.
    if (m_pages) {
        // The sum mirrors PagesRect, so that at this height the page gets just its hint: a row of
        // 20 and a page of 80 give 20 + 2 + 80 + 4 = 106. Change the two together.
        const QSize page = m_pages->sizeHint();
        return QSize(std::max(RowWidthNeeded(), page.width() + 2 * kEdge),
                     RowHeight() + 2 + page.height() + 2 * kEdge);
    }
    // The tabs side by side; a long row is measured over its first tabs only,
    // and then needs the scroll buttons.
    int w = 0;
    const int n = std::min(count(), kHintTabs);
    for (int i = 0; i < n; ++i)
        w += TabWidth(i);
    if (count() > n && m_usesScrollButtons)
        w += 2 * ButtonWidth();
    return QSize(w, RowHeight());
}

QSize CTabCtrlPlus::minimumSizeHint() const
{
    const QSize row(m_usesScrollButtons ? 2 * ButtonWidth() : 0, RowHeight());
    if (!m_pages)
        return row;
    const QSize page = m_pages->minimumSizeHint();
    return QSize(std::max(RowWidthNeeded(), page.width() + 2 * kEdge),
                 row.height() + 2 + page.height() + 2 * kEdge);
}

// ---------------------------------------------------------------------------
// Painting

void CTabCtrlPlus::InitTabOption(QStyleOptionTab* option, int index, const QRect& rect) const
{
    option->initFrom(this);
    option->rect = rect;
    option->shape = m_shape;
    option->documentMode = false;
    // initFrom sets the focus flag for the whole widget; it is cleared here so that only the
    // current tab gets it back. A tab's own disabled flag does not enter the option, since
    // DrawItem and DrawItemText draw that look.
    option->state &= ~QStyle::State_HasFocus;
    if (index == m_current) {
        option->state |= QStyle::State_Selected;
        if (hasFocus())
            option->state |= QStyle::State_HasFocus;
    }
    if (count() == 1)
        option->position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        option->position = QStyleOptionTab::Beginning;
    else if (index == count() - 1)
        option->position = QStyleOptionTab::End;
    else
        option->position = QStyleOptionTab::Middle;
    // The test for a current tab matters in the next branch: with m_current at -1, tab 0 would
    // equal m_current + 1 and pass for the neighbour of a selected tab.
    if (m_current >= 0 && index == m_current - 1)
        option->selectedPosition = QStyleOptionTab::NextIsSelected;
    else if (m_current >= 0 && index == m_current + 1)
        option->selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else
        option->selectedPosition = QStyleOptionTab::NotAdjacent;
}

void CTabCtrlPlus::DrawItem(QPainter& painter, int index, const QRect& tabRect)
{
    const int k = index - m_first;
    const QString text = k >= 0 && k < int(m_shownTexts.size()) ? m_shownTexts[size_t(k)]
                                                                 : tabText(index);
    const int image = GetItemImage(index);
    const bool disabled = IsTabDisabled(index);
    const QPalette& pal = palette();
    // The style's border stays visible on the right.
    QRect r = tabRect.adjusted(kEdge, kEdge, -kEdge, 0);
    if (index == currentIndex()) {
        if (disabled) {
            painter.fillRect(r, pal.color(QPalette::Base));
        } else {
            painter.fillRect(QRect(r.left(), r.top(), r.width(), kBandHeight),
                             pal.color(QPalette::Highlight));
            // The rest of the tab starts below the band, so the fill does not cover it and the
            // text is centred in what remains.
            r.setTop(r.top() + kBandHeight);
            painter.fillRect(r, pal.color(QPalette::Button));
        }
    } else {
        painter.fillRect(r, pal.color(QPalette::Base));
    }
    if (!m_images.isEmpty() && image >= 0 && image < m_images.size()) {
        // The space before the image and the image's own width are the amounts TabWidth added, so
        // the text keeps the room measured for it.
        r.setLeft(r.left() + fontMetrics().horizontalAdvance(u' '));
        painter.drawPixmap(r.topLeft(), m_images[image]);
        r.setLeft(r.left() + m_images[image].width());
    }
    DrawItemText(painter, r, text, disabled);
}

void CTabCtrlPlus::DrawItemText(QPainter& painter, QRect rect, const QString& text, bool disabled)
{
    const QPalette& pal = palette();
    painter.setFont(font());
    // For a disabled tab this pass is the light shade that shows from under the grey text drawn
    // next.
    painter.setPen(disabled ? pal.color(QPalette::Light) : pal.color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    if (disabled) {
        // Again one pixel up and left in grey: an embossed look.
        rect.translate(-1, -1);
        painter.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void CTabCtrlPlus::DrawScrollButton(QPainter& painter, int step) const
{
    const QRect r = ScrollButtonRect(step);
    // At either end of the row, the button pointing that way is drawn disabled though the control
    // is enabled.
    const bool enabled = isEnabled() && CanScroll(step);
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.state.setFlag(QStyle::State_Enabled, enabled);
    opt.state |= m_pressedButton == step && enabled ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &painter, this);
    // The arrow: a triangle pointing the way the row scrolls, centred.
    const int size = std::max(3, std::min(r.width(), r.height()) / 4);
    const QPoint c = r.center();
    // A button of 16 by 20 gives a size of 4, so the tip lies 2 beyond the centre, the base 2
    // behind it, and the base corners 4 above and below.
    const int tip = step < 0 ? c.x() - size / 2 : c.x() + size / 2;
    const int base = step < 0 ? tip + size : tip - size;
    const QPolygon arrow(
        {QPoint(tip, c.y()), QPoint(base, c.y() - size), QPoint(base, c.y() + size)});
    const QColor colour = palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                          QPalette::ButtonText);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    painter.setBrush(colour);
    painter.drawPolygon(arrow);
    painter.restore();
}

void CTabCtrlPlus::paintEvent(QPaintEvent*)
{
    // Must come first, because m_rects, m_first and m_buttons are read directly below.
    EnsureLayout();
    QStylePainter p(this);
    const QRect row = RowRect();
    const bool south = SouthShape(m_shape);
    // The page beside the tabs.
    QRect band;
    for (const QRect& r : m_rects)
        band |= r;
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = south ? rect().adjusted(0, 0, 0, -row.height())
                       : rect().adjusted(0, row.height(), 0, 0);
    frame.shape = m_shape;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarRect = band;
    frame.tabBarSize = band.size();
    // Empty when no tab is current or the current one is scrolled out of view.
    frame.selectedTabRect = tabRect(m_current);
    if (frame.rect.isValid())
        p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    // The tabs in view, cut off before the scroll buttons. Some styles paint
    // the current tab's shape into the page by a pixel.
    QRect area = row.adjusted(0, south ? -1 : 0, 0, south ? 0 : 1);
    // The right edge of a QRect is inclusive: at width 300 with buttons of 16 it becomes 267, the
    // last pixel before the left button at 268.
    if (m_buttons)
        area.setRight(width() - 2 * ButtonWidth() - 1);
    for (size_t k = 0; k < m_rects.size(); ++k) {
        const int i = m_first + int(k);
        const QRect& r = m_rects[k];
        QStyleOptionTab opt;
        InitTabOption(&opt, i, r);
        p.save();
        // Save and restore around each tab keep this clip, and any painter state a DrawItem
        // override changes, from reaching the next tab or the buttons.
        p.setClipRect(r.adjusted(0, south ? -1 : 0, 0, south ? 0 : 1) & area);
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        // Comes after the style's shape, because its fill lies over the inside of that shape.
        DrawItem(p, i, r);
        if (i == m_current && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = r.adjusted(kEdge + 2, kEdge + kBandHeight + 1, -kEdge - 2, -2);
            focus.backgroundColor = palette().color(QPalette::Button);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
        p.restore();
    }
    if (m_buttons) {
        DrawScrollButton(p, -1);
        DrawScrollButton(p, 1);
    }
}

// ---------------------------------------------------------------------------
// Mouse and keys

void CTabCtrlPlus::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint pos = event->position().toPoint();
    for (int step : {-1, 1}) {
        if (ScrollButtonRect(step).contains(pos)) {
            // A button with nothing left to scroll still swallows the click, so a tab lying partly
            // under it is not selected.
            if (CanScroll(step)) {
                m_pressedButton = step;
                // The first step happens at once on the press; the timer only adds the repeats.
                ScrollTabs(step);
                m_repeat->start(kFirstRepeat);
            }
            update();
            return;
        }
    }
    ClickTab(tabAt(pos));
}

void CTabCtrlPlus::ClickTab(int index)
{
    if (!ValidIndex(index) || index == currentIndex())
        return;
    // A disabled tab refuses the change before the owner hears of it.
    if (IsTabDisabled(index) || !isEnabled())
        return;
    // Nothing may be touched after a refusal, since false can also mean that a handler deleted the
    // control.
    if (!AskSelChanging(index, true))
        return;
    SelChanged(index);
}

void CTabCtrlPlus::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton != 0 && event->button() == Qt::LeftButton) {
        m_pressedButton = 0;
        m_repeat->stop();
        update();
    }
    event->accept();
}

void CTabCtrlPlus::OnRepeat()
{
    // Reaching the end of the row releases the button by itself, so it is drawn raised while the
    // mouse is still down.
    if (m_pressedButton == 0 || !CanScroll(m_pressedButton)) {
        m_pressedButton = 0;
        update();
        return;
    }
    ScrollTabs(m_pressedButton);
    // Rearmed after each step: a held button scrolls on the press, then about 400, 460 and 520 ms
    // later, until it is released or the row ends.
    m_repeat->start(kRepeat);
}

void CTabCtrlPlus::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+PgDown (Ctrl+Shift+Tab, Ctrl+PgUp back) switch tabs
    // from anywhere on the pages, round the row, as a tab widget does.
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier);
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown))
        step = (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
    else if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp))
        step = -1;
    if (step != 0 && count() > 0) {
        // If no enabled tab lies ahead, the search starts again from outside the other end: with
        // tab 3 of four current, step 1 looks on from -1 and finds tab 0 if that is enabled.
        int next = NextEnabledTab(currentIndex(), step);
        if (next < 0)
            next = NextEnabledTab(step > 0 ? -1 : count(), step);
        // Read before SelectTab, because SyncPage may move the focus from the page being hidden to
        // the row, and the keys would then seem to come from the row.
        const bool fromRow = hasFocus();
        if (next >= 0 && next != currentIndex() && SelectTab(next) && !fromRow) {
            // The keys were pressed on a page: the focus goes on to the new
            // page's first control, where the next Ctrl+Tab works again.
            if (QWidget* first = FirstPageControl())
                first->setFocus(Qt::TabFocusReason);
        }
        event->accept();
        return;
    }
    // The arrows move along the row only while the row has the focus; a
    // control of a page passes on the arrows it does not use.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Unlike Ctrl+Tab, the arrows stop at the ends of the row.
        const int next = NextEnabledTab(currentIndex(), event->key() == Qt::Key_Left ? -1 : 1);
        if (next >= 0)
            SelectTab(next);
        event->accept();
        return;
    }
    event->ignore();
}

void CTabCtrlPlus::wheelEvent(QWheelEvent* event)
{
    // The wheel does not switch tabs.
    event->ignore();
}

void CTabCtrlPlus::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Every measure depends on the font and the style, so a plain Relayout, which keeps cached
        // widths, would not be enough.
        ForgetWidths();
        updateGeometry();
        update();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled()) {
            // A disabled widget gets no mouse events, so the release that would stop the repeating
            // may not arrive.
            m_pressedButton = 0;
            m_repeat->stop();
        }
        update();
        break;
    default:
        break;
    }
}

bool CTabCtrlPlus::event(QEvent* event)
{
    // A page's layout changed what it needs: the layout around the control
    // hears it.
    if (event->type() == QEvent::LayoutRequest && m_pages)
        updateGeometry();
    return QWidget::event(event);
}

void CTabCtrlPlus::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes which tabs fit and whether buttons show, and a row at the bottom moves
    // with the height. Measured tab widths stay valid.
    m_dirty = true;
    if (m_pages)
        m_pages->setGeometry(PagesRect());
}
