#include "ReportFixture.h"
#include "TestUtil.h"

#include "model/DataFile.h"
#include "model/DataStructs.h"
#include "platform/TextFile.h"
#include "reports/KbSubmission.h"

#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace {

struct DataDeleter
{
    void operator()(CTAVRO3DataStructs* d) const { CTAVRO3DataStructs::Delete(d); }
};
using DataPtr = std::unique_ptr<CTAVRO3DataStructs, DataDeleter>;

DataPtr ReadDocument(const QString& path, ReadProblems* problems)
{
    DataPtr data(CTAVRO3DataStructs::Create());
    CTAVRO3DataStructs::ReadDataFile(data.get(), path, problems);
    return data;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The knowledgebase text between the comment's markers.
QString CommentText(const QString& page)
{
    const qsizetype start = page.indexOf(QLatin1StringView("<!--"));
    const qsizetype end = page.indexOf(QLatin1StringView("-->"), start);
    return start < 0 || end < 0 ? QString() : page.mid(start + 4, end - start - 4);
}

}  // namespace

class KbSubmissionPage : public ReportDocument
{
protected:
    void SetUp() override
    {
        ReportDocument::SetUp();
        ReadProblems problems;
        expert = ReadDocument(TestDataPath("reports/kb_expert.tavro3"), &problems);
        ASSERT_TRUE(problems.errors.isEmpty() && problems.warnings.isEmpty())
            << DataFileProblemsText(problems).toStdString();
        // A stump probability of 0.25 against the expert's 0.2, and a row without species.
        Kb(0)->rowsBySymbol.value("ACRU")->stumpProb = 0.25;
        CTAVRO3DataStructs::NewKbSpecies(Kb(0), nullptr);
        sub.knowledgebase = Kb(0);
        sub.name = Kb(0)->name;
        sub.description = Kb(0)->description;
        sub.addresses = {KbSubmitRecipientAt(0).address, KbSubmitRecipientAt(1).address};
        sub.submitter = "A. Forester";
        sub.contact = "forester@example.org, 555-0100";
        sub.explanation = "Ten years of remeasured plots on north slopes.";
    }

    DataPtr expert;
    KbSubmission sub;
};

TEST_F(KbSubmissionPage, GoldenPages)
{
    sub.mode = 1;
    sub.expert = expert->knowledgebases.at(0).get();
    ExpectGolden(KbSubmissionHtml(sub, env), "kb_submission_replace.html");

    sub.mode = 0;
    sub.expert = nullptr;
    sub.addresses = {KbSubmitRecipientAt(1).address};
    ExpectGolden(KbSubmissionHtml(sub, env), "kb_submission_new.html");
}

TEST_F(KbSubmissionPage, MarksTheKnowledgebaseAgainstTheExpert)
{
    sub.mode = 1;
    sub.expert = expert->knowledgebases.at(0).get();
    const QString page = KbSubmissionHtml(sub, env);
    // The expert's value with three decimals struck, three blanks, the new one with four, in red.
    EXPECT_TRUE(page.contains("<FONT face=\"Arial\" color=#FF0000 ><STRIKE>0.200</STRIKE>   0.2500</FONT>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<STRIKE>6</STRIKE>   5"));  // ACRU's new-seedling rank
    // Only in the expert: struck and red, after the knowledgebase's rows.
    const qsizetype cherry = page.indexOf("<STRIKE>black cherry</STRIKE>");
    EXPECT_GT(cherry, page.indexOf("sassafras"));
    // Only in the knowledgebase: red, not struck.
    EXPECT_FALSE(page.contains("<STRIKE>sassafras</STRIKE>"));
    EXPECT_TRUE(page.contains("Name: <STRIKE>Upland oak expert</STRIKE>   <B>Upland oak</B><BR>"));
    EXPECT_TRUE(page.contains("<H1>Modify the existing 'Upland oak expert' knowledgebase</H1>"));

    // Same name: no struck part.
    sub.name = "Upland oak expert";
    EXPECT_TRUE(KbSubmissionHtml(sub, env).contains("Name: <B>Upland oak expert</B><BR>\n"));
}

