// SPDX-License-Identifier: MIT
#pragma once
// A shot's walk from the cannon over a field, in whole fixed-point units, so every platform walks it the same.

#include "board/BoardModel.h"
#include "board/RowCol.h"

#include <cstdint>
#include <vector>

namespace levels {

/// Where one aim's walk ends.
struct AimWalk {
    bool ended = false;              // it met a bubble or the ceiling (else it left by a second wall)
    int hitRow = -1, hitCol = -1;    // the bubble it met; -1 for the ceiling
    int bounces = 0;                 // walls bounced off
    int landRow = -1, landCol = -1;  // the last free cell of the field on its way, where a bubble would stick
};

/// The aims the walk knows: `AIM_STEPS` steps over the upward half-turn, 4 to 96 per cent of it.
inline constexpr int AIM_STEPS = 240;

/// Walks aim `index` (1 to AIM_STEPS - 1) of a field in 24-unit steps on the game's geometry (hits under 50 units,
/// walls at 30.5 and 671, transparent bubbles passed through), with the cannon where it stands after the opening
/// scroll; at most one bounce unless `bounceLimit` says more.
AimWalk walkAim(const BoardModel& field, int index, int bounceLimit = 1);
/// The height of the cannon under a field whose lowest row is `lowestRow`, in units of 2^-40 (see walkAim).
int64_t cannonHeight(int lowestRow);

}  // namespace levels
