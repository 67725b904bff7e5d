// Every reader (the program's own, other programs', the workbook and database
// imports and the settings file) refuses a name that is no regular file (a
// device, a named pipe, a folder, links that lead to one) before it reads it,
// says what the name is, and never waits on a pipe for a writer: not even
// when the name is replaced by one after it was looked at, nor when it is a
// database's side file.

#include "ImportFixture.h"
#include "exchange/access/Database.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "import/kb/OldKbImport.h"
#include "import/varnek/Varnek7File.h"
#include "import/xml/XmlStandImport.h"
#include "import/zol/Zol3File.h"
#include "import/zol/Zol3Import.h"
#include "model/DataFile.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Reader
{
    const char* what;
    const char* extension;
    // The reader's messages joined by line feeds; empty when it read the file.
    std::function<QString(CTAVRO3DataStructs*, const QString&)> read;
};

QString joined(const ReadProblemList& list)
{
    return list.join(u'\n');
}

QString joined(const QStringList& list)
{
    return list.join(u'\n');
}

QString readNek(CTAVRO3DataStructs*, const QString& path)
{
    Varnek7NEK_Struct* nek = CVarnek7File::CreateNek();
    ReadProblemList messages;
    const bool ok = CVarnek7File::ReadNekFileProblems(nek, &messages, path);
    CVarnek7File::FreeNek(nek);
    return ok ? QString() : joined(messages);
}

QString readDef(CTAVRO3DataStructs*, const QString& path)
{
    Varnek7DEF_Struct* def = CVarnek7File::CreateDefaultDef(QString());
    QStringList errors;
    const bool ok = CVarnek7File::ReadDefFile(def, &errors, path);
    CVarnek7File::FreeDef(def);
    return ok ? QString() : joined(errors);
}

// The workbook and database import of the stand view.
QString importDataEntry(CTAVRO3DataStructs* data, const QString& path, const char* type)
{
    CExcelAccessStand x;
    x.m_pDocData = data;
    x.m_filePath = path;
    x.m_fileType = QString::fromLatin1(type);
    return x.ImportFile() ? QString() : x.ErrorText();
}

