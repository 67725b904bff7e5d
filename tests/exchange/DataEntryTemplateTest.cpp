// The blank data-entry files: golden dumps of every form, the species-code
// warnings, the full species list, and files that cannot be written.

#include "DataEntryFixture.h"

#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Clock.h"
#include "exchange/access/Database.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/sqlite/Sqlite.h"

#include "TestUtil.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DataEntryTemplate : public ::testing::Test
{
protected:
    void SetUp() override { SetTodayForTesting(QDate(2024, 3, 5)); }
    void TearDown() override { SetTodayForTesting(QDate()); }

    // Writes the template of the form into dir; its dump with the creator
    // text replaced by "@CREATOR@".
    QString write(const QString& type, int mode, const QString& unit, const CTAVRO3DataStructs* doc)
    {
        CExcelAccessStand x;
        x.m_filePath = dir.filePath(QStringLiteral("template.") + type);
        x.m_fileType = type;
        x.m_standMode = mode;
        x.m_plotSizeUnits = unit;
        x.m_pDocData = const_cast<CTAVRO3DataStructs*>(doc);
        QString error;
        const bool ok = type == u"xlsx" ? x.WriteExcelTemplate(&error) : x.WriteAccessTemplate(&error);
        EXPECT_TRUE(ok) << error.toStdString();
        QString dump = type == u"xlsx" ? DumpWorkbook(x.m_filePath) : DumpDatabase(x.m_filePath);
        return dump.replace(CExcelAccessStand::CreatorText(), QStringLiteral("@CREATOR@"));
    }

    QTemporaryDir dir;
    RecordingMessages messages;
};

