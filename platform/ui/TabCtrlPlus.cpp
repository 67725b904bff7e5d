#include "platform/ui/TabCtrlPlus.h"

#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

namespace {

constexpr int kEdge = 2;       // width of a three-dimensional edge
constexpr int kBandHeight = 4; // coloured band on the selected tab

struct TabData
{
    intptr_t data = 0;
    int image = -1;
};

const bool kRegistered = [] {
    RegisterControlClass(QStringLiteral("CTabCtrlPlus"),
                         [](QWidget* parent) -> QWidget* { return new CTabCtrlPlus(parent); });
    return true;
}();

}  // namespace

CTabCtrlPlus::CTabCtrlPlus(QWidget* parent) : QTabBar(parent)
{
    (void)kRegistered;
    setFocusPolicy(Qt::StrongFocus);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setDrawBase(false);
}

int CTabCtrlPlus::InsertItem(int index, const QString& text, intptr_t data, int image)
{
    const int i = insertTab(index, text);
    setTabData(i, QVariant::fromValue(TabData{data, image}));
    return i;
}

intptr_t CTabCtrlPlus::GetItemData(int index) const
{
    return tabData(index).value<TabData>().data;
}

void CTabCtrlPlus::SetItemData(int index, intptr_t data)
{
    if (index < 0 || index >= count())
        return;
    TabData d = tabData(index).value<TabData>();
    d.data = data;
    setTabData(index, QVariant::fromValue(d));
}

int CTabCtrlPlus::GetItemImage(int index) const
{
    const QVariant v = tabData(index);
    return v.isValid() ? v.value<TabData>().image : -1;
}

void CTabCtrlPlus::DeleteAllItems()
{
    while (count() > 0)
        removeTab(count() - 1);
}

void CTabCtrlPlus::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    updateGeometry();
    update();
}

void CTabCtrlPlus::SetTabDisabled(int index, bool disabled)
{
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

int CTabCtrlPlus::NextEnabledTab(int from, int step) const
{
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (!IsTabDisabled(i))
            return i;
    return -1;
}

bool CTabCtrlPlus::AskSelChanging(int index, bool anyReply)
{
    QPointer<CTabCtrlPlus> self(this);
    const intptr_t reply = SendNotify(this, kTabSelChanging, nullptr);
    if (!self)
        return false;
    emit selectionChanging(currentIndex(), index);
    if (!self || (anyReply ? reply != 0 : reply < 0))
        return false;
    return !m_selChangingFilter || m_selChangingFilter(currentIndex(), index);
}

void CTabCtrlPlus::SelChanged(int index)
{
    setCurrentIndex(index);
    QPointer<CTabCtrlPlus> self(this);
    SendNotify(this, kTabSelChange, nullptr);
    if (self)
        emit tabSelected(currentIndex());
}

bool CTabCtrlPlus::SelectTab(int index)
{
    if (!AskSelChanging(index, false))
        return false;
    SelChanged(index);
    return true;
}

QSize CTabCtrlPlus::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    const int image = GetItemImage(index);
    if (image >= 0 && image < m_images.size())
        size.rwidth() += fontMetrics().horizontalAdvance(u' ') + m_images[image].width();
    return size;
}

void CTabCtrlPlus::DrawItem(QPainter& painter, int index, const QRect& tabRect)
{
    const QString text = tabText(index);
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
            r.setTop(r.top() + kBandHeight);
            painter.fillRect(r, pal.color(QPalette::Button));
        }
    } else {
        painter.fillRect(r, pal.color(QPalette::Base));
    }
    if (!m_images.isEmpty() && image >= 0 && image < m_images.size()) {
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
    painter.setPen(disabled ? pal.color(QPalette::Light) : pal.color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    if (disabled) {
        // Again one pixel up and left in grey: an embossed look.
        rect.translate(-1, -1);
        painter.setPen(pal.color(QPalette::Disabled, QPalette::Text));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void CTabCtrlPlus::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    // The page below the tabs.
    QRect band;
    for (int i = 0; i < count(); ++i)
        band |= tabRect(i);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, band.bottom() + 1, 0, 0);
    frame.shape = shape();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarRect = band;
    frame.tabBarSize = band.size();
    frame.selectedTabRect = tabRect(currentIndex());
    if (frame.rect.isValid())
        p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
    for (int i = 0; i < count(); ++i) {
        const QRect r = tabRect(i);
        if (!r.isValid() || !r.intersects(rect()))
            continue;
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        opt.text.clear();
        // Some styles paint the current tab's shape down into the page.
        p.save();
        p.setClipRect(r.adjusted(0, 0, 0, 1));
        p.drawControl(QStyle::CE_TabBarTabShape, opt);
        p.restore();
        DrawItem(p, i, r);
    }
}

void CTabCtrlPlus::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QTabBar::mousePressEvent(event);
        return;
    }
    event->accept();
    const int index = tabAt(event->position().toPoint());
    if (index < 0 || index == currentIndex())
        return;
    // A disabled tab refuses the change before the owner hears of it.
    if (IsTabDisabled(index))
        return;
    if (!AskSelChanging(index, true))
        return;
    SelChanged(index);
}

void CTabCtrlPlus::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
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
    QTabBar::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
