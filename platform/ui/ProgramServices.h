#pragma once
// Small services every view, dialog and report uses: the program and
// temporary folders, help documents, HTML pages, file-dialog filters.

#include <QString>
#include <QStringList>

// The program's folder, ending in '/'.
QString GetProgramFolder();
// The user's own temporary folder "TAVRO3-<uid>" under the system's temporary
// path (made with mode 0700 when missing), ending in '/'. A folder of that
// name that is not the user's own, or cannot be made, gives way to the user's
// cache folder; when even that fails, the empty text (never a shared folder).
QString GetTempFolder();
// Opens "Documents/<name>" beside the program with the shell, only when the
// name is not empty and the file exists; otherwise, and when no viewer can be
// started, the page is shown in the program's help window (ShowHelpPage).
void OpenProgramDocument(const QString& name);
// Opens a help document (a PDF file) with the shell; when no viewer can be
// started, shows its page in the program's help window.
void OpenHelpDocument(const QString& path);
// The HTML page of a help document: "Documents/html/<base name>.html" beside
// the program, for "<base name>.pdf" wherever it is.
QString HelpPagePath(const QString& document);
// Shows the HTML page of a help document in the program's help window, with
// a note above it; a page that says the help is missing when it is not there.
void ShowHelpPage(const QString& document, const QString& note);
// Writes html (line feeds as CR LF, one byte per character) to the temporary
// folder under name (".html" appended when the name holds no point) and opens
// it with the shell. False for an empty html, no temporary folder, a file that
// cannot be written, or a shell that fails. A link under the name is replaced.
bool ShowHtmlFile(const QString& html, const QString& name);
// The filter of a file dialog, "Text files(*.a; *.b)|*.a;*.b|...||", the entry
// holding the default extension first.
QString BuildFileFilter(const QStringList& descriptions, const QStringList& extensionLists,
                        const QString& defaultExtension);

// The mouse shows the wait cursor while one of these lives.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