QString golden(const QString& name)
{
    QFile f(TestDataPath(QStringLiteral("dataentry/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST_F(DataEntryTemplate, EveryFormMatchesItsGoldenDump)
{
    const DataPtr doc = SmallDocument();
    for (const QString type : {"xlsx", "sqlite"}) {
        for (int mode : {0, 1}) {
            for (const QString unit : {"acres", "hectares"}) {
                const QString name = QStringLiteral("template_%1_%2_%3.txt")
                                         .arg(type == u"xlsx" ? "workbook" : "database",
                                              mode ? "multiple" : "single", unit);
                const QString dump = write(type, mode, unit, doc.get());
                if (qEnvironmentVariableIsSet("TAVRO_WRITE_GOLDEN")) {
                    QFile f(TestDataPath(QStringLiteral("dataentry/") + name));
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(dump.toUtf8());
                }
                EXPECT_EQ(dump, golden(name)) << name.toStdString();
            }
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DataEntryTemplate, SpeciesCodeWarningNamesTheMissingKind)
{
    struct Case
    {
        bool mnemonics;
        bool numerics;
        const char* which;   // null: no warning
    };
    const Case cases[] = {
        {true, true, nullptr},
        {false, false, "mnemonic or numeric"},
        {false, true, "mnemonic"},
        {true, false, "numeric"},
    };
    for (const Case& c : cases) {
        const DataPtr doc = SmallDocument(c.mnemonics, c.numerics);
        const QString workbook = write(QStringLiteral("xlsx"), 0, QStringLiteral("acres"), doc.get());
        const QString database = write(QStringLiteral("sqlite"), 0, QStringLiteral("acres"), doc.get());
        const QStringList instructions = workbook.section(QStringLiteral("== Stand\n"), 0, 0).split(u'\n');
        const QStringList rows = database.section(QStringLiteral("[Instructions]MEMO )\n"), 1).split(u'\n');
        if (!c.which) {
            EXPECT_EQ(instructions.size(), 5);   // heading, three texts, the empty end
            EXPECT_FALSE(database.contains(QStringLiteral("WARNING")));
            continue;
        }
        const QString text = QStringLiteral("WARNING: There are no %1 species codes defined.  You can enter the "
                                            "species codes you wish to use in the last two columns of the 'SPECIES' ")
                                 .arg(QLatin1String(c.which));
        // Third Instructions row of the workbook, first INSTRUCTIONS row of the database.
        EXPECT_EQ(instructions.value(3), text + QStringLiteral("worksheet.")) << c.which;
        EXPECT_EQ(rows.value(0), text + QStringLiteral("table.")) << c.which;
    }
}

TEST_F(DataEntryTemplate, FullSpeciesListAndItsCount)
{
    DataPtr doc(CTAVRO3DataStructs::Create());
    const int n = int(doc->speciesList.size());
    const QString workbook = write(QStringLiteral("xlsx"), 1, QStringLiteral("acres"), doc.get());
    const QString species = workbook.section(QStringLiteral("== SPECIES\n"), 1).section(QStringLiteral("== "), 0, 0);
    EXPECT_EQ(species.count(u'\n'), n + 1);
    EXPECT_TRUE(workbook.contains(QStringLiteral("Species count|%1\n").arg(n)));
    const QString database = write(QStringLiteral("sqlite"), 1, QStringLiteral("acres"), doc.get());
    const QString rows = database.section(QStringLiteral("[Numeric]INTEGER )\n"), 1).section(QStringLiteral("== "), 0, 0);
    EXPECT_EQ(rows.count(u'\n'), n);
}

TEST_F(DataEntryTemplate, UnwritableDatabaseKeepsTheFileThere)
{
    const DataPtr doc = SmallDocument();
    CExcelAccessStand x;
    x.m_pDocData = doc.get();

    // An Access file cannot be made here; the file at the path stays.
    x.m_filePath = WriteTestFile(dir, QStringLiteral("old.mdb"), "old contents");
    QString error;
    EXPECT_FALSE(x.WriteAccessTemplate(&error));
    EXPECT_EQ(error, QStringLiteral("Could not create new Access file: '") + x.m_filePath + QStringLiteral("'.  "));
    QFile old(x.m_filePath);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents"));

    // A folder that does not exist.
    x.m_filePath = dir.filePath(QStringLiteral("missing/new.sqlite"));
    error.clear();
    EXPECT_FALSE(x.WriteAccessTemplate(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not create new Access file: '") + x.m_filePath));
    x.m_filePath = dir.filePath(QStringLiteral("missing/new.xlsx"));
    error.clear();
    EXPECT_FALSE(x.WriteExcelTemplate(&error));
    EXPECT_FALSE(error.isEmpty());

    // A database written over an older file replaces it whole.
    x.m_filePath = WriteTestFile(dir, QStringLiteral("old.sqlite"), "old contents");
    EXPECT_TRUE(x.WriteAccessTemplate(&error)) << error.toStdString();
    EXPECT_TRUE(DumpDatabase(x.m_filePath).startsWith(QStringLiteral("== CREATE TABLE [Stand]")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no file left behind
    EXPECT_TRUE(messages.shown.isEmpty());
}

namespace {

// Another user who watches a shared folder of hers: at each new name in it
// she puts a link to target, in place of what is there or as soon as the
// name is free, as templates are written there.
void plantLinks(int watch, const QByteArray& folder, const QByteArray& target)
{
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        const QByteArray name(event->len ? event->name : "");
        if (name.isEmpty() || name.endsWith("-journal"))
            continue;
        const QByteArray path = folder + '/' + name;
        ::unlink(path.constData());
        for (int tries = 0; tries < 20000 && ::symlink(target.constData(), path.constData()) != 0; ++tries) {
        }
    }
}

// A folder of the test's own with a database and a text of the user's that
// no template may change.
struct UsersFiles
{
    explicit UsersFiles(const QTemporaryDir& dir)
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("own")));
        database = dir.filePath(QStringLiteral("own/user.sqlite"));
        sqlite::Connection c;
        EXPECT_TRUE(c.Open(database, sqlite::OpenMode::Create));
        EXPECT_TRUE(c.Execute(QStringLiteral("CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('mine')")));
        c.Close();
        text = WriteTestFile(dir, QStringLiteral("own/notes.txt"), "my notes");
        before = bytes();
    }
    QList<QByteArray> bytes() const
    {
        QList<QByteArray> all;
        for (const QString& path : {database, text}) {
            QFile f(path);
            all.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return all;
    }
    QString database;
    QString text;
    QList<QByteArray> before;
};

}  // namespace

// A template written into a folder of another user's that she watches,
// sticky and not (as hers, she may take the user's names in both). Her links
// at the names the writing makes lead no write to a file of the user's.
TEST_F(DataEntryTemplate, LinksPlantedWhileTemplatesAreWrittenChangeNothingOutside)
{
    FakePaths paths(dir.path(), dir.path());
    const UsersFiles users(dir);
    const DataPtr doc = SmallDocument();
    struct Case
    {
        const char* type;
        mode_t mode;
    };
    for (const Case c : {Case{"sqlite", 01777}, Case{"xlsx", 01777}, Case{"sqlite", 0777}, Case{"xlsx", 0777}}) {
        SCOPED_TRACE(QStringLiteral("%1 in a folder of mode %2").arg(c.type).arg(c.mode, 0, 8).toStdString());
        const QString shared = dir.filePath(QStringLiteral("shared-%1-%2").arg(c.type).arg(c.mode, 0, 8));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), OtherUserLoop::Uid(), OtherUserLoop::Uid()), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.mode), 0);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(shared).constData(), IN_CREATE), 0);
        const QByteArray target = QFile::encodeName(QLatin1String(c.type) == u"sqlite" ? users.database : users.text);
        OtherUserLoop other([&] { plantLinks(watch, QFile::encodeName(shared), target); });
        ::close(watch);
        CExcelAccessStand x;
        x.m_pDocData = doc.get();
        x.m_standMode = 0;
        x.m_plotSizeUnits = QStringLiteral("acres");
        for (int round = 0; round < 30 && users.bytes() == users.before; ++round) {
            x.m_filePath = shared + QStringLiteral("/template%1.").arg(round) + QLatin1String(c.type);
            QString error;
            const bool ok = QLatin1String(c.type) == u"sqlite" ? x.WriteAccessTemplate(&error)
                                                               : x.WriteExcelTemplate(&error);
            // A new file she took is said.
            if (!ok) {
                EXPECT_TRUE(error.endsWith(QStringLiteral("Another program took the new file from the folder "
                                                          "before it was put in place.")))
                    << error.toStdString();
            }
        }
        EXPECT_EQ(users.bytes(), users.before);
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

// SQLite writes no database reached through a link.
TEST_F(DataEntryTemplate, ADatabaseIsNeverMadeThroughALink)
{
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.sqlite"));
    const QString path = dir.filePath(QStringLiteral("new.sqlite"));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    QString error;
    EXPECT_FALSE(CDatabase::CreateDatabaseFile(path, &error));
    EXPECT_FALSE(QFile::exists(elsewhere));
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(elsewhere, path));
    sqlite::Connection c;
    EXPECT_FALSE(c.Open(path, sqlite::OpenMode::Create));
    EXPECT_FALSE(QFile::exists(elsewhere));
}
