// SPDX-License-Identifier: MIT
#include "ShellTestSupport.h"
#include "base/HostBridge.h"

#include <thread>

using orbveil_test::ShellTest;

// Calls the host's named entries from a second thread and checks that nothing changes until the
// game steps its next frame, and that unknown names are refused.
TEST_F(ShellTest, HostBridgeEntriesOnlyQueueTheirTasks) {
    ov::Director::instance().runScene(ov::Scene::create());
    h.stepFrames(1);
    ov::Director::instance().getScheduler().unscheduleAll();
    for (const char* name : {"cppExit", "skipLoading", "callcppSeeOverRewardsVideo"}) {
        SCOPED_TRACE(name);
        bool known = false;
        std::thread hostThread([&] { known = hostCallEntry(name); });
        // Joining first makes known readable here without a race.
        hostThread.join();
        EXPECT_TRUE(known);
    }
    EXPECT_EQ(Tool::loadingOver, 0);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 1);
    EXPECT_EQ(host.count("exitApp"), 0);
}

TEST_F(ShellTest, HostBridgeUnknownEntryIsRefused) {
    // Names must match exactly, including case and trailing spaces.
    for (const char* name : {"", "cppexit", "skipLoading ", "showAdvertise"}) EXPECT_FALSE(hostCallEntry(name)) << name;
    h.stepFrames(1);
    EXPECT_EQ(Tool::loadingOver, 0);
}
