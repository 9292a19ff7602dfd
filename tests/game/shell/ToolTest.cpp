// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"
#include "base/HostBridge.h"

#include "files/FileUtils.h"
#include "input/Events.h"
#include "input/GamepadKeys.h"
#include "render/BitmapLabel.h"

#include <functional>
#include <limits>
#include <thread>

using orbveil_test::ShellTest;

namespace {

// A row serves two tests. One runs `call` and compares the name and signature that reached the
// recording host; the other marks `method` as missing, runs `call` again and compares the log.
// `label` names the row in a failure message.
struct HostCase {
    const char* label;
    std::function<void()> call;
    const char* method;
    const char* signature;
    const char* missingMessage;  // nullptr: ends the game without a log line
};

// Built on the first call and then shared. A row's `call` must reach the host exactly once,
// because the first test demands a single recorded call. The names on the two sides may differ:
// giftClick asks for showGift, showAd for showAdvertise, exitGame for exitApp. Messages are
// compared character by character, down to the lower-case "the" of the queries that return a
// number.
const std::vector<HostCase>& hostCases() {
    static const std::vector<HostCase> cases = {
        {"showAd", [] { Tool::showAd(); }, "showAdvertise", "()V", "The showAdvertise method is not exits!"},
        {"showBanner", [] { Tool::showBanner(); }, "showBanner", "()V", "The showBanner method is not exits!"},
        {"hideBanner", [] { Tool::hideBanner(); }, "hideBanner", "()V", "The hideBanner method is not exits!"},
        {"rateGame", [] { Tool::rateGame(); }, "rateGame", "()V", "The rateGame method is not exits!"},
        {"getGiftCount", [] { Tool::getGiftCount(); }, "getGiftCount", "()I", "the getGiftCount method is not exits!"},
        {"giftClick", [] { Tool::giftClick(); }, "showGift", "()V", "The showGift method is not exits!"},
        {"isShowCommunity", [] { Tool::isShowCommunity(); }, "isShowCommunity", "()I",
         "the isShowCommunity method is not exits!"},
        {"goCommunity", [] { Tool::goCommunity(); }, "goCommunity", "()V", "The goCommunity method is not exits!"},
        {"hasRewardsVideo", [] { Tool::hasRewardsVideo(); }, "cppCallHasRewardsVideo", "()I",
         "the cppCallHasRewardsVideo method is not exits!"},
        {"showRewardsVideo", [] { Tool::showRewardsVideo(); }, "cppcallShowRewardsVideo", "()V",
         "The cppcallShowRewardsVideo method is not exits!"},
        {"hasNativeAd", [] { Tool::hasNativeAd(); }, "hasNativeAd", "()I", nullptr},
        {"showNativeAd", [] { Tool::showNativeAd(1, 2, 3, 4); }, "showNativeAd", "(IIIIII)V", nullptr},
        {"closeNativeAd", [] { Tool::closeNativeAd(); }, "closeNativeAd", "()V",
         "The closeNativeAd method is not exits!"},
        {"shareToFriends", [] { Tool::shareToFriends("a", "b", "c"); }, "shareToFriends",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", nullptr},
        {"exitGame", [] { Tool::exitGame(); }, "exitApp", "()V", "The exit method is not exits!"},
        {"init", [] { Tool::init(true, "", 0, "", 1, false, ""); }, "getLoadingTime", "()I",
         "the getLoadingTime method is not exits!"},
    };
    return cases;
}

}  // namespace

TEST_F(ShellTest, ToolCallsEachHostMethodByNameAndSignature) {
    for (const HostCase& c : hostCases()) {
        SCOPED_TRACE(c.label);
        // The count of one below is per row, so the calls of the row before must be gone.
        host.clear();
        c.call();
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].method, c.method);
        EXPECT_EQ(host.calls[0].signature, c.signature);
        // This holds for exitGame too: it asks the host to close, and the Director is not ended by
        // that.
        EXPECT_FALSE(ov::Director::instance().isEnded());
    }
    // Checked once after the loop: the test never empties the log, so a line from any row would
    // still be there.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ShellTest, ToolMissingHostMethodLogsItsMessageAndEndsTheGame) {
    for (const HostCase& c : hostCases()) {
        SCOPED_TRACE(c.label);
        // The row before has ended the game. Without the reset its leftover state would satisfy
        // the isEnded check below, whatever this row did.
        ov::Director::instance().reset();
        log.lines.clear();
        host.setMissing(c.method);
        c.call();
        EXPECT_TRUE(ov::Director::instance().isEnded());
        // hasNativeAd, showNativeAd and shareToFriends have no message: they must end the game and
        // leave the log empty.
        if (c.missingMessage) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0], c.missingMessage);
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
        // Put back, so that a single method is missing in each round.
        host.setMissing(c.method, false);
    }
}

