// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"
#include "base/HostBridge.h"
#include "persistence/StringUtil.h"
#include "play/PlayLayer.h"
#include "screens/LevelSelectScene.h"
#include "shell/Loading.h"

#include "files/FileUtils.h"

#include <algorithm>
#include <functional>
#include <thread>

using orbveil_test::LogCapture;
using orbveil_test::ShellTest;

namespace {

using Route = void (CallBack::*)(const CallBack::Present&);

// One CallBack route and the check for what it must build. The route is a pointer to member, so a
// loop can call each one on the singleton, and isLayer uses dynamic_cast because the scene hands
// out its layer as a plain node.
struct RouteCase {
    const char* label;
    Route route;
    std::function<bool(ov::Node*)> isLayer;
};

// The table is built on the first call and then shared by the two tests that loop over it, so a
// route added here gets both the fresh-scene check and the empty-callback check.
const std::vector<RouteCase>& routes() {
    static const std::vector<RouteCase> cases = {
        {"toLoading", &CallBack::toLoading, [](ov::Node* n) { return dynamic_cast<Loading*>(n) != nullptr; }},
        {"toStartScene", &CallBack::toStartScene, [](ov::Node* n) { return dynamic_cast<StartScene*>(n) != nullptr; }},
        {"toLevelSelectScene", &CallBack::toLevelSelectScene,
         [](ov::Node* n) { return dynamic_cast<LevelSelectScene*>(n) != nullptr; }},
        {"toPlayScene", &CallBack::toPlayScene, [](ov::Node* n) { return dynamic_cast<PlayLayer*>(n) != nullptr; }},
    };
    return cases;
}

}  // namespace

TEST_F(ShellTest, CallBackRoutesHandTheirFreshSceneToPresent) {
    // toPlayScene falls back to the level map when its level cannot be loaded, so the test levels
    // must be on the search path before the loop or the PlayLayer check would fail.
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/levels/");
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.label);
        std::vector<ov::Scene*> presented;
        (CallBack::getInstance()->*c.route)([&](ov::Scene* s) { presented.push_back(s); });
        // These two are asserts, not expects, because the lines after them index the first scene
        // and its first child.
        ASSERT_EQ(presented.size(), 1u);
        ASSERT_GE(presented[0]->getChildrenCount(), 1u);
        EXPECT_TRUE(c.isLayer(presented[0]->getChildren()[0]));
    }
}

TEST_F(ShellTest, LevelThatCannotBeLoadedShowsTheMapWithAMessageInstead) {
    struct Case {
        const char* what;
        const char* file;  // written as levelsout/3.b in the writable directory; nullptr: none
        bool playable;
    };
    const std::string good = StringUtil::encodeData("{\"s\":20,\"e\":\"1,2,3\"}");
    // The text is cut before it is encoded: the closing quote and brace are missing, but the
    // encoding around it is whole. This reaches a later stage of loading than the case that is not
    // encoded.
    const std::string cut = StringUtil::encodeData("{\"s\":20,\"e\":\"1,2,3");
    // The escape \x02 ends at the g, which is no hex digit, so the bytes are 1, 2, the word and
    // 255.
    const std::string junk = StringUtil::encodeData("\x01\x02garbage\xff");
    // The cases keep bare pointers into good, cut and junk, so those strings must outlive the
    // array and stay unchanged.
    const Case cases[] = {
        {"no levelsout folder", nullptr, false},
        {"not in the level encoding", "%%% not a level %%%", false},
        {"truncated text", cut.c_str(), false},
        {"junk that decodes", junk.c_str(), false},
        {"empty file", "", false},
        {"a good level", good.c_str(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orbveil_test::TempWritableDir dir;
        // A null file writes nothing, while the empty string still creates a file with no content;
        // the two are separate cases.
        if (c.file) dir.write("levelsout/3.b", c.file);
        // The stored level counts from 0 and the file name and message from 1: level 2 here means
        // levelsout/3.b and "Level 3".
        DataManager::getInstance()->setCurrentLevel(2);
        LogCapture log;
        std::vector<ov::Scene*> presented;
        CallBack::getInstance()->toPlayScene([&](ov::Scene* s) { presented.push_back(s); });
        // A failed load must still present exactly one scene, otherwise the player would be left
        // without a screen.
        ASSERT_EQ(presented.size(), 1u);
        ov::Node* layer = presented[0]->getChildren()[0];
        EXPECT_EQ(dynamic_cast<PlayLayer*>(layer) != nullptr, c.playable);
        if (c.playable) continue;
        auto* map = dynamic_cast<LevelSelectScene*>(layer);
        ASSERT_NE(map, nullptr);
        auto* notice = dynamic_cast<ov::TextLabel*>(map->getChildByName("notice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getString(), "Level 3 could not be loaded");
        // One line says why (missing art of this bare fixture may add its own lines).
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& l) { return l.find("cannot be loaded") != std::string::npos; }),
                  1);
        // The path must be logged even when the file does not exist, as in the first case.
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& l) { return l.find("levelsout/3.b") != std::string::npos; }),
                  1);
    }
}

