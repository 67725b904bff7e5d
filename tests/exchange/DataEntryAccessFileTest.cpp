// The database import of files written by other programs: SQLite's own type
// words, values that do not fit their column, long texts, views, a file held
// locked, a file left as it was, files refused with their reason, and
// warnings that repeat once per record.

#include "DataEntryFixture.h"

#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A SQLite file written with the C library, as a user's own script would.
bool WriteWithSqlite(const QString& path, const std::string& sql, std::string* error)
{
    // sqlite3_open can hand back a handle even when it fails, so the handle is closed on both
    // paths below. It starts as null because sqlite3_close accepts null and does nothing with it.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    char* message = nullptr;
    // The short circuit keeps sqlite3_exec away from a database that did not open. In that case
    // message stays null and the caller sees false with an empty error text. sqlite3_exec runs all
    // statements of the text in turn and stops at the first that fails, so a half-written file is
    // possible when this returns false.
    ok = ok && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    // SQLite owns the message text, so it is copied into the caller's string before sqlite3_free
    // releases it. On success the error string is left as the caller passed it.
    if (message)
        *error = message;
    // Freeing null does nothing, so the line needs no test of its own for the runs without a
    // message.
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

// The template's SETTINGS, SPECIES and Stand tables for one stand, as the
// program writes them.
const std::string kTemplateSettings =
    "CREATE TABLE [SETTINGS] ([Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , "
    "[Single stand]YESNO , [Plot size units]TEXT(255) );"
    "INSERT INTO [SETTINGS] VALUES ('1.1.0', 'script', '03/05/2024', 1, 'acres');"
    "CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) , "
    "[Mnemonic]TEXT(255) , [Numeric]INTEGER );";
// Goes with the settings above: these say one stand, so there is no STAND column, and their unit
// 'acres' is the one in the plot size column's name. The table is made without rows; a test adds
// its own Stand record or, by leaving it out, gets a stand made from the Plots table.
const std::string kTemplateStand =
    "CREATE TABLE [Stand] ([Stand name]TEXT(255) , [Description]TEXT(255) , [Plot size (acres)]DOUBLE , "
    "[Plot count]INTEGER );";
// Tests insert by position, so the order of these columns matters: plot, species, the small,
// medium and large counts, then the diameters. As with the Stand table there is no STAND column.
const std::string kTemplatePlots =
    "CREATE TABLE [Plots] ([PLOT]INTEGER , [Species]TEXT(255) , [Small seedling]INTEGER , "
    "[Medium seedling]INTEGER , [Large seedling]INTEGER , [Sprout DBHs]TEXT(255) );";

// Runs the import on a file in a folder of the test's own. write() makes the file and points x at
// it, importFile() reads whatever x points at, and stand() looks into the result, so a test that
// brings its own file sets m_filePath and m_fileType itself and calls only importFile(). Each test
// gets a new fixture, so settings changed on x do not reach the next test.
class DataEntryAccessFile : public ::testing::Test
{
protected:
    // Writes the file by sql and imports it.
    bool import(const std::string& sql, const QString& name = QStringLiteral("script.sqlite"))
    {
        // write() reports a failure with EXPECT and returns, so the import still runs afterwards;
        // when the SQL is wrong, the first failure printed is the one to look at.
        write(sql, name);
        return importFile();
    }
    void write(const std::string& sql, const QString& name = QStringLiteral("script.sqlite"))
    {
        // Sets both fields the import takes its file from. The type is the name's suffix, so the
        // default name gives "sqlite", and it stays set for later imports that change only
        // m_filePath.
        x.m_filePath = dir.filePath(name);
        x.m_fileType = QFileInfo(name).suffix();
        // Several tests write twice under the default name. Without the removal the second CREATE
        // TABLE would run into the tables of the first file and fail. For the first write there is
        // nothing to remove, and the false that comes back is ignored.
        QFile::remove(x.m_filePath);
        std::string error;
        EXPECT_TRUE(WriteWithSqlite(x.m_filePath, sql, &error)) << error;
    }
    bool importFile()
    {
        // Drops what an earlier import in the same test had recorded, so that the recorder holds
        // this run's messages alone.
        messages.shown.clear();
        return x.ImportFile();
    }
    // Counts from 0 in the order of the imported stands, unlike the table lines in the warnings,
    // which count from 1.
    TAVRO3_StandStruct* stand(size_t i) const { return StandAt(x.GetImportData(), i); }

    // Members are destroyed in reverse order: x goes first, while the document it points to still
    // exists, and the folder is removed last, after x is done with the file in it. Keep x below
    // doc and dir.
    QTemporaryDir dir;
    RecordingMessages messages;
    DataPtr doc{CTAVRO3DataStructs::Create()};
    CExcelAccessStand x;

    // x is given a plain pointer while doc keeps the ownership. It is set here so that it is in
    // place before a test's first import.
    void SetUp() override { x.m_pDocData = doc.get(); }
};

// Runs f as a user without rights beyond those of everyone (in a child
// process when the test runs as the superuser, who may read and write all).
template <class F>
bool AsAnotherUser(F f)
{
    // An ordinary user is already bound by the file modes the tests set, so f runs in this process
    // and what it changes stays visible to the test afterwards.
    if (::geteuid() != 0)
        return f();
    // The child works on a copy of the memory, so an import done inside f leaves the parent's x as
    // it was. Only the exit status comes back: f has to return its verdict, since an EXPECT that
    // fails in the child would not be counted by the parent.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The group is given up before the user, because a process that is no longer the superuser
        // may not change its group. The exit codes are 0 when f held, 1 when it did not and 2 when
        // the rights could not be dropped. _exit ends the child on the spot, so it neither goes on
        // with the remaining tests nor runs the parent's exit handlers.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped ? (f() ? 0 : 1) : 2);
    }
    // A child killed by a signal has no exit code; WIFEXITED turns that into false, as do codes 1
    // and 2. Only a child that dropped its rights and saw f hold counts as true.
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened gives an empty array, while the hash of an empty file still has 32
// bytes. A file that disappears between two calls therefore shows up as a difference, just as a
// changed byte does.
QByteArray Digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

}  // namespace

