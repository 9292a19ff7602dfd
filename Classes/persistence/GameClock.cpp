// SPDX-License-Identifier: MIT
#include "persistence/GameClock.h"

#include <algorithm>
#include <ctime>

namespace {
int64_t clockOffset = 0;
std::optional<int64_t> frozen;
}  // namespace

int64_t GameClock::now() {
    const int64_t base = frozen ? *frozen : static_cast<int64_t>(std::time(nullptr));
    return base + clockOffset;
}

void GameClock::setOffset(int64_t seconds) { clockOffset = std::clamp(seconds, -MAX_OFFSET, MAX_OFFSET); }
int64_t GameClock::offset() { return clockOffset; }
void GameClock::freezeAt(std::optional<int64_t> seconds) { frozen = seconds; }
