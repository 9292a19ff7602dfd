// SPDX-License-Identifier: MIT
// The title screen: the daily gift and its countdown, the switches, the option row, the gift counter, the back key.

#include "ScreenTestSupport.h"

#include "base/GameWide.h"
#include "economy/MyCoins.h"
#include "screens/LevelSelectScene.h"
#include "screens/PopManager.h"
#include "screens/StartScene.h"

#include "input/Events.h"
#include "render/BitmapLabel.h"
#include "ui/Button.h"

#include <vector>

namespace orbveil_test {
namespace {

class StartScreen : public ScreenTest {
protected:
    /// Shows the title screen and runs past its second stage.
    StartScene* open() {
        present(StartScene::createScene());
        h.stepSeconds(0.2f);
        return runningLayer<StartScene>();
    }
    std::string countdown(StartScene* s) const { return s->countdownLabel ? s->countdownLabel->getString() : "(none)"; }
    ov::Button* option(StartScene* s, size_t i) const { return s->optionButtons.at(i).get(); }
    void unfold(StartScene* s) {
        tapNode(s->settingsButton);
        h.stepSeconds(0.2f);
    }
};

TEST_F(StartScreen, DailyGiftIsDueAtTenHoursAndCountsDownBefore) {
    struct Case {
        const char* what;
        int64_t lastClaim;
        bool due;
        const char* shown;
    };
    const Case cases[] = {
        {"exactly 10 hours ago", kNow - 36000, true, "(none)"},
        {"one second short", kNow - 35999, false, "00:00:01"},
        {"just claimed", kNow, false, "10:00:00"},
        {"never claimed", 0, true, "(none)"},
        {"a claim in the future counts from now", kNow + 500000, false, "10:00:00"},
        {"a claim at the end of 64-bit time", INT64_MAX, false, "10:00:00"},
        {"1 h 2 min 3 s left", kNow - 36000 + 3723, false, "01:02:03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        DataManager::getInstance()->setLastGetCoinsTime(c.lastClaim);
        StartScene* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->rewardReady, c.due);
        EXPECT_EQ(countdown(s), c.shown);
        EXPECT_EQ(h.findByName("giftBig") != nullptr, c.due);
        EXPECT_EQ(h.findByName("giftSmall") != nullptr, !c.due);
        EXPECT_EQ(s->getActionByTag(StartScene::kCountdownTag) != nullptr, !c.due);
    }
}

TEST_F(StartScreen, CountdownReachingZeroSwapsTheGiftAndClaimingRestartsIt) {
    DataManager::getInstance()->setLastGetCoinsTime(kNow - 35998);
    StartScene* s = open();
    EXPECT_EQ(countdown(s), "00:00:02");
    GameClock::freezeAt(kNow + 1);
    h.stepSeconds(1.0f);
    EXPECT_EQ(countdown(s), "00:00:01");
    // A touch on the small gift before it is due does nothing.
    tapNode(s->giftSprite);
    EXPECT_EQ(h.findByName("dailyReward"), nullptr);
    GameClock::freezeAt(kNow + 2);
    h.stepSeconds(1.0f);
    ASSERT_TRUE(s->rewardReady);
    EXPECT_EQ(s->countdownLabel, nullptr);
    EXPECT_EQ(s->getActionByTag(StartScene::kCountdownTag), nullptr);

    // The host reports a gift count (0), so the gift counter shows over the big gift; it must not take the tap.
    ASSERT_TRUE(h.findByName("gift_btn")->isVisible());
    const int coins = DataManager::getInstance()->getMyCoins();
    tapNode(s->giftSprite);
    EXPECT_FALSE(s->rewardReady);
    ASSERT_NE(h.findByName("dailyReward"), nullptr);
    tapNode(s->giftSprite);  // a second touch on the gift while the pop-up is open does nothing
    const auto popups = h.findAll<ov::Node>();
    EXPECT_EQ(std::count_if(popups.begin(), popups.end(), [](ov::Node* n) { return n->getName() == "dailyReward"; }),
              1);
    h.stepSeconds(1.0f);
    ASSERT_TRUE(tapPopupButton("dailyReward", "claim"));
    EXPECT_EQ(DataManager::getInstance()->getLastGetCoinsTime(), kNow + 2);
    EXPECT_EQ(countdown(s), "10:00:00");
    EXPECT_NE(s->getActionByTag(StartScene::kCountdownTag), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins);  // not yet: the coins land with the star trail
    h.stepSeconds(6.0f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 1000);
    EXPECT_EQ(h.findByName("dailyReward"), nullptr);
    EXPECT_EQ(h.findByName("rewardCoins"), nullptr);
}

// Without a mouse: the arrows reach the due gift, Return opens it and Return claims it (the back key does not:
// the gift is only ever claimed); the coins come once and the focus goes back to play.
TEST_F(StartScreen, TheDueGiftIsOpenedAndClaimedByKeys) {
    StartScene* s = open();
    ASSERT_TRUE(s->rewardReady);
    const int coins = DataManager::getInstance()->getMyCoins();
    h.keyPress(ov::KeyCode::Up);
    ASSERT_EQ(s->focus->focused(), s->giftSprite);
    h.keyPress(ov::KeyCode::Return);
    ASSERT_NE(h.findByName("dailyReward"), nullptr);
    h.stepSeconds(1.0f);
    host.clear();
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(host.count("rateGame"), 0);  // nor does it reach the title's exit path
    h.stepSeconds(1.0f);
    ASSERT_NE(h.findByName("dailyReward"), nullptr);
    h.keyPress(ov::KeyCode::Return);
    h.keyPress(ov::KeyCode::Return);  // a second press while it slides away claims nothing more
    EXPECT_EQ(DataManager::getInstance()->getLastGetCoinsTime(), kNow);
    EXPECT_EQ(countdown(s), "10:00:00");
    h.stepSeconds(6.0f);
    EXPECT_EQ(h.findByName("dailyReward"), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 1000);
    EXPECT_EQ(s->focus->focused(), s->playButton);
}

TEST_F(StartScreen, CountdownRunsAfterTheClockWasSetBack) {
    DataManager::getInstance()->setLastGetCoinsTime(kNow + 500000);
    StartScene* s = open();
    EXPECT_EQ(countdown(s), "10:00:00");
    EXPECT_EQ(DataManager::getInstance()->getLastGetCoinsTime(), kNow);  // the claim now counts from today
    GameClock::freezeAt(kNow + 2);
    h.stepSeconds(1.0f);
    EXPECT_EQ(countdown(s), "09:59:58");
    GameClock::freezeAt(kNow + 36000);
    h.stepSeconds(1.0f);
    EXPECT_TRUE(s->rewardReady);
}

TEST_F(StartScreen, ClaimTimePast2038SurvivesARestart) {
    const int64_t late = int64_t{1} << 32;  // past the 32-bit end of time
    GameClock::freezeAt(late);
    DataManager::getInstance()->setLastGetCoinsTime(late - 100);
    restartProgram();
    EXPECT_EQ(DataManager::getInstance()->getLastGetCoinsTime(), late - 100);
    StartScene* s = open();
    EXPECT_EQ(countdown(s), "09:58:20");
}

TEST_F(StartScreen, SoundOffAtStartSilencesTheFirstClick) {
    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound);
        DataManager::getInstance()->setSound(sound);
        restartProgram();
        host.clear();
        StartScene* s = open();
        tapNode(s->playButton);
        EXPECT_EQ(host.count("showAdvertise"), 1);  // the tap reached the button
        EXPECT_EQ(cuesPlayed("click"), sound ? 1 : 0);
    }
}