// Checks that column types other than the template's pass without a warning as long as each value
// stands for a whole count. The REAL 3.0 reads as 3, the text '4' in an untyped column as 4, and
// NULL as no seedlings.
TEST_F(DataEntryAccessFile, SqliteTypeWordsAreAcceptedWhereTheValuesReadExactly)
{
    // INTEGER for the yes/no, REAL counts and untyped columns, as the
    // sqlite3 shell or a script makes them.
    ASSERT_TRUE(import(
        "CREATE TABLE SETTINGS (Version TEXT, [Created by] TEXT, [Creation date] TEXT, [Single stand] INTEGER, "
        "[Plot size units] TEXT);"
        "INSERT INTO SETTINGS VALUES ('1.1.0', 'script', '2024-03-05', 1, 'acres');"
        "CREATE TABLE SPECIES (Symbol, Name, Scientific, Mnemonic, Numeric);"
        "CREATE TABLE Stand ([Stand name], Description, [Plot size (acres)] REAL, [Plot count] NUMERIC);"
        "INSERT INTO Stand VALUES ('Ridge', 'typed by a script', 0.005, 2);"
        "CREATE TABLE Plots (PLOT INTEGER, Species TEXT, [Small seedling] REAL, [Medium seedling] REAL, "
        "[Large seedling], [Sprout DBHs]);"
        "INSERT INTO Plots VALUES (1, 'ACRU', 3.0, 2, '4', 4.5);"
        "INSERT INTO Plots VALUES (2, 'QURU', 1, NULL, 0, '2, 3');"))
        << x.ErrorText().toStdString();
    // The joined warnings are printed on failure, so the log says which value was objected to and
    // not just that the list was not empty.
    EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << x.m_problems.warnings.join('\n').toStdString();
    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("Ridge"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
    // The expected text has one line per plot, with the species, then small/medium/large, then the
    // diameters. The first row (1, 'ACRU', 3.0, 2, '4', 4.5) becomes "1: ACRU 3/2/4 4.5"; the
    // second has NULL for its medium count and becomes 1/0/0.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 3/2/4 4.5\n2: QURU 1/0/0 2, 3"));
}

// SQLite keeps what it is given whatever a column's declared type: count
// columns declared TEXT (a script's table of texts, the sqlite3 shell's
// .import) are read value by value, as the conversion reads what is stored.
TEST_F(DataEntryAccessFile, CountColumnsDeclaredTextAreReadByWhatEachFieldStores)
{
    // No Stand record is inserted here, so the import has to make the stand from the Plots rows. A
    // TEXT column turns the numbers given to it into texts: 2 is stored as '2' and 7.0 as '7.0',
    // and both must still read as whole counts.
    ASSERT_TRUE(import(kTemplateSettings + kTemplateStand
                       + "CREATE TABLE Plots (PLOT TEXT, Species TEXT, [Small seedling] TEXT, "
                         "[Medium seedling] TEXT, [Large seedling] TEXT, [Sprout DBHs] TEXT);"
                         "INSERT INTO Plots VALUES ('1', 'ACRU', '3', 2, '', '4.5');"
                         "INSERT INTO Plots VALUES (2, 'QURU', '1,5', 'x', 7.0, NULL);"))
        << x.ErrorText().toStdString();
    // The list is compared in full and in order: first the two about the stand, then those of the
    // Plots rows by line and column. The empty text and the '7.0' are absent from it, since an
    // empty field is no count and 7.0 is a whole number.
    EXPECT_EQ(x.m_problems.warnings.texts(),
              QStringList({"No stand information found in the Stand table- stands will be added from entries in "
                           "Plots table.",
                           "Added 'Stand 0'- found in Plots table, assume plot size 1/100 acres",
                           "Plots table line #2: the value '1,5' in the column 'Small seedling' is not a whole "
                           "number- read as 1",
                           "Plots table line #2: the value 'x' in the column 'Medium seedling' is not a whole "
                           "number- read as 0"}));
    // '1,5' counts as 1 and 'x' as 0, the readings their warnings name. The second line ends in a
    // blank because the row has no diameters.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 3/2/0 4.5\n2: QURU 1/0/7 "));
}

// Databases other programs made (tests/data/dataentry/make_other_writers.py):
// the sqlite3 shell's .import (every column TEXT, named as the CSV's header
// line names it) and pandas' to_sql of text columns (with its index column,
// which is not read).
TEST_F(DataEntryAccessFile, DatabasesOfOtherWritersWithTextColumnsAreRead)
{
    // One file with what its import must give. The warnings are compared in order, and an empty
    // list means that the file has to import without any.
    struct Case
    {
        const char* file;
        QStringList warnings;
        const char* tallies;
        const char* southTallies = nullptr;   // of a second stand, "South slope"
    };
    // In the first file the Stand record promises 3 plots and the rows cover 2, so an empty third
    // plot is added and "3: " ends the tally. Its plot 2 also shows two rows of one plot, joined
    // by a semicolon: "QURU 1/0/0 ; ACRU 1/0/1".
    const std::vector<Case> cases = {
        {"shell_text.sqlite",
         {"Plots table line #3: the value '1.500' in the column 'Small seedling' is not a whole number- read as 1",
          "The number of plots specified in the Stands table was 3, but the Plots table only included data for 2 "
          "plots- 1 additional empty plot(s) where added"},
         "1: ACRU 4/2/0 4.5\n2: QURU 1/0/0 ; ACRU 1/0/1 \n3: "},
        {"pandas_text.sqlite", {}, "1: ACRU 4/2/0 4.5\n2: QURU 1/0/7 "},
        // The shell's .import of header lines with blanks and in other case.
        {"shell_headers.sqlite", {}, "1: ACRU 4/2/0 4.5\n2: QURU 1/0/0 ", "1: ACRU 0/3/1 "},
    };
    for (const Case& c : cases) {
        x.m_filePath = dir.filePath(QLatin1String(c.file));
        // The import runs on a copy in the test's folder, so the stored test data stays out of its
        // reach. QFile::copy does not overwrite, which works here because the cases have different
        // file names.
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/") + QLatin1String(c.file)), x.m_filePath));
        // The files are SQLite databases with the suffix .sqlite, yet they are announced as "mdb".
        // The import has to read them under this type just as it does under "sqlite" in the other
        // tests.
        x.m_fileType = QStringLiteral("mdb");
        ASSERT_TRUE(x.ImportFile()) << c.file << ": " << x.ErrorText().toStdString();
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.file;
        // Stops the test when the number of stands is wrong, because the lines below look into
        // stand 0 and, for a case with southTallies, into stand 1.
        ASSERT_EQ(x.GetImportData()->stands.size(), c.southTallies ? 2u : 1u) << c.file;
        EXPECT_EQ(stand(0)->name, QStringLiteral("North ridge")) << c.file;
        EXPECT_EQ(Tallies(stand(0)), QString::fromUtf8(c.tallies)) << c.file;
        if (c.southTallies) {
            EXPECT_EQ(stand(1)->name, QStringLiteral("South slope")) << c.file;
            EXPECT_EQ(stand(1)->plotSize, 0.005) << c.file;
            EXPECT_EQ(Tallies(stand(1)), QString::fromUtf8(c.southTallies)) << c.file;
        }
    }
}

// Column names with blanks around them or in another letter case are the
// template's, as the workbook reads its headers: each is read by its own name.
TEST_F(DataEntryAccessFile, ColumnNamesWithBlanksOrInAnotherCaseAreRead)
{
    // Nearly every header differs from the template by a blank or by its case. "Stand " and "stand
    // name" lie close together and must not be mixed up: the first is the index, 4, that ties the
    // Plots rows to the stand, and the second holds the name 'Ridge'. The settings say 0 for a
    // single stand, so the index is needed.
    ASSERT_TRUE(import(
        "CREATE TABLE SETTINGS ([Version ] TEXT, [created by] TEXT, [Creation Date] TEXT, [ Single stand] INTEGER, "
        "[PLOT SIZE UNITS] TEXT);"
        "INSERT INTO SETTINGS VALUES ('1.1.0', 'script', '2024-03-05', 0, 'acres');"
        "CREATE TABLE SPECIES (symbol, name, scientific, mnemonic, numeric);"
        "CREATE TABLE Stand ([Stand ] INTEGER, [stand name] TEXT, [Description  ] TEXT, [plot size (acres)] REAL, "
        "[Plot count ] INTEGER);"
        "INSERT INTO Stand VALUES (4, 'Ridge', 'd', 0.005, 2);"
        "CREATE TABLE Plots ([stand ] INTEGER, plot INTEGER, [Species ] TEXT, [small seedling] INTEGER, "
        "[MEDIUM SEEDLING ] INTEGER, [Large Seedling] INTEGER, [ Sprout DBHs ] TEXT);"
        "INSERT INTO Plots VALUES (4, 1, 'ACRU', 3, 2, NULL, '4.5');"
        "INSERT INTO Plots VALUES (4, 2, 'QURU', 1, 0, 7, NULL);"))
        << x.ErrorText().toStdString();
    // No header may be reported either: a column that went unrecognised would show here or as a
    // lost value in the checks below.
    EXPECT_TRUE(x.m_problems.warnings.isEmpty()) << x.m_problems.warnings.join('\n').toStdString();
    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("Ridge"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("d"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 3/2/0 4.5\n2: QURU 1/0/7 "));
}

// A row of sums under the table (no STAND, PLOT or species, counts given) is
// left out with a word; a row of counts with its species but no PLOT is a
// row without its index, as before.
TEST_F(DataEntryAccessFile, TotalsRowIsLeftOutWithAWord)
{
    // Row 3 holds the sums of rows 1 and 2 (3+1, 2+0 and 7) with neither plot nor species. Row 4
    // differs from it only by naming a species, and that alone moves it from a row of totals to a
    // record without its index.
    ASSERT_TRUE(import(kTemplateSettings + kTemplateStand + kTemplatePlots
                       + "INSERT INTO Stand VALUES ('S', 'd', 0.01, NULL);"
                         "INSERT INTO Plots VALUES (1, 'ACRU', 3, 2, NULL, NULL);"
                         "INSERT INTO Plots VALUES (2, 'QURU', 1, 0, 7, NULL);"
                         "INSERT INTO Plots VALUES (NULL, NULL, 4, 2, 7, NULL);"
                         "INSERT INTO Plots VALUES (NULL, 'ACRU', 1, NULL, NULL, NULL);"))
        << x.ErrorText().toStdString();
    EXPECT_EQ(x.m_problems.warnings.texts(),
              QStringList({"Plots table line #3: counts without STAND, PLOT and species, as a row of totals- the row "
                           "was left out",
                           "Plots table line #4: Missing or invalid PLOT index- record will be ignored"}));
    // Both rows are gone from the tally. Had the sums been taken in, a further plot or a row of
    // 4/2/7 would show here.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 3/2/0 \n2: QURU 1/0/7 "));
}

// A value of a typed column reads as the workbook reads its cell: a text as
// text ("3x" by its leading number), a number as the number stored.
TEST_F(DataEntryAccessFile, ValuesThatAreNotPlainAreNamedWithTheirReading)
{
    // Each value takes another way through the reading. 2147483648 is one above the largest count;
    // 1.5 is stored as a number and becomes an empty cell, whereas a text such as '3x' is read by
    // its leading digits; X'01' is binary data; ' 7 ' has blanks around a good number and passes
    // without a warning.
    ASSERT_TRUE(import(kTemplateSettings + kTemplateStand + kTemplatePlots
                       + "INSERT INTO Stand VALUES ('S', 'd', '1,5', 'two');"
                         "INSERT INTO Plots VALUES (1, 'ACRU', 2147483648, 2, 1.5, NULL);"
                         "INSERT INTO Plots VALUES ('3x', 'ACRU', 1, 0, 0, NULL);"
                         "INSERT INTO Plots VALUES (2, 'ACRU', X'01', ' 7 ', 3, NULL);"))
        << x.ErrorText().toStdString();
    // The size '1,5' is warned about twice: it first reads as 1, and 1 acre is then above the
    // standard plot of 1/100, so it is brought down to that. The Stand table's warnings come
    // before those of the Plots table.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({
                  "Stand table line #1: the value '1,5' in the column 'Plot size (acres)' is not a number with a "
                  "decimal point- read as 1",
                  "Stand table line #1: the value 'two' in the column 'Plot count' is not a whole number- read as 0",
                  "The plot size for stand: 'S' (1.000000) is greater than the TAVRO standard plot size of 1/100.  "
                  "The plot size will be set to 1/100 acres.",
                  "Plots table line #1: the value '2147483648' in the column 'Small seedling' is not a count (0 to "
                  "2147483647)- read as an empty cell",
                  "Plots table line #1: the value '1.5' in the column 'Large seedling' is not a whole number- read as "
                  "an empty cell",
                  "Plots table line #2: the value '3x' in the column 'PLOT' is not a whole number- read as 3",
                  "Plots table line #3: the value '(binary data)' in the column 'Small seedling' is an error value, "
                  "not a number- read as an empty cell",
              }));
    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    EXPECT_EQ(stand(0)->plotSize, 0.01);
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 0/2/0 \n2: ACRU 1/0/0 \n3: ACRU 0/7/3 "));
}

