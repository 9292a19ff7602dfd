// SPDX-License-Identifier: MIT
#include "play/PlayLayer.h"

#include "PlayTestSupport.h"

#include "base/HostBridge.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "play/Cannon.h"
#include "presentation/EffectManager.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "shell/RecordingHost.h"

#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "scene/Transition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using orbveil_test::PlayScreen;
using orbveil_test::writeLevel;

// Level indices (0-based) of the hand-made files under tests/data/levels.
constexpr int kShortLevel = 0, kTallLevel = 1, kEmptyLevel = 2, kNoShotsLevel = 3;

TEST_F(PlayScreen, BackgroundChangesEveryFifteenLevelsAndWrapsAfterSixty) {
    const std::pair<int, const char*> cases[] = {
        {0, "bg/bg_0.jpg"}, {14, "bg/bg_0.jpg"}, {15, "bg/bg_1.jpg"}, {59, "bg/bg_3.jpg"}, {60, "bg/bg_0.jpg"},
    };
    for (const auto& [level, picture] : cases) {
        ov::Director::instance().reset();
        PlayLayer* pl = start(level);
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->background->getPicture(), picture) << level;
        EXPECT_TRUE(pl->background->isFilePicture());
        EXPECT_EQ(pl->levelLabel->getString(), std::to_string(level + 1));
    }
}

// A score pop-up of a bubble falling onto the shots counter is drawn clear of it, wherever the field has
// scrolled to; the points still count.
TEST_F(PlayScreen, ScorePopUpOnTheShotsCounterIsDrawnClearOfIt) {
    PlayLayer* pl = start(kTallLevel);
    ASSERT_NE(pl, nullptr);
    ASSERT_NE(pl->bulletLabel, nullptr);
    auto worldBox = [](const ov::Node* n) {
        const ov::Size s = n->getContentSize();
        const ov::Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return ov::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    };
    for (const float scrolled : {0.0f, -300.0f}) {
        SCOPED_TRACE(scrolled);
        pl->bar->setPositionY(pl->bar->getPosition().y + scrolled);
        const ov::Rect counter = worldBox(pl->bulletLabel);
        const ov::Vec2 onCounter = pl->bar->convertToNodeSpace(
            {counter.minX() + counter.size.width / 2, counter.minY() + counter.size.height / 2});
        const int before = pl->getScore();
        EffectManager::showScoreEffect(pl, onCounter, 60);
        EXPECT_EQ(pl->getScore(), before + 60);
        ov::Node* popUp = pl->bar->getChildren().back();
        ASSERT_EQ(popUp->getName(), "scorePopUp");
        EXPECT_FALSE(worldBox(popUp).intersects(counter));
        popUp->removeFromParent();
    }
}

TEST_F(PlayScreen, FirstFiveNewLevelsOfferAFreeAimLineAndDouble) {
    struct Case {
        int level;
        bool finished;
        bool free;
    };
    const Case cases[] = {{0, false, true}, {4, false, true}, {5, false, false}, {4, true, false}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        if (c.finished) DataManager::getInstance()->setScoreByLevel(c.level, 120);
        PlayLayer* pl = start(c.level);
        if (c.level == 0 && !c.finished) {
            // Level 1's collection tip holds the offer back until it is closed.
            harness.stepSeconds(0.6f);
            ov::Node* close = harness.findByName("collectionTip")->getChildByName("panel")->getChildByName("close");
            const ov::Vec2 at = close->getParent()->convertToWorldSpace(close->getPosition());
            harness.tap(at.x, at.y);
        }
        ASSERT_EQ(pl->hiddenPropBaskets.size(), 4u);
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_AIMLINE_START]->getNumber(), c.free ? 1 : 0) << c.level;
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_DOUBLE]->getNumber(), c.free ? 1 : 0) << c.level;
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_BUBBLE_START]->getNumber(), 0);
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_BUBBLE_OUT]->getNumber(), 0);
        for (auto& [type, basket] : pl->hiddenPropBaskets) EXPECT_FALSE(basket->isVisible());
        // The gifts are marked as such, so that the offer shows them "FREE", not "BOUGHT".
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_AIMLINE_START]->isGiven(), c.free) << c.level;
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_DOUBLE]->isGiven(), c.free) << c.level;
        // The offer opens after the opening scroll, closes unbought, and the free props take effect.
        harness.stepSeconds(2.0f);
        EXPECT_TRUE(pl->isPropOfferShown);
        EXPECT_EQ(pl->isAimLineOn, c.free) << c.level;
        EXPECT_EQ(pl->isDoubleCoins, c.free) << c.level;
        if (c.level == 0) {
            EXPECT_EQ(pl->hiddenPropBaskets[PROP_AIMLINE_START]->getNumber(), 0);  // used up
        }
    }
}

