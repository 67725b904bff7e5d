/*
 * Locates the program's and the user's temporary folders, shows help documents and generated HTML
 * pages, and builds file-dialog filters. Help runs down a chain: OpenProgramDocument looks for the
 * document beside the program, OpenHelpDocument hands it to the shell, and ShowHelpPage steps in
 * with the matching HTML page when the document is missing or its viewer fails. Generated HTML
 * goes another way: ShowHtmlFile writes it to the temporary folder first and then opens that file
 * with the shell.
 */
#include "platform/ui/ProgramServices.h"

#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString GetProgramFolder()
{
    return withSlash(Paths()->ProgramFolder());
}

QString GetTempFolder()
{
    const QString folder = UserTempFolder();
    // An empty folder must stay empty: with a slash added it would become "/", and the isEmpty()
    // test in ShowHtmlFile would no longer see the failure.
    return folder.isEmpty() ? folder : withSlash(folder);
}

void OpenProgramDocument(const QString& name)
{
    if (name.isEmpty())
        return;
    const QString path = GetProgramFolder() + QStringLiteral("Documents/") + name;
    if (!QFileInfo(path).isFile()) {
        // Without the document, its HTML page is the next choice; the message box comes only when
        // both are missing.
        if (QFileInfo(HelpPagePath(name)).isFile()) {
            ShowHelpPage(name, QStringLiteral("The help document '") + path
                                   + QStringLiteral("' was not found; its page is shown here."));
            return;
        }
        MessageBox(QStringLiteral("The help document '") + path
                       + QStringLiteral("' was not found."),
                   Msg::Ok | Msg::IconInformation);
        return;
    }
    OpenHelpDocument(path);
}

void OpenHelpDocument(const QString& path)
{
    // The shell may call this long after OpenHelpDocument has returned, so the lambda holds its
    // own copy of path.
    Shell()->Open(path, [path](const QString& why) {
        ShowHelpPage(path, QStringLiteral("No program could open '") + path
                               + QStringLiteral("'. ") + why
                               + QStringLiteral(" The page is shown here instead."));
    });
}

// Only the last extension is dropped: "guide.v2.pdf" gives "Documents/html/guide.v2.html". Any
// folder in the argument is ignored, so full paths and bare names lead to the same page.
QString HelpPagePath(const QString& document)
{
    return GetProgramFolder() + QStringLiteral("Documents/html/")
           + QFileInfo(BaseFileName(document)).completeBaseName() + QStringLiteral(".html");
}

void ShowHelpPage(const QString& document, const QString& note)
{
    CHelpWindow::ShowPage(HelpPagePath(document), note);
}

bool ShowHtmlFile(const QString& html, const QString& name)
{
    if (html.isEmpty())
        return false;
    CWaitCursor wait;
    // The page stays inside the temporary folder whatever the name holds.
    QString file = BaseFileName(name);
    if (!file.contains(u'.'))
        file += QStringLiteral(".html");
    const QString folder = GetTempFolder();
    if (folder.isEmpty()) {
        MessageBox(QStringLiteral("The page could not be shown: no folder of your own could be "
                                  "made for it in '")
                       + Paths()->TempPath() + QStringLiteral("'."),
                   Msg::Ok | Msg::IconError);
        return false;
    }
    const QString path = folder + file;
    QString error;
    if (!WriteTextFileNoFollow(path, html, nullptr, &error)) {
        MessageBox(QStringLiteral("The page could not be written to '") + path
                       + QStringLiteral("': ") + error,
                   Msg::Ok | Msg::IconError);
        return false;
    }
    // The desktop's shell answers true at once and reports a failing opener later in its own box;
    // this branch serves a shell that answers false.
    if (!Shell()->Open(path)) {
        MessageBox(QStringLiteral("The page was written to '") + path
                       + QStringLiteral("' but no program could open it."),
                   Msg::Ok | Msg::IconError);
        return false;
    }
    return true;
}

// Pairs descriptions with extension lists by position; surplus items of the longer list are
// ignored. With "Text" and "Data", lists "txt;log" and "dat" and default "dat", the result is
// "Data files(*.dat)|*.dat|Text files(*.txt; *.log)|*.txt;*.log||". No entries at all give "|".
QString BuildFileFilter(const QStringList& descriptions, const QStringList& extensionLists,
                        const QString& defaultExtension)
{
    QStringList entries;
    QString first;
    const qsizetype n = std::min(descriptions.size(), extensionLists.size());
    for (qsizetype i = 0; i < n; ++i) {
        QStringList exts;
        SplitFields(extensionLists[i], QStringLiteral(";"), true, false, &exts);
        QString entry = descriptions[i] + QStringLiteral(" files(*.") + exts.value(0);
        for (qsizetype k = 1; k < exts.size(); ++k)
            entry += QStringLiteral("; *.") + exts[k];
        entry += QStringLiteral(")|*.") + exts.value(0);
        for (qsizetype k = 1; k < exts.size(); ++k)
            entry += QStringLiteral(";*.") + exts[k];
        if (exts.contains(defaultExtension))
            first = entry;  // the last entry with the default extension wins
        entries.append(entry);
    }
    QString filter;
    if (!first.isEmpty())
        filter += first + u'|';
    // The entry put in front is recognised by its text, so an exact duplicate of it is left out
    // too.
    for (const QString& entry : std::as_const(entries))
        if (entry != first)
            filter += entry + u'|';
    return filter + u'|';
}

// Override cursors form a stack, so waits may nest. Without a QApplication, as in a console run,
// there is no cursor to set, and the destructor makes the same test to keep pushes and pops
// paired.
CWaitCursor::CWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}