// A computed number one bit off a whole number is the number the database shows.
TEST_F(DataEntryAccessFile, ComputedNumbersReadAsShown)
{
    // In double arithmetic 0.07 * 100 gives 7.000000000000001, and both 0.1 * 3 * 10 and 3 * 1.1 -
    // 0.3 give 3.0000000000000004. They must count as 7, 3 and 3, while a real fraction such as
    // 1.5 is still refused by the test before this one.
    ASSERT_TRUE(import(kTemplateSettings + kTemplateStand + kTemplatePlots
                       + "INSERT INTO Stand VALUES ('S', 'd', 0.1 / 10, 3 * 1.1 - 0.3);"
                         "INSERT INTO Plots VALUES (1, 'ACRU', 0.07 * 100, 0.1 * 3 * 10, 1, NULL);"))
        << x.ErrorText().toStdString();
    // The only warning is about the plots: the computed plot count reads as 3 and one plot has a
    // row, so 2 empty ones are added. A value that was not taken as whole would add a warning of
    // its own.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"The number of plots specified in the Stands table was 3, but the Plots table only "
                           "included data for 1 plots- 2 additional empty plot(s) where added"}));
    EXPECT_EQ(stand(0)->plotSize, 0.01);
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 7/3/1 \n2: \n3: "));
}

