/*
 * Builds the frame around the module switcher and keeps its look, least size and place on screen.
 * The constructor reads the stored look, makes menu, toolbar, keys and panes, joins the switcher
 * to the document and applies the look last. Look commands then come in through OnCmdMsg and go to
 * OnApplicationLook, which updates the application object, Qt and the profile together.
 * ShowRestored and DestroyWindow are the two ends of the stored position.
 */
#include "app/MainFrm.h"

#include "app/AppLooks.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3View.h"
#include "platform/Profile.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/AppForms.h"
#include "resources/Resources.h"

#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QMenuBar>
#include <QToolBar>

CMainFrame::CMainFrame(CTAVRO3Doc* document, ModuleViewFactory moduleViews)
{
    // The application object carries the look state as a second base class, so this is a cast
    // across. It gives null for an application without that state, and the frame then works
    // without a stored look.
    auto* app = dynamic_cast<CAppLookState*>(AfxGetApp());
    if (app)
        app->m_nAppLook = GetProfileInt(QString::fromUtf16(kWorkspaceSection),
                                        QString::fromUtf16(kApplicationLookEntry),
                                        Res::ID_VIEW_APPLOOK_VS_2008);

    const auto menu = Res::MainMenu();
    BuildMenuBar(this, menuBar(), menu.data(), int(menu.size()));
    // The looks carry a radio mark; a look without an item leaves none marked.
    auto* looks = new QActionGroup(this);
    // Allows one checked action or none. Plain exclusion would not let the last mark be taken
    // away.
    looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int id = Res::ID_VIEW_APPLOOK_WIN_2000; id <= Res::ID_VIEW_APPLOOK_OFF_2007_AQUA; ++id)
        if (QAction* a = FindCommandAction(id)) {
            a->setCheckable(true);
            looks->addAction(a);
        }

    m_toolBarResource = (!app || app->m_bHiColorIcons) ? Res::IDR_MAINFRAME_256 : Res::IDR_MAINFRAME;
    m_toolBar = addToolBar(Res::LoadString(Res::IDS_TOOLBAR_STANDARD));
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    m_toolBar->setIconSize(QSize(16, 16));
    const auto buttons = Res::Toolbar(m_toolBarResource);
    BuildToolBar(this, m_toolBar, buttons.data(), int(buttons.size()));

    const auto keys = Res::MainAccelerators();
    ApplyAccelerators(this, keys.data(), int(keys.size()));

    // The order counts: the document's SetModified addresses these panes by number, SPP as 1, KNB
    // as 2, TRT as 3 and STAND as 4.
    CreateStatusPanes({QStringLiteral("SPP"), QStringLiteral("KNB"), QStringLiteral("TRT"),
                       QStringLiteral("STAND")});

    m_switcher = new CTAVRO3View(std::move(moduleViews), this);
    setCentralWidget(m_switcher);
    // From here the document can find this frame, as its GetFrame goes through the windows of its
    // views.
    document->AddView(m_switcher);
    SetActiveView(m_switcher);

    KeepMinimumSize();
    setWindowIcon(Res::ProgramIcon());
    // Also writes the look back to the profile, so a first start stores the default.
    if (app)
        OnApplicationLook(app->m_nAppLook);
}

// Keeps the id as it was asked for, even when ApplyApplicationLook shows a fallback for it, so the
// menu mark and the next start follow the command and not the colours.
void CMainFrame::OnApplicationLook(int id)
{
    CWaitCursor wait;
    if (auto* app = dynamic_cast<CAppLookState*>(AfxGetApp()))
        app->m_nAppLook = id;
    ApplyApplicationLook(id);
    update();
    WriteProfileInt(QString::fromUtf16(kWorkspaceSection),
                    QString::fromUtf16(kApplicationLookEntry), id);
}

namespace {

// The least size of the frame, unless the screen is smaller.
constexpr QSize kLeastSize(640, 500);

}  // namespace

