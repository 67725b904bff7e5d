#include "platform/TextFile.h"
#include "platform/TextOut.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include "TestUtil.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>

#include <fcntl.h>

TEST(TextFile, DecodeAndEncodeWindows1252)
{
    const QByteArray bytes("\x80\x93\xe9\x81", 4);
    const QString text = DecodeAnsi(bytes);
    EXPECT_EQ(text, QStringView(u"\u20ac\u201c\u00e9\u0081").toString());
    int lost = 0;
    EXPECT_EQ(EncodeAnsi(text, &lost), bytes);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(EncodeAnsi(u"a\u4e2db\u0394", &lost), QByteArray("a?b?"));
    EXPECT_EQ(lost, 2);
}

// Text is composed before it is encoded: a letter and its combining accent
// take the letter's byte where there is one, wherever the pair stands.
TEST(TextFile, EncodesComposedText)
{
    struct Case
    {
        const char16_t* text;
        QByteArray bytes;  // of the file, CR LF line ends
        int lost;
    };
    const Case cases[] = {
        {u"Cafe\u0301", "Caf\xE9", 0},
        {u"abcdefghijklmnou\u0308", "abcdefghijklmno\xFC", 0},  // after a run of ASCII
        {u"e\u0301\u0301", "\xE9?", 1},
        {u"\u212B", "\xC5", 0},        // a character whose composed form is another
        {u"a\n\u0301b", "a\r\n?b", 1},  // nothing to join after a line feed
        {u"\u00e9\u20ac\u6797", "\xE9\x80?", 1},
        {u"\uFB2C\n\uFB2C", "???\r\n???", 6},  // composing lengthens these threefold
    };
    for (const Case& c : cases) {
        const QStringView text(c.text);
        SCOPED_TRACE(text.toString().toStdString());
        int lost = 0;
        EXPECT_EQ(TextFileBytes(text, &lost), c.bytes);
        EXPECT_EQ(lost, c.lost);
        lost = 0;
        EXPECT_EQ(EncodeAnsi(text, &lost), QByteArray(c.bytes).replace("\r\n", "\n"));
        EXPECT_EQ(lost, c.lost);
        CByteSink sink;
        sink.Add(QLatin1StringView("x"));
        sink.Add(text);
        EXPECT_EQ(sink.View().toByteArray(), "x" + c.bytes);
        EXPECT_EQ(sink.Lost(), c.lost);
    }
}