// The limit counts characters and not bytes. With length 1025 the text is 1024 times 'd' and one
// two-byte letter, 1026 bytes in all; the cut falls just before that letter, so it must be gone as
// a whole. The second length is 8,388,608 characters.
TEST_F(DataEntryAccessFile, LongTextsAreCutWithAWarning)
{
    // A text just over the length and one of 8 MB: both read up to the length.
    for (const int length : {1025, 8 << 20}) {
        // Makes the file anew for each length, with empty tables, since the record with the long
        // text is added through a connection of its own.
        write(kTemplateSettings + kTemplateStand + kTemplatePlots);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(x.m_filePath.toUtf8().constData(), &db), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            // The text is bound as a parameter, which spares building an SQL statement of 8 MB
            // around it.
            ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO Stand VALUES ('S', ?1, 0.01, 1)", -1, &st, nullptr),
                      SQLITE_OK);
            const std::string text = std::string(size_t(length) - 1, 'd') + "\xc3\xa9";   // ends in a 2-byte letter
            // The length passed is in bytes, one more than the number of characters.
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on
            // how long text lives.
            sqlite3_bind_text(st, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            // The statement has to be finalized before the close: sqlite3_close refuses a
            // connection that still has one and would leave the file open during the import.
            sqlite3_finalize(st);
            sqlite3_exec(db, "INSERT INTO Plots VALUES (1, 'ACRU', 1, 0, 0, NULL)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        ASSERT_TRUE(importFile()) << x.ErrorText().toStdString();
        // Exactly one warning for either length. It names the limit and not the length found, so
        // the expected text is the same for both rounds.
        EXPECT_EQ(x.m_problems.warnings, QStringList({"Stand table line #1: the text in the column 'Description' is longer "
                                             "than 1024 characters- only its first 1024 were read"}))
            << length;
        EXPECT_EQ(stand(0)->description, QString(1024, u'd'));
    }
}

// Two views, met at different points of the import. The Plots view has just the columns the
// template asks for, so being a view is the only thing that can get it refused, and the error
// lists it as one faulty table of the file.
TEST_F(DataEntryAccessFile, ViewsInPlaceOfTablesAreRefusedByName)
{
    EXPECT_FALSE(import(kTemplateSettings + kTemplateStand
                        + "CREATE TABLE t (PLOT INTEGER, Species TEXT, [Small seedling] INTEGER, "
                          "[Medium seedling] INTEGER, [Large seedling] INTEGER, [Sprout DBHs] TEXT);"
                          "CREATE VIEW Plots AS SELECT * FROM t;"));
    EXPECT_EQ(x.ErrorText(), QStringLiteral("This is not a valid TAVRO data file: \n"
                                            "   - the Plots table is missing or contains errors\n"
                                            "     'Plots' is a view, not a table: only tables are read.\n"));

    // A SETTINGS view over a query without end is refused before it runs.
    EXPECT_FALSE(import(
        "CREATE VIEW SETTINGS AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
        "SELECT '1.1.0' AS Version, 'x' AS [Created by], 'd' AS [Creation date], 1 AS [Single stand], "
        "'acres' AS [Plot size units] FROM r WHERE n < 0;"));
    // The second file holds nothing but the view, yet only SETTINGS is named: the import stops
    // there before it looks for the other tables. The query would count upwards for ever, since no
    // n is below 0, so an import that ran it would hang here.
    EXPECT_EQ(x.ErrorText(),
              QStringLiteral("Could not open SETTINGS table\n'SETTINGS' is a view, not a table: only tables are read."));
}

// A second connection in the same process plays the other program. BEGIN EXCLUSIVE takes its lock
// at once, without waiting for a first write, and in the rollback journal mode used here it keeps
// readers out as well.
TEST_F(DataEntryAccessFile, FileLockedByAnotherProgramIsNamedAsSuch)
{
    write(kTemplateSettings + kTemplateStand + kTemplatePlots);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(x.m_filePath.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Checked with EXPECT so that the lock is released and the connection closed below even when
    // the import behaves otherwise.
    EXPECT_FALSE(importFile());
    EXPECT_EQ(x.ErrorText(), QStringLiteral("Could not open new Access file: '") + x.m_filePath
                                 + QStringLiteral("'  \nThe file '") + x.m_filePath
                                 + QStringLiteral("' is locked by another program. Close it there and try again."));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same x must read the same file once the lock is gone, so the earlier refusal may leave
    // nothing behind in it that blocks a second try.
    EXPECT_TRUE(importFile()) << x.ErrorText().toStdString();
}

TEST_F(DataEntryAccessFile, TheFileIsLeftAsItWas)
{
    // A WAL database whose last rows are still in its -wal file, as a
    // program that is still open (or was stopped) leaves it.
    const QString source = dir.filePath(QStringLiteral("open.sqlite"));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &writer), SQLITE_OK);
    // The journal mode comes before BEGIN because SQLite does not switch to WAL inside a
    // transaction. With automatic checkpoints off, the committed rows stay in the -wal file and
    // are not moved into the database.
    const std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN;" + kTemplateSettings
                            + kTemplateStand + kTemplatePlots
                            + "INSERT INTO Stand VALUES ('In the log', 'd', 0.01, 1);"
                              "INSERT INTO Plots VALUES (1, 'ACRU', 5, 0, 0, NULL); COMMIT;";
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    x.m_filePath = dir.filePath(QStringLiteral("copy.sqlite"));
    x.m_fileType = QStringLiteral("sqlite");
    // The copies are taken while the writer is still open. Closing it, as the last connection,
    // would move the log into the file and delete it. The log's index is not copied, so the import
    // has to do without it.
    ASSERT_TRUE(QFile::copy(source, x.m_filePath));
    ASSERT_TRUE(QFile::copy(source + QStringLiteral("-wal"), x.m_filePath + QStringLiteral("-wal")));
    sqlite3_close(writer);

    // Taken after the writer has closed and just before the import, so that a difference can come
    // only from the import.
    const QByteArray file = Digest(x.m_filePath);
    const QByteArray log = Digest(x.m_filePath + QStringLiteral("-wal"));
    ASSERT_TRUE(importFile()) << x.ErrorText().toStdString();
    // This stand exists only in the log, so finding it shows that the log was read and not just
    // the main file.
    EXPECT_EQ(stand(0)->name, QStringLiteral("In the log"));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 5/0/0 "));
    EXPECT_EQ(Digest(x.m_filePath), file);
    EXPECT_EQ(Digest(x.m_filePath + QStringLiteral("-wal")), log);   // neither checkpointed nor deleted
}

