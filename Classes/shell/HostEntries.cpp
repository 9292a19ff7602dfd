// SPDX-License-Identifier: MIT
// The host's entry points as the shell answers them.
#include "base/HostBridge.h"

#include "persistence/DataManager.h"
#include "replay/ReplayRecorder.h"
#include "shell/CallBack.h"
#include "shell/Tool.h"

#include "audio/Audio.h"
#include "scene/Director.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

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

void hostApplicationPaused(bool paused, int waitMs) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The host's view stops and starts the frames itself; the game holds or lets go its sound and saves.
    ov::Director::instance().runOnMainThread([paused, done] {
        if (paused) {
            ov::Audio::instance().pauseAll();
            DataManager::saveChanges();
        } else {
            ov::Audio::instance().resumeAll();
        }
        done->set_value();
    });
    // A pause is the last word a phone may say: the save must be on disk before the host goes on. Should the
    // main thread not run a frame in time (it is stopped already), the task still runs at its next frame.
    if (paused) finished.wait_for(std::chrono::milliseconds(std::max(waitMs, 0)));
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
