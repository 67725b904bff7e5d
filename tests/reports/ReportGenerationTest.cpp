/*
 * Checks how a request, made of file reports, stand reports and a layout, turns into named HTML
 * pages and then into files in a folder. The fixture looks reports up by id in a catalogue, and
 * its helpers collect the pages in memory, in the order they are built. Tests of names and
 * contents work on those pages alone, while tests of writing call GenerateReportFiles and hold its
 * files against the same pages turned into bytes. Each test gets its own document, so it may
 * rename, add or delete stands freely, but it must do so before it builds the pages it expects.
 */
#include "ReportFixture.h"
#include "TestUtil.h"

#include "reports/DataListings.h"
#include "reports/DebugReport.h"
#include "platform/TextFile.h"
#include "reports/ReportGeneration.h"
#include "reports/ResultReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReportGeneration : public ReportDocument
{
protected:
    void SetUp() override
    {
        ReportDocument::SetUp();
        BuildReportList(&catalogue);
    }

    const TAVRO3_ReportStruct* Report(int id) const
    {
        // An id outside the catalogue gives null, which Request would put into the request as it
        // is, so tests pass listed ids only.
        for (const auto& r : catalogue)
            if (r->id == id)
                return r.get();
        return nullptr;
    }

    // A request for the stand reports of the ids, indexed as in the report list.
    ReportGenerationRequest Request(int layout, std::initializer_list<int> fileIds,
                                    std::initializer_list<int> standIds) const
    {
        ReportGenerationRequest request;
        request.layout = layout;
        for (int id : fileIds)
            request.fileReports.push_back(Report(id));
        // The index is the report's place among the stand reports, which holds because their ids
        // run on from 201: 201 gives 0 and 204 gives 3.
        for (int id : standIds)
            request.standReports.push_back({Report(id), id - 201});
        return request;
    }

    struct Page
    {
        QString fileName;
        QString html;
    };
    // Collects what BuildReportPages hands to its callback, without touching the disk. The order
    // of the calls is kept, because tests compare names and pages by position.
    std::vector<Page> Pages(const ReportGenerationRequest& request)
    {
        std::vector<Page> pages;
        BuildReportPages(data.get(), request, env, [&](const QString& name, const QString& html) {
            pages.push_back({name, html});
        });
        return pages;
    }
    // Every page of the request after a line with its file name.
    QString Joined(const ReportGenerationRequest& request)
    {
        QString all;
        // The file names become part of the text, so a golden comparison also fails when a name or
        // the order of the pages changes.
        for (const Page& p : Pages(request))
            all += QStringLiteral("==== ") + p.fileName + QStringLiteral(" ====\n") + p.html;
        return all;
    }
    // Builds the full pages and keeps their names, so these are the final names, with prefix,
    // shortening and collision numbers already applied.
    QStringList FileNames(const ReportGenerationRequest& request)
    {
        QStringList names;
        for (const Page& p : Pages(request))
            names << p.fileName;
        return names;
    }

    // Owns the report records. Report and the requests made from it hold plain pointers into this
    // list, so it must stay unchanged while a request is in use.
    std::vector<std::unique_ptr<TAVRO3_ReportStruct>> catalogue;
};

TEST_F(ReportGeneration, DispatchersGiveTheCataloguesWriters)
{
    TAVRO3_StandStruct* stand = Stand(0);
    EXPECT_EQ(GetFileReportHtml(Report(101), data.get(), env), HtmlSpeciesCodes(data.get(), env));
    EXPECT_EQ(GetFileReportHtml(Report(102), data.get(), env), HtmlKnowledgebaseList(data.get(), env));
    EXPECT_EQ(GetFileReportHtml(Report(103), data.get(), env), HtmlFileContents(data.get(), env));
    EXPECT_EQ(GetStandReportHtml(Report(201), stand, env), HtmlStandData(stand, false, env));
    EXPECT_EQ(GetStandReportHtml(Report(202), stand, env), HtmlStandTreatments(stand, false, env));
    EXPECT_EQ(GetStandReportHtml(Report(203), stand, env), HtmlStandSummary(stand, env));
    EXPECT_EQ(GetStandReportHtml(Report(204), stand, env), HtmlPlotDetails(stand, env));

    // Made by hand with the debug report's id instead of being looked up, since the dispatcher
    // needs only the record and not its place in the catalogue.
    TAVRO3_ReportStruct debug;
    debug.id = kStandDebugReportId;
    debug.perStand = true;
    const QString fragment = GetStandReportHtml(&debug, stand, env);
    EXPECT_EQ(fragment, HtmlStandDebug(stand, false, env));
    // Without this check two empty strings would pass the comparison above, and the test for a
    // missing HTML tag below would pass as well.
    EXPECT_FALSE(fragment.isEmpty());
    EXPECT_FALSE(fragment.contains("<HTML>"));
}

