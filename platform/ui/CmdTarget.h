#pragma once
// Menu, toolbar and accelerator commands by integer id. A command goes to the
// first target in the frame's routing (active view, its document, the frame,
// the application) that handles it; its enabled and check state comes from the
// first target with an update handler for it. A command nobody updates stays
// enabled.

#include <QString>

class QAction;

// The state a target gives one command while the user interface is updated.
class CCmdUI
{
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_enabled = on; }
    // 0 clear, 1 checked.
    void SetCheck(int check = 1) { m_check = check; }
    // A radio mark: shown as the checked item of its group.
    void SetRadio(bool on = true) { m_check = on ? 1 : 0; }
    void SetText(const QString& text) { m_text = text; m_hasText = true; }

    const int m_nID;
    bool m_enabled = true;
    int m_check = -1;  // -1: not set
    QString m_text;
    bool m_hasText = false;

    // Writes the state into an action.
    void ApplyTo(QAction* action) const;
};

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;
    // Runs the command; true when this target handles it.
    virtual bool OnCmdMsg(int id)
    {
        (void)id;
        return false;
    }
    // Sets the command's state; true when this target has an update handler for it.
    virtual bool OnUpdateCmdUI(CCmdUI* cmdUI)
    {
        (void)cmdUI;
        return false;
    }
};

// Ids of the standard commands.
namespace ID {
enum : int {
    FILE_NEW = 57600,
    FILE_OPEN = 57601,
    FILE_CLOSE = 57602,
    FILE_SAVE = 57603,
    FILE_SAVE_AS = 57604,
    FILE_MRU_FILE1 = 57616,  // up to FILE_MRU_FILE1 + 15
    EDIT_COPY = 57634,
    EDIT_CUT = 57635,
    EDIT_PASTE = 57637,
    EDIT_SELECT_ALL = 57642,
    EDIT_UNDO = 57643,
    APP_ABOUT = 57664,
    APP_EXIT = 57665,
    HELP_INDEX = 57667,
    HELP_USING = 57668,
    NEXT_PANE = 57680,
    PREV_PANE = 57681,
    VIEW_TOOLBAR = 59392,
    VIEW_STATUS_BAR = 59393,
};
}
