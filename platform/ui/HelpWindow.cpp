/*
 * Shows the HTML help in a single window with history, links and a search over all pages of the
 * folder. ShowPage, links, the index and search results all end in Go, which records a place in
 * m_history; Step only moves m_at along that list, and both hand over to ShowPlace, which loads
 * the file if needed, scrolls and updates the buttons. Load sets m_folder, against which links,
 * the index and the search are resolved, so a page must have been loaded before these are of use.
 * The search keeps each page's text by block number, which OpenResult uses to find the match
 * again.
 */
#include "platform/ui/HelpWindow.h"

#include "platform/TextFile.h"
#include "platform/ui/Shell.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Turns null by itself when the window is deleted, whether by closing (WA_DeleteOnClose) or
// together with the dialog that owns it.
QPointer<CHelpWindow> g_window;

// Help pages are small; a larger file is not a page of ours.
constexpr qint64 kMaxHelpPageSize = qint64(16) << 20;

QString MissingPage(const QString& htmlPath, const QString& why)
{
    const QString name = QFileInfo(htmlPath).completeBaseName();
    // Both inserted texts are escaped because they land in HTML. The two-argument arg() fills both
    // places in one pass, so a "%2" within a file name is not replaced.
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
    // The window is replaced when its owner no longer fits, which also drops its history. The
    // active window is asked for only afterwards, so it cannot be the deleted one.
    if (g_window && g_window->parentWidget() != owner)
        delete g_window.data();
    QWidget* over = owner ? owner : QApplication::activeWindow();
    if (!g_window)
        g_window = new CHelpWindow(owner);
    // The window cannot be centred over itself; PlaceOnScreen then uses the primary screen, if it
    // has to move the window at all.
    if (over == g_window)
        over = nullptr;
    g_window->m_note->setText(note);
    g_window->m_note->setVisible(!note.isEmpty());
    // Reloading picks up a file that was changed or put back since it was last shown.
    g_window->Go(htmlPath, QString(), true);
    // Placed before show(), so a new window does not appear in one spot and jump to another.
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
    auto* index = new QToolButton(this);
    index->setText(QStringLiteral("Index"));
    index->setObjectName(QStringLiteral("helpIndex"));
    index->setToolTip(QStringLiteral("The terms of the help and where each is explained"));
    buttons->addWidget(index);
    connect(index, &QToolButton::clicked, this, [this] {
        // m_folder is read at the click, so the index is the one beside the page now loaded.
        Go(QDir(m_folder).filePath(QStringLiteral("Index.html")), QString(), true);
    });
    buttons->addStretch(1);
    // The search over every page: the pages that hold the text are listed
    // below the field; Enter (or a double click) opens the chosen one there.
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search the help (Ctrl+F)"));
    m_search->setClearButtonEnabled(true);
    FitSearchField();
    m_search->installEventFilter(this);
    buttons->addWidget(m_search);
    layout->addLayout(buttons);
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("helpResults"));
    m_results->setMaximumHeight(160);
    m_results->hide();
    layout->addWidget(m_results);
    connect(m_search, &QLineEdit::textChanged, this, &CHelpWindow::Search);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // With no current row the first is taken; on an empty list item(0) is null, which
        // OpenResult ignores.
        OpenResult(m_results->currentItem() ? m_results->currentItem() : m_results->item(0));
    });
    connect(m_results, &QListWidget::itemActivated, this, &CHelpWindow::OpenResult);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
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
    // Otherwise the browser would follow links by itself, past OnLink and the window's own
    // history.
    m_browser->setOpenLinks(false);
    layout->addWidget(m_note);
    layout->addWidget(m_browser, 1);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLink);
    QSize size(760, 640);
    // The size is capped at nine tenths of the screen: on 1024 by 600 available pixels the window
    // opens at 760 by 540.
    if (const QScreen* screen = QApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
    // Nothing is in the history yet; ShowPlace sets both buttons from then on.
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
    const QSize frame = FrameRoom(this);
    // resize() counts without the window frame, while move() places the frame's corner. So the
    // frame is taken off the available area here and added to the size again for centring.
    resize(size().boundedTo(area.size() - frame));
    const QRect r = CentredOver(size() + frame, over, area);
    move(r.topLeft());
}

