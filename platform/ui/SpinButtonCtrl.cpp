/*
 * Stacks an up and a down arrow that share one path: a click, or a repeat while the button is
 * held, calls Step, which notifies the owner first and emits deltaPos after it.
 */
#include "platform/ui/SpinButtonCtrl.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

CSpinButtonCtrl::CSpinButtonCtrl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {-1, 1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrow->setObjectName(delta < 0 ? QStringLiteral("up") : QStringLiteral("down"));
        arrow->setAccessibleName(delta < 0 ? QObject::tr("Up") : QObject::tr("Down"));
        // The arrows are no Tab stops: Up and Down step the field beside them.
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::clicked, this, [this, delta] { Step(delta); });
        layout->addWidget(arrow);
    }
}

void CSpinButtonCtrl::Step(int delta)
{
    NMUPDOWN n;
    n.iDelta = delta;
    // The owner's handler may delete this control, so the signal is sent only if it still exists.
    // The owner's reply is not used.
    QPointer<CSpinButtonCtrl> self(this);
    SendNotify(this, kDeltaPos, &n.hdr);
    if (self)
        emit deltaPos(delta);
}
