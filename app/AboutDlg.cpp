/*
 * Fills the dialog's three texts once in the constructor, so DoDataExchange has only to tie them
 * to their controls. OnInitDialog connects the two buttons before the base class runs its own
 * part. OpenWebSite stands outside the class because the application's Help command calls it too.
 */
#include "app/AboutDlg.h"

#include "platform/ui/WindowPlacement.h"

#include "platform/Version.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"
#include "resources/AppForms.h"
#include "resources/Resources.h"

#include <QAbstractButton>

void OpenWebSite()
{
    Shell()->Open(Res::LoadString(Res::IDS_WEB_SITE));
}

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogEx(Res::Dialog(Res::IDD_ABOUTBOX), parent)
{
    m_version = QStringLiteral("Version: ") + CVersionInfo().GetVersionString();
    QDateTime when = GetProgramFileTime();
    // An invalid time would format as an empty string. The epoch gives a date that is plainly not
    // real: 01/01/1970, or 12/31/1969 in a time zone behind UTC.
    if (!when.isValid())
        when = QDateTime::fromSecsSinceEpoch(0);
    m_compileDate = QStringLiteral("Compile date: ") + when.toString(QStringLiteral("MM/dd/yyyy"));
    m_contact = Res::LoadString(Res::IDS_ABOUT_CONTACT);
}

bool CAboutDlg::OnInitDialog()
{
    namespace Id = Res::AboutDlg;
    // The cast gives null when the control is missing or is no button; that connection is then
    // skipped.
    if (auto* notes = qobject_cast<QAbstractButton*>(GetDlgItem(Id::ReleaseNotes)))
        ConnectControl(notes, &QAbstractButton::clicked, this, &CAboutDlg::OnReleaseNotes);
    if (auto* site = qobject_cast<QAbstractButton*>(GetDlgItem(Id::WebSite)))
        ConnectControl(site, &QAbstractButton::clicked, this, &CAboutDlg::OnWebSite);
    return CDialogEx::OnInitDialog();
}

void CAboutDlg::PlaceOnOpening()
{
    // Opens centred on its parent at the size its texts need, and can be
    // widened but not made smaller.
    PlaceDialog(this, QSize(), false);
}

void CAboutDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, Res::AboutDlg::Version, m_version);
    DDX_Text(pDX, Res::AboutDlg::CompileDate, m_compileDate);
    DDX_Text(pDX, Res::AboutDlg::Contact, m_contact);
}

void CAboutDlg::OnReleaseNotes()
{
    OpenProgramDocument(QStringLiteral("TAVRO-3 updates.pdf"));
    // Ends the dialog once the document was asked for; OnWebSite leaves it open.
    OnOK();
}

void CAboutDlg::OnWebSite()
{
    OpenWebSite();
}
