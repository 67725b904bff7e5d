// The database import: failures, null values, the table line in each
// warning, germinants by format version, and a template filled by SQL.

#include "DataEntryFixture.h"

#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tables of a filled data-entry database, as SQL.
struct Db
{
    // Adds a leading STAND column to both Stand and Plots, so rows in stands and plots must then
    // begin with the index. The Single stand value in settingsRows is separate and has to be set
    // to 0 alongside it.
    bool multiple = false;
    bool germinantColumn = false;
    // Kept apart from the rows so a test can drop a column. Rows go in by position, so a shorter
    // list here needs equally short settingsRows.
    QString settingsColumns = QStringLiteral(
        "[Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , [Single stand]YESNO , "
        "[Plot size units]TEXT(255) ");
    QStringList settingsRows{"'1.1.0', 'TAVRO-3 version 3.0.1.5', '03/05/2024', 1, 'acres'"};
    // Becomes part of the column name, as in "Plot size (acres)". The importer looks for the
    // column named by the SETTINGS unit, so a readable database needs the same unit in both
    // places.
    QString unit = QStringLiteral("acres");
    QStringList species;   // (Symbol, Mnemonic, Numeric)
    QStringList stands;    // ([STAND,] name, description, plot size, plot count)
    QStringList plots;     // ([STAND,] PLOT, Species, [Germinants,] small, medium, large, dbhs)

    // Creates the tables first, then inserts rows in list order, and that order gives the line
    // numbers quoted in warnings, starting at 1. Rows are spliced in as raw SQL: text brings its
    // own single quotes and NULL stands bare.
    QStringList statements() const
    {
        const QString stand = multiple ? QStringLiteral("[STAND]INTEGER , ") : QString();
        QStringList sql{
            "CREATE TABLE [Stand] (" + stand + "[Stand name]TEXT(255) , [Description]TEXT(255) , [Plot size (" + unit
                + ")]DOUBLE , [Plot count]INTEGER )",
            "CREATE TABLE [Plots] (" + stand + "[PLOT]INTEGER , [Species]TEXT(255) , "
                + (germinantColumn ? "[Germinants]INTEGER , " : "")
                + "[Small seedling]INTEGER , [Medium seedling]INTEGER , [Large seedling]INTEGER , "
                  "[Sprout DBHs]TEXT(255) )",
            "CREATE TABLE [SPECIES] ([Symbol]TEXT(255) , [Name]TEXT(255) , [Scientific]TEXT(255) , "
            "[Mnemonic]TEXT(255) , [Numeric]INTEGER )",
            "CREATE TABLE [SETTINGS] (" + settingsColumns + ")",
        };
        for (const QString& row : settingsRows)
            sql += "INSERT INTO [SETTINGS] VALUES (" + row + ")";
        // Columns are named here, so a species row has three values and leaves Name and Scientific
        // null.
        for (const QString& row : species)
            sql += "INSERT INTO [SPECIES] ([Symbol], [Mnemonic], [Numeric]) VALUES (" + row + ")";
        for (const QString& row : stands)
            sql += "INSERT INTO [Stand] VALUES (" + row + ")";
        for (const QString& row : plots)
            sql += "INSERT INTO [Plots] VALUES (" + row + ")";
        return sql;
    }
};

class DataEntryAccess : public ::testing::Test
{
protected:
    // Writes db to a fresh file and imports it through x. The result is that of ImportFile; a
    // database that could not be written shows up as a separate test failure.
    bool import(const Db& db, const QString& name = QStringLiteral("tally.sqlite"))
    {
        x.m_filePath = dir.filePath(name);
        x.m_fileType = QFileInfo(name).suffix();
        // Tests import several times under one name, and CREATE TABLE would fail on tables left
        // from the previous round.
        QFile::remove(x.m_filePath);
        QString error;
        EXPECT_TRUE(WriteDatabase(x.m_filePath, db.statements(), &error)) << error.toStdString();
        messages.shown.clear();
        return x.ImportFile();
    }
    TAVRO3_StandStruct* stand(size_t i) const { return StandAt(x.GetImportData(), i); }

    QTemporaryDir dir;
    RecordingMessages messages;
    // Owns the document that x refers to by raw pointer. Declared before x, it is destroyed after
    // it.
    DataPtr doc{CTAVRO3DataStructs::Create()};
    CExcelAccessStand x;

    void SetUp() override { x.m_pDocData = doc.get(); }
};

const QString kNotValid = QStringLiteral("This is not a valid TAVRO data file: \n");

}  // namespace

