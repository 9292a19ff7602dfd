// SPDX-License-Identifier: MIT
// The level result screen: the outcome recorded, the won and failed layouts, the star reveal, the ways out, and one
// level played headless from its first shot to the next level with the progress checked on disk (GameOver).
#include "screens/GameOver.h"

#include "EconomyTestSupport.h"

#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DailyRecord.h"
#include "persistence/LevelData.h"
#include "persistence/PastedLevel.h"
#include "play/Cannon.h"
#include "screens/LevelSelectScene.h"

#include "platform/Clipboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using orbveil_test::cueCount;
using orbveil_test::PlayScreen;
using orbveil_test::tapNode;

constexpr int kEmptyLevel = 2;  // the test level without bubbles

class ResultScreen : public PlayScreen {
protected:
    /// The result screen of `level` ended in `state` with `score`, the star bar at `percent`.
    GameOver* result(int level, GameState state, int score, float percent = 80, bool doubled = false) {
        PlayLayer* pl = start(level);
        pl->gameState = state;
        pl->setScore(score);
        pl->starBar->setPercent(percent);
        pl->isDoubleCoins = doubled;
        SoundManager::playedCues().clear();
        GameOver* over = GameOver::create(pl);
        pl->getParent()->addChild(over);
        harness.stepFrames(1);
        return over;
    }
    static std::string valueText(GameOver* over, int row) {
        auto* l = dynamic_cast<ov::BitmapLabel*>(over->getPanel()->getChildByName("value_" + std::to_string(row)));
        return l ? l->getString() : "<none>";
    }
};

// First clear (no star stored) pays score / 500, later clears score / 2500; never below 1, then doubled with
// "Double".
TEST_F(ResultScreen, RewardRule) {
    struct Case {
        int oldStars;
        int score;
        bool doubled;
        int reward;
    };
    const Case cases[] = {
        {0, 12345, false, 24}, {0, 12345, true, 48}, {1, 2000, false, 1}, {1, 2000, true, 2},
        {3, 12345, false, 4},  {2, 12345, true, 8},  {0, 0, false, 1},    {0, 499, true, 2},
        {0, 500, true, 2},     {1, 2500, false, 1},  {1, 5000, false, 2},
    };
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        DataManager* data = DataManager::getInstance();
        data->setStarByLevel(kEmptyLevel, c.oldStars);
        data->setMyCoins(100);
        GameOver* over = result(kEmptyLevel, GS_WON, c.score, 80, c.doubled);
        EXPECT_EQ(over->getRewardCoins(), c.reward) << c.oldStars << " " << c.score << " " << c.doubled;
        EXPECT_EQ(data->getMyCoins(), 100 + c.reward);
        EXPECT_EQ(valueText(over, 2), std::to_string(c.reward));
        EXPECT_EQ(over->getPanel()->getChildByName("doubled") != nullptr, c.doubled);
        EXPECT_EQ(over->isRewardDoubled(), c.doubled);
    }
}

// A failed level pays 0 coins: its reward row says 0 with no "(doubled)", even with "Double" bought.
// A daily puzzle's result changes no level's progress and pays nothing; the scored attempt's Share button copies
// its line, and a day whose scored attempt has not been played has none.
TEST_F(ResultScreen, ADailyResultKeepsTheLevelsAsTheyWereAndSharesTheScoredOne) {
    struct Case {
        const char* what;
        bool scored;  // this attempt used up the day's scored attempt
        GameState state;
        const char* shared;  // "" for no Share button
    };
    const Case cases[] = {
        {"the scored attempt won", true, GS_WON, "Orbveil daily 2027-03-14\n\u2605\u2605\u2605 4200 points in 0 shots"},
        {"the scored attempt lost", true, GS_FAILED, "Orbveil daily 2027-03-14\nnot cleared: 4200 points in 0 shots"},
        {"no scored attempt yet: nothing to share", false, GS_WON, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        gameWide().daily.reset();
        std::filesystem::remove(ov::FileUtils::instance().writablePath() + DailyRecord::kFileName);
        const CalendarDate day = *CalendarDate::parse("2027-03-14");
        levels::beginDailyPlay(levels::dailyPuzzle(day));
        DataManager* data = DataManager::getInstance();
        data->setCurrentLevel(4);
        const int coins = data->getMyCoins(), best = data->getBestLevel(), stars = data->getStarByLevel(4),
                  score = data->getScoreByLevel(4);
        PlayLayer* pl = start(4);
        if (c.scored) pl->isDailyScored = DailyRecord::startScored(day);
        pl->setScore(4200);
        pl->starBar->setPercent(80);
        pl->showGameOver(c.state);
        GameOver* over = GameOver::create(pl);
        pl->getParent()->addChild(over);
        harness.stepFrames(1);
        EXPECT_EQ(data->getMyCoins(), coins);
        EXPECT_EQ(data->getBestLevel(), best);
        EXPECT_EQ(data->getCurrentLevel(), 4);
        EXPECT_EQ(data->getStarByLevel(4), stars);
        EXPECT_EQ(data->getScoreByLevel(4), score);
        EXPECT_EQ(over->shareText(), c.shared);
        ov::Node* share = over->getPanel()->getChildByName("result_share");
        EXPECT_EQ(share != nullptr, std::string(c.shared) != "");
        EXPECT_EQ(over->getPanel()->getChildByName("result_next"), nullptr) << "a daily puzzle has no next level";
        if (share) {
            tapNode(harness, share);
            EXPECT_EQ(ov::Clipboard::instance().text(), std::optional<std::string>(c.shared));
        }
        levels::endDailyPlay();
    }
}

TEST_F(ResultScreen, FailedLevelShowsNoDoubledNote) {
    for (bool doubled : {false, true}) {
        ov::Director::instance().reset();
        GameOver* over = result(kEmptyLevel, GS_FAILED, 12345, 80, doubled);
        EXPECT_EQ(over->getRewardCoins(), 0) << doubled;
        EXPECT_EQ(valueText(over, 2), "0") << doubled;
        EXPECT_EQ(over->getPanel()->getChildByName("doubled"), nullptr) << doubled;
    }
}

// Stars from the star bar (75 and 50 percent), and stored stars never go down.
TEST_F(ResultScreen, StarsFromTheBarNeverLowerTheStoredOnes) {
    struct Case {
        float percent;
        int oldStars;
        int stars;
        int stored;
    };
    const Case cases[] = {{75, 0, 3, 3}, {74.9f, 0, 2, 2}, {50, 0, 2, 2}, {49.9f, 0, 1, 1},
                          {0, 0, 1, 1},  {100, 1, 3, 3},   {30, 3, 1, 3}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        DataManager::getInstance()->setStarByLevel(kEmptyLevel, c.oldStars);
        GameOver* over = result(kEmptyLevel, GS_WON, 1000, c.percent);
        EXPECT_EQ(over->getStarCount(), c.stars) << c.percent;
        EXPECT_EQ(DataManager::getInstance()->getStarByLevel(kEmptyLevel), c.stored) << c.percent;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(over->getPanel()->getChildByName("star_" + std::to_string(i)) != nullptr, i < c.stars);
    }
}

TEST_F(ResultScreen, WinAdvancesTheLevelAndTheLastOneWraps) {
    struct Case {
        int level;
        int bestBefore;
        int current;
        int best;
    };
    const Case cases[] = {
        {kEmptyLevel, 0, kEmptyLevel + 1, kEmptyLevel + 1}, {kEmptyLevel, 40, kEmptyLevel + 1, 40}, {209, 209, 0, 210}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        DataManager::getInstance()->setBestLevel(c.bestBefore);
        result(c.level, GS_WON, 3000);
        EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), c.current) << c.level;
        EXPECT_EQ(DataManager::getInstance()->getBestLevel(), c.best) << c.level;
    }
}

