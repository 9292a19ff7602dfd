// SPDX-License-Identifier: MIT
// A shot's walk over a field: the bubble it meets, the walls it bounces off, the free cell it stops in.

#include "levels/FieldWalk.h"

#include "board/BoardModel.h"

#include <gtest/gtest.h>

using namespace levels;

TEST(FieldWalk, AimsMeetTheBubbleInTheirWayAndStopInTheFreeCellBeforeIt) {
    BoardModel field;
    for (int c = 0; c < MAX_COLS; ++c) field.place(0, c, BoardModel::bubble(B_1));
    struct Case {
        const char* what;
        int index;
        int hitRow, hitCol;
        int landRow;
        int bounces;
    };
    const Case cases[] = {
        {"straight up meets the middle of the row", AIM_STEPS / 2, 0, 5, 1, 0},
        {"a third of the half-turn bounces off the right wall first", 77, 0, -1, 1, 1},
        {"two thirds of it bounce off the left wall first", AIM_STEPS - 77, 0, -1, 1, 1},
        {"a flat aim bounces twice and leaves the field", 1, -1, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AimWalk w = walkAim(field, c.index);
        EXPECT_EQ(w.ended, c.hitRow >= 0);
        EXPECT_EQ(w.hitRow, c.hitRow);
        if (c.hitCol >= 0) {
            EXPECT_EQ(w.hitCol, c.hitCol);
        }
        if (c.landRow >= 0) {
            EXPECT_EQ(w.landRow, c.landRow);
            EXPECT_FALSE(field.occupied(w.landRow, w.landCol));
        }
        EXPECT_EQ(w.bounces, c.bounces);
    }
    EXPECT_FALSE(walkAim(BoardModel{}, AIM_STEPS / 2).ended);  // an empty field has nothing to meet
    EXPECT_FALSE(walkAim(field, 0).ended);                     // outside the aims
    EXPECT_FALSE(walkAim(field, AIM_STEPS).ended);
}
