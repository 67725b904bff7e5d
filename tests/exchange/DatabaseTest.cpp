// The table recordset: declarations, the SQL it sends, a SQLite round trip
// and the messages of a table that does not open.

#include "exchange/access/AccessRecordset.h"
#include "exchange/access/Database.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QStringList kNames{"STAND", "Stand name", "Plot size (acres)", "Single stand", "Notes", "Short"};
const QStringList kTypes{"integer", "string", "double", "boolean", "memo", "string5"};

// A new SQLite file holding the table "Stand" of kNames and kTypes.
QString newDatabase(const QTemporaryDir& dir, const QString& name = QStringLiteral("data.sqlite"))
{
    const QString path = dir.filePath(name);
    QString error;
    EXPECT_TRUE(CDatabase::CreateDatabaseFile(path, &error)) << error.toStdString();
    CDatabase db;
    EXPECT_TRUE(db.Open(path, false, false, CAccessRecordset::GetAccessConnect(path))) << db.GetError().toStdString();
    EXPECT_TRUE(CAccessRecordset::CreateTable(QStringLiteral("Stand"), &db, kNames, kTypes)) << db.GetError().toStdString();
    return path;
}

}  // namespace

TEST(AccessRecordset, TypeTextsDeclareTypeWords)
{
    const std::pair<const char*, const char*> cases[] = {
        {"int", "INTEGER"}, {"Integer", "INTEGER"}, {"SmallInt", "INTEGER"}, {"BigInt", "INTEGER"},
        {"bool", "BOOLEAN"}, {"Boolean", "BOOLEAN"}, {"float", "DOUBLE"}, {"Double", "DOUBLE"},
        {"memo", "MEMO"}, {"real", "STRING"}, {"single", "STRING"}, {"yesno", "STRING"},
        {"text", "STRING"}, {"", "STRING"},
    };
    for (const auto& [text, word] : cases) {
        CAccessRecordset rs(QString(), QStringLiteral("T"), {QStringLiteral("c")}, {QString::fromLatin1(text)}, nullptr);
        EXPECT_EQ(rs.GetColumnType(QStringLiteral("c")), QString::fromLatin1(word)) << text;
    }
    // Declared SQLite types as the column listing reads them.
    const std::pair<const char*, const char*> sqlite[] = {
        {"INTEGER", "INTEGER"}, {"DOUBLE", "DOUBLE"}, {"YESNO", "BOOLEAN"}, {"TEXT(255)", "STRING"},
        {"MEMO", "STRING"}, {"REAL", "DOUBLE"}, {"", "STRING"},
    };
    for (const auto& [declared, word] : sqlite)
        EXPECT_EQ(CAccessRecordset::SqliteTypeWord(QString::fromLatin1(declared)), QString::fromLatin1(word)) << declared;
}

// An Access file's fields come as text: each becomes the value the one
// conversion reads, a Yes/No field a boolean as from a workbook.
TEST(AccessRecordset, AccessFieldsBecomeTheConversionsInput)
{
    const struct
    {
        const char* type;
        const char* text;
        bool isNull;
        CellType input;
        double number;
        ValueProblem asCount;
        bool typedNull;
    } cases[] = {
        {"boolean", "1", false, CellType::Boolean, 1, ValueProblem::Boolean, false},
        {"boolean", "0", false, CellType::Boolean, 0, ValueProblem::Boolean, false},
        {"boolean", "", true, CellType::Empty, 0, ValueProblem::None, true},
        {"integer", "3", false, CellType::Number, 3, ValueProblem::None, false},
        {"integer", "3x", false, CellType::Text, 0, ValueProblem::NotANumber, true},
        {"double", "0.5", false, CellType::Number, 0.5, ValueProblem::Fraction, false},
        {"string", "1.000", false, CellType::Text, 0, ValueProblem::AmbiguousSeparator, false},
    };
    for (const auto& c : cases) {
        CAccessValue cell;
        cell.type = CAccessRecordset::TypeWord(QString::fromLatin1(c.type));
        CAccessRecordset::SetFromAccessText(&cell, QString::fromLatin1(c.text), c.isNull, 255);
        EXPECT_EQ(cell.input.type, c.input) << c.type << " " << c.text;
        EXPECT_EQ(cell.input.number, c.number) << c.type << " " << c.text;
        EXPECT_EQ(cell.isNull, c.typedNull) << c.type << " " << c.text;
        EXPECT_EQ(ReadCellValue(ValueKind::Count, cell.input).problem, c.asCount) << c.type << " " << c.text;
    }
    CAccessValue yes;
    yes.type = CAccessRecordset::TypeWord(QStringLiteral("boolean"));
    CAccessRecordset::SetFromAccessText(&yes, QStringLiteral("1"), false, 255);
    EXPECT_EQ(ValueWarning(QStringLiteral("Plots table line #1: "), QStringLiteral("Small seedling"),
                           ValueKind::Count, ReadCellValue(ValueKind::Count, yes.input)),
              QStringLiteral("Plots table line #1: the value 'TRUE' in the column 'Small seedling' is TRUE or FALSE, "
                             "not a number- read as an empty cell"));
    EXPECT_TRUE(yes.boolValue);
}

