// SPDX-License-Identifier: MIT
// The coin half of the pop-ups: the out-of-coins notice, the rewarded-video offer, the daily gift, the reward coins.

#include "ScreenTestSupport.h"

#include "base/HostBridge.h"
#include "economy/MyCoins.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"
#include "shell/DesktopHost.h"

#include "input/Events.h"
#include "render/BitmapLabel.h"

namespace orbveil_test {
namespace {

// Drives the coin pop-ups as a player would: show one, let time pass, press a button or key, then
// look for the overlay by name and read the stored balance. The cases run either on a real level
// or on a bare scene holding one layer and one coin widget. Video coins take two steps, a request
// to the host and a later report from it, and only the report may change the balance. Time moves
// only through the harness steps, so the waits between showing, tapping and checking are part of
// each case.
class CoinOffers : public ScreenTest {
protected:
    /// A level without a tip, past its opening and its declined offer.
    PlayLayer* startPlain() {
        DataManager::getInstance()->setCurrentLevel(2);
        ov::Scene* scene = PlayLayer::createScene();
        present(scene);
        h.stepSeconds(2.0f);
        return PlayLayer::inScene(scene);
    }
    /// A plain screen with one layer and a coin widget on it.
    ov::Layer* plainScreen() {
        ov::Scene* scene = ov::Scene::create();
        ov::Layer* layer = ov::Layer::create();
        scene->addChild(layer);
        widget = MyCoins::create();
        layer->addChild(widget);
        present(scene);
        return layer;
    }
    // Looks the label up inside the overlay's child named "panel", which an overlay that is found
    // must have. A missing overlay, a missing label or a node of another type gives "(none)", so
    // the comparison fails with a readable text instead of a crash.
    std::string label(const char* overlay, const char* name) const {
        ov::Node* o = h.findByName(overlay);
        auto* l = o ? dynamic_cast<ov::BitmapLabel*>(o->getChildByName("panel")->getChildByName(name)) : nullptr;
        return l ? l->getString() : "(none)";
    }
    // Set by plainScreen() and null before it. The scene tree holds the widget, so this pointer is
    // good only while that screen lives.
    MyCoins* widget = nullptr;
};

TEST_F(CoinOffers, LessCoinsNoticeClosesByEitherButtonOrTheBackKey) {
    for (const char* way : {"close", "ok", "back key"}) {
        SCOPED_TRACE(way);
        // Each way of closing starts from a fresh director, so no overlay or scene of the previous
        // pass can be found by name.
        ov::Director::instance().reset();
        PlayLayer* pl = startPlain();
        PopManager::showLessCoins(pl, nullptr);
        EXPECT_EQ(label("lessCoins", "text"), "Out of coins!");
        // The level must ignore its own back key while the notice is up; otherwise one press would
        // both close the notice and open the pause menu.
        EXPECT_FALSE(pl->isBackKeyEnabled);
        h.stepSeconds(0.8f);
        EXPECT_EQ(PopManager::tippingCnt, 0);  // the coin pop-ups do not count
        if (std::string(way) == "back key")
            h.keyPress(ov::KeyCode::Back);
        else
            ASSERT_TRUE(tapPopupButton("lessCoins", way));
        EXPECT_EQ(h.findByName("pauseOverlay"), nullptr) << "the pause menu never opens over the notice";
        // The key is handed back as soon as the notice is told to close, before the 0.6 s in which
        // the overlay disappears.
        EXPECT_TRUE(pl->isBackKeyEnabled);
        h.stepSeconds(0.6f);
        EXPECT_EQ(h.findByName("lessCoins"), nullptr);
        // The same key now reaches the level again, which shows that the flag checked above has a
        // real effect.
        h.keyPress(ov::KeyCode::Back);
        EXPECT_NE(h.findByName("pauseOverlay"), nullptr);
    }
}

TEST_F(CoinOffers, VideoOfferGrantsFiftyOnlyWhenTheHostReportsTheVideoWatched) {
    ov::Layer* layer = plainScreen();
    const int coins = DataManager::getInstance()->getMyCoins();
    PopManager::showRewardVideoAddCoin(layer, widget);
    EXPECT_EQ(label("videoOffer", "text"), "You'll get 50 coins through video ads!");
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("videoOffer", "watch"));
    EXPECT_EQ(host.count("cppcallShowRewardsVideo"), 1);
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("videoOffer"), nullptr);
    // Asking for the video pays nothing by itself, even after the offer has closed.
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins);
    ASSERT_TRUE(hostCallEntry("callcppSeeOverRewardsVideo"));
    // The balance is checked one frame after the host's report, which gives a grant handed over to
    // the main loop time to run.
    h.stepFrames(1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 50);
}