// Each Case changes the default Db in one respect, so the expected text belongs to that change
// alone. All cases share one x, which also shows that errors of an earlier import do not pile up.
TEST_F(DataEntryAccess, DatabasesThatCannotBeReadFailWithOneError)
{
    struct Case
    {
        const char* what;
        Db db;
        QString error;
    };
    Db noSettingsRecord;
    noSettingsRecord.settingsRows.clear();
    Db noUnitColumn;
    noUnitColumn.settingsColumns =
        "[Version]TEXT(255) , [Created by]TEXT(255) , [Creation date]TEXT(255) , [Single stand]YESNO ";
    noUnitColumn.settingsRows = {"'1.1.0', 'me', '03/05/2024', 1"};
    Db noCreator;
    noCreator.settingsRows = {"'1.1.0', '', '03/05/2024', 1, 'acres'"};
    Db oldWithoutGerminants;
    // For this version the importer expects a Germinants column, which the default Plots table
    // lacks.
    oldWithoutGerminants.settingsRows = {"'1.0.8', 'me', '03/05/2024', 1, 'acres'"};
    Db singleNull;   // null "Single stand": the multiple form, whose STAND columns are missing
    singleNull.settingsRows = {"'1.1.0', 'me', '03/05/2024', NULL, 'acres'"};
    Db otherUnit;    // the plot-size column is named by the unit
    otherUnit.settingsRows = {"'1.1.0', 'me', '03/05/2024', 1, 'hectares'"};
    const Case cases[] = {
        {"no SETTINGS record", noSettingsRecord, "Invalid entries in SETTINGS table"},
        {"no unit column", noUnitColumn, kNotValid + "   - the SETTINGS table is missing or contains errors\n"},
        {"empty Created by", noCreator, "Invalid entries in SETTINGS table"},
        {"1.0.8 without Germinants", oldWithoutGerminants, kNotValid + "   - the Plots table is missing or contains errors\n"},
        {"Single stand null", singleNull,
         kNotValid + "   - the Stand table is missing or contains errors\n   - the Plots table is missing or contains errors\n"},
        {"unit without its column", otherUnit, kNotValid + "   - the Stand table is missing or contains errors\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(import(c.db)) << c.what;
        EXPECT_EQ(x.ErrorText(), c.error) << c.what;
        EXPECT_EQ(x.m_problems.errors.value(0).file, x.m_filePath) << c.what;
        EXPECT_TRUE(messages.shown.isEmpty()) << c.what;  // the wizard shows it
    }

    x.m_filePath = WriteTestFile(dir, QStringLiteral("junk.sqlite"), "not a database");
    EXPECT_FALSE(x.ImportFile());
    EXPECT_EQ(x.ErrorText(), QStringLiteral("Could not open new Access file: '") + x.m_filePath
                                 + QStringLiteral("'  \nThe file is not a database."));
    QFile::remove(x.m_filePath);
    // This file opens as a database but has no SETTINGS table, which is worded differently from a
    // SETTINGS table lacking a column.
    ASSERT_TRUE(WriteDatabase(x.m_filePath, {"CREATE TABLE t (a INTEGER)"}));
    EXPECT_FALSE(x.ImportFile());
    EXPECT_EQ(x.ErrorText(), QStringLiteral("Could not open SETTINGS table"));
}

// With Single stand set, the Stand records merge into one stand, where a later value replaces an
// earlier one and an empty or null value leaves it alone.
TEST_F(DataEntryAccess, SingleStandRecordsFillOneStand)
{
    Db db;
    db.settingsRows = {"'1.1.0', 'me', '03/05/2024', 1, ''"};
    db.unit.clear();   // the column is named with the unit as read
    // The name goes from First to Second. The description survives the empty text, and the size
    // stays 0.005 because -1 reads as an empty cell.
    db.stands = {"'First', 'first description', 0.005, NULL", "'', NULL, NULL, NULL", "'Second', '', -1, 0"};
    db.plots = {"1, 'ACRU', 1, 2, 3, '4.5, 6'", "1, 'QURU', NULL, NULL, NULL, NULL"};
    ASSERT_TRUE(import(db));
    // A negative plot size is not given, with a word.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Missing units for plot size- assuming 'acres'",
                           "Stand table line #3: the value '-1' in the column 'Plot size ()' is negative- read as an "
                           "empty cell"}));
    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("Second"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("first description"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
    // Null counts read as 0. The text for QURU ends in a space because its list of diameters is
    // empty.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 1/2/3 4.5, 6; QURU 0/0/0 "));

    // Nothing given: the defaults, worded with double quotes.
    db = Db();
    db.stands = {"NULL, NULL, NULL, NULL"};
    // The name has two dots to show that the default stand name drops the last extension and keeps
    // "North.block".
    ASSERT_TRUE(import(db, QStringLiteral("North.block.sqlite")));
    EXPECT_EQ(x.m_problems.warnings, QStringList({"Stand name not entered- set to \"North.block\"",
                                         "Stand description not entered- set to \"Imported from " + x.m_filePath + "\"",
                                         "Plot size not specified- assume 1/100 acre plots"}));
}

TEST_F(DataEntryAccess, MultipleStandsWithNullsAndLineNumbers)
{
    Db db;
    db.multiple = true;
    db.settingsRows = {"'1.1.0', 'me', '03/05/2024', 0, 'hectares'"};
    db.unit = QStringLiteral("hectares");
    // ABBA gains a mnemonic that the plots find as 'FIR' despite the case. ACRU's empty mnemonic
    // and 0 leave its RM and 316 in force, and QURU takes 9002 as its numeric code.
    db.species = {"'ABBA', 'fir', NULL", "'ACRU', '', 0", "'QURU', NULL, 9002"};
    db.stands = {
        "1, 'East', 'first', 0.004, 3",
        "2, NULL, NULL, NULL, NULL",
        "NULL, 'Lost', 'x', 0.01, 1",           // line 3: no index
        "1, '', '', 0, NULL",                   // keeps what line 1 gave
    };
    db.plots = {
        "1, 1, 'FIR', 1, 0, 0, NULL",
        "1, 1, 'RM', 2, 0, 0, NULL",
        "NULL, 2, 'RM', 3, 0, 0, NULL",         // line 3: no STAND
        "1, 0, '9002', 4, 0, 0, NULL",          // PLOT 0 is a plot
        "1, NULL, 'RM', 5, 0, 0, NULL",         // line 5: no PLOT
        "1, 7, 'XX', 6, 0, 0, NULL",            // line 6: unknown code, the plot stays
        "2, 1, '316', -2, -1, 1, '-3'",
    };
    ASSERT_TRUE(import(db));
    const QString path = x.m_filePath;
    // The order matters: problems of Stand lines come first, then defaults for what a stand lacks,
    // then problems of Plots lines.
    EXPECT_EQ(x.m_problems.warnings,
              QStringList({"Stand table line #3: missing STAND index for stand 'Lost'-  all stands must have an integer "
                           "index in the STAND column, this stand will not be imported",
                           "Stand name not entered- set to \"Stand 2\"",
                           "Stand description not entered for \"Stand 2'- set to 'Imported from " + path
                               + ", index= 2\"",
                           "Plot size not specified for 'Stand 2' - assume 1/100 acre plots",
                           "Plots table line #3: Missing or invalid STAND index- record will be ignored",
                           "Plots table line #5: Missing or invalid PLOT index- record will be ignored",
                           "Plots table line #6: Unknown species code 'XX'- record ignored.",
                           "Plots table line #7: the value '-2' in the column 'Small seedling' is negative- read as 0",
                           "Plots table line #7: the value '-1' in the column 'Medium seedling' is negative- read as 0",
                           "Plots table line #7: the value '-3' in the column 'Sprout DBHs' is negative- read as 3"}));
    ASSERT_EQ(x.GetImportData()->stands.size(), 2u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("East"));
    EXPECT_EQ(stand(0)->description, QStringLiteral("first"));
    // 0.004 hectares is about 0.00988 acres, just under the 1/100 acre limit, so the converted
    // size is kept as it is.
    EXPECT_NEAR(stand(0)->plotSize, CTAVRO3DataStructs::ConvertArea(0.004, "hectares", "acres"), 1e-12);
    // Plots are numbered by first appearance, not by PLOT value: PLOT 1, 0 and 7 become 1, 2 and
    // 3. The third is empty because its species was unknown, yet it counts towards the Plot count
    // of 3, so no warning about the number of plots appears.
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ABBA 1/0/0 ; ACRU 2/0/0 \n2: QURU 4/0/0 \n3: "));
    EXPECT_EQ(Tallies(stand(1)), QStringLiteral("1: ACRU 0/0/1 3"));   // no Plot count: not reconciled
    // A null or 0 Numeric keeps the code the species had.
    const CTAVRO3DataStructs* data = x.GetImportData();
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("RM"))->numericCode, 316);
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("9002"))->symbol, QStringLiteral("QURU"));
}

