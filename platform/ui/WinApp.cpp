/*
 * Runs a single-document application: the first New or Open makes one document and one main frame
 * from the factories given to SetDocTemplate, and later ones refill that same document after its
 * save question. SetDocTemplate therefore has to come before the first New or Open, or both fail.
 * The views get their initial update once, after the first successful fill. The recent-file list
 * is held in memory, written to the profile when a path is added or removed, and its menu commands
 * lead back into OpenDocumentFile.
 */
#include "platform/ui/WinApp.h"

#include "platform/Profile.h"
#include "platform/ui/DocView.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FrameWnd.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {
CWinApp* g_app = nullptr;
const QString kRecentSection = QStringLiteral("Recent File List");
}  // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CFrameWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

CWinApp::CWinApp(const QString& appName) : m_pszAppName(appName)
{
    g_app = this;
}

CWinApp::~CWinApp()
{
    // The frame loses its application pointer before it is deleted, so its teardown cannot call
    // back into this half-destroyed object.
    if (m_pMainWnd) {
        m_pMainWnd->m_app = nullptr;
        delete m_pMainWnd;  // its views leave the document first
    }
    delete m_document;
    // A later application object may have taken over g_app, which then must stay set.
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::SetDocTemplate(const QString& docString,
                             std::function<CDocument*()> createDocument,
                             std::function<CFrameWnd*(CDocument*)> createFrame)
{
    m_docStrings = docString.split(u'\n');
    m_createDocument = std::move(createDocument);
    m_createFrame = std::move(createFrame);
}

QString CWinApp::GetDocString(DocStringIndex index) const
{
    // The strings are found by their position in the newline-separated text; a position past the
    // end gives an empty string.
    return index < m_docStrings.size() ? m_docStrings[index] : QString();
}

QString CWinApp::FileFilter() const
{
    QString filter;
    const QString name = GetDocString(filterName);
    const QString ext = GetDocString(filterExt);
    // The extension carries its own dot: name "Notes" and extension ".abc" give "Notes|*.abc|All
    // Files (*.*)|*||". If either is empty, just the all-files part remains.
    if (!name.isEmpty() && !ext.isEmpty())
        filter += name + QStringLiteral("|*") + ext + u'|';
    return filter + QStringLiteral("All Files (*.*)|*||");
}

bool CWinApp::createDocumentAndFrame()
{
    // Document and frame are made together, so an existing document means there is nothing left to
    // do.
    if (m_document)
        return true;
    if (!m_createDocument || !m_createFrame)
        return false;
    m_document = m_createDocument();
    if (!m_document)
        return false;
    m_document->m_app = this;
    m_pMainWnd = m_createFrame(m_document);
    // Without a frame the document is dropped too; otherwise the next call would take the early
    // return above and report success with no window.
    if (!m_pMainWnd) {
        delete m_document;
        m_document = nullptr;
        return false;
    }
    m_pMainWnd->m_app = this;
    return true;
}

void CWinApp::initialUpdate()
{
    // A failed first fill does not get here, so the flag also tells ProcessShellCommand whether
    // the document was ever filled.
    if (m_initialUpdateDone || !m_document)
        return;
    m_initialUpdateDone = true;
    const QList<CView*> views = m_document->GetViews();
    for (CView* v : views)
        v->OnInitialUpdate();
    if (m_pMainWnd && !m_pMainWnd->GetActiveView() && !views.isEmpty())
        m_pMainWnd->SetActiveView(views.first());
    OnDocumentTitleChanged();
}

bool CWinApp::OnFileNew()
{
    // Noted before creation, because a document made by this very call has nothing to save and
    // must not raise the question.
    const bool created = !m_document;
    if (!createDocumentAndFrame())
        return false;
    if (!created && !m_document->SaveModified())
        return false;
    m_document->SetTitle(GetDocString(docName).isEmpty() ? QStringLiteral("Untitled")
                                                         : GetDocString(docName));
    if (!m_document->OnNewDocument())
        return false;
    initialUpdate();
    return true;
}

void CWinApp::OnFileOpen()
{
    const QString dir = m_document && !m_document->GetPathName().isEmpty()
                            ? QFileInfo(m_document->GetPathName()).absolutePath()
                            : QString();
    const QString path = FileDialogs()->GetOpenFileName(m_pMainWnd, QStringLiteral("Open"), dir,
                                                        FileFilter());
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // Cleared on each attempt, so that OnOpenRecentFile finds it true only if this call ended at
    // the save question.
    m_openCancelled = false;
    // The absolute form is what gets stored as the path name, so a relative path to the open file
    // still compares equal below.
    const QString full = QFileInfo(path).absoluteFilePath();
    const bool created = !m_document;
    if (!createDocumentAndFrame())
        return nullptr;
    if (!created) {
        // Tested before the save question: choosing the open file again neither asks nor discards
        // unsaved changes.
        if (full == m_document->GetPathName())
            return m_document;  // already open
        if (!m_document->SaveModified()) {
            m_openCancelled = true;
            return nullptr;
        }
    }
    // The flag is cleared before reading, so a flag set by the reader itself survives; a failed
    // read puts the old value back.
    const bool wasModified = m_document->IsModified();
    m_document->SetModifiedFlag(false);
    if (!m_document->OnOpenDocument(full)) {
        // The reader has shown why; the document is as it was.
        m_document->SetModifiedFlag(wasModified);
        return nullptr;
    }
    m_document->SetPathName(full);
    initialUpdate();
    return m_document;
}

bool CWinApp::OnOpenRecentFile(int index)
{
    if (index < 0 || index >= m_recent.size())
        return false;
    if (OpenDocumentFile(m_recent[index]))
        return true;
    // A file that could not be read leaves the list; a cancelled question keeps it.
    if (!m_openCancelled)
        RemoveRecentFile(index);
    return false;
}

void CWinApp::OnDropFiles(const QStringList& paths)
{
    // There is one document, so each file that opens replaces the one before it, and the last to
    // open stays.
    for (const QString& p : paths)
        OpenDocumentFile(p);
}

bool CWinApp::ProcessShellCommand(const QStringList& arguments)
{
    QString file;
    // Skips the program name and anything starting with a dash: "app -x a.txt b.txt" opens a.txt.
    for (const QString& a : arguments.mid(1))
        if (!a.startsWith(u'-')) {
            file = a;
            break;
        }
    if (!file.isEmpty()) {
        if (OpenDocumentFile(file))
            return true;
        if (m_document)  // made but could not be filled: start empty
            m_document->SetModifiedFlag(false);
    }
    // False after a failed first open, when the document exists but its views were never updated;
    // OnFileNew then fills it. The modified flag was cleared above to keep its save question away.
    if (m_document && m_initialUpdateDone)
        return true;
    return OnFileNew();
}

void CWinApp::LoadStdProfileSettings(int mruSize)
{
    // The limit of 16 matches the number of menu commands handled below.
    m_mruSize = qBound(0, mruSize, 16);
    m_recent.clear();
    for (int i = 1; i <= m_mruSize; ++i) {
        const QString p =
            GetProfileString(kRecentSection, QStringLiteral("File%1").arg(i)).trimmed();
        // Blanks and repeats are dropped and the gaps close: File1 = a, File2 empty, File3 = b
        // loads as a, b.
        if (!p.isEmpty() && !m_recent.contains(p))
            m_recent.append(p);
    }
}

void CWinApp::saveRecentFiles() const
{
    for (int i = 1; i <= m_mruSize; ++i) {
        const QString entry = QStringLiteral("File%1").arg(i);
        // Entries past the end of the list are deleted, or a removed file would return at the next
        // load. With two files and a size of four, File1 and File2 are written and File3 and File4
        // cleared.
        if (i <= m_recent.size())
            WriteProfileString(kRecentSection, entry, m_recent[i - 1]);
        else if (!GetProfileString(kRecentSection, entry).isEmpty())
            Profile().DeleteEntry(kRecentSection, entry);
    }
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (m_mruSize <= 0 || path.isEmpty())
        return;
    // Removing the path first moves a known file to the front instead of listing it twice: a, b, c
    // becomes c, a, b when c is added.
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > m_mruSize)
        m_recent.removeLast();
    saveRecentFiles();
}

