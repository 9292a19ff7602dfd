// SPDX-License-Identifier: MIT
#include "persistence/GameClock.h"
#include "base/GameWide.h"

#include <algorithm>
#include <ctime>

// Builds the time from two overrides kept in gameWide(): a frozen value replaces the device clock
// and the offset is added to either, so frozen 1000 with offset 60 reads 1060.
int64_t GameClock::now() {
    const int64_t base = gameWide().clockFrozen ? *gameWide().clockFrozen : static_cast<int64_t>(std::time(nullptr));
    return base + gameWide().clockOffset;
}

void GameClock::setOffset(int64_t seconds) { gameWide().clockOffset = std::clamp(seconds, -MAX_OFFSET, MAX_OFFSET); }
int64_t GameClock::offset() { return gameWide().clockOffset; }
void GameClock::freezeAt(std::optional<int64_t> seconds) { gameWide().clockFrozen = seconds; }
