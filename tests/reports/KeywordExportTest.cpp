#include "ReportFixture.h"

#include "grid/table/GridTable.h"
#include "platform/TextFile.h"
#include "reports/KeywordExport.h"
#include "reports/StandResultsTable.h"
#include "variants/VariantTable.h"

#include <gtest/gtest.h>

namespace {

class KeywordExport : public ReportDocument
{
protected:
    void SetUp() override
    {
        ReportDocument::SetUp();
        kenv.now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        kenv.programPath = "/opt/tavro3/tavro3";
        kenv.programVersion = "3.0.1.5";
        kenv.programFileTime = QDateTime(QDate(2024, 2, 1), QTime(8, 0));
    }

    const JYR_VariantStruct* Variant(const char* code) const
    {
        const JYR_VariantStruct* v = variants().variantsByCode.value(code);
        EXPECT_NE(v, nullptr) << code;
        return v;
    }
    static const JYR_VariantTable& variants()
    {
        static const JYR_VariantTable table;
        return table;
    }
    QString Text(TAVRO3_StandStruct* stand, const char* variant = "QV",
                 const QString& path = "/data/north.tavro3")
    {
        return GetKeywordFileText(stand, Variant(variant), path, kenv);
    }
    QStringList Lines(const QString& text) { return text.split(u'\n'); }

