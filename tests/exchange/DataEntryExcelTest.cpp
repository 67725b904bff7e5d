// The workbook import: failures, the stand and plot rules with their
// warnings, the limits of SETTINGS, and files whose counts or sizes are absurd.

#include "DataEntryFixture.h"

#include "exchange/dataentry/DataEntryRead.h"
#include "exchange/dataentry/ExcelAccessStand.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The sheets of a filled data-entry workbook.
struct Book
{
    bool multiple = false;
    QString unit = QStringLiteral("acres");
    QList<QStringList> settingsExtra;   // rows after the standard ones
    QList<QStringList> species{{"Symbol", "Name", "Latin", "Mnemonic", "Numeric"}};
    QList<QStringList> stand;
    QList<QStringList> plots;

    QList<QStringList> settings() const
    {
        QList<QStringList> rows{{"banner"},
                                {"Version", "1.1.0"},
                                {"Created by", "TAVRO-3 version 3.0.1.5"},
                                {"Creation date", "03/05/2024"},
                                {"Single stand", multiple ? "multiple" : "single"},
                                {"Plot size units", unit}};
        return rows + settingsExtra;
    }
    QList<SheetRows> sheets() const
    {
        return {{"Instructions", {{"text"}}}, {"Stand", stand}, {"Plots", plots}, {"SPECIES", species},
                {"SETTINGS", settings()}};
    }
};

QStringList plotHeaders(bool multiple)
{
    QStringList h{"PLOT", "Species", "Small seedling", "Medium seedling", "Large seedling", "Sprout DBHs"};
    if (multiple)
        h.prepend(QStringLiteral("STAND"));
    return h;
}

// The head of a compound file whose first directory sector names one stream
// besides the root: what an older binary workbook ("Workbook") or an encrypted
// workbook ("EncryptionInfo") begins with.
QByteArray compoundFile(QStringView stream)
{
    QByteArray file(1024, '\0');
    file.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    file[0x1E] = 9;   // 512-byte sectors
    // First directory sector 0, that is file offset 512.
    auto putName = [&](int entry, QStringView name) {
        for (qsizetype i = 0; i < name.size(); ++i) {
            file[512 + entry * 128 + 2 * i] = char(name[i].unicode() & 0xFF);
            file[512 + entry * 128 + 2 * i + 1] = char(name[i].unicode() >> 8);
        }
    };
    putName(0, u"Root Entry");
    putName(1, stream);
    return file;
}

class DataEntryExcel : public ::testing::Test
{
protected:
    // Imports the sheets from "<name>.xlsx"; the result of ImportFile.
    bool import(const QList<SheetRows>& sheets, const QString& name = QStringLiteral("tally"))
    {
        x.m_filePath = dir.filePath(name + QStringLiteral(".xlsx"));
        x.m_fileType = QStringLiteral("xlsx");
        EXPECT_TRUE(WriteWorkbookRows(x.m_filePath, sheets));
        return x.ImportFile();
    }
    bool import(const Book& book) { return import(book.sheets()); }

    TAVRO3_StandStruct* stand(size_t i) const { return StandAt(x.GetImportData(), i); }

    QTemporaryDir dir;
    RecordingMessages messages;
    DataPtr doc{CTAVRO3DataStructs::Create()};
    CExcelAccessStand x;

    void SetUp() override { x.m_pDocData = doc.get(); }
};

}  // namespace

