/*
 * Runs a small text application through its document, view and frame classes and checks what a
 * user would notice. TextDoc reads and writes real files in a temporary folder, two HintView
 * objects record updates and commands, and TestFrame joins them in one window. Commands travel
 * from the frame to the active view, then to the document, the frame itself and the application,
 * while changes travel from the document to its views. AppFixture holds the profile, the folder
 * and the recorders that answer messages and file questions, and start must run before its
 * accessors are used.
 */
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ui/DocView.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/WinApp.h"

#include "TestUtil.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A document whose content is the text of its file; "bad" files fail to read.
class TextDoc : public CDocument
{
public:
    // The base class goes first; if it refuses, the content is left alone.
    bool OnNewDocument() override
    {
        if (!CDocument::OnNewDocument())
            return false;
        content.clear();
        // With no sender named, both views are told about the change.
        UpdateAllViews(nullptr, 0);
        return true;
    }
    // Reads into a local first and replaces content only when the file is accepted, so a failed
    // open leaves the old text in place. The message comes from here, before false is returned.
    bool OnOpenDocument(const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            MessageBox("Cannot read " + path);
            return false;
        }
        const QString text = QString::fromUtf8(f.readAll());
        if (text.startsWith("bad")) {
            MessageBox("Bad file");
            return false;
        }
        content = text;
        UpdateAllViews(nullptr, 0);
        return true;
    }
    bool OnSaveDocument(const QString& path) override
    {
        // Leaves before the file is opened, so neither the disk nor the modified flag changes.
        if (failSave)
            return false;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(content.toUtf8());
        // Cleared only after the write; a path that cannot be opened keeps the document modified.
        SetModifiedFlag(false);
        return true;
    }
    bool OnCmdMsg(int id) override
    {
        // Gets here only when the active view has declined the command.
        if (id == 900) {
            handledBy = "doc";
            return true;
        }
        return CDocument::OnCmdMsg(id);
    }
    QString content;
    bool failSave = false;
    QString handledBy;
};

// Records what reaches a view. Switches let a test decide whether it takes command 900 and whether
// 901 is enabled.
class HintView : public CView
{
public:
    using CView::CView;
    void OnUpdate(CView* sender, int hint, intptr_t arg) override
    {
        (void)sender;
        // The argument is narrowed to int, which is enough for the small values used here.
        hints.append({hint, int(arg)});
    }
    bool OnCmdMsg(int id) override
    {
        if (id == 900 && handles) {
            handled.append(id);
            return true;
        }
        // False passes the command on to the next target in the route.
        return false;
    }
    bool OnUpdateCmdUI(CCmdUI* ui) override
    {
        if (ui->m_nID == 901) {
            ui->Enable(enable901);
            ui->SetCheck(1);
            // True claims the command's state, so what was set here stands and the search ends.
            return true;
        }
        return false;
    }
    QList<std::pair<int, int>> hints;
    QList<int> handled;
    bool handles = true;
    bool enable901 = false;
};

// One window with two views of the same document, the first of them active.
class TestFrame : public CFrameWnd
{
public:
    explicit TestFrame(CDocument* doc)
    {
        auto* central = new QWidget(this);
        first = new HintView(central);
        first->setGeometry(0, 0, 100, 100);
        // The inner assignment creates the second view in time to be the button's parent. A click
        // on the button is thereby a click inside that view.
        button = new QPushButton("x", second = new HintView(central));
        second->setGeometry(100, 0, 100, 100);
        setCentralWidget(central);
        // A view receives updates only once it is attached to the document.
        doc->AddView(first);
        doc->AddView(second);
        SetActiveView(first);
        static const MenuItem menu[] = {
            {MenuKind::Popup, 0, "&File"},
            {MenuKind::Item, ID::FILE_NEW, "&New\tCtrl+N"},
            {MenuKind::Item, ID::FILE_MRU_FILE1, "Recent File"},
            {MenuKind::End},
        };
        BuildMenuBar(this, menuBar(), menu, int(std::size(menu)));
        // Two shortcuts for one command; the routing test uses the second.
        static const Accelerator keys[] = {{"Ctrl+C", 900}, {"Ctrl+Insert", 900}};
        ApplyAccelerators(this, keys, int(std::size(keys)));
        // 901 and 902 appear in neither table, so their actions are requested here, ahead of the
        // state checks.
        CommandAction(901);
        CommandAction(902);
        resize(300, 200);
    }
    bool OnCmdMsg(int id) override
    {
        // Every other command goes on to the base class, which carries it through the rest of the
        // route.
        if (id == 902) {
            ++frameCommands;
            return true;
        }
        return CFrameWnd::OnCmdMsg(id);
    }
    HintView* first = nullptr;
    HintView* second = nullptr;
    QPushButton* button = nullptr;
    int frameCommands = 0;
};

// The members are destroyed in reverse order, so the application goes first, while the profile,
// the folder and the recorders still exist. Keep app last.
struct AppFixture
{
    TemporaryProfile profile;
    QTemporaryDir dir;
    RecordingMessages messages;
    RecordingFileDialogs dialogs;
    std::unique_ptr<CWinApp> app;

