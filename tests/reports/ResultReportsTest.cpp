/*
 * Renders the stand treatment, summary and plot detail pages from the fixture's stands and checks
 * them as whole golden pages or by telling pieces of HTML. The summary and plot detail pages
 * depend on a run of the stand, which leaves its results in the stand itself, so several tests
 * alter the stand in place and render it again. The last test works on a bare report grid and
 * checks the order its two sorts give.
 */
#include "model/CcfTables.h"
#include "ReportFixture.h"

#include "reports/ReportGrid.h"
#include "reports/ResultReports.h"
#include "reports/StandRunMemo.h"

#include <gtest/gtest.h>

using ResultReports = ReportDocument;

TEST_F(ResultReports, GoldenPages)
{
    ExpectGolden(HtmlStandTreatments(Stand(0), true, env), "stand_treatments.html");
    ExpectGolden(HtmlStandSummary(Stand(0), env), "stand_summary.html");
    ExpectGolden(HtmlPlotDetails(Stand(0), env), "plot_details.html");
    // No variant, a plot larger than the standard, no treatments.
    ExpectGolden(HtmlStandSummary(Stand(1), env), "stand_summary_no_variant.html");
}

// While a memo lives the stand runs once: a later page reads the first run's
// results (here cleared to tell), and runs again once the memo is gone.
TEST_F(ResultReports, StandRunsOnceWhileAMemoLives)
{
    // Made with no memo alive, this page is the reference for the comparisons below and shows that
    // a run fills the results.
    const QString page = HtmlStandSummary(Stand(0), env);
    ASSERT_FALSE(Stand(0)->results.empty());
    {
        const StandRunMemo runs;
        EXPECT_EQ(HtmlStandSummary(Stand(0), env), page);
        // Emptying both containers behind the memo's back makes a skipped run visible: a new run
        // would fill them and give the reference page again.
        Stand(0)->results.clear();
        Stand(0)->resultsBySpecies.clear();
        {
            // A nested memo shares the outer one and leaves it live.
            const StandRunMemo inner;
            // Success is reported from the remembered run, although the results are empty by now.
            EXPECT_TRUE(RunStandForReport(Stand(0)));
        }
        EXPECT_NE(HtmlStandSummary(Stand(0), env), page);
        EXPECT_TRUE(Stand(0)->results.empty());
    }
    EXPECT_EQ(HtmlStandSummary(Stand(0), env), page);
    EXPECT_FALSE(Stand(0)->results.empty());
}

TEST_F(ResultReports, NullStandAndStandWithoutKnowledgebase)
{
    EXPECT_EQ(HtmlStandTreatments(nullptr, true, env), "");
    EXPECT_EQ(HtmlStandSummary(nullptr, env), "");
    EXPECT_EQ(HtmlPlotDetails(nullptr, env), "");
    // Only the two pages that need a run stop at the message; the treatment page still lists its
    // counts.
    Stand(0)->knowledgebase = nullptr;
    const QString unassigned = "<P>The stand has not been assigned to a knowledgebase</P>\n";
    EXPECT_EQ(HtmlStandSummary(Stand(0), env), unassigned);
    EXPECT_EQ(HtmlPlotDetails(Stand(0), env), unassigned);
    EXPECT_TRUE(HtmlStandTreatments(Stand(0), false, env).contains("Pre-Treatment counts"));
}

// A stand without a variant is listed with an empty variant name; nothing is read through null.
TEST_F(ResultReports, StandWithoutVariantHasAnEmptyVariantName)
{
    // Guards the premise: with a variant set, the check below would not exercise the null case.
    ASSERT_EQ(Stand(1)->ccfVariant, nullptr);
    for (const QString& page : {HtmlStandSummary(Stand(1), env), HtmlPlotDetails(Stand(1), env)})
        EXPECT_TRUE(page.startsWith("<UL>\n     <LI>Knowledgebase: <B>Upland oak</B></LI>\n"
                                    "     <LI>JYR variant: <B></B></LI>\n</UL>\n"));
}

TEST_F(ResultReports, FragmentsHaveNoPageFrame)
{
    for (const QString& page : {HtmlStandTreatments(Stand(0), false, env),
                                HtmlStandSummary(Stand(0), env), HtmlPlotDetails(Stand(0), env)}) {
        EXPECT_FALSE(page.contains("<HTML>"));
        EXPECT_FALSE(page.contains("<H1>"));
    }
}

