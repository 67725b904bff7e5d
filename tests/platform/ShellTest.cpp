// The desktop's shell runs its opener without waiting for it and tells the
// user, naming the file, when the opener fails.

#include "platform/Messages.h"
#include "platform/ui/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct OpenerFixture : ::testing::Test
{
    RecordingMessages messages;
    QTemporaryDir dir;
    QString file = dir.filePath("Stand Data.pdf");

    void SetUp() override
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void TearDown() override { SetShellOpener(QString()); }
    // Waits, serving events, until every opener has ended.
    static void WaitForOpeners()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return ShellOpenersRunning() == 0; }, 10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

using ShellOpener = OpenerFixture;

TEST_F(ShellOpener, AFailingOpenerIsReportedNamingTheFile)
{
    struct Case
    {
        QString program;
        QStringList arguments;
    };
    const Case cases[] = {
        {"false", {}},                             // no program for the file
        {"sh", {"-c", "exit 3"}},                  // the opener found no tool
        {dir.filePath("no-such-opener"), {}},      // the opener is missing
        {"sh", {"-c", "kill -9 $$"}},              // the opener died
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        SetShellOpener(c.program, c.arguments);
        EXPECT_TRUE(Shell()->Open(file));
        WaitForOpeners();
        ASSERT_EQ(messages.shown.size(), 1) << c.program.toStdString();
        const QString text = messages.shown[0].text;
        EXPECT_TRUE(text.startsWith("No program could open '" + file + "'.")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.program)) << text.toStdString();
    }
}

TEST_F(ShellOpener, TheOpenerGetsThePathAndIsNotWaitedFor)
{
    // The opener copies its argument into a file once it has slept a little.
    const QString seen = dir.filePath("seen.txt");
    SetShellOpener("sh", {"-c", "sleep 0.3; printf %s \"$0\" > '" + seen + "'"});
    EXPECT_TRUE(Shell()->Open(file));
    EXPECT_EQ(ShellOpenersRunning(), 1);  // Open came back while the opener runs
    EXPECT_FALSE(QFile::exists(seen));
    WaitForOpeners();
    QFile f(seen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), file);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ShellOpener, AnAddressGoesToTheOpenerAsItIs)
{
    const QString seen = dir.filePath("seen.txt");
    SetShellOpener("sh", {"-c", "printf %s \"$0\" > '" + seen + "'; exit 4"});
    EXPECT_TRUE(Shell()->Open("https://example.org/tavro?a=1&b=2"));
    WaitForOpeners();
    QFile f(seen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "https://example.org/tavro?a=1&b=2");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "No program could open 'https://example.org/tavro?a=1&b=2'."));
}
