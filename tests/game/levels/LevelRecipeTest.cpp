// SPDX-License-Identifier: MIT
// The difficulty curve and the roles of the levels.

#include "levels/LevelRecipe.h"

#include <gtest/gtest.h>

#include <set>

using namespace levels;

// Checks the numbers that shape a level before a field is made from them: role, difficulty, shot
// slack, colours, seed and specials. Everything is asked by level number, from 1 to LEVEL_COUNT,
// and held against fixed values or against nearby levels. No field is generated or played here.
TEST(LevelRecipe, RolesFollowTheMapPages) {
    struct Case {
        int level;
        Role role;
    };
    // 30, 60 and 210 are multiples of both 10 and 15 and must come out as Gate, so Gate wins where
    // the two patterns meet.
    const Case cases[] = {{1, Role::Normal},   {10, Role::Rest}, {15, Role::Gate}, {20, Role::Rest},
                          {30, Role::Gate},    {45, Role::Gate}, {50, Role::Rest}, {60, Role::Gate},
                          {209, Role::Normal}, {210, Role::Gate}};
    for (const Case& c : cases) EXPECT_EQ(roleForLevel(c.level), c.role) << c.level;
}

TEST(LevelRecipe, RestIsEasierAndGateHarderThanTheirNeighbours) {
    // The first and last levels are left out because the loop needs a neighbour on both sides.
    for (int level = 2; level < LEVEL_COUNT; ++level) {
        const LevelRecipe here = recipeForLevel(level);
        // A level that introduces a feature is skipped here, and as a neighbour below, so the
        // comparison is between a plain Rest or Gate level and a plain Normal one.
        if (here.role == Role::Normal || here.intro != Feature::None) continue;
        for (int other : {level - 1, level + 1}) {
            const LevelRecipe n = recipeForLevel(other);
            if (n.role != Role::Normal || n.intro != Feature::None) continue;
            SCOPED_TRACE(std::to_string(level) + " against " + std::to_string(other));
            if (here.role == Role::Rest) {
                EXPECT_LT(here.difficulty, n.difficulty);
                EXPECT_GT(here.shotSlackMillionths, n.shotSlackMillionths);
            } else {
                EXPECT_GT(here.difficulty, n.difficulty);
                EXPECT_LT(here.shotSlackMillionths, n.shotSlackMillionths);
            }
        }
    }
}

TEST(LevelRecipe, CurveRisesFromEasyToHard) {
    EXPECT_DOUBLE_EQ(baseDifficulty(1), 0.0);
    EXPECT_DOUBLE_EQ(baseDifficulty(LEVEL_COUNT), 1.0);
    for (int level = 2; level <= LEVEL_COUNT; ++level) EXPECT_GT(baseDifficulty(level), baseDifficulty(level - 1));
    EXPECT_LT(recipeForLevel(1).colours, recipeForLevel(LEVEL_COUNT).colours);
    EXPECT_GT(recipeForLevel(1).shotSlackMillionths, recipeForLevel(LEVEL_COUNT).shotSlackMillionths);
}

TEST(LevelRecipe, EveryLevelHasItsOwnSeedAndFeaturesComeOneAtATime) {
    std::set<uint64_t> seeds;
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        seeds.insert(seedForLevel(level));
        const LevelRecipe r = recipeForLevel(level);
        if (r.intro == Feature::None || r.intro == Feature::LongScroll || r.intro == Feature::Candy ||
            r.intro == Feature::Swap)
            continue;
        // A teaching level holds the new kind only (skull or special), so its effect is the obvious one.
        EXPECT_LE(r.specials.size(), 2u) << level;
    }
    // The set reaches this size only if no two levels share a seed.
    EXPECT_EQ(seeds.size(), static_cast<std::size_t>(LEVEL_COUNT));
}
