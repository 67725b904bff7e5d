/*
 * Two stacked arrow buttons turn each click, and each auto-repeated click while an arrow is held,
 * into a kDeltaPos notification; the control keeps no value of its own.
 */
#include "platform/ui/UpDownCtrl.h"

#include "platform/ui/DialogResource.h"

#include <QToolButton>

namespace {

const bool kRegistered = [] {
    RegisterControlClass(QStringLiteral("CUpDownCtrl"),
                         [](QWidget* parent) -> QWidget* { return new CUpDownCtrl(parent); });
    return true;
}();

}  // namespace

CUpDownCtrl::CUpDownCtrl(QWidget* parent) : QWidget(parent)
{
    (void)kRegistered;
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was, for instance in the edit
        // beside it.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Press(true); });
    connect(m_down, &QToolButton::clicked, this, [this] { Press(false); });
    resize(18, 24);
}

void CUpDownCtrl::Press(bool up)
{
    if (!isEnabled())
        return;
    NMUPDOWN n;
    n.iDelta = up ? -1 : 1;
    SendNotify(this, kDeltaPos, &n.hdr);
}

void CUpDownCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height() / 2;
    m_up->setGeometry(0, 0, width(), h);
    // The lower arrow takes the odd pixel: height 25 gives 12 above and 13 below.
    m_down->setGeometry(0, h, width(), height() - h);
}