// SQLite's usual way into a WAL database makes an index file beside it, which this folder forbids.
// The import has to read the data all the same, in one round with rows that are still in the log
// and in the other with a WAL file that stands alone.
TEST_F(DataEntryAccessFile, WalDatabaseInAFolderTheUserCannotWriteIsRead)
{
    // The file, with and without its log (but never the log's index), in a
    // folder that only its owner (not the user who imports) may write.
    for (const bool withLog : {true, false}) {
        const QString folder = dir.filePath(withLog ? QStringLiteral("shared") : QStringLiteral("shared2"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The writer works beside the folder and not in it, so its own log and index never lie
        // where the import is tested.
        const QString source = folder + QStringLiteral(".sqlite");
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &writer), SQLITE_OK);
        const std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN;" + kTemplateSettings
                                + kTemplateStand + kTemplatePlots
                                + "INSERT INTO Stand VALUES ('In the log', 'd', 0.01, 1); COMMIT;";
        ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        x.m_filePath = folder + QStringLiteral("/tally.sqlite");
        x.m_fileType = QStringLiteral("sqlite");
        if (withLog) {
            ASSERT_TRUE(QFile::copy(source, x.m_filePath));
            ASSERT_TRUE(QFile::copy(source + QStringLiteral("-wal"), x.m_filePath + QStringLiteral("-wal")));
            sqlite3_close(writer);
        } else {
            sqlite3_close(writer);   // the last to close moves the log into the file
            // Makes sure the second round tests what it says: if the log were still there, the
            // copy below would lack the row that the import is asked for.
            ASSERT_FALSE(QFile::exists(source + QStringLiteral("-wal")));
            ASSERT_TRUE(QFile::copy(source, x.m_filePath));
        }
        ::chmod(dir.path().toUtf8().constData(), 0755);
        ::chmod(folder.toUtf8().constData(), 0555);

        // As the superuser the import happens in the child process, so the stand is compared
        // inside the lambda; the parent's x knows nothing of it. stand(0) is tested before its
        // name is read.
        EXPECT_TRUE(AsAnotherUser([this] { return importFile() && stand(0) && stand(0)->name == u"In the log"; }))
            << withLog;
        ::chmod(folder.toUtf8().constData(), 0755);
        // Looked for after the folder is writable again, which the removal of the test's folder
        // needs too. withLog doubles as the expected answer for the -wal file: it must still be
        // there if it was copied, and must not have been made if it was not.
        EXPECT_FALSE(QFile::exists(x.m_filePath + QStringLiteral("-shm"))) << withLog;
        EXPECT_EQ(QFile::exists(x.m_filePath + QStringLiteral("-wal")), withLog);
    }
}