// A failed level stores a new best score and nothing else; its panel has no stars, light or next button.
TEST_F(ResultScreen, FailedLevelKeepsStarsLevelAndCoins) {
    DataManager* data = DataManager::getInstance();
    data->setStarByLevel(kEmptyLevel, 2);
    data->setScoreByLevel(kEmptyLevel, 300);
    data->setMyCoins(70);
    GameOver* over = result(kEmptyLevel, GS_FAILED, 900, 90);
    EXPECT_FALSE(over->isWon());
    EXPECT_EQ(data->getScoreByLevel(kEmptyLevel), 900);
    EXPECT_EQ(data->getStarByLevel(kEmptyLevel), 2);
    EXPECT_EQ(data->getCurrentLevel(), kEmptyLevel);
    EXPECT_EQ(data->getMyCoins(), 70);
    EXPECT_EQ(over->getStarCount(), 0);
    EXPECT_EQ(over->getRewardCoins(), 0);
    EXPECT_EQ(valueText(over, 0), "300");  // the best score before this attempt, until the panel lands
    EXPECT_EQ(valueText(over, 1), "900");
    EXPECT_EQ(valueText(over, 2), "0");
    EXPECT_NE(over->getPanel()->getChildByName("reward_coin"), nullptr);
    EXPECT_EQ(over->getPanel()->getChildByName("star_0"), nullptr);
    EXPECT_EQ(harness.findByName("result_light"), nullptr);
    EXPECT_EQ(over->getNextButton(), nullptr);
    EXPECT_EQ(over->getReplayButton()->getPositionX(), 0.5f * over->getPanel()->getContentSize().width);
    EXPECT_EQ(cueCount("failed"), 1);
    // A lower score on a later failure stores nothing.
    ov::Director::instance().reset();
    result(kEmptyLevel, GS_FAILED, 100);
    EXPECT_EQ(data->getScoreByLevel(kEmptyLevel), 900);
}

// The panel arrives at 0.8 s; star i lands (cue, shake, sparkles) 0.55 s after the one before, from 1.45 s.
TEST_F(ResultScreen, StarsRevealOneAfterAnother) {
    GameOver* over = result(kEmptyLevel, GS_WON, 5000, 100);
    ASSERT_EQ(over->getStarCount(), 3);
    EXPECT_EQ(cueCount("game_success"), 1);
    const float H = orbveil_test::playOnScreen()->visibleSize.height;
    EXPECT_GT(over->getPanel()->getPositionY(), 1.4f * H);  // starts above the screen
    harness.stepSeconds(0.85f);
    EXPECT_EQ(over->getPanel()->getPosition(), (ov::Vec2{360, 0.5f * H}));
    EXPECT_EQ(cueCount("star_1"), 0);
    harness.stepSeconds(0.1f);  // 0.95 s
    EXPECT_EQ(cueCount("star_1"), 1);
    EXPECT_TRUE(over->getPanel()->getChildByName("star_0")->isVisible());
    EXPECT_FALSE(over->getPanel()->getChildByName("star_1")->isVisible());
    harness.stepSeconds(0.45f);  // 1.4 s
    EXPECT_EQ(cueCount("star_2"), 0);
    harness.stepSeconds(0.1f);  // 1.5 s
    EXPECT_EQ(cueCount("star_2"), 1);
    harness.stepSeconds(0.5f);  // 2.0 s
    EXPECT_EQ(cueCount("star_3"), 1);
    harness.stepSeconds(1.0f);
    for (int i = 0; i < 3; ++i) {
        ov::Node* star = over->getPanel()->getChildByName("star_" + std::to_string(i));
        EXPECT_EQ(star->getOpacity(), 255);
        EXPECT_FLOAT_EQ(star->getScaleX(), 1.0f);
    }
    EXPECT_EQ(over->getPanel()->getPosition(), (ov::Vec2{360, 0.5f * H}));  // every shake ends where it began
}

