/*
 * Drives the document as a user would: a fixture starts the application, commands are routed
 * through the frame, and queued answers take the place of message boxes and file dialogs. The
 * outcome is read back from the document, the frame's panes and title, and the recorded messages,
 * view hints and shell openings. Answers have to be queued before the command that asks for them,
 * and the recorded lists keep growing, so a test either clears them first or counts on from
 * earlier entries. The test of ReadDocumentFile does without the fixture and calls the reader
 * directly.
 */
#include "ShellFixture.h"

#include "platform/Profile.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

#include <sys/stat.h>

// One document goes through all rows, so each row builds on the panes the row before it left, and
// the order of the table matters.
TEST(Document, StatusPanesFollowSetModified)
{
    ShellFixture f;
    f.start();
    struct Case
    {
        const char* part;
        bool flag;
        const char* panes[4];
        bool modified;
    };
    // Part names match in either case: "knb" lights KNB and "dat" puts out STAND. An empty name
    // means all four parts, while an unknown one such as "nothing" lights no pane yet still marks
    // the document modified. The modified state follows the latest flag alone: after "dat" with
    // false it is false although SPP, KNB and TRT still show.
    const Case cases[] = {
        {"SPP", true, {"SPP", "", "", ""}, true},
        {"knb", true, {"SPP", "KNB", "", ""}, true},
        {"DAT", true, {"SPP", "KNB", "", "STAND"}, true},
        {"trt", true, {"SPP", "KNB", "TRT", "STAND"}, true},
        {"dat", false, {"SPP", "KNB", "TRT", ""}, false},
        {"", false, {"", "", "", ""}, false},
        {"nothing", true, {"", "", "", ""}, true},
        {"", true, {"SPP", "KNB", "TRT", "STAND"}, true},
    };
    for (const Case& c : cases) {
        f.doc()->SetModified(c.part, c.flag);
        // Panes are numbered from 1 and the table's texts from 0, hence the minus one.
        for (int pane = 1; pane <= 4; ++pane)
            EXPECT_EQ(f.frame()->GetPaneText(pane), c.panes[pane - 1])
                << c.part << " " << c.flag << " pane " << pane;
        EXPECT_EQ(f.doc()->IsModified(), c.modified) << c.part;
    }
    // Each indicator pane is as wide as its text.
    const QFontMetrics fm(f.frame()->GetPane(4)->font());
    // The last row left all four texts showing, so pane 4 holds "STAND" while its width is
    // measured.
    EXPECT_GE(f.frame()->GetPane(4)->width(), fm.horizontalAdvance("STAND"));
    EXPECT_LT(f.frame()->GetPane(1)->width(), f.frame()->GetPane(4)->width());
}

// Opening a bad file must leave data, path, title, modified state and panes alone; a good file
// opened afterwards shows that the same route does replace them.
TEST(Document, FailedOpenLeavesTheDocumentUntouched)
{
    ShellFixture f;
    const QString good = f.file("good.TAVRO3", "stands=2");
    const QString bad = f.file("bad.TAVRO3", "bad");
    f.start({"tavro3", good});
    CTAVRO3DataStructs* data = f.doc()->GetData();
    ASSERT_EQ(data->stands.size(), 2u);
    f.doc()->SetModified("DAT", true);
    // Drops the hints recorded while the first file was opened, so that what is found later comes
    // from the opens below.
    for (RecordingModuleView* v : {f.module(0)})
        v->hints.clear();

    // Answering No only lets the open go on. As the file is then refused, the unsaved changes and
    // their mark have to survive.
    f.messages.answers = {Msg::IdNo};  // do not save the changes
    EXPECT_EQ(f.app->OpenDocumentFile(bad), nullptr);
    EXPECT_EQ(f.messages.shown.last().text, "ERROR- bad file");
    // Comparing the pointer shows that the very same data object is kept, not an equal one read
    // again.
    EXPECT_EQ(f.doc()->GetData(), data);
    EXPECT_EQ(data->stands.size(), 2u);
    EXPECT_EQ(f.doc()->GetPathName(), good);
    EXPECT_EQ(f.doc()->GetTitle(), "good.TAVRO3");
    EXPECT_TRUE(f.doc()->IsModified());
    EXPECT_EQ(f.frame()->GetPaneText(4), "STAND");
    EXPECT_TRUE(f.module(0)->hints.isEmpty());  // no hint 0

    // A good file replaces the data object and tells every view.
    const QString other = f.file("other.TAVRO3", "stands=1");
    // The document is still modified after the failed open, so the question comes up a second time
    // and needs its own answer.
    f.messages.answers = {Msg::IdNo};
    ASSERT_NE(f.app->OpenDocumentFile(other), nullptr);
    EXPECT_EQ(f.doc()->GetData()->stands.size(), 1u);
    // Exactly one hint, {0, 0}, may arrive; a second entry would mean the views were told twice.
    EXPECT_EQ(f.module(0)->hints, (QList<std::pair<int, int>>{{0, 0}}));
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_EQ(f.frame()->GetPaneText(4), "");
}

