/*
 * Lays a top-level window over a cell and paints its text there on one line. Show measures with
 * the same font and blanks that paintEvent draws with, so the two must change together.
 */
#include "grid/TitleTip.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

CTitleTip::CTitleTip(QWidget* grid)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pParentWnd(grid)
{
    // The pointer goes on to the grid underneath, which hides the tip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void CTitleTip::Show(const QRect& titleRect, const QString& text, const QRect& hoverRect,
                     const QFont* font)
{
    if (titleRect.isEmpty() || isVisible() || !QApplication::focusWidget() || !m_pParentWnd)
        return;
    m_rectHover = hoverRect;
    m_text = text;
    m_font = font ? *font : m_pParentWnd->font();
    const QFontMetrics fm(m_font);
    // The 2 is a pixel of frame on each side, which paintEvent leaves out of the text's rectangle.
    const int width = fm.horizontalAdvance(QLatin1Char(' ') + text + QLatin1Char(' ')) + 2;
    if (width <= titleRect.width())
        return;
    // The rectangle counts from the viewport, which in a scroll area is not the grid widget
    // itself.
    QWidget* area = m_pParentWnd;
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(m_pParentWnd))
        area = scroll->viewport();
    setGeometry(QRect(area->mapToGlobal(titleRect.topLeft()), QSize(width, titleRect.height())));
    show();
    raise();
}

void CTitleTip::Hide()
{
    if (isVisible())
        hide();
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::WindowText));
    // A one pixel pen also draws just right of and below the rectangle, so it is made one smaller
    // to stay visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(m_font);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QLatin1Char(' ') + m_text);
}
