// SPDX-License-Identifier: MIT
// The game's process-wide values: each module's own view of its value comes back as a new process has it.

#include "base/GameWide.h"

#include "GameTestSupport.h"
#include "base/HostBridge.h"
#include "economy/MyCoins.h"
#include "economy/ShoppingLayer.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "presentation/ReduceMotion.h"
#include "presentation/SoundManager.h"
#include "screens/PopManager.h"
#include "shell/CallBack.h"
#include "shell/RecordingHost.h"
#include "shell/Tool.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs a table of process-wide values through one cycle: check that a value is fresh, change it,
// check that the change shows, call resetGameWide(), and check that it is fresh again. Each case
// holds two callables, so plain statics, singletons and values behind accessors go through the
// same loop. The cases share one process and run in table order, so each relies on the reset
// before it. The temporary directory and the host are locals that outlive the loop, since the
// store and the bridge use them meanwhile.
TEST(GameWide, ResetPutsBackWhatEveryModuleSeesOfItsValue) {
    orbveil_test::TempWritableDir dir;
    RecordingHost host;
    bool told = false;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"open pop-ups", [] { PopManager::tippingCnt = 2; }, [] { return PopManager::tippingCnt == 0; }},
        {"desktop controls", [] { PopManager::desktopControls = "Keys"; },
         [] { return PopManager::desktopControls.empty(); }},
        {"coins to add", [] { MyCoins::delayAddCoins = 50; }, [] { return MyCoins::delayAddCoins == 0; }},
        {"loading time", [] { Tool::loadingMsTime = 1; }, [] { return Tool::loadingMsTime == 2000; }},
        {"advert gap", [] { Tool::adGapSec = 30; }, [] { return Tool::adGapSec == 1; }},
        {"loading over", [] { Tool::loadingOver = 1; }, [] { return Tool::loadingOver == 0; }},
        {"banner band", [] { CallBack::_adHeight = 100; }, [] { return CallBack::_adHeight == 0; }},
        {"shop declines", [] { ShoppingLayer::declineAtOnce = true; }, [] { return !ShoppingLayer::declineAtOnce; }},
        {"level tips only", [] { gameWide().levelTipsOnly = true; }, [] { return !gameWide().levelTipsOnly; }},
        {"tips read", [] { gameWide().seenTips.insert("leaf"); }, [] { return gameWide().seenTips.empty(); }},
        {"sounds preloaded", [] { SoundManager::hasPreLoad = true; }, [] { return !SoundManager::hasPreLoad; }},
        {"played cues", [] { SoundManager::playedCues().emplace_back("shoot"); },
         [] { return SoundManager::playedCues().empty(); }},
        {"reduce motion", [] { ReduceMotion::setOn(true); }, [] { return !ReduceMotion::isOn(); }},
        {"reduce-motion listener", [&told] { ReduceMotion::addListener([&told](bool) { told = true; }); },
         [&told] {
             // The flag must be cleared first, because setOn(false) below also reaches a listener
             // that is still registered and would leave it true for the next check.
             told = false;
             ReduceMotion::setOn(true);  // a listener from before the reset hears nothing
             const bool dropped = !told;
             // Puts the setting back, so the probe itself leaves nothing changed for the following
             // cases.
             ReduceMotion::setOn(false);
             return dropped;
         }},
        {"clock offset", [] { GameClock::setOffset(3600); }, [] { return GameClock::offset() == 0; }},
        {"frozen clock", [] { GameClock::freezeAt(0); }, [] { return GameClock::now() > 0; }},
        {"host", [&host] { HostBridge::install(&host); }, [&host] { return &HostBridge::current() != &host; }},
        {"progress store", [] { DataManager::getInstance()->setCurrentLevel(7); },
         [] { return DataManager::getInstance()->getCurrentLevel() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards against a value left over from an earlier case, which would make the last check
        // meaningless.
        ASSERT_TRUE(c.fresh());
        c.change();
        // Proves that the probe can see the change; without it, a probe that returned true
        // regardless would pass.
        ASSERT_FALSE(c.fresh());
        resetGameWide();
        EXPECT_TRUE(c.fresh());
    }
}

}  // namespace