// Follows one stand through two failed saves, a good one and a restart, then through two saves
// that succeed but lose something. Later steps rely on the path and the stand left by earlier
// ones.
TEST(Document, SaveRoundTripAndFailedSave)
{
    ShellFixture f;
    f.start();
    EXPECT_EQ(f.frame()->windowTitle(), "Untitled - TAVRO-3");
    CTAVRO3DataStructs::NewStand(f.doc()->GetData());
    f.doc()->SetModified("DAT", true);

    // Save As into a folder that cannot take the file: a clear message, nothing changes.
    // Only a file that was there is said to be unchanged.
    f.dialogs.answers = {f.dir.filePath("fail/x.TAVRO3")};
    // The new document has no path, so a plain Save takes its name from the file dialog, as Save
    // As does.
    f.frame()->RouteCommand(ID::FILE_SAVE);
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown[0].text.contains("No space left on device"));
    EXPECT_FALSE(f.messages.shown[0].text.contains("The file on disk was not changed."));
    EXPECT_TRUE(f.doc()->IsModified());
    EXPECT_EQ(f.frame()->GetPaneText(4), "STAND");
    // The failed name must not be kept. The next Save therefore asks again and takes the second
    // queued answer.
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());
    // Unlike the path before, this file exists already, which is why the message may now speak of
    // the file on disk.
    f.dialogs.answers = {f.file("failing.TAVRO3", "stands=3")};
    f.frame()->RouteCommand(ID::FILE_SAVE);
    ASSERT_EQ(f.messages.shown.size(), 2);
    EXPECT_TRUE(f.messages.shown[1].text.contains("The file on disk was not changed."));

    // A good name: saved, indicators cleared, title and recent list follow.
    const QString path = f.dir.filePath("mine");
    // The name is given without an extension, and the save is expected to add it: "mine" becomes
    // "mine.TAVRO3".
    f.dialogs.answers = {path};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    EXPECT_EQ(f.doc()->GetPathName(), path + ".TAVRO3");
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_EQ(f.frame()->GetPaneText(4), "");
    EXPECT_EQ(f.frame()->windowTitle(), "mine.TAVRO3 - TAVRO-3");

    // New, then the file opens again through the recent-file list after a restart.
    f.frame()->RouteCommand(ID::FILE_NEW);
    EXPECT_TRUE(f.doc()->GetData()->stands.empty());
    // Stopping and starting again shows that the list of recent files outlives the running
    // application.
    f.stop();
    f.start();
    f.frame()->UpdateCommandUI();
    f.frame()->CommandAction(ID::FILE_MRU_FILE1)->trigger();
    // This is the one stand added at the top of the test, read back from the saved file; the
    // document was emptied by New in between.
    EXPECT_EQ(f.doc()->GetData()->stands.size(), 1u);
    EXPECT_EQ(f.doc()->GetPathName(), path + ".TAVRO3");

    // Characters the file cannot hold are named after the save.
    f.doc()->SetModified("SPP", true);
    f.dialogs.answers = {f.dir.filePath("lossy.TAVRO3")};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    // The save counts as done even though characters were lost, so the modified mark clears and
    // the message is only a notice.
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_TRUE(f.messages.shown.last().text.contains("     - Stand 1: description"));

    // So are one-line fields whose line breaks were written as blanks.
    f.doc()->SetModified("SPP", true);
    f.dialogs.answers = {f.dir.filePath("lossy flat.TAVRO3")};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    EXPECT_FALSE(f.doc()->IsModified());
    const QString text = f.messages.shown.last().text;
    // Matching one long text also fixes the order: first the fields with replaced characters, then
    // the flattened ones, with a blank line between the two lists.
    EXPECT_TRUE(text.contains("as \"?\" in these fields:\n\n     - Stand 1: description\n\n"
                              "Line breaks cannot be stored in these one-line fields and were "
                              "written as blanks:\n\n     - Stand 1 name"))
        << text.toStdString();
}