// A play screen replaced while it opens (a script's "level N" starts another level during the fade) opens nothing
// more: the newer screen's tips and pre-level offer come as if it were alone, and only its offer is counted open.
TEST_F(PlayScreen, AScreenReplacedWhileItOpensLeavesTheNewOneItsOffer) {
    ShoppingLayer::declineAtOnce = false;
    start(kShortLevel);
    harness.stepSeconds(2.0f);  // its opening scroll is over; level 1's own tip is open
    ASSERT_NE(harness.findByName("collectionTip"), nullptr);
    DataManager::getInstance()->setCurrentLevel(4);  // a level with no tip of its own
    ov::Scene* next = PlayLayer::createScene();
    ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, next));
    harness.stepSeconds(3.0f);
    PlayLayer* pl = PlayLayer::inScene(next);
    ASSERT_NE(pl, nullptr);
    EXPECT_TRUE(pl->isPropOfferShown);
    EXPECT_EQ(gameWide().openPopUps, 1) << "the new screen's offer, and nothing left of the old one";
}

TEST_F(PlayScreen, AimDotsReachTheLowestRow) {
    const std::pair<int, size_t> cases[] = {{0, 50}, {19, 60}, {20, 60}, {1, 51}};
    for (const auto& [lowest, dots] : cases) {
        ov::Director::instance().reset();
        std::vector<std::string> rows(static_cast<size_t>(lowest) + 1, "0,0,0,0,0,0,0,0,0,0,0");
        rows.front() = "1,1,1,0,0,0,0,0,0,0,0";
        rows.back() = "2,0,0,0,0,0,0,0,0,0,0";
        writeLevel(9, 30, rows);
        PlayLayer* pl = start(9);
        EXPECT_EQ(pl->lowestRow, lowest);
        ASSERT_EQ(pl->pathDots.size(), dots) << lowest;
        for (size_t i = 0; i < dots; ++i) {
            ArtSprite* dot = pl->pathDots[i].get();
            EXPECT_EQ(dot->getParent(), pl->bar);
            EXPECT_FALSE(dot->isVisible());
            EXPECT_EQ(dot->getScale(), i % 2 == 0 ? 0.6f : 0.3f);
            EXPECT_EQ(dot->getPicture(), "dot/bl_0.png");
        }
    }
}

TEST_F(PlayScreen, FieldCountsComeFromTheLevelFile) {
    PlayLayer* pl = start(kShortLevel);
    EXPECT_EQ(pl->bulletNumber, 20);
    EXPECT_EQ(pl->initialBulletNumber, 20);
    EXPECT_EQ(pl->lowestRow, 2);
    EXPECT_EQ(pl->candyCount, 2);
    EXPECT_EQ(pl->candyTotal, 2);
    EXPECT_EQ(pl->stoneBubbles.size(), 1u);
    EXPECT_EQ(pl->bubbleCount, 26);
    EXPECT_EQ(pl->fullScore, (26 + 20) * 35);
    EXPECT_EQ(pl->candyLabel->getString(), "0");
    EXPECT_EQ(pl->candyTotalLabel->getString(), "/2");
    EXPECT_EQ(pl->scoreLabel->getString(), "0");
    EXPECT_EQ(pl->scoreText, "MA==");
    ASSERT_NE(pl->bulletLabel, nullptr);
    EXPECT_EQ(pl->bulletLabel->getString(), "20");
    // Every bubble sits in its cell on the bar and knows it.
    int bubbles = 0;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (Bubble* b = pl->board[r][c]) {
                ++bubbles;
                EXPECT_EQ(b->getParent(), pl->bar);
                EXPECT_EQ(b->getRowCol(), RowCol(r, c));
                EXPECT_EQ(b->getPosition(), BubbleManager::getPositionByRowCol(RowCol(r, c)));
            }
    EXPECT_EQ(bubbles, 27);
    EXPECT_EQ(pl->board[1][5]->getBType(), B_STONE_1);
    EXPECT_NE(pl->board[1][0]->candyPiece, nullptr);
}

