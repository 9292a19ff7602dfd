// SPDX-License-Identifier: MIT
// Before each game test: the engine's process-wide state and the game's singletons and flags as a fresh
// process has them, so the tests pass in any order in one process (--gtest_shuffle).

#include "shell/CallBack.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "shell/HostBridge.h"
#include "economy/MyCoins.h"
#include "presentation/Number.h"
#include "play/PlayLayer.h"
#include "screens/PopManager.h"
#include "presentation/ReduceMotion.h"
#include "replay/ReplayRecorder.h"
#include "economy/ShoppingLayer.h"
#include "presentation/SoundManager.h"
#include "shell/Tool.h"

#include "harness/Harness.h"

#include <gtest/gtest.h>

namespace {

void resetGameState() {
    // Screens first (a screen saves progress as it goes), then the store and every process-wide flag.
    ov::Director::instance().reset();
    DataManager::resetForTests();
    Number::destroyInstance();
    ov::Harness::resetProcessState();
    PopManager::tippingCnt = 0;
    PopManager::desktopControls.clear();
    MyCoins::myCoins = nullptr;
    MyCoins::delayAddCoins = 0;
    Tool::loadingMsTime = 2000;
    Tool::adGapSec = 1;
    Tool::loadingOver = 0;
    SoundManager::hasPreLoad = false;
    SoundManager::playedCues().clear();
    SoundManager::forgetRecentStarts();
    ShoppingLayer::declineAtOnce = false;
    CallBack::_adHeight = 0;
    GameClock::setOffset(0);
    GameClock::freezeAt(std::nullopt);
    HostBridge::install(nullptr);
    ReduceMotion::setOn(false);
    ReplayRecorder::setWriting(false);
    ReplayRecorder::setEndListener(nullptr);
    ReplayRecorder::reset();
}

class FreshGameState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetGameState(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
    return true;
}();

}  // namespace
