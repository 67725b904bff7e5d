/*
 * Checks the debug report of a single stand, from the golden page to the cases where it stops
 * early or lacks data. The tests change the fixture's stands in place and then look for fixed
 * sentences or count names within one table.
 */
#include "ReportFixture.h"

#include "reports/DebugReport.h"

#include <gtest/gtest.h>

using DebugReport = ReportDocument;

TEST_F(DebugReport, GoldenPage)
{
    ExpectGolden(HtmlStandDebug(Stand(0), true, env), "stand_debug.html");
}

TEST_F(DebugReport, StopsWithoutKnowledgebaseOrVariant)
{
    EXPECT_EQ(HtmlStandDebug(nullptr, true, env), "");
    EXPECT_EQ(HtmlStandDebug(Stand(1), false, env),
              "<P>The JYR variant has not been chosen for the stand</P>\n");
    // This stand still has no variant, so getting just the knowledgebase message shows that the
    // knowledgebase is tested first.
    Stand(1)->knowledgebase = nullptr;
    EXPECT_EQ(HtmlStandDebug(Stand(1), true, env),
              HtmlPageStart("TAVRO-3 Debug", env) + "<H1>Stand Debug Detailed for Stand B</H1>\n" +
                  "<P>The stand has not been assigned to a knowledgebase</P>\n" + HtmlPageEnd());
}

// The treatment of a species tallied on two plots with treated classes is listed twice.
TEST_F(DebugReport, TreatmentListedOncePerTreatedTallyRow)
{
    const QString page = HtmlStandDebug(Stand(0), false, env);
    const qsizetype start = page.indexOf("The following treatments have been added");
    const qsizetype end = page.indexOf("<CAPTION>Treatments (probability of mortality) used");
    ASSERT_GT(start, 0);
    ASSERT_GT(end, start);
    // Cuts out the text from the caption to the next </TABLE>, so species named elsewhere on the
    // page are not counted.
    const QString table = page.mid(end, page.indexOf("</TABLE>", end) - end);
    EXPECT_EQ(table.count(">red maple<"), 2);
    EXPECT_EQ(table.count(">northern red oak<"), 0);  // no mortality at all
    EXPECT_EQ(table.count(">American beech<"), 0);    // not tallied
}

TEST_F(DebugReport, SiteClassOutsideOneToThree)
{
    // A site class of 4 has no target or site index: the report shows 0 and blanks and still runs
    // to its end.
    Stand(0)->siteClass = 4;
    const QString page = HtmlStandDebug(Stand(0), false, env);
    EXPECT_TRUE(page.contains("Target Crown Competition Factor: <B>0 per acre</B><BR>\n"
                              "Site Index: <B></B><BR>\n"));
    EXPECT_TRUE(page.contains("(JYR Central Hardwood Uplands variant;  site index: )\n"));
    EXPECT_TRUE(page.contains("until the target CCF of 0.0 is exceeded"));
}

TEST_F(DebugReport, SpeciesMissingFromKnowledgebaseSorted)
{
    // Adds one species unknown to the knowledgebase. Blackgum is not added here, so it comes from
    // the fixture's own tally, and the names must appear in alphabetical order.
    TAVRO3_ObsStruct* obs = CTAVRO3DataStructs::NewObservation(Stand(0)->plots[0].get());
    obs->species = Sp("ACSA3");
    obs->smSeed = 1;
    const QString page = HtmlStandDebug(Stand(0), false, env);
    EXPECT_TRUE(page.contains("Species not found in knowledgebase: blackgum and sugar maple\n"));
}