void CWinApp::RemoveRecentFile(int index)
{
    if (index < 0 || index >= m_recent.size())
        return;
    m_recent.removeAt(index);
    saveRecentFiles();
}

void CWinApp::UpdateRecentFileMenu(CFrameWnd* frame) const
{
    if (!frame)
        return;
    for (int i = 0; i < 16; ++i) {
        QAction* a = frame->FindCommandAction(ID::FILE_MRU_FILE1 + i);
        if (!a)
            continue;
        if (i < m_recent.size()) {
            QString shown = QDir::toNativeSeparators(m_recent[i]);
            // A single ampersand in a path would be shown as a mnemonic underline; doubled, it
            // appears as itself.
            shown.replace(u'&', QStringLiteral("&&"));
            // The path is filled in last, so a "%1" inside a file name is not taken for a place
            // marker.
            a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
            a->setVisible(true);
            a->setEnabled(true);
        } else if (i == 0) {
            // Reached only with an empty list: the first entry stays as a greyed placeholder while
            // the others are hidden.
            a->setText(QStringLiteral("Recent File"));
            a->setVisible(true);
            a->setEnabled(false);
        } else {
            a->setVisible(false);
        }
    }
}

void CWinApp::OnDocumentTitleChanged()
{
    if (m_pMainWnd)
        m_pMainWnd->OnUpdateFrameTitle();
}

bool CWinApp::OnCmdMsg(int id)
{
    // True means the command was handled here, even if the file failed to open or the user
    // cancelled.
    if (id >= ID::FILE_MRU_FILE1 && id < ID::FILE_MRU_FILE1 + 16) {
        OnOpenRecentFile(id - ID::FILE_MRU_FILE1);
        return true;
    }
    switch (id) {
    case ID::FILE_NEW:
        OnFileNew();
        return true;
    case ID::FILE_OPEN:
        OnFileOpen();
        return true;
    case ID::APP_EXIT:
        if (m_pMainWnd)
            m_pMainWnd->close();
        return true;
    default:
        return false;
    }
}

bool CWinApp::OnUpdateCmdUI(CCmdUI* cmdUI)
{
    const int id = cmdUI->m_nID;
    if (id >= ID::FILE_MRU_FILE1 && id < ID::FILE_MRU_FILE1 + 16) {
        // With three recent files, the entries at offsets 0 to 2 are enabled and the rest
        // disabled.
        cmdUI->Enable(id - ID::FILE_MRU_FILE1 < m_recent.size());
        return true;
    }
    return false;
}