// Each button empties the board and leaves its own way; replay goes back to the level that was played.
TEST_F(ResultScreen, ButtonsLeaveTheScreen) {
    enum Way { Replay, Next, Close };
    for (Way way : {Replay, Next, Close}) {
        ov::Director::instance().reset();
        GameOver* over = result(kEmptyLevel, GS_WON, 1000);
        ov::Button* button = way == Replay ? over->getReplayButton()
                             : way == Next ? over->getNextButton()
                                           : over->getCloseButton();
        harness.stepSeconds(1.0f);
        SoundManager::playedCues().clear();
        PlayLayer* played = orbveil_test::playOnScreen();
        ov::RefPtr<ov::Node> bar(played->bar);  // the bar outlives the play screen it is checked on
        ASSERT_FALSE(bar->getChildren().empty());
        tapNode(harness, button);
        tapNode(harness, button);  // a second release before the scene changes does nothing more
        EXPECT_EQ(cueCount("click"), 1);
        EXPECT_TRUE(bar->getChildren().empty());
        harness.stepSeconds(0.7f);
        if (way == Close) {
            EXPECT_NE(harness.findFirst<LevelSelectScene>(), nullptr);
            EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), kEmptyLevel + 1);
        } else {
            ASSERT_NE(orbveil_test::playOnScreen(), nullptr);
            EXPECT_EQ(harness.findFirst<GameOver>(), nullptr);
            EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), way == Replay ? kEmptyLevel : kEmptyLevel + 1);
        }
    }
}

// The back key over the result goes to the map, as the close button does, and never opens the pause menu.
TEST_F(ResultScreen, BackKeyLeavesTheResultForTheMap) {
    orbveil_test::LogCapture log;
    result(kEmptyLevel, GS_WON, 1000);
    const int before = PopManager::tippingCnt;
    harness.stepSeconds(1.0f);
    SoundManager::playedCues().clear();
    harness.keyPress(ov::KeyCode::Back);
    harness.keyPress(ov::KeyCode::Back);  // a second press before the scene changes does nothing more
    harness.keyPress(ov::KeyCode::Left);  // nor does any other key reach the play screen beneath
    EXPECT_EQ(cueCount("click"), 1);
    harness.stepFrames(2);
    EXPECT_EQ(PopManager::tippingCnt, before);
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("pause"), std::string::npos) << line;
    harness.stepSeconds(0.7f);
    EXPECT_NE(harness.findFirst<LevelSelectScene>(), nullptr);
}

// Return presses the result's main choice: Next after a win, Replay after a loss (there is no Next then); the
// arrows move the focus to another button first.
TEST_F(ResultScreen, ReturnGoesOnAfterAWinAndPlaysAgainAfterALoss) {
    const struct {
        GameState state;
        std::vector<ov::KeyCode> keys;
        int level;  // the current level afterwards; -1: the map
    } cases[] = {
        {GS_WON, {ov::KeyCode::Return}, kEmptyLevel + 1},
        {GS_FAILED, {ov::KeyCode::Return}, kEmptyLevel},
        {GS_WON, {ov::KeyCode::Left, ov::KeyCode::Return}, kEmptyLevel},  // Replay, left of Next
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", " << c.keys.size() << " keys");
        ov::Director::instance().reset();
        result(kEmptyLevel, c.state, 1000);
        harness.stepSeconds(1.0f);
        for (ov::KeyCode k : c.keys) harness.keyPress(k);
        harness.stepSeconds(0.7f);
        ASSERT_NE(orbveil_test::playOnScreen(), nullptr);
        EXPECT_EQ(harness.findFirst<GameOver>(), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), c.level);
    }
}

// A level opened from a code stands in for the current level without taking its record: won or lost, the level's
// best score, stars, the unlocked levels, the current level and the coins stay; its result has no next level, and
// leaving for the map ends it.
TEST_F(ResultScreen, ALevelFromACodeKeepsNoProgressOfTheLevelItStandsIn) {
    const struct {
        GameState state;
        int score;
        float percent;
        int stars;  // shown on the result
    } cases[] = {{GS_WON, 90000, 80, 3}, {GS_WON, 10, 10, 1}, {GS_FAILED, 90000, 80, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", score " << c.score);
        ov::Director::instance().reset();
        DataManager* data = DataManager::getInstance();
        data->setStarByLevel(kEmptyLevel, 1);
        data->setScoreByLevel(kEmptyLevel, 500);
        data->setBestLevel(kEmptyLevel);
        data->setMyCoins(70);
        std::array<int, MAX_COLS> row{};
        row.fill(3);
        PastedLevel::begin(LevelData::formatText(25, {row}));
        GameOver* over = result(kEmptyLevel, c.state, c.score, c.percent);
        EXPECT_EQ(over->isWon(), c.state == GS_WON);
        EXPECT_EQ(over->getStarCount(), c.stars);
        EXPECT_EQ(over->getRewardCoins(), 0);
        EXPECT_EQ(over->getNextButton(), nullptr);
        EXPECT_FALSE(over->isNewBest());
        EXPECT_EQ(data->getScoreByLevel(kEmptyLevel), 500);
        EXPECT_EQ(data->getStarByLevel(kEmptyLevel), 1);
        EXPECT_EQ(data->getBestLevel(), kEmptyLevel);
        EXPECT_EQ(data->getCurrentLevel(), kEmptyLevel);
        EXPECT_EQ(data->getMyCoins(), 70);
        harness.stepSeconds(1.0f);
        tapNode(harness, over->getCloseButton());
        harness.stepSeconds(0.7f);
        EXPECT_NE(harness.findFirst<LevelSelectScene>(), nullptr);
        EXPECT_FALSE(PastedLevel::isActive()) << "the map is the packaged levels'";
        PastedLevel::end();
    }
}

