// When no viewer can open a help document, its HTML page (installed beside the
// program in Documents/html) is shown in the program's own help window.

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/ProgramServices.h"
#include "platform/ui/Shell.h"

#include "TestUtil.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct HelpFixture : ::testing::Test
{
    QTemporaryDir dir;
    FakePaths paths{dir.path(), dir.filePath("tmp")};
    RecordingMessages messages;

    void SetUp() override { QDir().mkpath(dir.filePath("Documents/html/images")); }
    void TearDown() override
    {
        SetShellOpener(QString());
        delete CHelpWindow::Current();
    }
    void Write(const QString& name, const QByteArray& bytes)
    {
        WriteTestFile(dir, name, bytes);
    }
    QString Html(const QString& name) const { return dir.filePath("Documents/html/" + name); }
    static QString Shown() { return CHelpWindow::Current()->Browser()->toPlainText(); }
};

}  // namespace

using HelpWindow = HelpFixture;

TEST_F(HelpWindow, AViewerThatFailsShowsThePageInTheProgram)
{
    Write("Documents/Run Tavro.pdf", "%PDF");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(Html("images/run.png")));
    Write("Documents/html/Run Tavro.html",
          "<h1>Running the model</h1><p>Assign a knowledgebase \xc3\xa0 each stand.</p>"
          "<img src=\"images/run.png\">");
    RecordingShell shell;
    shell.result = false;
    OpenProgramDocument("Run Tavro.pdf");

    EXPECT_EQ(shell.opened, QStringList{dir.filePath("Documents/Run Tavro.pdf")});
    CHelpWindow* window = CHelpWindow::Current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->PagePath(), Html("Run Tavro.html"));
    EXPECT_TRUE(Shown().contains(QString::fromUtf8("Assign a knowledgebase \xc3\xa0 each stand.")));
    EXPECT_EQ(window->Note(), "No program could open '" + dir.filePath("Documents/Run Tavro.pdf")
                                  + "'. The test shell failed. The page is shown here instead.");
    // The page's image is found beside it.
    const QVariant loaded = window->Browser()->loadResource(QTextDocument::ImageResource,
                                                            QUrl("images/run.png"));
    EXPECT_FALSE(loaded.isNull());
    EXPECT_TRUE(window->Browser()
                    ->loadResource(QTextDocument::ImageResource, QUrl("images/none.png"))
                    .isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(HelpWindow, AMissingPageIsSaidNeverBlank)
{
    struct Case
    {
        QString name;
        QByteArray pdf;  // empty: no PDF either
    };
    const Case cases[] = {{"Tally.pdf", "%PDF"}, {"DialogModel.pdf", ""}};
    for (const Case& c : cases) {
        if (!c.pdf.isEmpty())
            Write("Documents/" + c.name, c.pdf);
        RecordingShell shell;
        shell.result = false;
        // The Users Guide path goes through the same window when no viewer opens it.
        OpenHelpDocument(dir.filePath("Documents/" + c.name));
        ASSERT_NE(CHelpWindow::Current(), nullptr);
        EXPECT_TRUE(CHelpWindow::Current()->PagePath().isEmpty());
        const QString text = Shown();
        EXPECT_TRUE(text.startsWith("Help page missing")) << text.toStdString();
        EXPECT_TRUE(text.contains(QFileInfo(c.name).completeBaseName())) << text.toStdString();
    }
}

TEST_F(HelpWindow, AViewerThatOpensTheDocumentShowsNoWindow)
{
    Write("Documents/Tally.pdf", "%PDF");
    Write("Documents/html/Tally.html", "<p>Tally</p>");
    RecordingShell shell;
    OpenProgramDocument("Tally.pdf");
    EXPECT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(CHelpWindow::Current(), nullptr);
}

TEST_F(HelpWindow, APageWithoutItsPdfIsShown)
{
    Write("Documents/html/Tally.html", "<p>Tally sheet</p>");
    RecordingShell shell;
    OpenProgramDocument("Tally.pdf");
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_NE(CHelpWindow::Current(), nullptr);
    EXPECT_EQ(Shown(), "Tally sheet");
    EXPECT_TRUE(CHelpWindow::Current()->Note().contains("was not found"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The desktop's shell: an opener that finds no viewer (xdg-open's status 3),
// or no opener at all.
TEST_F(HelpWindow, TheDesktopOpenerFailingShowsThePageAndNoMessage)
{
    Write("TAVRO3_ExerciseGuide.pdf", "%PDF");
    Write("Documents/html/TAVRO3_ExerciseGuide.html", "<h1>Exercise 1</h1>");
    struct Case
    {
        QString program;
        QStringList arguments;
        QString why;
    };
    const Case cases[] = {
        {"sh", {"-c", "exit 3"}, "sh ended with status 3."},
        {dir.filePath("no-xdg-open"), {}, "no-xdg-open could not be started"},
    };
    for (const Case& c : cases) {
        SetShellOpener(c.program, c.arguments);
        OpenHelpDocument(GetProgramFolder() + "TAVRO3_ExerciseGuide.pdf");
        EXPECT_TRUE(QTest::qWaitFor([] { return ShellOpenersRunning() == 0; }, 10000));
        ASSERT_NE(CHelpWindow::Current(), nullptr);
        EXPECT_EQ(CHelpWindow::Current()->PagePath(), Html("TAVRO3_ExerciseGuide.html"));
        const QString note = CHelpWindow::Current()->Note();
        EXPECT_TRUE(note.contains(c.why)) << note.toStdString();
        // The opener's reason ends its sentence before the note goes on.
        EXPECT_TRUE(note.contains(QRegularExpression("[^.]\\. The page is shown here instead\\.$")))
            << note.toStdString();
        EXPECT_EQ(Shown(), "Exercise 1");
        delete CHelpWindow::Current();
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A click on a link to another help document shows that document's page.
TEST_F(HelpWindow, LinksBetweenPagesStayInTheWindow)
{
    Write("Documents/html/Stand Data.html",
          "<p>Tally on the <a href=\"Tally.pdf\">tally sheet</a> first.</p>");
    Write("Documents/html/Tally.html", "<p>The tally sheet</p>");
    CHelpWindow* window = CHelpWindow::ShowPage(Html("Stand Data.html"), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTextBrowser* browser = window->Browser();
    QTextCursor link = browser->document()->find("tally sheet");
    ASSERT_FALSE(link.isNull());
    link.setPosition(link.selectionStart() + 2);
    const QPoint at = browser->cursorRect(link).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window->PagePath(), Html("Tally.html"));
    EXPECT_EQ(Shown(), "The tally sheet");
}

// Over a modal dialog (the Help key in a dialog) the window belongs to the
// dialog, so it takes input while the dialog waits.
TEST_F(HelpWindow, OverAModalDialogTheWindowBelongsToIt)
{
    Write("Documents/html/DialogModel.html", "<p>Model</p>");
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    RecordingShell shell;
    shell.result = false;
    Write("Documents/DialogModel.pdf", "%PDF");
    OpenProgramDocument("DialogModel.pdf");
    ASSERT_NE(CHelpWindow::Current(), nullptr);
    EXPECT_EQ(CHelpWindow::Current()->parentWidget(), &dialog);
    EXPECT_TRUE(CHelpWindow::Current()->isWindow());
    dialog.hide();
}

// Back and Forward walk the pages shown, also a jump within a page; a new link
// after Back drops the pages ahead. Alt+Left and Alt+Right do the same.
TEST_F(HelpWindow, BackAndForwardWalkThePagesShown)
{
    Write("Documents/html/Glossary.html", "<p><a href=\"Tally.html\">tally</a></p>");
    Write("Documents/html/Tally.html", "<p>Tally <a href=\"Stand Data.pdf#plots\">plots</a></p>");
    Write("Documents/html/Stand Data.html", "<p>Stands</p>");
    CHelpWindow* window = CHelpWindow::ShowPage(Html("Glossary.html"), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QAbstractButton* back = window->findChild<QAbstractButton*>("helpBack");
    QAbstractButton* forward = window->findChild<QAbstractButton*>("helpForward");
    ASSERT_TRUE(back && forward);
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    emit window->Browser()->anchorClicked(QUrl("Tally.html"));
    emit window->Browser()->anchorClicked(QUrl("Stand%20Data.pdf#plots"));
    EXPECT_EQ(window->PagePath(), Html("Stand Data.html"));
    back->click();
    EXPECT_EQ(window->PagePath(), Html("Tally.html"));
    EXPECT_TRUE(forward->isEnabled());
    QTest::keyClick(window->Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window->PagePath(), Html("Glossary.html"));
    EXPECT_FALSE(back->isEnabled());
    QTest::keyClick(window->Browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(window->PagePath(), Html("Tally.html"));
    forward->click();
    EXPECT_EQ(window->PagePath(), Html("Stand Data.html"));
    EXPECT_FALSE(forward->isEnabled());

    back->click();
    back->click();
    emit window->Browser()->anchorClicked(QUrl("Tally.html"));
    EXPECT_FALSE(forward->isEnabled());
    back->click();
    EXPECT_EQ(window->PagePath(), Html("Glossary.html"));
    // A page opened by a help command is the next step too; the same page
    // asked for twice is one step.
    CHelpWindow::ShowPage(Html("Stand Data.html"), QString());
    CHelpWindow::ShowPage(Html("Stand Data.html"), QString());
    back->click();
    EXPECT_EQ(window->PagePath(), Html("Glossary.html"));
}

TEST_F(HelpWindow, EscapeClosesTheWindow)
{
    Write("Documents/html/Tally.html", "<p>Tally</p>");
    CHelpWindow* window = CHelpWindow::ShowPage(Html("Tally.html"), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Browser()->setFocus();
    QTest::keyClick(window->Browser(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return CHelpWindow::Current() == nullptr; }, 2000));
}

// The window opens on the screen, over the window that asked for it, also
// when that window is at the screen's edge or the help was left off the screen.
TEST_F(HelpWindow, OpensInsideTheScreen)
{
    Write("Documents/html/Tally.html", "<p>Tally</p>");
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget main;
    main.resize(300, 200);
    main.move(area.right() - 100, area.bottom() - 80);
    main.show();
    // Deprecated in Qt 6.5, but the one way to set (or clear) the active
    // window at once on every Qt the program builds with.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(&main);
    QT_WARNING_POP
    CHelpWindow* window = CHelpWindow::ShowPage(Html("Tally.html"), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                        << window->frameGeometry().y();
    window->move(area.right() + 500, area.bottom() + 500);
    CHelpWindow::ShowPage(Html("Tally.html"), QString());
    EXPECT_TRUE(area.contains(window->frameGeometry())) << window->frameGeometry().x() << ","
                                                        << window->frameGeometry().y();
}

// The search field lists every page that holds the text, with the line that
// does; Up and Down choose, Enter opens the page at the match, selected.
TEST_F(HelpWindow, SearchListsThePagesAndEnterOpensAtTheMatch)
{
    QByteArray longPage = "<html><head><title>Stand data</title></head><body>";
    for (int i = 0; i < 150; ++i)
        longPage += "<p>Filler paragraph " + QByteArray::number(i) + ".</p>";
    longPage += "<p>Tally a Stump Sprout by its diameter.</p></body></html>";
    Write("Documents/html/Stand Data.html", longPage);
    Write("Documents/html/Glossary.html",
          "<html><head><title>Glossary</title></head><body><p>Plots.</p>"
          "<p>stump sprout: a shoot from a cut stump.</p><p>A stump sprout again.</p></body></html>");
    Write("Documents/html/Tally.html", "<p>Seedlings only.</p>");
    CHelpWindow* window = CHelpWindow::ShowPage(Html("Tally.html"), QString());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QListWidget* results = window->SearchResults();
    EXPECT_FALSE(results->isVisible());

    window->SearchField()->setFocus();
    QTest::keyClicks(window->SearchField(), "stump sprout");
    ASSERT_TRUE(results->isVisible());
    ASSERT_EQ(results->count(), 2);  // one line per page, in the pages' order
    EXPECT_EQ(results->item(0)->text(), "Glossary: stump sprout: a shoot from a cut stump.");
    EXPECT_EQ(results->item(1)->text(), "Stand data: Tally a Stump Sprout by its diameter.");

    QTest::keyClick(window->SearchField(), Qt::Key_Down);
    EXPECT_EQ(results->currentRow(), 1);
    QTest::keyClick(window->SearchField(), Qt::Key_Return);
    EXPECT_EQ(window->PagePath(), Html("Stand Data.html"));
    QTextBrowser* browser = window->Browser();
    EXPECT_EQ(browser->textCursor().selectedText(), "Stump Sprout");
    EXPECT_GT(browser->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(browser->viewport()->rect().contains(browser->cursorRect()));

    // Text no page holds says so; Back returns to the page before.
    window->SearchField()->setFocus();
    QTest::keyClick(window->SearchField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(window->SearchField(), "basal area");
    ASSERT_EQ(results->count(), 1);
    EXPECT_EQ(results->item(0)->text(), "No page holds \"basal area\".");
    QTest::keyClick(window->SearchField(), Qt::Key_Return);
    EXPECT_EQ(window->PagePath(), Html("Stand Data.html"));
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(window->PagePath(), Html("Tally.html"));

    // Index shows the index page beside the pages.
    Write("Documents/html/Index.html", "<h1>Index</h1>");
    auto* index = window->findChild<QAbstractButton*>("helpIndex");
    ASSERT_NE(index, nullptr);
    QTest::mouseClick(index, Qt::LeftButton);
    EXPECT_EQ(window->PagePath(), Html("Index.html"));
}

// The search field shows its whole prompt at every font size.
TEST_F(HelpWindow, TheSearchPromptIsNeverCut)
{
    Write("Documents/html/Tally.html", "<p>Tally</p>");
    const QFont base = QApplication::font();
    for (const double scale : {1.0, 1.5, 2.0}) {
        QFont scaled = base;
        scaled.setPointSizeF(base.pointSizeF() * scale);
        QApplication::setFont(scaled);
        delete CHelpWindow::Current();
        CHelpWindow* window = CHelpWindow::ShowPage(Html("Tally.html"), QString());
        auto* search = window->findChild<QLineEdit*>("helpSearch");
        ASSERT_NE(search, nullptr);
        window->layout()->activate();
        QStyleOptionFrame option;
        option.initFrom(search);
        const QRect contents = search->style()->subElementRect(QStyle::SE_LineEditContents, &option, search);
        // Two pixels of text margin on each side.
        EXPECT_GE(contents.width() - 4, search->fontMetrics().horizontalAdvance(search->placeholderText()))
            << "x" << scale;
    }
    QApplication::setFont(base);
}
