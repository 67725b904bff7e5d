// Every kind of cell a spreadsheet program or a database stores, in every
// kind of column of the data-entry files, through both readers: each is read
// as the spreadsheet shows it, or warned naming sheet or table, line, column
// and value with what it is read as. The files are written by
// tests/data/dataentry/make_fixtures.py, which says where each case stands.

#include "DataEntryFixture.h"

#include "exchange/dataentry/ExcelAccessStand.h"
#include "model/CellValue.h"
#include "model/PlotSize.h"
#include "platform/Messages.h"

#include "TestUtil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The kinds of column, each with its own rule for a cell that does not fit. Name and PlotSize
// belong to the Stand sheet or table, the others to Plots; lineWarnings picks the table from this
// and reading picks where in the imported data to look. A new value needs a branch in both.
enum class Column { Name, PlotSize, Count, Dbhs, Plot };

// One cell of a fixture file with what its import must give. The cell itself is not here: column
// and line say where it stands, so the case tables and the fixture files have to be changed
// together.
struct Case
{
    // Used only to label a failure; no check depends on it.
    const char* kind;  // the cell as stored
    Column column;
    // Counted as the warnings count it. A workbook's first data line is 2, below the header, while
    // a database's first record is 1. Stand and Plots number their lines separately, so the same
    // line can occur once for each.
    int line;
    // The warnings the reader gives on this line of this table, in order.
    std::vector<const char*> warnings;
    // What the value reads as: the stand's name or plot size, the tally row,
    // or "ignored" / "read" for a Plots row by its PLOT.
    const char* reading;
};

// Imports a whole fixture file once, then goes through its cases against that single result.
// importFixture has to succeed before named, reading or check is used, because they follow the
// import data without testing it for null.
class DataEntryConversion : public ::testing::Test
{
protected:
    // Imports a copy in the temporary directory, so nothing done to the opened file can reach the
    // shared test data. The type is passed separately because the importer takes it from
    // m_fileType, which has to be set before ImportFile.
    bool importFixture(const char* name, const char* type)
    {
        x.m_filePath = dir.filePath(QLatin1String(name));
        // QFile::copy refuses to overwrite, which is no hindrance here because each test starts
        // with its own empty directory. A failed copy is reported, and the import is still
        // attempted.
        EXPECT_TRUE(QFile::copy(TestDataPath(QStringLiteral("dataentry/") + QLatin1String(name)), x.m_filePath));
        x.m_fileType = QLatin1String(type);
        return x.ImportFile();
    }

    // Returns the first stand of that name, or null if there is none. The stand still belongs to
    // the import data, so the pointer must not be kept past another import.
    const TAVRO3_StandStruct* named(const QString& name) const
    {
        for (const auto& s : x.GetImportData()->stands)
            if (s->name == name)
                return s.get();
        return nullptr;
    }

    // Turns what was imported for a case into the same short text as Case::reading. Where the
    // expected stand or plot is absent it returns words such as "no stand", so a wrong import
    // shows as a readable mismatch instead of a crash.
    QString reading(const Case& c) const
    {
        const CTAVRO3DataStructs* data = x.GetImportData();
        switch (c.column) {
        case Column::Name:
        case Column::PlotSize: {
            // Stand lines from 2 (workbook) or 1 (database) make the stands in order.
            const size_t i = size_t(c.line - m_firstLine);
            const TAVRO3_StandStruct* s = i < data->stands.size() ? data->stands[i].get() : nullptr;
            if (!s)
                return QStringLiteral("no stand");
            // The plot size is the one left after fitting to the allowed range, not the cell's
            // value: 1E+15 reads as 0.01, and 1E-11 as 0.00333333333333333, which is 1/300.
            return c.column == Column::Name ? s->name : ShortNumberText(s->plotSize);
        }
        case Column::Count:
        case Column::Dbhs: {
            // Stand 1 holds a plot for each line, in order.
            const TAVRO3_StandStruct* s = named(QStringLiteral("Stand 1"));
            // Going by position works because a bad count or diameter is read as 0, a corrected
            // value or an empty cell, and its row still makes a plot. Each of these plots is
            // expected to hold one observation, so only the first is looked at.
            const size_t i = size_t(c.line - m_firstLine);
            if (!s || i >= s->plots.size() || s->plots[i]->observations.empty())
                return QStringLiteral("no plot");
            const TAVRO3_ObsStruct* o = s->plots[i]->observations[0].get();
            // The space before the diameters is always written, which is why expected texts
            // without any, such as "3/0/0 ", end in a space. In the Dbhs cases the small seedling
            // count is 1, so they begin "1/0/0".
            return QStringLiteral("%1/%2/%3 %4").arg(o->smSeed).arg(o->mdSeed).arg(o->lgSeed).arg(
                GetSproutDbhText(o));
        }
        case Column::Plot: {
            // Stand 2's rows: small seedlings = the line.
            if (const TAVRO3_StandStruct* s = named(QStringLiteral("Stand 2")))
                for (const auto& p : s->plots)
                    for (const auto& o : p->observations)
                        if (o->smSeed == c.line)
                            return QStringLiteral("read");
            // Also the answer when Stand 2 itself is absent, in which case the "read" cases fail.
            return QStringLiteral("ignored");
        }
        }
        // Each enumerator returns inside the switch; this gives the function a result for a value
        // outside them.
        return QString();
    }

