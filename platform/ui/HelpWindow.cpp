#include "platform/ui/HelpWindow.h"

#include "platform/TextFile.h"
#include "platform/ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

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
    QWidget* over = owner ? owner : QApplication::activeWindow();
    if (!g_window)
        g_window = new CHelpWindow(owner);
    if (over == g_window)
        over = nullptr;
    g_window->m_note->setText(note);
    g_window->m_note->setVisible(!note.isEmpty());
    g_window->Go(htmlPath, QString(), true);
    g_window->PlaceOnScreen(over);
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
    auto* buttons = new QHBoxLayout;
    auto* back = new QToolButton(this);
    back->setText(QStringLiteral("Back"));
    back->setArrowType(Qt::LeftArrow);
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back->setObjectName(QStringLiteral("helpBack"));
    auto* forward = new QToolButton(this);
    forward->setText(QStringLiteral("Forward"));
    forward->setArrowType(Qt::RightArrow);
    forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    forward->setObjectName(QStringLiteral("helpForward"));
    m_back = back;
    m_forward = forward;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(back, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(forward, &QToolButton::clicked, this, [this] { Step(+1); });
    // Alt+Left and Alt+Right as in a web browser; Escape closes the window.
    auto* backKey = new QShortcut(QKeySequence::Back, this);
    connect(backKey, &QShortcut::activated, this, [this] { Step(-1); });
    auto* forwardKey = new QShortcut(QKeySequence::Forward, this);
    connect(forwardKey, &QShortcut::activated, this, [this] { Step(+1); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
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
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
}

void CHelpWindow::PlaceOnScreen(const QWidget* over)
{
    // A window on show that is wholly on a screen stays where the user put it.
    if (isVisible()) {
        for (const QScreen* s : QApplication::screens()) {
            if (s->availableGeometry().contains(frameGeometry()))
                return;
        }
    }
    const QScreen* screen = over ? over->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is known once shown; before, allow for a title bar and borders.
    QSize frame = frameGeometry().size() - size();
    if (!isVisible() && frame.isNull())
        frame = QSize(10, 40);
    resize(size().boundedTo(area.size() - frame));
    QRect r(QPoint(0, 0), size() + frame);
    r.moveCenter(over ? over->frameGeometry().center() : area.center());
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    move(r.topLeft());
}

void CHelpWindow::Go(const QString& htmlPath, const QString& anchor, bool reload)
{
    // The place on show again (the same page asked for twice) is no new step.
    if (m_at >= 0 && m_history[m_at].path == htmlPath && m_history[m_at].anchor == anchor) {
        ShowPlace(m_history[m_at], reload);
        return;
    }
    m_history.resize(m_at + 1);
    m_history.append({htmlPath, anchor});
    m_at = int(m_history.size()) - 1;
    ShowPlace(m_history[m_at], reload);
}

void CHelpWindow::Step(int by)
{
    const int to = m_at + by;
    if (to < 0 || to >= m_history.size())
        return;
    m_at = to;
    m_note->clear();
    m_note->hide();
    ShowPlace(m_history[m_at], false);
}

void CHelpWindow::ShowPlace(const Place& place, bool reload)
{
    if (reload || place.path != m_loaded)
        Load(place.path);
    if (!place.anchor.isEmpty())
        m_browser->scrollToAnchor(place.anchor);
    else
        m_browser->verticalScrollBar()->setValue(0);
    m_back->setEnabled(m_at > 0);
    m_forward->setEnabled(m_at + 1 < m_history.size());
}

QString CHelpWindow::Note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void CHelpWindow::Load(const QString& htmlPath)
{
    QByteArray bytes;
    QString error;
    m_loaded = htmlPath;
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
        Go(m_loaded, url.fragment(), false);
        return;
    }
    if (url.isRelative() || url.isLocalFile()) {
        QString file = url.isLocalFile() ? QFileInfo(url.toLocalFile()).fileName()
                                         : QFileInfo(url.path()).fileName();
        if (file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            file = file.chopped(4) + QStringLiteral(".html");
        m_note->clear();
        m_note->hide();
        Go(QDir(m_folder).filePath(file), url.fragment(), true);
        return;
    }
    Shell()->Open(url.toString());
}