TEST_F(StartScreen, SwitchesToggleAndMusicOffSurvivesARestart) {
    StartScene* s = open();
    EXPECT_TRUE(musicPlaying());
    unfold(s);
    tapNode(option(s, 1));  // music off: click, stored, music stops
    EXPECT_FALSE(DataManager::getInstance()->getMusic());
    EXPECT_FALSE(musicPlaying());
    EXPECT_EQ(cuesPlayed("click"), 2);
    tapNode(option(s, 0));  // sound off: the click still plays before the switch goes off
    EXPECT_FALSE(DataManager::getInstance()->getSound());
    EXPECT_EQ(cuesPlayed("click"), 3);
    tapNode(option(s, 0));  // sound on again: no click
    EXPECT_TRUE(DataManager::getInstance()->getSound());
    EXPECT_EQ(cuesPlayed("click"), 3);

    restartProgram();
    EXPECT_FALSE(DataManager::getInstance()->getMusic());
    s = open();
    EXPECT_FALSE(musicPlaying());
    unfold(s);
    tapNode(option(s, 1));
    EXPECT_TRUE(DataManager::getInstance()->getMusic());
    EXPECT_TRUE(musicPlaying());
}

// The coins of the daily gift slide in below the unfolded option row: no button of the row is covered.
TEST_F(StartScreen, RewardCoinsLeaveTheOptionRowClear) {
    StartScene* s = open();
    unfold(s);
    ASSERT_TRUE(s->rewardReady);
    tapNode(s->giftSprite);
    h.stepSeconds(1.0f);
    ASSERT_TRUE(tapPopupButton("dailyReward", "claim"));
    // Once it has slid in (0.4 s) and for as long as it hangs there.
    for (float t : {0.45f, 2.0f, 2.0f}) {
        h.stepSeconds(t);
        ov::Node* coins = h.findByName("rewardCoins");
        ASSERT_NE(coins, nullptr);
        const ov::Rect widget = coins->getBoundingBox();
        for (ov::Node* b : {static_cast<ov::Node*>(s->settingsButton), static_cast<ov::Node*>(option(s, 0)),
                            static_cast<ov::Node*>(option(s, 1)), static_cast<ov::Node*>(option(s, 2))}) {
            ASSERT_TRUE(b->isVisible());
            EXPECT_FALSE(widget.intersects(b->getBoundingBox())) << b->getName() << " after " << t << " s more";
        }
    }
}