void CHelpWindow::Go(const QString& htmlPath, const QString& anchor, bool reload)
{
    // The place on show again (the same page asked for twice) is no new step.
    if (m_at >= 0 && m_history[m_at].path == htmlPath && m_history[m_at].anchor == anchor) {
        ShowPlace(m_history[m_at], reload);
        return;
    }
    // Going somewhere new drops the places ahead. With A B C and m_at on B, going to D leaves A B
    // D with m_at 2. The same page at another anchor counts as a place of its own.
    m_history.resize(m_at + 1);
    m_history.append({htmlPath, anchor});
    m_at = int(m_history.size()) - 1;
    ShowPlace(m_history[m_at], reload);
}

void CHelpWindow::Step(int by)
{
    const int to = m_at + by;
    // The shortcuts work even when the buttons are grey, so the ends of the history are checked
    // here too.
    if (to < 0 || to >= m_history.size())
        return;
    m_at = to;
    // The note belonged to the page ShowPage was asked for, not to the place stepped to.
    m_note->clear();
    m_note->hide();
    ShowPlace(m_history[m_at], false);
}

void CHelpWindow::ShowPlace(const Place& place, bool reload)
{
    if (reload || place.path != m_loaded)
        Load(place.path);
    // Scrolling follows loading, since the anchor must exist in the new document. A place without
    // an anchor starts at the top, as scroll positions are not recorded.
    if (!place.anchor.isEmpty())
        m_browser->scrollToAnchor(place.anchor);
    else
        m_browser->verticalScrollBar()->setValue(0);
    m_back->setEnabled(m_at > 0);
    m_forward->setEnabled(m_at + 1 < m_history.size());
}

QString CHelpWindow::Note() const
{
    // isHidden tells whether the label itself was hidden, so the note is reported even while the
    // whole window is not on show.
    return m_note->isHidden() ? QString() : m_note->text();
}

void CHelpWindow::Load(const QString& htmlPath)
{
    QByteArray bytes;
    QString error;
    // Set even if reading fails, so stepping back to a missing page does not read it again;
    // m_pagePath, in contrast, is filled only when a page was really read.
    m_loaded = htmlPath;
    m_folder = QFileInfo(htmlPath).absolutePath();
    m_browser->setSearchPaths({m_folder});
    // The trailing slash marks the folder as a folder. Without it, relative addresses would be
    // resolved against its parent.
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
    // The missing-page text has no title of its own, so its window title shows the file's base
    // name.
    setWindowTitle(QStringLiteral("TAVRO-3 Help - ")
                   + (title.isEmpty() ? QFileInfo(htmlPath).completeBaseName() : title));
}

