// SPDX-License-Identifier: MIT
// orbveil-levelbot: plays packaged levels headless through the game's play screen and prints win rates.

#include "LevelBot.h"
#include "LevelGenerator.h"
#include "LevelRecipe.h"

#include "core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Parses and checks the command line, then runs one of two loops over an inclusive range of
// levels. Measuring plays the level files under the resource folder, prints one line per level and
// can also write a table that the report matches to files by hash. Tuning builds each level from
// its recipe, searches for a shot count and updates a table of counts; it returns before the
// measuring part, so no results table is opened. Both loops carry on after a stuck game and only
// remember it for the exit status.
const char* const kUsage =
    "Usage: orbveil-levelbot --level N [--to M] [--seed S] [--games G] [--res DIR]\n"
    "\n"
    "  --level N   the level to play (1 to 210); with --to M every level from N to M\n"
    "  --seed S    base seed of the game's random draws (default 1); game g uses srand48(S x 1000003 + g)\n"
    "  --games G   games per level (default 10)\n"
    "  --res DIR   folder holding levelsout/ (default ./res)\n"
    "  --out FILE  also write the results as a table (docs/levels-bot.tsv is the one the report reads)\n"
    "  --tune FILE instead: build each level from its recipe, play it with 99 shots and write the shots that\n"
    "              give its target win rate into FILE (tools/levels/tuned-shots.tsv), keeping other levels' lines;\n"
    "              levels pinned under --root's assets/levels are left alone\n"
    "  --root DIR  repository root for --tune (default .)\n"
    "  --verbose   also show the game's own log lines (missing art and the like)\n"
    "\n"
    "Prints one line per level: level, games, wins, win rate, mean shots used, mean shots used when won.\n"
    "Exit status: 0 on success, 1 when a game got stuck, 2 on wrong usage.\n";

bool number(const char* text, unsigned long long& out) {
    // strtoull reports overflow only through errno, so it has to be cleared first.
    errno = 0;
    char* end = nullptr;
    // Base 0 accepts C prefixes: "0x10" reads as 16 and "010" as 8.
    out = std::strtoull(text, &end, 0);
    // The whole text must be consumed, so "12a" and an empty string fail. The minus test is needed
    // because strtoull would wrap "-1" to a huge value instead of refusing it.
    return errno == 0 && end && *end == '\0' && end != text && text[0] != '-';
}

