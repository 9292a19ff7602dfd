// SPDX-License-Identifier: MIT
#include "BubbleManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Pins down the mapping between grid cells and field positions in both directions. Cell centres
// are checked against worked-out coordinates, and positions are turned back into cells at the
// edges where the rounding changes its answer. The round trip below ties the two together over the
// whole board, and the last test covers extreme input.
TEST(BubbleManager, EveryCellRoundTrips) {
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const RowCol back = BubbleManager::getRowColByPostion(BubbleManager::getPostionByRowCol(RowCol(row, col)));
            EXPECT_EQ(back.row, row);
            EXPECT_EQ(back.col, col);
            EXPECT_FALSE(back.invalid);
        }
}

TEST(BubbleManager, CellCentresUseTheStoredRowFactor) {
    struct Case {
        int row, col;
        double x, y;
    };
    // Even rows start at x 30.5 and odd rows at 61, so row 99, column 5 gives 305 + 61 = 366. Row
    // -1 starts at 0, in line with C++ giving -1 % 2 == -1.
    const Case cases[] = {
        {0, 0, 30.5, -30.5},
        {1, 0, 61, -83.32754298601994},
        {0, 10, 640.5, -30.5},
        {1, 10, 671, -83.32754298601994},
        {2, 0, 30.5, -(2 * 2 * 30.5 * 0.8660252948527859 + 30.5)},
        {99, 5, 2 * 5 * 30.5 + 61, -(2 * 99 * 30.5 * 0.8660252948527859 + 30.5)},
        {-1, 0, 0, -(-2 * 30.5 * 0.8660252948527859 + 30.5)},
    };
    for (const Case& c : cases) {
        const ov::Vec2 p = BubbleManager::getPostionByRowCol(RowCol(c.row, c.col));
        // Expected values are computed in double and narrowed once, then compared exactly.
        EXPECT_EQ(p.x, static_cast<float>(c.x)) << c.row << "," << c.col;
        EXPECT_EQ(p.y, static_cast<float>(c.y)) << c.row << "," << c.col;
    }
    EXPECT_DOUBLE_EQ(BubbleManager::ROW_PITCH, 52.82754298601994);
}

TEST(BubbleManager, PositionsTruncateTowardZero) {
    const double pitch = BubbleManager::ROW_PITCH;
    struct Case {
        double x, y;
        int row, col;
    };
    // The expected rows fit trunc((-y - 30.5) / pitch + 0.5). At 1.5 pitches above row 0 this
    // reaches -1, so index 0 covers two pitches where others cover one. Columns behave alike with
    // a pitch of 61.
    const Case cases[] = {
        {30.5, -30.5 + 40, 0, 0},                  // above the field still row 0
        {-40, -30.5, 0, 0},                        // left of the field still column 0
        {30.5, -30.5 + 1.5 * pitch - 0.01, 0, 0},  // just inside the widened band of row 0
        {30.5, -30.5 + 1.5 * pitch + 0.01, -1, 1}, // past it: row -1, shifted left by half a bubble
        {30.5 - 1.5 * 61 + 0.01, -30.5, 0, 0},
        {30.5 - 1.5 * 61 - 0.01, -30.5, 0, -1},
        {30.5 + 30.49, -30.5, 0, 0},               // half a pitch right of column 0
        {30.5 + 30.51, -30.5, 0, 1},
        {30.5, -30.5 - 0.49 * pitch, 0, 0},        // half a pitch below row 0
        {30.5, -30.5 - 0.51 * pitch, 1, 0},
        {61, -83.3, 1, 0},
    };
    for (const Case& c : cases) {
        const RowCol rc = BubbleManager::getRowColByPostion(ov::Vec2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(rc.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(rc.col, c.col) << c.x << "," << c.y;
        EXPECT_FALSE(rc.invalid);
    }
}

// Converting an out-of-range or NaN float to int is undefined in C++, so the expected results are
// the int limits and 0.
TEST(BubbleManager, FarAwayAndNotANumberPositionsStayDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(BubbleManager::getRowColByPostion(ov::Vec2(3e38f, -3e38f)).row, INT_MAX);
    EXPECT_EQ(BubbleManager::getRowColByPostion(ov::Vec2(3e38f, -30.5f)).col, INT_MAX);
    EXPECT_EQ(BubbleManager::getRowColByPostion(ov::Vec2(-inf, inf)).row, INT_MIN);
    const RowCol n = BubbleManager::getRowColByPostion(ov::Vec2(nan, nan));
    EXPECT_EQ(n.row, 0);
    EXPECT_EQ(n.col, 0);
    const ov::Vec2 p = BubbleManager::getPostionByRowCol(RowCol(INT_MAX, INT_MAX));
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace
