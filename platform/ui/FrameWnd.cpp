/*
 * Ties the main window's commands, status bar, title and file drops to the active view and its
 * document. A triggered action goes through RouteCommand, which offers its id to view, document,
 * frame and application in turn; UpdateCommandUI asks the same targets in the same order for each
 * action's state, on a timer and after each triggered command. An application-wide event filter
 * keeps track of the active view by watching mouse presses, and the document for title, closing
 * and routing is derived from that view.
 */
#include "platform/ui/FrameWnd.h"
#include "platform/ui/LayoutTree.h"

#include "platform/ui/DocView.h"
#include "platform/ui/DocManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <algorithm>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

CFrameWnd::CFrameWnd(QWidget* parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
    // Presses are delivered to the child widgets, so the frame sees them only by filtering the
    // whole application's events.
    qApp->installEventFilter(this);
    // The help key goes to the view that holds the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { helpRequest(); });
    // Toolbar buttons follow their commands' state while the program idles.
    m_updateTimer = new QTimer(this);
    m_updateTimer->setInterval(250);
    connect(m_updateTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            UpdateCommandUI();
    });
    m_updateTimer->start();
}

CFrameWnd::~CFrameWnd()
{
    // Stops the filter before the members that eventFilter uses are destroyed.
    qApp->removeEventFilter(this);
}

QAction* CFrameWnd::CommandAction(int id)
{
    if (QAction* a = m_actions.value(id))
        return a;
    auto* action = new QAction(this);
    action->setData(id);
    // The state is refreshed at once after the command, without waiting for the next timer tick.
    connect(action, &QAction::triggered, this, [this, id] {
        RouteCommand(id);
        UpdateCommandUI();
    });
    addAction(action);  // its shortcuts work without a menu
    m_actions.insert(id, action);
    return action;
}

QList<int> CFrameWnd::CommandIds() const
{
    QList<int> ids = m_actions.keys();
    // QHash gives its keys in no fixed order; sorting makes the result repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    // A deleted view turns the QPointer null, and a view may have no document; both fall back to
    // the application's document.
    if (m_activeView && m_activeView->GetDocument())
        return m_activeView->GetDocument();
    return m_app ? m_app->ManagedDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* view)
{
    m_activeView = view;
}

bool CFrameWnd::RouteCommand(int id)
{
    if (m_activeView && m_activeView->OnCmdMsg(id))
        return true;
    // The document is looked up after the view has declined, so a view that changed it in passing
    // is taken into account.
    if (CDocument* doc = GetActiveDocument(); doc && doc->OnCmdMsg(id))
        return true;
    if (OnCmdMsg(id))
        return true;
    return m_app && m_app->OnCmdMsg(id);
}

void CFrameWnd::UpdateCommandUI()
{
    CDocument* doc = GetActiveDocument();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        CCmdUI ui(it.key());
        // The || chain stops at the first target that answers, so a later target cannot override
        // the state set by an earlier one.
        const bool handled = (m_activeView && m_activeView->OnUpdateCmdUI(&ui))
                             || (doc && doc->OnUpdateCmdUI(&ui)) || OnUpdateCmdUI(&ui)
                             || (m_app && m_app->OnUpdateCmdUI(&ui));
        if (handled)
            ui.ApplyTo(it.value());
        else
            it.value()->setEnabled(true);  // nobody disables it
    }
    // Runs after the loop, so commands added here cannot disturb the walk over m_actions.
    if (m_app)
        m_app->UpdateRecentFileMenu(this);
}

namespace {

// The bar's message: one line, or as many as a long text needs at the
// width the bar gives it (its minimum height, which it keeps).
class CStatusMessage : public QLabel
{
public:
    using QLabel::QLabel;
    // The minimum height is kept at what the width needs.
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override
    {
        const QMargins m = contentsMargins();
        // A width of 1 keeps long messages from pushing the window wider; the height is the larger
        // of the set minimum and one text line.
        return QSize(1, std::max(minimumHeight(), fontMetrics().height() + m.top() + m.bottom()));
    }
};

}  // namespace

void CFrameWnd::CreateStatusPanes(const QStringList& widthTexts)
{
    QStatusBar* bar = statusBar();
    auto* message = new CStatusMessage(bar);
    message->setText(IdleMessage());
    // a long message wraps onto more lines of the bar rather than widening
    // the window
    message->setMinimumWidth(1);
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    message->setWordWrap(true);
    Lay::KeepWrappedHeight(message);
    bar->addWidget(message, 1);
    // As a menu or toolbar hint goes away, the idle text comes back.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& shown) {
        // This replaces whatever pane 0 held before the hint, including a text set by
        // SetMessageText.
        if (shown.isEmpty())
            SetPaneText(0, IdleMessage());
    });
    // The message is pane 0, so widthTexts[0] becomes pane 1.
    m_panes = {message};
    for (const QString& text : widthTexts) {
        auto* pane = new QLabel(bar);
        pane->setAlignment(Qt::AlignCenter);
        // A text 40 pixels wide with no margin gives a pane of 46. The width is fixed, so a
        // changing text does not shift its neighbours.
        pane->setFixedWidth(bar->fontMetrics().horizontalAdvance(text) + 2 * pane->margin() + 6);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(pane);
        m_panes.append(pane);
    }
}

