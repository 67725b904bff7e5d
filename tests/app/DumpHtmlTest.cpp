/*
 * Runs the HTML dump command on a document with one stand and checks the report page that the
 * shell is told to open.
 */
#include "ShellFixture.h"

#include "model/DataStructs.h"

#include <QFile>

TEST(Document, DumpContentsToHtmlWritesReportPageAndOpensIt)
{
    ShellFixture f;
    f.start();
    TAVRO3_StandStruct* stand = CTAVRO3DataStructs::NewStand(f.doc()->GetData());
    // The ampersand tests escaping: "A & B" must reach the page as "A &amp; B".
    stand->name = "A & B";
    f.frame()->RouteCommand(Res::ID_DEBUG_DUMP_HTML);
    const QString path = GetTempFolder() + "report.html";
    EXPECT_EQ(f.shell.opened, QStringList({path}));
    QFile page(path);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    EXPECT_TRUE(bytes.startsWith("<HTML>\r\n<HEAD>\r\n"));
    EXPECT_TRUE(bytes.contains("<A HREF=\"#stand0\">A &amp; B</A></LI>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
}