TEST_F(KbSubmissionPage, Recipients)
{
    const QString both = KbSubmissionHtml(sub, env);
    EXPECT_TRUE(both.contains("<A HREF=\"mailto:kb-keeper@example.org; kb-review@example.org\">"
                              "kb-keeper@example.org and kb-review@example.org</A>.  </P>"));
    sub.addresses = {KbSubmitRecipientAt(0).address};
    EXPECT_TRUE(KbSubmissionHtml(sub, env).contains(
        "<A HREF=\"mailto:kb-keeper@example.org\">kb-keeper@example.org</A>"));
    for (int i = 0; i < kKbSubmitRecipientCount; ++i) {
        EXPECT_TRUE(KbSubmitRecipientAt(i).address.endsWith("@example.org"));
        EXPECT_TRUE(KbSubmitRecipientAt(i).displayName.contains("placeholder"));
    }
}

// The page carries the dialog's name and description, not the record's older ones.
TEST_F(KbSubmissionPage, BuiltFromTheProposedNameAndDescription)
{
    sub.name = "Upland oak, north slopes";
    sub.description = "Revised.";
    const QString page = KbSubmissionHtml(sub, env);
    EXPECT_TRUE(page.contains("Name: <B>Upland oak, north slopes</B>"));
    EXPECT_TRUE(page.contains("<CAPTION>Upland oak, north slopes species parameters</CAPTION>"));
    EXPECT_TRUE(page.contains("Name=\"Upland oak, north slopes\"\nDescription=\"Revised.\"\n"));
    EXPECT_FALSE(page.contains("Name=\"Upland oak\""));
}

// "-->" or "--!>" in the name or description must not end the comment early.
TEST_F(KbSubmissionPage, CommentEndInNameOrDescription)
{
    sub.name = "oak --> <B>maple</B>";
    sub.description = "line one --!> two\nline two -->";
    const QString page = KbSubmissionHtml(sub, env);
    const QString text = CommentText(page);
    EXPECT_TRUE(text.contains("Name=\"oak -- > <B>maple</B>\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Description=\"line one --! > two<BR>line two -- >\"\n"));
    EXPECT_TRUE(text.endsWith("knowledgebase file contents")) << text.toStdString();
    EXPECT_EQ(page.count("-->"), 1);
    EXPECT_FALSE(page.contains("--!>"));
    // The visible page shows the text rather than obeying it.
    EXPECT_TRUE(page.contains("Name: <B>oak --&gt; &lt;B&gt;maple&lt;/B&gt;</B><BR>"));
}

// The keepers load the commented text as a document: the same rows come back,
// the row without species counted but not written.
TEST_F(KbSubmissionPage, CommentedTextReadsBack)
{
    const QString text = CommentText(KbSubmissionHtml(sub, env));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains("Species count=6\n"));
    EXPECT_FALSE(text.contains("Species5="));
    DataPtr back(CTAVRO3DataStructs::Create());
    ReadProblems problems;
    ASSERT_TRUE(ReadDataFileBytes(back.get(), text.toLatin1(), &problems))
        << DataFileProblemsText(problems).toStdString();
    ASSERT_EQ(back->knowledgebases.size(), 1u);
    const TAVRO3_KnowledgebaseStruct* kb = back->knowledgebases[0].get();
    EXPECT_EQ(kb->name, Kb(0)->name);
    ASSERT_EQ(kb->rows.size(), 5u);
    const TAVRO3_KbSpeciesStruct* acru = kb->rowsBySymbol.value("ACRU");
    ASSERT_NE(acru, nullptr);
    EXPECT_DOUBLE_EQ(acru->stumpProb, 0.25);
    EXPECT_EQ(acru->seedRank, 5);
}

