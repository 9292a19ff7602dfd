// SPDX-License-Identifier: MIT
// One player's road through the game, headless: title, map, level 1 won, result, next, map, title, exit; and the
// road from the title's gift to a won level and back to the map with keys only, on a keyboard and on a gamepad.

#include "ScreenTestSupport.h"

#include "play/Cannon.h"
#include "screens/GameOver.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "persistence/GameClock.h"

#include "input/Events.h"
#include "input/GamepadKeys.h"
#include "scene/Transition.h"

#include <functional>

namespace orbveil_test {
namespace {

class Walkthrough : public ScreenTest {
protected:
    /// Runs frames until `done` holds, at most `seconds`; true when it came.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            h.stepFrames(1);
        }
        return done();
    }

    /// What a player without a mouse does; each road sends these as its own keys or pad buttons.
    enum class Act { Up, Down, Press, Back };

    /// Title (the gift due) → the gift claimed → map → level 1 → won → result → map, by `act` alone.
    void roadByKeys(const std::function<void(Act)>& act) {
        ShoppingLayer::declineAtOnce = false;  // the player closes the pre-level offer
        CallBack::getInstance()->toStartScene([](ov::Scene* s) { ov::Director::instance().runScene(s); });
        h.stepSeconds(0.3f);
        StartScene* title = runningLayer<StartScene>();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->rewardReady);
        EXPECT_EQ(title->focus->focused(), title->playButton);  // play is the title's default

        // Up to the big gift, pressed: the daily reward; pressed again: claimed.
        act(Act::Up);
        EXPECT_EQ(title->focus->focused(), title->giftSprite);
        act(Act::Press);
        ASSERT_TRUE(runUntil([this] { return h.findByName("dailyReward") != nullptr; }, 1));
        h.stepSeconds(0.8f);
        act(Act::Press);
        ASSERT_TRUE(runUntil([this] { return h.findByName("dailyReward") == nullptr; }, 2));
        EXPECT_EQ(DataManager::getInstance()->getLastGetCoinsTime(), GameClock::now());
        EXPECT_FALSE(title->rewardReady);

        // The gift has gone: the focus is back on play, and play opens the map.
        act(Act::Down);
        EXPECT_EQ(title->focus->focused(), title->playButton);
        act(Act::Press);
        ASSERT_TRUE(runUntil([this] { return runningLayer<LevelSelectScene>() != nullptr; }, 1));

        // The current level, its tip dismissed, the offer declined.
        act(Act::Press);
        ASSERT_TRUE(runUntil([this] { return runningLayer<PlayLayer>() != nullptr; }, 2));
        PlayLayer* pl = runningLayer<PlayLayer>();
        ASSERT_TRUE(runUntil([this] { return h.findByName("collectionTip") != nullptr; }, 1));
        h.stepSeconds(0.6f);
        act(Act::Press);
        ASSERT_TRUE(runUntil([this] { return h.findByName("shop_close") != nullptr; }, 5));
        h.stepSeconds(1.0f);
        act(Act::Back);
        ASSERT_TRUE(runUntil([this, pl] { return pl->gameState == GS_READY && !h.findByName("shop_close"); }, 3));

        // The last candy is gone: the shot fired by the press wins the level.
        pl->candyCount = 0;
        act(Act::Press);
        ASSERT_TRUE(runUntil([pl] { return pl->gameState == GS_WON; }, 5));
        ASSERT_TRUE(runUntil([this] { return h.findByName("result_next") != nullptr; }, 20));
        h.stepSeconds(3.0f);
        act(Act::Back);
        ASSERT_TRUE(runUntil([this] { return runningLayer<LevelSelectScene>() != nullptr; }, 2));
        EXPECT_GE(DataManager::getInstance()->getBestLevel(), 1);
    }
};

TEST_F(Walkthrough, KeysAloneLeadFromTheTitlesGiftThroughAWonLevelBackToTheMap) {
    roadByKeys([this](Act a) {
        const ov::KeyCode keys[] = {ov::KeyCode::Up, ov::KeyCode::Down, ov::KeyCode::Return, ov::KeyCode::Back};
        h.keyPress(keys[static_cast<int>(a)]);
    });
}

TEST_F(Walkthrough, AGamepadAloneLeadsFromTheTitlesGiftThroughAWonLevelBackToTheMap) {
    ov::GamepadKeys pad([](ov::KeyCode k, bool down) { ov::Director::instance().handleKey(k, down); });
    roadByKeys([this, &pad](Act a) {
        const ov::PadButton buttons[] = {ov::PadButton::DpadUp, ov::PadButton::DpadDown, ov::PadButton::A,
                                         ov::PadButton::B};
        const ov::PadButton b = buttons[static_cast<int>(a)];
        pad.button(b, true);
        h.stepFrames(1);
        pad.button(b, false);
        h.stepFrames(1);
    });
}