TEST_F(DataEntryExcel, FilesThatCannotBeReadFailWithOneError)
{
    Book good;
    Book lowerCase = good;
    QList<SheetRows> renamed = lowerCase.sheets();
    renamed[1].name = QStringLiteral("stand");
    QList<SheetRows> onlyInstructions{{"Instructions", {}}};
    Book noVersion;
    noVersion.settingsExtra = {{"Version", ""}};

    struct Case
    {
        const char* what;
        QList<SheetRows> sheets;   // empty: no workbook is written
        QString error;
    };
    const QString path = dir.filePath(QStringLiteral("tally.xlsx"));
    const Case cases[] = {
        {"no file", {}, QStringLiteral("The file '") + path + QStringLiteral("' does not exist")},
        {"sheet names are case-sensitive", renamed,
         QStringLiteral("This is not a valid TAVRO data file: \n   - the Stand table is missing\n")},
        {"every sheet missing", onlyInstructions,
         QStringLiteral("This is not a valid TAVRO data file: \n   - the Stand table is missing\n"
                        "   - the Plots table is missing\n   - the SPECIES table is missing\n"
                        "   - the SETTINGS table is missing\n")},
        {"empty Version", noVersion.sheets(), QStringLiteral("Invalid entries in SETTINGS table")},
    };
    for (const Case& c : cases) {
        QFile::remove(path);
        messages.shown.clear();
        x.m_filePath = path;
        x.m_fileType = QStringLiteral("xlsx");
        if (!c.sheets.isEmpty()) {
            ASSERT_TRUE(WriteWorkbookRows(path, c.sheets));
        }
        EXPECT_FALSE(x.ImportFile()) << c.what;
        EXPECT_EQ(x.m_errorText, c.error) << c.what;
        ASSERT_EQ(messages.shown.size(), 1) << c.what;
        EXPECT_EQ(messages.shown[0].text, c.error) << c.what;
    }

    // Not a workbook at all: the message says what the file is.
    const QString cannotOpen = QStringLiteral("Can not open tables in '%1'  - the file is ");
    struct Other
    {
        const char* what;
        QByteArray bytes;
        QString error;   // after "Can not open tables in '...'  - the file is "
    };
    const Other others[] = {
        {"CSV", "STAND,PLOT,Species\r\n1,1,ACRU\r\n", "a text file (such as a CSV file"},
        {"old binary workbook", compoundFile(u"Workbook"), "an older binary file (such as an Excel 97-2003"},
        {"encrypted workbook", compoundFile(u"EncryptionInfo"), "!the workbook is encrypted"},
        {"zero bytes", QByteArray(), "empty."},
    };
    for (const Other& o : others) {
        x.m_filePath = WriteTestFile(dir, QStringLiteral("other.xlsx"), o.bytes);
        x.m_fileType = QStringLiteral("xlsx");
        EXPECT_FALSE(x.ImportFile()) << o.what;
        const QString start = o.error.startsWith(u'!')
                                  ? QStringLiteral("Can not open tables in '%1'  - ").arg(x.m_filePath) + o.error.mid(1)
                                  : cannotOpen.arg(x.m_filePath) + o.error;
        EXPECT_TRUE(x.m_errorText.startsWith(start)) << o.what << ": " << x.m_errorText.toStdString();
    }

    // Another extension: false without a message; capitals are a workbook.
    messages.shown.clear();
    x.m_filePath = path;
    ASSERT_TRUE(WriteWorkbookRows(path, good.sheets()));
    x.m_fileType = QStringLiteral("txt");
    EXPECT_FALSE(x.ImportFile());
    EXPECT_TRUE(x.m_errorText.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    x.m_fileType = QStringLiteral("XLSX");
    EXPECT_TRUE(x.ImportFile());
}

TEST_F(DataEntryExcel, SingleStandWithCodesPlotsAndReconciliation)
{
    Book book;
    book.unit = QStringLiteral("hectares");
    book.settingsExtra = {{"Species count", "2"}};
    book.species += {{"ABBA", "balsam fir", "Abies balsamea", "fir", "9001"},
                     {"ACRU", "red maple", "Acer rubrum", "", "0"},
                     {"QURU", "northern red oak", "Quercus rubra", "OAK", "9002"}};   // beyond the count
    book.stand = {{"Stand name", "North block"},
                  {"Description", "Spring tally"},
                  {"Plot size (hectares)", "0.04"},
                  {"Plot count", "5"}};
    book.plots = {
        plotHeaders(false) + QStringList{"Germinants"},
        {"1", "fir", "4", "2", "1", "4.5, 6;7", "3"},
        {"1", "RM", "-3", "0", "0", "", ""},
        {"1", "9001", "1", "", "", "-2", ""},     // the same species again: a second row
        {"2", "OAK", "5", "", "", "", ""},        // no such code: the plot stays, empty
        {"7", "316", "", "1", "", "", ""},
    };
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_warnings,
              QStringList({"unknown species code 'OAK' in Plots table line 5- record ignored.",
                           "The number of plots specified in the Stands table was 5, but the Plots table only "
                           "included data for 3 plots- 2 additional empty plot(s) where added"}));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, CExcelAccessStand::WarningBoxText(x.m_warnings));

    ASSERT_EQ(x.GetImportData()->stands.size(), 1u);
    const TAVRO3_StandStruct* s = stand(0);
    EXPECT_EQ(s->name, QStringLiteral("North block"));
    EXPECT_EQ(s->description, QStringLiteral("Spring tally"));
    EXPECT_NEAR(s->plotSize, CTAVRO3DataStructs::ConvertArea(0.04, "hectares", "acres"), 1e-12);
    EXPECT_NEAR(s->plotSize, 0.0988, 1e-4);
    EXPECT_EQ(Tallies(s), QStringLiteral("1: ABBA 7/2/1 4.5, 6, 7; ACRU 0/0/0 ; ABBA 1/0/0 2\n2: \n3: ACRU 0/1/0 \n4: \n5: "));
    const CTAVRO3DataStructs* data = x.GetImportData();
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("FIR"))->symbol, QStringLiteral("ABBA"));
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("RM"))->symbol, QStringLiteral("ACRU"));
    EXPECT_EQ(CTAVRO3DataStructs::FindSpecies(data, QStringLiteral("OAK")), nullptr);
}

