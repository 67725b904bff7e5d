/*
 * Stores a window's place as four numbers in one profile entry and puts it back, moved and shrunk
 * to fit a screen.
 */
#include "app/FramePlacement.h"

#include "platform/IniFile.h"
#include "platform/Profile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

bool SaveFramePlacement(QWidget* window, const QString& section, const QString& entry)
{
    // Nothing is written in these states, so the entry keeps the last normal rectangle.
    if (!window || window->isMinimized() || window->isMaximized())
        return false;
    // The corner includes the window's frame but the size does not, because move() and resize()
    // take them that way. A window at 100,50 with an 800 by 600 inside is stored as
    // "100,50,900,650".
    const QPoint tl = window->frameGeometry().topLeft();
    const QSize size = window->size();
    return WriteProfileString(section, entry,
                              QStringLiteral("%1,%2,%3,%4")
                                  .arg(tl.x())
                                  .arg(tl.y())
                                  .arg(tl.x() + size.width())
                                  .arg(tl.y() + size.height()));
}

void RestoreFramePlacement(QWidget* window, const QString& section, const QString& entry)
{
    if (!window)
        return;
    QList<int> v;
    SplitToIntArray(GetProfileString(section, entry), QStringLiteral(","), true, &v);
    if (v.size() < 4) {
        window->resize(window->minimumSize());
        return;
    }
    // QRect's second corner is inclusive, hence the minus one: 100 to 899 is again 800 wide.
    QRect r(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
    // screenAt gives null when the centre lies on no screen, for instance after a monitor was
    // removed.
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect work = screen->availableGeometry();
        // The size is cut before the position, since clamp needs its lower bound not above its
        // upper one. On a work area from 0 to 1919 a width of 800 allows a left edge from 0 to
        // 1120.
        r.setWidth(std::min(r.width(), work.width()));
        r.setHeight(std::min(r.height(), work.height()));
        r.moveLeft(std::clamp(r.left(), work.left(), work.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), work.top(), work.bottom() + 1 - r.height()));
    }
    window->resize(r.size());
    window->move(r.topLeft());
}
