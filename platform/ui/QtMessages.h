#pragma once
// The real message boxes (QMessageBox).

#include "platform/Messages.h"

// While alive, the mouse shows the plain arrow even under a wait cursor, so a
// box that waits for the user does not look busy.
class CArrowCursorForBox
{
public:
    CArrowCursorForBox();
    ~CArrowCursorForBox();
    CArrowCursorForBox(const CArrowCursorForBox&) = delete;
    CArrowCursorForBox& operator=(const CArrowCursorForBox&) = delete;

private:
    bool m_pushed = false;
};

class QtMessages : public IMessages
{
public:
    int Show(QWidget* parent, const QString& text, const QString& caption, int flags) override;
    // The window a box without a parent of its own is centred on: the active
    // window, else the main frame (null before there is one).
    static QWidget* DefaultParent();
};
