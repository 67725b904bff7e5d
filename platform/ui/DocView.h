#pragma once
// Documents and their views: a document keeps its views and tells them what
// changed through update hints; a view shows part of its document.

#include "platform/ui/CmdTarget.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogResource.h"
#include "platform/ui/Notify.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>

class CView;
class CDocManager;

class CDocument : public CCmdTarget
{
public:
    CDocument() = default;
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    void AddView(CView* view);
    void RemoveView(CView* view);
    const QList<CView*>& GetViews() const { return m_views; }
    // Calls OnUpdate of every view but the sender, in the order they were added.
    void UpdateAllViews(CView* sender, int hint = 0, intptr_t arg = 0);

    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    QString GetPathName() const { return m_pathName; }
    // Sets the path (made absolute), the title from its file name and, when
    // asked, puts it at the top of the recent-file list.
    virtual void SetPathName(const QString& path, bool addToMru = true);
    // Forgets the path (the next Save asks for a file name).
    void ClearPathName() { m_pathName.clear(); }
    QString GetTitle() const { return m_title; }
    virtual void SetTitle(const QString& title);

    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    virtual void DeleteContents() {}

    // Asks "Save changes to %1?" for a modified document; false when the user
    // cancelled or the save failed.
    virtual bool SaveModified();
    // Saves to path, asking for a file name when it is empty; with replace the
    // document takes the new path. False when cancelled or failed.
    bool DoSave(const QString& path, bool replace = true);
    // File Save: Save As for an untitled document or a file that cannot be written.
    bool DoFileSave();

    bool OnCmdMsg(int id) override;

    CDocManager* m_app = nullptr;

private:
    QList<CView*> m_views;
    QString m_pathName;
    QString m_title;
    bool m_modified = false;
};

// A window that shows a document. It hears the update hints, is a command
// target while it is the frame's active view, and receives the notifications
// and commands of its controls.
class CView : public QWidget, public CCmdTarget, public CNotifyReceiver
{
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr) : QWidget(parent) {}
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // Once, after the view joined its document: an update with hint 0.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, 0); }
    virtual void OnUpdate(CView* sender, int hint, intptr_t arg);
    // The help key while the focus is in this view; true when handled.
    virtual bool OnHelpInfo() { return false; }

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

// A view laid out from a form table: controls found by id, data exchange,
// a size handler.
class CFormView : public CView
{
    Q_OBJECT
public:
    explicit CFormView(const DlgResource* resource, QWidget* parent = nullptr);

    QWidget* GetDlgItem(int id) const { return FindControl(const_cast<CFormView*>(this), id); }
    void SetDlgItemText(int id, const QString& text) { SetWindowText(GetDlgItem(id), text); }
    QString GetDlgItemText(int id) const { return GetWindowText(GetDlgItem(id)); }

    bool UpdateData(bool saveAndValidate = true);
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // Exchanges data into the controls, then the view's update with hint 0.
    void OnInitialUpdate() override;
    virtual void OnSize(int cx, int cy) { (void)cx; (void)cy; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The controls shown take access keys of their own in the window as the
    // view is shown and after each refill, after the view set its own.
    void showEvent(QShowEvent* event) override;
};
