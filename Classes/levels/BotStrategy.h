// SPDX-License-Identifier: MIT
#pragma once
// The level bot's judgement: how good each reachable landing looks to a fair casual player, and whether to swap.

#include "board/BoardModel.h"
#include "board/RowCol.h"

#include <array>
#include <vector>

namespace levels {

/// What the bot sees of the field: the bubble kind of every cell (0 = empty) and which bubbles carry a candy.
struct BoardView {
    std::array<std::array<int, MAX_COLS>, MAX_ROWS> kind{};
    std::array<std::array<bool, MAX_COLS>, MAX_ROWS> candy{};
};

/// One shot the game's own path computation offers: where the bubble would stop and what it would hit.
struct ShotOption {
    int aimIndex = 0;              // the caller's handle for the aim that gives this path
    int landRow = 0, landCol = 0;  // the cell the bubble snaps to
    int hitRow = -1, hitCol = -1;  // the bubble the path ends against; -1 for the ceiling
    int bounces = 0;               // wall bounces on the way (the bot looks at 0 or 1)
};

/// The bot's estimate of one shot.
struct ShotValue {
    int burst = 0;    // bubbles the shot bursts
    int dropped = 0;  // bubbles that fall afterwards
    int candies = 0;  // candies among them
    int score = 0;    // in fiftieths of a point, so every platform ranks shots the same
};

/// The move the bot makes.
struct BotChoice {
    bool swap = false;  // swap the ready and the waiting bubble first
    int option = -1;    // index into the options, -1 when there is none
    ShotValue value;
};

/// Plays a shot of `shotKind` along `option` on a field as the bot sees the rules, and values it as valueShot.
ShotValue playShot(BoardModel& field, int shotKind, const ShotOption& option);
/// Values a shot of `shotKind` along `option`: bursts (a group of three or more, or the special it hits), then
/// the bubbles left hanging from nothing, with candies counted ten times.
ShotValue valueShot(const BoardView& board, int shotKind, const ShotOption& option);
/// Picks the best of `options` for the ready bubble, and swaps when the waiting bubble (kind 0: none) does better.
BotChoice chooseShot(const BoardView& board, int readyKind, int waitingKind, const std::vector<ShotOption>& options);

}  // namespace levels
