// SPDX-License-Identifier: MIT
// The level generator: repeatable bytes and sound fields for any seed, the first shot's reach.

#include "levels/LevelGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace levels;

}  // namespace

TEST(LevelGenerator, SameSeedGivesIdenticalBytes) {
    for (int level : {1, 2, 5, 8, 15, 20, 28, 38, 44, 52, 99, 150, 210}) {
        SCOPED_TRACE(level);
        const std::string first = levelFileBytes(generateLevel(recipeForLevel(level)));
        const std::string second = levelFileBytes(generateLevel(recipeForLevel(level)));
        EXPECT_EQ(first, second);
        EXPECT_EQ(levelFileBytes(generateLevel(recipeForLevel(level, 77))),
                  levelFileBytes(generateLevel(recipeForLevel(level, 77))));
    }
}

TEST(LevelGenerator, OtherSeedsGiveOtherFields) {
    std::set<std::string> texts;
    for (uint64_t seed = 1; seed <= 8; ++seed) texts.insert(levelText(generateLevel(recipeForLevel(100, seed))));
    EXPECT_EQ(texts.size(), 8u);
}

TEST(LevelGenerator, EveryRecipeGivesAPlayableFieldForAnySeed) {
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        for (uint64_t seed : {seedForLevel(level), uint64_t{1}, uint64_t{0xFFFFFFFFFFFFFFFFull}}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const GeneratedLevel g = generateLevel(recipeForLevel(level, seed));
            const LevelStats s = measure(g.grid);
            EXPECT_GE(s.candies, 1);
            EXPECT_EQ(s.floating, 0);
            EXPECT_GE(s.rows, 1);
            EXPECT_LE(s.rows, 60);
            EXPECT_GE(g.shots, 8);
            EXPECT_LE(g.shots, 75);
            for (const auto& row : g.grid)
                for (int code : row) {
                    EXPECT_GE(code, 0);
                    EXPECT_LE(code, 32);  // 33, the candy-looking bubble without a candy, is never generated
                }
            // A candy in a corner of the ceiling row can sit in a pocket the shots never reach: a lost level.
            for (int col : {0, FIELD_COLS - 1}) EXPECT_FALSE(g.grid[0][col] >= 8 && g.grid[0][col] <= 14) << col;
            // The file reads back through the game's codec and reader to the same field.
            ParsedLevel back;
            std::string why;
            ASSERT_TRUE(readLevelFile(levelFileBytes(g), back, why)) << why;
            EXPECT_EQ(back.grid, g.grid);
            EXPECT_EQ(back.shots, g.shots);
        }
    }
}

TEST(LevelGenerator, NeighboursFollowTheShiftedOddRows) {
    using Cells = std::vector<std::pair<int, int>>;
    EXPECT_EQ(neighbours(0, 0), (Cells{{0, 1}, {1, 0}}));
    EXPECT_EQ(neighbours(2, 5), (Cells{{2, 4}, {2, 6}, {1, 4}, {3, 5}, {1, 5}, {3, 4}}));
    EXPECT_EQ(neighbours(1, 10), (Cells{{1, 9}, {0, 10}, {2, 10}}));
    EXPECT_TRUE(neighbours(-1, 0).empty());
    EXPECT_TRUE(neighbours(0, 11).empty());
}

TEST(LevelGenerator, FirstShotReachesOnlyTheFacingRowOfAFullBlock) {
    struct Case {
        const char* what;
        int bottomCode;  // code of every cell of the block's last row
        int reachedRow;  // the only row the first shot can hit
    };
    const Case cases[] = {{"plain bubbles", 1, 4}, {"a transparent screen is passed through", 22, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g{};
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < FIELD_COLS; ++col) g[r][col] = r == 4 ? c.bottomCode : 2;
        const auto reach = reachableCells(g);
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < FIELD_COLS; ++col) EXPECT_EQ(reach[r][col], r == c.reachedRow) << r << "," << col;
    }
}

TEST(LevelGenerator, TeachingHelpersCanBeHitByTheFirstShot) {
    for (int level : {18, 24, 28, 33}) {
        SCOPED_TRACE(level);
        const LevelStats s = measure(generateLevel(recipeForLevel(level)).grid);
        EXPECT_GE(s.helpers, 1);
        EXPECT_EQ(s.helpersInReach, s.helpers);
    }
}

TEST(LevelGenerator, ANewLevelLeavesOutTheKindsThatDoNothingOnTheField) {
    struct Case {
        const char* what;
        bool keepsInertKinds;
        bool colourfulOnTheField;
    };
    const Case cases[] = {{"a new level", false, false}, {"a packaged level's recipe", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRecipe r = recipeForLevel(100);
        r.specials = {{Special::Colorful, 4}, {Special::Rubber, 3}};
        r.keepsInertKinds = c.keepsInertKinds;
        const LevelStats s = measure(generateLevel(r).grid);
        EXPECT_EQ(s.specials.count(30) > 0, c.colourfulOnTheField);
        EXPECT_GT(s.specials.count(23), 0u);  // the rubber blocks stay: they hold what hangs from them
    }
}