TEST(AccessRecordset, Declarations)
{
    CAccessRecordset rs(QString(), QStringLiteral("T"), {"a", "b", "c"}, {"string50", "TEXT(255)"}, nullptr);
    EXPECT_EQ(rs.GetFieldCount(), 2);                     // three names, two types
    EXPECT_EQ(rs.GetColumnType(QStringLiteral("c")), QString());
    EXPECT_EQ(rs.GetTextLength(QStringLiteral("a")), 50);
    EXPECT_EQ(rs.GetTextLength(QStringLiteral("b")), 1024);

    EXPECT_TRUE(rs.AddColumn(QStringLiteral("a"), QStringLiteral("integer")));   // again: moves to the end
    EXPECT_EQ(rs.GetColumnOrder(), (QStringList{"b", "a"}));
    EXPECT_EQ(rs.GetColumnType(QStringLiteral("a")), QStringLiteral("INTEGER"));
    EXPECT_EQ(rs.GetFieldCount(), 2);

    EXPECT_FALSE(rs.AddColumn(QString(), QStringLiteral("integer")));
    EXPECT_EQ(rs.GetFieldCount(), 2);
    EXPECT_TRUE(rs.RemoveColumn(QStringLiteral("never")));
    EXPECT_FALSE(rs.SetString(QStringLiteral("a"), QStringLiteral("1")));   // not a text column
    EXPECT_TRUE(rs.SetString(QStringLiteral("b"), QStringLiteral("x")));
}

TEST(AccessRecordset, SqlTexts)
{
    EXPECT_EQ(CAccessRecordset::CreateTableSQL(QStringLiteral("Stand"), {"STAND", "Stand name"}, {"integer", "string"}),
              QStringLiteral("CREATE TABLE [Stand] ([STAND]INTEGER , [Stand name]TEXT(255) );"));
    EXPECT_EQ(CAccessRecordset::CreateTableSQL(QStringLiteral("S"), {"a", "b", "c"}, {"double", "boolean", "memo"}),
              QStringLiteral("CREATE TABLE [S] ([a]DOUBLE , [b]YESNO , [c]MEMO );"));
    EXPECT_EQ(CAccessRecordset::GetAccessConnect(QStringLiteral("/x/y.mdb")),
              QStringLiteral("DBQ=/x/y.mdb;Driver={Driver do Microsoft Access (*.mdb)};DriverId=25;FIL=MS Access;"
                             "MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;Threads=3;"
                             "UID=admin;UserCommitSync=Yes;"));
    CAccessRecordset rs(QStringLiteral("/x/y.mdb"), QStringLiteral("Plot size (acres)"), {}, {}, nullptr);
    EXPECT_EQ(rs.GetDefaultSQL(), QStringLiteral("[Plot size (acres)]"));
}