TEST_F(DataEntryExcel, SingleStandDefaultsAndTheirWarnings)
{
    Book book;
    book.unit.clear();
    book.stand = {{"Stand name", ""}, {"Description", ""}, {"Plot size (acres)", "none"}};
    book.plots = {plotHeaders(false), {"1", "ACRU", "1"}};
    // A folder with a backslash in its name: the name is cut at the last "/" or "\".
    const QString sub = QStringLiteral("A\\B");
    ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
    ASSERT_TRUE(import(book.sheets(), sub + QStringLiteral("/North.block")));
    const QString path = x.m_filePath;
    EXPECT_EQ(x.m_warnings, QStringList({"Missing units for plot size- assuming 'acres'",
                                         "Stand name not entered- set to 'North.block'",
                                         "Stand description not entered- set to 'Imported from " + path + "'",
                                         "Plot size not specified- assume 1/100 acre plots"}));
    EXPECT_EQ(stand(0)->name, QStringLiteral("North.block"));
    EXPECT_EQ(stand(0)->plotSize, 0.01);

    // Labels that are absent keep what a new stand has: its name, and 0.01 in the file's unit.
    book.unit = QStringLiteral("hectares");
    book.stand = {{"Description", "d"}};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_warnings, QStringList());
    EXPECT_EQ(stand(0)->name, QStringLiteral("Stand 1"));
    EXPECT_NEAR(stand(0)->plotSize, CTAVRO3DataStructs::ConvertArea(0.01, "hectares", "acres"), 1e-12);
}

TEST_F(DataEntryExcel, MultipleStandsRowByRow)
{
    Book book;
    book.multiple = true;
    // The row limits of SETTINGS do not end the sheets.
    book.settingsExtra = {{"Max plot row count", "8"}, {"Max empty row count", "2"}};
    book.stand = {
        {"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"},
        {"1", "East", "first", "0.005", "2"},
        {"", "Lost", "", "", ""},                // no index
        {"", "", "", "", ""},                    // empty: skipped quietly
        {"2", "", "", "", "1"},
        {"x3", "Text index", "d", "0.01", ""},   // index 0
    };
    book.plots = {
        plotHeaders(true),
        {"1", "1", "ACRU", "1"},
        {"1", "2", "ACRU", "2"},
        {"1", "3", "ACRU", "3"},                 // more plots than specified
        {"7", "1", "QURU", "", "4"},             // a stand only the Plots sheet knows
        {"2", "1", "ACRU", "5"},
        {"", "", "", ""},
        {"", "", "", ""},
        {"2", "2", "ACRU", "6"},                 // after two empty rows: still read
        {"2", "3", "ACRU", "7"},                 // worksheet row 10: read as well
    };
    ASSERT_TRUE(import(book));
    const QString path = x.m_filePath;
    EXPECT_EQ(x.m_warnings,
              QStringList({"missing STAND index for stand 'Lost'-  all stands must have an integer index in the STAND "
                           "column, this stand will not be imported",
                           "Stand name for 2 not entered- using 'Stand 2'",
                           "Stand description for 'Stand 2' not entered- using 'Imported from " + path
                               + ", index= 2'",
                           "Plot size not specified for 'Stand 2' - assume 1/100 acre plots",
                           "Added 'Stand 7'- found in Plots table, assume plot size 1/100 acres",
                           "There were 1 addition plots found in the plot table for East than were specified in the "
                           "Stand table- additional plots where added.",
                           "There were 2 addition plots found in the plot table for Stand 2 than were specified in "
                           "the Stand table- additional plots where added."}));
    const CTAVRO3DataStructs* data = x.GetImportData();
    ASSERT_EQ(data->stands.size(), 4u);
    EXPECT_EQ(stand(0)->name, QStringLiteral("East"));
    EXPECT_EQ(stand(0)->plotSize, 0.005);
    EXPECT_EQ(stand(0)->plots.size(), 3u);
    EXPECT_EQ(Tallies(stand(1)), QStringLiteral("1: ACRU 5/0/0 \n2: ACRU 6/0/0 \n3: ACRU 7/0/0 "));
    EXPECT_EQ(stand(2)->name, QStringLiteral("Text index"));
    EXPECT_EQ(stand(3)->name, QStringLiteral("Stand 7"));
    EXPECT_EQ(stand(3)->description,
              QStringLiteral("Imported from ") + path + QStringLiteral(", found in Plots table, index= 7"));
    EXPECT_EQ(stand(3)->plotSize, 0.01);
    EXPECT_EQ(Tallies(stand(3)), QStringLiteral("1: QURU 0/4/0 "));
}