    // Separate from construction so that a test can write its files first, and can call it again
    // after dropping app to act out a restart.
    void start()
    {
        app = std::make_unique<CWinApp>("Test");
        // The parts are split by line breaks. The title, the filter name and the extension from
        // here reappear in the window title and the file filter the tests expect.
        app->SetDocTemplate("Notes\n\nNotes\nNote Files (*.NOTE)\n.NOTE\nNotes.Document\nNote",
                            [] { return new TextDoc; },
                            [](CDocument* d) { return new TestFrame(d); });
        // Three recent files at most.
        app->LoadStdProfileSettings(3);
    }
    QString file(const QString& name, const QByteArray& content)
    {
        return WriteTestFile(dir, name, content);
    }
    // The casts hold because the two factories in start create exactly these types.
    TextDoc* doc() const { return static_cast<TextDoc*>(app->GetDocument()); }
    TestFrame* frame() const { return static_cast<TestFrame*>(app->m_pMainWnd); }
};

}  // namespace

TEST(CommandRouting, ViewThenDocumentThenFrameThenApp)
{
    AppFixture f;
    f.start();
    // With only the program name on the command line, an empty new document is opened.
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog"}));
    TestFrame* frame = f.frame();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // Shortcut and menu both reach the active view first.
    QTest::keyClick(frame, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(frame->first->handled, QList<int>({900}));
    // Once the view declines, the same command falls through to the document.
    frame->first->handles = false;
    EXPECT_TRUE(frame->RouteCommand(900));
    EXPECT_EQ(f.doc()->handledBy, "doc");
    EXPECT_TRUE(frame->RouteCommand(902));
    EXPECT_EQ(frame->frameCommands, 1);
    // No target takes this id, and the route reports that with false.
    EXPECT_FALSE(frame->RouteCommand(12345));

    // A click into another view makes it active.
    QTest::mouseClick(frame->button, Qt::LeftButton);
    EXPECT_EQ(frame->GetActiveView(), frame->second);
    // Starts from an empty list, so that the one entry checked next comes from the action.
    frame->second->handled.clear();
    frame->CommandAction(900)->trigger();
    EXPECT_EQ(frame->second->handled, QList<int>({900}));

    // State: the first update handler decides; nobody's commands stay enabled.
    frame->UpdateCommandUI();
    // The second view is active now and answers with its own enable901, which is still false.
    EXPECT_FALSE(frame->CommandAction(901)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(901)->isChecked());
    EXPECT_TRUE(frame->CommandAction(902)->isEnabled());
    frame->second->enable901 = true;
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->CommandAction(901)->isEnabled());
}

TEST(DocumentManager, HintsReachEveryViewButTheSender)
{
    AppFixture f;
    f.start();
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog"}));
    TestFrame* frame = f.frame();
    // Starting up already sent updates; they would upset the counts below.
    frame->first->hints.clear();
    frame->second->hints.clear();
    f.doc()->UpdateAllViews(frame->first, 3, 2);
    EXPECT_TRUE(frame->first->hints.isEmpty());
    EXPECT_EQ(frame->second->hints, (QList<std::pair<int, int>>{{3, 2}}));
    f.doc()->UpdateAllViews(nullptr, 5);
    EXPECT_EQ(frame->first->hints.size(), 1);
    // One hint from the call that left out the first view and one from the call without a sender.
    EXPECT_EQ(frame->second->hints.size(), 2);
}