TEST_F(ReportGeneration, DispatchersGiveNothingForAnotherKindOrUnknownId)
{
    TAVRO3_ReportStruct unknown;
    // The id must stay one that neither dispatcher knows. The calls below also cross the kinds:
    // 101 is a file report and 201 a stand report, and each is refused by the other dispatcher
    // with an empty string.
    unknown.id = 999;
    EXPECT_EQ(GetStandReportHtml(Report(101), Stand(0), env), "");
    EXPECT_EQ(GetFileReportHtml(Report(201), data.get(), env), "");
    EXPECT_EQ(GetStandReportHtml(&unknown, Stand(0), env), "");
    EXPECT_EQ(GetFileReportHtml(&unknown, data.get(), env), "");
    EXPECT_EQ(GetStandReportHtml(nullptr, Stand(0), env), "");
    EXPECT_EQ(GetFileReportHtml(nullptr, data.get(), env), "");
}

// Two stands, reports 201 and 203: anchors carry the indices 0 and 2.
TEST_F(ReportGeneration, GoldenLayoutsOfTwoStands)
{
    // Runs to the layout count, so an added layout is tested at once and needs a golden file of
    // its own, named by its number.
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout) {
        ReportGenerationRequest request = Request(layout, {}, {201, 203});
        request.prefix = "run ";
        ExpectGolden(Joined(request), QStringLiteral("generation_layout%1.html").arg(layout));
    }
}

// One stand and one report: no contents and no stand list in any layout.
TEST_F(ReportGeneration, GoldenLayoutsOfOneStandAndOneReport)
{
    CTAVRO3DataStructs::DeleteStand(Stand(1), true);
    QString all;
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout)
        all += Joined(Request(layout, {}, {201}));
    // Checked apart from the golden page, so that rewriting the golden files cannot quietly accept
    // a list here.
    EXPECT_FALSE(all.contains("Contents:"));
    EXPECT_FALSE(all.contains("Stand List:"));
    ExpectGolden(all, "generation_one_stand.html");
}

TEST_F(ReportGeneration, ContentsOnlyWhereThereIsMoreThanOneToList)
{
    const struct
    {
        int layout;
        std::initializer_list<int> reports;
        bool contents;
    } cases[] = {
        // Layouts 0 and 3 list stands: two stands, one report is enough.
        {0, {202}, true},
        {3, {202}, true},
        // Layouts 1 and 2 list reports.
        {1, {202}, false},
        {2, {202}, false},
        {1, {201, 204}, true},
        {2, {201, 204}, true},
    };
    for (const auto& c : cases) {
        const QString all = Joined(Request(c.layout, {}, c.reports));
        // Either heading counts as a list. The request names no file reports, so only stand pages
        // are searched and no text from a file report can be mistaken for a heading.
        const bool listed = all.contains("Contents:") || all.contains("Stand List:");
        EXPECT_EQ(listed, c.contents) << c.layout;
    }
}

TEST_F(ReportGeneration, FileNamesOfEachLayout)
{
    // File reports come first, one page each, under the prefix. Layouts 0 and 1 then put
    // everything on one stand page, layout 2 makes a page for each of the two stands, and layout 3
    // one for each of the two reports. Spaces in names become underscores.
    const struct
    {
        int layout;
        QStringList names;
    } cases[] = {
        {0, {"p_Species.html", "p_Contents.html", "p_Stand_Results.html"}},
        {1, {"p_Species.html", "p_Contents.html", "p_Stand_Results.html"}},
        {2, {"p_Species.html", "p_Contents.html", "p_North_slope.html", "p_Stand_B.html"}},
        {3, {"p_Species.html", "p_Contents.html", "p_Stand_Data.html", "p_Stand_Detailed.html"}},
    };
    for (const auto& c : cases) {
        ReportGenerationRequest request = Request(c.layout, {101, 103}, {201, 204});
        request.prefix = "p_";
        EXPECT_EQ(FileNames(request), c.names) << c.layout;
    }
}

// A stand's page never replaces a page written earlier in the same run.
TEST_F(ReportGeneration, CollidingNamesGetANumber)
{
    const char* names[] = {"Species", "a.b", "a b", "???", "CONTENTS", "a_b_2"};
    Stand(0)->name = names[0];
    Stand(1)->name = names[1];
    // The document already holds two stands, which take the first two names. New stands follow
    // them in order, and the expected names depend on that.
    for (size_t i = 2; i < std::size(names); ++i)
        CTAVRO3DataStructs::NewStand(data.get())->name = names[i];
    const QStringList expected = {"Species.html", "Contents.html", "Species_2.html",
                                  "a_b.html",     "a_b_2.html",    "Stand_4.html",
                                  "CONTENTS_2.html", "a_b_2_2.html"};
    const QStringList got = FileNames(Request(2, {101, 103}, {201}));
    EXPECT_EQ(got, expected);
}

// A stand's file name holds no control characters and is cut, by whole
// characters, to the 255 bytes of UTF-8 a file name may have with its number
// and ".html"; equal names cut alike still get their numbers. Every page is written.
TEST_F(ReportGeneration, StandFileNamesFitTheFileSystem)
{
    const QString e = QString::fromUtf8("\u00e9");              // 2 bytes
    const QString pair = QString::fromUtf8("\U0001D538");       // 4 bytes, two UTF-16 units
    // ".html" takes 5 of the 255 bytes and leaves 250. That is 250 letters of one byte, or 248
    // when "_2" must fit too, and 125 of two bytes. Four-byte characters stop at 62, which is 248
    // bytes, because a 63rd would make 252. After "xxx" only 61 fit: 3 + 244 = 247, and one more
    // would make 251. Control characters are dropped, not replaced, so a name made only of line
    // breaks falls back to its position.
    const struct
    {
        QString name;
        QString want;
    } cases[] = {
        {"North\r\nslope\tone\x7f", "Northslopeone.html"},
        {QString(3000, u'a'), QString(250, u'a') + ".html"},
        {QString(3000, u'a'), QString(248, u'a') + "_2.html"},
        {e.repeated(200), e.repeated(125) + ".html"},
        {pair.repeated(100), pair.repeated(62) + ".html"},
        {"xxx" + pair.repeated(100), "xxx" + pair.repeated(61) + ".html"},
        {QString(9, u'\n'), "Stand_7.html"},
    };
    Stand(0)->name = cases[0].name;
    Stand(1)->name = cases[1].name;
    for (size_t i = 2; i < std::size(cases); ++i)
        CTAVRO3DataStructs::NewStand(data.get())->name = cases[i].name;
    const QStringList names = FileNames(Request(LAYOUT_FILE_PER_STAND, {}, {201}));
    ASSERT_EQ(names.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(names[i], cases[i].want) << i;
        // Measured on the encoded name, because size() of a QString counts UTF-16 units and would
        // miss the extra bytes of accented and four-byte characters.
        EXPECT_LE(QFile::encodeName(names[i]).size(), 255) << i;
    }

    QTemporaryDir dir;
    ReportGenerationRequest request = Request(LAYOUT_FILE_PER_STAND, {}, {201});
    request.folder = dir.path() + "/";
    EXPECT_TRUE(GenerateReportFiles(data.get(), request, env).empty());
    QStringList written = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QStringList wanted = names;
    // The folder is listed by name and the pages come in stand order, so both lists are sorted
    // before they are compared. A page that overwrote another would leave the folder one file
    // short.
    written.sort();
    wanted.sort();
    EXPECT_EQ(written, wanted);
}

// A prefix takes its share of the name's bytes.
TEST_F(ReportGeneration, LongPrefixShortensTheName)
{
    ReportGenerationRequest request = Request(LAYOUT_FILE_PER_REPORT, {101}, {201});
    // The prefix alone uses up the 250 bytes, so nothing is left of either report's own name. The
    // two names become equal, and the second gives up two more bytes for its "_2".
    request.prefix = QString(300, u'p');
    EXPECT_EQ(FileNames(request),
              QStringList({QString(250, u'p') + ".html", QString(248, u'p') + "_2.html"}));
}

