// SPDX-License-Identifier: MIT
#pragma once
// The level bot: plays packaged levels headless through the game's own play screen, as a fair casual player.

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

/// How one game ended.
struct GameOutcome {
    bool won = false;
    int shotsUsed = 0;  // shots fired before the level ended (bonus shots not counted)
    int swaps = 0;
    bool stuck = false;  // the play screen stopped answering; counted as a loss
};

/// Results of G games of one level.
struct BotResult {
    int level = 0;
    int games = 0;
    int wins = 0;
    double meanShots = 0;     // mean shots used over all games
    double meanShotsWon = 0;  // mean shots used over the games won (0 when none)
    std::vector<GameOutcome> outcomes;

    /// Share of games won, 0 to 1.
    double winRate() const { return games ? double(wins) / games : 0.0; }
};

/// Plays `games` games of level `level` (1 to 210) from the level files under `resDir` (the folder that holds
/// levelsout/). Game g draws the game's random numbers from srand48(seed × 1000003 + g), so a result is
/// repeatable from (level, seed, games).
BotResult playLevel(int level, uint64_t seed, int games, const std::string& resDir);
/// The same for a level file given by its bytes (played from a temporary folder).
BotResult playLevelFile(int level, const std::string& fileBytes, uint64_t seed, int games);
/// The shots that let the bot win a `target` share of its games: the level is played with 99 shots and the
/// shot count is the number used in the game at that rank (losses rank last), at least 5.
/// `measured` receives the games played.
int tuneShots(int level, const std::string& fieldFileWith99Shots, uint64_t seed, int games, double target,
              BotResult* measured = nullptr);

}  // namespace levels
