#include "app/AboutDlg.h"

#include "platform/Version.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "resources/Resources.h"

void OpenWebSite()
{
    Shell()->Open(Res::LoadString(Res::IDS_WEB_SITE));
}

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogEx(Res::Dialog(Res::IDD_ABOUTBOX), parent)
{
    m_version = QStringLiteral("Version: ") + CVersionInfo().GetVersionString();
    QDateTime when = GetProgramFileTime();
    if (!when.isValid())
        when = QDateTime::fromSecsSinceEpoch(0);
    m_compileDate = QStringLiteral("Compile date: ") + when.toString(QStringLiteral("MM/dd/yyyy"));
    m_contact = Res::LoadString(Res::IDS_ABOUT_CONTACT);
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, 1003, m_version);
    DDX_Text(pDX, 1006, m_compileDate);
    DDX_Text(pDX, 1007, m_contact);
}

bool CAboutDlg::OnCommand(int controlId, int code)
{
    if (code == Cmd::Clicked && controlId == 3) {
        OnReleaseNotes();
        return true;
    }
    if (code == Cmd::Clicked && controlId == 4) {
        OnWebSite();
        return true;
    }
    return CDialogEx::OnCommand(controlId, code);
}

void CAboutDlg::OnReleaseNotes()
{
    OpenProgramDocument(QStringLiteral("TAVRO-3 updates.pdf"));
    OnOK();
}

void CAboutDlg::OnWebSite()
{
    OpenWebSite();
}