TEST(Document, UnreadableCommandLineFileStartsEmpty)
{
    ShellFixture f;
    // The file name comes in as a command line argument after the program name, and no such file
    // was created.
    f.start({"tavro3", f.dir.filePath("missing.TAVRO3")});
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown[0].text.startsWith("Cannot open"));
    // The application still has to come up with usable data. The path stays empty, or the new
    // document would pass for the file that could not be read.
    ASSERT_NE(f.doc()->GetData(), nullptr);
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());
    EXPECT_FALSE(f.doc()->IsModified());
    EXPECT_TRUE(f.frame()->isVisible());
}

// An example is loaded as an unnamed document, so that saving it asks for a name instead of
// writing over the example.
TEST(Document, ExamplesOpenUntitledAndCancelKeepsTheDocument)
{
    ShellFixture f;
    f.file("prog/Examples/MixedOak1.TAVRO3", "stands=3");
    f.start();
    CTAVRO3DataStructs::NewStand(f.doc()->GetData());
    f.doc()->SetModified("DAT", true);
    CTAVRO3DataStructs* data = f.doc()->GetData();

    // Cancel has to stop the command before the data is replaced, so the same object and its
    // modified mark remain.
    f.messages.answers = {Msg::IdCancel};
    f.frame()->RouteCommand(Res::ID_EXAMPLE_MIXED_OAK);
    EXPECT_EQ(f.messages.shown.last().text, "Save changes to Untitled?");
    EXPECT_EQ(f.doc()->GetData(), data);
    EXPECT_TRUE(f.doc()->IsModified());

    f.messages.answers = {Msg::IdNo};
    f.frame()->RouteCommand(Res::ID_EXAMPLE_MIXED_OAK);
    EXPECT_EQ(f.doc()->GetData()->stands.size(), 3u);
    EXPECT_TRUE(f.doc()->GetPathName().isEmpty());
    EXPECT_TRUE(f.doc()->GetTitle().isEmpty());
    EXPECT_EQ(f.frame()->windowTitle(), "Untitled - TAVRO-3");
    EXPECT_FALSE(f.doc()->IsModified());
    // The example's path must not turn up here either, as the document does not count as that
    // file.
    EXPECT_TRUE(f.app->GetRecentFiles().isEmpty());

    // A missing example does nothing and says nothing.
    const qsizetype shown = f.messages.shown.size();
    f.frame()->RouteCommand(Res::ID_EXAMPLE_EXERCISE2);
    EXPECT_EQ(f.messages.shown.size(), shown);
    EXPECT_EQ(f.doc()->GetData()->stands.size(), 3u);

    // The next Save asks for a name.
    f.frame()->RouteCommand(ID::FILE_SAVE);
    ASSERT_FALSE(f.dialogs.requests.isEmpty());
    EXPECT_EQ(f.dialogs.requests.last().kind, "save");
}

TEST(Document, DebugToggleWritesProfileAndTellsViews)
{
    ShellFixture f;
    f.start();
    QWidget* version = f.switcher()->GetDlgItem(1003);
    EXPECT_TRUE(version->isHidden());
    // Only the hints of the two toggles below are to be counted, not those from starting up.
    f.module(0)->hints.clear();

    f.frame()->RouteCommand(Res::ID_DEBUG_FEATURES);
    EXPECT_EQ(GetProfileString("settings", "debug features"), "TRUE");
    EXPECT_FALSE(version->isHidden());
    f.frame()->UpdateCommandUI();
    EXPECT_TRUE(f.frame()->CommandAction(Res::ID_DEBUG_FEATURES)->isChecked());

    f.frame()->RouteCommand(Res::ID_DEBUG_FEATURES);
    EXPECT_EQ(GetProfileString("settings", "debug features"), "FALSE");
    EXPECT_TRUE(version->isHidden());
    // Both toggles are checked at once: hint 4 carries 1 when the features go on and 0 when they
    // go off.
    EXPECT_EQ(f.module(0)->hints, (QList<std::pair<int, int>>{{4, 1}, {4, 0}}));
    f.frame()->UpdateCommandUI();
    EXPECT_FALSE(f.frame()->CommandAction(Res::ID_DEBUG_FEATURES)->isChecked());

    // Any value but exactly "TRUE" counts as off.
    WriteProfileString("settings", "debug features", "true");
    // The toggle turns the opposite of the stored state into the new one. Had "true" been taken as
    // on, it would write "FALSE" here.
    f.frame()->RouteCommand(Res::ID_DEBUG_FEATURES);
    EXPECT_EQ(GetProfileString("settings", "debug features"), "TRUE");
}

