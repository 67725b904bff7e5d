/*
 * Checks file dialog filters, the user's temporary folder and the opening of pages and documents.
 * FakePaths moves the program and temporary folders into a QTemporaryDir, RecordingShell notes
 * what would be opened, and RecordingMessages what would be said; each has to exist before the
 * call it observes. ShowHtmlFile writes its page into the folder from GetTempFolder and then hands
 * the path to the shell, so tests about links prepare the folder first.
 */
#include "platform/ui/ProgramServices.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(Services, BuildFileFilter)
{
    struct Case
    {
        QStringList descriptions, extensions;
        QString defaultExt, expected;
    };
    // One extension string may hold several, separated by semicolons, with blanks around them
    // ignored. The entry holding the default extension moves to the front, but the comparison
    // minds case: "b" brings B to the front, while "B" matches nothing and the order stays.
    const Case cases[] = {
        {{"TAVRO-3"}, {"tavro3"}, "tavro3", "TAVRO-3 files(*.tavro3)|*.tavro3||"},
        {{"A", "B"}, {"a1;a2", "b"}, "b", "B files(*.b)|*.b|A files(*.a1; *.a2)|*.a1;*.a2||"},
        {{"A", "B"}, {"a1;a2", "b"}, "B", "A files(*.a1; *.a2)|*.a1;*.a2|B files(*.b)|*.b||"},
        // The last entry with the default extension is first; the others keep their order.
        {{"A", "B", "C"}, {"x", "y", " x ; z"}, "x",
         "C files(*.x; *.z)|*.x;*.z|A files(*.x)|*.x|B files(*.y)|*.y||"},
        // Entries beyond the shorter list are dropped; equal entries are written once.
        {{"A", "A", "C"}, {"x", "x"}, "x", "A files(*.x)|*.x||"},
        {{}, {}, "x", "|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildFileFilter(c.descriptions, c.extensions, c.defaultExt), c.expected)
            << c.expected.toStdString();
}

TEST(Services, ShowHtmlFileWritesToTheTemporaryFolderAndOpensIt)
{
    QTemporaryDir dir;
    FakePaths paths(dir.filePath("prog"), dir.path());
    RecordingShell shell;
    const QString temp = GetTempFolder();

    // Empty text is refused before anything is written or opened.
    EXPECT_FALSE(ShowHtmlFile(QString(), "Empty"));
    EXPECT_FALSE(QFile::exists(temp + "Empty.html"));
    EXPECT_TRUE(shell.opened.isEmpty());

    ASSERT_TRUE(ShowHtmlFile("<p>a</p>\n<p>\u00e9\u20ac</p>", "Details"));
    QFile f(temp + "Details.html");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<p>a</p>\r\n<p>\xe9\x80</p>"));
    EXPECT_EQ(shell.opened, QStringList({temp + "Details.html"}));

    // ".html" is added to a name that has no extension, even an empty one, while "page.htm" keeps
    // its own.
    ASSERT_TRUE(ShowHtmlFile("x", ""));
    EXPECT_EQ(shell.opened.last(), temp + ".html");
    ASSERT_TRUE(ShowHtmlFile("x", "page.htm"));
    EXPECT_EQ(shell.opened.last(), temp + "page.htm");
    // A name cannot lead out of the temporary folder.
    ASSERT_TRUE(ShowHtmlFile("x", "../../escape"));
    EXPECT_EQ(shell.opened.last(), temp + "escape.html");

    RecordingMessages messages;
    // The page is written before the shell is asked, so a shell that fails leaves it on disk and
    // the message can say where it is.
    shell.result = false;
    EXPECT_FALSE(ShowHtmlFile("x", "Details"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The page was written to '" + temp + "Details.html' but no program could open it.");
}

TEST(Services, TemporaryFolderIsTheUsersOwn)
{
    QTemporaryDir dir;
    FakePaths paths(dir.filePath("prog"), dir.path());
    // The user's number is part of the name, which gives users who share one temporary folder a
    // folder each.
    const QString own = dir.filePath(QStringLiteral("TAVRO3-%1").arg(::getuid()));
    EXPECT_EQ(GetTempFolder(), own + "/");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
    // The mask drops the bits for the file type, leaving the permissions: all for the owner, none
    // for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder opened to others is closed again.
    ::chmod(QFile::encodeName(own).constData(), 0777);
    // The mode is put right by the call itself, so it has to come before the second stat.
    EXPECT_EQ(GetTempFolder(), own + "/");
    ::stat(QFile::encodeName(own).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted under the name is not followed.
    QDir(own).removeRecursively();
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), own));
    EXPECT_NE(GetTempFolder(), own + "/");
}

TEST(Services, TemporaryFolderIsNeverTheSharedOne)
{
    QTemporaryDir dir;
    FakePaths paths(dir.filePath("prog"), dir.path());
    RecordingShell shell;
    // Someone else's link under the name, and no cache folder to be had.
    const QString own = dir.filePath(QStringLiteral("TAVRO3-%1").arg(::getuid()));
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), own));
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    // A plain file named "cache" makes it impossible to create a folder below it, and that is
    // where XDG_CACHE_HOME points. With the first choice taken by the link, no place is left.
    QFile blocker(dir.filePath("cache"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache/below-a-file")));

    // An empty result means there is no folder. Callers have to check for it, since a file name
    // added to it would be a path relative to the current folder.
    EXPECT_EQ(GetTempFolder(), QString());
    RecordingMessages messages;
    EXPECT_FALSE(ShowHtmlFile("<p>x</p>", "Details"));
    EXPECT_TRUE(shell.opened.isEmpty());
    // Said, not a click that does nothing.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("The page could not be shown"));
    // The blocker is the only file, so the page was not put loose into the shared folder. The
    // link's target is checked next, as a page written through the link would land there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({"cache"}));
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());

    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);
}

