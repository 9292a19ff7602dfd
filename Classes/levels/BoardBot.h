// SPDX-License-Identifier: MIT
#pragma once
// The bot on the board model alone: plays a field to its end without a play screen, to check that it can be won.

#include "levels/LevelGenerator.h"

#include <cstdint>

namespace levels {

/// How the bot's game on the board model ended.
struct BoardGame {
    bool won = false;
    int shotsUsed = 0;
    int candiesLeft = 0;
};

/// Plays `grid` with `shots` shots: every turn it walks the aims (walkAim), values each landing with the bot's
/// judgement (chooseShot, swapping when the waiting bubble does better) and plays it on the board model (playShot);
/// the cannon's bubbles are drawn from the colours on the field by a SplitMix sequence from `seed`. Integers
/// only, so every platform plays the same game.
BoardGame playOnBoard(const Grid& grid, int shots, uint64_t seed);

}  // namespace levels