TEST_F(CoinOffers, DesktopGrantPathRunsThroughTheQaFileAndTheHostReport) {
    DesktopHost desktop;
    HostBridge::install(&desktop);
    DataManager::getInstance()->setBestLevel(3);
    present(LevelSelectScene::createScene());
    LevelSelectScene* map = runningLayer<LevelSelectScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(CallBack::getInstance()->hasRewardsVideo());  // a plain desktop player has no video
    ASSERT_TRUE(desktop.loadQaText(R"({"rewardsVideo": true})", "qa.json"));
    // Hiding the widget by hand and finding it shown a frame later proves that the map itself
    // brings it back once a video is available, without being rebuilt.
    map->coins->setVisible(false);
    h.stepFrames(1);
    EXPECT_TRUE(map->coins->isVisible());
    const int coins = DataManager::getInstance()->getMyCoins();
    PopManager::showRewardVideoAddCoin(map, map->coins);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("videoOffer", "watch"));  // the desktop host shows nothing
    h.stepSeconds(0.6f);
    // The request has been made but no report has come, so the balance must be unchanged.
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins);
    ASSERT_TRUE(hostCallEntry("callcppSeeOverRewardsVideo"));  // what `host callcppSeeOverRewardsVideo` does
    h.stepFrames(1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 50);
    HostBridge::install(&host);
}

TEST_F(CoinOffers, PurchaseShortOfCoinsOpensTheOfferTheHostAllows) {
    // The flag picks exactly one pop-up: true gives the video offer without the notice, false the
    // notice without the offer.
    for (bool videoReady : {true, false}) {
        SCOPED_TRACE(videoReady);
        ov::Director::instance().reset();
        ov::Layer* layer = plainScreen();
        openCoinOffer(widget, widget, videoReady);
        EXPECT_EQ(h.findByName("videoOffer") != nullptr, videoReady);
        EXPECT_EQ(h.findByName("lessCoins") != nullptr, !videoReady);
        // Over the whole screen, not inside the widget's parent layer.
        ov::Node* overlay = h.findByName(videoReady ? "videoOffer" : "lessCoins");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParent(), h.scene());
        EXPECT_NE(overlay->getParent(), layer);
    }
}

TEST_F(CoinOffers, MapCoinWidgetAddButtonOpensTheVideoOffer) {
    // The answer is set before the map is created, so the widget finds a video ready when it
    // decides whether to show its add button.
    host.setAnswer("cppCallHasRewardsVideo", 1);
    present(LevelSelectScene::createScene());
    LevelSelectScene* map = runningLayer<LevelSelectScene>();
    ov::Node* add = map->coins->getAddButton();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isVisible());
    tapNode(add);
    EXPECT_NE(h.findByName("videoOffer"), nullptr);
}

TEST_F(CoinOffers, VideoOfferClosedAsksForNoVideo) {
    ov::Layer* layer = plainScreen();
    PopManager::showRewardVideoAddCoin(layer, widget);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("videoOffer", "close"));
    h.stepSeconds(0.5f);
    EXPECT_EQ(h.findByName("videoOffer"), nullptr);
    EXPECT_EQ(host.count("cppcallShowRewardsVideo"), 0);
}

