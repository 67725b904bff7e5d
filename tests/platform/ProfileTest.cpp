/*
 * Tests the settings store against real files. Values go in through one CProfile, or through the
 * free functions that work on the file of a TemporaryProfile, and come back through a second
 * CProfile on the same path, which proves that they reached the disk. Where the path cannot be
 * read, the same calls must work in memory, show one message and leave what is there alone. Large
 * generated files check repeated names, lookup and the memory held.
 */
#include "platform/Messages.h"
#include "platform/Profile.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Profile, NamesIgnoreCaseAndValuesSurviveReload)
{
    TemporaryProfile temp;
    EXPECT_EQ(GetProfileString("settings", "debug features", "FALSE"), "FALSE");
    EXPECT_EQ(GetProfileInt("settings", "module", 0), 0);

    // Holds the characters the file format uses itself: quotes, backslash, line feed, equals sign
    // and brackets. The entry name written with it has an equals sign too, so both have to be
    // escaped or quoted to survive the reload.
    const QString odd = "a \"quoted\" \\ path\nsecond line\t=[x]";
    ASSERT_TRUE(WriteProfileString("Settings", "Debug Features", "TRUE"));
    ASSERT_TRUE(WriteProfileInt("settings", "module", -3));
    ASSERT_TRUE(WriteProfileString("screen", "window position/main = 1", odd));

    CProfile fresh(temp.path());  // a second reader of the same file
    EXPECT_EQ(fresh.GetString("SETTINGS", "debug FEATURES"), "TRUE");
    EXPECT_EQ(fresh.GetInt("settings", "Module", 0), -3);
    EXPECT_EQ(fresh.EntryType("settings", "module"), CProfile::Type::Int);
    EXPECT_EQ(fresh.GetString("Screen", "WINDOW position/main = 1"), odd);
    // The spelling first written is kept.
    EXPECT_EQ(fresh.Entries("settings"), QStringList({"Debug Features", "module"}));
    // "settings" in lower case joined the section already there instead of making a second one,
    // and sections are listed in the order they were first written.
    EXPECT_EQ(fresh.SubSections(""), QStringList({"Settings", "screen"}));
    // A string value read as a number, a number read as text.
    ASSERT_TRUE(WriteProfileString("settings", "count", "12 apples"));
    // The leading digits count and the rest is ignored, so the default of 5 is not used.
    EXPECT_EQ(GetProfileInt("settings", "count", 5), 12);
    EXPECT_EQ(GetProfileString("settings", "module"), "-3");
}

TEST(Profile, TwoWritersKeepEachOthersEntries)
{
    TemporaryProfile temp;
    CProfile a(temp.path());
    CProfile b(temp.path());
    ASSERT_TRUE(a.WriteString("screen", "one", "1"));
    ASSERT_TRUE(b.WriteString("screen", "two", "2"));
    // By now the file holds an entry that this object did not write. It has to take in the file's
    // present state before saving; writing out just what it remembers would lose "two".
    ASSERT_TRUE(a.WriteString("screen", "three", "3"));
    CProfile c(temp.path());
    EXPECT_EQ(c.Entries("screen"), QStringList({"one", "two", "three"}));
}

TEST(Profile, SectionsNestAndDeleteWithEverythingBelow)
{
    TemporaryProfile temp;
    CProfile& p = Profile();
    // A backslash separates the levels, so this one write makes Workspace, Bars within it and Top
    // within that. Only the direct child, Bars, is listed for Workspace.
    ASSERT_TRUE(p.WriteInt("Workspace\\Bars\\Top", "shown", 1));
    ASSERT_TRUE(p.WriteInt("workspace", "ApplicationLook", 210));
    ASSERT_TRUE(p.WriteString("settings", "x", "y"));
    ASSERT_TRUE(p.CreateSection("empty"));
    EXPECT_TRUE(p.SectionExists("WORKSPACE\\bars"));
    EXPECT_EQ(p.SubSections("Workspace"), QStringList({"Bars"}));
    EXPECT_EQ(p.SubSections(""), QStringList({"Workspace", "settings", "empty"}));
    EXPECT_TRUE(p.Entries("empty").isEmpty());
    // A section name has to match as a whole; being the start of "Workspace" is not enough.
    EXPECT_FALSE(p.SectionExists("Work"));

    ASSERT_TRUE(p.DeleteSection("workspace"));
    EXPECT_FALSE(p.SectionExists("Workspace\\Bars\\Top"));
    EXPECT_EQ(p.GetInt("Workspace", "ApplicationLook", 210), 210);
    EXPECT_EQ(p.GetString("settings", "x"), "y");

    ASSERT_TRUE(p.DeleteEntry("SETTINGS", "X"));
    EXPECT_EQ(p.GetString("settings", "x", "gone"), "gone");
    // A section outlives its last entry; only DeleteSection removes it.
    EXPECT_TRUE(p.SectionExists("settings"));

    // The empty name is the root, so this deletes all sections, and the file goes with them.
    ASSERT_TRUE(p.DeleteSection(""));
    EXPECT_FALSE(QFile::exists(temp.path()));
    EXPECT_TRUE(p.SubSections("").isEmpty());
}

