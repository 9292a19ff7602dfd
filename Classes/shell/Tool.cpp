// SPDX-License-Identifier: MIT
#include "shell/Tool.h"
#include "base/GameWide.h"

#include "base/HostBridge.h"
#include "replay/ReplayRecorder.h"

#include "actions/Action.h"
#include "core/Log.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

#include <algorithm>
#include <cstdio>
#include <memory>

int& Tool::loadingMsTime = gameWide().loadingMsTime;
int& Tool::adGapSec = gameWide().adGapSec;
int& Tool::loadingOver = gameWide().loadingOver;

namespace {

// Calls a host method; a missing one is a fatal set-up error: its message (if any) goes to the log and the game
// ends. The caller still gets the fallback answer, which is what the screens see before the engine stops.
HostAnswer callHost(const char* method, const char* signature, const char* missingMessage,
                    const std::vector<HostArg>& args = {}) {
    // During a replay the recorded answer stands in for the host's, so the play goes as it went.
    HostAnswer answer;
    if (!ReplayRecorder::answerFromReplay(method, answer))
        answer = HostBridge::current().callStatic(method, signature, args);
    ReplayRecorder::hostAnswered(method, answer);
    if (!answer.found) {
        if (missingMessage) ov::logLine("%s", missingMessage);
        ov::Director::instance().end();
    }
    return answer;
}

int callHostInt(const char* method, const char* missingMessage, int fallback) {
    HostAnswer answer = callHost(method, "()I", missingMessage);
    return answer.found ? answer.value : fallback;
}

// The slots of the toasts that may still be on screen.
std::deque<int>& slotQueue() { return gameWide().toastSlots; }

std::string toastName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "toast_%d", slot);
    return name;
}

// The scene that is (or, during a transition, is becoming) the screen. What is put on a transition scene goes
// with it when it ends, exit timer included.
ov::Scene* screenScene() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    if (auto* transition = dynamic_cast<ov::TransitionScene*>(scene)) return transition->getInScene();
    return scene;
}

// Stands in for "no object" as the owner of the shell's named timers.
const char shellTimers = 0;

}  // namespace

const void* Tool::scheduleTarget() { return &shellTimers; }

void Tool::init(bool debug, const std::string& appId, int channel, const std::string& channelName, int adGap,
                bool showLog, const std::string& extra) {
    (void)debug, (void)appId, (void)channel, (void)channelName, (void)showLog, (void)extra;
    adGapSec = adGap;
    HostAnswer answer = callHost("getLoadingTime", "()I", "the getLoadingTime method is not exits!");
    if (answer.found) loadingMsTime = answer.value;
}

void Tool::showAd() { callHost("showAdvertise", "()V", "The showAdvertise method is not exits!"); }
void Tool::showBanner() { callHost("showBanner", "()V", "The showBanner method is not exits!"); }
void Tool::hideBanner() { callHost("hideBanner", "()V", "The hideBanner method is not exits!"); }
void Tool::rateGame() { callHost("rateGame", "()V", "The rateGame method is not exits!"); }
int Tool::getGiftCount() { return callHostInt("getGiftCount", "the getGiftCount method is not exits!", -1); }
void Tool::giftClick() { callHost("showGift", "()V", "The showGift method is not exits!"); }
int Tool::isShowCommunity() { return callHostInt("isShowCommunity", "the isShowCommunity method is not exits!", 0); }
void Tool::goCommunity() { callHost("goCommunity", "()V", "The goCommunity method is not exits!"); }
int Tool::hasRewardsVideo() {
    return callHostInt("cppCallHasRewardsVideo", "the cppCallHasRewardsVideo method is not exits!", 0);
}
void Tool::showRewardsVideo() {
    callHost("cppcallShowRewardsVideo", "()V", "The cppcallShowRewardsVideo method is not exits!");
}
int Tool::hasNativeAd() { return callHostInt("hasNativeAd", nullptr, 0); }

void Tool::showNativeAd(int x, int y, int width, int height) {
    ov::Size visible = ov::Director::instance().getVisibleSize();
    callHost("showNativeAd", "(IIIIII)V", nullptr,
             {x, y, width, height, static_cast<int>(visible.width), static_cast<int>(visible.height)});
}

void Tool::closeNativeAd() { callHost("closeNativeAd", "()V", "The closeNativeAd method is not exits!"); }

void Tool::shareToFriends(const std::string& title, const std::string& text, const std::string& url) {
    callHost("shareToFriends", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", nullptr,
             {title, text, url});
}

void Tool::exitGame() {
    // A later start of the game in this process must be able to end its loading screen again.
    loadingOver = 0;
    callHost("exitApp", "()V", "The exit method is not exits!");
}

void Tool::showGameCenter() {}
void Tool::updateScore(long score, const std::string& board) { (void)score, (void)board; }
void Tool::updateAchivement(const std::string& id, float percent) { (void)id, (void)percent; }

void Tool::skipLoadingScence(const std::function<void()>& step) {
    if (loadingOver != 0) return;
    loadingOver = 1;
    if (step) step();
    ov::Director::instance().getScheduler().schedule(
        [](float) { callHost("showLoadingAdvertise", "()V", "The showLoadingAdvertise method is not exits!"); },
        scheduleTarget(), "delayShowAd", 0, 0, 0.05f, false);
}

