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

#include <atomic>
#include <thread>

#include <sched.h>
#include <stdio.h>
#include <sys/stat.h>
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

// A folder outside the temporary folder with files that no clean-up may touch.
QStringList makeOutside(const QTemporaryDir& dir)
{
    QStringList names;
    EXPECT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("outside")));
    for (int i = 0; i < 8; ++i) {
        names << QStringLiteral("doc%1").arg(i);
        WriteTestFile(dir, QStringLiteral("outside/") + names.last(), "keep");
    }
    return names;
}

QStringList outsideFiles(const QTemporaryDir& dir)
{
    return QDir(dir.filePath(QStringLiteral("outside"))).entryList(QDir::Files);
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

TEST(PrivateCopy, LinksAreNeverFollowed)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString temp = UserTempFolder();
    const QStringList outside = makeOutside(dir);
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), temp + QStringLiteral("/copy-x")));
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/copy-stale")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside")), temp + QStringLiteral("/copy-stale/link")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("outside/doc0")), temp + QStringLiteral("/copy-stale/doc0")));
    RemoveStalePrivateCopies();
    EXPECT_EQ(outsideFiles(dir), outside);
    // The links themselves go with the stale copy; the link named as a copy stays.
    EXPECT_EQ(copiesIn(temp), QStringList{QStringLiteral("copy-x")});
}

// Another user's folder in the temporary folder (left when it was open to
// all) is hers: only the user's own folders are removed.
TEST(PrivateCopy, OnlyTheOwnersFoldersAreRemoved)
{
    QTemporaryDir dir;
    FakePaths paths(dir.path(), dir.path());
    const QString temp = UserTempFolder();
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/copy-stale")));
    WriteTestFile(dir, QStringLiteral("TAVRO3-%1/copy-stale/copy").arg(::getuid()), "old");
    RemoveStalePrivateCopies(::geteuid() + 1);
    EXPECT_TRUE(QFile::exists(temp + QStringLiteral("/copy-stale/copy")));
    RemoveStalePrivateCopies(::geteuid());
    EXPECT_EQ(copiesIn(temp), QStringList());
}

// A stale copy, or a sub-folder in it, swapped for a link to the user's
// documents over and over while the clean-up runs: no document goes.
TEST(PrivateCopy, SwapsForLinksDuringTheCleanUpDeleteNothingOutside)
{
    for (const char* swapped : {"copy-race", "copy-race/sub"}) {
        SCOPED_TRACE(swapped);
        QTemporaryDir dir;
        FakePaths paths(dir.path(), dir.path());
        const QString temp = UserTempFolder();
        const QStringList outside = makeOutside(dir);
        const QByteArray target = QFile::encodeName(temp + u'/' + QLatin1String(swapped));
        const QByteArray link = QFile::encodeName(dir.filePath(QStringLiteral("outside")));
        const QString hold = dir.filePath(QStringLiteral("hold"));
        std::atomic<bool> running = false, parked = true, stop = false;
        std::thread swapper([&] {
            for (int n = 0; !stop; ++n) {
                if (!running) {
                    parked = true;
                    sched_yield();
                    continue;
                }
                parked = false;
                const QByteArray held = QFile::encodeName(hold + QString::number(n));
                if (::rename(target.constData(), held.constData()) != 0)
                    continue;
                if (::symlink(link.constData(), target.constData()) == 0) {
                    sched_yield();
                    ::unlink(target.constData());
                }
                // Left aside when the clean-up took its folder meanwhile.
                ::rename(held.constData(), target.constData());
            }
        });
        for (int round = 0; round < 1000 && outsideFiles(dir) == outside; ++round) {
            if (!QDir().mkpath(temp + QStringLiteral("/copy-race/sub"))) {
                ADD_FAILURE() << "no stale copy to remove";
                break;
            }
            WriteTestFile(dir, QStringLiteral("TAVRO3-%1/copy-race/copy").arg(::getuid()), "old");
            running = true;
            while (parked)
                sched_yield();
            RemoveStalePrivateCopies();
            running = false;
            while (!parked)
                sched_yield();
        }
        stop = true;
        swapper.join();
        EXPECT_EQ(outsideFiles(dir), outside);
    }
}