TEST(Profile, FailedWriteReportsAndKeepsTheFile)
{
    TemporaryProfile temp;
    ASSERT_TRUE(WriteProfileString("settings", "kept", "yes"));
    {
        // The limit lives only in this block, so the checks after it run without it. The 200
        // characters written here cannot fit under it.
        FileSizeLimit limit(8);
        EXPECT_FALSE(WriteProfileString("settings", "big", QString(200, u'x')));
    }
    EXPECT_FALSE(Profile().LastError().isEmpty());
    CProfile fresh(temp.path());
    // The earlier content must come through whole, so a failed save may not leave the file cut
    // short or half replaced.
    EXPECT_EQ(fresh.GetString("settings", "kept"), "yes");
    EXPECT_EQ(fresh.GetString("settings", "big", "none"), "none");
}

TEST(Profile, DefaultPathFollowsConfigHome)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(DefaultProfilePath(), "/tmp/cfg/TAVRO- ORVA Fenwold/TAVRO-3.ini");
    // A null value means the variable was not set, which is not the same as set to nothing, so the
    // two cases are put back differently.
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

namespace {

// Runs check() in a child process as the user "nobody" when this process is
// root (root reads any file whatever its mode), else in this process.
// The check's result; -1 when the user cannot be changed.
int runAsNonRoot(const std::function<int()>& check)
{
    if (::geteuid() != 0)
        return check();
    // The child works on a copy of the memory, so a test failure noted there would never reach the
    // parent. The check therefore reports by its return value, which travels as the exit status.
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // The group has to change first, since a process that has given up root may no longer
        // change it. _exit ends the child without running the exit handlers or flushing the output
        // buffers it inherited from the test program.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    // WEXITSTATUS means something only for a child that exited by itself, so WIFEXITED is asked
    // first.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    // 255 is reserved for a failed change of user. An exit status holds 8 bits, so a check may
    // return 0 to 254 only.
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// Gives an empty array when the file cannot be opened, so comparing it with content that is not
// empty fails in that case too.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Profile, UnreadableFileIsNeverWritten)
{
    // QTemporaryDir makes its folder for the owner alone. It is opened to everyone below, as the
    // child running as another user has to get in.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    // The stored 4 differs from the default of 0 asked for later, which tells a value read from
    // the file apart from the default.
    const QByteArray content = "[settings]\n\"module\"=dword:4\n\"kept\"=\"yes\"\n\n";
    const QString path = WriteTestFile(dir, "TAVRO-3.ini", content);
    // Writable but not readable, and owned by the user who runs the check.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    // Mode 0200 lets a write succeed and a read fail, so the system would not stop the file from
    // being overwritten; only the store's own rule does.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);

    // Each failed step exits with its own number.
    const int failed = runAsNonRoot([&]() {
        RecordingMessages messages;
        CProfile p(path);
        if (p.GetInt("settings", "module", 0) != 0)  // the defaults, not guesses
            return 1;
        // The write reports success although the value is kept in memory only.
        if (!p.WriteString("settings", "new", "value"))
            return 2;
        if (p.GetString("settings", "new") != "value")  // held in memory
            return 3;
        // On a readable file these calls would change a value and then remove the file. Here they
        // must touch nothing on disk and add no further message, which the count of one below
        // checks.
        p.WriteInt("settings", "module", 2);
        p.DeleteSection("");
        p.GetString("settings", "kept");
        if (messages.shown.size() != 1 || !messages.shown[0].text.contains("TAVRO-3.ini"))
            return 4;
        if (!p.Unreadable())
            return 5;
        return 0;
    });
    if (failed < 0)
        GTEST_SKIP() << "cannot run as a user that a file mode stops";
    EXPECT_EQ(failed, 0);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // The child shares the disk with this process, so anything it wrote would show here. The file
    // has to be readable again by now, or fileBytes would return nothing when the tests do not run
    // as root.
    EXPECT_EQ(fileBytes(path), content);
}

TEST(Profile, FolderOrPipeInPlaceOfTheFileKeepsValuesInMemory)
{
    // Opening a pipe for reading blocks while nobody writes to it, so the store has to find out
    // what the path is before it reads; otherwise this test would hang.
    for (const bool pipe : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("TAVRO-3.ini");
        if (pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            // The inner folder shows later that DeleteSection("") did not clear the folder
            // standing in the file's place.
            ASSERT_TRUE(QDir().mkpath(path + "/inside"));
        }
        RecordingMessages messages;
        CProfile p(path);
        EXPECT_EQ(p.GetString("settings", "x", "default"), "default");
        EXPECT_TRUE(p.WriteString("settings", "x", "set"));
        EXPECT_TRUE(p.WriteInt("settings", "n", 3));
        EXPECT_EQ(p.GetString("settings", "x"), "set");
        EXPECT_EQ(p.GetInt("settings", "n", 0), 3);
        EXPECT_TRUE(p.DeleteSection(""));
        // For the pipe both are false in any case; that it is still there shows when QFile::remove
        // succeeds below.
        EXPECT_EQ(QFileInfo(path).isDir(), !pipe);
        EXPECT_EQ(QFileInfo(path + "/inside").isDir(), !pipe);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains("TAVRO-3.ini"));
        EXPECT_FALSE(p.LastError().isEmpty());

        // Readable again: the file counts again.
        ASSERT_TRUE(pipe ? QFile::remove(path) : QDir(path).removeRecursively());
        // This is the object that found the path unreadable, so it has to look at the path again
        // on this write instead of staying in memory for good.
        ASSERT_TRUE(p.WriteString("settings", "x", "saved"));
        EXPECT_EQ(CProfile(path).GetString("settings", "x"), "saved");
        EXPECT_FALSE(p.Unreadable());
    }
}

TEST(Profile, ManySectionsAndEntriesReadInOnePass)
{
    // Forty thousand sections, one of them with many entries and repeats.
    QByteArray text;
    for (int i = 0; i < 40000; ++i)
        text += "[Section " + QByteArray::number(i) + "]\n\"value\"=dword:" + QByteArray::number(i)
                + "\n";
    text += "[big]\n";
    // The 20000 lines use 10000 names, each of them twice, and the later line wins: e9999 is given
    // 9999 and then 19999, e1 first 1 and then 10001.
    for (int i = 0; i < 20000; ++i)
        text += "\"e" + QByteArray::number(i % 10000) + "\"=\"" + QByteArray::number(i) + "\"\n";
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, "TAVRO-3.ini", text);
    CProfile p(path);
    EXPECT_EQ(p.GetInt("SECTION 39999", "VALUE", -1), 39999);
    EXPECT_EQ(p.GetInt("section 0", "value", -1), 0);
    // The 40000 numbered sections and "big".
    EXPECT_EQ(p.SubSections("").size(), 40001);
    EXPECT_EQ(p.Entries("big").size(), 10000);
    EXPECT_EQ(p.GetString("big", "E9999"), "19999");
    ASSERT_TRUE(p.WriteString("Section 20000", "value", "x"));
    // The text gave e0 twice, as 0 and as 10000. Both must go, or the next reader would find the
    // one left.
    ASSERT_TRUE(p.DeleteEntry("big", "e0"));
    CProfile again(path);
    EXPECT_EQ(again.GetString("section 20000", "value"), "x");
    EXPECT_EQ(again.GetString("big", "e1"), "10001");
    EXPECT_EQ(again.GetString("big", "e0", "gone"), "gone");
}

