/*
 * Puts the grid's axis and a plain vector of sizes through the same 300 random changes and
 * compares them after each one. The vector's sums are worked out by simple loops, so they serve as
 * the reference for the count, the total, range sums and the search by distance. The generator has
 * a fixed seed, so a failing step comes up again on the next run.
 */
#include "grid/GridAxis.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// The running sums agree with plain sums through every kind of change.
TEST(GridAxis, SumsMatchPlainSumsThroughChanges)
{
    CGridAxis axis;
    std::vector<int> plain;
    std::mt19937 rng(7);
    // Draws from the same generator as the changes, so another draw here alters every later step.
    // A failed ASSERT leaves this lambda only, and the loop goes on.
    auto check = [&] {
        ASSERT_EQ(axis.Count(), int(plain.size()));
        qint64 total = 0;
        for (int v : plain)
            total += v;
        EXPECT_EQ(axis.Total(), total);
        const int n = int(plain.size());
        for (int k = 0; k < 20 && n; ++k) {
            // Either end may equal n, one past the last entry, and a may exceed b; the sum is then
            // 0.
            const int a = int(rng() % (n + 1)), b = int(rng() % (n + 1));
            qint64 s = 0;
            for (int i = a; i < b; ++i)
                s += plain[size_t(i)];
            EXPECT_EQ(axis.Sum(a, b), s);
            const qint64 target = qint64(rng() % 400);
            // The first index at which the sizes from a add up to the target. With sizes 5, 10, 7,
            // a = 0 and target 12 the sum goes 5, 15, so the answer is 2. Target 0 gives a itself,
            // an unreachable one gives n.
            int want = a;
            qint64 acc = 0;
            while (want < n && acc < target)
                acc += plain[size_t(want++)];
            EXPECT_EQ(axis.LowerBound(a, target), want) << a << " " << target;
        }
    };
    for (int step = 0; step < 300; ++step) {
        switch (rng() % 6) {
        case 0: {  // grow
            const int n = int(plain.size() + rng() % 9), size = int(rng() % 30);
            axis.Resize(n, size);
            plain.resize(size_t(n), size);
            break;
        }
        case 1: {  // shrink
            // The new count is below the old one, so the size 5 passed along must touch no entry.
            const int n = plain.empty() ? 0 : int(rng() % plain.size());
            axis.Resize(n, 5);
            plain.resize(size_t(n));
            break;
        }
        case 2:
        case 3:
            if (!plain.empty()) {
                const int i = int(rng() % plain.size()), v = int(rng() % 50);
                axis.SetSize(i, v);
                plain[size_t(i)] = v;
            }
            break;
        case 4:
            if (!plain.empty()) {
                const int i = int(rng() % plain.size());
                axis.Erase(i);
                plain.erase(plain.begin() + i);
            }
            break;
        case 5:
            if (plain.size() > 1) {
                const int i = int(rng() % plain.size()), j = int(rng() % plain.size());
                axis.Swap(i, j);
                std::swap(plain[size_t(i)], plain[size_t(j)]);
            }
            break;
        }
        check();
    }
    // Indexes outside the axis are refused by return value: false for a change, -1 for a size.
    EXPECT_FALSE(axis.SetSize(-1, 3));
    EXPECT_EQ(axis.Size(axis.Count()), -1);
}

}  // namespace