TEST_F(DataEntryExcel, EveryFilledRowIsReadWhateverTheSettingsLimits)
{
    // The limits the template writes into SETTINGS.
    const QList<QStringList> limits{
        {"Max stand row count", "10"}, {"Max plot row count", "1000"}, {"Max empty row count", "10"}};

    // One stand with 1,050 tally rows on 105 plots: every row counts.
    Book single;
    single.settingsExtra = limits;
    single.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.05"}, {"Plot count", "105"}};
    single.plots = {plotHeaders(false)};
    for (int i = 0; i < 1050; ++i)
        single.plots.append({QString::number(i / 10 + 1), "ACRU", "1"});
    ASSERT_TRUE(import(single));
    EXPECT_EQ(x.m_warnings, QStringList());
    ASSERT_EQ(stand(0)->plots.size(), 105u);
    EXPECT_EQ(stand(0)->plots.back()->observations.size(), 10u);

    // Twelve stands with 1,200 rows: the eleventh and twelfth keep their
    // name, description and plot size; more than ten empty rows in a row
    // end neither sheet.
    Book many;
    many.multiple = true;
    many.settingsExtra = limits;
    many.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"}};
    many.plots = {plotHeaders(true)};
    for (int s = 1; s <= 12; ++s) {
        if (s == 12)
            many.stand += QList<QStringList>(11, QStringList());
        many.stand.append({QString::number(s), QStringLiteral("Block %1").arg(s), "spring", "0.05", "10"});
        for (int i = 0; i < 100; ++i)
            many.plots.append({QString::number(s), QString::number(i / 10 + 1), "ACRU", "2"});
    }
    for (int i = 0; i < 15; ++i)
        many.plots.insert(600, QStringList());
    ASSERT_TRUE(import(many));
    EXPECT_EQ(x.m_warnings, QStringList());
    ASSERT_EQ(x.GetImportData()->stands.size(), 12u);
    for (size_t i : {size_t(10), size_t(11)}) {
        EXPECT_EQ(stand(i)->name, QStringLiteral("Block %1").arg(i + 1));
        EXPECT_EQ(stand(i)->description, QStringLiteral("spring"));
        EXPECT_EQ(stand(i)->plotSize, 0.05);
    }
    size_t rows = 0;
    for (const auto& st : x.GetImportData()->stands) {
        EXPECT_EQ(st->plots.size(), 10u) << st->name.toStdString();
        for (const auto& p : st->plots)
            rows += p->observations.size();
    }
    EXPECT_EQ(rows, 1200u);

    // A plot count above the plots found still adds empty plots, and says so.
    many.stand[1][4] = QStringLiteral("12");
    ASSERT_TRUE(import(many));
    EXPECT_EQ(x.m_warnings, QStringList({"The number of plots specified in the Stands table was 12, but the Plots "
                                         "table only included data for 10 plots- 2 additional empty plot(s) where "
                                         "added"}));
}

TEST_F(DataEntryExcel, NoStandsAnywhere)
{
    Book book;
    book.multiple = true;
    book.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"}};
    book.plots = {plotHeaders(true)};
    ASSERT_TRUE(import(book));
    EXPECT_EQ(x.m_warnings, QStringList({"No stand information found in the Stand table- stands will be added from "
                                         "entries in Plots table.",
                                         "No data was found in the file."}));
}

