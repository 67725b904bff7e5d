#include "platform/ui/HelpWindow.h"

#include "platform/TextFile.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<CHelpWindow> g_window;

// Help pages are small; a larger file is not a page of ours.
constexpr qint64 kMaxHelpPageSize = qint64(16) << 20;

QString MissingPage(const QString& htmlPath, const QString& why)
{
    const QString name = QFileInfo(htmlPath).completeBaseName();
    return QStringLiteral("<h1>Help page missing</h1>"
                          "<p>The help page \"%1\" could not be shown: %2</p>"
                          "<p>The help is installed beside the program, in its \"Documents\" "
                          "folder (the PDF documents) and \"Documents/html\" (the same pages for "
                          "this window). Build the program again with <tt>bash tools/run.sh</tt>, "
                          "or install the package again, to put them back.</p>"
                          "<p>To read the PDF documents outside the program, install a PDF "
                          "viewer.</p>")
        .arg(name.toHtmlEscaped(), why.toHtmlEscaped());
}

}  // namespace

CHelpWindow* CHelpWindow::Current()
{
    return g_window;
}

CHelpWindow* CHelpWindow::ShowPage(const QString& htmlPath, const QString& note)
{
    // Over a modal dialog the window belongs to it, so that it takes input
    // while the dialog is open (and closes with it).
    QWidget* owner = QApplication::activeModalWidget();
    if (g_window && g_window->parentWidget() != owner)
        delete g_window.data();
    if (!g_window)
        g_window = new CHelpWindow(owner);
    g_window->m_note->setText(note);
    g_window->m_note->setVisible(!note.isEmpty());
    g_window->Load(htmlPath);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The program ends when its main window closes, help open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("helpWindow"));
    auto* layout = new QVBoxLayout(this);
    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(false);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLink);
    QSize size(760, 640);
    if (const QScreen* screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

QString CHelpWindow::Note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void CHelpWindow::Load(const QString& htmlPath)
{
    QByteArray bytes;
    QString error;
    m_folder = QFileInfo(htmlPath).absolutePath();
    m_browser->setSearchPaths({m_folder});
    m_browser->document()->setBaseUrl(QUrl::fromLocalFile(m_folder + u'/'));
    if (!QFileInfo::exists(htmlPath)) {
        m_pagePath.clear();
        m_browser->setHtml(MissingPage(htmlPath, QStringLiteral("\"") + htmlPath
                                                     + QStringLiteral("\" is not there.")));
    } else if (!ReadFileBytes(htmlPath, kMaxHelpPageSize, &bytes, &error)) {
        m_pagePath.clear();
        m_browser->setHtml(MissingPage(htmlPath, QStringLiteral("\"") + htmlPath
                                                     + QStringLiteral("\" could not be read. ")
                                                     + error));
    } else {
        m_pagePath = htmlPath;
        m_browser->setHtml(QString::fromUtf8(bytes));
    }
    const QString title = m_browser->documentTitle();
    setWindowTitle(QStringLiteral("TAVRO-3 Help - ")
                   + (title.isEmpty() ? QFileInfo(htmlPath).completeBaseName() : title));
}

// Links between the pages stay in the window (a link to a PDF document shows
// its page); an anchor scrolls; web and mail addresses go to the desktop.
void CHelpWindow::OnLink(const QUrl& url)
{
    if (url.isRelative() && url.path().isEmpty()) {
        m_browser->scrollToAnchor(url.fragment());
        return;
    }
    if (url.isRelative() || url.isLocalFile()) {
        QString file = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                         : QFileInfo(url.path()).fileName();
        if (file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file = file.chopped(4) + QStringLiteral(".html");
        m_note->clear();
        m_note->hide();
        Load(QDir(m_folder).filePath(file));
        if (url.hasFragment())
            m_browser->scrollToAnchor(url.fragment());
        return;
    }
    Shell()->Open(url.toString());
}