TEST_F(ShellTest, ToolMissingQueriesAnswerTheirFallback) {
    for (const char* m : {"getGiftCount", "isShowCommunity", "cppCallHasRewardsVideo", "hasNativeAd"}) {
        host.setMissing(m);
        host.setAnswer(m, 5);  // must not leak through a missing method
    }
    // The gift count falls back to -1 because 0 is a real count; the other three fall back to 0,
    // which reads as "no". The first missing call already ends the game, yet the later queries
    // must still answer.
    EXPECT_EQ(Tool::getGiftCount(), -1);
    EXPECT_EQ(Tool::isShowCommunity(), 0);
    EXPECT_EQ(Tool::hasRewardsVideo(), 0);
    EXPECT_EQ(Tool::hasNativeAd(), 0);
}

TEST_F(ShellTest, ToolQueriesReturnTheHostsAnswer) {
    host.setAnswer("getGiftCount", 0);
    EXPECT_EQ(Tool::getGiftCount(), 0);  // zero gifts is a count, not "missing"
    host.setAnswer("getGiftCount", 12);
    host.setAnswer("isShowCommunity", 1);
    // A 3 rather than a 1 shows that the number comes back as the host gave it, not reduced to yes
    // or no.
    host.setAnswer("cppCallHasRewardsVideo", 3);
    host.setAnswer("hasNativeAd", 1);
    EXPECT_EQ(Tool::getGiftCount(), 12);
    EXPECT_EQ(Tool::isShowCommunity(), 1);
    EXPECT_EQ(Tool::hasRewardsVideo(), 3);
    EXPECT_EQ(Tool::hasNativeAd(), 1);
}

TEST_F(ShellTest, ToolShowNativeAdAppendsTheTruncatedVisibleSize) {
    // The width of 1080 maps to 720, so the height is 1921 * 720 / 1080 = 1280.67. Truncation
    // gives the 1280 expected below, where rounding would give 1281.
    ov::Director::instance().setFrameSize({1080, 1921});  // visible height 1280.67
    // The caller gives four numbers and the signature takes six; the visible width and height fill
    // the last two. The negative y must pass through unchanged.
    Tool::showNativeAd(10, -20, 300, 400);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args, (std::vector<HostArg>{10, -20, 300, 400, 720, 1280}));
}

TEST_F(ShellTest, ToolShareToFriendsPassesItsThreeStringsInOrder) {
    // The empty middle string must keep its place, or the third would move up. The accented letter
    // checks that text outside ASCII arrives with the same bytes.
    Tool::shareToFriends("title", "", "https://example.invalid/é");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args,
              (std::vector<HostArg>{std::string("title"), std::string(""), std::string("https://example.invalid/é")}));
}

TEST_F(ShellTest, ToolInitStoresAdGapAndTheHostsLoadingTime) {
    host.setAnswer("getLoadingTime", 350);
    // The two numbers differ, 3 and 7, so taking the wrong argument for the gap between adverts
    // would show. The loading time is no argument at all: it comes from the host's answer.
    Tool::init(false, "x", 3, "y", 7, true, "z");
    EXPECT_EQ(Tool::adGapSec, 7);
    EXPECT_EQ(Tool::loadingMsTime, 350);
}