// The embedded rows are the document file's rows: a coefficient that is not
// a number is written as the 0 it reads back as, never as "nan".
TEST_F(KbSubmissionPage, RowsAsTheDocumentWritesThem)
{
    TAVRO3_KbSpeciesStruct* acru = Kb(0)->rowsBySymbol.value("ACRU");
    acru->stumpB0 = std::numeric_limits<double>::quiet_NaN();
    acru->stumpB1 = std::numeric_limits<double>::infinity();
    const QString text = CommentText(KbSubmissionHtml(sub, env));
    EXPECT_FALSE(text.contains("nan", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains("inf", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains("Knowledgebase fields=\"species, smSeedRank,mdSeedRank,lgSeedRank, "
                              "stumpRank,stumpProb,stumpB0,stumpB1, seedCount,seedRank,seedProb, "
                              "rootCount,rootRank,rootProb\"\n"));
    DataPtr back(CTAVRO3DataStructs::Create());
    ReadProblems problems;
    ASSERT_TRUE(ReadDataFileBytes(back.get(), text.toLatin1(), &problems))
        << DataFileProblemsText(problems).toStdString();
    ASSERT_EQ(back->knowledgebases.size(), 1u);
    const TAVRO3_KbSpeciesStruct* read = back->knowledgebases[0]->rowsBySymbol.value("ACRU");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->stumpB0, 0.0);
    EXPECT_EQ(read->stumpB1, 0.0);
    EXPECT_DOUBLE_EQ(read->stumpProb, 0.25);
}

// A description of several lines and a name with a line break come back
// whole when the keepers read the embedded text with the document reader.
TEST_F(KbSubmissionPage, LineBreaksReadBackWhole)
{
    sub.name = "Upland oak\r\nnorth";
    sub.description = "First line.\r\nSecond line.\nThird \"quoted\" line.";
    const QString text = CommentText(KbSubmissionHtml(sub, env));
    EXPECT_TRUE(text.contains("Name=\"Upland oak  north\"\n")) << text.toStdString();
    DataPtr back(CTAVRO3DataStructs::Create());
    ReadProblems problems;
    ASSERT_TRUE(ReadDataFileBytes(back.get(), TextFileBytes(text), &problems))
        << DataFileProblemsText(problems).toStdString();
    ASSERT_EQ(back->knowledgebases.size(), 1u);
    const TAVRO3_KnowledgebaseStruct* kb = back->knowledgebases[0].get();
    EXPECT_EQ(kb->name, "Upland oak  north");
    EXPECT_EQ(kb->description, "First line.\nSecond line.\nThird \"quoted\" line.");
    EXPECT_EQ(kb->rows.size(), 5u);
}

// On the page itself each line break of the explanation shows as one.
TEST_F(KbSubmissionPage, PageShowsTheExplanationsLineBreaks)
{
    sub.explanation = "Why:\r\nbecause\nof <this>";
    const QString page = KbSubmissionHtml(sub, env);
    EXPECT_TRUE(page.contains("Explanation/Justification: <B>Why:<BR>because<BR>of &lt;this&gt;</B><BR>\n"))
        << page.toStdString();
}

// The visible page keeps every character as a reference; the embedded
// document text cannot, and the warning names its fields.
TEST_F(KbSubmissionPage, CharactersWithoutAByte)
{
    const QString lodz = QString::fromUtf8("\u0141\u00f3d\u017a");
    sub.name = lodz;
    sub.description = QString::fromUtf8("\u68ee \U0001F332");
    sub.submitter = QString::fromUtf8("\u5c71\u7530");
    const QString page = KbSubmissionHtml(sub, env);
    const QString html = page.left(page.indexOf("<!--"));
    int lost = 0;
    TextFileBytes(html, &lost);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(html.contains("Name: <B>&#321;\u00f3d&#378;</B>"));
    EXPECT_TRUE(html.contains("Description: <B>&#26862; &#127794;</B>"));
    EXPECT_TRUE(html.contains("Submitted by: <B>&#23665;&#30000;</B>"));
    EXPECT_TRUE(html.contains("<CAPTION>&#321;\u00f3d&#378; species parameters</CAPTION>"));
    EXPECT_TRUE(html.contains("charset=windows-1252"));

    EXPECT_EQ(KbSubmissionLostMessage(sub.name, sub.description),
              "The page was written, but some characters cannot be stored in the knowledgebase "
              "text it carries for loading and were written there as \"?\" in these fields:\n"
              "\n     - Knowledgebase name\n     - Knowledgebase description");
    EXPECT_EQ(KbSubmissionLostMessage(QString::fromUtf8("\u00c5s \u20ac"), "plain"), "");
}

// A letter typed with a combining accent shows as the accented letter on the
// page and keeps its byte in the knowledgebase text the page carries.
TEST_F(KbSubmissionPage, DecomposedAccentsKeepTheirByte)
{
    sub.name = QString::fromUtf16(u"Cafe\u0301");
    EXPECT_EQ(KbSubmissionLostMessage(sub.name, sub.description), "");
    QTemporaryDir dir;
    const QString path = dir.path() + "/page.html";
    QString error;
    ASSERT_TRUE(WriteKbSubmission(path, KbSubmissionHtml(sub, env), &error)) << error.toStdString();
    const QByteArray bytes = FileBytes(path);
    EXPECT_TRUE(bytes.contains("Name: <B>Caf\xE9</B>"));
    EXPECT_TRUE(bytes.contains("\r\nName=\"Caf\xE9\"\r\n"));
    EXPECT_FALSE(bytes.contains("&#769;"));
    EXPECT_FALSE(bytes.contains("Cafe"));
}

TEST_F(KbSubmissionPage, FailedWriteNamesThePathAndReason)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/missing/page.html";
    QString error;
    EXPECT_FALSE(WriteKbSubmission(path, KbSubmissionHtml(sub, env), &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    const QString good = dir.path() + "/page.html";
    ASSERT_TRUE(WriteKbSubmission(good, "<HTML>\nx\n", &error));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<HTML>\r\nx\r\n"));
}

// The expert knowledgebases that come with the program read cleanly, name only
// known species, and hold values the species dialog would accept.
TEST(ExpertKnowledgebases, ReadWithoutWarnings)
{
    ReadProblems problems;
    DataPtr data = ReadDocument(TAVRO_TEST_DATA "/../../resources/expert.TAVRO3", &problems);
    EXPECT_TRUE(problems.errors.isEmpty()) << DataFileProblemsText(problems).toStdString();
    EXPECT_TRUE(problems.warnings.isEmpty()) << DataFileProblemsText(problems).toStdString();
    ASSERT_GE(data->knowledgebases.size(), 3u);
    for (const auto& kb : data->knowledgebases) {
        SCOPED_TRACE(kb->name.toStdString());
        EXPECT_FALSE(kb->name.isEmpty());
        EXPECT_FALSE(kb->description.isEmpty());
        EXPECT_GE(kb->rows.size(), 5u);
        for (const auto& row : kb->rows) {
            ASSERT_NE(row->species, nullptr);
            SCOPED_TRACE(row->species->symbol.toStdString());
            for (int rank : {row->smSeedRank, row->mdSeedRank, row->lgSeedRank, row->stumpRank,
                             row->seedRank, row->rootRank}) {
                EXPECT_GE(rank, 0);
                EXPECT_LE(rank, 8);
            }
            for (double p : {row->stumpProb, row->seedProb, row->rootProb}) {
                EXPECT_GE(p, 0.0);
                EXPECT_LE(p, 1.0);
            }
            // One stump method, and a rank wherever stumps sprout.
            EXPECT_FALSE(row->stumpProb > 0 && (row->stumpB0 != 0 || row->stumpB1 != 0));
            EXPECT_EQ(row->stumpRank > 0, row->stumpProb > 0 || row->stumpB0 != 0);
            if (row->seedProb > 0) {
                EXPECT_GE(row->seedCount, 1);
                EXPECT_GE(row->seedRank, 1);
            }
            if (row->rootProb > 0) {
                EXPECT_GE(row->rootCount, 1);
                EXPECT_GE(row->rootRank, 1);
            }
        }
    }
}
