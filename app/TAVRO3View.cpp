#include "app/TAVRO3View.h"

#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "platform/Profile.h"
#include "platform/Version.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"
#include "resources/AppForms.h"
#include "resources/Resources.h"

#include <QAbstractButton>

namespace {

namespace Id = Res::SwitcherForm;

const QString kSettings = QStringLiteral("settings");
const QString kModule = QStringLiteral("module");

CTAVRO3FormView* makePlaceholder(int module, QWidget* parent)
{
    return new CPlaceholderModuleView(module, parent);
}

int validModule(int module)
{
    return module >= 0 && module <= 3 ? module : 0;
}

}  // namespace

CTAVRO3View::CTAVRO3View(ModuleViewFactory moduleViews, QWidget* parent)
    : CFormView(Res::Dialog(Res::IDD_TAVRO3_FORM), parent), m_moduleViews(std::move(moduleViews))
{
    m_module = validModule(GetProfileInt(kSettings, kModule, 0));
    setContextMenuPolicy(Qt::NoContextMenu);
    for (int module = 0; module < int(std::size(Id::kModuleButtons)); ++module)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(Id::kModuleButtons[module])))
            ConnectControl(button, &QAbstractButton::clicked, this,
                           [this, module] { OnModuleButton(module); });
    // The icon and the version open the About box.
    for (int id : {Id::Icon, Id::Version})
        if (auto* label = qobject_cast<CStaticCtrl*>(GetDlgItem(id)))
            ConnectControl(label, &CStaticCtrl::clicked, this, [] {
                if (CWinApp* app = AfxGetApp())
                    app->OnCmdMsg(ID::APP_ABOUT);
            });
}

CTAVRO3View::~CTAVRO3View()
{
    WriteProfileInt(kSettings, kModule, m_module);
}

CTAVRO3Doc* CTAVRO3View::GetDocument() const
{
    return static_cast<CTAVRO3Doc*>(CFormView::GetDocument());
}

void CTAVRO3View::OnInitialUpdate()
{
    SetDlgItemText(Id::Version, QStringLiteral("Version: ") + CVersionInfo().GetVersionString());
    // As wide as its text, so that it ends 5 pixels from the right edge.
    if (QWidget* version = GetDlgItem(Id::Version)) {
        version->adjustSize();
        OnSize(width(), height());
    }
    // The module buttons hold their letters before any module view takes its own.
    AssignAccessKeys(this);
    CFormView::OnInitialUpdate();
}

void CTAVRO3View::DoDataExchange(CDataExchange* pDX)
{
    if (QWidget* version = GetDlgItem(Id::Version))
        version->setVisible(DebugFeaturesOn());
    if (pDX->m_bSaveAndValidate)
        return;
    const int module = validModule(m_module);
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(Id::kModuleButtons[module])))
        button->setChecked(true);
    CTAVRO3FormView* view = GetFormView();
    if (view && view != m_currentView) {
        if (m_currentView)
            m_currentView->hide();
        m_currentView = view;
        view->show();
        view->raise();
        view->setFocus(Qt::OtherFocusReason);
    }
}

CTAVRO3FormView* CTAVRO3View::GetFormView()
{
    const int module = validModule(m_module);
    if (CTAVRO3FormView* view = m_viewMap.value(module)) {
        // A hidden view refills as it is shown.
        if (view->RefillNowOrWhenShown())
            view->UpdateData(false);
        return view;
    }
    CTAVRO3FormView* view = m_moduleViews ? m_moduleViews(module, this) : nullptr;
    if (!view)
        view = makePlaceholder(module, this);
    view->hide();
    view->setObjectName(QStringLiteral("view%1").arg(module));
    SetControlId(view, 0);
    view->setGeometry(m_childRect);
    if (GetDocument())
        GetDocument()->AddView(view);
    view->OnInitialUpdate();
    m_views.append(view);
    m_viewMap.insert(module, view);
    view->UpdateData(false);
    return view;
}

void CTAVRO3View::OnModuleButton(int n)
{
    if (n != m_module) {
        if (GetDocument())
            GetDocument()->UpdateAllViews(this, HINT_MODULE_CHANGING, n);
        m_module = n;
        if (auto* frame = dynamic_cast<CFrameWnd*>(window()))
            frame->SetMessageText(QString());
        UpdateData(false);
        if (GetDocument())
            GetDocument()->UpdateAllViews(this, HINT_MODULE_CHANGED, n);
    }
    if (m_currentView)
        m_currentView->setFocus(Qt::OtherFocusReason);
}

void CTAVRO3View::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    (void)sender;
    (void)arg;
    if (hint == HINT_DEBUG_FEATURES)
        UpdateData(false);
}

bool CTAVRO3View::OnCmdMsg(int id)
{
    if (id == ID::EDIT_COPY || id == ID::EDIT_SELECT_ALL) {
        if (m_currentView) {
            if (id == ID::EDIT_COPY)
                m_currentView->EditCopy();
            else
                m_currentView->EditSelectAll();
        }
        return true;
    }
    return false;
}

bool CTAVRO3View::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    if (cmdUI->m_nID == ID::EDIT_COPY || cmdUI->m_nID == ID::EDIT_SELECT_ALL) {
        cmdUI->Enable(m_currentView != nullptr);
        return true;
    }
    return false;
}

void CTAVRO3View::OnSize(int cx, int cy)
{
    QWidget* icon = GetDlgItem(Id::Icon);
    if (icon)
        icon->move(5, 5);
    QWidget* previous = icon;
    for (int id : Id::kModuleButtons) {
        QWidget* button = GetDlgItem(id);
        if (!button)
            continue;
        const int gap = id == Id::SpeciesCodes ? 15 : 5;
        button->move(previous ? previous->geometry().right() + 1 + gap : 5,
                     previous ? previous->y() : 5);
        previous = button;
    }
    if (QWidget* version = GetDlgItem(Id::Version))
        version->move(cx - 5 - version->width(), 5);
    QWidget* first = GetDlgItem(Id::SpeciesCodes);
    const int top = first ? first->geometry().bottom() + 1 + 5 : 5;
    m_childRect = QRect(QPoint(5, top), QPoint(cx - 5 - 1, cy - 5 - 1));
    for (CTAVRO3FormView* view : std::as_const(m_views))
        view->setGeometry(m_childRect);
    if (m_currentView)
        m_currentView->raise();
    update();
}
