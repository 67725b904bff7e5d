#include "app/TAVRO3View.h"

#include "app/TAVRO3Doc.h"
#include "app/TAVRO3FormView.h"
#include "platform/Profile.h"
#include "platform/Version.h"
#include "platform/ui/ConnectControl.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/LayoutTree.h"
#include "platform/ui/WinApp.h"
#include "resources/AppForms.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace {

namespace Id = Res::SwitcherForm;

const QString kSettings = QStringLiteral("settings");
const QString kModule = QStringLiteral("module");

CTAVRO3FormView* makePlaceholder(int module, QWidget* parent)
{
    return new CPlaceholderModuleView(module, parent);
}

// The module views, one over the other in the same rectangle. Only the view
// on show counts for the room the area needs and is laid out at a new size;
// a hidden one takes the rectangle without laying out its controls until it
// is shown (a hidden widget's resize waits for its showing).
class CModuleViewArea : public QLayout
{
public:
    ~CModuleViewArea() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem* item) override
    {
        m_items.append(item);
        invalidate();
    }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= m_items.size())
            return nullptr;
        QLayoutItem* item = m_items.takeAt(index);
        invalidate();
        return item;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

    // A hidden view's item is empty: it adds nothing to these.
    QSize sizeHint() const override { return Largest(&QLayoutItem::sizeHint); }
    QSize minimumSize() const override { return Largest(&QLayoutItem::minimumSize); }
    bool hasHeightForWidth() const override
    {
        return std::any_of(m_items.begin(), m_items.end(),
                           [](const QLayoutItem* item) { return item->hasHeightForWidth(); });
    }
    int heightForWidth(int width) const override
    {
        int height = minimumSize().height();
        for (const QLayoutItem* item : m_items)
            if (item->hasHeightForWidth())
                height = std::max(height, item->heightForWidth(width));
        return height;
    }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        for (QLayoutItem* item : std::as_const(m_items))
            if (QWidget* view = item->widget())
                view->setGeometry(rect);
    }

private:
    QSize Largest(QSize (QLayoutItem::*size)() const) const
    {
        QSize largest(0, 0);
        for (const QLayoutItem* item : m_items)
            largest = largest.expandedTo((item->*size)());
        return largest;
    }

    QList<QLayoutItem*> m_items;
};

int validModule(int module)
{
    return module >= 0 && module <= 3 ? module : 0;
}

// A view whose controls show only once it is filled (a stand's page, a
// knowledgebase's) grows after it is made: each time its layout asks again,
// it scrolls once it needs more than the room it has on the screen.
class ScrollWhenGrown : public QObject
{
public:
    ScrollWhenGrown(QWidget* view, QSize room) : QObject(view), m_room(room) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && watched == parent()
            && Lay::ScrollWhenLarger(static_cast<QWidget*>(watched), m_room))
            deleteLater();
        return false;
    }

private:
    QSize m_room;
};

}  // namespace

CTAVRO3View::CTAVRO3View(ModuleViewFactory moduleViews, QWidget* parent)
    : CFormView(Res::Dialog(Res::IDD_TAVRO3_FORM), parent), m_moduleViews(std::move(moduleViews))
{
    m_module = validModule(GetProfileInt(kSettings, kModule, 0));
    setContextMenuPolicy(Qt::NoContextMenu);
    // The module views share the room below the bar; the one on show is
    // the only one not hidden.
    m_viewArea = new CModuleViewArea;
    if (auto* column = qobject_cast<QBoxLayout*>(layout()))
        column->addLayout(m_viewArea, 1);
    for (int module = 0; module < int(std::size(Id::kModuleButtons)); ++module)
        if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(Id::kModuleButtons[module]))) {
            // As high as the icon beside them.
            button->setSizePolicy(button->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
            ConnectControl(button, &QAbstractButton::clicked, this,
                           [this, module] { OnModuleButton(module); });
        }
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
    view->setObjectName(QStringLiteral("view%1").arg(module));
    SetControlId(view, 0);
    FitOnScreen(view);
    // Hidden until chosen.
    view->hide();
    m_viewArea->addWidget(view);
    view->setGeometry(m_viewArea->geometry());
    if (GetDocument())
        GetDocument()->AddView(view);
    view->OnInitialUpdate();
    m_views.append(view);
    m_viewMap.insert(module, view);
    view->UpdateData(false);
    return view;
}

void CTAVRO3View::FitOnScreen(CTAVRO3FormView* view)
{
    QWidget* frame = window();
    const QScreen* screen = frame ? frame->screen() : nullptr;
    if (!screen || !layout())
        return;
    // Above and below the view: the window's bars and the module buttons;
    // around the window, the frame the window manager adds. (The window's
    // own layout is left alone: it is still being put together.)
    int bars = std::max(0, layout()->totalMinimumSize().height() - m_viewArea->minimumSize().height());
    for (const QWidget* bar : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<const QMenuBar*>(bar) || qobject_cast<const QToolBar*>(bar)
            || qobject_cast<const QStatusBar*>(bar))
            bars += bar->sizeHint().height();
    const QSize around(10 + 2 * 5, bars + 40);
    const QSize room = (screen->availableGeometry().size() - around).expandedTo(QSize(1, 1));
    if (!Lay::ScrollWhenLarger(view, room))
        view->installEventFilter(new ScrollWhenGrown(view, room));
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