TEST_F(DataEntryAccessFile, ReadingChangesNothingAndLeavesNothingBeside)
{
    const std::string rows = kTemplateSettings + kTemplateStand + kTemplatePlots
                             + "INSERT INTO Stand VALUES ('Read', 'd', 0.01, 1);"
                               "INSERT INTO Plots VALUES (1, 'ACRU', 5, 0, 0, NULL);";
    // A fixed time well in the past: if the import wrote to the file, even the same bytes, the
    // time of change would jump to the present and give it away.
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    // What the folder holds: each file's name, bytes and time of change.
    auto folder = [](const QString& path) {
        QStringList out;
        for (const QFileInfo& f : QDir(path).entryInfoList(QDir::Files, QDir::Name))
            out += f.fileName() + u' ' + QString::fromLatin1(Digest(f.filePath()).toHex())
                   + u' ' + f.lastModified().toString(Qt::ISODateWithMs);
        return out;
    };
    struct Case
    {
        const char* what;
        std::string sql;
    };
    // In the second case WriteWithSqlite closes the only connection, which moves the log into the
    // file and removes it. The database is still marked as WAL but stands alone, which is why one
    // file is expected for both cases.
    const Case cases[] = {
        {"rollback journal", rows},
        {"WAL, its log moved into the file", "PRAGMA journal_mode=WAL;" + rows},
    };
    for (const Case& c : cases) {
        // A folder for each case, apart from the fixture's, so that the listing shows this
        // database and whatever the import might put beside it.
        QTemporaryDir own;
        x.m_filePath = own.filePath(QStringLiteral("tally.sqlite"));
        x.m_fileType = QStringLiteral("sqlite");
        std::string error;
        ASSERT_TRUE(WriteWithSqlite(x.m_filePath, c.sql, &error)) << error;
        {
            // setFileTime needs an open file. The inner block closes it again before the folder is
            // listed and the import begins.
            QFile file(x.m_filePath);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        const QStringList before = folder(own.path());
        ASSERT_EQ(before.size(), 1) << c.what;
        ASSERT_TRUE(importFile()) << c.what << x.ErrorText().toStdString();
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 5/0/0 ")) << c.what;
        EXPECT_EQ(folder(own.path()), before) << c.what;
    }

    // Another program has the WAL database open, its last rows only in the
    // log: they are read, and its files are left to it as they were.
    QTemporaryDir own;
    x.m_filePath = own.filePath(QStringLiteral("open.sqlite"));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(x.m_filePath.toUtf8().constData(), &writer), SQLITE_OK);
    // The writer stays open to the end of the test, and with no automatic checkpoint the rows are
    // in its log when the import reads them.
    const std::string sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;" + rows;
    ASSERT_EQ(sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const QStringList before = folder(own.path());
    ASSERT_EQ(before.size(), 3);   // the file, its log and the log's index
    EXPECT_TRUE(importFile()) << x.ErrorText().toStdString();
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 5/0/0 "));
    // The comparison takes in the log and its index as well as the database, so the import may not
    // change the index of a running program either.
    EXPECT_EQ(folder(own.path()), before);
    // Closed only after the comparison, since closing the last connection would itself remove the
    // log and the index.
    sqlite3_close(writer);
}

TEST_F(DataEntryAccessFile, FilesThatCannotBeOpenedSayWhy)
{
    // A good database whose bytes serve as the raw material for the damaged ones. write() also
    // leaves the type at "sqlite", which holds for all the cases below, as they change only the
    // path.
    write(kTemplateSettings + kTemplateStand + kTemplatePlots + "INSERT INTO Stand VALUES ('S', 'd', 0.01, 1);");
    QFile good(x.m_filePath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // Makes sure that each of the three cuts below takes something away, the longest one included.
    ASSERT_GT(bytes.size(), 4096);
    // SQLite's header keeps the page size in bytes 16 and 17, high byte first: 3 * 256 + 232 =
    // 1000.
    QByteArray pageSize = bytes;
    pageSize[16] = char(0x03);   // 1000 bytes a page: no power of two
    pageSize[17] = char(0xe8);

    // A writer stopped part way through a transaction large enough to reach
    // the file: the file and its journal as it left them.
    write(kTemplateSettings + kTemplateStand + kTemplatePlots, QStringLiteral("writer.sqlite"));
    const QString writing = x.m_filePath;
    const QString hot = dir.filePath(QStringLiteral("hot.sqlite"));
    {
        sqlite3* w = nullptr;
        ASSERT_EQ(sqlite3_open(writing.toUtf8().constData(), &w), SQLITE_OK);
        // With a cache of one page, the 5000 rows do not fit in memory, so SQLite writes changed
        // pages to the file before the commit, after saving their old contents in the journal.
        // That is the state in which the journal is needed to put the file right.
        ASSERT_EQ(sqlite3_exec(w,
                               "PRAGMA cache_size=1; BEGIN; WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 "
                               "FROM r WHERE n < 5000) INSERT INTO Plots SELECT n, 'ACRU', 1, 0, 0, NULL FROM r;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // File and journal are copied while the transaction is open. The ROLLBACK below restores
        // the writer's file and does away with its journal, which would leave nothing to test.
        ASSERT_TRUE(QFile::copy(writing, hot));
        ASSERT_TRUE(QFile::copy(writing + QStringLiteral("-journal"), hot + QStringLiteral("-journal")));
        sqlite3_exec(w, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(w);
    }
    const QByteArray hotJournal = Digest(hot + QStringLiteral("-journal"));

    // writable_schema allows the stored CREATE statement to be overwritten with one that breaks
    // off after its bracket. SQLite reads the stored statements when a connection first needs the
    // schema, so the fault comes to light at the import and not while this file is written.
    write(kTemplateSettings + "PRAGMA writable_schema=ON;"
                              "UPDATE sqlite_master SET sql = 'CREATE TABLE SPECIES (' WHERE name = 'SPECIES';",
          QStringLiteral("schema.sqlite"));
    const QString badSchema = x.m_filePath;
    const QString folder = dir.filePath(QStringLiteral("folder.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString loop = dir.filePath(QStringLiteral("loop.sqlite"));
    // QFile::link takes the target first. The first link points to a name that does not exist yet,
    // which is allowed, and the second closes the circle by pointing back.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("loop2.sqlite")), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath(QStringLiteral("loop2.sqlite"))));
    // Opening a pipe for reading waits until someone writes to it. The kind of file has to be
    // found out before it is opened, or the import would stand still here.
    const QString pipe = dir.filePath(QStringLiteral("pipe.sqlite"));
    ASSERT_EQ(::mkfifo(pipe.toUtf8().constData(), 0644), 0);

    const QString damaged = QStringLiteral("The database is damaged (database disk image is malformed).");
    struct Case
    {
        QString path;
        QString reason;
    };
    // The reasons follow from how far a file gets. Even the cut at 99 bytes, one short of SQLite's
    // header of 100, begins like a database and is called damaged, whereas plain text is not a
    // database at all. The cut at 4096 leaves the header whole but loses the pages after it.
    const Case cases[] = {
        {WriteTestFile(dir, QStringLiteral("cut99.sqlite"), bytes.left(99)), damaged},
        {WriteTestFile(dir, QStringLiteral("cut100.sqlite"), bytes.left(100)), damaged},
        {WriteTestFile(dir, QStringLiteral("cut4096.sqlite"), bytes.left(4096)), damaged},
        {WriteTestFile(dir, QStringLiteral("pagesize.sqlite"), pageSize),
         QStringLiteral("The file is not a database, or its header is damaged (file is not a database).")},
        {badSchema, QStringLiteral("The database is damaged (malformed database schema (SPECIES) - incomplete input).")},
        {hot, QStringLiteral("A program that was writing the database stopped part way: the journal '") + hot
                  + QStringLiteral("-journal' beside it holds changes that must be undone first. Open the database "
                                   "once in the program that wrote it, then try again.")},
        {WriteTestFile(dir, QStringLiteral("text.sqlite"), "just some text"), QStringLiteral("The file is not a database.")},
        {folder, QStringLiteral("It is a folder, not a file.")},
        {loop, QStringLiteral("It is a symbolic link that cannot be resolved: its links lead round in a loop.")},
        {pipe, QStringLiteral("It is a named pipe (FIFO), not a file.")},
    };
    for (const Case& c : cases) {
        x.m_filePath = c.path;
        EXPECT_FALSE(importFile()) << c.path.toStdString();
        // The first part, with the path, is the same for every case; only the reason differs, so
        // it alone is kept in the table.
        EXPECT_EQ(x.ErrorText(), QStringLiteral("Could not open new Access file: '") + c.path
                                     + QStringLiteral("'  \n") + c.reason);
    }
    // The journal is left for the program that wrote it.
    EXPECT_EQ(Digest(hot + QStringLiteral("-journal")), hotJournal);

    // A file the user may not read.
    x.m_filePath = WriteTestFile(dir, QStringLiteral("private.sqlite"), bytes);
    ::chmod(dir.path().toUtf8().constData(), 0755);
    ::chmod(x.m_filePath.toUtf8().constData(), 0);
    // Built before the call so that the child can compare the whole text. The mode 0 shuts out the
    // file's owner too, so the check also holds when the test does not run as the superuser.
    const QString denied = QStringLiteral("Could not open new Access file: '") + x.m_filePath
                           + QStringLiteral("'  \nPermission denied: the file may not be read.");
    EXPECT_TRUE(AsAnotherUser([&] { return !importFile() && x.ErrorText() == denied; }));
}

TEST_F(DataEntryAccessFile, RepeatedWarningsAreCountedBeyondAHundredOfEachKind)
{
    // Rows 1 to 1000 have the unknown species ZZ1 to ZZ1000, and row 1001 has a known species but
    // no plot, which is a second kind of warning after the first has long passed its hundred.
    ASSERT_TRUE(import(kTemplateSettings + kTemplateStand + kTemplatePlots
                       + "INSERT INTO Stand VALUES ('S', 'd', 0.01, NULL);"
                         "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 1000) "
                         "INSERT INTO Plots SELECT n, 'ZZ' || n, 1, 0, 0, NULL FROM r;"
                         "INSERT INTO Plots VALUES (NULL, 'ACRU', 1, 0, 0, NULL);"))
        << x.ErrorText().toStdString();
    // 100 listed for the species, 1 for the plot and 1 that counts the rest: 1000 - 100 = 900. The
    // limit is kept for each kind apart, so the late warning about the plot is still listed in
    // full.
    ASSERT_EQ(x.m_problems.warnings.size(), 102);
    EXPECT_EQ(x.m_problems.warnings[0], QStringLiteral("Plots table line #1: Unknown species code 'ZZ1'- record ignored."));
    EXPECT_EQ(x.m_problems.warnings[99], QStringLiteral("Plots table line #100: Unknown species code 'ZZ100'- record ignored."));
    EXPECT_EQ(x.m_problems.warnings[100],
              QStringLiteral("Plots table line #1001: Missing or invalid PLOT index- record will be ignored"));
    EXPECT_EQ(x.m_problems.warnings[101],
              QStringLiteral("900 more warnings of the kind \"Unknown species code\" were not listed"));
    // Each names the file and its line of the table; the count, none.
    for (const auto& [i, line] : {std::pair{0, 1}, std::pair{99, 100}, std::pair{100, 1001}, std::pair{101, 0}}) {
        EXPECT_EQ(x.m_problems.warnings[i].file, x.m_filePath) << i;
        EXPECT_EQ(x.m_problems.warnings[i].line, line) << i;
    }
}

TEST_F(DataEntryAccessFile, FilesWithinTheRecordBudgetImportAndTheirStandWarningsAreCounted)
{
    // The tables for a file of several stands: the settings say 0 for a single stand, and both the
    // Stand and the Plots table begin with the STAND index.
    const std::string multiple =
        "CREATE TABLE [SETTINGS] ([Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , "
        "[Single stand]YESNO , [Plot size units]TEXT(255) );"
        "INSERT INTO [SETTINGS] VALUES ('1.1.0', 'script', '03/05/2024', 0, 'acres');"
        "CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) , "
        "[Mnemonic]TEXT(255) , [Numeric]INTEGER );"
        "CREATE TABLE [Stand] ([STAND]INTEGER , [Stand name]TEXT(255) , [Description]TEXT(255) , "
        "[Plot size (acres)]DOUBLE , [Plot count]INTEGER );"
        "CREATE TABLE [Plots] ([STAND]INTEGER , [PLOT]INTEGER , [Species]TEXT(255) , [Small seedling]INTEGER , "
        "[Medium seedling]INTEGER , [Large seedling]INTEGER , [Sprout DBHs]TEXT(255) );";
    // Makes n Stand records with a counting query. The values are a SELECT list in which n is the
    // record's number, so "n, 'S' || n, 'd', 0.01, 10" gives stand 3 the name S3 and ten plots.
    auto stands = [](int n, const char* values) {
        return "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < " + std::to_string(n)
               + ") INSERT INTO Stand SELECT " + values + " FROM r;";
    };
    // Files an agency has: stands of ten plots with no tally yet, and stands
    // given by their index alone (each with its default texts and their
    // warnings). Both were refused by a bound on the file's size.
    struct Case
    {
        const char* what;
        std::string sql;
        size_t stands;
        size_t plotsEach;
        int warnings;   // of each kind, a hundred and the count of the rest
    };
    // The first case makes 25,000 * 10 = 250,000 plots out of the plot counts alone, as its Plots
    // table is empty. The second gives only the index, and the missing texts and sizes lead to
    // three kinds of warning.
    const Case cases[] = {
        {"25,000 stands of 10 empty plots", multiple + stands(25000, "n, 'S' || n, 'd', 0.01, 10"), 25000, 10, 1},
        {"100,000 stands by their index", multiple + stands(100000, "n, NULL, NULL, NULL, NULL"), 100000, 0, 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(import(c.sql)) << c.what << ": " << x.ErrorText().toStdString();
        ASSERT_EQ(x.GetImportData()->stands.size(), c.stands) << c.what;
        // The last stand is looked at because it shows that the plots were made right to the end.
        EXPECT_EQ(stand(c.stands - 1)->plots.size(), c.plotsEach) << c.what;
        // For each kind there are 100 warnings and one that counts the rest, hence 101 in the
        // first case and 303 in the second.
        EXPECT_EQ(x.m_problems.warnings.size(), c.warnings * 101) << c.what;
        EXPECT_EQ(x.m_problems.warnings.texts().filter(QStringLiteral("more warnings of the kind")).size(),
                  c.warnings)
            << c.what;
    }
    // x still holds the result of the second case here: 100,000 stands without a plot size, less
    // the 100 listed, leaves 99,900.
    EXPECT_EQ(x.m_problems.warnings.texts().last(),
              QStringLiteral("99900 more warnings of the kind \"Plot size not specified\" were not listed"));

    // Beyond the budget: refused before the empty plots are made.
    x.m_recordBudget = 20000;
    EXPECT_FALSE(import(multiple + stands(1000, "n, 'S' || n, 'd', 0.01, 20")));
    EXPECT_EQ(x.ErrorText(), QStringLiteral("The file holds more than 20000 records, more than can be imported- "
                                            "nothing was imported."));
    // A refused file leaves no import data at all, not even the stands read before the budget ran
    // out, so callers have to expect null here.
    EXPECT_EQ(x.GetImportData(), nullptr);
    // Exactly the number of records in the file, which must be enough: the budget itself is still
    // allowed.
    x.m_recordBudget = 21000;
    ASSERT_TRUE(import(multiple + stands(1000, "n, 'S' || n, 'd', 0.01, 20"))) << x.ErrorText().toStdString();
    EXPECT_EQ(stand(999)->plots.size(), 20u);
}

TEST_F(DataEntryAccessFile, DiametersWithDecimalCommasAndLargePlotsAreWarnedAsInTheWorkbook)
{
    // Written by tests/data/dataentry/make_fixtures.py.
    x.m_filePath = dir.filePath(QStringLiteral("values.sqlite"));
    x.m_fileType = QStringLiteral("sqlite");
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/values.sqlite")), x.m_filePath));
    ASSERT_TRUE(importFile()) << x.ErrorText().toStdString();
    // In '4,5; 6,5' both the comma and the semicolon separate numbers, so two diameters with
    // decimal commas turn into the four 4, 5, 6 and 5. The list of the second row uses decimal
    // points and passes without a warning.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"The plot size for stand: 'S' (0.050000) is greater than the TAVRO standard plot size of "
                           "1/100.  The plot size will be set to 1/100 acres.",
                           "Plots table line #1: the value '4,5; 6,5' in the column 'Sprout DBHs' is not a list of "
                           "numbers with decimal points- read as 4, 5, 6, 5"}));
    EXPECT_EQ(stand(0)->plotSize, 0.01);
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 1/0/0 4, 5, 6, 5\n2: ACRU 1/0/0 4.5, 6, 7"));
}

// A real agency database holds other tables beside the tally: its size is
// no reason to refuse it when its data-entry tables are within the budget.
TEST_F(DataEntryAccessFile, DatabaseLargerThanAnImportFileIsRead)
{
    write(kTemplateSettings + kTemplateStand + kTemplatePlots
          + "INSERT INTO Stand VALUES ('Big', 'd', 0.01, 1);"
            "INSERT INTO Plots VALUES (1, 'ACRU', 5, 0, 0, NULL);");
    {
        // The pages of a large table, beyond those the header counts.
        QFile f(x.m_filePath);
        // Grows the file to 314,572,800 bytes by its length alone; no record is added, so the
        // budget is not touched and only a limit on the size could refuse it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(qint64(300) << 20));
    }
    ASSERT_TRUE(importFile()) << x.ErrorText().toStdString();
    EXPECT_EQ(stand(0)->name, QStringLiteral("Big"));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 5/0/0 "));
}

// Databases of yes-or-no texts, rows given twice, empty texts, a STAND column
// in a file of one stand and a header imported as a record, as the sqlite3
// shell and pandas make them (tests/data/dataentry/make_entered_files.py).
TEST_F(DataEntryAccessFile, YesNoTextsRowsGivenTwiceAndImportedHeadersAreReadAsMeant)
{
    struct Case
    {
        const char* file;
        QStringList warnings;
        const char* tallies;
    };
    // The same stand is expected from all the files, so each case shows only what its oddity
    // changes. In "doubled" the repeated rows stay in the tally, twice 4/2/0 in plot 1, because
    // the import cannot tell a repeat from a second equal count and leaves the choice to the user.
    const std::vector<Case> cases = {
        {"yes_true.sqlite", {}, "1: ACRU 4/2/0 4.5"},
        {"yes_lower.sqlite", {}, "1: ACRU 4/2/0 4.5"},
        {"no_word.sqlite", {}, "1: ACRU 4/2/0 4.5"},
        {"yes_no_other.sqlite",
         {"SETTINGS table line #1: the value 'maybe' in the column 'Single stand' is not yes or no (TRUE, FALSE, "
          "YES, NO, 1 or 0)- read as no, a file of several stands"},
         "1: ACRU 4/2/0 4.5"},
        {"doubled.sqlite",
         {"Stand table line #2: the same record as line #1- a file of one stand has one Stand record; was it "
          "written twice? (every record was read into the one stand)",
          "Plots table line #3: the same tally row as an earlier row of plot 1 of North ridge (ACRU, the same counts "
          "and diameters), after rows of other plots- both were kept; if the rows were given twice, delete one",
          "Plots table line #4: the same tally row as an earlier row of plot 2 of North ridge (QURU, the same counts "
          "and diameters), after rows of other plots- both were kept; if the rows were given twice, delete one"},
         "1: ACRU 4/2/0 4.5; ACRU 4/2/0 4.5\n2: QURU 1/0/7 ; QURU 1/0/7 "},
        // A record of empty texts is an empty row, not a row of totals.
        {"empty_texts.sqlite", {}, "1: ACRU 4/2/0 4.5"},
        {"stand_column.sqlite",
         {"Plots table: the column 'STAND' was not read- in a file of one stand, every plot is of the stand named in "
          "the Stand table"},
         "1: ACRU 4/2/0 4.5"},
        {"header_imported.sqlite",
         {"Plots table line #2: the row repeats the column headers- it was skipped"},
         "1: ACRU 4/2/0 4.5\n2: QURU 1/0/7 "},
    };
    for (const Case& c : cases) {
        x.m_filePath = dir.filePath(QLatin1String(c.file));
        ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/") + QLatin1String(c.file)), x.m_filePath));
        x.m_fileType = QStringLiteral("sqlite");
        ASSERT_TRUE(x.ImportFile()) << c.file << ": " << x.ErrorText().toStdString();
        EXPECT_EQ(x.m_problems.warnings.texts(), c.warnings) << c.file;
        // One stand in every case: the second Stand record of "doubled" must not become a stand of
        // its own, and a file whose settings say no may still hold just one.
        ASSERT_EQ(x.GetImportData()->stands.size(), 1u) << c.file;
        EXPECT_EQ(stand(0)->name, QStringLiteral("North ridge")) << c.file;
        EXPECT_EQ(Tallies(stand(0)), QString::fromUtf8(c.tallies)) << c.file;
    }
}

// Labels written as texts in STAND and PLOT never fold into one number; a
// row of counts without a species is a row of totals whatever its labels.
TEST_F(DataEntryAccessFile, TextLabelsStayApartAndLabelledTotalsAreLeftOut)
{
    // '12A' and '12B' both read as 12, and 'P1' and 'P2' both as 0. If the numbers alone decided,
    // the two stands would become one and so would the plots of the first. The last two rows have
    // counts but no species, with a label once under PLOT and once under STAND.
    ASSERT_TRUE(import(
        "CREATE TABLE SETTINGS (Version TEXT, [Created by] TEXT, [Creation date] TEXT, [Single stand] INTEGER, "
        "[Plot size units] TEXT);"
        "INSERT INTO SETTINGS VALUES ('1.1.0', 'script', '2024-03-05', 0, 'acres');"
        "CREATE TABLE SPECIES (Symbol, Name, Scientific, Mnemonic, Numeric);"
        "CREATE TABLE Stand (STAND, [Stand name], Description, [Plot size (acres)] REAL, [Plot count] INTEGER);"
        "INSERT INTO Stand VALUES ('12A', 'North ridge', 'd', 0.01, NULL);"
        "INSERT INTO Stand VALUES ('12B', 'South slope', 'd', 0.01, NULL);"
        "CREATE TABLE Plots (STAND, PLOT, Species, [Small seedling], [Medium seedling], [Large seedling], "
        "[Sprout DBHs]);"
        "INSERT INTO Plots VALUES ('12A', 'P1', 'ACRU', 4, NULL, NULL, NULL);"
        "INSERT INTO Plots VALUES ('12A', 'P2', 'QURU', 1, NULL, NULL, NULL);"
        "INSERT INTO Plots VALUES ('12B', 'P1', 'QURU', 5, NULL, NULL, NULL);"
        "INSERT INTO Plots VALUES ('12A', 'Total', NULL, 5, NULL, NULL, NULL);"
        "INSERT INTO Plots VALUES ('Grand Sum', NULL, NULL, 10, NULL, NULL, NULL);"))
        << x.ErrorText().toStdString();
    // The common tail of the two warnings about labels that read alike; the beginning, with the
    // earlier label and its line, differs and is put before it.
    const QString apart = QStringLiteral(" does- the two are kept apart: the rows with '%1' are a %2 of their own");
    const QString value = QStringLiteral("the value '%1' in the column '%2' is not a whole number- read as %3");
    // The third Plots row brings no word about '12B', which the Stand table's warning has already
    // dealt with. The labels 'Total' and 'Grand Sum' are not reported as bad numbers, since their
    // rows are left out as totals.
    EXPECT_EQ(x.m_problems.warnings.texts(),
              QStringList({"Stand table line #1: " + value.arg("12A", "STAND", "12"),
                           "Stand table line #2: the STAND '12B' reads as 12, as '12A' in Stand table line #1"
                               + apart.arg("12B", "stand"),
                           "Plots table line #1: " + value.arg("12A", "STAND", "12"),
                           "Plots table line #1: " + value.arg("P1", "PLOT", "0"),
                           "Plots table line #2: " + value.arg("12A", "STAND", "12"),
                           "Plots table line #2: the PLOT 'P2' reads as 0, as 'P1' in Plots table line #1"
                               + apart.arg("P2", "plot"),
                           "Plots table line #3: " + value.arg("P1", "PLOT", "0"),
                           "Plots table line #4: counts without a species, as a row of totals- the row, labelled "
                           "'12A', 'Total', was left out",
                           "Plots table line #5: counts without a species, as a row of totals- the row, labelled "
                           "'Grand Sum', was left out"}));
    ASSERT_EQ(x.GetImportData()->stands.size(), 2u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("North ridge"));
    // The plots are numbered 1 and 2 although both labels read as 0, and the 5 of the 'Total' row
    // is not among the counts.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/0/0 \n2: QURU 1/0/0 "));
    EXPECT_EQ(stand(1)->name, QStringLiteral("South slope"));
    // 'P1' under '12B' is a plot of the second stand and is not joined with the 'P1' of the first.
    EXPECT_EQ(Tallies(stand(1)), QStringLiteral("1: QURU 5/0/0 "));
}
