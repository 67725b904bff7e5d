#pragma once
// The application object: start-up, the About box, the web site.

#include "app/AppLooks.h"
#include "platform/ui/WinApp.h"

#include <QStringList>

class CMainFrame;
class CTAVRO3Doc;

class CTAVRO3App : public CWinApp, public CAppLookState
{
public:
    // arguments: the command line (program name first).
    explicit CTAVRO3App(const QStringList& arguments = {});

    bool InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    CTAVRO3Doc* GetDocument() const;

    void OnAppAbout();

    bool OnCmdMsg(int id) override;

private:
    QStringList m_arguments;
};
