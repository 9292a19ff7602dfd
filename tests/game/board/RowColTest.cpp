// SPDX-License-Identifier: MIT
#include "board/RowCol.h"

#include <gtest/gtest.h>

namespace {

// Checks the grid position value: its default state, its comparisons and its bounds. A default
// RowCol has the coordinates of a real cell, 0,0, so only the invalid flag tells the two apart.
TEST(RowCol, FreshValueIsTheInvalidOrigin) {
    RowCol rc;
    EXPECT_EQ(rc.row, 0);
    EXPECT_EQ(rc.col, 0);
    EXPECT_TRUE(rc.invalid);
    EXPECT_FALSE(RowCol(3, 4).invalid);
}

TEST(RowCol, ComparisonIgnoresTheInvalidFlag) {
    struct Case {
        RowCol a, b;
        bool equal;
    };
    const Case cases[] = {
        {RowCol(2, 5), RowCol(2, 5), true},  {RowCol(2, 5, true), RowCol(2, 5, false), true},
        {RowCol(), RowCol(0, 0), true},      {RowCol(2, 5), RowCol(5, 2), false},
        {RowCol(2, 5), RowCol(2, 6), false}, {RowCol(-1, 0), RowCol(1, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        // The pointer overloads must compare the cell pointed to, not the address, since a and b
        // are distinct objects even when they are equal.
        EXPECT_EQ(c.a == &c.b, c.equal);
        EXPECT_EQ(c.a != &c.b, !c.equal);
    }
}

TEST(RowCol, FieldBounds) {
    EXPECT_TRUE(RowCol(0, 0).isInField());
    EXPECT_TRUE(RowCol(MAX_ROWS - 1, MAX_COLS - 1).isInField());
    EXPECT_FALSE(RowCol(MAX_ROWS, 0).isInField());
    EXPECT_FALSE(RowCol(0, MAX_COLS).isInField());
    EXPECT_FALSE(RowCol(-1, 0).isInField());
    EXPECT_FALSE(RowCol(0, -1).isInField());
}

}  // namespace