TEST_F(ShellTest, ToolInitKeepsTheDefaultLoadingTimeWhenTheHostHasNone) {
    host.setMissing("getLoadingTime");
    Tool::init(true, "", 0, "", 1, false, "");
    // The missing method ends the game as usual, but the time must stay at its default of 2000 ms
    // and not take a fallback such as 0 or -1.
    EXPECT_EQ(Tool::loadingMsTime, 2000);
    EXPECT_EQ(logged("the getLoadingTime method is not exits!"), 1);
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

TEST_F(ShellTest, ToolExitGameClearsLoadingOverBeforeAskingTheHost) {
    // Starts at 1, so the 0 that the probe sees must have been written by exitGame.
    Tool::loadingOver = 1;
    // -1 is neither value of the flag, so a host that was never asked would fail the check instead
    // of passing by luck.
    int seenByHost = -1;
    // Notes the flag at the very moment of the exitApp call, then hands the call to the recording
    // host for its usual answer. A check after exitGame alone could not tell which came first. The
    // result goes out through a pointer because a local class cannot use the local variables of
    // the function around it.
    struct Probe : RecordingHost {
        int* seen;
        HostAnswer callStatic(const std::string& m, const std::string& s, const std::vector<HostArg>& a) override {
            if (m == "exitApp") *seen = Tool::loadingOver;
            return RecordingHost::callStatic(m, s, a);
        }
    } probe;
    probe.seen = &seenByHost;
    HostBridge::install(&probe);
    Tool::exitGame();
    EXPECT_EQ(seenByHost, 0);
    EXPECT_EQ(Tool::loadingOver, 0);
}

TEST_F(ShellTest, ToolGameCentreStubsCallNothing) {
    Tool::showGameCenter();
    Tool::updateScore(123456789L, "board");
    Tool::updateAchivement("id", 0.5f);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ShellTest, ToolSkipLoadingRunsItsStepOnceAndAsksForTheLoadingAdvertOnce) {
    h.stepFrames(1);
    int steps = 0;
    Tool::skipLoadingScence([&] { ++steps; });
    // The first call has set loadingOver to 1, and with the flag set the second call must not run
    // its step.
    Tool::skipLoadingScence([&] { ++steps; });
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(Tool::loadingOver, 1);
    // The advert is asked for 0.05 s after loading ends. Two frames at 60 a second fall short of
    // that and four go past it, so the checks on either side pin the delay.
    h.stepFrames(2);  // 0.033 s
    EXPECT_EQ(host.count("showLoadingAdvertise"), 0);
    h.stepFrames(2);  // 0.067 s
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
    // A further second shows that the delayed request does not repeat and that the second skip
    // queued none of its own.
    h.stepSeconds(1);
    EXPECT_EQ(host.count("showLoadingAdvertise"), 1);
}

TEST_F(ShellTest, ToolSkipLoadingAgainAfterExitGame) {
    int steps = 0;
    Tool::skipLoadingScence([&] { ++steps; });
    // exitGame clears loadingOver, the flag that blocked the second step in the test above, so the
    // step may run again and the count reaches 2.
    Tool::exitGame();
    Tool::skipLoadingScence([&] { ++steps; });
    EXPECT_EQ(steps, 2);
}

TEST_F(ShellTest, ToolMissingLoadingAdvertLogsAndEnds) {
    host.setMissing("showLoadingAdvertise");
    // An empty function is a valid step: there is nothing to run, but the advert is still queued.
    // Five frames, 0.083 s, carry it past its delay.
    Tool::skipLoadingScence({});
    h.stepFrames(5);
    EXPECT_EQ(logged("The showLoadingAdvertise method is not exits!"), 1);
    EXPECT_TRUE(ov::Director::instance().isEnded());
}

// The exit screen

namespace {

// A pop-up the way the screens build one: a full-screen layer that swallows every touch and hears keys.
struct PopUpProbe {
    // A tap adds 2 to `touches`, one for its beginning and one for its end. `keys` counts
    // releases.
    int touches = 0, keys = 0;
    // The listeners keep a pointer to this probe, so it must outlive them. Both are tied to the
    // layer, which sits at z order 100 in the scene.
    void openOn(ov::Scene* scene) {
        ov::Layer* popup = ov::Layer::create();
        scene->addChild(popup, 100);
        auto* touch = ov::TouchListener::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [this](ov::Touch*, ov::Event*) {
            ++touches;
            return true;
        };
        touch->onTouchEnded = [this](ov::Touch*, ov::Event*) { ++touches; };
        ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, popup);
        auto* key = ov::KeyboardListener::create();
        key->onKeyReleased = [this](ov::KeyCode, ov::Event*) { ++keys; };
        ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(key, popup);
    }
};

}  // namespace

