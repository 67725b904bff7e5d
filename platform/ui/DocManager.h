#pragma once
// What a document and its frame ask of the single-document manager (the
// application object): its document strings, the recent-file list, the
// dropped files and the command route past the frame.

#include "platform/ui/CmdTarget.h"

#include <QString>
#include <QStringList>

class CDocument;
class CFrameWnd;

class CDocManager : public CCmdTarget
{
public:
    // Parts of the document string: "window title\ndocument name\nname for
    // New\nfilter name\n.ext\nfile type id\nfile type name".
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId,
                          regFileTypeName };
    virtual QString GetDocString(DocStringIndex index) const = 0;
    // Filter of the Open and Save As dialogs.
    virtual QString FileFilter() const = 0;
    // The managed document (the application's GetDocument).
    virtual CDocument* ManagedDocument() const = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;
    // Fills the frame's recent-file menu entries.
    virtual void UpdateRecentFileMenu(CFrameWnd* frame) const = 0;
    // Called by the document when its title changes.
    virtual void OnDocumentTitleChanged() = 0;
    // Files dropped on the frame, opened in turn.
    virtual void OnDropFiles(const QStringList& paths) = 0;
};