TEST(AccessRecordset, SqliteRoundTripKeepsEveryValueAndReadsNullAsDefault)
{
    QTemporaryDir dir;
    const QString path = newDatabase(dir);
    struct Row
    {
        bool null;
        qint32 stand;
        QString name;
        double size;
        bool single;
    };
    // 32484, 1246576928 and -9.123e19 are stored values like any other.
    const Row rows[] = {
        {false, 32484, QStringLiteral("Épinette 漢"), -9.123e19, true},
        {false, 1246576928, QStringLiteral("two"), 0.01, false},
        {true, 0, QString(), 0, false},
    };
    {
        CDatabase db;
        ASSERT_TRUE(db.Open(path, false, false, CAccessRecordset::GetAccessConnect(path)));
        CAccessRecordset rs(QString(), QStringLiteral("Stand"), kNames, kTypes, &db);
        EXPECT_EQ(rs.GetPath(), path);
        ASSERT_TRUE(rs.OpenChecked()) << rs.GetLastError().toStdString();
        EXPECT_TRUE(rs.IsEOF());
        for (const Row& row : rows) {
            rs.AddNew();
            if (!row.null) {
                rs.GetValueCell(QStringLiteral("STAND"))->SetInt(row.stand);
                EXPECT_TRUE(rs.SetString(QStringLiteral("Stand name"), row.name));
                rs.GetValueCell(QStringLiteral("Plot size (acres)"))->SetDouble(row.size);
                rs.GetValueCell(QStringLiteral("Single stand"))->SetBool(row.single);
                EXPECT_TRUE(rs.SetString(QStringLiteral("Notes"), QString(3000, u'n')));
                EXPECT_TRUE(rs.SetString(QStringLiteral("Short"), QStringLiteral("truncated")));
            }
            ASSERT_TRUE(rs.UpdateChecked()) << rs.GetLastError().toStdString();
        }
    }

    CDatabase db;
    ASSERT_TRUE(db.Open(QString(), false, false, CAccessRecordset::GetAccessConnect(path)));
    CAccessRecordset rs(QString(), QStringLiteral("Stand"), kNames, kTypes, &db);
    ASSERT_TRUE(rs.OpenChecked()) << rs.GetLastError().toStdString();
    for (const Row& row : rows) {
        ASSERT_FALSE(rs.IsEOF());
        if (row.null) {
            EXPECT_EQ(rs.GetInt(QStringLiteral("STAND"), -7), -7);
            EXPECT_EQ(rs.GetDouble(QStringLiteral("Plot size (acres)"), -1.5), -1.5);
            EXPECT_EQ(rs.GetString(QStringLiteral("Stand name"), QStringLiteral("default")), QString());
            EXPECT_TRUE(rs.GetValueCell(QStringLiteral("Single stand"))->isNull);
        } else {
            EXPECT_EQ(rs.GetInt(QStringLiteral("STAND"), -7), row.stand);
            EXPECT_EQ(rs.GetString(QStringLiteral("Stand name"), QString()), row.name);
            EXPECT_EQ(rs.GetDouble(QStringLiteral("Plot size (acres)"), -1.5), row.size);
            EXPECT_EQ(rs.GetValueCell(QStringLiteral("Single stand"))->boolValue, row.single);
            EXPECT_EQ(rs.GetString(QStringLiteral("Notes"), QString()).size(), 1024);
            EXPECT_EQ(rs.GetString(QStringLiteral("Short"), QString()), QStringLiteral("trunc"));
        }
        // Getters of another type give the default.
        EXPECT_EQ(rs.GetInt(QStringLiteral("Plot size (acres)"), 5), 5);
        EXPECT_EQ(rs.GetString(QStringLiteral("STAND"), QStringLiteral("d")), QStringLiteral("d"));
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.GetLastError().isEmpty());
}

