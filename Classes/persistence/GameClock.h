// SPDX-License-Identifier: MIT
#pragma once
// The game's wall clock in 64-bit seconds since the epoch, with the QA offset and a frozen time for tests.

#include <cstdint>
#include <optional>

/// Static clock operations; the title screen and the daily gift read the time only through now().
class GameClock {
public:
    GameClock() = delete;
    /// Largest offset either way (about 1000 years): enough to skip any wait, far from wrapping the clock.
    static constexpr int64_t MAX_OFFSET = 31557600000;
    /// Seconds since the epoch: the frozen time when set, else the device clock, plus the offset.
    static int64_t now();
    /// Shifts the clock (the desktop QA file's "clockOffset"), so that a 10-hour wait can be skipped;
    /// the offset is brought into +-MAX_OFFSET.
    static void setOffset(int64_t seconds);
    static int64_t offset();
    /// Stops the clock at `seconds` (before the offset); nullopt lets it run again. Tests only.
    static void freezeAt(std::optional<int64_t> seconds);
};
