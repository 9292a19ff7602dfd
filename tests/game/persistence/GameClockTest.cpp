// SPDX-License-Identifier: MIT
// The game clock: the QA offset on a frozen time, and the bound that keeps every sum on the clock from wrapping.
#include "persistence/GameClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(GameClock, OffsetShiftsTheClockWithinAboutAThousandYearsEitherWay) {
    const int64_t frozen = 4102444800;  // 2100-01-01
    struct Case {
        int64_t offset;
        int64_t now;
    };
    const Case cases[] = {
        {0, frozen},
        {36000, frozen + 36000},
        {-60, frozen - 60},
        {GameClock::MAX_OFFSET, frozen + GameClock::MAX_OFFSET},
        {std::numeric_limits<int64_t>::max(), frozen + GameClock::MAX_OFFSET},
        {std::numeric_limits<int64_t>::min(), frozen - GameClock::MAX_OFFSET},
    };
    GameClock::freezeAt(frozen);
    for (const Case& c : cases) {
        GameClock::setOffset(c.offset);
        EXPECT_EQ(GameClock::now(), c.now) << c.offset;
        // The daily gift adds ten hours to times read from the clock.
        EXPECT_GT(GameClock::now() + 36000, GameClock::now()) << c.offset;
    }
    GameClock::setOffset(0);
    GameClock::freezeAt(std::nullopt);
}

}  // namespace