TEST(TextFile, SplitLines)
{
    struct Case { const char* text; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"x\ry", {"x\ry"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
        // The lines of the bytes are those of the decoded text.
        QStringList lines;
        ForEachTextLine(QByteArrayView(c.text), [&](QByteArrayView line) {
            lines.append(QString::fromLatin1(line.data(), line.size()));
        });
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(TextFile, WritesCrLfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    int lost = 0;
    ASSERT_TRUE(WriteTextFile(path, u"one\ntw\u00f6\n", &lost));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntw\xf6\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    EXPECT_EQ(lines, QStringList({"one", QStringLiteral(u"tw\u00f6")}));
}

TEST(TextFile, FailedWriteKeepsOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    ASSERT_TRUE(WriteTextFile(path, u"old"));
    // A file-size limit makes the write fail whoever runs the test.
    FileSizeLimit limit(64);
    QString error;
    EXPECT_FALSE(WriteTextFile(path, QString(4096, u'x'), nullptr, &error));
    limit.release();
    EXPECT_FALSE(error.isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    EXPECT_EQ(lines, QStringList({"old"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep.txt"}));
}

TEST(TextFile, TargetThatIsAFolderFails)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteTextFile(dir.path(), u"x", nullptr, &error));
}

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

mode_t fileType(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

bool makeSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// A save follows a link to its target and leaves the link; what a rename
// would turn into a plain file is refused and stays as it was.
TEST(TextFile, SaveTargetsThatAreNotPlainFiles)
{
    QTemporaryDir dir;
    auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    ASSERT_TRUE(WriteTextFile(at("real.txt"), u"old"));
    ASSERT_TRUE(QFile::link("real.txt", at("link")));
    ASSERT_TRUE(QFile::link("new.txt", at("dangling")));
    ASSERT_TRUE(QFile::link("loop2", at("loop1")));
    ASSERT_TRUE(QFile::link("loop1", at("loop2")));
    ASSERT_TRUE(QFile::link("self", at("self")));
    ASSERT_TRUE(QFile::link("loop1/x.txt", at("through")));
    ASSERT_TRUE(QFile::link("missing/x.txt", at("away")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(makeSocket(at("socket")));

    const struct
    {
        const char* name;
        const char* error;     // empty: saved
        const char* written;   // the file that holds the text after a save
    } cases[] = {
        {"link", "", "real.txt"},
        {"dangling", "", "new.txt"},
        {"loop1", "It is a symbolic link that cannot be resolved: its links lead round in a loop.", ""},
        {"self", "It is a symbolic link that cannot be resolved: its links lead round in a loop.", ""},
        {"through", "It is a symbolic link that cannot be resolved: its links lead round in a loop.", ""},
        {"away", "in a folder that does not exist.", ""},
        {"fifo", "It is a named pipe (FIFO), not a file.", ""},
        {"socket", "It is a socket, not a file.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const mode_t type = fileType(at(c.name));
        QString error;
        const bool saved = WriteTextFile(at(c.name), u"new", nullptr, &error);
        EXPECT_EQ(saved, !*c.error);
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        EXPECT_EQ(fileType(at(c.name)), type);
        if (*c.written) {
            EXPECT_EQ(contents(at(c.written)), QByteArray("new"));
        }
    }
    EXPECT_EQ(contents(at("away")), QByteArray("(unreadable)"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(),
              11);  // no temporary file left

    // Devices: a node of our own first, so a broken refusal cannot replace /dev/null.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a device node needs root";
    ASSERT_EQ(::mknod(QFile::encodeName(at("null")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    QString error;
    EXPECT_FALSE(WriteTextFile(at("null"), u"x", nullptr, &error));
    EXPECT_EQ(error, "It is a device, not a file.");
    ASSERT_EQ(fileType(at("null")), mode_t(S_IFCHR));
    EXPECT_FALSE(WriteTextFile("/dev/null", u"x", nullptr, &error));
    EXPECT_EQ(error, "It is a device, not a file.");
    EXPECT_EQ(fileType("/dev/null"), mode_t(S_IFCHR));
}

// A small file system of its own, mounted for the test's lifetime (needs root).
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString& options)
    {
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                                options.toLatin1().constData()) == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount(QFile::encodeName(m_dir.path()).constData());
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// A file that does not fit on the disk keeps the old one, whether written
// whole or streamed without a sync (as report pages are).
TEST(TextFile, FullDiskKeepsTheOldFile)
{
    TmpfsMount disk(QStringLiteral("size=64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString path = disk.path() + QStringLiteral("/keep.txt");
    const std::function<bool(QString*)> writes[] = {
        [&](QString* error) { return WriteTextFile(path, QString(200000, u'x'), nullptr, error); },
        [&](QString* error) {
            CTextFileStream stream;
            if (!stream.Open(path, error, CTextFileStream::Sync::None))
                return false;
            stream.WriteBytes(QByteArray(200000, 'x'));
            return stream.Commit(error);
        },
    };
    for (const auto& write : writes) {
        ASSERT_TRUE(WriteTextFile(path, u"old"));
        QString error;
        EXPECT_FALSE(write(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contents(path), QByteArray("old"));
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.txt"}));
    }
}

TEST(TextFile, ReadOnlyFolderKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    ASSERT_TRUE(WriteTextFile(path, u"old"));
    // Root passes over permissions: a read-only file system of its own then.
    std::unique_ptr<TmpfsMount> readOnly;
    QString target = path;
    if (::geteuid() == 0) {
        readOnly = std::make_unique<TmpfsMount>(QStringLiteral("size=64k"));
        if (!readOnly->mounted())
            GTEST_SKIP() << "root, and a read-only tmpfs cannot be mounted";
        target = readOnly->path() + QStringLiteral("/keep.txt");
        ASSERT_TRUE(WriteTextFile(target, u"old"));
        ASSERT_EQ(::mount("tmpfs", QFile::encodeName(readOnly->path()).constData(), "tmpfs",
                          MS_REMOUNT | MS_RDONLY, "size=64k"),
                  0);
    } else {
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    QString error;
    EXPECT_FALSE(WriteTextFile(target, u"new", nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(target), QByteArray("old"));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(TextFile, MissingFileIsAnError)
{
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines("/nonexistent/x.txt", &lines, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A page streamed in pieces, past the stream's buffer, is the file WriteTextFile
// writes for the whole text; a stream left uncommitted keeps the old file.
TEST(TextFile, StreamWritesTheBytesOfTheWholeText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QString whole;
    int lostStream = 0;
    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(path));
        for (int i = 0; i < 120000; ++i) {
            const QString piece = QStringLiteral("<TD>%1 \u20AC \u00E9 \u6797</TD>\n").arg(i);
            whole += piece;
            stream.Write(piece, &lostStream);
        }
        ASSERT_TRUE(stream.Commit());
    }
    int lostWhole = 0;
    const QByteArray expected = TextFileBytes(whole, &lostWhole);
    ASSERT_GT(expected.size(), 2 << 20);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == expected);
    EXPECT_EQ(lostStream, lostWhole);
    EXPECT_EQ(lostStream, 120000);

    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(path));
        stream.Write(QString(3 << 20, QLatin1Char('x')));
    }
    EXPECT_EQ(QFileInfo(path).size(), expected.size());

    CTextFileStream folder;
    QString error;
    EXPECT_FALSE(folder.Open(dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(folder.Commit(&error));
}

// Runs of plain ASCII are encoded eight characters at a time: a line feed, a
// character above 0x7F or one without a byte at each place in and around such
// a run gives the bytes that character gives alone.
TEST(TextFile, EncodingOfLongRunsMatchesCharacterByCharacter)
{
    const char16_t breakers[] = {u'\n', u'\x7F', u'\x80', u'\xE9', u'\u20AC', u'\u6797', u'\r'};
    for (const char16_t b : breakers) {
        for (int at = 0; at < 40; ++at) {
            QString text;
            for (int i = 0; i < 40; ++i)
                text += i == at ? QChar(b) : QChar(u'a' + i % 26);
            QByteArray expected;
            int lostOne = 0;
            for (const QChar c : text)
                expected += TextFileBytes(QStringView(&c, 1), &lostOne);
            int lost = 0;
            EXPECT_EQ(TextFileBytes(text, &lost), expected) << int(b) << " at " << at;
            EXPECT_EQ(lost, lostOne);
        }
    }
    EXPECT_EQ(TextFileBytes(u"abcdefgh\nabcdefgh"), QByteArray("abcdefgh\r\nabcdefgh"));
}

// A stream that is not synced replaces an old file by removing its name
// before the new file is renamed to it: a rename over an existing file makes
// ext4 write the new file out at once, at many times the cost of writing it.
// The name itself is never opened, so it never holds a part of a file.
TEST(TextFile, UnsyncedStreamFreesTheNameBeforeTheRename)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    ASSERT_TRUE(WriteTextFile(path, u"old page"));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                  IN_CREATE | IN_OPEN | IN_MODIFY | IN_DELETE | IN_MOVED_TO),
              0);
    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(path, nullptr, CTextFileStream::Sync::None));
        stream.Write(u"new page\n");
        ASSERT_TRUE(stream.Commit());
    }
    QStringList events;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            if (e->len && QByteArray(e->name) == "page.html")
                events << (e->mask & IN_DELETE     ? "delete"
                           : e->mask & IN_MOVED_TO ? "renamed to"
                                                   : "written");
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(events, QStringList({"delete", "renamed to"}));
    EXPECT_EQ(contents(path), QByteArray("new page\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"page.html"}));
}

// A stream that is not synced file by file still replaces the file only when
// committed and leaves nothing else in the folder; the file keeps the old
// file's permissions, or gets those of a new file; a link is followed to its
// target; a folder is refused.
TEST(TextFile, UnsyncedStreamReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    auto entries = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    auto contents = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray big(3 << 20, 'y');
    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(path, nullptr, CTextFileStream::Sync::None));
        stream.Write(u"a\nb");
        stream.WriteBytes(big);
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_TRUE(stream.Commit());
    }
    EXPECT_EQ(contents(path), "a\r\nb" + big);
    EXPECT_EQ(entries(), QStringList{"page.html"});

    // The permissions a new file gets.
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFileInfo(path).permissions(), QFileInfo(plain.fileName()).permissions());
    ASSERT_TRUE(QFile::remove(plain.fileName()));

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(path, nullptr, CTextFileStream::Sync::None));
        stream.WriteBytes(big);
        stream.Write(u"left uncommitted");
    }
    EXPECT_EQ(contents(path), "a\r\nb" + big);
    EXPECT_EQ(entries(), QStringList{"page.html"});

    const QString link = dir.filePath("link.html");
    ASSERT_TRUE(QFile::link(path, link));
    {
        CTextFileStream stream;
        ASSERT_TRUE(stream.Open(link, nullptr, CTextFileStream::Sync::None));
        stream.Write(u"new");
        ASSERT_TRUE(stream.Commit());
    }
    EXPECT_EQ(contents(path), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    CTextFileStream folder;
    QString error;
    EXPECT_FALSE(folder.Open(dir.path(), &error, CTextFileStream::Sync::None));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(folder.Commit(&error));
    EXPECT_EQ(entries(), (QStringList{"link.html", "page.html"}));
}

// Reading takes regular files only, says what anything else is, and stops at
// the size limit whatever size the file states.
TEST(TextFile, ReadsOnlyRegularFilesWithinTheLimit)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_TRUE(WriteFileAtomically(at("small"), "0123456789"));
    ASSERT_TRUE(QFile::link(at("small"), at("link")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), at("zero")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(makeSocket(at("socket")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    ASSERT_TRUE(QFile::link(at("loop2"), at("loop1")));
    ASSERT_TRUE(QFile::link(at("loop1"), at("loop2")));
    // A file that states a size of 0 and holds more.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/status"), at("proc")));
    // One that states 0 and gives bytes for ever.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), at("pagemap")));

    const struct
    {
        const char* name;
        qint64 limit;
        const char* error;   // empty: read
        const char* bytes;
    } cases[] = {
        {"small", 10, "", "0123456789"},
        {"link", 100, "", "0123456789"},
        {"small", 9, "The file is larger than 0 MB, more than can be read.", ""},
        {"zero", 100, "It is a device, not a file.", ""},
        {"fifo", 100, "It is a named pipe (FIFO), not a file.", ""},
        {"socket", 100, "It is a socket, not a file.", ""},
        {"folder", 100, "It is a folder, not a file.", ""},
        {"loop1", 100, "It is a symbolic link that cannot be resolved: its links lead round in a loop.", ""},
        {"missing", 100, "The file does not exist.", ""},
        {"proc", 16, "The file is larger than 0 MB, more than can be read.", ""},
        {"proc", qint64(1) << 30, "", nullptr},
        {"pagemap", qint64(1) << 30, "The file is larger than 1 MB, more than can be read.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = "old";
        QString error;
        EXPECT_EQ(ReadFileBytes(at(c.name), c.limit, &bytes, &error), !*c.error);
        EXPECT_EQ(error, QLatin1String(c.error));
        if (c.bytes)
            EXPECT_EQ(bytes, QByteArray(c.bytes));
        else
            EXPECT_TRUE(bytes.startsWith("Name:"));
    }

    // The line reader and the heading reader refuse the same way.
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines(at("zero"), &lines, &error));
    EXPECT_EQ(error, "It is a device, not a file.");
    QByteArray head;
    EXPECT_FALSE(ReadFileHead(at("fifo"), 10, &head, &error));
    EXPECT_EQ(error, "It is a named pipe (FIFO), not a file.");
    EXPECT_TRUE(ReadFileHead(at("proc"), 5, &head, &error));
    EXPECT_EQ(head, QByteArray("Name:"));

    // A refusal names the reason only when something is there.
    EXPECT_EQ(CannotReadText("Could not open file", at("missing"), "The file does not exist."),
              "Could not open file");
    EXPECT_EQ(CannotReadText("Could not open file", at("zero"), "It is a device, not a file."),
              "Could not open file\nIt is a device, not a file.");
}

namespace {

// Runs read in a thread of its own: its result, or a failure when it has not
// ended after a long while (release then lets a stuck read go).
template <class R>
R endsOrFails(const std::function<R()>& read, const std::function<void()>& release)
{
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waits";
        release();
    }
    return result.get();
}

}  // namespace

// A read that asks to be tried again (a system file that gives its data as it
// comes, here the empty end of a pipe that stays open) is waited for a while,
// then refused with the reason, by every way of reading an opened file.
TEST(TextFile, ReadsThatAskToBeTriedAgainGiveUpWithAReason)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    const auto release = [&] { (void)!::write(ends[1], "", 1), ::close(ends[1]), ends[1] = -1; };
    const std::function<QString()> reads[] = {
        [&] {
            QString error;
            EXPECT_FALSE(ReadOpenedFile(ends[0], 100, nullptr, &error));
            return error;
        },
        [&] {
            QString error;
            EXPECT_FALSE(ReadOpenedFile(ends[0], 100, nullptr, &error, false));
            return error;
        },
        [&] {
            QString error;
            EXPECT_FALSE(CopyOpenedFile(ends[0], out, 100, &error));
            return error;
        },
    };
    for (const auto& read : reads)
        EXPECT_EQ(endsOrFails(read, release), FileWouldWaitText());
    ::close(out);
    ::close(ends[0]);
    if (ends[1] >= 0)
        ::close(ends[1]);
}

TEST(TextFile, CopiesOfOpenedFilesStopAtTheLimit)
{
    QTemporaryDir dir;
    const QString small = WriteTestFile(dir, "small", "0123456789");
    // Three gigabytes that take no room on the disk, as a damaged or hostile file may state.
    const QString sparse = dir.filePath("sparse");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(3) << 30));
    }
    const struct
    {
        QString path;
        qint64 limit;
        const char* error;
        const char* copied;
    } cases[] = {
        {small, 10, "", "0123456789"},
        {small, 9, "The file is larger than 0 MB, more than can be read.", ""},
        {sparse, qint64(256) << 20, "The file is larger than 256 MB, more than can be read.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const int fd = OpenFileForReading(c.path, &error);
        ASSERT_GE(fd, 0) << error.toStdString();
        // Read in part first: the copy is of the whole file all the same.
        QByteArray head;
        ASSERT_TRUE(ReadOpenedFile(fd, 3, &head, &error, false));
        const QString copy = dir.filePath("copy");
        QFile::remove(copy);
        const int out = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(out, 0);
        EXPECT_EQ(CopyOpenedFile(fd, out, c.limit, &error), !*c.error);
        ::close(out);
        ::close(fd);
        EXPECT_EQ(error, *c.error ? QLatin1String(c.error) : QString());
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Nothing of a file that states more than the limit.
        EXPECT_EQ(f.readAll(), QByteArray(c.copied));
    }

    // A file that states no size and gives bytes for ever: copied no
    // further than a system file's text.
    {
        QString error;
        const int fd = OpenFileForReading(QStringLiteral("/proc/self/pagemap"), &error);
        ASSERT_GE(fd, 0) << error.toStdString();
        const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        EXPECT_FALSE(CopyOpenedFile(fd, out, qint64(1) << 30, &error));
        EXPECT_EQ(error, QStringLiteral("The file is larger than 1 MB, more than can be read."));
        ::close(out);
        ::close(fd);
    }

    // A name that is not there says so to whoever looks further.
    bool missing = false;
    EXPECT_LT(OpenFileForReading(dir.filePath("none"), nullptr, &missing), 0);
    EXPECT_TRUE(missing);
    EXPECT_LT(OpenFileForReading(dir.path(), nullptr, &missing), 0);
    EXPECT_FALSE(missing);
}

namespace {
QString g_growing;
// Adds a byte to the growing file once it has passed its check.
void growAfterCheck(const QString& path)
{
    if (path != g_growing)
        return;
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write("X");
}
}  // namespace

// A file that holds the limit when it is looked at and one byte more when it
// is read is refused, not read on; one that stays at the limit is read whole.
TEST(TextFile, AFileThatGrowsPastItsLimitAfterItsCheckIsRefused)
{
    QTemporaryDir dir;
    const QString path = WriteTestFile(dir, "growing", "0123456789");
    g_growing = path;
    SetFileCheckedHook(growAfterCheck);
    QByteArray bytes;
    QString error;
    const bool read = ReadFileBytes(path, 10, &bytes, &error);
    QStringList lines;
    QString linesError;
    const bool readLines = ReadTextFileLines(path, &lines, &linesError, 11);
    SetFileCheckedHook(nullptr);
    EXPECT_FALSE(read);
    EXPECT_EQ(error, QStringLiteral("The file is larger than 0 MB, more than can be read."));
    EXPECT_TRUE(bytes.isEmpty());
    // By then the file holds 11 bytes and grows to 12 as the line reader reads.
    EXPECT_FALSE(readLines);
    EXPECT_EQ(linesError, error);

    const QString still = WriteTestFile(dir, "still", "0123456789");
    EXPECT_TRUE(ReadFileBytes(still, 10, &bytes, &error));
    EXPECT_EQ(bytes, QByteArray("0123456789"));
}
