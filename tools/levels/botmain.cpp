// SPDX-License-Identifier: MIT
// orbveil-levelbot: plays packaged levels headless through the game's play screen and prints win rates.

#include "LevelBot.h"
#include "LevelPack.h"

#include "levels/LevelGenerator.h"
#include "levels/LevelRecipe.h"

#include "cli/CommandLine.h"
#include "core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// A seed: a non-negative number, decimal or 0x hex.
bool number(const std::string& text, unsigned long long& out) {
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise make a good number look too large.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 0);
    // Refuses overflow, trailing text ("12x" stops at the x) and text without digits, where end
    // stays at the start. A leading sign needs its own test because strtoull accepts "-1" and
    // wraps it to a huge value.
    return errno == 0 && end && *end == '\0' && end != text.c_str() && text[0] != '-' && text[0] != '+';
}

}  // namespace

int main(int argc, char** argv) {
    // A `to` of 0 means --to was not given; the validator admits 1 to 210 only, so a typed value
    // cannot be mistaken for it.
    unsigned long long level = 0, to = 0, games = 10;
    std::string seedText = "1";
    std::string res = "res";
    bool verbose = false;
    std::string out, tune, root = ".";
    ov::cli::CommandLine line("orbveil-levelbot",
                              "orbveil-levelbot: plays packaged levels headless through the game's play screen and "
                              "prints win rates");
    CLI::App& app = line.app();
    const CLI::Validator levelNumber = ov::cli::wholeNumber(1, 210, "a level number from 1 to 210");
    line.require(app.add_option("--level", level, "the level to play (1 to 210); with --to M every level from N to M")
                     ->type_name("N")
                     ->check(levelNumber));
    app.add_option("--to", to, "the last level to play (1 to 210)")->type_name("M")->check(levelNumber);
    app.add_option("--seed", seedText,
                   "base seed of the game's random draws (default 1); game g uses srand48(S x 1000003 + g)")
        ->type_name("S")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // This value is thrown away: the validator only judges the text, and an empty
                // result means accepted. The seed is parsed again after the command line has been
                // read.
                unsigned long long v = 0;
                return number(text, v) ? "" : "needs a non-negative number, not '" + text + "'";
            },
            ""));
    app.add_option("--games", games, "games per level (default 10)")
        ->type_name("G")
        ->check(ov::cli::wholeNumber(1, 100000, "a number of games from 1 to 100000"));
    CLI::Option* resFlag = app.add_option("--res", res, "folder holding levelsout/ (default ./res)")
                               ->type_name("DIR")
                               ->check(ov::cli::nonEmpty());
    CLI::Option* outFlag =
        app.add_option("--out", out,
                       "also write the results as a table (docs/levels-bot.tsv is the one the report reads)")
            ->type_name("FILE")
            ->check(ov::cli::nonEmpty());
    CLI::Option* tuneFlag =
        app.add_option("--tune", tune,
                       "instead: build each level from its recipe, play it with 99 shots and write the shots that give "
                       "its target win rate into FILE (tools/levels/tuned-shots.tsv), keeping other levels' lines; "
                       "levels pinned under --root's assets/levels are left alone")
            ->type_name("FILE")
            ->check(ov::cli::nonEmpty());
    CLI::Option* rootFlag = app.add_option("--root", root, "repository root for --tune (default .)")
                                ->type_name("DIR")
                                ->check(ov::cli::nonEmpty());
    app.add_flag("--verbose", verbose, "also show the game's own log lines (missing art and the like)");
    // --tune builds its levels in memory and has its own output file, so --res and --out would
    // have no effect beside it. --root is tied to it for the opposite reason: only the tuning
    // branch looks there.
    line.refuseTogether(tuneFlag, resFlag, "plays levels built from their recipes");
    line.refuseTogether(tuneFlag, outFlag, "writes its own table");
    line.onlyWith(rootFlag, tuneFlag);
    app.footer(
        "Prints one line per level: level, games, wins, win rate, mean shots used, mean shots used when won.\n"
        "Exit status: 0 on success, 1 when a game got stuck, 2 on wrong usage.");
    // Any code other than kGoOn ends the program here with that code, before a folder is looked at
    // or a game is played.
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) return code;
    unsigned long long seed = 1;
    // The result can be ignored: the validator has already accepted a typed seed, and the default
    // "1" parses too.
    number(seedText, seed);
    auto usage = [&line](const std::string& message) { return line.fail(ov::cli::kBadCommandLine, message); };
    // Without --to the range is a single level: --level 5 plays level 5, while --level 5 --to 8
    // plays four levels. This must come before the order check, which would refuse the 0.
    if (to == 0) to = level;
    if (to < level) return usage("--to must not be below --level");
    // The level path is later built by joining strings, res + "levelsout/", so the folder has to
    // end in a slash.
    if (!res.empty() && res.back() != '/') res += '/';
    // Without the level files every game would be one of an empty field.
    if (tune.empty() && !std::filesystem::is_directory(std::filesystem::path(res) / "levelsout"))
        return usage("--res " + res + " holds no levelsout/ folder");
    if (!tune.empty() && !std::filesystem::is_directory(root)) return usage("--root " + root + " is not a directory");
    // The headless play screen has no art loaded; its complaints about that are noise here.
    if (!verbose)
        ov::setLogSink([](const std::string& line) {
            // rfind with position 0 matches only at the very start, so this passes on lines that
            // begin with the tool's name and drops those that merely mention it.
            if (line.rfind("orbveil-levelbot", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
        });
    // Collected over the whole run instead of stopping at the first stuck game: the remaining
    // levels are still played and their results kept, and only the exit status tells.
    bool stuck = false;
    if (!tune.empty()) {
        // Starts from the lines already in the file, because the whole table is written back at
        // the end. Only the levels tuned below are replaced; the games and seed fields are set to
        // this run's values.
        levels::TunedShots table = levels::TunedShots::read(tune);
        table.games = static_cast<int>(games);
        table.seed = seed;
        std::printf("level target shots_tuned shots_estimated wins_with_99\n");
        for (unsigned long long l = level; l <= to; ++l) {
            const int lv = static_cast<int>(l);
            // A pinned level comes from a designer's file, not from its recipe, so shots tuned on
            // the recipe's field would not belong to it.
            if (std::filesystem::exists(std::filesystem::path(root) / "assets" / "levels" /
                                        (std::to_string(lv) + ".b")))
                continue;
            levels::GeneratedLevel g = levels::generateLevel(levels::recipeForLevel(lv));
            // Saved before the next line overwrites it, so the printed row can show the
            // generator's estimate beside the tuned count.
            const int estimate = g.shots;
            // Has to be set before levelFileBytes encodes the level, since those bytes are what
            // the bot plays. With 99 shots a game can run long enough to show how many it needs.
            g.shots = 99;
            levels::BotResult measured;
            const int shots = levels::tuneShots(lv, levels::levelFileBytes(g), seed, static_cast<int>(games),
                                                levels::targetWinRate(lv), &measured);
            for (const auto& o : measured.outcomes) stuck = stuck || o.stuck;
            // The field's hash is stored beside the shots, tying the number to the field it was
            // measured on and not just to the level number.
            table.byLevel[lv] = {levels::fieldHash(g), shots};
            std::printf("%d %.2f %d %d %d\n", lv, levels::targetWinRate(lv), shots, estimate, measured.wins);
            // Tuning a long range takes many games, so each row is pushed out at once, even when
            // stdout is a pipe or a file.
            std::fflush(stdout);
        }
        // The one write of the table, after the last level: a run broken off earlier stores none
        // of its results.
        if (!table.write(tune)) {
            std::fprintf(stderr, "orbveil-levelbot: cannot write %s\n", tune.c_str());
            return 1;
        }
        return stuck ? 1 : 0;
    }
    FILE* table = nullptr;
    if (!out.empty()) {
        // Opened before the first game, so that a path that cannot be written ends the run at once
        // and not after hours of play.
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
            // Reads back the level file just played and hashes its bytes into the row. The report
            // can then tell whether a measurement still belongs to the file or the level has
            // changed since. %016llx pads the hash to 16 hex digits.
            std::ifstream in(res + "levelsout/" + std::to_string(l) + ".b", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::fprintf(table, "%d %d %d %.4f %.3f %.3f %016llx %llu\n", r.level, r.games, r.wins, r.winRate(),
                         r.meanShots, r.meanShotsWon, static_cast<unsigned long long>(levels::fnv1a(bytes)), seed);
        }
    }
    // Rows still buffered reach the disk only in fclose, so a full disk may show up first in its
    // result.
    if (table && std::fclose(table) != 0) {
        std::fprintf(stderr, "orbveil-levelbot: cannot write %s\n", out.c_str());
        return 1;
    }
    return stuck ? 1 : 0;
}