int usage(const std::string& message) {
    // Returns the exit status, so main can report an error and leave in one statement.
    std::cerr << "orbveil-levelbot: " << message << "\n(see orbveil-levelbot --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Zero in level and to means "not given"; the range checks below refuse a typed 0, so the two
    // cases cannot be confused.
    unsigned long long level = 0, to = 0, seed = 1, games = 10;
    std::string res = "res";
    bool verbose = false;
    std::string out, tune, root = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--verbose") {
            verbose = true;
            continue;
        }
        static const char* const kWithValue[] = {"--level", "--to", "--seed", "--games", "--res", "--out", "--tune", "--root"};
        // Checked before the value is fetched, so a misspelt option at the end of the line is
        // reported as unknown rather than as lacking a value.
        if (std::find(std::begin(kWithValue), std::end(kWithValue), a) == std::end(kWithValue))
            return usage("unknown argument '" + a + "'");
        if (i + 1 >= argc) return usage("'" + a + "' needs a value");
        const char* v = argv[++i];
        if (a == "--level") {
            if (!number(v, level) || level < 1 || level > 210) return usage("--level needs 1 to 210");
        } else if (a == "--to") {
            if (!number(v, to) || to < 1 || to > 210) return usage("--to needs 1 to 210");
        } else if (a == "--seed") {
            if (!number(v, seed)) return usage("--seed needs a non-negative number");
        } else if (a == "--games") {
            // The upper limit also keeps the later casts of games to int in range.
            if (!number(v, games) || games < 1 || games > 100000) return usage("--games needs 1 to 100000");
        } else if (a == "--res") {
            res = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--tune") {
            tune = v;
        } else if (a == "--root") {
            root = v;
        } else {
            return usage("unknown argument '" + a + "'");
        }
    }
    if (level == 0) return usage("--level is required");
    // "--level 20" alone makes to 20, so the loops run once.
    if (to == 0) to = level;
    if (to < level) return usage("--to must not be below --level");
    // The level path is later built by plain concatenation, so the slash must be there. An empty
    // value stays empty and means the current directory; adding a slash would turn it into the
    // filesystem root.
    if (!res.empty() && res.back() != '/') res += '/';
    // Without the level files every game would be one of an empty field.
    if (tune.empty() && !std::filesystem::is_directory(std::filesystem::path(res) / "levelsout"))
        return usage("--res " + res + " holds no levelsout/ folder");
    if (!tune.empty() && !std::filesystem::is_directory(root)) return usage("--root " + root + " is not a directory");
    // The headless play screen has no art loaded; its complaints about that are noise here.
    if (!verbose)
        ov::setLogSink([](const std::string& line) {
            // Only messages that start with this program's name get through; anything else logged
            // is dropped.
            if (line.rfind("orbveil-levelbot", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
        });
    bool stuck = false;
    if (!tune.empty()) {
        // The existing table is loaded first so that levels outside the range keep their entries
        // when the file is rewritten. Games and seed are then replaced by this run's values for
        // the whole table.
        levels::TunedShots table = levels::TunedShots::read(tune);
        table.games = static_cast<int>(games);
        table.seed = seed;
        std::printf("level target shots_tuned shots_estimated wins_with_99\n");
        for (unsigned long long l = level; l <= to; ++l) {
            const int lv = static_cast<int>(l);
            if (std::filesystem::exists(std::filesystem::path(root) / "assets" / "levels" / (std::to_string(lv) + ".b")))
                continue;
            levels::GeneratedLevel g = levels::generateLevel(levels::recipeForLevel(lv));
            // Kept before the shot count is overwritten, so the printed line can show the estimate
            // beside the tuned value.
            const int estimate = g.shots;
            g.shots = 99;
            levels::BotResult measured;
            const int shots = levels::tuneShots(lv, levels::levelFileBytes(g), seed, static_cast<int>(games),
                                                levels::targetWinRate(lv), &measured);
            // Once set, stuck stays set: the remaining levels are still played and the table is
            // still written, but the exit status becomes 1.
            for (const auto& o : measured.outcomes) stuck = stuck || o.stuck;
            table.byLevel[lv] = {levels::fieldHash(g), shots};
            std::printf("%d %.2f %d %d %d\n", lv, levels::targetWinRate(lv), shots, estimate, measured.wins);
            // Flushed per level so that progress shows during a long run even when the output is
            // piped.
            std::fflush(stdout);
        }
        // The table is written once, after the last level, so a run stopped midway saves none of
        // its new counts.
        if (!table.write(tune)) {
            std::fprintf(stderr, "orbveil-levelbot: cannot write %s\n", tune.c_str());
            return 1;
        }
        return stuck ? 1 : 0;
    }
    FILE* table = nullptr;
    if (!out.empty()) {
        // Opened before any game is played, so a bad path fails at once instead of after a long
        // run. Mode "w" empties an existing file, so the table holds only this run's levels.
        table = std::fopen(out.c_str(), "w");
        if (!table) {
            std::fprintf(stderr, "orbveil-levelbot: cannot write %s\n", out.c_str());
            return 1;
        }
        std::fprintf(table, "# orbveil-levelbot --seed %llu --games %llu on %s\n", seed, games, res.c_str());
        std::fprintf(table, "# level games wins win_rate mean_shots mean_shots_won filehash seed\n");
    }
    std::printf("level games wins win_rate mean_shots mean_shots_won\n");
    for (unsigned long long l = level; l <= to; ++l) {
        const levels::BotResult r = levels::playLevel(static_cast<int>(l), seed, static_cast<int>(games), res);
        for (const auto& o : r.outcomes) stuck = stuck || o.stuck;
        std::printf("%d %d %d %.3f %.2f %.2f\n", r.level, r.games, r.wins, r.winRate(), r.meanShots, r.meanShotsWon);
        std::fflush(stdout);
        if (table) {
            // Read in binary so the hash covers the exact bytes on disk; the report shows a row
            // only when this hash equals that of the packaged file.
            std::ifstream in(res + "levelsout/" + std::to_string(l) + ".b", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The column order must match BotTable::read, which also drops rows whose hash is not
            // 16 characters long; %016llx pads with zeros to guarantee that.
            std::fprintf(table, "%d %d %d %.4f %.3f %.3f %016llx %llu\n", r.level, r.games, r.wins, r.winRate(),
                         r.meanShots, r.meanShotsWon, static_cast<unsigned long long>(levels::fnv1a(bytes)), seed);
        }
    }
    // Output is buffered, so a failure such as a full disk may only surface when the file is
    // closed.
    if (table && std::fclose(table) != 0) {
        std::fprintf(stderr, "orbveil-levelbot: cannot write %s\n", out.c_str());
        return 1;
    }
    return stuck ? 1 : 0;
}
