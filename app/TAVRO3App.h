#pragma once
// The application object: start-up, the About box, the web site.

#include "app/AppLooks.h"
#include "app/TAVRO3View.h"
#include "platform/ui/WinApp.h"

#include <QStringList>
#include <functional>

class CMainFrame;
class CTAVRO3Doc;

// What the program hands the shell when it starts: the parts made above it.
struct CProgramParts
{
    // The switcher's module views; empty: placeholders.
    ModuleViewFactory moduleViews;
    // What "Registry Entries" runs; empty: nothing.
    std::function<void(QWidget* parent)> registryDialog;
};

class CTAVRO3App : public CWinApp, public CAppLookState
{
public:
    // arguments: the command line (program name first).
    explicit CTAVRO3App(const QStringList& arguments = {}, CProgramParts parts = {});

    bool InitInstance() override;
    int ExitInstance() override;

    CMainFrame* GetMainFrame() const;
    CTAVRO3Doc* GetDocument() const;

    void OnAppAbout();

    bool OnCmdMsg(int id) override;

private:
    QStringList m_arguments;
    CProgramParts m_parts;
};
