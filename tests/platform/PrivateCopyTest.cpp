// Private copies of files read by a library that opens names itself: made
// from checked descriptors, limited, removed with their object, and left
// behind by a stopped program only until the next start.

#include "platform/Paths.h"
#include "platform/PrivateCopy.h"
#include "platform/TextFile.h"

#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// What the user's temporary folder holds.
QStringList copiesIn(const QString& temp)
{
    return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QString copyOf(CPrivateCopy& copy, const QString& path, qint64 limit, QString* error)
{
    const int fd = OpenFileForReading(path, error);
    if (fd < 0)
        return QString();
    const QString made = copy.Add(fd, QStringLiteral("copy"), limit, error);
    ::close(fd);
    return made;
}

}  // namespace

TEST(PrivateCopy, CopiesAreRemovedOnEveryPath)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString temp = UserTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    const QString source = WriteTestFile(dir, QStringLiteral("source"), "0123456789");
    QString error;
    {
        CPrivateCopy copy;
        const QString made = copyOf(copy, source, 100, &error);
        ASSERT_FALSE(made.isEmpty()) << error.toStdString();
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("0123456789"));
        EXPECT_EQ(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        EXPECT_EQ(copiesIn(temp).size(), 1);
    }
    EXPECT_EQ(copiesIn(temp), QStringList());

    // A copy past the limit leaves nothing either.
    CPrivateCopy copy;
    EXPECT_TRUE(copyOf(copy, source, 5, &error).isEmpty());
    EXPECT_EQ(error, FileTooLargeText(5));
    copy.Remove();
    EXPECT_EQ(copiesIn(temp), QStringList());
}

TEST(PrivateCopy, StaleCopiesGoAndCopiesInUseStay)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString temp = UserTempFolder();
    const QString source = WriteTestFile(dir, QStringLiteral("source"), "data");
    // What a program that was stopped during an import left.
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/copy-stale1/inner")));
    WriteTestFile(dir, QStringLiteral("TAVRO3-%1/copy-stale1/copy").arg(::getuid()), "old");
    // Not ours to remove.
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/report")));

    CPrivateCopy inUse;
    QString error;
    const QString made = copyOf(inUse, source, 100, &error);
    ASSERT_FALSE(made.isEmpty()) << error.toStdString();
    RemoveStalePrivateCopies();
    EXPECT_TRUE(QFile::exists(made));
    EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/copy-stale1")));
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/report")));
    inUse.Remove();
    EXPECT_EQ(copiesIn(temp), QStringList{QStringLiteral("report")});
}