TEST_F(PlayScreen, ShotCountBeyondItsRangeIsBroughtIntoItSoTheFullScoreCannotWrap) {
    struct Case {
        int shots, expected;
    };
    const Case cases[] = {{2147483647, LevelData::MAX_SHOTS}, {-5, 0}, {40, 40}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        writeLevel(5, c.shots, {"1,2"});
        PlayLayer* pl = start(5);
        ASSERT_NE(pl, nullptr) << c.shots;
        EXPECT_EQ(pl->bulletNumber, c.expected) << c.shots;
        EXPECT_EQ(pl->fullScore, (2 + c.expected) * 35) << c.shots;
    }
}

TEST_F(PlayScreen, EmptyFieldScoresOnlyTheShots) {
    PlayLayer* pl = start(kEmptyLevel);
    EXPECT_EQ(pl->lowestRow, 0);
    EXPECT_EQ(pl->bubbleCount, 0);
    EXPECT_EQ(pl->fullScore, 12 * 35);
    EXPECT_EQ(pl->candyTotalLabel->getString(), "/0");
    EXPECT_EQ(pl->pathDots.size(), 50u);
    // No colour on the field: nothing to load.
    harness.stepSeconds(0.5f);
    EXPECT_EQ(pl->cannon->getReadyBall(), nullptr);
}

TEST_F(PlayScreen, LevelWithoutShotCountCannotShoot) {
    PlayLayer* pl = start(kNoShotsLevel);
    EXPECT_EQ(pl->bulletNumber, 0);
    EXPECT_EQ(pl->bulletLabel, nullptr);
    harness.stepSeconds(0.5f);
    EXPECT_FALSE(pl->cannon->hasReady());
    EXPECT_EQ(pl->cannon->getWaitingBall(), nullptr);
}