TEST(Services, ShowHtmlFileReplacesALinkUnderItsName)
{
    QTemporaryDir dir;
    FakePaths paths(dir.filePath("prog"), dir.path());
    RecordingShell shell;
    const QString temp = GetTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    QFile victim(dir.filePath("victim.txt"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("precious");
    victim.close();
    // Opening this name and writing to it would follow the link and overwrite the victim, so the
    // page has to replace the link itself.
    ASSERT_TRUE(QFile::link(victim.fileName(), temp + "Details.html"));

    ASSERT_TRUE(ShowHtmlFile("<p>x</p>", "Details"));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(temp + "Details.html").isSymLink());
    QFile page(temp + "Details.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), QByteArray("<p>x</p>"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({"Details.html"}));
}

TEST(Services, OpenProgramDocumentOnlyOpensExistingFiles)
{
    QTemporaryDir dir;
    // The program folder is the test folder itself here, as documents are looked up in "Documents"
    // below it.
    FakePaths paths(dir.path(), dir.filePath("tmp"));
    RecordingShell shell;
    QDir().mkpath(dir.filePath("Documents"));
    QFile f(dir.filePath("Documents/Tally.pdf"));
    f.open(QIODevice::WriteOnly);
    f.close();
    RecordingMessages messages;
    // An empty name does nothing at all: the single message further down belongs to Missing.pdf.
    OpenProgramDocument("");
    OpenProgramDocument("Missing.pdf");
    OpenProgramDocument("Tally.pdf");
    EXPECT_EQ(shell.opened, QStringList({dir.filePath("Documents/Tally.pdf")}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text,
              "The help document '" + dir.filePath("Documents/Missing.pdf") + "' was not found.");
    // The folder comes back with a closing slash although FakePaths was given none, so a file name
    // can be added directly.
    EXPECT_EQ(GetProgramFolder(), dir.path() + "/");
}