TEST_F(Walkthrough, TitleMapLevelOneWonResultNextMapTitleExit) {
    ShoppingLayer::declineAtOnce = false;  // the player closes the pre-level offer
    // The title screen, as the router shows it after loading.
    CallBack::getInstance()->toStartScene([](ov::Scene* s) { ov::Director::instance().runScene(s); });
    h.stepSeconds(0.3f);
    StartScene* title = runningLayer<StartScene>();
    ASSERT_NE(title, nullptr);

    // Play: the level map, level 1 current.
    tapNode(title->playButton);
    ASSERT_TRUE(runUntil([this] { return runningLayer<LevelSelectScene>() != nullptr; }, 1));
    LevelSelectScene* map = runningLayer<LevelSelectScene>();
    EXPECT_EQ(map->currentLevelSprite, map->levelSprites[0]);

    // Level 1, with its collection tip first.
    tapNode(map->levelSprites[0]);
    ASSERT_TRUE(runUntil([this] { return runningLayer<PlayLayer>() != nullptr; }, 2));
    PlayLayer* pl = runningLayer<PlayLayer>();
    ASSERT_TRUE(runUntil([this] { return h.findByName("collectionTip") != nullptr; }, 1));
    h.stepSeconds(0.6f);
    ASSERT_TRUE(tapPopupButton("collectionTip", "close"));
    ASSERT_TRUE(runUntil([this] { return h.findByName("shop_close") != nullptr; }, 5));
    h.stepSeconds(1.0f);
    tapNode(h.findByName("shop_close"));
    ASSERT_TRUE(runUntil([this, pl] { return pl->gameState == GS_READY && !h.findByName("shop_close"); }, 3));
    ASSERT_EQ(PopManager::tippingCnt, 0);

    // The last candy is gone: the next shot wins the level and the result screen follows.
    pl->candyCount = 0;
    const ov::Vec2 cannon = pl->cannonOrigin();
    const ov::Vec2 aim = pl->bar->convertToWorldSpace(cannon) + ov::Vec2{0, 400};
    h.touchDown(aim.x, aim.y);
    h.touchUp(aim.x, aim.y);
    ASSERT_TRUE(runUntil([pl] { return pl->gameState == GS_WON; }, 5));
    ASSERT_TRUE(runUntil([this] { return h.findFirst<GameOver>() != nullptr; }, 15));
    EXPECT_TRUE(h.findFirst<GameOver>()->isWon());

    // Next: the result screen's next button starts level 2 (its swap tip first, then the offer).
    ASSERT_TRUE(runUntil([this] { return h.findByName("result_next") != nullptr; }, 5));
    h.stepSeconds(3.0f);
    tapNode(h.findByName("result_next"));
    ASSERT_TRUE(
        runUntil([this, pl] { return playOnScreen() && playOnScreen() != pl && runningLayer<PlayLayer>(); }, 3));
    PlayLayer* second = playOnScreen();
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 1);
    EXPECT_GE(DataManager::getInstance()->getBestLevel(), 1);
    ASSERT_TRUE(runUntil([this] { return h.findByName("swapTip") != nullptr; }, 1));
    h.tap(360, 900);
    ASSERT_TRUE(runUntil([this] { return h.findByName("shop_close") != nullptr; }, 5));
    h.stepSeconds(1.0f);
    tapNode(h.findByName("shop_close"));
    ASSERT_TRUE(runUntil([this] { return !h.findByName("shop_close"); }, 3));
    ASSERT_TRUE(second->isBackKeyEnabled);

    // The map from the pause menu, then back to the title.
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "menu"));
    ASSERT_TRUE(runUntil([this] { return runningLayer<LevelSelectScene>() != nullptr; }, 1));
    h.keyPress(ov::KeyCode::Back);
    ASSERT_TRUE(runUntil([this] { return runningLayer<StartScene>() != nullptr; }, 1));

    // The back key on the title takes the exit path: the host's rating prompt, where the player leaves.
    host.clear();
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(host.count("rateGame"), 1);
    ASSERT_TRUE(hostCallEntry("cppExit"));
    h.stepSeconds(1.0f);
    EXPECT_EQ(host.count("exitApp"), 1);
}

}  // namespace
}  // namespace orbveil_test