    KeywordFileEnvironment kenv;
};

// Direct matches, a group row resolved further, a species with no code.
TEST_F(KeywordExport, GoldenFile)
{
    ExpectGolden(Text(Stand(0)), "north_slope.kcp");
    // A western variant: species without a code get no keyword and "no match found".
    ExpectGolden(Text(Stand(0), "QA"), "north_slope_qa.kcp");
}

TEST_F(KeywordExport, EmptyWithoutStandKnowledgebaseOrVariant)
{
    EXPECT_EQ(GetKeywordFileText(nullptr, Variant("QV"), "", kenv), "");
    EXPECT_EQ(GetKeywordFileText(Stand(0), nullptr, "", kenv), "");
    Stand(0)->knowledgebase = nullptr;
    EXPECT_EQ(Text(Stand(0)), "");
}

// A description line "END" would end the comment block early.
TEST_F(KeywordExport, DescriptionsStayOnOneLine)
{
    Stand(0)->description = "Cut in 2023.\r\nEND\nNatural 1";
    Kb(0)->description = "Oak\nmaple";
    const QStringList lines = Lines(Text(Stand(0)));
    EXPECT_TRUE(lines.contains("Stand description: Cut in 2023.;  END;  Natural 1"));
    EXPECT_TRUE(lines.contains("Knowledgebase description: Oak;  maple"));
    EXPECT_EQ(lines.count("END"), 1);
}

// Names too (a line break brought in from a workbook cell), and the paths.
TEST_F(KeywordExport, NamesAndPathsStayOnOneLine)
{
    Stand(0)->name = "North\nEND\nNatural 1";
    Kb(0)->name = "Oak\r\nEND";
    const QString text = GetKeywordFileText(Stand(0), Variant("QV"), "/data/a\nEND/b.tavro3", kenv);
    const QStringList lines = Lines(text);
    EXPECT_TRUE(lines.contains("Stand: North;  END;  Natural 1")) << text.toStdString();
    EXPECT_TRUE(lines.contains("Knowledgebase: Oak;  END"));
    EXPECT_TRUE(lines.contains("TAVRO file: /data/a;  END/b.tavro3"));
    EXPECT_EQ(lines.count("END"), 1);
    EXPECT_EQ(lines.indexOf("END"), lines.indexOf("Compute            1") - 2);
}

// Characters the 8-bit file cannot hold are named, as the document's save names them.
TEST_F(KeywordExport, NamesTheFieldsThatLoseCharacters)
{
    QStringList lost{"stale"};
    GetKeywordFileText(Stand(0), Variant("QV"), "/data/north.tavro3", kenv, &lost);
    EXPECT_EQ(lost, QStringList());
    EXPECT_EQ(KeywordFileLostMessage(lost), "");

    Stand(0)->name = QString::fromUtf8("\u0141\u00f3d\u017a");  // "ó" has a byte, the others not
    Stand(0)->description = QString::fromUtf8("Fl\u00e4che \u20ac");  // all have a byte
    Kb(0)->description = QString::fromUtf8("\u68ee \U0001F332");
    const QString text =
        GetKeywordFileText(Stand(0), Variant("QV"), QString::fromUtf8("/data/\u68ee.tavro3"), kenv, &lost);
    EXPECT_EQ(lost, QStringList({"TAVRO file", "Stand name", "Knowledgebase description"}));
    int count = 0;
    TextFileBytes(text, &count);
    EXPECT_EQ(count, 1 + 2 + 3);  // the emoji is two 16-bit units
    EXPECT_EQ(KeywordFileLostMessage(lost),
              "The keyword component file was written, but some characters cannot be stored in "
              "it and were written as \"?\" in these fields:\n\n     - TAVRO file\n     - "
              "Stand name\n     - Knowledgebase description");
}

// A letter typed with a combining accent has a byte: the file holds it and
// nothing is reported lost.
TEST_F(KeywordExport, DecomposedAccentsKeepTheirByte)
{
    Stand(0)->name = QString::fromUtf16(u"Cafe\u0301");
    QStringList lost{"stale"};
    const QString text = GetKeywordFileText(Stand(0), Variant("QV"), "/data/north.tavro3", kenv, &lost);
    EXPECT_EQ(lost, QStringList());
    int count = 0;
    EXPECT_TRUE(TextFileBytes(text, &count).contains("\r\nStand: Caf\xE9\r\n"));
    EXPECT_EQ(count, 0);
}

TEST_F(KeywordExport, YearIsTheTallyDatesLastFourCharacters)
{
    const struct
    {
        const char* date;
        const char* line;
    } cases[] = {
        {"05/20/2024", "_Year = 2024"},
        {"5/2/1999", "_Year = 1999"},
        {"24", "_Year = 24"},
        {"", "_Year = "},
    };
    for (const auto& c : cases) {
        Stand(0)->tallyDate = c.date;
        EXPECT_TRUE(Lines(Text(Stand(0))).contains(c.line)) << c.date;
    }
}

TEST_F(KeywordExport, UnsavedDocumentHasNoFileLine)
{
    EXPECT_TRUE(Text(Stand(0)).contains("\nTAVRO file: /data/north.tavro3\n"));
    EXPECT_FALSE(Text(Stand(0), "QV", "").contains("TAVRO file:"));
}

// A stand without tallies: only the TOTALS row, no inexact list, no Natural line.
TEST_F(KeywordExport, StandWithoutTallies)
{
    for (auto& plot : Stand(1)->plots)
        while (!plot->observations.empty())
            CTAVRO3DataStructs::DeleteObservation(plot->observations.back().get(), true);
    const QString text = Text(Stand(1));
    EXPECT_TRUE(text.contains("+-------+------+--------+----------+----------+----+-------+\n"
                              "|TOTALS |      |        |         1|      0.00|0.00|   0.00|\n"));
    EXPECT_FALSE(text.contains("did not have exact matches"));
    EXPECT_TRUE(text.contains("Parms(All, 0., 0., 0., 999.)\nEnd\nEndif\n"));
}

TEST_F(KeywordExport, VariantSpeciesCodes)
{
    const struct
    {
        const char* symbol;
        const char* variant;
        const char* code;
    } cases[] = {
        {"ACRU", "QV", "RM"},   // the variant's own species
        {"HAVI4", "QV", "OT"},  // through the crosswalk's generic row
        {"QURU", "QA", ""},     // no row, no genus, no generic species
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetVariantSpeciesCode(Sp(c.symbol), Variant(c.variant)), c.code) << c.symbol;
    EXPECT_EQ(GetVariantSpeciesCode(nullptr, Variant("QV")), "");
    EXPECT_EQ(GetVariantSpeciesCode(Sp("ACRU"), nullptr), "");
}

// The results tab and the keyword file share the table; all shares 0 when nothing grows.
TEST_F(KeywordExport, ResultsTableWithoutStemsHasZeroPercents)
{
    Stand(0)->knowledgebase = nullptr;  // the run keeps the tallies, adds no stems
    CTAVRO3DataStructs::RunStand(Stand(0));
    CGridTable grid;
    const int totals = FillStandResultsTable(&grid, Stand(0), "TPA", nullptr);
    ASSERT_GT(totals, 1);
    EXPECT_EQ(grid.GetItemText(0, 3), "TPA");
    for (int row = 1; row <= totals; ++row)
        EXPECT_EQ(grid.GetItemText(row, 4), "0.00") << row;
    EXPECT_EQ(grid.GetItemText(totals, 1), "3");
}

}  // namespace
