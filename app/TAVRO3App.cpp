/*
 * Starts the program and answers its application-wide commands. InitInstance sets names and
 * settings, registers how a document and its frame are made, lets the command line open the first
 * document and then shows the frame. The parts handed to the constructor are passed on only when
 * those factories run.
 */
#include "app/TAVRO3App.h"

#include "app/AboutDlg.h"
#include "app/MainFrm.h"
#include "app/TAVRO3Doc.h"
#include "platform/ui/WindowPlacement.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QDateTime>
#include <cstdlib>

CTAVRO3App::CTAVRO3App(const QStringList& arguments, CProgramParts parts)
    : CWinApp(QStringLiteral("TAVRO-3")), m_arguments(arguments), m_parts(std::move(parts))
{
}

CMainFrame* CTAVRO3App::GetMainFrame() const
{
    // The cast relies on the frame factory in InitInstance, which makes a CMainFrame.
    return static_cast<CMainFrame*>(m_pMainWnd);
}

CTAVRO3Doc* CTAVRO3App::GetDocument() const
{
    return static_cast<CTAVRO3Doc*>(CWinApp::GetDocument());
}

bool CTAVRO3App::InitInstance()
{
    std::srand(unsigned(QDateTime::currentSecsSinceEpoch()));
    QApplication::setApplicationName(m_pszAppName);
    QApplication::setOrganizationName(QStringLiteral("TAVRO- ORVA Fenwold"));
    QApplication::setWindowIcon(Res::ProgramIcon());
    LoadStdProfileSettings(6);
    // Must come before ProcessShellCommand, which needs the factories. They capture this and read
    // m_parts when called, so the application object has to outlive their use.
    SetDocTemplate(Res::LoadString(Res::IDR_MAINFRAME),
                   [this] { return new CTAVRO3Doc(m_parts.registryDialog); },
                   [this](CDocument* doc) {
                       return new CMainFrame(static_cast<CTAVRO3Doc*>(doc), m_parts.moduleViews);
                   });
    if (!ProcessShellCommand(m_arguments))
        return false;
    // Shown only now, when the command line was handled and the frame exists; a false above ends
    // the start without a window.
    GetMainFrame()->ShowRestored();
    return true;
}

int CTAVRO3App::ExitInstance()
{
    return 0;
}

void CTAVRO3App::OnAppAbout()
{
    CAboutDlg about(m_pMainWnd);
    about.DoModal();
}

bool CTAVRO3App::OnCmdMsg(int id)
{
    switch (id) {
    case ID::APP_ABOUT:
        OnAppAbout();
        return true;
    case Res::ID_HELP_WEB_SITE:
        OpenWebSite();
        return true;
    // Commands not named here go on to the base class.
    default:
        return CWinApp::OnCmdMsg(id);
    }
}