TEST_F(DataEntryExcel, WarningBoxListsTwentyFiveAndCountsTheRest)
{
    Book book;
    book.stand = {{"Stand name", "S"}, {"Description", "d"}, {"Plot size (acres)", "0.01"}};
    book.plots = {plotHeaders(false)};
    for (int i = 0; i < 30; ++i)
        book.plots.append({"1", QStringLiteral("NOPE%1").arg(i)});
    ASSERT_TRUE(import(book));
    ASSERT_EQ(x.m_warnings.size(), 30);
    const QString text = messages.shown.value(0).text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("WARNINGS: \n     - unknown species code 'NOPE0' in Plots table line 2")));
    EXPECT_EQ(text.count(QStringLiteral("     - ")), 25);
    EXPECT_TRUE(text.endsWith(QStringLiteral("NOPE24' in Plots table line 26- record ignored.\n... plus 5 more\n")));
}

TEST_F(DataEntryExcel, CountsInTheFileDoNotDecideHowMuchIsRead)
{
    // Counts at the top of the int range read the sheets as far as they go.
    Book book;
    book.multiple = true;
    book.settingsExtra = {{"Species count", "2147483647"},
                          {"Max stand row count", "2147483647"},
                          {"Max plot row count", "2147483647"},
                          {"Max empty row count", "2147483647"}};
    book.stand = {{"STAND", "Stand name", "Description", "Plot size (acres)", "Plot count"},
                  {"1", "A", "d", "0.01", ""}};
    book.plots = {plotHeaders(true), {"1", "1", "ACRU", "2147483647", "", "", "", "", "2147483647"}};
    book.plots[0].append(QStringLiteral("Germinants"));
    ASSERT_TRUE(import(book));
    EXPECT_EQ(Tallies(stand(0)), QStringLiteral("1: ACRU 2147483647/0/0 "));   // the sum saturates

    // A plot count beyond 1000 adds no empty plots; "999990" in a small
    // workbook once made 999,990 of them.
    for (const char* count : {"2000000000", "999990", "1001"}) {
        book.stand[1][4] = QString::fromLatin1(count);
        ASSERT_TRUE(import(book)) << count;
        EXPECT_EQ(stand(0)->plots.size(), 1u) << count;
        EXPECT_EQ(x.m_warnings,
                  QStringList({QStringLiteral("The number of plots specified in the Stands table for A was %1, more "
                                              "than the 1000 plots a stand may be given- no empty plots were added to "
                                              "the 1 plots of the Plots table")
                                   .arg(QLatin1String(count))}));
    }
    // Up to 1000 they are added.
    book.stand[1][4] = QStringLiteral("1000");
    ASSERT_TRUE(import(book));
    EXPECT_EQ(stand(0)->plots.size(), 1000u);

    // A plot count beyond the record budget fails the import as a whole.
    x.m_recordBudget = 500;
    messages.shown.clear();
    EXPECT_FALSE(import(book));
    EXPECT_EQ(x.GetImportData(), nullptr);
    EXPECT_TRUE(x.m_errorText.startsWith(QStringLiteral("The file holds more than 500 records")));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, x.m_errorText);

    // So do rows of real data beyond it, on any sheet.
    x.m_recordBudget = 20;
    book.stand[1][4].clear();
    for (int i = 0; i < 20; ++i)
        book.plots.append({"1", QString::number(i + 2), "ACRU", "1"});
    EXPECT_FALSE(import(book));
    EXPECT_EQ(x.GetImportData(), nullptr);
    book.plots.resize(15);
    EXPECT_TRUE(import(book));
    EXPECT_EQ(stand(0)->plots.size(), 14u);
}

TEST(DataEntryRules, NoSpeciesCodeAtAllIsWarned)
{
    DataPtr data(new CTAVRO3DataStructs);
    CTAVRO3DataStructs::LoadSpeciesList(data.get());
    QStringList warnings;
    dataentry::StandRead read(data.get(), QStringLiteral("f.xlsx"), false, dataentry::Wording::Workbook, &warnings, 10);
    read.SpeciesRow(QStringLiteral("ACRU"), QString(), 0);
    read.CheckSpeciesCodes();
    EXPECT_EQ(warnings, QStringList({"No species codes found (check SPECIES table)- assuming species codes will be ORVA "
                                     "PLANTS symbols."}));
    warnings.clear();
    read.SpeciesRow(QStringLiteral("ACRU"), QString(), 5);
    read.CheckSpeciesCodes();
    EXPECT_TRUE(warnings.isEmpty());
}