TEST(AccessRecordset, TableThatDoesNotMatchItsDeclarationDoesNotOpen)
{
    QTemporaryDir dir;
    const QString path = newDatabase(dir);
    CDatabase db;
    ASSERT_TRUE(db.Open(path));
    RecordingMessages messages;

    // Names differing only in case open, as the database matches them; a
    // memo column may be declared either way.
    {
        CAccessRecordset rs(QString(), QStringLiteral("Stand"), {"stand", "Notes", "Stand name"},
                            {"integer", "string", "memo"}, &db);
        EXPECT_TRUE(rs.OpenChecked()) << rs.GetLastError().toStdString();
    }
    // A wrong type and a missing column: the message lists both, comparing
    // names with case.
    {
        CAccessRecordset rs(QString(), QStringLiteral("Stand"), {"STAND", "Stand name", "Plot"},
                            {"integer", "integer", "integer"}, &db);
        EXPECT_FALSE(rs.OpenChecked());
        EXPECT_TRUE(messages.shown.empty());  // the caller says it
        const QString text = rs.GetLastError();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Stand: "))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\nField Errors: \n"
                                                 "     wrong type for Stand name (INTEGER) should be STRING\n"
                                                 "     unknown column: Plot\n")))
            << text.toStdString();
    }
    // Only the wrong type.
    {
        CAccessRecordset rs(QString(), QStringLiteral("Stand"), {"Stand name"}, {"double"}, &db);
        EXPECT_FALSE(rs.OpenChecked());
        EXPECT_TRUE(rs.GetLastError().contains(QStringLiteral("wrong type for Stand name (DOUBLE) should be STRING")));
    }
    // A missing table: every column unknown.
    {
        CAccessRecordset rs(QString(), QStringLiteral("Plots"), {"PLOT"}, {"integer"}, &db);
        EXPECT_FALSE(rs.OpenChecked());
        EXPECT_TRUE(rs.GetLastError().startsWith(QStringLiteral("Plots: ")));
        EXPECT_TRUE(rs.GetLastError().endsWith(QStringLiteral("     unknown column: PLOT\n")));
    }
    // A name that cannot be put in brackets is refused, not sent.
    {
        CAccessRecordset rs(QString(), QStringLiteral("Stand"), {"a] FROM x; --"}, {"integer"}, &db);
        EXPECT_FALSE(rs.OpenChecked());
        EXPECT_TRUE(rs.GetLastError().contains(QStringLiteral("']'")));
        EXPECT_FALSE(CAccessRecordset::CreateTable(QStringLiteral("x]"), &db, {"a"}, {"integer"}));
    }
}

// A column named with blanks around it or in another case (as a script or
// the sqlite3 shell names it from a header line) is read by its real name,
// and is not listed as unknown when another column fails.
TEST(AccessRecordset, ColumnsNamedWithBlanksOrInAnotherCaseAreReadByTheirRealName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loose.sqlite"));
    QString error;
    ASSERT_TRUE(CDatabase::CreateDatabaseFile(path, &error)) << error.toStdString();
    CDatabase db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.ExecuteSQL(QStringLiteral("CREATE TABLE [Plots] ([ plot ] INTEGER, [species  ] TEXT)")));
    ASSERT_TRUE(db.ExecuteSQL(QStringLiteral("INSERT INTO [Plots] VALUES (3, 'ACRU')")));
    {
        CAccessRecordset rs(QString(), QStringLiteral("Plots"), {"PLOT", "Species"}, {"integer", "string"}, &db);
        ASSERT_TRUE(rs.OpenChecked()) << rs.GetLastError().toStdString();
        EXPECT_EQ(rs.GetInt(QStringLiteral("PLOT"), 0), 3);
        EXPECT_EQ(rs.GetString(QStringLiteral("Species"), QString()), QStringLiteral("ACRU"));
    }
    CAccessRecordset rs(QString(), QStringLiteral("Plots"), {"PLOT", "Species", "Small seedling"},
                        {"integer", "string", "integer"}, &db);
    EXPECT_FALSE(rs.OpenChecked());
    EXPECT_TRUE(rs.GetLastError().endsWith(QStringLiteral("\nField Errors: \n     unknown column: Small seedling\n")))
        << rs.GetLastError().toStdString();
}

