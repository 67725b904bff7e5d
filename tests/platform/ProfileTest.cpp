#include "platform/Profile.h"

#include "TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(Profile, NamesIgnoreCaseAndValuesSurviveReload)
{
    TemporaryProfile temp;
    EXPECT_EQ(GetProfileString("settings", "debug features", "FALSE"), "FALSE");
    EXPECT_EQ(GetProfileInt("settings", "module", 0), 0);

    const QString odd = "a \"quoted\" \\ path\nsecond line\t=[x]";
    ASSERT_TRUE(WriteProfileString("Settings", "Debug Features", "TRUE"));
    ASSERT_TRUE(WriteProfileInt("settings", "module", -3));
    ASSERT_TRUE(WriteProfileString("screen", "window position/main = 1", odd));

    CProfile fresh(temp.path());  // a second reader of the same file
    EXPECT_EQ(fresh.GetString("SETTINGS", "debug FEATURES"), "TRUE");
    EXPECT_EQ(fresh.GetInt("settings", "Module", 0), -3);
    EXPECT_EQ(fresh.EntryType("settings", "module"), CProfile::Type::Int);
    EXPECT_EQ(fresh.GetString("Screen", "WINDOW position/main = 1"), odd);
    // The spelling first written is kept.
    EXPECT_EQ(fresh.Entries("settings"), QStringList({"Debug Features", "module"}));
    EXPECT_EQ(fresh.SubSections(""), QStringList({"Settings", "screen"}));
    // A string value read as a number, a number read as text.
    ASSERT_TRUE(WriteProfileString("settings", "count", "12 apples"));
    EXPECT_EQ(GetProfileInt("settings", "count", 5), 12);
    EXPECT_EQ(GetProfileString("settings", "module"), "-3");
}

TEST(Profile, TwoWritersKeepEachOthersEntries)
{
    TemporaryProfile temp;
    CProfile a(temp.path());
    CProfile b(temp.path());
    ASSERT_TRUE(a.WriteString("screen", "one", "1"));
    ASSERT_TRUE(b.WriteString("screen", "two", "2"));
    ASSERT_TRUE(a.WriteString("screen", "three", "3"));
    CProfile c(temp.path());
    EXPECT_EQ(c.Entries("screen"), QStringList({"one", "two", "three"}));
}

TEST(Profile, SectionsNestAndDeleteWithEverythingBelow)
{
    TemporaryProfile temp;
    CProfile& p = Profile();
    ASSERT_TRUE(p.WriteInt("Workspace\\Bars\\Top", "shown", 1));
    ASSERT_TRUE(p.WriteInt("workspace", "ApplicationLook", 210));
    ASSERT_TRUE(p.WriteString("settings", "x", "y"));
    ASSERT_TRUE(p.CreateSection("empty"));
    EXPECT_TRUE(p.SectionExists("WORKSPACE\\bars"));
    EXPECT_EQ(p.SubSections("Workspace"), QStringList({"Bars"}));
    EXPECT_EQ(p.SubSections(""), QStringList({"Workspace", "settings", "empty"}));
    EXPECT_TRUE(p.Entries("empty").isEmpty());
    EXPECT_FALSE(p.SectionExists("Work"));

    ASSERT_TRUE(p.DeleteSection("workspace"));
    EXPECT_FALSE(p.SectionExists("Workspace\\Bars\\Top"));
    EXPECT_EQ(p.GetInt("Workspace", "ApplicationLook", 210), 210);
    EXPECT_EQ(p.GetString("settings", "x"), "y");

    ASSERT_TRUE(p.DeleteEntry("SETTINGS", "X"));
    EXPECT_EQ(p.GetString("settings", "x", "gone"), "gone");
    EXPECT_TRUE(p.SectionExists("settings"));

    ASSERT_TRUE(p.DeleteSection(""));
    EXPECT_FALSE(QFile::exists(temp.path()));
    EXPECT_TRUE(p.SubSections("").isEmpty());
}

TEST(Profile, FailedWriteReportsAndKeepsTheFile)
{
    TemporaryProfile temp;
    ASSERT_TRUE(WriteProfileString("settings", "kept", "yes"));
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(WriteProfileString("settings", "big", QString(200, u'x')));
    }
    EXPECT_FALSE(Profile().LastError().isEmpty());
    CProfile fresh(temp.path());
    EXPECT_EQ(fresh.GetString("settings", "kept"), "yes");
    EXPECT_EQ(fresh.GetString("settings", "big", "none"), "none");
}

TEST(Profile, DefaultPathFollowsConfigHome)
{
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    EXPECT_EQ(DefaultProfilePath(), "/tmp/cfg/TAVRO- ORVA Fenwold/TAVRO-3.ini");
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}