// Test level 1 played from its first shot (props from the stock) through the result screen and "next"; the progress
// is on disk afterwards.
class PlayThrough : public orbveil_test::ShopScreen {};

TEST_F(PlayThrough, FirstShotToNextLevelWithProgressOnDisk) {
    DataManager* data = DataManager::getInstance();
    data->setPropNumberByType(PROP_COLORFUL, 1);
    data->setPropNumberByType(PROP_BOMB, 1);
    data->setMyCoins(10);
    // Test level 1 played as level 5: new and among the first five, so the offer hands out a free AimLine and
    // Double, and no tip holds the offer back.
    constexpr int kLevel = 4;
    dir.write("levelsout/5.b", [] {
        std::ifstream in(std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/levels/levelsout/1.b", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }());
    PlayLayer* pl = start(kLevel);
    ASSERT_NE(waitForShop(), nullptr);
    closeShop();
    harness.stepSeconds(0.5f);
    ASSERT_TRUE(pl->isDoubleCoins);
    ASSERT_TRUE(pl->isAimLineOn);
    auto cellOnScreen = [pl](int row, int col) {
        return pl->bar->convertToWorldSpace(BubbleManager::getPositionByRowCol(RowCol(row, col)));
    };
    auto shootAt = [&](ov::Vec2 at) {
        harness.touchDown(at.x, at.y);
        harness.touchUp(at.x, at.y);
        for (int i = 0; i < 300 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
        harness.stepSeconds(0.5f);
    };
    auto useProp = [&](PROP_TYPE type) {
        const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[type]->getPosition());
        harness.tap(at.x, at.y);
        harness.stepSeconds(0.6f);
    };
    // The candy in row 1, column 0 hangs in a group of colour 1: a colourful shot beside it bursts them all.
    useProp(PROP_COLORFUL);
    ASSERT_EQ(pl->cannon->getReadyBall()->getBType(), B_COLORFUL);
    shootAt(cellOnScreen(2, 0));
    EXPECT_EQ(pl->candyCount, 1);
    // The other candy sits alone in row 2, column 4: a bomb next to it.
    useProp(PROP_BOMB);
    ASSERT_EQ(pl->cannon->getReadyBall()->getBType(), B_BOMB);
    shootAt(cellOnScreen(2, 4));
    EXPECT_EQ(pl->candyCount, 0);
    EXPECT_EQ(pl->gameState, GS_WON);
    GameOver* over = nullptr;
    for (int i = 0; i < 60 * 30 && !(over = harness.findFirst<GameOver>()); ++i) harness.stepFrames(1);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->isWon());
    const int score = pl->getScore();
    EXPECT_GT(score, 0);
    const int reward = std::max(1, score / 500 * 2);
    EXPECT_EQ(over->getRewardCoins(), reward);
    const int stars = over->getStarCount();
    EXPECT_GE(stars, 1);
    harness.stepSeconds(3.0f);
    ASSERT_NE(over->getNextButton(), nullptr);
    tapNode(harness, over->getNextButton());
    harness.stepSeconds(1.0f);
    ASSERT_NE(orbveil_test::playOnScreen(), nullptr);
    EXPECT_EQ(harness.findFirst<GameOver>(), nullptr);
    EXPECT_EQ(data->getCurrentLevel(), kLevel + 1);

    // What the next start of the game reads from disk.
    ASSERT_TRUE(dir.exists("season0.b"));
    ASSERT_TRUE(dir.exists("season14.b"));
    ov::Director::instance().reset();
    DataManager::resetForTests();
    DataManager* disk = DataManager::getInstance();
    EXPECT_EQ(disk->getCurrentLevel(), kLevel + 1);
    EXPECT_EQ(disk->getBestLevel(), kLevel + 1);
    EXPECT_EQ(disk->getScoreByLevel(kLevel), score);
    EXPECT_EQ(disk->getStarByLevel(kLevel), stars);
    EXPECT_EQ(disk->getMyCoins(), 10 + reward);
    EXPECT_EQ(disk->getPropNumberByType(PROP_COLORFUL), 0);
    EXPECT_EQ(disk->getPropNumberByType(PROP_BOMB), 0);
}

// The best score row ends on the best after this attempt; it counts up from the old best once the panel has landed,
// and only a beaten best (won or failed) earns the "New best!" mark.
TEST_F(ResultScreen, BestScoreAfterTheAttemptWithItsMarkOnlyWhenBeaten) {
    struct Case {
        GameState state;
        int bestBefore;
        int score;
        int bestAfter;
    };
    const Case cases[] = {
        {GS_WON, 0, 2200, 2200},    {GS_WON, 3000, 2200, 3000},          {GS_WON, 2200, 2200, 2200},
        {GS_WON, 2199, 2200, 2200}, {GS_FAILED, 300, 900, 900},          {GS_FAILED, 0, 0, 0},
        {GS_FAILED, 900, 100, 900}, {GS_WON, 0, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        DataManager::getInstance()->setScoreByLevel(kEmptyLevel, c.bestBefore);
        GameOver* over = result(kEmptyLevel, c.state, c.score);
        const bool beaten = c.score > c.bestBefore;
        const std::string what = std::to_string(c.bestBefore) + " " + std::to_string(c.score);
        EXPECT_EQ(over->getBestAfter(), c.bestAfter) << what;
        EXPECT_EQ(over->isNewBest(), beaten) << what;
        EXPECT_EQ(DataManager::getInstance()->getScoreByLevel(kEmptyLevel), c.bestAfter) << what;
        EXPECT_EQ(valueText(over, 1), std::to_string(c.score)) << what;
        ov::Node* mark = over->getPanel()->getChildByName("new_best");
        ASSERT_EQ(mark != nullptr, beaten) << what;
        // The panel is still coming down: the old best, no mark yet.
        harness.stepSeconds(0.7f);
        EXPECT_EQ(valueText(over, 0), std::to_string(c.bestBefore)) << what;
        if (mark) {
            EXPECT_FALSE(mark->isVisible()) << what;
        }
        // Half way through the count-up: between the two (a best beaten by one point has nothing between).
        harness.stepSeconds(0.1f + GameOver::kCountUpSeconds / 2);
        if (c.bestAfter - c.bestBefore > 1) {
            const long long shown = std::stoll(valueText(over, 0));
            EXPECT_GT(shown, c.bestBefore) << what;
            EXPECT_LT(shown, c.bestAfter) << what;
        }
        harness.stepSeconds(GameOver::kCountUpSeconds / 2 + 0.1f);
        EXPECT_EQ(valueText(over, 0), std::to_string(c.bestAfter)) << what;
        if (mark) {
            EXPECT_TRUE(mark->isVisible()) << what;
        }
    }
}

// The "New best!" mark stays inside the panel and clear of the value and the buttons, however long the new best is.
TEST_F(ResultScreen, NewBestMarkFitsBesideOrUnderTheValue) {
    for (int score : {7, 590, 123456, 99999999, 2147483647}) {
        ov::Director::instance().reset();
        GameOver* over = result(kEmptyLevel, GS_WON, score);
        over->finishCountUp();
        ov::Node* panel = over->getPanel();
        ov::Node* mark = panel->getChildByName("new_best");
        ov::Node* value = panel->getChildByName("value_0");
        ASSERT_NE(mark, nullptr);
        auto box = [](const ov::Node* n) {
            const ov::Size size = n->getContentSize();
            const float w = size.width * n->getScaleX(), h = size.height * n->getScaleY();
            const ov::Vec2 a = n->getAnchorPoint();
            return ov::Rect(n->getPositionX() - a.x * w, n->getPositionY() - a.y * h, w, h);
        };
        const ov::Rect m = box(mark), v = box(value);
        EXPECT_GE(m.minX(), 0) << score;
        EXPECT_LE(m.maxX(), panel->getContentSize().width) << score;
        auto overlaps = [&m](const ov::Rect& o) {
            return m.minX() < o.maxX() && o.minX() < m.maxX() && m.minY() < o.maxY() && o.minY() < m.maxY();
        };
        EXPECT_FALSE(overlaps(v)) << score;
        EXPECT_FALSE(overlaps(box(over->getReplayButton()))) << score;
        EXPECT_FALSE(overlaps(box(over->getNextButton()))) << score;
    }
}

// A tap beside the buttons or any key ends the count-up at once, before the panel lands or while it counts; the
// count-up does not start again afterwards.
TEST_F(ResultScreen, TapOrKeyFinishesTheCountUp) {
    enum How { Tap, Key };
    for (How how : {Tap, Key})
        for (float after : {0.2f, 0.9f}) {
            ov::Director::instance().reset();
            DataManager::getInstance()->setScoreByLevel(kEmptyLevel, 1000);
            GameOver* over = result(kEmptyLevel, GS_WON, 5000);
            harness.stepSeconds(after);
            ASSERT_NE(valueText(over, 0), "5000") << how << " " << after;
            if (how == Tap)
                harness.tap(20, 20);  // the dimmed corner, no button
            else
                harness.keyPress(ov::KeyCode::Left);
            EXPECT_EQ(valueText(over, 0), "5000") << how << " " << after;
            EXPECT_TRUE(over->getPanel()->getChildByName("new_best")->isVisible()) << how << " " << after;
            harness.stepSeconds(1.0f);
            EXPECT_EQ(valueText(over, 0), "5000") << how << " " << after;
            EXPECT_NE(harness.findFirst<GameOver>(), nullptr);  // the tap or key did not leave the screen
        }
}

// A dim slot stands in the place of each star not earned: three on a failed level, none after three stars.
TEST_F(ResultScreen, EmptySlotsForStarsNotEarned) {
    struct Case {
        GameState state;
        float percent;
        int stars;
    };
    const Case cases[] = {{GS_FAILED, 90, 0}, {GS_WON, 10, 1}, {GS_WON, 60, 2}, {GS_WON, 80, 3}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        GameOver* over = result(kEmptyLevel, c.state, 1000, c.percent);
        ASSERT_EQ(over->getStarCount(), c.stars);
        harness.stepSeconds(3.0f);  // every star revealed
        for (int i = 0; i < 3; ++i) {
            ov::Node* slot = over->getPanel()->getChildByName("star_slot_" + std::to_string(i));
            ov::Node* star = over->getPanel()->getChildByName("star_" + std::to_string(i));
            EXPECT_EQ(slot != nullptr, i >= c.stars) << c.stars << " " << i;
            EXPECT_EQ(star != nullptr, i < c.stars) << c.stars << " " << i;
            if (slot) {
                EXPECT_TRUE(slot->isVisible());
                EXPECT_LT(slot->getOpacity(), 255);  // dim, never read as earned
            }
        }
    }
}

// The light behind a won result's panel stays hidden for its first 0.8 s, then shows and turns 10 degrees a tenth.
TEST_F(ResultScreen, WonLightShowsAfterEightTenthsOfASecond) {
    result(kEmptyLevel, GS_WON, 5000, 100);
    ov::Node* light = harness.findByName("result_light");
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->isVisible());
    harness.stepSeconds(0.75f);
    EXPECT_FALSE(light->isVisible());
    const float still = light->getRotation();
    harness.stepSeconds(0.1f);  // 0.85 s
    EXPECT_TRUE(light->isVisible());
    harness.stepSeconds(0.5f);
    EXPECT_NEAR(light->getRotation() - still, 50.0f, 10.0f);
}

}  // namespace