void Tool::showExitLayer(const std::string& icon, const std::string& spinner, const std::string& text,
                         ov::Color4B color, bool fadeIn, TextureSource source) {
    ov::Director& director = ov::Director::instance();
    ov::Scene* scene = screenScene();
    if (!scene) return;
    ov::Size visible = director.getVisibleSize();
    const float w = visible.width, h = visible.height;

    // Nothing may reach any screen any more, not even a pop-up that is open right now.
    director.getEventDispatcher().removeAllListeners();
    // A tap, a key or a pad button (the pad's buttons arrive as keys) closes the game at once instead.
    auto closed = std::make_shared<bool>(false);
    auto closeNow = [closed] {
        if (*closed) return;
        *closed = true;
        ov::Director::instance().getScheduler().unschedule("exitLayer", scheduleTarget());
        Tool::exitGame();
    };
    auto* touches = ov::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [closeNow](ov::Touch*, ov::Event*) {
        closeNow();
        return true;
    };
    director.getEventDispatcher().addListenerWithFixedPriority(touches, -1);
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyPressed = [closeNow](ov::KeyCode, ov::Event*) { closeNow(); };
    director.getEventDispatcher().addListenerWithFixedPriority(keys, -1);

    ov::Node* layer = ShellArt::colorLayer(color, visible);
    layer->setGlobalZOrder(10000);
    scene->addChild(layer);
    if (fadeIn) {
        layer->setOpacity(0);
        layer->runAction(ov::FadeTo::create(0.3f, color.a));
    }
    // The close request is timed by the engine, not by the layer: a scene pushed over this one meanwhile (the
    // title over the loading screen) would pause the layer's actions and the application would never close.
    director.getScheduler().schedule(
        [closed](float) {
            if (*closed) return;
            *closed = true;
            Tool::exitGame();
        },
        scheduleTarget(), "exitLayer", 0, 0, fadeIn ? 0.3f + 0.8f : 0.8f, false);

    float spinnerHeight = 0;
    if (!spinner.empty()) {
        ov::Node* circle = ShellArt::picture(spinner, source);
        circle->setPosition({w / 2, h / 2});
        circle->setGlobalZOrder(10000);
        circle->runAction(ov::RepeatForever::create(ov::RotateBy::create(1.0f, 360)));
        scene->addChild(circle);
        spinnerHeight = circle->getContentSize().height;
    }
    if (!icon.empty()) {
        ov::Node* picture = ShellArt::picture(icon, source);
        picture->setPosition({w * 0.5f, h * 0.75f});
        picture->setGlobalZOrder(10000);
        scene->addChild(picture);
    }
    if (!text.empty()) {
        ov::Node* label = ShellArt::gameLabel(text, 1.4f);
        label->setPosition({w * 0.5f, h * 0.5f - spinnerHeight});
        label->setGlobalZOrder(10000);
        scene->addChild(label);
    }
}

void Tool::ShowToast(const std::string& text, float seconds) {
    ov::Scene* scene = screenScene();
    if (!scene) return;
    ov::Size visible = ov::Director::instance().getVisibleSize();
    std::deque<int>& slots = slotQueue();

    // Slots whose toast has gone (a scene change removes it without its ending) are free again.
    for (auto it = slots.begin(); it != slots.end();) {
        if (!scene->getChildByName(toastName(*it)))
            it = slots.erase(it);
        else
            ++it;
    }
    int slot = 0;
    while (std::find(slots.begin(), slots.end(), slot) != slots.end()) ++slot;
    slots.push_back(slot);

    ov::Node* label =
        ShellArt::systemLabel(text, 36, ov::Color4B(225, 225, 225, 255), ov::Color4B(128, 128, 128, 128), 1);
    ov::Size labelSize = label->getContentSize();
    ov::Size boxSize(labelSize.width + 100, labelSize.height + 50);
    ov::Node* box = ShellArt::nineSlice("toast.png", ov::Rect(24, 24, 16, 16), boxSize);
    boxSize = box->getContentSize();
    box->setName(toastName(slot));
    box->setCascadeOpacityEnabled(true);
    label->setPosition({boxSize.width / 2, boxSize.height / 2});
    box->addChild(label);
    box->setPosition({visible.width * 0.5f, visible.height * 0.5f + static_cast<float>(slot) * boxSize.height});
    box->setOpacity(0);
    scene->addChild(box, 65535);
    // Each toast frees its own slot: with toasts of different lengths the front slot may still be showing.
    // A negative or not-a-number time shows the toast only for its fades.
    float shown = seconds > 0 ? seconds : 0;
    box->runAction(ov::Sequence::create(ov::FadeIn::create(0.3f), ov::DelayTime::create(shown),
                                        ov::FadeOut::create(0.3f), ov::CallFunc::create([slot] {
                                            std::deque<int>& q = slotQueue();
                                            auto it = std::find(q.begin(), q.end(), slot);
                                            if (it != q.end()) q.erase(it);
                                        }),
                                        ov::RemoveSelf::create()));
}

std::deque<int> Tool::toastSlots() { return slotQueue(); }