TEST_F(PlayScreen, MissingLevelFileGivesAnEmptyField) {
    orbveil_test::LogCapture log;
    // Every level has a packaged file: look only where the test levels are, so level 151 has none.
    ov::FileUtils::instance().setSearchPaths({std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/levels/"});
    PlayLayer* pl = start(150);
    EXPECT_EQ(pl->bulletNumber, 0);
    EXPECT_EQ(pl->lowestRow, 0);
    EXPECT_EQ(pl->bubbleCount, 0);
    harness.stepSeconds(1.0f);
    EXPECT_EQ(pl->gameState, GS_READY);
}

TEST_F(PlayScreen, CannonLoadsAColourOfTheField) {
    PlayLayer* pl = start(kShortLevel);
    harness.stepSeconds(0.2f);
    ASSERT_TRUE(pl->cannon->hasReady());
    ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
    const std::set<BUBBLE_TYPE> field = BubbleManager::getCandidateBubbleType(*pl);
    EXPECT_TRUE(field.count(pl->cannon->getReadyBallType()));
    EXPECT_TRUE(field.count(pl->cannon->getWaitingBall()->getBType()));
    EXPECT_EQ(pl->cannon->getReadyBall()->getPosition(), ov::Vec2(Cannon::kReadyX, Cannon::kReadyY));
    EXPECT_FLOAT_EQ(pl->cannon->getWaitingBall()->getScale(), 0.9f);
}

TEST_F(PlayScreen, PreLevelOfferWaitsUntilNoPopUpIsOpen) {
    PlayLayer* pl = start(kShortLevel);
    PopManager::tippingCnt = 1;  // a tip is showing
    harness.stepSeconds(2.0f);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_FALSE(pl->isPropOfferShown);
    EXPECT_NE(pl->getActionByTag(111), nullptr);

    PopManager::tippingCnt = 0;  // the tip closes
    harness.stepSeconds(0.1f);   // the next poll finds it closed and stops itself
    EXPECT_EQ(pl->getActionByTag(111), nullptr);
    harness.stepSeconds(0.3f);
    EXPECT_FALSE(pl->isPropOfferShown);
    harness.stepSeconds(0.15f);
    EXPECT_TRUE(pl->isPropOfferShown);
}

TEST_F(PlayScreen, LevelPointerAndSaveOutliveNothing) {
    PlayLayer* pl = start(kShortLevel);
    EXPECT_EQ(orbveil_test::playOnScreen(), pl);
    DataManager::getInstance()->setMyCoins(321);
    EXPECT_FALSE(dir.exists("season14.b"));
    ov::Director::instance().reset();  // the play screen is torn down
    EXPECT_EQ(orbveil_test::playOnScreen(), nullptr);
    EXPECT_TRUE(dir.exists("season14.b"));
}

TEST_F(PlayScreen, ShownScoreCountsUpInHundredsTensAndOnes) {
    PlayLayer* pl = start(kEmptyLevel);
    pl->addScore(235);
    EXPECT_EQ(pl->getScore(), 235);
    EXPECT_EQ(StringUtil::decodeData(pl->scoreText), "235");
    const std::pair<int, const char*> steps[] = {{1, "100"}, {1, "200"}, {1, "210"},
                                                 {2, "230"}, {5, "235"}, {3, "235"}};
    for (const auto& [frames, shown] : steps) {
        harness.stepFrames(frames);
        EXPECT_EQ(pl->scoreLabel->getString(), shown);
    }
    EXPECT_FLOAT_EQ(pl->starBar->getPercent(), 100.0f * 235 / 420);
}

TEST_F(PlayScreen, BackKeyOpensThePauseDialogWhileEnabled) {
    orbveil_test::LogCapture log;
    PlayLayer* pl = start(kEmptyLevel);
    EXPECT_TRUE(pl->isBackKeyEnabled);
    harness.keyPress(ov::KeyCode::Back);
    EXPECT_NE(harness.findByName("pauseOverlay"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 1);
    EXPECT_FALSE(pl->isBackKeyEnabled);
}

TEST_F(PlayScreen, PauseButtonPausesTheLevelUntilTheDialogOrASlideOff) {
    RecordingHost host;  // the pause button asks the host for an advertisement
    HostBridge::install(&host);
    DataManager::getInstance()->setScoreByLevel(kShortLevel, 100);  // no tip over the pause button
    PlayLayer* pl = start(kShortLevel);
    harness.stepSeconds(1.0f);
    ASSERT_GT(pl->pauseButton->getContentSize().width, 0) << "pause.png from the shared sheets";
    const ov::Vec2 button = pl->pauseButton->getParent()->convertToWorldSpace(pl->pauseButton->getPosition());
    const int before = orbveil_test::cueCount("click");
    harness.touchDown(button.x, button.y);
    const float y = pl->bar->getPositionY();
    pl->isBarMoving = true;  // a scroll would move the bar on the next frame if the level ran
    pl->barDistance = 12;
    pl->barDirection = 1;
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY(), y);  // paused
    harness.touchMove(button.x + 300, button.y - 300);
    harness.touchUp(button.x + 300, button.y - 300);  // slid off: no dialog, the level runs again
    EXPECT_EQ(orbveil_test::cueCount("click"), before);
    harness.stepFrames(1);
    EXPECT_FLOAT_EQ(pl->bar->getPositionY(), y + 6);
    harness.tap(button.x, button.y);  // a real press: click cue and the pause dialog
    EXPECT_EQ(orbveil_test::cueCount("click"), before + 1);
    EXPECT_EQ(host.count("showAdvertise"), 5);  // every event of both touches: 3 + 2
    HostBridge::install(nullptr);
}

}  // namespace

// ---- Skipping the win's ending -------------------------------------------------------------------------------

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// What a won attempt leaves behind: how it ended, and the progress and result screen that followed.
struct WonAttempt {
    ReplayOutcome outcome;
    uint32_t wonFrame = 0;   // the frame of the playback the last candy went on
    uint32_t doneFrame = 0;  // the frame of the playback the result was decided on
    int stars = 0, reward = 0, storedScore = 0, storedStars = 0, coins = 0, currentLevel = 0;
};

/// The won attempts of the replay corpus, played back with a tap or key at some point of their ending.
class WinEnding : public ::testing::Test {
protected:
    WinEnding() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/levels/");
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
    }
    ~WinEnding() override {
        ReplayRecorder::reset();
        ov::Director::instance().reset();
    }

    enum class Skip { None, Tap, Key };
    /// Plays the corpus file `name` back; `skip` comes `framesIn` frames after the win.
    WonAttempt play(const std::string& name, Skip skip, uint32_t framesIn) {
        ReplayRecorder::reset();
        ov::Director::instance().reset();
        DataManager::resetForTests();
        DataManager::getInstance()->loadResource();
        Replay replay;
        std::string error;
        const std::string path = std::string(ORBVEIL_SOURCE_DIR) + "/tests/replays/corpus/" + name + ".txt";
        EXPECT_TRUE(Replay::parse(readWhole(path), replay, error)) << name << ": " << error;
        bool done = false;
        ReplayRecorder::play(replay, [&done](const ReplayRecorder::Verdict&) { done = true; });
        WonAttempt a;
        uint32_t frame = 0, since = 0;
        GameOver* over = nullptr;
        for (; !over && frame < replay.outcome.frame + 400; ++frame) {
            harness.stepFrames(1);
            PlayLayer* pl = orbveil_test::playOnScreen();
            if (pl && pl->gameState == GS_WON && a.wonFrame == 0) a.wonFrame = frame;
            if (a.wonFrame != 0 && skip != Skip::None && since++ == framesIn) {
                if (skip == Skip::Tap)
                    harness.tap(360, 700);
                else
                    harness.keyPress(ov::KeyCode::Return);
            }
            if (done && a.doneFrame == 0) a.doneFrame = frame;
            if (done) over = harness.findFirst<GameOver>();
        }
        EXPECT_TRUE(done) << name;
        EXPECT_NE(over, nullptr) << name;
        a.outcome = ReplayRecorder::verdict().played;
        if (over) {
            a.stars = over->getStarCount();
            a.reward = over->getRewardCoins();
        }
        DataManager* data = DataManager::getInstance();
        a.storedScore = data->getScoreByLevel(replay.level - 1);
        a.storedStars = data->getStarByLevel(replay.level - 1);
        a.coins = data->getMyCoins();
        a.currentLevel = data->getCurrentLevel();
        return a;
    }

    ov::Harness harness;
    orbveil_test::TempWritableDir dir;
};

