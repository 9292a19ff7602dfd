// SPDX-License-Identifier: MIT
// The bot on the board model: it wins what one shot wins, loses without shots, and plays the same game each time.

#include "levels/BoardBot.h"

#include "levels/LevelGenerator.h"
#include "levels/LevelRecipe.h"

#include <gtest/gtest.h>

using namespace levels;

namespace {

// A block of `rows` full rows of colour 1 with a candy in the middle of its lowest row.
Grid oneColourBlock(int rows) {
    Grid g{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) g[r][c] = 1;
    g[rows - 1][5] = 8;
    return g;
}

}  // namespace

TEST(BoardBot, WinsAOneColourFieldWithItsFirstShotAndLosesWithoutShots) {
    struct Case {
        const char* what;
        int shots;
        bool won;
        int shotsUsed;
        int candiesLeft;
    };
    const Case cases[] = {{"one shot bursts the whole block", 1, true, 1, 0}, {"no shot at all", 0, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardGame game = playOnBoard(oneColourBlock(4), c.shots, 7);
        EXPECT_EQ(game.won, c.won);
        EXPECT_EQ(game.shotsUsed, c.shotsUsed);
        EXPECT_EQ(game.candiesLeft, c.candiesLeft);
    }
}

TEST(BoardBot, PlaysTheSameGameFromTheSameSeed) {
    for (int level : {20, 90, 160}) {
        SCOPED_TRACE(level);
        const GeneratedLevel g = generateLevel(recipeForLevel(level));
        const BoardGame a = playOnBoard(g.grid, g.shots, 3), b = playOnBoard(g.grid, g.shots, 3);
        EXPECT_EQ(a.won, b.won);
        EXPECT_EQ(a.shotsUsed, b.shotsUsed);
        EXPECT_EQ(a.candiesLeft, b.candiesLeft);
        EXPECT_LE(a.shotsUsed, g.shots);
    }
}