TEST_F(ReportGeneration, StandNamesAreEscapedInHeadingsAndLists)
{
    // Holds each of the four characters that must be escaped in HTML text and attributes, so an
    // unescaped copy would show up as a real tag.
    Stand(0)->name = "<I>Oak & \"maple\"</I>";
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout) {
        const QString all = Joined(Request(layout, {}, {201, 203}));
        EXPECT_FALSE(all.contains("<I>Oak")) << layout;
        EXPECT_TRUE(all.contains("Stand: &lt;I&gt;Oak &amp; &quot;maple&quot;&lt;/I&gt;")) << layout;
    }
    // The contents list shows the bare name, without the "Stand: " label the headings carry, and
    // links to the anchor made from the stand's index.
    const QString byStand = Joined(Request(0, {}, {201, 203}));
    EXPECT_TRUE(byStand.contains(
        "   <LI><A HREF=\"#stand0\">&lt;I&gt;Oak &amp; &quot;maple&quot;&lt;/I&gt;</A></LI>\n"));
}

// No page loses a character in its 8-bit file: what the character set lacks
// is written as a character reference, which the page's heading shows as the
// stand's file name does.
TEST_F(ReportGeneration, EveryPageKeepsCharactersWithoutAByte)
{
    const QString forest = QString::fromUtf8("\u68ee");
    const QString tree = QString::fromUtf8("\U0001F332");
    const QString lodz = QString::fromUtf8("\u0141\u00f3d\u017a");
    Stand(0)->name = forest + " " + tree;
    Stand(0)->description = lodz + "\n" + forest;
    Stand(0)->plots[0]->name = lodz;
    Stand(1)->name = "Stand " + lodz;
    Kb(0)->name = lodz + " oak";
    Kb(0)->description = tree;
    CTAVRO3DataStructs::SetMnemonic(Sp("QURU"), forest);
    // The references are decimal code points: U+68EE is 26862 and U+1F332 is 127794, one reference
    // although QString stores it as two units. The middle letter of the third name has a byte in
    // windows-1252 and stays as it is.
    const QStringList refs = {"&#26862;", "&#127794;", "&#321;\u00f3d&#378;"};

    QString all;
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout) {
        for (const Page& p : Pages(Request(layout, {101, 102, 103}, {201, 202, 203, 204}))) {
            // Counts the characters that TextFileBytes finds no byte for. Zero means that each of
            // them had already become a reference when the page was built.
            int lost = 0;
            TextFileBytes(p.html, &lost);
            EXPECT_EQ(lost, 0) << layout << " " << p.fileName.toStdString();
            EXPECT_TRUE(p.html.contains("charset=windows-1252")) << p.fileName.toStdString();
            all += p.html;
        }
    }
    for (const QString& ref : refs)
        EXPECT_TRUE(all.contains(ref)) << ref.toStdString();
    // The pages the views show on their own.
    const QString shown =
        HtmlStandDebug(Stand(0), true, env) + HtmlStandData(Stand(0), true, env) +
        HtmlStandTreatments(Stand(0), true, env) + HtmlKnowledgebase(Kb(0), true, env) +
        HtmlStandList(data.get(), env);
    int lost = 0;
    TextFileBytes(shown, &lost);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(shown.contains("&#26862;"));

    // A page per stand: the file name keeps the characters, and so does its heading.
    const std::vector<Page> pages = Pages(Request(LAYOUT_FILE_PER_STAND, {}, {201}));
    ASSERT_EQ(pages.size(), 2u);
    // File names are not bound to the 8-bit character set of the pages, so the characters stay
    // themselves here and only the space is replaced. The heading inside the page needs
    // references.
    EXPECT_EQ(pages[0].fileName, forest + "_" + tree + ".html");
    EXPECT_TRUE(pages[0].html.contains("<H1>Stand: &#26862; &#127794;</H1>"));
    EXPECT_EQ(pages[1].fileName, "Stand_" + lodz + ".html");
    EXPECT_TRUE(pages[1].html.contains("<H1>Stand &#321;\u00f3d&#378;</H1>"));
}

TEST_F(ReportGeneration, StandsLabelledByNameWhenItSaysStand)
{
    // Stand 1 is "Stand B", stand 0 "North slope".
    const QString all = Joined(Request(1, {}, {201}));
    // The label is left out where the name already supplies the word, as "Stand: Stand B" would
    // repeat it.
    EXPECT_TRUE(all.contains("<H2>Stand Initial Data:  Stand B</H2>\n"));
    EXPECT_TRUE(all.contains("<H2>Stand Initial Data:  Stand: North slope</H2>\n"));
}