TEST_F(StartScreen, OptionRowIgnoresASecondPressWhileMoving) {
    StartScene* s = open();
    const float H = ov::Director::instance().getVisibleSize().height;
    tapNode(s->settingsButton);
    tapNode(s->settingsButton);  // within 0.1 s: ignored
    h.stepSeconds(0.2f);
    EXPECT_EQ(h.findByName("helpOverlay"), nullptr);
    EXPECT_TRUE(s->optionsOpen);
    EXPECT_EQ(s->optionsMoving, 0);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(option(s, i)->isVisible());
        EXPECT_FLOAT_EQ(option(s, i)->getPosition().x, 200 + 100.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(option(s, i)->getPosition().y, H - 60);
    }
    tapNode(s->settingsButton);
    h.stepSeconds(0.2f);
    EXPECT_FALSE(s->optionsOpen);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(option(s, i)->isVisible());
}

TEST_F(StartScreen, HelpOpensOverTheTitleAndCloses) {
    StartScene* s = open();
    unfold(s);
    tapNode(option(s, 2));
    ASSERT_NE(h.findByName("helpOverlay"), nullptr);
    h.stepSeconds(0.8f);
    tapNode(s->playButton);  // under the sheet: swallowed
    EXPECT_EQ(host.count("showAdvertise"), 0);
    ASSERT_TRUE(tapPopupButton("helpOverlay", "close"));
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("helpOverlay"), nullptr);
}

TEST_F(StartScreen, GiftCounterFollowsTheHost) {
    host.setAnswer("getGiftCount", -1);
    StartScene* s = open();
    ov::Node* gift = h.findByName("gift_btn");
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->isVisible());
    EXPECT_EQ(s->giftCountText, "-1");
    host.setAnswer("getGiftCount", 7);
    h.stepSeconds(1.05f);
    EXPECT_TRUE(gift->isVisible());
    EXPECT_EQ(s->giftCountText, "7");
    EXPECT_EQ(s->giftCountLabel->getString(), "7");
}

// Only the back key: Return and Space press the focused button (play) instead.
TEST_F(StartScreen, BackKeyLeadsToTheExitPath) {
    const std::pair<ov::KeyCode, int> keys[] = {
        {ov::KeyCode::Back, 1}, {ov::KeyCode::Return, 0}, {ov::KeyCode::Space, 0}};
    open();
    for (const auto& [key, rated] : keys) {
        host.clear();
        h.keyPress(key);
        EXPECT_EQ(host.count("rateGame"), rated) << static_cast<int>(key);
    }
}

