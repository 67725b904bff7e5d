/*
 * Checks the HTML listings made from the fixture's document: species codes, knowledgebases, stands
 * and the whole file. Golden files cover complete pages, while the other tests mostly change one
 * thing in the document or in env and look for a short piece of markup. Kb and Stand give access
 * to that same document, so a change made through them shows in the next text asked for. The
 * streamed listing must join up to exactly the text returned in one piece.
 */
#include "ReportFixture.h"

#include "reports/DataListings.h"

#include <gtest/gtest.h>

using DataListings = ReportDocument;

// TEST_F takes its first argument as the fixture class, so the alias above lets ReportDocument
// serve under this suite's name.
TEST_F(DataListings, GoldenPages)
{
    ExpectGolden(HtmlSpeciesCodes(data.get(), env), "species_codes.html");
    ExpectGolden(HtmlKnowledgebaseList(data.get(), env), "knowledgebase_list.html");
    // The true asks for a complete page; with false, as used further down, the text begins
    // directly with the description.
    ExpectGolden(HtmlKnowledgebase(Kb(0), true, env), "knowledgebase.html");
    ExpectGolden(HtmlStandList(data.get(), env), "stand_list.html");
    ExpectGolden(HtmlStandData(Stand(0), true, env), "stand_data.html");
    ExpectGolden(HtmlFileContents(data.get(), env), "file_contents.html");
}

// The listing is handed on a section at a time: the head and lists, each
// knowledgebase, a break, each stand and the page end; together the page.
TEST_F(DataListings, FileContentsStreamedBySection)
{
    QStringList pieces;
    // A QStringView does not own its text, so each piece is copied before the callback returns.
    WriteFileContents(data.get(), env, [&](QStringView piece) { pieces.append(piece.toString()); });
    const size_t kbs = data->knowledgebases.size(), stands = data->stands.size();
    ASSERT_GT(stands, 1u);
    // The 3 are the head, the break and the page end. The head is piece 0 and the break is piece
    // kbs + 1, so stand i is piece kbs + 2 + i.
    ASSERT_EQ(size_t(pieces.size()), kbs + stands + 3);
    EXPECT_EQ(pieces.join(QString()), HtmlFileContents(data.get(), env));
    for (size_t i = 0; i < stands; ++i)
        EXPECT_TRUE(pieces[qsizetype(kbs + 2 + i)].startsWith(
            QStringLiteral("<A NAME=\"stand%1\"").arg(i)))
            << i;
    pieces.clear();
    // Without a document the callback is not called at all, not even with an empty piece.
    WriteFileContents(nullptr, env, [&](QStringView piece) { pieces.append(piece.toString()); });
    EXPECT_TRUE(pieces.isEmpty());
}

TEST_F(DataListings, NullGivesEmptyText)
{
    EXPECT_EQ(HtmlKnowledgebase(nullptr, true, env), "");
    EXPECT_EQ(HtmlStandData(nullptr, true, env), "");
    EXPECT_EQ(HtmlFileContents(nullptr, env), "");
    EXPECT_EQ(HtmlKnowledgebaseList(nullptr, env), "");
    EXPECT_EQ(HtmlStandList(nullptr, env), "");
    EXPECT_EQ(HtmlSpeciesCodes(nullptr, env), "");
}

// Names, descriptions and codes are the user's: markup in them is shown, not obeyed.
TEST_F(DataListings, UserTextIsEscaped)
{
    // Holds all four characters that must be replaced: <, >, & and the double quote.
    const QString name = "<b>&\"";
    Kb(0)->name = name;
    Kb(0)->description = name;
    Stand(0)->name = name;
    Stand(0)->description = name;
    Stand(0)->plots[0]->name = name;
    // Differs from the name above, so the species code can be looked for separately. The codes
    // page must use no <I> of its own for the last check to hold.
    CTAVRO3DataStructs::SetMnemonic(Sp("QURU"), "<I>");
    const QString page = HtmlFileContents(data.get(), env);
    EXPECT_FALSE(page.contains(name));
    EXPECT_TRUE(page.contains("<H2>Stand: &lt;b&gt;&amp;&quot;</H2>"));
    EXPECT_TRUE(page.contains("<A HREF=\"#knowledgebase0\">&lt;b&gt;&amp;&quot;</A>"));
    EXPECT_TRUE(page.contains("Description: <B>&lt;b&gt;&amp;&quot;</B>"));
    EXPECT_TRUE(page.contains("<CAPTION>&lt;b&gt;&amp;&quot; species parameters</CAPTION>"));
    ExpectGolden(page, "escaped_file_contents.html");
    const QString codes = HtmlSpeciesCodes(data.get(), env);
    EXPECT_TRUE(codes.contains(">&lt;I&gt;</FONT>"));
    EXPECT_FALSE(codes.contains("<I>"));
}

