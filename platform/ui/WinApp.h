#pragma once
// The application object: one document type, one document and its main
// frame (the single-document manager), the recent-file list, and the
// commands New, Open, recent files and Exit.

#include "platform/ui/DocManager.h"

#include <QString>
#include <QStringList>
#include <functional>

class CDocument;
class CFrameWnd;

class CWinApp : public CDocManager
{
public:
    explicit CWinApp(const QString& appName);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    QString m_pszAppName;
    CFrameWnd* m_pMainWnd = nullptr;

    // The document type (see DocStringIndex), and how to make the document
    // and its frame (the frame creates its views and adds them to the document).
    void SetDocTemplate(const QString& docString, std::function<CDocument*()> createDocument,
                        std::function<CFrameWnd*(CDocument*)> createFrame);
    QString GetDocString(DocStringIndex index) const override;
    // Filter of the Open and Save As dialogs: the document type, then all files.
    QString FileFilter() const override;

    CDocument* GetDocument() const { return m_document; }
    CDocument* ManagedDocument() const override { return m_document; }

    // Creates the document and frame on first use, then a new document after
    // the save question; false when cancelled or failed.
    bool OnFileNew();
    // Asks for a file and opens it.
    void OnFileOpen();
    // Opens a file as the document after the save question. The file already
    // open is not read again. Null when cancelled or the read failed (the
    // document is then as it was).
    CDocument* OpenDocumentFile(const QString& path);
    // Opens recent file i (0 = newest); a file that fails leaves the list.
    bool OnOpenRecentFile(int index);
    // Files dropped on the main frame, opened in turn.
    void OnDropFiles(const QStringList& paths) override;
    // Start-up: opens the first file argument, or makes a new document. A file
    // that cannot be opened leaves an empty document (the reader has spoken).
    bool ProcessShellCommand(const QStringList& arguments);

    // Recent files, kept in the profile section "Recent File List".
    void LoadStdProfileSettings(int mruSize);
    void AddToRecentFileList(const QString& path) override;
    QStringList GetRecentFiles() const { return m_recent; }
    void RemoveRecentFile(int index);
    // Fills the frame's recent-file menu entries.
    void UpdateRecentFileMenu(CFrameWnd* frame) const override;

    // Called by the document when its title changes.
    void OnDocumentTitleChanged() override;

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI* cmdUI) override;

private:
    bool createDocumentAndFrame();
    void initialUpdate();
    void saveRecentFiles() const;

    QStringList m_docStrings;
    std::function<CDocument*()> m_createDocument;
    std::function<CFrameWnd*(CDocument*)> m_createFrame;
    CDocument* m_document = nullptr;
    bool m_initialUpdateDone = false;
    bool m_openCancelled = false;
    int m_mruSize = 0;
    QStringList m_recent;
};

// The one application object, or null.
CWinApp* AfxGetApp();
CFrameWnd* AfxGetMainWnd();
