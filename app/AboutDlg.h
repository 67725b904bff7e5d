#pragma once
// The About box: version, compile date, contact block, release notes and web site.

#include "platform/ui/Dialog.h"

class CAboutDlg : public CDialogEx
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString m_version;
    QString m_compileDate;
    QString m_contact;

    // Connects "Release notes" and "Web Site" to their handlers.
    bool OnInitDialog() override;
    void PlaceOnOpening() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnReleaseNotes();
    void OnWebSite();
};

// Opens the program's web page with the shell.
void OpenWebSite();
