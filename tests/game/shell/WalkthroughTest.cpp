// SPDX-License-Identifier: MIT
// One player's road through the game, headless: title, map, level 1 won, result, next, map, title, exit.

#include "ScreenTestSupport.h"

#include "play/Cannon.h"
#include "screens/GameOver.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "input/Events.h"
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
};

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