// Takes the larger value in each direction, then cuts to the screen. A need of 900 by 400 gives
// 900 by 500, and with room for only 800 by 480 it ends as 800 by 480.
void CMainFrame::KeepMinimumSize()
{
    // What the bars and the module view need when that is more, within the
    // screen: a view that needs more than the screen has scrolls.
    QSize least = kLeastSize;
    if (layout())
        least = least.expandedTo(layout()->totalMinimumSize());
    if (const QSize room = WindowRoom(screen()); room.isValid())
        least = least.boundedTo(room);
    // An unchanged value is not set again, because event() comes back here on every layout
    // request.
    if (least != minimumSize())
        setMinimumSize(least);
}

bool CMainFrame::event(QEvent* event)
{
    // The base class handles the request first; the minimum is read from the layout afterwards.
    const bool handled = CFrameWnd::event(event);
    if (event->type() == QEvent::LayoutRequest)
        KeepMinimumSize();
    return handled;
}

// Has to run before the frame is shown at its first place, and changes the frame's minimum size on
// the way. Without a screen the rectangle is simply the wanted size at 0,0.
QRect CMainFrame::FirstRunRect()
{
    // The size the bars, the switcher and its module view ask for.
    if (layout())
        layout()->activate();
    KeepMinimumSize();
    const QSize wanted = sizeHint().expandedTo(minimumSize());
    const QScreen* on = screen();
    const QRect area = on ? on->availableGeometry() : QRect(QPoint(0, 0), wanted);
    // The minimum is applied last and so wins over the room on the screen.
    const QSize size = wanted.boundedTo(on ? WindowRoom(on) : wanted).expandedTo(minimumSize());
    // Half of the space left over goes on either side: 1000 by 700 in a work area of 1920 by 1040
    // starts 460 from its left and 170 from its top.
    return QRect(area.left() + (area.width() - size.width()) / 2,
                 area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

void CMainFrame::ShowRestored()
{
    const QString section = QString::fromUtf16(kScreenSection);
    const QString entry = QString::fromUtf16(kWindowPositionEntry);
    // An empty position entry is what counts as a first run.
    if (GetProfileString(section, entry).isEmpty()) {
        const QRect first = FirstRunRect();
        move(first.topLeft());
        resize(first.size());
    } else {
        RestoreWindowPosition(this, section, entry, true);
    }
    // The normal rectangle is set before this, so a maximised frame has a place to go back to.
    if (GetProfileInt(section, QString::fromUtf16(kWindowMaximizedEntry), 0) != 0)
        showMaximized();
    else
        show();
}

bool CMainFrame::DestroyWindow()
{
    const QString section = QString::fromUtf16(kScreenSection);
    // A maximised frame keeps the normal rectangle stored before.
    SaveWindowPosition(this, section, QString::fromUtf16(kWindowPositionEntry));
    // Written as 0 too, otherwise a 1 from an earlier run would open the frame maximised again.
    WriteProfileInt(section, QString::fromUtf16(kWindowMaximizedEntry),
                    windowState().testFlag(Qt::WindowMaximized) ? 1 : 0);
    return true;
}

bool CMainFrame::OnCmdMsg(int id)
{
    // Takes the look ids as one unbroken range, so no other command may get a number inside it.
    if (id >= Res::ID_VIEW_APPLOOK_WIN_2000 && id <= Res::ID_VIEW_APPLOOK_WINDOWS_7) {
        OnApplicationLook(id);
        return true;
    }
    return CFrameWnd::OnCmdMsg(id);
}

bool CMainFrame::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    const int id = cmdUI->m_nID;
    if (id >= Res::ID_VIEW_APPLOOK_WIN_2000 && id <= Res::ID_VIEW_APPLOOK_WINDOWS_7) {
        auto* app = dynamic_cast<CAppLookState*>(AfxGetApp());
        // Compares with the application's look, so without that state no item is marked.
        cmdUI->SetRadio(app && app->m_nAppLook == id);
        return true;
    }
    return CFrameWnd::OnUpdateCmdUI(cmdUI);
}