// A settings file of many short lines takes a few times its size, whatever
// its shape: many sections, many entries, or one entry written again and again.
TEST(Profile, HeldBytesStayWithinAFewTimesTheFile)
{
    struct Shape
    {
        const char* name;
        QByteArray text;
    };
    // Names are hexadecimal numbers from 0 to 1869f, so no section in the first text is called
    // "s", while the second has an entry "a", the number 10.
    QByteArray sections, entries = "[s]\n", repeats = "[s]\n";
    for (int i = 0; i < 100000; ++i) {
        sections += "[" + QByteArray::number(i, 16) + "]\n";
        entries += "\"" + QByteArray::number(i, 16) + "\"=\"\"\n";
        repeats += "\"a\"=\"\"\n";
    }
    QTemporaryDir dir;
    for (const Shape& s : {Shape{"sections", sections}, Shape{"entries", entries},
                           Shape{"repeats", repeats}}) {
        SCOPED_TRACE(s.name);
        CProfile p(WriteTestFile(dir, QString::fromLatin1(s.name) + ".ini", s.text));
        // Besides checking the value, this makes sure the file has been read before HeldBytes is
        // asked.
        EXPECT_EQ(p.GetString("S", "A", "none"), QString(s.name) == "sections" ? "none" : "");
        // For the repeats that is 100000 lines of 7 bytes and 4 for the heading, 700004 in all, so
        // at most 4200024 bytes may be held.
        EXPECT_LE(p.HeldBytes(), 6 * s.text.size());
    }
    CProfile p(dir.filePath("sections.ini"));
    EXPECT_EQ(p.SubSections("").size(), 100000);
    // ffff is 65535, which lies within the 100000 names. Its neighbour fffe is checked after the
    // deletion to see that only the one section went.
    EXPECT_TRUE(p.SectionExists("FFFF"));
    ASSERT_TRUE(p.DeleteSection("ffff"));
    EXPECT_FALSE(CProfile(dir.filePath("sections.ini")).SectionExists("ffff"));
    EXPECT_TRUE(CProfile(dir.filePath("sections.ini")).SectionExists("fffe"));
}