TEST_F(ShellTest, CppExitWhileAPopUpIsOpenStopsAllInputAtOnce) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    PopUpProbe popup;
    popup.openOn(h.scene());
    h.tap(360, 640);
    ASSERT_EQ(popup.touches, 2);

    // The host calls from a thread of its own. Joining it here means the request is certainly
    // queued before the tap that follows, while no frame has run yet.
    std::thread hostThread(hostCppExit);
    hostThread.join();
    h.tap(360, 640);  // the task has not run yet: the pop-up still hears
    EXPECT_EQ(popup.touches, 4);
    // This frame runs the queued task, which puts up the closing screen and takes the input away
    // from the pop-up.
    h.stepFrames(1);
    // Only the closing screen's own touch and key listeners are left.
    EXPECT_EQ(ov::Director::instance().getEventDispatcher().listenerCount(), 2u);
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(popup.keys, 0);
    EXPECT_EQ(host.count("exitApp"), 1);  // the key closed the game at once
    // The pop-up's count stays at the 4 of the two earlier taps, so neither part of this one
    // reached it.
    h.tap(360, 640);
    EXPECT_EQ(popup.touches, 4);

    // The closing timer runs for 0.8 s; 0.85 s takes it past its end.
    h.stepSeconds(0.85f);
    EXPECT_EQ(host.count("exitApp"), 1);  // and its timer asks no second time
}

TEST_F(ShellTest, CppExitDuringASceneTransitionStillClosesTheApplication) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    ov::Scene* next = ov::Scene::create();
    ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, next));
    h.stepFrames(1);
    ASSERT_NE(runningFade(), nullptr);
    // Asked for in the middle of a 0.5 s fade. The running scene is then the transition, which is
    // gone before the 0.8 s are over, so the timer must not be lost with it.
    hostCppExit();
    h.stepSeconds(0.6f);  // the fade ends meanwhile
    EXPECT_EQ(h.scene(), next);
    EXPECT_EQ(host.count("exitApp"), 0);
    // 0.6 s and 0.25 s make 0.85 s, just past the timer's 0.8 s. The zero above shows that the end
    // of the fade does not close the game early.
    h.stepSeconds(0.25f);
    EXPECT_EQ(host.count("exitApp"), 1);
}

TEST_F(ShellTest, CppExitOnTheLoadingScreenClosesEvenWhenTheTitleIsPushedOverIt) {
    // A short loading time makes the title arrive while the closing timer is still running. A
    // timer that stopped with the loading scene would never reach exitApp.
    Tool::loadingMsTime = 200;
    startLoading();
    h.stepFrames(1);
    hostCppExit();
    h.stepFrames(1);
    h.stepSeconds(0.5f);  // the title fades in over the loading scene, which stops beneath it
    ASSERT_NE(runningLayer<StartScene>(), nullptr);
    EXPECT_EQ(host.count("exitApp"), 0);
    // With the 0.5 s above this makes 0.85 s since the request.
    h.stepSeconds(0.35f);
    EXPECT_EQ(host.count("exitApp"), 1);
}

TEST_F(ShellTest, ExitLayerDimsTheWholeScreenAboveEverything) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    // Counted first, because the indexes below are relative to whatever the scene already holds.
    size_t before = h.scene()->getChildrenCount();
    Tool::showExitLayer("icon.png", "circle.png", "Game is exiting...", ov::Color4B(0, 0, 0, 192), false,
                        TextureSource::LOCAL);
    const auto& kids = h.scene()->getChildren();
    ASSERT_EQ(kids.size(), before + 4);  // dimming layer, spinner, icon, text
    ov::Node* dim = kids[before];
    EXPECT_EQ(dim->getContentSize(), ov::Director::instance().getVisibleSize());
    EXPECT_EQ(dim->getOpacity(), 192);
    // All four parts share one global z order, so none of them may be left behind among the
    // scene's own nodes.
    for (size_t i = before; i < kids.size(); ++i) EXPECT_EQ(kids[i]->getGlobalZOrder(), 10000);
    EXPECT_EQ(kids[before + 1]->getPosition(), ov::Vec2(360, 640));
    // The spinner is at the centre, the icon at three quarters of the 1280 height, and the text
    // one spinner height below the centre.
    EXPECT_EQ(kids[before + 2]->getPosition(), ov::Vec2(360, 960));
    float s = kids[before + 1]->getContentSize().height;
    EXPECT_EQ(kids[before + 3]->getPosition(), ov::Vec2(360, 640 - s));
    h.stepSeconds(0.5f);
    // Half a second of one turn a second is 180 degrees. A frame turns it by 6 degrees, so the
    // tolerance of 0.5 does not forgive even one frame too many.
    EXPECT_NEAR(kids[before + 1]->getRotation(), 180.0f, 0.5f);  // one turn a second
}

