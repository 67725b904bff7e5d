#pragma once
// The main frame: menu bar, one toolbar, five-pane status bar, application
// look, minimum size, and the module switcher as its view.

#include "platform/ui/FrameWnd.h"

class CTAVRO3Doc;
class CTAVRO3View;
class QToolBar;

class CMainFrame : public CFrameWnd
{
    Q_OBJECT
public:
    explicit CMainFrame(CTAVRO3Doc* document);

    CTAVRO3View* GetSwitcher() const { return m_switcher; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    int GetToolBarResource() const { return m_toolBarResource; }

    // Installs a look, remembers it in the application and the profile.
    void OnApplicationLook(int id);

    // Saves the frame's rectangle in the profile.
    bool DestroyWindow() override;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

private:
    CTAVRO3View* m_switcher = nullptr;
    QToolBar* m_toolBar = nullptr;
    int m_toolBarResource = 0;
};

// Profile place of the frame's rectangle and of the look.
inline constexpr char16_t kScreenSection[] = u"screen";
inline constexpr char16_t kWindowPositionEntry[] = u"window position";
inline constexpr char16_t kWorkspaceSection[] = u"Workspace";
inline constexpr char16_t kApplicationLookEntry[] = u"ApplicationLook";