TEST(AccessRecordset, FilesThatCannotBeOpenedOrCreated)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(CDatabase::CreateDatabaseFile(dir.filePath(QStringLiteral("new.mdb")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.mdb"))));

    CDatabase db;
    EXPECT_FALSE(db.Open(dir.filePath(QStringLiteral("missing.sqlite"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.sqlite"))));   // not created by opening
    EXPECT_FALSE(db.Open(WriteTestFile(dir, QStringLiteral("text.sqlite"), "just some text, not a database")));
    EXPECT_FALSE(db.GetError().isEmpty());
    EXPECT_FALSE(db.Open(WriteTestFile(dir, QStringLiteral("bad.mdb"),
                                       QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(100, 'x'))));

    // A recordset without a database opens its path itself, and reports a bad one.
    CAccessRecordset rs(dir.filePath(QStringLiteral("missing.sqlite")), QStringLiteral("Stand"), {"STAND"},
                        {"integer"}, nullptr);
    EXPECT_FALSE(rs.OpenChecked());
    EXPECT_TRUE(rs.GetLastError().endsWith(QStringLiteral("     unknown column: STAND\n")));
    EXPECT_FALSE(CAccessRecordset::CreateTable(QStringLiteral("T"), nullptr, {"a"}, {"integer"}));

    const QString path = newDatabase(dir, QStringLiteral("own.sqlite"));
    CAccessRecordset own(path, QStringLiteral("Stand"), {"STAND"}, {"integer"}, nullptr);
    EXPECT_TRUE(own.OpenChecked()) << own.GetLastError().toStdString();
    // Rows are added only after AddNew.
    EXPECT_FALSE(own.UpdateChecked());
}

TEST(AccessRecordset, QueriesStopWhenTheyWorkTooLongWithoutARow)
{
    QTemporaryDir dir;
    const QString path = newDatabase(dir);
    CDatabase db;
    ASSERT_TRUE(db.Open(path, false, true));
    sqlite::Connection* c = db.Sqlite();
    ASSERT_NE(c, nullptr);
    c->SetWorkLimit(200);
    sqlite::Statement st(*c);
    ASSERT_TRUE(st.Prepare(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                          "SELECT n FROM r WHERE n < 0")));
    bool row = true;
    EXPECT_FALSE(st.Step(&row));
    EXPECT_FALSE(row);
    EXPECT_EQ(c->LastFailure(), sqlite::Failure::TimedOut);
    // Rows that keep coming restart the clock.
    ASSERT_TRUE(st.Prepare(QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
                                          "WHERE n < 100000) SELECT n FROM r")));
    int rows = 0;
    while (st.Step(&row) && row)
        ++rows;
    EXPECT_EQ(rows, 100000);
}

TEST(AccessRecordset, ReadOnlyDatabaseRefusesWrites)
{
    QTemporaryDir dir;
    const QString path = newDatabase(dir);
    CDatabase db;
    ASSERT_TRUE(db.Open(path, false, true));
    EXPECT_FALSE(db.ExecuteSQL(QStringLiteral("DROP TABLE [Stand]")));
    // Even past the wrapper, the connection itself is read only.
    EXPECT_FALSE(db.Sqlite()->Execute(QStringLiteral("DROP TABLE [Stand]")));
    CAccessRecordset rs(QString(), QStringLiteral("Stand"), {"STAND"}, {"integer"}, &db);
    EXPECT_TRUE(rs.OpenChecked()) << rs.GetLastError().toStdString();
}

// A database opened to be written is opened by SQLite itself: a journal or
// log beside it that is no file (where SQLite would wait for ever) is
// refused with the reason first.
TEST(AccessRecordset, WritableDatabaseWithASideFileThatIsNoFileIsRefused)
{
    for (const char* side : {"-journal", "-wal"}) {
        SCOPED_TRACE(side);
        QTemporaryDir dir;
        const QString path = newDatabase(dir);
        const QString pipe = path + QLatin1String(side);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        auto opened = std::async(std::launch::async, [&] {
            CDatabase db;
            return db.Open(path, false, false) ? QString() : db.GetError();
        });
        if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << "the open waits";
            // SQLite opens it to read and write: only bytes end its read.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                (void)!::write(fd, QByteArray(1 << 16, 0).constData(), 1 << 16);
                ::close(fd);
            }
        }
        EXPECT_EQ(opened.get(), QStringLiteral("The file '%1' beside the database cannot be read. It is a "
                                               "named pipe (FIFO), not a file.")
                                    .arg(pipe));
    }
}

namespace {

// Rows of the table Stand of the database, or -1 with the failure's kind.
qint64 standRows(CDatabase& db, sqlite::Failure* failure = nullptr)
{
    sqlite::Statement st(*db.Sqlite());
    bool row = false;
    if (!st.Prepare(QStringLiteral("SELECT count(*) FROM [Stand]")) || !st.Step(&row) || !row) {
        if (failure)
            *failure = db.Sqlite()->LastFailure();
        return -1;
    }
    return st.Int64(0);
}

QString threeStands(const QTemporaryDir& dir)
{
    const QString path = newDatabase(dir);
    CDatabase db;
    EXPECT_TRUE(db.Open(path));
    EXPECT_TRUE(db.ExecuteSQL(QStringLiteral("INSERT INTO [Stand] ([STAND]) VALUES (1), (2), (3)")));
    return path;
}

// Grows the file without writing to it (a hole): SQLite reads only the
// pages its header counts, as it skips a large table nobody asks for.
void growTo(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(size));
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// A database with no log and no journal beside it is read where it lies,
// through the descriptor that was checked: its size does not matter, and
// nothing is copied.
TEST(AccessRecordset, DatabaseWithNothingBesideItIsReadInPlaceWhateverItsSize)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString path = threeStands(dir);
    growTo(path, qint64(300) << 20);
    CDatabase db;
    ASSERT_TRUE(db.Open(path, false, true)) << db.GetError().toStdString();
    EXPECT_EQ(standRows(db), 3);
    EXPECT_EQ(entriesOf(UserTempFolder()), QStringList());
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"data.sqlite", "TAVRO3-" + QString::number(::getuid())}));
}