TEST_F(ShellTest, ExitLayerLeavesOutEmptyPartsAndFadesInWhenAsked) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    size_t before = h.scene()->getChildrenCount();
    // Empty names and an empty text leave out the icon, spinner and label: one child is added
    // instead of four.
    Tool::showExitLayer("", "", "", ov::Color4B(10, 20, 30, 200), true, TextureSource::PLIST);
    ASSERT_EQ(h.scene()->getChildrenCount(), before + 1);
    ov::Node* dim = h.scene()->getChildren()[before];
    EXPECT_EQ(dim->getOpacity(), 0);
    h.stepSeconds(0.3f);
    // The fade ends at the colour's own alpha of 200, not at 255.
    EXPECT_EQ(dim->getOpacity(), 200);
    // 1.05 s have now passed. The exit is due at 0.3 + 0.8 = 1.1 s, so the timer must start after
    // the fade and not along with it.
    h.stepSeconds(0.75f);
    EXPECT_EQ(host.count("exitApp"), 0);  // 0.3 s fade, then 0.8 s
    h.stepSeconds(0.1f);
    EXPECT_EQ(host.count("exitApp"), 1);
}

// The closing screen speaks in the game's own font and goes at the first tap, key or pad button (the pad's
// buttons arrive as their keys); its timer then asks the host nothing more.
TEST_F(ShellTest, ExitLayerInTheGameFontClosesAtOnceOnATapAKeyOrAPadButton) {
    struct Case {
        const char* what;
        std::function<void(ov::Harness&)> press;
    };
    const Case cases[] = {
        {"a tap", [](ov::Harness& hh) { hh.tap(100, 200); }},
        {"the back key", [](ov::Harness& hh) { hh.keyPress(ov::KeyCode::Back); }},
        {"the space key", [](ov::Harness& hh) { hh.keyPress(ov::KeyCode::Space); }},
        {"the pad's A", [](ov::Harness& hh) { hh.keyPress(ov::GamepadKeys::keyFor(ov::PadButton::A)); }},
        {"the pad's Start", [](ov::Harness& hh) { hh.keyPress(ov::GamepadKeys::keyFor(ov::PadButton::Start)); }},
    };
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");  // the font
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the closing screen of the case before; its listeners and timer must not answer for
        // this one.
        ov::Director::instance().reset();
        host.calls.clear();
        ov::Director::instance().runScene(ov::Scene::create());
        h.stepFrames(1);
        const size_t before = h.scene()->getChildrenCount();
        Tool::showExitLayer("icon.png", "circle.png", "The game is closing...", ov::Color4B(0, 0, 0, 192), false,
                            TextureSource::LOCAL);
        ASSERT_EQ(h.scene()->getChildrenCount(), before + 4);
        // The cast checks the kind of label, and the font check below that its font was really
        // loaded.
        auto* text = dynamic_cast<ov::BitmapLabel*>(h.scene()->getChildren()[before + 3]);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->getFont(), nullptr);
        EXPECT_EQ(text->getString(), "The game is closing...");
        // The text has 22 characters, 3 of them spaces, which leaves 19 glyphs, the dots included.
        EXPECT_EQ(text->glyphCount(), 19u);  // every letter has its glyph; the spaces draw none
        // Well short of the 0.8 s timer, so the exit counted after the press must come from the
        // press.
        h.stepSeconds(0.2f);
        EXPECT_EQ(host.count("exitApp"), 0);
        c.press(h);
        EXPECT_EQ(host.count("exitApp"), 1);
        // The same input again, then a full second that takes the timer past its end: neither may
        // ask the host again.
        c.press(h);
        h.stepSeconds(1.0f);
        EXPECT_EQ(host.count("exitApp"), 1);
    }
}