TEST_F(ShellTest, CallBackRouteWithAnEmptyPresentBuildsNothing) {
    h.stepFrames(1);
    for (const RouteCase& c : routes()) {
        SCOPED_TRACE(c.label);
        // The pool is measured right before and after the call with no frame between, so an object
        // the route created and left to the pool would raise the count.
        size_t pending = ov::Director::instance().releasePool().size();
        (CallBack::getInstance()->*c.route)(CallBack::Present());
        EXPECT_EQ(ov::Director::instance().releasePool().size(), pending);
    }
    // Three seconds give anything the routes might have scheduled time to show itself as a scene,
    // an ended loading or a host call.
    h.stepSeconds(3);
    EXPECT_EQ(h.scene(), nullptr);
    EXPECT_EQ(Tool::loadingOver, 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ShellTest, CallBackClicksReachTheirHostMethods) {
    struct Click {
        std::function<void()> call;
        const char* method;
    };
    CallBack* cb = CallBack::getInstance();
    const std::vector<Click> clicks = {
        {[cb] { cb->clickGameBegin(); }, "showAdvertise"},
        {[cb] { cb->clickReturn(); }, "showAdvertise"},
        {[cb] { cb->clickPause(); }, "showAdvertise"},
        {[cb] { cb->clickGameOver(); }, "showAdvertise"},
        {[cb] { cb->clickGift(); }, "showGift"},
        {[cb] { cb->clickRewardsVideo(); }, "cppcallShowRewardsVideo"},
        {[cb] { cb->exitGame(); }, "rateGame"},
        {[cb] { cb->showExitFace(nullptr); }, "rateGame"},
        {[cb] { cb->getGiftNum(); }, "getGiftCount"},
        {[cb] { cb->hasRewardsVideo(); }, "cppCallHasRewardsVideo"},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.method);
        // Cleared for each click, so the size check below proves that one click makes one host
        // call and no more.
        host.clear();
        c.call();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].method, c.method);
    }
}

TEST_F(ShellTest, CallBackPassesTheHostsAnswers) {
    host.setAnswer("getGiftCount", -1);
    EXPECT_EQ(CallBack::getInstance()->getGiftNum(), -1);
    host.setAnswer("getGiftCount", 4);
    EXPECT_EQ(CallBack::getInstance()->getGiftNum(), 4);
    host.setAnswer("cppCallHasRewardsVideo", 0);
    EXPECT_FALSE(CallBack::getInstance()->hasRewardsVideo());
    // An answer of 2 must also count as yes, so the result cannot be a comparison with 1.
    host.setAnswer("cppCallHasRewardsVideo", 2);
    EXPECT_TRUE(CallBack::getInstance()->hasRewardsVideo());
}

TEST_F(ShellTest, CallBackIsOneInstance) { EXPECT_EQ(CallBack::getInstance(), CallBack::getInstance()); }

// Rewarded video

// A watched video's coins are the player's even with no coin widget on screen, and are granted once.
TEST_F(ShellTest, VideoRewardWithoutCoinWidgetIsKeptOnce) {
    ASSERT_EQ(MyCoins::myCoins, nullptr);
    int coins = DataManager::getInstance()->getMyCoins();
    std::thread hostThread(hostSeeOverRewardsVideo);
    // Joining first means the host's call has fully returned before the frame that pays out the
    // reward.
    hostThread.join();
    h.stepFrames(1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 50);

    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    // A widget that appears after the payout must not add the 50 coins a second time, even with
    // 1.5 s to do so.
    h.scene()->addChild(MyCoins::create());
    h.stepSeconds(1.5f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 50);
}

TEST_F(ShellTest, VideoRewardGoesToTheCoinWidgetOnTheMainThread) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    h.scene()->addChild(MyCoins::create());
    int coins = DataManager::getInstance()->getMyCoins();
    std::thread hostThread(hostSeeOverRewardsVideo);
    hostThread.join();
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins);  // queued, not run on the host's thread
    h.stepFrames(1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), coins + 50);
}

// The two ends of loading: the timers and the host's skip