// The same rows are imported twice with only the version changed. Under 1.0.8 the 3 germinants
// join the 4 small seedlings to make 7; under 1.1.0 the column is present but not used, leaving 4.
TEST_F(DataEntryAccess, GerminantsOnlyBeforeVersion110)
{
    Db db;
    db.germinantColumn = true;
    db.stands = {"'S', 'd', 0.01, NULL"};
    db.plots = {"1, 'ACRU', 3, 4, 0, 0, NULL"};
    db.settingsRows = {"'1.0.8', 'me', '03/05/2024', 1, 'acres'"};
    ASSERT_TRUE(import(db));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 7/0/0 "));
    db.settingsRows = {"'1.1.0', 'me', '03/05/2024', 1, 'acres'"};
    ASSERT_TRUE(import(db));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 4/0/0 "));
}

TEST_F(DataEntryAccess, TemplateFilledBySqlImportsUnderEitherExtension)
{
    SetTodayForTesting(QDate(2024, 3, 5));
    for (const QString type : {"sqlite", "mdb"}) {
        x.m_filePath = dir.filePath(QStringLiteral("made.sqlite"));
        QFile::remove(x.m_filePath);
        x.m_standMode = 1;
        QString error;
        ASSERT_TRUE(x.WriteAccessTemplate(&error)) << error.toStdString();
        {
            // The inner scope ends the connection before the file is renamed and imported.
            CDatabase db;
            ASSERT_TRUE(db.Open(x.m_filePath));
            // Values go in by position, so they must follow the template's column order, starting
            // with the STAND index. The Plot count of 2 against one Plots record is what causes
            // the warning and the empty second plot below.
            ASSERT_TRUE(db.ExecuteSQL("INSERT INTO [Stand] VALUES (4, 'Ridge', 'r', 0.01, 2)"));
            ASSERT_TRUE(db.ExecuteSQL("INSERT INTO [Plots] VALUES (4, 1, 'RM', 1, 2, 3, '5')"));
        }
        // An Access-named file holding a SQLite database reads by its contents.
        const QString path = dir.filePath(QStringLiteral("made.") + type);
        if (path != x.m_filePath) {
            // QFile::rename does not overwrite, so a file already at the target has to go first.
            // The sqlite round keeps its path and skips this.
            QFile::remove(path);
            ASSERT_TRUE(QFile::rename(x.m_filePath, path));
        }
        x.m_filePath = path;
        x.m_fileType = type;
        messages.shown.clear();
        ASSERT_TRUE(x.ImportFile()) << x.ErrorText().toStdString();
        EXPECT_EQ(x.m_problems.warnings, QStringList({"The number of plots specified in the Stands table was 2, but the Plots "
                                             "table only included data for 1 plots- 1 additional empty plot(s) where "
                                             "added"}));
        EXPECT_EQ(stand(0)->name, QStringLiteral("Ridge"));
        EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 1/2/3 5\n2: "));
    }
    // The date set above is held outside the fixture, so it is put back here for later tests.
    SetTodayForTesting(QDate());
}