const Reader kReaders[] = {
    {"document", "tavro3",
     [](CTAVRO3DataStructs* data, const QString& path) {
         ReadProblems p;
         return CTAVRO3DataStructs::ReadDataFile(data, path, &p) ? QString() : joined(p.errors);
     }},
    {"XML stand", "xml",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const XmlStandImportResult r = ImportXmlStand(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"ZOL-3 stands", "zol",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportZol3Stands(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"ZOL-3 species codes", "zol",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportZol3SpeciesCodes(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    // The stand and definition readers take old files by their extension.
    {"NEK7", "nek7", readNek},
    {"old NEK", "nek", readNek},
    {"DEF7", "def7", readDef},
    {"old DEF", "def", readDef},
    {"flat knowledgebase", "txt",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportKbFlatFile(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"QKB", "qkb",
     [](CTAVRO3DataStructs* data, const QString& path) {
         const ReadProblems r = ImportOldKb(data, path);
         return r.ok() ? QString() : joined(r.errors);
     }},
    {"workbook", "xlsx",
     [](CTAVRO3DataStructs* data, const QString& path) { return importDataEntry(data, path, "xlsx"); }},
    {"database", "sqlite",
     [](CTAVRO3DataStructs* data, const QString& path) { return importDataEntry(data, path, "sqlite"); }},
    {"Access database", "mdb",
     [](CTAVRO3DataStructs* data, const QString& path) { return importDataEntry(data, path, "mdb"); }},
    // The settings file: its refusal is shown, and the program goes on.
    {"settings file", "ini",
     [](CTAVRO3DataStructs*, const QString& path) {
         CProfile settings(path);
         settings.GetString(QStringLiteral("settings"), QStringLiteral("module"));
         return settings.Unreadable() ? settings.LastError() : QString();
     }},
};

// The name the hook replaces by a named pipe right after it passed the
// check, once; empty for none.
QString g_swapName;

void swapForPipe(const QString& path)
{
    if (path != g_swapName)
        return;
    g_swapName.clear();
    const QByteArray pipe = QFile::encodeName(path + QStringLiteral(".pipe"));
    if (::mkfifo(pipe.constData(), 0600) != 0 || ::rename(pipe.constData(), QFile::encodeName(path).constData()) != 0)
        ADD_FAILURE() << "cannot replace " << path.toStdString();
}

// Replaces the name by a pipe once it has been checked, for its lifetime.
class SwapAfterCheck
{
public:
    explicit SwapAfterCheck(const QString& path)
    {
        g_swapName = path;
        SetFileCheckedHook(swapForPipe);
    }
    ~SwapAfterCheck()
    {
        SetFileCheckedHook(nullptr);
        g_swapName.clear();
    }
    bool Swapped() const { return g_swapName.isEmpty(); }
};

bool isPipe(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class NotAFile : public ImportTest
{
protected:
    // Runs read in a thread of its own; a read still waiting after a
    // while is set free by a writer on every pipe of the folder, and fails
    // the test.
    template <class F>
    auto endsWithin(const char* what, const QString& path, F read)
    {
        auto result = std::async(std::launch::async, read);
        if (result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << what << " waits on " << path.toStdString();
            for (QDirIterator it(dir.path(), QDir::System | QDir::Files | QDir::Hidden,
                                 QDirIterator::Subdirectories);
                 it.hasNext();) {
                const QString name = it.next();
                if (!isPipe(name))
                    continue;
                // A reader that opened it to write too waits for bytes.
                const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    (void)!::write(fd, QByteArray(1 << 16, 0).constData(), 1 << 16);
                    ::close(fd);
                }
            }
        }
        return result.get();
    }
    QString readWithin(const Reader& r, const QString& path)
    {
        return endsWithin(r.what, path, [&] { return r.read(data, path); });
    }

    RecordingMessages messages;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(NotAFile, EveryReaderSaysWhatTheNameIs)
{
    ASSERT_TRUE(dir.isValid());
    for (const Reader& r : kReaders) {
        const QString base = dir.filePath(QString::fromLatin1(r.what).replace(u' ', u'_'));
        const QString ext = u'.' + QString::fromLatin1(r.extension);

        const QString device = base + QStringLiteral("_device") + ext;
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
        const QString endless = base + QStringLiteral("_endless") + ext;
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
        const QString pipe = base + QStringLiteral("_pipe") + ext;
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString folder = base + QStringLiteral("_folder") + ext;
        ASSERT_TRUE(QDir().mkpath(folder));
        // Links that lead on to links, and at last to the pipe.
        const QString chain = base + QStringLiteral("_chain") + ext;
        ASSERT_TRUE(QFile::link(pipe, chain + QStringLiteral(".2")));
        ASSERT_TRUE(QFile::link(chain + QStringLiteral(".2"), chain + QStringLiteral(".1")));
        ASSERT_TRUE(QFile::link(chain + QStringLiteral(".1"), chain));

        const struct
        {
            QString path;
            const char* says;
        } cases[] = {
            {device, "It is a device, not a file."},
            {endless, "It is a device, not a file."},
            {pipe, "It is a named pipe (FIFO), not a file."},
            {chain, "It is a named pipe (FIFO), not a file."},
            {folder, "It is a folder, not a file."},
        };
        for (const auto& c : cases) {
            const QString text = readWithin(r, c.path);
            EXPECT_TRUE(text.contains(QString::fromLatin1(c.says), Qt::CaseInsensitive))
                << r.what << " on " << c.path.toStdString() << ": " << text.toStdString();
        }
    }
}

// A file replaced by a named pipe right after it was looked at: the reader
// reads on from what it opened and never opens the name again.
TEST_F(NotAFile, NoReaderOpensTheNameAgainAfterItsCheck)
{
    ASSERT_TRUE(dir.isValid());
    for (const Reader& r : kReaders) {
        const QString path = WriteTestFile(dir, QString::fromLatin1(r.what).replace(u' ', u'_') + u'.'
                                                    + QString::fromLatin1(r.extension),
                                           "[settings]\n\"module\"=dword:4\n");
        SwapAfterCheck swap(path);
        const QString text = readWithin(r, path);
        EXPECT_TRUE(swap.Swapped()) << r.what;
        EXPECT_TRUE(isPipe(path)) << r.what;
        EXPECT_FALSE(text.contains(QStringLiteral("named pipe"))) << r.what << ": " << text.toStdString();
    }
}

namespace {

// A database in WAL mode whose rows are all in its log, as a program that
// has it open (or was stopped) leaves it: the file and its log copied into
// folder under name; the file's path.
QString walDatabase(const QTemporaryDir& folder, const QString& name)
{
    const QString source = folder.filePath(QStringLiteral("source.sqlite"));
    const QString path = folder.filePath(name);
    sqlite3* writer = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(source).constData(), &writer), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(v); INSERT INTO t VALUES (1), (2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_TRUE(QFile::copy(source, path));
    EXPECT_TRUE(QFile::copy(source + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
    sqlite3_close(writer);
    QFile::remove(source);
    return path;
}

// The rows of the table, or the reason the database does not open.
QString readDatabase(const QString& path)
{
    CDatabase db;
    if (!db.Open(path, false, true))
        return db.GetError();
    sqlite::Statement st(*db.Sqlite());
    bool row = false;
    if (!st.Prepare(QStringLiteral("SELECT count(*) FROM t")) || !st.Step(&row) || !row)
        return st.Error();
    return QStringLiteral("%1 rows").arg(st.Int64(0));
}

void sparse(const QString& path, qint64 size)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(size));
}

}  // namespace

// What SQLite would open beside a database is looked at as the file itself is,
// copied from what was looked at, and never past the import's limit; the
// copies are gone when the database closes, whatever happened.
TEST_F(NotAFile, DatabaseSideFilesGoThroughTheSameCheck)
{
    QTemporaryDir temp;
    FakePaths paths(temp.path(), temp.path());
    const auto beside = [](const QString& side, const char* why) {
        return QStringLiteral("The file '%1' beside the database cannot be read. %2").arg(side, QLatin1String(why));
    };
    const QString tooLarge = FileTooLargeText(kMaxImportFileSize);
    const qint64 threeGb = qint64(3) << 30;
    struct Case
    {
        const char* what;
        // Makes the case from the file at path; what reading it gives.
        std::function<QString(const QString& path)> make;
    };
    const auto pipeAt = [](const QString& path) {
        QFile::remove(path);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const Case cases[] = {
        {"log", [&](const QString&) { return QStringLiteral("2 rows"); }},
        {"log that is a pipe",
         [&](const QString& path) {
             pipeAt(path + QStringLiteral("-wal"));
             return beside(path + QStringLiteral("-wal"), "It is a named pipe (FIFO), not a file.");
         }},
        {"log that links on to a pipe",
         [&](const QString& path) {
             QFile::remove(path + QStringLiteral("-wal"));
             pipeAt(path + QStringLiteral(".pipe"));
             EXPECT_TRUE(QFile::link(path + QStringLiteral(".pipe"), path + QStringLiteral(".link")));
             EXPECT_TRUE(QFile::link(path + QStringLiteral(".link"), path + QStringLiteral("-wal")));
             return beside(path + QStringLiteral("-wal"), "It is a named pipe (FIFO), not a file.");
         }},
        {"journal that is a pipe",
         [&](const QString& path) {
             pipeAt(path + QStringLiteral("-journal"));
             return beside(path + QStringLiteral("-journal"), "It is a named pipe (FIFO), not a file.");
         }},
        {"journal that links to an endless device",
         [&](const QString& path) {
             EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path + QStringLiteral("-journal")));
             return beside(path + QStringLiteral("-journal"), "It is a device, not a file.");
         }},
        {"log index that is a pipe (never read)",
         [&](const QString& path) {
             pipeAt(path + QStringLiteral("-shm"));
             return QStringLiteral("2 rows");
         }},
        {"log of three gigabytes",
         [&](const QString& path) {
             sparse(path + QStringLiteral("-wal"), threeGb);
             return beside(path + QStringLiteral("-wal"), "") + tooLarge;
         }},
        {"file of three gigabytes",
         [&](const QString& path) {
             sparse(path, threeGb);
             return tooLarge;
         }},
    };
    const QString copies = UserTempFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString path = walDatabase(folder, QStringLiteral("tally.sqlite"));
        const QString expected = c.make(path);
        EXPECT_EQ(endsWithin(c.what, path, [&] { return readDatabase(path); }), expected);
        EXPECT_EQ(QDir(copies).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The file or its log replaced by a pipe after its check: read from what was opened.
    for (const char* side : {"", "-wal"}) {
        SCOPED_TRACE(side);
        QTemporaryDir folder;
        const QString path = walDatabase(folder, QStringLiteral("tally.sqlite"));
        SwapAfterCheck swap(path + QLatin1String(side));
        EXPECT_EQ(endsWithin("database", path, [&] { return readDatabase(path); }), QStringLiteral("2 rows"));
        EXPECT_TRUE(swap.Swapped());
    }
    EXPECT_EQ(QDir(copies).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(NotAFile, ZolDetectionDoesNotWaitOnAPipe)
{
    const QString pipe = dir.filePath(QStringLiteral("data.zol"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Reader probe{"ZOL-3 detection", "zol", [](CTAVRO3DataStructs*, const QString& path) {
                           return IsZOL3DataFile(path) ? QStringLiteral("detected") : QString();
                       }};
    EXPECT_EQ(readWithin(probe, pipe), QString());
}

namespace {

// A line of /proc/self/status ("VmHWM") in bytes; -1 when unknown.
qint64 statusBytes(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key) && line.size() > qsizetype(std::strlen(key)) && line[std::strlen(key)] == ':')
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak resident memory afresh from what the process holds now.
bool resetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

}  // namespace

// A file that states a size of 0 and gives bytes for ever: every reader reads
// no more than a system file's text holds, quickly, and says why; the memory
// of the read stays far below 64 MB.
TEST_F(NotAFile, FilesThatStateNoSizeAreReadNoFurtherThanASystemFileHolds)
{
    ASSERT_TRUE(dir.isValid());
    const QString larger = FileTooLargeText(qint64(1) << 20);
    for (const Reader& r : kReaders) {
        SCOPED_TRACE(r.what);
        const QString path = dir.filePath(QString::fromLatin1(r.what).replace(u' ', u'_') + QStringLiteral("_pagemap.")
                                          + QString::fromLatin1(r.extension));
        ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/pagemap"), path));
        const bool measured = resetPeakMemory();
        const qint64 before = statusBytes("VmHWM");
        const QString text = readWithin(r, path);
        // The database readers look at its first bytes and find no database.
        const QString what = QString::fromLatin1(r.what);
        if (what.contains(u"database") || what == u"workbook") {
            EXPECT_FALSE(text.isEmpty());
        } else {
            EXPECT_TRUE(text.contains(larger)) << text.toStdString();
        }
        if (measured && before > 0) {
            EXPECT_LT(statusBytes("VmHWM") - before, qint64(64) << 20);
        }
    }
}