TEST_F(ShellTest, LoadingTimerPushesTheTitleOverTheLoadingScreenWithA03Fade) {
    Tool::loadingMsTime = 500;
    startLoading();
    // With a time of 500 ms the loading is still running at 0.45 s and has ended at 0.55 s.
    h.stepSeconds(0.45f);
    EXPECT_EQ(Tool::loadingOver, 0);
    h.stepSeconds(0.1f);
    EXPECT_EQ(Tool::loadingOver, 1);
    ov::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    // Longer than the 0.3 s fade, so the title itself is the running scene by now.
    h.stepSeconds(0.35f);
    EXPECT_NE(runningLayer<StartScene>(), nullptr);
    EXPECT_EQ(ov::Director::instance().getSceneCount(), 2u);  // the loading scene stays beneath
}

TEST_F(ShellTest, BothLoadingTimersInOneFramePresentTheTitleOnce) {
    Tool::loadingMsTime = 100;
    startLoading();
    h.stepSeconds(1.0f);
    EXPECT_NE(runningLayer<StartScene>(), nullptr);
    // The loading scene plus one title; a second push by the other timer would make it three.
    EXPECT_EQ(ov::Director::instance().getSceneCount(), 2u);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
}

TEST_F(ShellTest, LoadingAdvertIsAskedOnce005SecondsAfterTheFirstEnd) {
    Tool::loadingMsTime = 1000;
    startLoading();
    h.stepSeconds(1.0f);  // the 60th frame ends the loading
    ASSERT_EQ(Tool::loadingOver, 1);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 0);
    // At 60 frames a second, two frames are about 0.033 s, short of the 0.05 s delay; the next two
    // bring it to about 0.067 s.
    h.stepFrames(2);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 0);
    h.stepFrames(2);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
    hostSkipLoading();
    h.stepSeconds(1.0f);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
}

TEST_F(ShellTest, HostSkipBeforeAnySceneWaitsForTheLoadingScene) {
    hostSkipLoading();
    h.stepFrames(3);
    // The skip ends the loading at once, but with no scene to cover, the title has to wait; the
    // scheduled check keeps looking for one.
    EXPECT_EQ(Tool::loadingOver, 1);
    EXPECT_EQ(h.scene(), nullptr);
    EXPECT_TRUE(ov::Director::instance().getScheduler().isScheduled("loadingadcheck", Tool::scheduleTarget()));

    startLoading();
    h.stepFrames(1);
    // The check must remove itself once it has found the scene, or it could present the title
    // again.
    EXPECT_FALSE(ov::Director::instance().getScheduler().isScheduled("loadingadcheck", Tool::scheduleTarget()));
    ov::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    // The skip fades in 0.2 s and the timer in 0.3 s, so the duration shows which of them brought
    // the title.
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.2f);
    h.stepSeconds(3.0f);  // the loading timers fire meanwhile and find the loading over
    EXPECT_NE(runningLayer<StartScene>(), nullptr);
    EXPECT_EQ(ov::Director::instance().getSceneCount(), 2u);
}

TEST_F(ShellTest, HostSkipAfterTheTimerDoesNothing) {
    Tool::loadingMsTime = 100;
    startLoading();
    h.stepSeconds(1.0f);
    ASSERT_NE(runningLayer<StartScene>(), nullptr);
    hostSkipLoading();
    h.stepSeconds(1.0f);
    EXPECT_NE(runningLayer<StartScene>(), nullptr);
    EXPECT_EQ(ov::Director::instance().getSceneCount(), 2u);
}

TEST_F(ShellTest, TimerAfterAHostSkipDoesNothing) {
    Tool::loadingMsTime = 500;
    startLoading();
    // One frame puts the loading scene on screen, so the skip finds it there and need not wait as
    // in the test above.
    h.stepFrames(1);
    hostSkipLoading();
    // Enough for the 0.2 s fade, yet only about 0.32 s after the start, before the 500 ms timer is
    // due.
    h.stepSeconds(0.3f);
    ASSERT_NE(runningLayer<StartScene>(), nullptr);
    h.stepSeconds(1.0f);  // both loading timers have fired by now
    EXPECT_NE(runningLayer<StartScene>(), nullptr);
    EXPECT_EQ(ov::Director::instance().getSceneCount(), 2u);
    // The advert is still asked for once when the skip, not the timer, ended the loading.
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
}

TEST_F(ShellTest, NegativeLoadingTimeEndsTheLoadingAtOnce) {
    // A time below zero counts as already over, so a single frame is enough to end the loading.
    Tool::loadingMsTime = -5000;
    startLoading();
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 1);
}
