/*
 * Shows message boxes with QMessageBox, translating the Msg flags into an icon and buttons and the
 * pressed button back into a Msg id. Show runs the box modally and returns only once it is
 * answered, with CArrowCursorForBox covering any wait cursor meanwhile.
 */
#include "platform/ui/QtMessages.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"

#include <QApplication>
#include <QMessageBox>

CArrowCursorForBox::CArrowCursorForBox()
{
    if (QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Remembers that this object pushed a cursor, so that the destructor pops its own arrow
        // and never a wait cursor set by someone else.
        m_pushed = true;
    }
}

CArrowCursorForBox::~CArrowCursorForBox()
{
    if (m_pushed)
        QApplication::restoreOverrideCursor();
}

QWidget* QtMessages::DefaultParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return AfxGetMainWnd();
}

int QtMessages::Show(QWidget* parent, const QString& text, const QString& caption, int flags)
{
    // Centred on its window: the caller's, the active one, else the main frame.
    QMessageBox box(parent ? parent : DefaultParent());
    box.setWindowTitle(caption);
    box.setText(text);
    // The flags hold two separate choices: the second hex digit picks the icon, the lowest one the
    // buttons. An unknown icon value leaves the box without one, an unknown button value gives Ok
    // alone.
    switch (flags & 0xF0) {
    case Msg::IconError: box.setIcon(QMessageBox::Critical); break;
    case Msg::IconQuestion: box.setIcon(QMessageBox::Question); break;
    case Msg::IconWarning: box.setIcon(QMessageBox::Warning); break;
    case Msg::IconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0xF) {
    case Msg::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Msg::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Msg::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    CArrowCursorForBox arrow;
    switch (box.exec()) {
    case QMessageBox::Yes: return Msg::IdYes;
    case QMessageBox::No: return Msg::IdNo;
    case QMessageBox::Cancel: return Msg::IdCancel;
    default: return Msg::IdOk;
    }
}
