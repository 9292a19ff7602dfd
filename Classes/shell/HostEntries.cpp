// SPDX-License-Identifier: MIT
// The host's three entry points as the shell answers them.
#include "base/HostBridge.h"

#include "replay/ReplayRecorder.h"
#include "shell/CallBack.h"
#include "shell/Tool.h"

#include "scene/Director.h"

void showExitScreen() {
    // The exit screen needs a scene to sit on; without one the close request must not be lost.
    if (!ov::Director::instance().getRunningScene()) {
        Tool::exitGame();
        return;
    }
    Tool::showExitLayer("icon.png", "circle.png", "The game is closing...", ov::Color4B(0, 0, 0, 192), false,
                        TextureSource::LOCAL);
}

bool runHostEntryOnMainThread(const std::string& name) {
    if (name == "cppExit")
        showExitScreen();
    else if (name == "skipLoading")
        Tool::skipLoadingScence(CallBack::waitForSceneThenStart);
    else if (name == "callcppSeeOverRewardsVideo")
        CallBack::getInstance()->rewardsVideoAddCoinFunc();
    else
        return false;
    // A level in progress keeps it with its input: a video's reward changes what the player can buy. (The end
    // of the loading screen is not part of any level.)
    if (name != "skipLoading") ReplayRecorder::hostEntryRan(name);
    return true;
}

void hostCppExit() {
    ov::Director::instance().runOnMainThread([] { runHostEntryOnMainThread("cppExit"); });
}

void hostSkipLoading() {
    ov::Director::instance().runOnMainThread([] { runHostEntryOnMainThread("skipLoading"); });
}

void hostSeeOverRewardsVideo() {
    ov::Director::instance().runOnMainThread([] { runHostEntryOnMainThread("callcppSeeOverRewardsVideo"); });
}

bool hostCallEntry(const std::string& name) {
    if (name == "cppExit")
        hostCppExit();
    else if (name == "skipLoading")
        hostSkipLoading();
    else if (name == "callcppSeeOverRewardsVideo")
        hostSeeOverRewardsVideo();
    else
        return false;
    return true;
}
