// SPDX-License-Identifier: MIT
#include "LevelPack.h"

#include "core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace levels {

// Skipped lines still advance the count, so the number passed to `fn` is the line's real place in
// the file. A file that cannot be opened fails the first getline, and `fn` is not called.
void forEachTableLine(const std::string& path, const std::function<void(const std::string&, int)>& fn) {
    std::ifstream in(path);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        fn(line, lineNo);
    }
}

TunedShots TunedShots::read(const std::string& path) {
    TunedShots t;
    forEachTableLine(path, [&](const std::string& line, int lineNo) {
        std::istringstream fields(line);
        int level = 0, shots = 0, games = 0;
        unsigned long long seed = 0;
        std::string hash;
        // Extraction stops at the first field that does not parse, and the range checks run only
        // once all five have been read.
        if (!(fields >> level >> shots >> games >> seed >> hash) || level < 1 || level > LEVEL_COUNT || shots < 1 ||
            shots > 999 || hash.size() != 16) {
            ov::logLine("orbveil-levelgen: %s line %d is not \"level shots games seed fieldhash\"; skipped",
                        path.c_str(), lineNo);
            // Leaves only the lambda, so reading goes on with the next line.
            return;
        }
        // A later line for the same level replaces the earlier one. `games` and `seed` belong to
        // the whole table, so the last accepted line sets them.
        t.byLevel[level] = {std::strtoull(hash.c_str(), nullptr, 16), shots};
        t.games = games;
        t.seed = seed;
    });
    return t;
}

bool TunedShots::write(const std::string& path) const {
    std::ofstream out(path, std::ios::trunc);
    out << "# Shots per level measured by orbveil-levelbot --tune; regenerate with tools/levels/regenerate.sh --tune\n";
    out << "# level shots games seed fieldhash\n";
    for (const auto& [level, entry] : byLevel) {
        char hash[17];
        // Zero padding keeps the hash at the 16 characters read() insists on: 0xab is written as
        // 00000000000000ab.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(entry.first));
        out << level << ' ' << entry.second << ' ' << games << ' ' << seed << ' ' << hash << '\n';
    }
    // Closing flushes the buffer first, so a write that fails only then still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

std::optional<int> TunedShots::shotsFor(int level, const GeneratedLevel& g) const {
    const auto it = byLevel.find(level);
    if (it == byLevel.end() || it->second.first != fieldHash(g)) return std::nullopt;
    return it->second.second;
}

// Levels are pushed in order, one entry each, so level N sits at index N - 1; writeChart relies on
// this for its x positions.
std::vector<PackEntry> buildPack(const std::string& pinnedDir, const TunedShots& tuned) {
    std::vector<PackEntry> pack;
    pack.reserve(LEVEL_COUNT);
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        PackEntry e;
        e.recipe = recipeForLevel(level);
        const std::filesystem::path pinned = std::filesystem::path(pinnedDir) / (std::to_string(level) + ".b");
        std::error_code ec;
        // With an empty folder name the path would be a bare "20.b" in the working directory,
        // hence the first test. The error_code overload returns false instead of throwing.
        if (!pinnedDir.empty() && std::filesystem::is_regular_file(pinned, ec)) {
            std::ifstream in(pinned, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string why;
            if (in.good() || in.eof()) {
                if (readLevelFile(bytes, e.parsed, why)) {
                    e.pinned = true;
                    e.bytes = std::move(bytes);
                } else {
                    ov::logLine("orbveil-levelgen: pinned level %s rejected (%s); level %d is generated instead",
                                pinned.string().c_str(), why.c_str(), level);
                }
            } else {
                ov::logLine("orbveil-levelgen: pinned level %s cannot be read; level %d is generated instead",
                            pinned.string().c_str(), level);
            }
        }
        if (!e.pinned) {
            GeneratedLevel g = generateLevel(e.recipe);
            // The tuned count must replace the estimate before the level is encoded, so that
            // `bytes` and `parsed` agree; `need` keeps the generator's figure.
            if (const std::optional<int> shots = tuned.shotsFor(level, g)) {
                g.shots = *shots;
                e.tuned = true;
            }
            e.bytes = levelFileBytes(g);
            e.parsed.shots = g.shots;
            e.parsed.grid = g.grid;
            e.need = g.need;
        }
        e.stats = measure(e.parsed.grid);
        pack.push_back(std::move(e));
    }
    return pack;
}

// Stops at the first failure and leaves the files already written in place. A folder that could
// not be created shows up as a file that does not open.
bool writePack(const std::vector<PackEntry>& pack, const std::string& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (const PackEntry& e : pack) {
        const std::filesystem::path path = std::filesystem::path(outDir) / (std::to_string(e.recipe.level) + ".b");
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << e.bytes;
        out.close();
        if (!out) {
            ov::logLine("orbveil-levelgen: cannot write %s", path.string().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace levels
