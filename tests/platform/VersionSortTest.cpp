/*
 * Checks three small platform services: version numbers, sorting of string lists and the current
 * date. The sort tests cover a list ordered by the keys of another, what is written back, and the
 * refusal of lists whose lengths differ. The clock test fixes the date for the whole program, so
 * it has to release it before it ends.
 */
#include "platform/Clock.h"
#include "platform/Sort.h"
#include "platform/Version.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

TEST(Version, OwnVersion)
{
    EXPECT_EQ(CVersionInfo().GetVersionString(), "3.0.1.5");
    EXPECT_EQ(GetProductVersionString(), "3.0.0.1");
    EXPECT_EQ(CVersionInfo(QCoreApplication::applicationFilePath()).GetVersionString(), "3.0.1.5");
    // A path that yields no version gives four zeros rather than an empty string.
    EXPECT_EQ(CVersionInfo("/etc/hostname").GetVersionString(), "0.0.0.0");
    EXPECT_TRUE(GetProgramFileTime().isValid());
}

TEST(Version, ToNumber)
{
    struct Case { const char* text; int64_t value; };
    const Case cases[] = {
        {"1.1.0", 1001000}, {"1.0.5", 1000005}, {"1.2", 1000002}, {"7", 7}, {"", 0},
        {"3.0.1.5", 3000005}, {"1..", 1000000}, {"2147483647.999.999", 2147483647999999LL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionToNumber(c.text), c.value) << c.text;
    EXPECT_GT(VersionToNumber("1.1.0"), VersionToNumber("1.0.5"));
}

TEST(Sort, StringArrayByItself)
{
    QStringList values{"b", "A", "a"};
    // One list is both values and keys here, so the sort must not lose a key while it rewrites the
    // values.
    ASSERT_TRUE(SortStringArray(&values, &values));
    EXPECT_EQ(values, QStringList({"A", "a", "b"}));

    QStringList v2{"x", "y", "z"};
    // "_" lies after "Z" but before "z" in character order, so this result needs the keys compared
    // in upper case.
    const QStringList keys{"b", "_", "Z"};
    ASSERT_TRUE(SortStringArray(&v2, &keys));
    EXPECT_EQ(v2, QStringList({"x", "z", "y"}));  // "_" sorts after "Z"

    QStringList v3{"x"};
    EXPECT_FALSE(SortStringArray(&v3, &keys));
    EXPECT_EQ(v3, QStringList({"x"}));
    EXPECT_FALSE(SortStringArray(nullptr, &keys));
}

TEST(Sort, WithDataIsStableAndWritesKeysBack)
{
    int a = 1, b = 2, c = 3, d = 4;
    std::vector<int*> items{&a, &b, &c, &d};
    QStringList keys{"beta", "Alpha", "alpha", "ab"};
    ASSERT_TRUE(SortStringArrayWithData(&items, &keys));
    // "Alpha" and "alpha" count as equal, so b stays ahead of c.
    EXPECT_EQ(items, (std::vector<int*>{&d, &b, &c, &a}));
    EXPECT_EQ(keys, QStringList({"AB", "ALPHA", "ALPHA", "BETA"}));

    std::vector<int*> shorter{&a};
    QStringList two{"b", "a"};
    EXPECT_FALSE(SortStringArrayWithData(&shorter, &two));
    EXPECT_EQ(two, QStringList({"b", "a"}));
    EXPECT_FALSE(SortStringArrayWithData<std::vector<int*>>(nullptr, &two));

    std::vector<int*> none;
    QStringList noKeys;
    EXPECT_TRUE(SortStringArrayWithData(&none, &noKeys));

    // Owning containers sort the same way.
    std::vector<std::unique_ptr<int>> owned;
    // A unique_ptr cannot be copied, so this works only if the sort moves the elements.
    owned.push_back(std::make_unique<int>(1));
    owned.push_back(std::make_unique<int>(2));
    QStringList k2{"z", "a"};
    ASSERT_TRUE(SortStringArrayWithData(&owned, &k2));
    EXPECT_EQ(*owned[0], 2);
}

TEST(Clock, FixedForTests)
{
    SetTodayForTesting(QDate(2001, 2, 3));
    EXPECT_EQ(Today(), QDate(2001, 2, 3));
    // A null date ends the fixing, and Today() follows the system clock again.
    SetTodayForTesting(QDate());
    EXPECT_EQ(Today(), QDate::currentDate());
}