// A file read in place that another program changes while it is read
// (past SQLite's locks) is refused as changed, not read as it comes.
TEST(AccessRecordset, DatabaseThatChangesWhileReadInPlaceSaysSo)
{
    QTemporaryDir dir;
    const QString path = threeStands(dir);
    CDatabase db;
    ASSERT_TRUE(db.Open(path, false, true)) << db.GetError().toStdString();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(4096, 0));
    }
    sqlite::Failure failure = sqlite::Failure::None;
    EXPECT_EQ(standRows(db, &failure), -1);
    EXPECT_EQ(failure, sqlite::Failure::Changed);
    EXPECT_EQ(db.Sqlite()->Error(), QStringLiteral("The file changed while it was being read."));
}

// A database whose log keeps changing while it is copied is refused as
// changed while it was read, to be tried again, not as locked.
TEST(AccessRecordset, DatabaseThatChangesWhileCopiedSaysSo)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString path = threeStands(dir);
    // A log beside it makes a copy; a large file makes the copy take a while.
    QFile log(path + QStringLiteral("-wal"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    growTo(path, qint64(64) << 20);
    std::atomic<bool> done{false};
    auto writer = std::async(std::launch::async, [&] {
        const QByteArray log = QFile::encodeName(path + QStringLiteral("-wal"));
        for (long second = 1; !done; ++second) {
            const timespec times[2] = {{second, 0}, {second, 0}};
            ::utimensat(AT_FDCWD, log.constData(), times, 0);
        }
    });
    CDatabase db;
    const bool opened = db.Open(path, false, true);
    done = true;
    writer.get();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(db.IsLocked());
    EXPECT_EQ(db.GetError(), CDatabase::ChangedText(path));
    EXPECT_EQ(db.GetError(), QStringLiteral("The file '%1' changed while it was being read: another program is "
                                            "writing it. Try again when it is done.")
                                 .arg(path));
    EXPECT_EQ(entriesOf(UserTempFolder()), QStringList());
}

// Where SQLite puts a journal, something of another's (a link, which is not
// followed) stops a write: the refusal names it.
TEST(AccessRecordset, AFileInTheJournalsWayIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.sqlite"));
    const QString journal = path + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), journal));
    const QString inTheWay = QStringLiteral("The file '%1' is in the way: the database's journal is written under "
                                            "that name, and it is no file of the database's own.")
                                 .arg(journal);
    QString error;
    EXPECT_FALSE(CDatabase::CreateDatabaseFile(path, &error));
    EXPECT_EQ(error, inTheWay);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("elsewhere"))));

    // Planted after the file was made.
    ASSERT_TRUE(QFile::remove(journal));
    const QString made = newDatabase(dir, QStringLiteral("new.sqlite"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere")), journal));
    CDatabase db;
    ASSERT_TRUE(db.Open(made)) << db.GetError().toStdString();
    EXPECT_FALSE(db.ExecuteSQL(QStringLiteral("INSERT INTO [Stand] ([STAND]) VALUES (1)")));
    EXPECT_EQ(db.GetError(), inTheWay);
}

namespace {

// Runs sql on the database as a program that takes no locks, then puts the
// file's old modification time back (as "touch -d" does).
void writePastTheLocks(const QString& path, const char* sql)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    sqlite3* w = nullptr;
    ASSERT_EQ(sqlite3_open_v2(name.constData(), &w, SQLITE_OPEN_READWRITE, "unix-none"), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(w, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(w);
    sqlite3_close(w);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    struct stat after {};
    ::stat(name.constData(), &after);
    ASSERT_EQ(after.st_size, before.st_size);
}

}  // namespace

// A writer that ignores the reader's lock and puts the modification time
// back leaves size and time as they were: the file read in place is still
// found changed, by the next read or at the end of the read.
TEST(AccessRecordset, DatabaseWrittenPastTheLocksWithItsTimePutBackSaysSo)
{
    QTemporaryDir dir;
    const QString path = threeStands(dir);
    {
        CDatabase db;
        ASSERT_TRUE(db.Open(path, false, true)) << db.GetError().toStdString();
        writePastTheLocks(path, "UPDATE [Stand] SET [STAND] = [STAND] + 10");
        sqlite::Failure failure = sqlite::Failure::None;
        EXPECT_EQ(standRows(db, &failure), -1);
        EXPECT_EQ(failure, sqlite::Failure::Changed);
    }
    CDatabase db;
    ASSERT_TRUE(db.Open(path, false, true)) << db.GetError().toStdString();
    EXPECT_EQ(standRows(db), 3);
    EXPECT_TRUE(db.ReadUnchanged());
    writePastTheLocks(path, "INSERT INTO [Stand] ([STAND]) VALUES (4)");
    EXPECT_FALSE(db.ReadUnchanged());
    EXPECT_EQ(db.GetError(), CDatabase::ChangedText(path));
}

// A journal beside the database is judged before anything is copied: a hot
// one (changes no writer is filling) is refused at once, however large; one
// whose header a commit cleared is no journal to apply, and the file is
// read where it lies.
TEST(AccessRecordset, AJournalIsJudgedBeforeAnythingIsCopied)
{
    for (const bool hot : {true, false}) {
        SCOPED_TRACE(hot ? "hot" : "cleared");
        QTemporaryDir dir;
        FakePaths paths(dir.path(), dir.path());
        const QString path = threeStands(dir);
        const QString journal = path + QStringLiteral("-journal");
        // A rollback journal's header starts with its magic number.
        WriteTestFile(dir, QStringLiteral("data.sqlite-journal"),
                      hot ? QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) : QByteArray(8, 0));
        growTo(journal, qint64(300) << 20);
        CDatabase db;
        if (hot) {
            EXPECT_FALSE(db.Open(path, false, true));
            EXPECT_EQ(db.GetError(),
                      QStringLiteral("A program that was writing the database stopped part way: the journal '%1' "
                                     "beside it holds changes that must be undone first. Open the database once in "
                                     "the program that wrote it, then try again.")
                          .arg(journal));
        } else {
            ASSERT_TRUE(db.Open(path, false, true)) << db.GetError().toStdString();
            EXPECT_EQ(standRows(db), 3);
        }
        EXPECT_EQ(entriesOf(UserTempFolder()), QStringList());
    }
}