TEST_F(ReportGeneration, WithoutStandsOnlyFileReports)
{
    // The loop ends only because DeleteStand takes the stand out of data->stands.
    while (!data->stands.empty())
        CTAVRO3DataStructs::DeleteStand(data->stands.back().get(), true);
    // The stand reports are still requested, but no layout makes a page for them, not even an
    // empty one.
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout)
        EXPECT_EQ(FileNames(Request(layout, {102}, {201, 203})), QStringList{"Knowledgebases.html"});
}

TEST_F(ReportGeneration, WritesEveryFileAsCrLfText)
{
    QTemporaryDir dir;
    ReportGenerationRequest request = Request(3, {101}, {203});
    request.folder = dir.path();  // no separator at the end
    EXPECT_TRUE(GenerateReportFiles(data.get(), request, env).empty());
    QFile page(dir.filePath("Stand_Summary.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    EXPECT_TRUE(bytes.startsWith("<HTML>\r\n<HEAD>\r\n"));
    // An empty line in the file is "\r\n\r\n", so two line feeds in a row could come only from a
    // line end left unconverted.
    EXPECT_FALSE(bytes.contains("\n\n"));
    EXPECT_TRUE(QFile::exists(dir.filePath("Species.html")));
}

// The files written (stand pages streamed to their files) are the bytes of the
// pages built as text, in every layout.
TEST_F(ReportGeneration, WrittenFilesAreThePagesBytes)
{
    for (int layout = 0; layout < kStandReportLayoutCount; ++layout) {
        QTemporaryDir dir;
        ReportGenerationRequest request = Request(layout, {101, 103}, {201, 202, 203, 204});
        request.folder = dir.path() + "/";
        ASSERT_TRUE(GenerateReportFiles(data.get(), request, env).empty()) << layout;
        const std::vector<Page> pages = Pages(request);
        // The two file reports already give two pages. More than two proves that stand pages were
        // made as well, so the loop below does compare them.
        ASSERT_GT(pages.size(), 2u);
        // Equal counts rule out extra files, which the loop over the expected pages would not
        // notice.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), qsizetype(pages.size()));
        for (const Page& p : pages) {
            QFile f(dir.filePath(p.fileName));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << layout << " " << p.fileName.toStdString();
            EXPECT_TRUE(f.readAll() == TextFileBytes(p.html)) << layout << " " << p.fileName.toStdString();
        }
        // The pages built as bytes are the same, in the same order.
        size_t i = 0;
        // The view is compared inside the callback and not kept. The assertion leaves only the
        // callback, so surplus pages fail there one by one, while the count after the call catches
        // pages that never came.
        BuildReportPageBytes(data.get(), request, env, [&](const QString& name, QByteArrayView bytes) {
            ASSERT_LT(i, pages.size());
            EXPECT_EQ(name, pages[i].fileName);
            EXPECT_TRUE(bytes == TextFileBytes(pages[i].html)) << layout << " " << name.toStdString();
            ++i;
        });
        EXPECT_EQ(i, pages.size()) << layout;
    }
}

// Names with characters the 8-bit files lack, and markup characters, are
// escaped the same way when written straight into the files' bytes.
TEST_F(ReportGeneration, WrittenFilesEscapeAsThePagesDo)
{
    const QString lodz = QString::fromUtf8("\u0141\u00f3d\u017a <&> \U0001F332");
    Stand(0)->name = lodz;
    Stand(0)->description = lodz + "\n" + lodz;
    Stand(0)->plots[0]->name = lodz;
    Stand(1)->name = "Stand " + lodz;
    Kb(0)->name = lodz;
    CTAVRO3DataStructs::SetMnemonic(Sp("QURU"), lodz);
    for (int layout : {LAYOUT_BY_REPORT, LAYOUT_FILE_PER_STAND}) {
        QTemporaryDir dir;
        ReportGenerationRequest request = Request(layout, {101, 102, 103}, {201, 202, 203, 204});
        request.folder = dir.path() + "/";
        ASSERT_TRUE(GenerateReportFiles(data.get(), request, env).empty()) << layout;
        const std::vector<Page> pages = Pages(request);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  qsizetype(pages.size()));
        for (const Page& p : pages) {
            QFile f(dir.filePath(p.fileName));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.fileName.toStdString();
            const QByteArray bytes = f.readAll();
            EXPECT_TRUE(bytes == TextFileBytes(p.html)) << layout << " " << p.fileName.toStdString();
            // A question mark is what the 8-bit text gets in place of a character it cannot hold.
            // The check works only while none of the document's own text in these reports contains
            // one.
            EXPECT_FALSE(bytes.contains('?')) << p.fileName.toStdString();
        }
    }
}

// Generating again into the same folder, as a user does, replaces every page
// whole with the new run's page and leaves no other file.
TEST_F(ReportGeneration, GeneratingAgainReplacesEveryPage)
{
    QTemporaryDir dir;
    ReportGenerationRequest request = Request(LAYOUT_FILE_PER_STAND, {101, 103}, {201, 203});
    request.folder = dir.path() + "/";
    ASSERT_TRUE(GenerateReportFiles(data.get(), request, env).empty());
    Stand(0)->description = QString(300000, u'd');  // pages longer than the first run's
    // The second run gives this stand a new file name, so its first page is no longer a target and
    // must be left alone.
    Stand(1)->name = "Stand renamed";
    ASSERT_TRUE(GenerateReportFiles(data.get(), request, env).empty());
    // Built after the changes, so these are the second run's pages. Comparing whole files also
    // catches the tail of an older page left behind a shorter one.
    const std::vector<Page> pages = Pages(request);
    QStringList names;
    for (const Page& p : pages) {
        names << p.fileName;
        QFile f(dir.filePath(p.fileName));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << p.fileName.toStdString();
        EXPECT_TRUE(f.readAll() == TextFileBytes(p.html)) << p.fileName.toStdString();
    }
    names << "Stand_B.html";  // the old name of the renamed stand stays as it was
    names.sort();
    // Hidden files are listed too, so that a temporary file left over from writing would be
    // noticed.
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, names);
}

