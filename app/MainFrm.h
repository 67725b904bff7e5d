#pragma once
// The main frame: menu bar, one toolbar, five-pane status bar, application
// look, minimum size, and the module switcher as its view.

#include "app/TAVRO3View.h"
#include "platform/ui/FrameWnd.h"

class CTAVRO3Doc;
class QToolBar;

class CMainFrame : public CFrameWnd
{
    Q_OBJECT
public:
    // The switcher makes its module views with moduleViews.
    explicit CMainFrame(CTAVRO3Doc* document, ModuleViewFactory moduleViews = {});

    CTAVRO3View* GetSwitcher() const { return m_switcher; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    int GetToolBarResource() const { return m_toolBarResource; }

    // Installs a look, remembers it in the application and the profile.
    void OnApplicationLook(int id);

    // Shows the frame where the profile says, maximised when it was closed
    // so; on a first run at FirstRunRect.
    void ShowRestored();
    // A first run's rectangle: room for the whole stand form with its tally
    // rows, within the work area of the screen, centred on it.
    QRect FirstRunRect();

    // Saves the frame's rectangle and whether it is maximised in the profile.
    bool DestroyWindow() override;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

protected:
    bool event(QEvent* event) override;

private:
    // The least size: 640 by 500 or what the bars and the view need, within the screen.
    void KeepMinimumSize();

    CTAVRO3View* m_switcher = nullptr;
    QToolBar* m_toolBar = nullptr;
    int m_toolBarResource = 0;
};

// Profile place of the frame's rectangle and of the look.
inline constexpr char16_t kScreenSection[] = u"screen";
inline constexpr char16_t kWindowPositionEntry[] = u"window position";
inline constexpr char16_t kWindowMaximizedEntry[] = u"window maximized";
inline constexpr char16_t kWorkspaceSection[] = u"Workspace";
inline constexpr char16_t kApplicationLookEntry[] = u"ApplicationLook";