// The five commands run in a row, and the recorded openings must match them one for one and in the
// same order.
TEST(Document, CommandsOpenFilesAndFoldersThroughTheShell)
{
    ShellFixture f;
    f.start();
    f.frame()->RouteCommand(Res::ID_HELP_USERS_GUIDE);
    f.frame()->RouteCommand(Res::ID_DEBUG_OPEN_PROGRAM_FOLDER);
    f.frame()->RouteCommand(Res::ID_DEBUG_OPEN_TEMP_FOLDER);
    f.frame()->RouteCommand(Res::ID_DEBUG_DUMP_ASCII);
    f.frame()->RouteCommand(Res::ID_HELP_WEB_SITE);
    const QString temp = GetTempFolder();
    EXPECT_EQ(f.shell.opened,
              QStringList({f.programFile("TAVRO3_ExerciseGuide.pdf"), f.programFile(""), temp,
                           temp + "CurrentContents.txt", Res::LoadString(Res::IDS_WEB_SITE)}));
    // The shell was handed this path, so the dump must really have written the file.
    EXPECT_TRUE(QFile::exists(temp + "CurrentContents.txt"));

    // Display data in HTML file reaches every module view as hint 5.
    f.module(0)->hints.clear();
    f.frame()->RouteCommand(Res::ID_VIEW_HTML);
    EXPECT_EQ(f.module(0)->hints, (QList<std::pair<int, int>>{{5, 0}}));
}

