#pragma once
// Up-down arrows beside an edit or list: each press tells the owner which
// arrow was pressed (kDeltaPos with the NMUPDOWN record); the owner changes
// the value itself. As on the platform this stands in for, the up arrow
// carries a delta of -1 and the down arrow +1.

#include "platform/ui/Notify.h"

#include <QWidget>

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

class QToolButton;

class CUpDownCtrl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDeltaPos = -722;

    explicit CUpDownCtrl(QWidget* parent = nullptr);

    // Presses an arrow: up true gives delta -1.
    void Press(bool up);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
