// SPDX-License-Identifier: MIT
// Before each game test: the engine's process-wide state and the game's as a fresh process has them, so the tests
// pass in any order in one process (--gtest_shuffle).

#include "base/GameWide.h"

#include "harness/Harness.h"

#include <gtest/gtest.h>

namespace {

void resetGameState() {
    // Screens first (a screen saves progress as it goes), then every process-wide value of the game, then the
    // engine's caches.
    ov::Director::instance().reset();
    resetGameWide();
    ov::Harness::resetProcessState();
}

class FreshGameState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetGameState(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameState);
    return true;
}();

}  // namespace