// A file that cannot be written does not stop the others, and is named with its reason.
TEST_F(ReportGeneration, UnwritableFilesAreListedOnce)
{
    QTemporaryDir dir;
    // A folder with the page's name blocks the write on any platform, without relying on file
    // permissions, which an administrator account may bypass.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Knowledgebases.html"));
    ReportGenerationRequest request = Request(2, {101, 102, 103}, {201});
    request.folder = dir.path() + "/";
    ASSERT_TRUE(QDir(dir.path()).mkdir("Stand_B.html"));
    const std::vector<ReportWriteFailure> failures = GenerateReportFiles(data.get(), request, env);
    // Failures come in page order, the file report before the stand's page, and each path is the
    // request's folder joined with the file name.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, dir.path() + "/Knowledgebases.html");
    EXPECT_EQ(failures[1].path, dir.path() + "/Stand_B.html");
    // These pages fall before, between and after the blocked ones, which shows that the run went
    // on. isFile is needed because the blocking folders exist as well.
    for (const char* written : {"Species.html", "Contents.html", "North_slope.html"})
        EXPECT_TRUE(QFileInfo(dir.filePath(written)).isFile()) << written;

    const QString message = UnwrittenReportsMessage(failures);
    EXPECT_TRUE(message.startsWith("The following report files could not be written:\n\n"
                                   "     - " + dir.path() + "/Knowledgebases.html: "));
    EXPECT_TRUE(message.contains("\n     - " + dir.path() + "/Stand_B.html: "));
    EXPECT_FALSE(failures[0].reason.isEmpty());
    // With no failures the message is empty, without the introductory line.
    EXPECT_EQ(UnwrittenReportsMessage({}), "");
}

TEST_F(ReportGeneration, MissingFolderFailsEveryFile)
{
    QTemporaryDir dir;
    ReportGenerationRequest request = Request(0, {101}, {201});
    // This subfolder is never made, and GenerateReportFiles does not create it. Each page is
    // therefore reported on its own, the species list first and the stand page second.
    request.folder = dir.filePath("gone/");
    const auto failures = GenerateReportFiles(data.get(), request, env);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].path, dir.filePath("gone/Stand_Results.html"));
}

TEST_F(ReportGeneration, LayoutTexts)
{
    EXPECT_EQ(StandReportLayoutText(0), "Single file with all reports for all stands organized by stand");
    EXPECT_EQ(StandReportLayoutText(3), "Each stand report in a separate file with all stands");
    // One past the last layout: an unknown number gives an empty text.
    EXPECT_EQ(StandReportLayoutText(4), "");
}

}  // namespace