TEST(DocumentManager, OpenSaveQuestionAndRecentFiles)
{
    AppFixture f;
    const QString a = f.file("a.NOTE", "alpha");
    const QString b = f.file("b.NOTE", "beta");
    const QString bad = f.file("c.NOTE", "bad data");
    f.start();
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog", a}));
    EXPECT_EQ(f.doc()->content, "alpha");
    EXPECT_EQ(f.doc()->GetTitle(), "a.NOTE");
    EXPECT_EQ(f.frame()->windowTitle(), "a.NOTE - Notes");

    // Cancel at the save question keeps everything.
    f.doc()->content = "alpha edited";
    f.doc()->SetModifiedFlag(true);
    // The recorder gives this answer to the next question, in place of a user.
    f.messages.answers = {Msg::IdCancel};
    // Null tells the caller that nothing was opened.
    EXPECT_EQ(f.app->OpenDocumentFile(b), nullptr);
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_EQ(f.messages.shown[0].text, "Save changes to a.NOTE?");
    EXPECT_EQ(f.messages.shown[0].flags, Msg::YesNoCancel | Msg::IconQuestion);
    EXPECT_EQ(f.doc()->content, "alpha edited");
    EXPECT_TRUE(f.doc()->IsModified());

    // A file that fails to read leaves the document as it was.
    f.messages.answers = {Msg::IdNo};
    // Answering No lets the open go on, so the failure now comes from the reader and not from the
    // question.
    EXPECT_EQ(f.app->OpenDocumentFile(bad), nullptr);
    EXPECT_EQ(f.messages.shown.last().text, "Bad file");
    EXPECT_EQ(f.doc()->GetPathName(), a);
    EXPECT_EQ(f.doc()->content, "alpha edited");
    EXPECT_TRUE(f.doc()->IsModified());

    // Yes saves first.
    f.messages.answers = {Msg::IdYes};
    ASSERT_NE(f.app->OpenDocumentFile(b), nullptr);
    QFile saved(a);
    saved.open(QIODevice::ReadOnly);
    EXPECT_EQ(saved.readAll(), "alpha edited");
    // Newest first. The file that failed to read has not entered the list.
    EXPECT_EQ(f.app->GetRecentFiles(), QStringList({b, a}));

    // Opening the open file again reads nothing.
    f.doc()->content = "unsaved";
    // The path matches the open document, so it is returned without a question and without a read.
    EXPECT_EQ(f.app->OpenDocumentFile(b), f.doc());
    EXPECT_EQ(f.doc()->content, "unsaved");

    // The list survives a restart through the profile; a recent file that is
    // gone leaves it, with the reader's message.
    f.app.reset();
    QFile::remove(a);
    f.start();
    EXPECT_EQ(f.app->GetRecentFiles(), QStringList({b, a}));
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog"}));
    f.frame()->UpdateCommandUI();
    // The menu entries count from 0 but their labels from 1, so the second entry is marked 2.
    EXPECT_EQ(f.frame()->CommandAction(ID::FILE_MRU_FILE1 + 1)->text(), "&2 " + a);
    // Two files for three places: the unused one is hidden.
    EXPECT_FALSE(f.frame()->CommandAction(ID::FILE_MRU_FILE1 + 2)->isVisible());
    f.frame()->CommandAction(ID::FILE_MRU_FILE1 + 1)->trigger();
    EXPECT_EQ(f.messages.shown.last().text, "Cannot read " + a);
    EXPECT_EQ(f.app->GetRecentFiles(), QStringList({b}));
    // The shortened list is in the profile at once, without another restart.
    EXPECT_EQ(GetProfileString("Recent File List", "File2", "none"), "none");
}

TEST(DocumentManager, SaveAsNamesUntitledDocumentsAndFailedSaveKeepsState)
{
    AppFixture f;
    f.start();
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog"}));
    EXPECT_EQ(f.doc()->GetTitle(), "Untitled");
    f.doc()->content = "gamma";
    f.doc()->SetModifiedFlag(true);

    // Save on an untitled document asks for a name; cancel changes nothing.
    f.frame()->RouteCommand(ID::FILE_SAVE);
    // The recorder has no answer waiting, which counts as cancel.
    ASSERT_EQ(f.dialogs.requests.size(), 1);
    EXPECT_EQ(f.dialogs.requests[0].kind, "save");
    // The suggestion joins the title and the template's extension.
    EXPECT_EQ(f.dialogs.requests[0].start, "Untitled.NOTE");
    EXPECT_EQ(f.dialogs.requests[0].filter, "Note Files (*.NOTE)|*.NOTE|All Files (*.*)|*||");
    EXPECT_TRUE(f.doc()->IsModified());

    // Now a name is chosen but the write fails, so the document must not take over the path.
    f.doc()->failSave = true;
    f.dialogs.answers = {f.dir.filePath("g")};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    EXPECT_TRUE(f.doc()->IsModified());
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());

    f.doc()->failSave = false;
    // The earlier answer is used up, so it is given again.
    f.dialogs.answers = {f.dir.filePath("g")};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    // The name was given without an extension and gets the template's.
    EXPECT_EQ(f.doc()->GetPathName(), f.dir.filePath("g.NOTE"));
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_EQ(f.app->GetRecentFiles(), QStringList({f.dir.filePath("g.NOTE")}));

    // New asks nothing for an unmodified document and empties it.
    f.frame()->RouteCommand(ID::FILE_NEW);
    EXPECT_TRUE(f.doc()->content.isEmpty());
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());
    EXPECT_EQ(f.frame()->windowTitle(), "Untitled - Notes");
}

TEST(DocumentManager, UnreadableCommandLineFileStartsEmptyAndDropsOpen)
{
    AppFixture f;
    const QString bad = f.file("bad.NOTE", "bad");
    const QString good = f.file("good.NOTE", "fine");
    f.start();
    // Still a success: the program starts with an empty document in place of the unreadable file.
    ASSERT_TRUE(f.app->ProcessShellCommand({"prog", bad}));
    // Exactly one message, so falling back to an empty document adds none of its own.
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_EQ(f.messages.shown[0].text, "Bad file");
    ASSERT_NE(f.doc(), nullptr);
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_NE(f.frame(), nullptr);

    // A dropped file goes the same way as an opened one and replaces the empty document.
    f.app->OnDropFiles({good});
    EXPECT_EQ(f.doc()->content, "fine");
}