    QStringList lineWarnings(const Case& c, const QString& table) const
    {
        const bool stand = c.column == Column::Name || c.column == Column::PlotSize;
        const QString name = stand ? QStringLiteral("Stand") : QStringLiteral("Plots");
        QStringList out;
        for (const ReadProblem& w : x.m_problems.warnings)
            if (w.line == c.line && (w.text.startsWith(name + u' ' + table + u' ')
                                     || w.text.contains(QStringLiteral(" of the ") + name + u' ' + table)))
                out.append(w.text);
        return out;
    }

    // Compares both the warnings and the reading of every case. The table word is "sheet" or
    // "table", as the reader's warnings say it. EXPECT is used throughout, so one wrong cell does
    // not hide the cases after it.
    void check(const std::vector<Case>& cases, const QString& table)
    {
        for (const Case& c : cases) {
            QStringList expected;
            for (const char* w : c.warnings)
                expected.append(QString::fromUtf8(w));
            // The whole list is compared, so an extra, missing or reordered warning fails. A PLOT
            // of 2.5 must first be reported as not a whole number and then as a missing index.
            EXPECT_EQ(lineWarnings(c, table), expected) << c.kind << " line " << c.line;
            EXPECT_EQ(reading(c), QString::fromUtf8(c.reading)) << c.kind << " line " << c.line;
        }
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    DataPtr doc{CTAVRO3DataStructs::Create()};
    // Holds the import result that the helpers above read. It stands after doc because it keeps a
    // raw pointer to the document, and members are destroyed in reverse order.
    CExcelAccessStand x;
    // The line number of the first data row, subtracted from a case's line to get an index from 0.
    // It must fit the file just imported: with 2 for a database, every stand and plot would be
    // looked up one place too early.
    int m_firstLine = 2;

    void SetUp() override { x.m_pDocData = doc.get(); }
};

using C = Column;

// The workbook: the cell kinds in the order the script writes them.
const std::vector<Case> kWorkbookCases = {
    // Stand name (text): as the spreadsheet shows the cell.
    {"number", C::Name, 2, {}, "3"},
    {"fraction", C::Name, 3, {}, "2.5"},
    {"percent", C::Name, 4, {}, "0.5"},
    {"tiny", C::Name, 5, {}, "1E-11"},
    {"huge", C::Name, 6, {}, "1E+15"},
    {"negative", C::Name, 7, {}, "-3"},
    {"shared string", C::Name, 8, {}, "3"},
    {"inline string", C::Name, 9, {}, "3"},
    {"text after a number", C::Name, 10, {}, "3abc"},
    {"boolean", C::Name, 11, {}, "TRUE"},
    {"formula TRUE()", C::Name, 12, {}, "TRUE"},
    {"formula ISNUMBER(1)", C::Name, 13, {}, "TRUE"},
    {"error", C::Name, 14, {}, "#N/A"},
    {"date", C::Name, 15, {}, "5/1/2024"},
    {"formula with its value", C::Name, 16, {}, "3"},
    {"formula without a value", C::Name, 17,
     {"The cell B17 of the Stand sheet holds a formula without a stored result- it reads as empty. The workbook must "
      "first be opened and saved in a spreadsheet program."},
     "Stand 117"},
    {"empty", C::Name, 18, {}, "Stand 118"},
    // Plot size in acres: taken into 1/300 to 1/100 acre.
    {"number", C::PlotSize, 19, {}, "0.005"},
    {"fraction", C::PlotSize, 20, {}, "0.0075"},
    {"percent", C::PlotSize, 21, {}, "0.01"},
    {"tiny", C::PlotSize, 22, {}, "0.00333333333333333"},
    {"huge", C::PlotSize, 23, {}, "0.01"},
    {"negative", C::PlotSize, 24,
     {"Stand sheet line #24: the value '-0.0075' in the column 'Plot size (acres)' is negative- read as an empty "
      "cell"},
     "0.01"},
    {"shared string", C::PlotSize, 25, {}, "0.005"},
    {"inline string", C::PlotSize, 26, {}, "0.005"},
    {"text after a number", C::PlotSize, 27,
     {"Stand sheet line #27: the value '0.005abc' in the column 'Plot size (acres)' is not a number with a decimal "
      "point- read as 0.005"},
     "0.005"},
    {"boolean", C::PlotSize, 28,
     {"Stand sheet line #28: the value 'TRUE' in the column 'Plot size (acres)' is TRUE or FALSE, not a number- read "
      "as an empty cell"},
     "0.01"},
    {"formula TRUE()", C::PlotSize, 29,
     {"Stand sheet line #29: the value 'TRUE' in the column 'Plot size (acres)' is TRUE or FALSE, not a number- read "
      "as an empty cell"},
     "0.01"},
    {"formula ISNUMBER(1)", C::PlotSize, 30,
     {"Stand sheet line #30: the value 'TRUE' in the column 'Plot size (acres)' is TRUE or FALSE, not a number- read "
      "as an empty cell"},
     "0.01"},
    {"error", C::PlotSize, 31,
     {"Stand sheet line #31: the value '#N/A' in the column 'Plot size (acres)' is an error value, not a number- "
      "read as an empty cell"},
     "0.01"},
    {"date", C::PlotSize, 32,
     {"Stand sheet line #32: the value '5/1/2024' in the column 'Plot size (acres)' is a date, not a number- read as "
      "an empty cell"},
     "0.01"},
    {"formula with its value", C::PlotSize, 33, {}, "0.005"},
    {"formula without a value", C::PlotSize, 34,
     {"The cell D34 of the Stand sheet holds a formula without a stored result- it reads as empty. The workbook must "
      "first be opened and saved in a spreadsheet program."},
     "0.01"},
    {"empty", C::PlotSize, 35, {}, "0.01"},
    // Small seedling counts.
    {"number", C::Count, 2, {}, "3/0/0 "},
    {"fraction", C::Count, 3,
     {"Plots sheet line #3: the value '2.7' in the column 'Small seedling' is not a whole number- read as an empty "
      "cell"},
     "0/0/0 "},
    {"percent", C::Count, 4,
     {"Plots sheet line #4: the value '0.5' in the column 'Small seedling' is not a whole number- read as an empty "
      "cell"},
     "0/0/0 "},
    {"tiny", C::Count, 5,
     {"Plots sheet line #5: the value '1E-11' in the column 'Small seedling' is not a whole number- read as an empty "
      "cell"},
     "0/0/0 "},
    {"huge", C::Count, 6,
     {"Plots sheet line #6: the value '1E+15' in the column 'Small seedling' is not a count (0 to 2147483647)- read "
      "as an empty cell"},
     "0/0/0 "},
    {"negative", C::Count, 7,
     {"Plots sheet line #7: the value '-3' in the column 'Small seedling' is negative- read as 0"}, "0/0/0 "},
    {"shared string", C::Count, 8, {}, "3/0/0 "},
    {"inline string", C::Count, 9, {}, "3/0/0 "},
    {"text after a number", C::Count, 10,
     {"Plots sheet line #10: the value '3abc' in the column 'Small seedling' is not a whole number- read as 3"},
     "3/0/0 "},
    {"boolean", C::Count, 11,
     {"Plots sheet line #11: the value 'TRUE' in the column 'Small seedling' is TRUE or FALSE, not a number- read as "
      "an empty cell"},
     "0/0/0 "},
    {"formula TRUE()", C::Count, 12,
     {"Plots sheet line #12: the value 'TRUE' in the column 'Small seedling' is TRUE or FALSE, not a number- read as "
      "an empty cell"},
     "0/0/0 "},
    {"formula ISNUMBER(1)", C::Count, 13,
     {"Plots sheet line #13: the value 'TRUE' in the column 'Small seedling' is TRUE or FALSE, not a number- read as "
      "an empty cell"},
     "0/0/0 "},
    {"error", C::Count, 14,
     {"Plots sheet line #14: the value '#N/A' in the column 'Small seedling' is an error value, not a number- read "
      "as an empty cell"},
     "0/0/0 "},
    {"date", C::Count, 15,
     {"Plots sheet line #15: the value '5/1/2024' in the column 'Small seedling' is a date, not a number- read as an "
      "empty cell"},
     "0/0/0 "},
    {"formula with its value", C::Count, 16, {}, "3/0/0 "},
    {"formula without a value", C::Count, 17,
     {"The cell D17 of the Plots sheet holds a formula without a stored result- it reads as empty. The workbook must "
      "first be opened and saved in a spreadsheet program."},
     "0/0/0 "},
    {"empty", C::Count, 18, {}, "0/0/0 "},
    // Sprout DBHs.
    {"number", C::Dbhs, 19, {}, "1/0/0 6"},
    {"fraction", C::Dbhs, 20, {}, "1/0/0 4.5"},
    {"percent", C::Dbhs, 21, {}, "1/0/0 0.5"},
    {"tiny", C::Dbhs, 22, {}, "1/0/0 0"},   // a list shows its decimals
    {"huge", C::Dbhs, 23,
     {"Plots sheet line #23: the value '1E+15' in the column 'Sprout DBHs' is not a diameter (0 to 1000 inches)- "
      "read as an empty cell"},
     "1/0/0 "},
    {"negative", C::Dbhs, 24,
     {"Plots sheet line #24: the value '-4.5' in the column 'Sprout DBHs' is negative- read as 4.5"}, "1/0/0 4.5"},
    {"shared string", C::Dbhs, 25, {}, "1/0/0 6"},
    {"inline string", C::Dbhs, 26, {}, "1/0/0 6"},
    {"text after a number", C::Dbhs, 27,
     {"Plots sheet line #27: the value '6abc' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as 6"},
     "1/0/0 6"},
    {"boolean", C::Dbhs, 28,
     {"Plots sheet line #28: the value 'TRUE' in the column 'Sprout DBHs' is TRUE or FALSE, not a number- read as an "
      "empty cell"},
     "1/0/0 "},
    {"formula TRUE()", C::Dbhs, 29,
     {"Plots sheet line #29: the value 'TRUE' in the column 'Sprout DBHs' is TRUE or FALSE, not a number- read as an "
      "empty cell"},
     "1/0/0 "},
    {"formula ISNUMBER(1)", C::Dbhs, 30,
     {"Plots sheet line #30: the value 'TRUE' in the column 'Sprout DBHs' is TRUE or FALSE, not a number- read as an "
      "empty cell"},
     "1/0/0 "},
    {"error", C::Dbhs, 31,
     {"Plots sheet line #31: the value '#N/A' in the column 'Sprout DBHs' is an error value, not a number- read as "
      "an empty cell"},
     "1/0/0 "},
    {"date", C::Dbhs, 32,
     {"Plots sheet line #32: the value '5/1/2024' in the column 'Sprout DBHs' is a date, not a number- read as an "
      "empty cell"},
     "1/0/0 "},
    {"formula with its value", C::Dbhs, 33, {}, "1/0/0 6"},
    {"formula without a value", C::Dbhs, 34,
     {"The cell G34 of the Plots sheet holds a formula without a stored result- it reads as empty. The workbook must "
      "first be opened and saved in a spreadsheet program."},
     "1/0/0 "},
    {"empty", C::Dbhs, 35, {}, "1/0/0 "},
    // PLOT: a row whose PLOT reads as empty is ignored.
    {"number", C::Plot, 36, {}, "read"},
    {"fraction", C::Plot, 37,
     {"Plots sheet line #37: the value '2.5' in the column 'PLOT' is not a whole number- read as an empty cell",
      "Plots sheet line #37: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"percent", C::Plot, 38,
     {"Plots sheet line #38: the value '0.5' in the column 'PLOT' is not a whole number- read as an empty cell",
      "Plots sheet line #38: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"tiny", C::Plot, 39,
     {"Plots sheet line #39: the value '1E-11' in the column 'PLOT' is not a whole number- read as an empty cell",
      "Plots sheet line #39: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"huge", C::Plot, 40,
     {"Plots sheet line #40: the value '1E+15' in the column 'PLOT' is not an index (-2147483648 to 2147483647)- "
      "read as an empty cell",
      "Plots sheet line #40: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"negative", C::Plot, 41, {}, "read"},
    {"shared string", C::Plot, 42, {}, "read"},
    {"inline string", C::Plot, 43, {}, "read"},
    {"text after a number", C::Plot, 44,
     {"Plots sheet line #44: the value '7abc' in the column 'PLOT' is not a whole number- read as 7"}, "read"},
    {"boolean", C::Plot, 45,
     {"Plots sheet line #45: the value 'TRUE' in the column 'PLOT' is TRUE or FALSE, not a number- read as an empty "
      "cell",
      "Plots sheet line #45: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"formula TRUE()", C::Plot, 46,
     {"Plots sheet line #46: the value 'TRUE' in the column 'PLOT' is TRUE or FALSE, not a number- read as an empty "
      "cell",
      "Plots sheet line #46: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"formula ISNUMBER(1)", C::Plot, 47,
     {"Plots sheet line #47: the value 'TRUE' in the column 'PLOT' is TRUE or FALSE, not a number- read as an empty "
      "cell",
      "Plots sheet line #47: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"error", C::Plot, 48,
     {"Plots sheet line #48: the value '#N/A' in the column 'PLOT' is an error value, not a number- read as an empty "
      "cell",
      "Plots sheet line #48: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"date", C::Plot, 49,
     {"Plots sheet line #49: the value '5/1/2024' in the column 'PLOT' is a date, not a number- read as an empty cell",
      "Plots sheet line #49: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"formula with its value", C::Plot, 50, {}, "read"},
    {"formula without a value", C::Plot, 51,
     {"The cell B51 of the Plots sheet holds a formula without a stored result- it reads as empty. The workbook must "
      "first be opened and saved in a spreadsheet program.",
      "Plots sheet line #51: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"empty", C::Plot, 52, {"Plots sheet line #52: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
};

// The database: NULL, INTEGER, REAL, TEXT and BLOB as SQLite stores them in
// the column (its type converts '3' to 3 and 2.5 to '2.5' in a text column).
const std::vector<Case> kDatabaseCases = {
    // Stand name (TEXT).
    {"NULL", C::Name, 1, {}, "Stand 101"},
    {"3", C::Name, 2, {}, "3"},
    {"2.5", C::Name, 3, {}, "2.5"},
    {"1e-11", C::Name, 4, {}, "1.0e-11"},
    {"1e15", C::Name, 5, {}, "1.0e+15"},
    {"-3", C::Name, 6, {}, "-3"},
    {"'3'", C::Name, 7, {}, "3"},
    {"'3abc'", C::Name, 8, {}, "3abc"},
    {"'TRUE'", C::Name, 9, {}, "TRUE"},
    {"X'01'", C::Name, 10, {}, "\x01"},
    // Plot size (DOUBLE).
    {"NULL", C::PlotSize, 11, {}, "0.01"},
    {"0.005", C::PlotSize, 12, {}, "0.005"},
    {"0.0075", C::PlotSize, 13, {}, "0.0075"},
    {"1e-11", C::PlotSize, 14, {}, "0.00333333333333333"},
    {"1e15", C::PlotSize, 15, {}, "0.01"},
    {"-0.0075", C::PlotSize, 16,
     {"Stand table line #16: the value '-0.0075' in the column 'Plot size (acres)' is negative- read as an empty "
      "cell"},
     "0.01"},
    {"'0.005'", C::PlotSize, 17, {}, "0.005"},
    {"'0.005abc'", C::PlotSize, 18,
     {"Stand table line #18: the value '0.005abc' in the column 'Plot size (acres)' is not a number with a decimal "
      "point- read as 0.005"},
     "0.005"},
    {"'TRUE'", C::PlotSize, 19,
     {"Stand table line #19: the value 'TRUE' in the column 'Plot size (acres)' is not a number with a decimal "
      "point- read as an empty cell"},
     "0.01"},
    {"X'01'", C::PlotSize, 20,
     {"Stand table line #20: the value '(binary data)' in the column 'Plot size (acres)' is an error value, not a "
      "number- read as an empty cell"},
     "0.01"},
    // Small seedling (INTEGER).
    {"NULL", C::Count, 1, {}, "0/0/0 "},
    {"3", C::Count, 2, {}, "3/0/0 "},
    {"2.7", C::Count, 3,
     {"Plots table line #3: the value '2.7' in the column 'Small seedling' is not a whole number- read as an empty "
      "cell"},
     "0/0/0 "},
    {"1e-11", C::Count, 4,
     {"Plots table line #4: the value '1e-11' in the column 'Small seedling' is not a whole number- read as an empty "
      "cell"},
     "0/0/0 "},
    {"1e15", C::Count, 5,
     {"Plots table line #5: the value '1e+15' in the column 'Small seedling' is not a count (0 to 2147483647)- read "
      "as an empty cell"},
     "0/0/0 "},
    {"-3", C::Count, 6, {"Plots table line #6: the value '-3' in the column 'Small seedling' is negative- read as 0"},
     "0/0/0 "},
    {"'3'", C::Count, 7, {}, "3/0/0 "},
    {"'3abc'", C::Count, 8,
     {"Plots table line #8: the value '3abc' in the column 'Small seedling' is not a whole number- read as 3"},
     "3/0/0 "},
    {"'TRUE'", C::Count, 9,
     {"Plots table line #9: the value 'TRUE' in the column 'Small seedling' is not a whole number- read as 0"},
     "0/0/0 "},
    {"X'01'", C::Count, 10,
     {"Plots table line #10: the value '(binary data)' in the column 'Small seedling' is an error value, not a "
      "number- read as an empty cell"},
     "0/0/0 "},
    // Sprout DBHs (TEXT).
    {"NULL", C::Dbhs, 11, {}, "1/0/0 "},
    {"6", C::Dbhs, 12, {}, "1/0/0 6"},
    {"4.5", C::Dbhs, 13, {}, "1/0/0 4.5"},
    {"1e-11", C::Dbhs, 14,
     {"Plots table line #14: the value '1.0e-11' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as 1, 11"},
     "1/0/0 1, 11"},
    {"1e15", C::Dbhs, 15,
     {"Plots table line #15: the value '1.0e+15' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as 1, 15"},
     "1/0/0 1, 15"},
    {"-4.5", C::Dbhs, 16, {"Plots table line #16: the value '-4.5' in the column 'Sprout DBHs' is negative- read as 4.5"},
     "1/0/0 4.5"},
    {"'6'", C::Dbhs, 17, {}, "1/0/0 6"},
    {"'6abc'", C::Dbhs, 18,
     {"Plots table line #18: the value '6abc' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as 6"},
     "1/0/0 6"},
    {"'TRUE'", C::Dbhs, 19,
     {"Plots table line #19: the value 'TRUE' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as an empty cell"},
     "1/0/0 "},
    {"X'01'", C::Dbhs, 20,
     {"Plots table line #20: the value '\x01' in the column 'Sprout DBHs' is not a list of numbers with decimal "
      "points- read as an empty cell"},
     "1/0/0 "},
    // PLOT (INTEGER).
    {"NULL", C::Plot, 21, {"Plots table line #21: Missing or invalid PLOT index- record will be ignored"}, "ignored"},
    {"7", C::Plot, 22, {}, "read"},
    {"2.5", C::Plot, 23,
     {"Plots table line #23: the value '2.5' in the column 'PLOT' is not a whole number- read as an empty cell",
      "Plots table line #23: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"1e-11", C::Plot, 24,
     {"Plots table line #24: the value '1e-11' in the column 'PLOT' is not a whole number- read as an empty cell",
      "Plots table line #24: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"1e15", C::Plot, 25,
     {"Plots table line #25: the value '1e+15' in the column 'PLOT' is not an index (-2147483648 to 2147483647)- "
      "read as an empty cell",
      "Plots table line #25: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
    {"-7", C::Plot, 26, {}, "read"},
    {"'7'", C::Plot, 27, {}, "read"},
    {"'7abc'", C::Plot, 28, {"Plots table line #28: the value '7abc' in the column 'PLOT' is not a whole number- read as 7"},
     "read"},
    {"'TRUE'", C::Plot, 29, {"Plots table line #29: the value 'TRUE' in the column 'PLOT' is not a whole number- read as 0"},
     "read"},
    {"X'01'", C::Plot, 30,
     {"Plots table line #30: the value '(binary data)' in the column 'PLOT' is an error value, not a number- read as "
      "an empty cell",
      "Plots table line #30: Missing or invalid PLOT index- record will be ignored"},
     "ignored"},
};

}  // namespace

TEST_F(DataEntryConversion, EveryCellKindInEveryColumnKindOfAWorkbook)
{
    // ASSERT, because without import data the checks below would follow a null pointer. Many cells
    // in the file are unusable, yet the import as a whole must succeed: a bad cell costs a warning
    // and at most its own row.
    ASSERT_TRUE(importFixture("conversion.xlsx", "xlsx")) << x.ErrorText().toStdString();
    m_firstLine = 2;
    // Typed cells let the workbook reader tell a number from a date, a boolean or an error value,
    // so these are refused by kind. Text holding a number is still accepted: "3abc" in a count
    // column reads as 3 with a warning, while the number 2.7 reads as empty and is not cut down to
    // 2.
    check(kWorkbookCases, QStringLiteral("sheet"));
}

TEST_F(DataEntryConversion, EveryStorageClassInEveryColumnKindOfADatabase)
{
    ASSERT_TRUE(importFixture("conversion.sqlite", "sqlite")) << x.ErrorText().toStdString();
    m_firstLine = 1;
    // Results differ from the workbook where SQLite's column type has already converted the value.
    // In the text column for diameters 1e-11 is stored as '1.0e-11', which reads as the two
    // diameters 1 and 11, while the workbook's number cell reads as one tiny diameter shown as 0.
    // Likewise 'TRUE' is plain text here: a count or PLOT reads it as 0, where a workbook's
    // boolean reads as empty.
    check(kDatabaseCases, QStringLiteral("table"));
}

// A plot size far out of range is named short in its warning.
TEST_F(DataEntryConversion, PlotSizesOutOfRangeAreWarnedInAShortForm)
{
    ASSERT_TRUE(importFixture("conversion.xlsx", "xlsx")) << x.ErrorText().toStdString();
    const QStringList texts = x.m_problems.warnings.texts();
    // Searches all warnings for the complete sentence, since its position among them does not
    // matter here. The joined texts are printed on failure to show what was given instead.
    EXPECT_TRUE(texts.contains(QStringLiteral("The plot size for stand: 'S23' (1e+15) is greater than the TAVRO "
                                              "standard plot size of 1/100.  The plot size will be set to 1/100 "
                                              "acres.")))
        << texts.join(u'\n').toStdString();
    // With six decimals this size would appear as 0.000000, which tells the user nothing about the
    // value in the cell.
    EXPECT_TRUE(texts.contains(QStringLiteral("The plot size for stand: 'S22' (1e-11) is less than the TAVRO minimum "
                                              "plot size of 1/300.  The plot size will be set to 1/300 acres.")));
    // Calls the wording function directly with a size close to the largest a double can hold.
    // Written out in full it would have 309 digits before the decimal point.
    EXPECT_EQ(PlotSizeFitWarning(QStringLiteral("S"), 1e308, PlotSizeFit::TooLarge),
              QStringLiteral("The plot size for stand: 'S' (1e+308) is greater than the TAVRO standard plot size of "
                             "1/100.  The plot size will be set to 1/100 acres."));
    // Sizes of the usual range keep their six decimals.
    EXPECT_TRUE(PlotSizeFitWarning(QStringLiteral("S"), 0.05, PlotSizeFit::TooLarge).contains(u"(0.050000)"));
}
