/*
 * Links documents to their views and carries a document through its save prompts. A view belongs
 * to at most one document; the list in the document and the pointer in the view change together,
 * and either side's destructor undoes the link. Changes reach the views through UpdateAllViews,
 * which ends in each view's OnUpdate. Saving runs from SaveModified or a command through
 * DoFileSave and DoSave to OnSaveDocument, which returns false here, so a document type must
 * override it to save anything. Form views add controls built from a table, data exchange and
 * access keys.
 */
#include "platform/ui/DocView.h"
#include "platform/ui/LayoutTree.h"

#include "platform/Messages.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/DocManager.h"

#include <QFileInfo>
#include <QResizeEvent>

CDocument::~CDocument()
{
    // Views may outlive the document; with a null pointer their own destructors don't call back
    // into it.
    for (CView* v : std::as_const(m_views))
        v->m_pDocument = nullptr;
}

void CDocument::AddView(CView* view)
{
    if (!view || m_views.contains(view))
        return;
    // Must come before the new link is set, since RemoveView nulls the view's pointer.
    if (view->m_pDocument)
        view->m_pDocument->RemoveView(view);
    m_views.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    // The pointer is cleared only if the view was in this list, so a view of another document
    // keeps its link.
    if (m_views.removeOne(view))
        view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, int hint, intptr_t arg)
{
    // A view may create further views while it updates; they hear later hints.
    const QList<CView*> views = m_views;
    // Walks a copy, so OnUpdate may add or remove views; the contains test skips one removed or
    // destroyed by an earlier view's update.
    for (CView* v : views)
        if (v != sender && m_views.contains(v))
            v->OnUpdate(sender, hint, arg);
}

void CDocument::SetPathName(const QString& path, bool addToMru)
{
    m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(m_pathName).fileName());
    if (addToMru && m_app && !m_pathName.isEmpty())
        m_app->AddToRecentFileList(m_pathName);
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    if (m_app)
        m_app->OnDocumentTitleChanged();
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // Cleared directly, not through SetPathName, which would also empty the title.
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    (void)path;
    return false;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    (void)path;
    return false;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    switch (MessageBox(QStringLiteral("Save changes to %1?").arg(name),
                       Msg::YesNoCancel | Msg::IconQuestion)) {
    case Msg::IdCancel:
        return false;
    case Msg::IdYes:
        // Cancelling the file dialog here also gives false, so the caller stops as it does for
        // Cancel.
        return DoFileSave();
    default:
        return true;
    }
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        QString name = m_pathName;
        if (name.isEmpty()) {
            name = m_title.isEmpty() ? QStringLiteral("Untitled") : m_title;
            // A title may not hold characters a file name cannot.
            for (QChar bad : QStringLiteral("/\\:\"*?<>|"))
                name.remove(bad);
        }
        QString ext;
        QString filter;
        if (m_app) {
            ext = m_app->GetDocString(CDocManager::filterExt);
            filter = m_app->FileFilter();
            // With ".abc" as extension, "Plan" is offered as "Plan.abc", while "Plan.x" stays; the
            // dialog gets "abc" without the dot.
            if (!ext.isEmpty() && QFileInfo(name).suffix().isEmpty())
                name += ext;
        }
        target = FileDialogs()->GetSaveFileName(nullptr, QStringLiteral("Save As"), name, filter,
                                                ext.startsWith(u'.') ? ext.mid(1) : ext);
        if (target.isEmpty())
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    const QFileInfo info(m_pathName);
    // A path whose file no longer exists isn't asked about again; it is saved there directly.
    if (m_pathName.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(QString());
    return DoSave(m_pathName);
}

bool CDocument::OnCmdMsg(int id)
{
    switch (id) {
    case ID::FILE_SAVE:
        DoFileSave();
        // True means the command was handled, even if the save was cancelled or failed.
        return true;
    case ID::FILE_SAVE_AS:
        DoSave(QString());
        return true;
    default:
        return false;
    }
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnUpdate(CView* sender, int hint, intptr_t arg)
{
    (void)sender;
    (void)hint;
    (void)arg;
    update();
}

CFormView::CFormView(const DlgResource* resource, QWidget* parent) : CView(parent)
{
    MakeAccessKeyScope(this);
    if (resource) {
        Lay::CreateLaidOutControls(this, *resource);
    }
}

bool CFormView::UpdateData(bool saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // A refill may show other controls: the shown ones keep letters of their own.
    if (!saveAndValidate && isVisible())
        AssignAccessKeys(this);
    return !dx.Failed();
}

void CFormView::OnInitialUpdate()
{
    UpdateData(false);
    CView::OnInitialUpdate();
}

void CFormView::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    // Covers refills made while the view was hidden, for which UpdateData assigns no keys.
    AssignAccessKeys(this);
}

void CFormView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}