TEST_F(CoinOffers, DailyGiftCannotBeDismissedWithoutClaimingAndClaimsOnce) {
    ov::Layer* layer = plainScreen();
    int confirmed = 0;
    PopManager::showDailyRewardConform(layer, [&confirmed] { confirmed += 1; });
    EXPECT_EQ(label("dailyReward", "amount"), "+1000");
    h.stepSeconds(0.8f);
    ov::Node* panel = h.findByName("dailyReward")->getChildByName("panel");
    EXPECT_EQ(panel->getChildByName("close"), nullptr);
    // Neither a tap near the corner of the screen nor the Back key may close the gift, and there
    // is no close button to find.
    h.tap(20, 20);
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(1.0f);
    ASSERT_NE(h.findByName("dailyReward"), nullptr);
    ASSERT_TRUE(tapPopupButton("dailyReward", "claim"));
    // The second tap still finds the button because the panel is on its way out, yet the callback
    // must not run again: confirmed stays at 1.
    ASSERT_TRUE(tapPopupButton("dailyReward", "claim"));
    EXPECT_EQ(confirmed, 1);
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("dailyReward"), nullptr);
}

TEST_F(CoinOffers, RewardCoinsLandWithTheTrailAndTheWidgetLeaves) {
    ov::Layer* layer = plainScreen();
    const float H = ov::Director::instance().getVisibleSize().height;
    const int coins = DataManager::getInstance()->getMyCoins();
    PopManager::showRewardCoins(layer, {640, H - 70}, 1000);
    ov::Node* reward = h.findByName("rewardCoins");
    ASSERT_NE(reward, nullptr);
    // The widget starts 100 units above the top edge, out of sight, and drops in from there.
    EXPECT_FLOAT_EQ(reward->getPosition().y, H + 100);
    // At 0.45 s the coins are not stored yet; the generous 5 s that follow cover the landing, and
    // the last half second the widget's exit.
    h.stepSeconds(0.45f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins);  // the trail is on its way
    h.stepSeconds(5.0f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 1000);
    h.stepSeconds(0.5f);
    EXPECT_EQ(h.findByName("rewardCoins"), nullptr);
}

TEST_F(CoinOffers, RewardWidgetOffersNoVideoSinceItLeavesBeforeOneCouldPay) {
    host.setAnswer("cppCallHasRewardsVideo", 1);
    ov::Layer* layer = plainScreen();
    // This is the control: with a video ready an ordinary widget shows the button, so its absence
    // on the reward widget below comes from the widget's role and not from the host's answer.
    ASSERT_TRUE(widget->getAddButton()->isVisible());  // an ordinary widget offers the video
    const float H = ov::Director::instance().getVisibleSize().height;
    PopManager::showRewardCoins(layer, {640, H - 70}, 1000);
    auto* reward = dynamic_cast<MyCoins*>(h.findByName("rewardCoins"));
    ASSERT_NE(reward, nullptr);
    h.stepSeconds(0.5f);  // hanging at the top of the screen
    EXPECT_FALSE(reward->getAddButton()->isVisible());
    // The tap goes to where the hidden button sits, to show that being invisible also makes it
    // unresponsive.
    tapNode(reward->getAddButton());
    h.stepSeconds(0.8f);
    EXPECT_EQ(h.findByName("videoOffer"), nullptr);
}

TEST_F(CoinOffers, PopUpsForANodeOffScreenDoNothing) {
    plainScreen();
    // The count is taken after the screen is built, so any overlay added to the running scene by
    // the calls below would raise it.
    const size_t before = h.scene()->getChildrenCount();
    // The RefPtr keeps the layer alive, since no parent holds it.
    ov::RefPtr<ov::Layer> detached = ov::Layer::create();  // on no screen: no parent to put a pop-up on
    PopManager::showLessCoins(detached.get(), nullptr);
    PopManager::showRewardVideoAddCoin(detached.get(), nullptr);
    PopManager::showDailyRewardConform(detached.get(), [] {});
    PopManager::showLessCoins(nullptr, nullptr);
    PopManager::showRewardCoins(nullptr, {0, 0}, 10);
    EXPECT_EQ(h.scene()->getChildrenCount(), before);
    EXPECT_EQ(detached->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace orbveil_test
