// SPDX-License-Identifier: MIT
#include "shell/CallBack.h"
#include "base/GameWide.h"

#include "economy/MyCoins.h"
#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/PastedLevel.h"
#include "play/PlayLayer.h"
#include "presentation/SoundManager.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"
#include "shell/Loading.h"
#include "shell/Tool.h"

#include "actions/Action.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "shell/ShellArt.h"

#include <algorithm>
#include <string>

float& CallBack::_adHeight = gameWide().adHeight;

CallBack* CallBack::getInstance() {
    static CallBack* instance = new CallBack();
    return instance;
}

void CallBack::toLoading(const Present& present) {
    if (!present) return;
    ov::Scene* scene = Loading::createScene();
    present(scene);
    showLoadFace(scene);
}

void CallBack::toStartScene(const Present& present) {
    if (!present) return;
    PastedLevel::end();  // the title is the packaged levels' again
    present(StartScene::createScene());
    DataManager::getInstance();
    SoundManager::preLoad();
}

void CallBack::toLevelSelectScene(const Present& present) {
    if (!present) return;
    PastedLevel::end();
    present(LevelSelectScene::createScene());
}

void CallBack::toPlayScene(const Present& present) {
    if (!present) return;
    // A level opened from a code was checked as it was read.
    if (PastedLevel::isActive()) {
        present(PlayLayer::createScene());
        return;
    }
    // A level whose file is missing or broken is not played: the map says so instead (the reason is logged).
    const int level = DataManager::getInstance()->getCurrentLevel();
    if (!LevelData::loadProblem(level).empty()) {
        present(LevelSelectScene::createScene("Level " + std::to_string(level + 1) + " could not be loaded"));
        return;
    }
    present(PlayLayer::createScene());
}

namespace {

// Both loading pictures and both timers end in this one guarded step; the title scene is pushed over the
// loading scene, which stays beneath it.
void endLoadingByTimer() {
    Tool::skipLoadingScence([] {
        CallBack::getInstance()->toStartScene(
            [](ov::Scene* scene) { ov::Director::instance().runScene(ov::TransitionFade::create(0.3f, scene)); });
    });
}

}  // namespace

ov::Vec2 CallBack::loadFacePlace() {
    const ov::Size visible = ov::Director::instance().getVisibleSize();
    return {visible.width * 0.5f, visible.height * 0.22f};
}

void CallBack::showLoadFace(ov::Node* node) {
    if (!node) return;
    ov::Node* picture = ShellArt::picture("loading.png");
    picture->setName(Loading::kLoadFaceName);
    picture->setPosition(loadFacePlace());
    node->addChild(picture, 999);
    // A host that answers a negative loading time gets the shortest loading screen, not a broken timer.
    float seconds = static_cast<float>(std::max(0, Tool::loadingMsTime)) / 1000.0f;
    node->runAction(ov::Sequence::create(ov::DelayTime::create(seconds), ov::CallFunc::create(endLoadingByTimer)));
}

void CallBack::waitForSceneThenStart() {
    ov::Scheduler& scheduler = ov::Director::instance().getScheduler();
    scheduler.unschedule("loadingadcheck", Tool::scheduleTarget());
    scheduler.schedule(
        [](float) {
            if (!ov::Director::instance().getRunningScene()) return;
            ov::Director::instance().getScheduler().unschedule("loadingadcheck", Tool::scheduleTarget());
            CallBack::getInstance()->toStartScene(
                [](ov::Scene* scene) { ov::Director::instance().runScene(ov::TransitionFade::create(0.2f, scene)); });
        },
        Tool::scheduleTarget(), "loadingadcheck", 0, ov::kRepeatForever, 0, false);
}

void CallBack::showExitFace(ov::Node* node) {
    (void)node;
    Tool::rateGame();
}

void CallBack::exitGame() { Tool::rateGame(); }
void CallBack::clickGameBegin() { Tool::showAd(); }
void CallBack::clickReturn() { Tool::showAd(); }
void CallBack::clickPause() { Tool::showAd(); }
void CallBack::clickGameOver() { Tool::showAd(); }
void CallBack::clickGift() { Tool::giftClick(); }
void CallBack::clickRewardsVideo() { Tool::showRewardsVideo(); }

void CallBack::rewardsVideoAddCoinFunc() {
    // The video's coins are the player's whether or not a coin widget is there to show them.
    if (MyCoins::myCoins)
        MyCoins::myCoins->addCoins(50);
    else
        DataManager::getInstance()->addCoins(50);
}

int CallBack::getGiftNum() { return Tool::getGiftCount(); }
bool CallBack::hasRewardsVideo() { return Tool::hasRewardsVideo() != 0; }
void CallBack::showBanner() { Tool::showBanner(); }

Router& router() { return *CallBack::getInstance(); }
