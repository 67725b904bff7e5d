// The one-pointer number list of tally rows.

#include "model/DoubleList.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(DoubleList, BehavesAsAVector)
{
    DoubleList a;
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.begin(), a.end());
    std::vector<double> expected;
    for (int i = 0; i < 100; ++i) {
        a.push_back(i * 0.5);
        expected.push_back(i * 0.5);
    }
    EXPECT_EQ(a, expected);
    EXPECT_EQ(a.front(), 0.0);
    EXPECT_EQ(a.back(), 49.5);

    DoubleList b = a;  // a copy of its own
    // Writing through b must leave a[0] at 0.0: a copy that shared its storage would show 7 in
    // both lists.
    b[0] = 7;
    EXPECT_EQ(a[0], 0.0);
    DoubleList c = std::move(b);
    // A moved-from list is empty by promise here, so callers may go on using it.
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c[0], 7.0);
    EXPECT_EQ(c.size(), 100u);

    c.resize(102, 3.0);
    EXPECT_EQ(c[101], 3.0);
    c.resize(2);
    EXPECT_EQ(c, (std::vector<double>{7, 0.5}));
    // Capacity comes down to exactly the size, and to 0 again once the list is empty.
    c.shrink_to_fit();
    EXPECT_EQ(c.capacity(), 2u);
    c.clear();
    EXPECT_TRUE(c.empty());
    c.shrink_to_fit();
    EXPECT_EQ(c.capacity(), 0u);

    c = {1, 2};
    a = c;
    EXPECT_EQ(a, c);
    a = std::vector<double>{4};
    EXPECT_EQ(a.size(), 1u);
    EXPECT_NE(a, c);
    // The alias makes the next line a self-assignment, which must keep the 4.
    const DoubleList& same = a;
    a = same;
    EXPECT_EQ(a, std::vector<double>{4});
    for (double& d : a)
        d = -d;
    EXPECT_EQ(a.ToVector(), std::vector<double>{-4});
}

}  // namespace