QLabel* CFrameWnd::GetPane(int pane) const
{
    // Null for a bad index or before the panes exist; SetPaneText then does nothing and
    // GetPaneText returns an empty string.
    return pane >= 0 && pane < m_panes.size() ? m_panes[pane] : nullptr;
}

void CFrameWnd::SetPaneText(int pane, const QString& text)
{
    if (QLabel* label = GetPane(pane)) {
        // the bar keeps one line: a text's line breaks show as spaces
        QString line = text;
        // The pair goes first so that "\r\n" becomes one space and not two.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        label->setText(line);
        if (label->wordWrap())
            Lay::FitWrappedHeight(label);
        // Draws at once, so progress texts show even while the caller keeps the event loop
        // waiting.
        label->repaint();
    }
}

QString CFrameWnd::GetPaneText(int pane) const
{
    const QLabel* label = GetPane(pane);
    return label ? label->text() : QString();
}

void CFrameWnd::SetMessageText(const QString& text)
{
    // Must come before the text is set: clearing a temporary message emits messageChanged with an
    // empty string, whose handler writes the idle text into pane 0.
    statusBar()->clearMessage();
    SetPaneText(0, text);
}

void CFrameWnd::OnUpdateFrameTitle()
{
    const QString appTitle =
        m_app ? m_app->GetDocString(CDocManager::windowTitle) : QApplication::applicationName();
    const CDocument* doc = GetActiveDocument();
    QString docTitle = doc ? doc->GetTitle() : QString();
    // An open document without a title shows as "Untitled - " and the application's title; with no
    // document the application's title stands alone.
    if (doc && docTitle.isEmpty())
        docTitle = QStringLiteral("Untitled");
    setWindowTitle(docTitle.isEmpty() ? appTitle : docTitle + QStringLiteral(" - ") + appTitle);
}

bool CFrameWnd::OnCmdMsg(int id)
{
    switch (id) {
    case ID::VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
        return true;
    case ID::VIEW_TOOLBAR:
        if (QToolBar* bar = findChild<QToolBar*>())
            bar->setVisible(!bar->isVisible());
        return true;
    default:
        return false;
    }
}

bool CFrameWnd::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    switch (cmdUI->m_nID) {
    case ID::VIEW_STATUS_BAR:
        // isVisibleTo leaves the frame's own visibility out, so the check mark is right even while
        // the frame is hidden.
        cmdUI->SetCheck(statusBar()->isVisibleTo(this));
        return true;
    case ID::VIEW_TOOLBAR: {
        QToolBar* bar = findChild<QToolBar*>();
        cmdUI->Enable(bar != nullptr);
        cmdUI->SetCheck(bar && bar->isVisibleTo(this));
        return true;
    }
    default:
        return false;
    }
}

void CFrameWnd::closeEvent(QCloseEvent* event)
{
    if (CDocument* doc = GetActiveDocument(); doc && !doc->SaveModified()) {
        event->ignore();
        return;
    }
    // A further close event must not run DestroyWindow again.
    if (!m_destroyed) {
        m_destroyed = true;
        DestroyWindow();
    }
    event->accept();
}

void CFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CFrameWnd::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // dragEnterEvent accepts any URL; links that are not local files are sorted out here.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    activateWindow();
    if (m_app)
        m_app->OnDropFiles(paths);
}

bool CFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    // A click into a view makes it the active view. A press the widget did not
    // take travels on to its parents (as a copy with the same time and screen
    // position): only its first stop counts.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Without this test a press inside a nested view would travel to the outer view's widget
        // and make that one active instead.
        if (press->timestamp() == m_lastPressTime && press->globalPosition() == m_lastPressAt)
            return QMainWindow::eventFilter(watched, event);
        m_lastPressTime = press->timestamp();
        m_lastPressAt = press->globalPosition();
        auto* w = static_cast<QWidget*>(watched);
        // Presses in other windows, such as dialogs, leave the active view alone.
        if (w->window() == this) {
            for (QWidget* p = w; p && p != this; p = p->parentWidget())
                if (auto* view = qobject_cast<CView*>(p)) {
                    SetActiveView(view);
                    break;
                }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::helpRequest()
{
    // Goes outward from the focus widget, so an inner view is asked before the view around it; the
    // general help command follows only when none answers.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (auto* view = qobject_cast<CView*>(w))
            if (view->OnHelpInfo())
                return;
    RouteCommand(ID::HELP_USING);
}