// Goes through real document files: one good round trip, then three failures that must each leave
// the good file open. Each failure adds one message, so the expected counts run 1, 2, 3.
TEST(Document, RealFilesRoundTripAndABrokenFileChangesNothing)
{
    ShellFixture f(true);
    CommaLocale comma;
    f.start();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(f.doc()->GetData());
    stand->name = "North slope";
    // 1/300 has no finite decimal form, so the value only comes back equal if the file keeps
    // nearly all digits of a double.
    stand->plotSize = 1.0 / 300.0;
    f.doc()->SetModified("DAT", true);
    const QString path = f.dir.filePath("slope.TAVRO3");
    f.dialogs.answers = {path};
    f.frame()->RouteCommand(ID::FILE_SAVE);
    ASSERT_FALSE(f.doc()->IsModified());

    f.frame()->RouteCommand(ID::FILE_NEW);
    EXPECT_TRUE(f.doc()->GetData()->stands.empty());
    ASSERT_NE(f.app->OpenDocumentFile(path), nullptr);
    ASSERT_EQ(f.doc()->GetData()->stands.size(), 1u);
    EXPECT_EQ(f.doc()->GetData()->stands[0]->name, "North slope");
    EXPECT_DOUBLE_EQ(f.doc()->GetData()->stands[0]->plotSize, 1.0 / 300.0);
    // Neither the save nor the open may have shown a box, which also makes the message counts
    // below start from zero.
    EXPECT_TRUE(f.messages.shown.isEmpty());

    const QString broken = f.file("broken.TAVRO3", "this is not a document\n");
    CTAVRO3DataStructs* data = f.doc()->GetData();
    EXPECT_EQ(f.app->OpenDocumentFile(broken), nullptr);
    ASSERT_EQ(f.messages.shown.size(), 1);
    EXPECT_TRUE(f.messages.shown[0].text.startsWith("ERROR-"));
    EXPECT_EQ(f.doc()->GetData(), data);
    EXPECT_EQ(f.doc()->GetPathName(), path);
    EXPECT_EQ(f.doc()->GetData()->stands.size(), 1u);

    // A copy cut short: an error naming the file and what is missing.
    QFile whole(path);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // The product is formed before the division, so a file of 1000 bytes is cut to 600. The cut
    // has to fall before the section 'Stand0' for the message expected below.
    const QString cut = f.file("cut.TAVRO3", bytes.left(bytes.size() * 6 / 10));
    EXPECT_EQ(f.app->OpenDocumentFile(cut), nullptr);
    ASSERT_EQ(f.messages.shown.size(), 2);
    EXPECT_TRUE(f.messages.shown[1].text.contains("The file '" + cut +
                                                  "' is incomplete: section 'Stand0' is missing."))
        << f.messages.shown[1].text.toStdString();
    EXPECT_EQ(f.doc()->GetData(), data);
    EXPECT_EQ(f.doc()->GetPathName(), path);

    // Saving over a named pipe is refused with the reason; the pipe stays.
    const QString pipe = f.dir.filePath("pipe.TAVRO3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    f.dialogs.answers = {pipe};
    f.frame()->RouteCommand(ID::FILE_SAVE_AS);
    ASSERT_EQ(f.messages.shown.size(), 3);
    EXPECT_TRUE(f.messages.shown[2].text.contains(
        "It is a named pipe (FIFO), not a file.\n\nThe file on disk was not changed."));
    // A save that put an ordinary file in the pipe's place would make this true.
    EXPECT_EQ(QFileInfo(pipe).isFile(), false);
    EXPECT_EQ(f.doc()->GetPathName(), path);
}

TEST(Document, DumpReplacesALinkInTheTemporaryFolder)
{
    ShellFixture f(true);
    f.start();
    const QString temp = GetTempFolder();
    // With an empty folder name the link below would be made in the current directory instead.
    ASSERT_FALSE(temp.isEmpty());
    QFile victim(f.dir.filePath("victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    // Closing writes the text out and lets the same object be opened again for reading after the
    // dump.
    victim.close();
    // On Unix this makes a symbolic link. A dump that simply opened its file for writing would
    // follow it and overwrite the victim's text.
    ASSERT_TRUE(QFile::link(victim.fileName(), temp + "CurrentContents.txt"));
    f.frame()->RouteCommand(Res::ID_DEBUG_DUMP_ASCII);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("precious"));
    // The victim's text alone would also survive a dump that wrote nothing, so the link must be
    // gone and a plain file stand in its place.
    EXPECT_FALSE(QFileInfo(temp + "CurrentContents.txt").isSymLink());
    EXPECT_TRUE(QFileInfo(temp + "CurrentContents.txt").isFile());
}

// The document shows a read's errors, or else its warnings, in one box.
TEST(Document, ReadingAFileShowsItsProblemsInOneBox)
{
    using D = CTAVRO3DataStructs;
    RecordingMessages messages;
    // The deleter releases the data even when a failed ASSERT leaves the test early.
    std::unique_ptr<D, void (*)(D*)> d(D::Create(), D::Delete);
    const struct
    {
        const char* file;
        bool ok;
        const char* start;
        int icon;
    } cases[] = {
        {"plot_size_site_class.tavro3", true,
         "WARNING- The file was read with the following warnings: \n\n     - The plot size",
         Msg::IconWarning},
        {"no_kb_species_column.tavro3", false,
         "ERROR- The following errors where found: \n\n     - Can not find species field",
         Msg::IconError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, so that a count of one means one box for this file.
        messages.shown.clear();
        const QString path = TestDataPath(QStringLiteral("docfile/") + QLatin1String(c.file));
        EXPECT_EQ(CTAVRO3Doc::ReadDocumentFile(d.get(), path), c.ok);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QString::fromUtf8(c.start)))
            << messages.shown[0].text.toStdString();
        EXPECT_EQ(messages.shown[0].flags, Msg::Ok | c.icon);
    }
    messages.shown.clear();
    // With no data object to read into, the call returns false without showing a box.
    EXPECT_FALSE(CTAVRO3Doc::ReadDocumentFile(nullptr, TestDataPath("docfile/missing.tavro3")));
    EXPECT_TRUE(messages.shown.isEmpty());
}
