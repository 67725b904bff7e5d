#pragma once
// The application object: start-up, the About box, the web site.

#include "platform/ui/WinApp.h"

#include <QStringList>

class CMainFrame;
class CTAVRO3Doc;

class CTAVRO3App : public CWinApp
{
public:
    // arguments: the command line (program name first).
    explicit CTAVRO3App(const QStringList& arguments = {});

    // The current application look (a look command id) and the toolbar choice.
    int m_nAppLook = 210;
    bool m_bHiColorIcons = true;

    bool InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    CTAVRO3Doc* GetDocument() const;

    void OnAppAbout();

    bool OnCmdMsg(int id) override;

private:
    QStringList m_arguments;
};
