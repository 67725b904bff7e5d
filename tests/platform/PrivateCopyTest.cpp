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

#include <dirent.h>
#include <fcntl.h>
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

// A temporary folder that others may write and that is not sticky: another
// user swaps the user's folder for hers, and the copy folders in it for
// hers with her file in them, over and over, while copies are made and read
// by name (as SQLite reads them). The folder is not used: the copies go to
// the user's own, and every copy read is the file chosen.
TEST(PrivateCopy, ATemporaryFolderOthersCanSwapFoldersInIsNotUsed)
{
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    FakePaths paths(dir.path(), shared);
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));

    const QString temp = UserTempFolder();
    EXPECT_EQ(temp, dir.filePath(QStringLiteral("cache/TAVRO3")));
    EXPECT_EQ(TempPathRefusalText(),
              QStringLiteral("The temporary folder '%1' is not used: other users may write in '%1' and it is not "
                             "sticky, so they may swap the folders in it for their own. The program's temporary "
                             "files go to '%2' instead. Set TMPDIR to a folder of your own (for example "
                             "$XDG_RUNTIME_DIR) to choose where they go.")
                  .arg(shared, temp));

    const QString chosen = WriteTestFile(dir, QStringLiteral("chosen"), "the chosen file");
    const QByteArray own = QFile::encodeName(shared + QStringLiteral("/TAVRO3-%1").arg(::getuid()));
    const QByteArray aside = QFile::encodeName(shared + QStringLiteral("/aside"));
    int n = 0;   // counts the child's rounds, in the child
    {
        OtherUserLoop other([&] {
            const QByteArray round = QByteArray::number(++n);
            // Hers in place of the user's folder for a moment, then the user's back.
            if (::rename(own.constData(), aside.constData()) != 0)
                return;
            ::mkdir(own.constData(), 0777);
            for (int look = 0; look < 200; ++look) {
                DIR* folder = ::opendir(own.constData());
                while (const dirent* entry = folder ? ::readdir(folder) : nullptr) {
                    const QByteArray name(entry->d_name);
                    if (!name.startsWith("copy-"))
                        continue;
                    const QByteArray copy = own + '/' + name;
                    if (::rename(copy.constData(), (aside + "-copy" + round + name).constData()) != 0)
                        continue;
                    ::mkdir(copy.constData(), 0777);
                    const int fd = ::open((copy + "/copy").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    if (fd >= 0) {
                        (void)!::write(fd, "her file", 8);
                        ::close(fd);
                    }
                }
                if (folder)
                    ::closedir(folder);
            }
            ::rename(own.constData(), (aside + "-hers" + round).constData());
            ::rename(aside.constData(), own.constData());
        });
        for (int round = 0; round < 300; ++round) {
            CPrivateCopy copy;
            QString error;
            const QString made = copyOf(copy, chosen, 100, &error);
            if (made.isEmpty())
                continue;
            QFile f(made);
            const QByteArray read = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (read != "the chosen file") {
                ADD_FAILURE() << "round " << round << " read '" << read.toStdString() << "' from "
                              << made.toStdString();
                break;
            }
        }
    }
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);

    // A sticky one is used.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    EXPECT_EQ(UserTempFolder(), shared + QStringLiteral("/TAVRO3-%1").arg(::getuid()));
    EXPECT_EQ(TempPathRefusalText(), QString());
}
