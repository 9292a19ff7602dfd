// SPDX-License-Identifier: MIT
#include "board/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// Checks random numbers against the C library's lrand48 stream, restarted with srand48 so that
// runs repeat.
TEST(GameRandom, UnitIsTheGeneratorScaledInSinglePrecision) {
    srand48(1234);
    long expected[8];
    for (long& e : expected) e = lrand48();
    srand48(1234);
    // The cast comes before the scaling: 2^30 gives 0.5, while 2^31 - 1 rounds up to 2^31 and
    // gives exactly 1.
    for (long e : expected) EXPECT_EQ(GameRandom::unit(), static_cast<float>(e) * 0x1p-31f);
}

TEST(GameRandom, IndexStaysInRangeAndReachesEveryValue) {
    srand48(99);
    for (int n : {1, 2, 6, 7, 11}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = GameRandom::index(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), n);
    }
}

TEST(GameRandom, IndexOverAnEmptyRangeIsZero) {
    for (int n : {0, -1, -7}) EXPECT_EQ(GameRandom::index(n), 0);
}

}  // namespace
