#pragma once
// The main frame: menus, toolbar and status bar, the command registry (one
// QAction per command id) with routing to the active view, its document, the
// frame and the application, and the frame's title.

#include "platform/ui/CmdTarget.h"
#include "platform/ui/DocView.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class CDocManager;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

class CFrameWnd : public QMainWindow, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget* parent = nullptr);
    ~CFrameWnd() override;

    // The action of a command id, made on first use; triggering it routes the command.
    QAction* CommandAction(int id);
    QAction* FindCommandAction(int id) const { return m_actions.value(id); }
    QList<int> CommandIds() const;
    // Gives the command to the first target that handles it; false when none did.
    bool RouteCommand(int id);
    // Asks the targets for every command's state.
    void UpdateCommandUI();

    CView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const;
    CDocManager* m_app = nullptr;

    // Status bar: pane 0 the message pane, then one pane per text, each as
    // wide as its text in the status bar's font.
    void CreateStatusPanes(const QStringList& widthTexts);
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    QLabel* GetPane(int pane) const;
    // Text of the message pane.
    void SetMessageText(const QString& text);
    // What the message pane shows when nothing else is said.
    static QString IdleMessage() { return QStringLiteral("Ready"); }

    // The title from the document's and the application's titles.
    void OnUpdateFrameTitle();

    // Runs when the frame is closed for good (after the save question).
    virtual bool DestroyWindow() { return true; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void helpRequest();

    QHash<int, QAction*> m_actions;
    QPointer<CView> m_activeView;
    QList<QLabel*> m_panes;
    QTimer* m_updateTimer = nullptr;
    bool m_destroyed = false;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressAt;
};