// A settings file that is no file, never ends or is far larger than settings
// are: the program starts on its defaults with the reason, holds its
// settings in memory, and leaves the file as it was.
TEST(Profile, SettingsFilesThatCannotBeReadStartOnDefaultsAndAreKept)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(at("fifo"), at("link1")));
    // Two links lead to the pipe, so the reason shown has to describe what stands at the end of
    // the chain and not the link itself.
    ASSERT_TRUE(QFile::link(at("link1"), at("chain.ini")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero.ini")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), at("pagemap.ini")));
    {
        QFile big(at("big.ini"));
        // 256 << 20 is 268435456 bytes, well over the 16 MB limit. Resizing gives the file that
        // size without writing its content here.
        ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(256) << 20));
    }
    const QString tooLarge = QStringLiteral("The file is larger than 16 MB, more than can be read.");
    const struct
    {
        const char* name;
        QString why;
    } cases[] = {
        {"chain.ini", QStringLiteral("It is a named pipe (FIFO), not a file.")},
        {"zero.ini", QStringLiteral("It is a device, not a file.")},
        // It states no size: read no further than what a system file holds.
        {"pagemap.ini", QStringLiteral("The file is larger than 1 MB, more than can be read.")},
        {"big.ini", tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(c.name);
        const qint64 size = QFileInfo(path).size();
        RecordingMessages messages;
        CProfile p(path);
        // The default of 7 differs from the 2 written next, so the two reads tell the default from
        // the value held in memory.
        EXPECT_EQ(p.GetInt("settings", "module", 7), 7);
        EXPECT_TRUE(p.WriteInt("settings", "module", 2));   // as the program does at exit
        EXPECT_EQ(p.GetInt("settings", "module", 7), 2);
        EXPECT_TRUE(p.Unreadable());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.contains(c.name));
        EXPECT_TRUE(messages.shown[0].text.contains(c.why)) << messages.shown[0].text.toStdString();
        // A new QFileInfo is made because one object may keep the size it read before.
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
    // Saving by putting a new file in place of the path would have turned the link into a plain
    // file.
    EXPECT_TRUE(QFileInfo(at("chain.ini")).isSymLink());
    EXPECT_EQ(QFileInfo(at("fifo")).isFile(), false);
}
