// SPDX-License-Identifier: MIT
#pragma once
// The level pack's report: a Markdown table of every level's recipe and measured field, and a chart.

#include "LevelPack.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace levels {

/// The bot's measurement of one level file.
struct BotRow {
    uint64_t fileHash = 0;  // FNV-1a of the level file the games were played on
    int games = 0;
    double winRate = 0;
    double meanShots = 0;
    double meanShotsWon = 0;
};

/// The bot's results file (docs/levels-bot.tsv): lines "level games wins win_rate mean_shots mean_shots_won filehash".
struct BotTable {
    std::map<int, BotRow> byLevel;
    uint64_t seed = 0;
    /// Reads the file; missing gives an empty table, a malformed line is skipped with one log line.
    static BotTable read(const std::string& path);
    /// The row of a level if it was measured on exactly these file bytes.
    const BotRow* rowFor(int level, const std::string& fileBytes) const;
};

/// The Markdown text of docs/levels.md: how to regenerate, the curve, the teaching order and one row per level.
std::string reportMarkdown(const std::vector<PackEntry>& pack, const BotTable& bot = {});
/// Draws shots, rows, density, colours and difficulty (and the bot's win rate with its target band, where
/// measured) against the level number into a PNG file.
bool writeChart(const std::vector<PackEntry>& pack, const std::string& path, const BotTable& bot = {});

}  // namespace levels