TEST_F(DataEntryAccess, RecordsBeyondTheBudgetFailTheImport)
{
    Db db;
    db.stands = {"'S', 'd', 0.01, NULL"};
    // 30 Plots records and one Stand record make 31, so a budget of 30 fails and 31 is just
    // enough. The SETTINGS record is not counted.
    for (int i = 0; i < 30; ++i)
        db.plots.append(QStringLiteral("%1, 'ACRU', 1, 0, 0, NULL").arg(i));
    x.m_recordBudget = 30;
    EXPECT_FALSE(import(db));
    EXPECT_EQ(x.GetImportData(), nullptr);
    EXPECT_TRUE(x.ErrorText().startsWith(QStringLiteral("The file holds more than 30 records")));
    x.m_recordBudget = 31;
    EXPECT_TRUE(import(db));
    EXPECT_EQ(stand(0)->plots.size(), 30u);
    // A Plot count from the file is no licence to make plots: beyond the
    // budget it fails, beyond 1000 it adds none.
    db.stands = {"'S', 'd', 0.01, 900"};
    // A count of 900 is below the limit of 1000 plots, so the budget has to stop it: 870 empty
    // plots would be needed on top of the 31 records, far beyond 100.
    x.m_recordBudget = 100;
    EXPECT_FALSE(import(db));
    EXPECT_EQ(x.GetImportData(), nullptr);
    db.stands = {"'S', 'd', 0.01, 2000000000"};
    // The budget is raised well above 1000 so that the limit per stand decides here. The import
    // succeeds and keeps the 30 plots it read.
    x.m_recordBudget = 1000000;
    EXPECT_TRUE(import(db));
    EXPECT_EQ(stand(0)->plots.size(), 30u);
    EXPECT_EQ(x.m_problems.warnings, QStringList({"The number of plots specified in the Stands table for S was 2000000000, more "
                                         "than the 1000 plots a stand may be given- no empty plots were added to the 30 "
                                         "plots of the Plots table"}));
}