TEST_F(StartScreen, ReturnAndSpacePressPlayAndOpenTheMap) {
    for (ov::KeyCode key : {ov::KeyCode::Return, ov::KeyCode::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        StartScene* s = open();
        EXPECT_EQ(s->focus->focused(), s->playButton);
        h.keyPress(key);
        h.stepSeconds(0.5f);
        EXPECT_NE(runningLayer<LevelSelectScene>(), nullptr);
    }
}

// The desktop has no system back: Escape asks, and only Quit (Return, its default) takes the exit path.
TEST_F(StartScreen, OnTheDesktopBackAsksBeforeQuittingAndOnlyQuitLeaves) {
    gameWide().askBeforeQuit = true;
    const struct {
        std::vector<ov::KeyCode> keys;
        bool asking;
        int rated;
    } cases[] = {
        {{ov::KeyCode::Back}, true, 0},
        {{ov::KeyCode::Back, ov::KeyCode::Back}, false, 0},                        // Escape again: stay
        {{ov::KeyCode::Back, ov::KeyCode::Return}, true, 1},                       // Quit is the default
        {{ov::KeyCode::Back, ov::KeyCode::Right, ov::KeyCode::Return}, false, 0},  // over to Stay
        {{ov::KeyCode::Back, ov::KeyCode::Right, ov::KeyCode::Left, ov::KeyCode::Return}, true, 1},
        {{ov::KeyCode::Back, ov::KeyCode::Space}, true, 0},  // Space presses no dialog's button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.size());
        open();
        host.clear();
        for (ov::KeyCode k : c.keys) {
            h.keyPress(k);
            h.stepFrames(1);
        }
        EXPECT_EQ(h.findByName("quitOverlay") != nullptr, c.asking);
        EXPECT_EQ(host.count("rateGame"), c.rated);
        EXPECT_NE(runningLayer<StartScene>(), nullptr);  // no key of the question reaches the title's play
    }
}

TEST_F(StartScreen, TheQuitQuestionTakesTouchesToo) {
    gameWide().askBeforeQuit = true;
    open();
    h.keyPress(ov::KeyCode::Back);
    h.stepFrames(1);
    ASSERT_NE(h.findByName("quit_no"), nullptr);
    tapNode(h.findByName("quit_no"));
    h.stepFrames(1);
    EXPECT_EQ(h.findByName("quitOverlay"), nullptr);
    host.clear();
    h.keyPress(ov::KeyCode::Back);
    h.stepFrames(1);
    tapNode(h.findByName("quit_yes"));
    EXPECT_EQ(host.count("rateGame"), 1);
}

// The browser's back leaves the page only from the title itself, not from a pop-up or question over it.
TEST_F(StartScreen, IsInFrontOnlyWithNothingOverIt) {
    gameWide().askBeforeQuit = true;
    StartScene* s = open();
    EXPECT_TRUE(StartScene::isInFront());
    PopManager::showHelp(s);
    h.stepFrames(1);
    EXPECT_FALSE(StartScene::isInFront());
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(0.8f);
    ASSERT_EQ(h.findByName("helpOverlay"), nullptr);
    EXPECT_TRUE(StartScene::isInFront());
    h.keyPress(ov::KeyCode::Back);  // the quit question
    h.stepFrames(1);
    EXPECT_FALSE(StartScene::isInFront());
    h.keyPress(ov::KeyCode::Back);
    h.stepFrames(1);
    EXPECT_TRUE(StartScene::isInFront());
    tapNode(s->playButton);  // on the way to the map, and on it
    h.stepFrames(2);
    EXPECT_FALSE(StartScene::isInFront());
    h.stepSeconds(1.0f);
    ASSERT_NE(runningLayer<LevelSelectScene>(), nullptr);
    EXPECT_FALSE(StartScene::isInFront());
}

// Over the title, the back key closes the help sheet first; only the next press leads to the exit path.
TEST_F(StartScreen, BackKeyClosesTheHelpSheetBeforeLeaving) {
    StartScene* s = open();
    PopManager::showHelp(s);
    h.stepSeconds(0.8f);
    ASSERT_NE(h.findByName("helpOverlay"), nullptr);
    host.clear();
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(host.count("rateGame"), 0);
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("helpOverlay"), nullptr);
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(host.count("rateGame"), 1);
}

TEST_F(StartScreen, PlayGoesToTheLevelMap) {
    StartScene* s = open();
    tapNode(s->playButton);
    h.stepSeconds(0.4f);
    EXPECT_NE(runningLayer<LevelSelectScene>(), nullptr);
}

}  // namespace
}  // namespace orbveil_test
