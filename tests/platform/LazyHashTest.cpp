#include "platform/LazyHash.h"

#include <gtest/gtest.h>

#include <QString>

// The builder runs once, before the first read or change, so an entry added
// before any read lands on top of the built entries, as on an eager map.
TEST(LazyHash, BuildsOnceOnFirstUse)
{
    int builds = 0;
    LazyHash<QString, int> map;
    map.SetBuilder([&builds](QHash<QString, int>& m) {
        ++builds;
        m.insert("a", 1);
        m.insert("b", 2);
    });
    EXPECT_FALSE(map.IsBuilt());
    EXPECT_EQ(builds, 0);
    map.insert("b", 3);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(map.value("a"), 1);
    EXPECT_EQ(map.value("b"), 3);
    EXPECT_EQ(map.size(), 2);
    EXPECT_EQ(builds, 1);

    // Clearing drops a builder that has not run.
    LazyHash<QString, int> cleared;
    cleared.SetBuilder([&builds](QHash<QString, int>& m) { ++builds; m.insert("x", 1); });
    cleared.clear();
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(builds, 1);
}
