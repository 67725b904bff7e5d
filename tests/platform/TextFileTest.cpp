#include "platform/TextFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include "TestUtil.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextFile, DecodeAndEncodeWindows1252)
{
    const QByteArray bytes("\x80\x93\xe9\x81", 4);
    const QString text = DecodeAnsi(bytes);
    EXPECT_EQ(text, QStringView(u"\u20ac\u201c\u00e9\u0081").toString());
    int lost = 0;
    EXPECT_EQ(EncodeAnsi(text, &lost), bytes);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(EncodeAnsi(u"a\u4e2db\u0394", &lost), QByteArray("a?b?"));
    EXPECT_EQ(lost, 2);
}

TEST(TextFile, SplitLines)
{
    struct Case { const char* text; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\r\n", {"a"}},
        {"a\r\r\nb", {"a\r", "b"}},
        {"\n\n", {"", ""}},
        {"", {}},
        {"x\ry", {"x\ry"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextFile, WritesCrLfAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    int lost = 0;
    ASSERT_TRUE(WriteTextFile(path, u"one\ntw\u00f6\n", &lost));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("one\r\ntw\xf6\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    EXPECT_EQ(lines, QStringList({"one", u"tw\u00f6"_qs}));
}

TEST(TextFile, FailedWriteKeepsOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    ASSERT_TRUE(WriteTextFile(path, u"old"));
    // A file-size limit makes the write fail whoever runs the test.
    FileSizeLimit limit(64);
    QString error;
    EXPECT_FALSE(WriteTextFile(path, QString(4096, u'x'), nullptr, &error));
    limit.release();
    EXPECT_FALSE(error.isEmpty());
    QStringList lines;
    ASSERT_TRUE(ReadTextFileLines(path, &lines));
    EXPECT_EQ(lines, QStringList({"old"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"keep.txt"}));
}

TEST(TextFile, TargetThatIsAFolderFails)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteTextFile(dir.path(), u"x", nullptr, &error));
}

TEST(TextFile, MissingFileIsAnError)
{
    QStringList lines;
    QString error;
    EXPECT_FALSE(ReadTextFileLines("/nonexistent/x.txt", &lines, &error));
    EXPECT_FALSE(error.isEmpty());
}