TEST_F(DataListings, StandHeadingNamesTheStandOnce)
{
    // The prefix "Stand: " is left out when the name already contains "Stand" with that capital,
    // even inside a word as in "Old Standing". The lower case "stand c" still gets it.
    const struct
    {
        const char* name;
        const char* heading;
    } cases[] = {
        {"Stand B", "<H1>Stand B</H1>"},
        {"Old Standing", "<H1>Old Standing</H1>"},
        {"North slope", "<H1>Stand: North slope</H1>"},
        {"stand c", "<H1>Stand: stand c</H1>"},
    };
    for (const auto& c : cases) {
        Stand(0)->name = c.name;
        EXPECT_TRUE(HtmlStandData(Stand(0), true, env).contains(c.heading)) << c.name;
    }
}

TEST_F(DataListings, DescriptionLineBreaksBecomeSemicolons)
{
    // "\r\n" counts as one break and "\n" as another, each becoming a semicolon and two spaces; a
    // lone "\r" stays as it is.
    Kb(0)->description = "a\r\nb\nc\rd";
    const QString page = HtmlKnowledgebase(Kb(0), false, env);
    EXPECT_TRUE(page.startsWith("Description: <B>a;  b;  c\rd</B><BR>\n<BR>\n"));
    Kb(0)->description.clear();
    // An empty description drops its whole line, not just the text after the label.
    EXPECT_TRUE(HtmlKnowledgebase(Kb(0), false, env).startsWith("<BR>\n<TABLE "));
}

TEST_F(DataListings, KnowledgebaseWithoutRowsOrWithoutSpecies)
{
    TAVRO3_KnowledgebaseStruct* kb = CTAVRO3DataStructs::NewKnowledgebase(data.get());
    EXPECT_EQ(HtmlKnowledgebase(kb, false, env), "<BR>\n<P>No species parameters</P>\n");
    // A row without a species still brings the table in place of the paragraph, but with a single
    // <TR>.
    CTAVRO3DataStructs::NewKbSpecies(kb, nullptr);
    const QString page = HtmlKnowledgebase(kb, false, env);
    EXPECT_EQ(page.count("<TR>"), 1);
}

TEST_F(DataListings, StandWithoutPlotsEndsAfterTheParagraph)
{
    TAVRO3_StandStruct* stand = Stand(0);
    // Ends only because DeletePlot also takes the plot out of stand->plots; the pointer passed
    // must not be used afterwards.
    while (!stand->plots.empty())
        CTAVRO3DataStructs::DeletePlot(stand->plots.back().get());
    // The stand must have treatments, or their absence from the text would prove nothing.
    ASSERT_FALSE(stand->treatments.empty());
    EXPECT_EQ(HtmlStandData(stand, false, env), "Description: <B>Cut in 2023.</B><BR>\n"
                                                "Plot size: <B>0.0100 acres</B><BR>\n"
                                                "<P>No plots</P>\n\n");
}

TEST_F(DataListings, PlotSizeInTheProfilesUnit)
{
    env.plotSizeUnit = "square feet";
    // The 0.0100 acres of the previous test, at 43560 square feet to the acre, are 435.60.
    EXPECT_TRUE(HtmlStandData(Stand(0), false, env).contains("Plot size: <B>435.60 square feet</B><BR>\n"));
}

TEST_F(DataListings, SpeciesCodesSortColumn)
{
    env.speciesSortColumn = 2;
    QString page = HtmlSpeciesCodes(data.get(), env);
    EXPECT_TRUE(page.contains(">Name *</FONT>"));
    // Sorted by common name: red maple, northern red oak... in name order.
    const qsizetype maple = page.indexOf(">red maple<"), willow = page.indexOf(">sassafras<");
    // indexOf gives -1 for a text not found, so this and the next check also prove that both names
    // are present.
    EXPECT_GT(maple, 0);
    EXPECT_GT(willow, maple);

    // No heading is marked for this column number, yet the page is still made.
    env.speciesSortColumn = 7;
    page = HtmlSpeciesCodes(data.get(), env);
    EXPECT_FALSE(page.contains(" *</FONT>"));
}

TEST_F(DataListings, EmptyDocument)
{
    std::unique_ptr<CTAVRO3DataStructs, DataDeleter> empty(CTAVRO3DataStructs::Create());
    // An empty document gives a complete page with a notice, whereas a null one gives no text.
    EXPECT_EQ(HtmlFileContents(empty.get(), env),
              HtmlPageStart("TAVRO-3 File Dump", env) + "<P>No knowledgebases or stands</P>\n\n" +
                  HtmlPageEnd());
}
