#include "app/MainFrm.h"

#include "app/AppLooks.h"
#include "app/TAVRO3Doc.h"
#include "app/TAVRO3View.h"
#include "platform/Profile.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/Resources.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>

CMainFrame::CMainFrame(CTAVRO3Doc* document)
{
    auto* app = dynamic_cast<CAppLookState*>(AfxGetApp());
    if (app)
        app->m_nAppLook = GetProfileInt(QString::fromUtf16(kWorkspaceSection),
                                        QString::fromUtf16(kApplicationLookEntry),
                                        Res::ID_VIEW_APPLOOK_VS_2008);

    const auto menu = Res::MainMenu();
    BuildMenuBar(this, menuBar(), menu.data(), int(menu.size()));
    // The looks carry a radio mark; a look without an item leaves none marked.
    auto* looks = new QActionGroup(this);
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

    CreateStatusPanes({QStringLiteral("SPP"), QStringLiteral("KNB"), QStringLiteral("TRT"),
                       QStringLiteral("STAND")});

    m_switcher = new CTAVRO3View(this);
    setCentralWidget(m_switcher);
    document->AddView(m_switcher);
    SetActiveView(m_switcher);

    setMinimumSize(640, 500);
    setWindowIcon(Res::ProgramIcon());
    if (app)
        OnApplicationLook(app->m_nAppLook);
}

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

bool CMainFrame::DestroyWindow()
{
    SaveWindowPosition(this, QString::fromUtf16(kScreenSection),
                       QString::fromUtf16(kWindowPositionEntry));
    return true;
}

bool CMainFrame::OnCmdMsg(int id)
{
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
        cmdUI->SetRadio(app && app->m_nAppLook == id);
        return true;
    }
    return CFrameWnd::OnUpdateCmdUI(cmdUI);
}