TEST_F(ShellTest, ExitLayerWithoutARunningSceneDoesNothing) {
    Tool::showExitLayer("icon.png", "circle.png", "Game is exiting...", ov::Color4B(0, 0, 0, 192), false,
                        TextureSource::LOCAL);
    // Without a scene to hold the screen, no listener may stay behind and no timer may ask the
    // host later.
    EXPECT_EQ(ov::Director::instance().getEventDispatcher().listenerCount(), 0u);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(ShellTest, CppExitBeforeAnySceneRunsStillClosesTheApplication) {
    hostCppExit();
    // Here the host is asked at the next frame, without the 0.8 s wait: with no scene there is no
    // closing screen to show, but the request to leave must still be met.
    h.stepFrames(1);
    EXPECT_EQ(host.count("exitApp"), 1);
}

// Toasts

namespace {

// Finds a toast by the slot number in its node name and gives nullptr once it has gone. A scene
// must be running, because the result is used unchecked.
ov::Node* toast(int slot) {
    return ov::Director::instance().getRunningScene()->getChildByName("toast_" + std::to_string(slot));
}

}  // namespace

TEST_F(ShellTest, ToastsStackUpwardAndFreeTheirSlots) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    Tool::ShowToast("first", 1.0f);
    Tool::ShowToast("second", 1.0f);
    ASSERT_NE(toast(0), nullptr);
    ASSERT_NE(toast(1), nullptr);
    float boxHeight = toast(0)->getContentSize().height;
    EXPECT_GT(boxHeight, 50.0f);  // label height + 50
    EXPECT_EQ(toast(0)->getPosition(), ov::Vec2(360, 640));
    // Slot n stands n box heights above the centre, so slot 1 rests directly on slot 0.
    EXPECT_EQ(toast(1)->getPosition(), ov::Vec2(360, 640 + boxHeight));
    EXPECT_EQ(toast(0)->getLocalZOrder(), 65535);
    EXPECT_EQ(toast(0)->getOpacity(), 0);
    EXPECT_EQ(Tool::toastSlots(), (std::deque<int>{0, 1}));

    h.stepSeconds(0.3f);
    EXPECT_EQ(toast(0)->getOpacity(), 255);
    // 2 s in all, enough for the fade in, the second on show and the fade out. Both toasts must
    // then have removed their nodes and given back their slots.
    h.stepSeconds(1.7f);
    EXPECT_EQ(toast(0), nullptr);
    EXPECT_EQ(toast(1), nullptr);
    EXPECT_TRUE(Tool::toastSlots().empty());
    // With the slots free again the numbering restarts at 0 instead of climbing to 2.
    Tool::ShowToast("third", 1.0f);
    EXPECT_NE(toast(0), nullptr);
}

TEST_F(ShellTest, ToastThatEndsFirstFreesItsOwnSlot) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    Tool::ShowToast("long", 5.0f);
    // The later toast ends first. Freeing the oldest slot instead of its own would give away slot
    // 0, and the next toast would cover the long one.
    Tool::ShowToast("short", 0.1f);
    h.stepSeconds(1.0f);
    ASSERT_NE(toast(0), nullptr);
    EXPECT_EQ(toast(1), nullptr);
    EXPECT_EQ(Tool::toastSlots(), (std::deque<int>{0}));
    Tool::ShowToast("next", 1.0f);  // slot 0 is still showing
    EXPECT_EQ(Tool::toastSlots(), (std::deque<int>{0, 1}));
}

TEST_F(ShellTest, ToastRemovedByASceneChangeFreesItsSlotAtTheNextToast) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    Tool::ShowToast("left behind", 1.0f);
    ov::Director::instance().replaceScene(ov::Scene::create());
    h.stepFrames(1);
    // The toast went with its scene before it could give back its slot, so the number is still
    // listed. The next ShowToast drops it first and then takes 0 again, which is why the list does
    // not grow to two.
    EXPECT_EQ(Tool::toastSlots(), (std::deque<int>{0}));
    Tool::ShowToast("fresh", 1.0f);
    EXPECT_EQ(Tool::toastSlots(), (std::deque<int>{0}));
    EXPECT_NE(toast(0), nullptr);
}

TEST_F(ShellTest, ToastDuringASceneTransitionLandsOnTheIncomingScene) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    ov::Scene* next = ov::Scene::create();
    ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, next));
    h.stepFrames(1);
    // The toast must go to the incoming scene: the transition is gone after 0.5 s, while the toast
    // should last longer than that.
    Tool::ShowToast("hello", 1.0f);
    h.stepSeconds(0.6f);
    ASSERT_EQ(h.scene(), next);
    EXPECT_NE(toast(0), nullptr);
}

TEST_F(ShellTest, ToastWithABadTimeShowsOnlyForItsFades) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    // Both count as no time on show. NaN needs its own case because any comparison with it is
    // false, so a plain test for less than zero would let it through.
    for (float seconds : {-3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Tool::ShowToast("odd", seconds);
        // Long enough for the fade in and the fade out together, with nothing between them.
        h.stepSeconds(0.7f);
        EXPECT_EQ(toast(0), nullptr) << seconds;
        EXPECT_TRUE(Tool::toastSlots().empty());
    }
}

TEST_F(ShellTest, ToastWithoutARunningSceneDoesNothing) {
    // The list is compared with its state before the call, so the test does not depend on it being
    // empty.
    std::deque<int> before = Tool::toastSlots();
    Tool::ShowToast("nobody sees this", 1.0f);
    EXPECT_EQ(Tool::toastSlots(), before);
}