TEST_F(ResultReports, StandWithoutTreatmentsHasNoTreatmentTables)
{
    const QString page = HtmlStandTreatments(Stand(1), false, env);
    // Matching the end of the page also proves that no table follows the message.
    EXPECT_TRUE(page.endsWith("<BR>\n\n<P>no treatments</P>\n\n"));
    EXPECT_FALSE(page.contains("Post-Treatment counts"));
}

TEST_F(ResultReports, PlotSizeNotes)
{
    // Sizes from 1/300 to 1/100 acres are left alone: 0.02 lies above the range and is rounded
    // down, 0.002 lies below it and is rounded up, and the two bounds themselves give no note.
    const struct
    {
        double size;
        const char* note;
    } cases[] = {
        {0.02, "Note: plot size (0.020000 acres) was rounded down to the TAVRO standard of 1/100 acres<BR>\n"},
        {0.002, "Note: plot size (0.002000 acres) was rounded up to the TAVRO minimum plot size of 1/300 acres<BR>\n"},
        {0.01, nullptr},
        {1.0 / 300.0, nullptr},
    };
    for (const auto& c : cases) {
        Stand(0)->plotSize = c.size;
        const QString page = HtmlStandSummary(Stand(0), env);
        if (c.note)
            EXPECT_TRUE(page.endsWith(c.note)) << c.size;
        else
            EXPECT_TRUE(page.endsWith("</TABLE>\n")) << c.size;
    }
}

// Results are ordered by their numbers: 12 stems above 9, which a text sort would put first.
TEST_F(ResultReports, PlotResultsSortByNumberNotText)
{
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(data.get());
    stand->knowledgebase = Kb(0);
    stand->ccfVariant = CTAVRO3DataStructs::LookupCCFVariant(data.get(), "QV");
    TAVRO3_PlotStruct* plot = CTAVRO3DataStructs::NewPlot(stand);
    plot->name = "P";
    // The smaller count goes in first, so rows left in order of entry would fail too.
    for (auto [symbol, count] : {std::pair{"LITU", 9}, std::pair{"QURU", 12}}) {
        TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(plot);
        obs->species = Sp(symbol);
        obs->smSeed = count;
    }
    const QString page = HtmlPlotDetails(stand, env);
    // Each search spans two neighbouring cells, the count and its hundredfold, so a lone 12.000
    // elsewhere cannot match.
    const qsizetype twelve = page.indexOf(">12.000</FONT></TD> <TD align=right valign=top ><FONT face=\"Arial\" >1200.000");
    const qsizetype nine = page.indexOf(">9.000</FONT></TD> <TD align=right valign=top ><FONT face=\"Arial\" >900.000");
    // A missing row gives -1, which would pass the order check below if it were not caught here.
    ASSERT_GT(twelve, 0) << page.toStdString();
    ASSERT_GT(nine, 0);
    EXPECT_LT(twelve, nine);
}

TEST(ReportGrid, SortByValuesKeepsTiesAndPutsTextlessCellsByText)
{
    const ReportEnvironment env = PinnedEnvironment();
    CReportGrid grid(env);
    grid.Start(0, "v");
    grid.AddColumn("tag");
    const double values[] = {9, 10, 100, 9.5, 10};
    const char* tags[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) {
        const int r = grid.AppendRow();
        grid.SetItemValue(r, 0, "%0.3f", values[i]);
        grid.SetItemText(r, 1, tags[i]);
    }
    // Sorting starts at row 1 to leave the header in place. Descending values give 100, 10, 10,
    // 9.5, 9; the equal tens keep their order of entry, b before e.
    ASSERT_TRUE(grid.SortByValues(0, false, 1, -1));
    QStringList order;
    for (int r = 1; r < grid.GetRowCount(); ++r)
        order.append(grid.GetItemText(r, 1));
    EXPECT_EQ(order, (QStringList{"c", "b", "e", "d", "a"}));
    // Without values the texts decide, as the grid's sort does.
    ASSERT_TRUE(grid.SortTextItems(0, false, 1, -1));
    // As text, "9.500" comes above "100.000" because the first characters decide.
    EXPECT_EQ(grid.GetItemText(1, 0), "9.500");
}
