#pragma once
// Base of the four module views: the module's help document and the Edit
// commands Copy and Select All.

#include "platform/ui/DocView.h"

#include <QString>

class CTAVRO3Doc;

class CTAVRO3FormView : public CFormView
{
    Q_OBJECT
public:
    explicit CTAVRO3FormView(const DlgResource* resource, QWidget* parent = nullptr)
        : CFormView(resource, parent) {}

    // File name (not path) of the module's help document in "Documents".
    QString m_helpFile;

    CTAVRO3Doc* GetDocument() const;

    // Copies the module's selection to the clipboard; the base does nothing.
    virtual void EditCopy() {}
    // Selects everything in the module's main grid; the base does nothing.
    virtual void EditSelectAll() {}

    // Hint 1 opens the help document of the module on show; a module view that
    // overrides this passes hint 1 on to it.
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    bool OnHelpInfo() override;
    bool OnCmdMsg(int id) override;
    // Disables Copy and Select All; module views decide for themselves.
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

    // The module shown now (the switcher hides the others).
    bool IsCurrentModule() const { return !isHidden(); }

    // The refill after an update: true when the view is on show and refills
    // now; a hidden view refills when it is next shown.
    bool RefillNowOrWhenShown();

protected:
    // Shows text in the main frame's message pane; a module the switcher has
    // hidden keeps out of the pane.
    void SetMessageText(const QString& text);
    void showEvent(QShowEvent* event) override;

private:
    bool m_refillWhenShown = false;
};

// Stands in for a module view until the module's own view exists: it names
// the module and opens its help document.
class CPlaceholderModuleView : public CTAVRO3FormView
{
    Q_OBJECT
public:
    CPlaceholderModuleView(int module, QWidget* parent = nullptr);
};
