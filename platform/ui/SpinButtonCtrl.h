#pragma once
// Up-down buttons: each click tells the owner kDeltaPos with an NMUPDOWN
// record, delta -1 for the up arrow and 1 for the down arrow, and then emits
// deltaPos with the same delta.

#include "platform/ui/Notify.h"

#include <QWidget>

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class CSpinButtonCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDeltaPos = -722;
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);
    // One step as the arrows make it.
    void Step(int delta);

signals:
    // After kDeltaPos: -1 for the up arrow, 1 for the down arrow.
    void deltaPos(int delta);
};
