#pragma once
// The module switcher: a button bar across the top and, below it, the one
// module view on show. Module views are made on first use and kept.

#include "platform/ui/DocView.h"

#include <QHash>
#include <QList>
#include <functional>

class CTAVRO3Doc;
class CTAVRO3FormView;
class QLayout;

// Module numbers.
enum TAVRO3View_RadioType : int {
    TAVRO3View_SpeciesCodes = 0,
    TAVRO3View_Knowledgebases = 1,
    TAVRO3View_StandData = 2,
    TAVRO3View_ModelRun = 3,
};

// Makes the view of a module with parent as its parent window. An empty
// factory, or one that returns null for a module, gives the placeholder.
using ModuleViewFactory = std::function<CTAVRO3FormView*(int module, QWidget* parent)>;

class CTAVRO3View : public CFormView
{
    Q_OBJECT
public:
    // Reads the module last shown from the profile. The module views come
    // from moduleViews; the switcher owns each as a child window.
    explicit CTAVRO3View(ModuleViewFactory moduleViews, QWidget* parent = nullptr);
    // Writes the current module to the profile.
    ~CTAVRO3View() override;

    CTAVRO3Doc* GetDocument() const;
    int GetModule() const { return m_module; }
    CTAVRO3FormView* GetCurrentView() const { return m_currentView; }
    // The view of a module if it was made, else null.
    CTAVRO3FormView* FindModuleView(int module) const { return m_viewMap.value(module); }
    const QList<CTAVRO3FormView*>& GetCreatedViews() const { return m_views; }

    // The current module's view, made on first use.
    CTAVRO3FormView* GetFormView();
    // A module button: switches to module n.
    void OnModuleButton(int n);

    void OnInitialUpdate() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override;
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

private:
    // A view larger than the screen leaves it beside the window's bars
    // scrolls its controls.
    void FitOnScreen(CTAVRO3FormView* view);

    ModuleViewFactory m_moduleViews;
    int m_module = TAVRO3View_SpeciesCodes;
    CTAVRO3FormView* m_currentView = nullptr;
    QHash<int, CTAVRO3FormView*> m_viewMap;
    QList<CTAVRO3FormView*> m_views;
    QLayout* m_viewArea = nullptr;
};