void CHelpWindow::Search(const QString& text)
{
    m_results->clear();
    const QString term = text.simplified();
    // A single character would match almost every page, so the search starts at two.
    if (term.size() < 2) {
        m_results->hide();
        return;
    }
    // The pages are parsed once per folder and then reused for each keystroke; files changed
    // meanwhile are not seen until the folder changes.
    if (m_pagesFolder != m_folder) {
        m_pages.clear();
        m_pagesFolder = m_folder;
        const QDir folder(m_folder);
        for (const QString& name :
             folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            QByteArray bytes;
            QString error;
            // An unreadable page is left out and does not stop the search.
            if (!ReadFileBytes(folder.filePath(name), kMaxHelpPageSize, &bytes, &error))
                continue;
            QTextDocument doc;
            doc.setHtml(QString::fromUtf8(bytes));
            PageText page{folder.filePath(name), doc.metaInformation(QTextDocument::DocumentTitle),
                          {}};
            if (page.title.isEmpty())
                page.title = QFileInfo(name).completeBaseName();
            // One entry per block, empty ones included, so that an index into lines equals the
            // block number OpenResult looks up.
            for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
                page.lines.append(block.text());
            m_pages.append(page);
        }
    }
    for (const PageText& page : std::as_const(m_pages)) {
        for (int i = 0; i < page.lines.size(); ++i) {
            // Runs of spaces are collapsed as in the term, so uneven spacing in the page does not
            // hide a match.
            const QString line = page.lines[i].simplified();
            const qsizetype at = line.indexOf(term, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            // The line around the match, cut to a readable length.
            constexpr qsizetype kBefore = 40;
            constexpr qsizetype kShown = 110;
            // A match at 100 in a line of 300 shows characters 60 to 169 with dots on both sides;
            // a match at 10 starts at 0 with dots only at the end.
            const qsizetype from = std::max<qsizetype>(0, at - kBefore);
            QString shown = line.mid(from, kShown);
            if (from > 0)
                shown.prepend(QStringLiteral("..."));
            if (from + kShown < line.size())
                shown.append(QStringLiteral("..."));
            auto* item = new QListWidgetItem(page.title + QStringLiteral(": ") + shown, m_results);
            item->setData(Qt::UserRole, page.path);
            item->setData(Qt::UserRole + 1, i);
            // Only the first matching line of a page is listed, so a page appears once.
            break;
        }
    }
    // This item carries no path, which is how OpenResult knows that there is nothing to open.
    if (m_results->count() == 0)
        new QListWidgetItem(QStringLiteral("No page holds \"") + term + QStringLiteral("\"."),
                            m_results);
    else
        m_results->setCurrentRow(0);
    m_results->show();
}

void CHelpWindow::OpenResult(const QListWidgetItem* item)
{
    if (!item || item->data(Qt::UserRole).toString().isEmpty())
        return;
    const QString path = item->data(Qt::UserRole).toString();
    m_note->clear();
    m_note->hide();
    // A page already loaded is not read again, only scrolled to the top, before the match is
    // looked for.
    Go(path, QString(), path != m_loaded);
    // The match in its line: the page is read the same way as the search read it.
    const QTextBlock block = m_browser->document()->findBlockByNumber(item->data(Qt::UserRole + 1).toInt());
    const QString term = m_search->text().simplified();
    const qsizetype at = block.text().indexOf(term, 0, Qt::CaseInsensitive);
    // The term has its spaces collapsed but the block's text has not, so a match across uneven
    // spacing may not be found here. The page then simply stays at its top.
    if (!block.isValid() || at < 0)
        return;
    QTextCursor cursor(block);
    // The cursor goes to the start and is then dragged to the end, which selects the term: a match
    // at 5 of length 4 selects from 5 to 9.
    cursor.setPosition(block.position() + int(at));
    cursor.setPosition(block.position() + int(at + term.size()), QTextCursor::KeepAnchor);
    m_browser->setTextCursor(cursor);
    m_browser->ensureCursorVisible();
    // The keys now scroll the page rather than edit the search.
    m_browser->setFocus();
}

// Up and Down in the search field move through the results.
void CHelpWindow::FitSearchField()
{
    // Wide enough for its prompt, the text margins and the clear button at
    // the field's own font.
    const QFontMetrics fm(m_search->font());
    QStyleOptionFrame option;
    option.initFrom(m_search);
    option.lineWidth = m_search->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_search);
    const QMargins margins = m_search->textMargins();
    // With a prompt of 160 pixels, no margins and a font height of 16 this asks for 160 + 4 + 16 +
    // 4 = 184; the style then adds its frame.
    const QSize contents(fm.horizontalAdvance(m_search->placeholderText()) + margins.left() + margins.right()
                             + 4 + fm.height() + 4,
                         fm.height());
    m_search->setMinimumWidth(
        m_search->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, m_search).width());
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The minimum width depends on the font, so it is worked out again; the event still goes on to
    // the field.
    if (watched == m_search && event->type() == QEvent::FontChange)
        FitSearchField();
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && m_results->count() > 0) {
            const int row = m_results->currentRow() + (key == Qt::Key_Down ? 1 : -1);
            // Stops at the ends instead of wrapping: Up on row 0 gives -1 and is held at 0. The
            // key is consumed, so focus and text cursor stay where they are.
            m_results->setCurrentRow(std::clamp(row, 0, m_results->count() - 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Links between the pages stay in the window (a link to a PDF document shows
// its page); an anchor scrolls; web and mail addresses go to the desktop.
void CHelpWindow::OnLink(const QUrl& url)
{
    // A bare "#name" has no path and means the page on show, so it is recorded as a step without
    // reading the file.
    if (url.isRelative() && url.path().isEmpty()) {
        Go(m_loaded, url.fragment(), false);
        return;
    }
    if (url.isRelative() || url.isLocalFile()) {
        // Only the file name counts and folders in the link are dropped: "../Guide.pdf#setup"
        // opens "Guide.html" in the current folder at the anchor "setup".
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
