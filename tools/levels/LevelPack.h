// SPDX-License-Identifier: MIT
#pragma once
// The pack of packaged levels: the designers' pinned files, the bot's tuned shot counts, and the files written.

#include "levels/LevelGenerator.h"
#include "levels/LevelRecipe.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace levels {

/// Calls `fn(line, lineNumber)` for every line of a results table that is neither empty nor a '#' comment.
void forEachTableLine(const std::string& path, const std::function<void(const std::string&, int)>& fn);
/// Shot counts measured by the bot for fields it has played: level -> (field hash, shots).
struct TunedShots {
    std::map<int, std::pair<uint64_t, int>> byLevel;
    int games = 0;      // games per level the measurement used (recorded in the file)
    uint64_t seed = 0;  // their base seed
    /// Reads the table file (lines "level shots games seed fieldhash"); a missing file is an empty table,
    /// a malformed line is skipped with one log line.
    static TunedShots read(const std::string& path);
    /// Writes the table file; false when it cannot be written.
    bool write(const std::string& path) const;
    /// The tuned shots of a level whose field is unchanged since it was measured.
    std::optional<int> shotsFor(int level, const GeneratedLevel& g) const;
};

/// One level of the pack as it was produced.
struct PackEntry {
    LevelRecipe recipe;
    bool pinned = false;  // copied from the designers' folder, recipe unused
    double need = 0;      // estimated shots needed (generated levels only)
    bool tuned = false;   // the shot count comes from the bot's measurement, not the estimate
    std::string bytes;    // the file content
    ParsedLevel parsed;
    LevelStats stats;
};

/// Builds all 210 levels: a valid designer file `pinnedDir`/N.b is taken as it is, any other level is
/// generated. A pinned file that is not a usable level is reported with one log line and generated instead.
std::vector<PackEntry> buildPack(const std::string& pinnedDir, const TunedShots& tuned = {});
/// Writes every entry as `outDir`/N.b; false (with one log line) when a file cannot be written.
bool writePack(const std::vector<PackEntry>& pack, const std::string& outDir);

}  // namespace levels
