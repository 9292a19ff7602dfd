// SPDX-License-Identifier: MIT
#pragma once
// The daily puzzle: one level a day, its field and the cannon's draws made from the date alone, won by the bot.

#include "levels/BoardBot.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelRecipe.h"
#include "persistence/CalendarDate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace levels {

/// The base seed of every daily puzzle; a day's seeds mix it with the day's number and the try.
inline constexpr uint64_t DAILY_SEED = 0xDA11F0CC1A5Eull;
/// Fields tried for one date before the last resort (the first try with the most shots a level may have).
inline constexpr int DAILY_TRIES = 8;

/// One date's puzzle.
struct DailyPuzzle {
    CalendarDate date;
    int tries = 1;  // fields made for the date: the puzzle is the last of them
    LevelRecipe recipe;
    GeneratedLevel level;
    std::string bytes;  // the level file, as a packaged level's is written
    /// The seed of the game's own random numbers for an attempt (srand48), so every player meets the same draws.
    long drawSeed = 0;
    BoardGame check;  // the bot's game on the board model that passed the field
};

/// The recipe of a date's field, try `attempt` (0 first): the weekday sets the difficulty, from Monday's easy to
/// Sunday's hard; integers only.
LevelRecipe dailyRecipe(const CalendarDate& date, int attempt);
/// The date's puzzle: the first try whose field the bot wins on the board model with the field's own shots.
/// When none of DAILY_TRIES does, the first try is given the most shots a level may have.
DailyPuzzle dailyPuzzle(const CalendarDate& date);
/// Puts the puzzle on the play screen: every play screen from now on plays it, its attempts starting from its
/// draw seed, until endDailyPlay.
void beginDailyPlay(const DailyPuzzle& puzzle);
/// The play screen plays the packaged levels again.
void endDailyPlay();
/// The date of the daily puzzle the play screen plays, if it plays one.
std::optional<CalendarDate> dailyInPlay();
/// A 64-bit digest of a puzzle: its level file and its draw seed (the list the platforms are compared on).
uint64_t dailyDigest(const DailyPuzzle& puzzle);

}  // namespace levels
