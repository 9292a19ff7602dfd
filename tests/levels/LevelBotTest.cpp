// SPDX-License-Identifier: MIT
// The level bot on the real play screen: repeatable games, a sure win, a sure loss, shot tuning.

#include "LevelBot.h"

#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include <gtest/gtest.h>

#include <string>

using namespace levels;

namespace {

std::string levelFile(int shots, const std::vector<std::array<int, 11>>& rows) {
    return StringUtil::encodeData(LevelData::formatText(shots, rows).c_str());
}

// A candy (code 9, colour 2) in row 0 walled in by colour 1: one shot can open the wall, a second one can only
// touch the candy, so two shots never free it. (One shot would not do for this test: the cannon does not load
// at all for a level that starts with a single shot.)
const std::vector<std::array<int, 11>> kStubborn = {{1, 2, 1, 2, 1, 9, 1, 2, 1, 2, 1},
                                                    {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}};
// The candy hangs under a pair of its own colour in the middle: a third bubble of that colour drops it, and
// a bubble of the other colour beside it too; at worst a few shots.
const std::vector<std::array<int, 11>> kEasy = {{2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2}, {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0}};

}  // namespace

TEST(LevelBot, SameSeedPlaysTheSameGames) {
    const std::string res = std::string(ORBVEIL_SOURCE_DIR) + "/res/";
    const BotResult a = playLevel(1, 7, 3, res);
    const BotResult b = playLevel(1, 7, 3, res);
    ASSERT_EQ(a.outcomes.size(), 3u);
    ASSERT_EQ(b.outcomes.size(), 3u);
    for (std::size_t i = 0; i < a.outcomes.size(); ++i) {
        EXPECT_EQ(a.outcomes[i].won, b.outcomes[i].won);
        EXPECT_EQ(a.outcomes[i].shotsUsed, b.outcomes[i].shotsUsed);
        EXPECT_EQ(a.outcomes[i].swaps, b.outcomes[i].swaps);
        EXPECT_FALSE(a.outcomes[i].stuck);
    }
    EXPECT_GE(a.wins, 1) << "level 1 is built to be won";
}

TEST(LevelBot, WinsAnEasyFieldAndLosesWhenShotsRunOut) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 11>> rows;
        int shots;
        bool won;
    };
    const Case cases[] = {
        {"a candy one match away, plenty of shots", kEasy, 10, true},
        {"a candy two shots cannot free, two shots", kStubborn, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BotResult r = playLevelFile(5, levelFile(c.shots, c.rows), 3, 2);
        ASSERT_EQ(r.outcomes.size(), 2u);
        for (const GameOutcome& o : r.outcomes) {
            EXPECT_FALSE(o.stuck);
            EXPECT_EQ(o.won, c.won);
            EXPECT_GE(o.shotsUsed, 1);
            EXPECT_LE(o.shotsUsed, c.shots);
        }
    }
}

TEST(LevelBot, TunedShotsFollowTheTarget) {
    const std::string file = levelFile(99, kEasy);
    BotResult measured;
    const int generous = tuneShots(5, file, 3, 4, 1.0, &measured);
    const int stingy = tuneShots(5, file, 3, 4, 0.25);
    EXPECT_EQ(measured.wins, 4);
    int most = 0, least = 99;
    for (const GameOutcome& o : measured.outcomes) {
        most = std::max(most, o.shotsUsed);
        least = std::min(least, o.shotsUsed);
    }
    EXPECT_EQ(generous, std::max(5, most)) << "winning every game needs the most any game used";
    EXPECT_GE(stingy, 5);
    EXPECT_LE(stingy, generous);
}

TEST(LevelBot, WinsTheTeachingLevelsWithFixedSeeds) {
    // The levels that first show the candy (1), the yellow stone (15) and the skull (44), played from the pack:
    // none may get stuck, and the fair player wins at least one of a few games (not every one: their shots are
    // tuned to leave room for a loss).
    const std::string res = std::string(ORBVEIL_SOURCE_DIR) + "/res/";
    struct Case {
        int level;
        uint64_t seed;
    };
    for (const Case& c : {Case{1, 3}, Case{15, 3}, Case{44, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const BotResult r = playLevel(c.level, c.seed, 3, res);
        ASSERT_EQ(r.outcomes.size(), 3u);
        for (const auto& o : r.outcomes) EXPECT_FALSE(o.stuck);
        EXPECT_GE(r.wins, 1);
    }
}