// A tap or key during the win's ending brings the result at once, with the same score, shots, field, stars,
// reward and stored progress as the ending played out; early in the ending and late in it.
TEST_F(WinEnding, SkippedEndingScoresAndStoresTheSameAsWatched) {
    for (const char* name : {"level001-won-touch", "own201-won-helpers", "own203-won-props", "own204-won-bought-keys",
                             "own207-won-banner", "own208-won-colours"}) {
        const WonAttempt watched = play(name, Skip::None, 0);
        ASSERT_EQ(watched.outcome.result, "won") << name;
        ASSERT_GT(watched.outcome.frame, watched.wonFrame + 60) << name;  // an ending worth skipping
        for (auto [skip, framesIn] : {std::pair{Skip::Tap, 0u}, std::pair{Skip::Key, 1u}, std::pair{Skip::Tap, 50u}}) {
            const WonAttempt skipped = play(name, skip, framesIn);
            const std::string what =
                std::string(name) + (skip == Skip::Tap ? " tap " : " key ") + std::to_string(framesIn);
            EXPECT_EQ(skipped.outcome.result, "won") << what;
            EXPECT_EQ(skipped.outcome.score, watched.outcome.score) << what;
            EXPECT_EQ(skipped.outcome.shots, watched.outcome.shots) << what;
            EXPECT_EQ(skipped.outcome.boardDigest, watched.outcome.boardDigest) << what;
            // The result is decided on the frame of the skip, the ending's frames fewer than watched.
            EXPECT_EQ(skipped.wonFrame, watched.wonFrame) << what;
            EXPECT_EQ(skipped.doneFrame, skipped.wonFrame + framesIn) << what;
            EXPECT_LT(skipped.outcome.frame, watched.outcome.frame) << what;
            EXPECT_EQ(skipped.stars, watched.stars) << what;
            EXPECT_EQ(skipped.reward, watched.reward) << what;
            EXPECT_EQ(skipped.storedScore, watched.storedScore) << what;
            EXPECT_EQ(skipped.storedStars, watched.storedStars) << what;
            EXPECT_EQ(skipped.coins, watched.coins) << what;
            EXPECT_EQ(skipped.currentLevel, watched.currentLevel) << what;
        }
    }
}

// An attempt whose ending was skipped is recorded with its skip, and its replay plays back as recorded.
TEST_F(WinEnding, AReplayRecordedWithTheSkipPlaysBackAsRecorded) {
    for (Skip skip : {Skip::Tap, Skip::Key}) {
        const WonAttempt skipped = play("own201-won-helpers", skip, 5);
        const Replay recorded = ReplayRecorder::lastAttempt();
        ASSERT_EQ(recorded.outcome, skipped.outcome);
        Replay read;
        std::string error;
        ASSERT_TRUE(Replay::parse(recorded.toText(), read, error)) << error;
        ReplayRecorder::reset();
        ov::Director::instance().reset();
        bool done = false;
        ReplayRecorder::play(read, [&done](const ReplayRecorder::Verdict&) { done = true; });
        for (uint32_t f = 0; !done && f < read.outcome.frame + 100; ++f) harness.stepFrames(1);
        const ReplayRecorder::Verdict v = ReplayRecorder::verdict();
        ASSERT_TRUE(v.finished);
        EXPECT_TRUE(v.same) << v.message;
        EXPECT_EQ(v.played.score, skipped.outcome.score);
    }
}

}  // namespace
