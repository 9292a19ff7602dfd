// SPDX-License-Identifier: MIT
// orbveil-levelbot: plays packaged levels headless through the game's play screen and prints win rates.

#include "LevelBot.h"

#include "core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

const char* const kUsage =
    "Usage: orbveil-levelbot --level N [--to M] [--seed S] [--games G] [--res DIR]\n"
    "\n"
    "  --level N   the level to play (1 to 210); with --to M every level from N to M\n"
    "  --seed S    base seed of the game's random draws (default 1); game g uses srand48(S x 1000003 + g)\n"
    "  --games G   games per level (default 10)\n"
    "  --res DIR   folder holding levelsout/ (default ./res)\n"
    "  --verbose   also show the game's own log lines (missing art and the like)\n"
    "\n"
    "Prints one line per level: level, games, wins, win rate, mean shots used, mean shots used when won.\n"
    "Exit status: 0 on success, 1 when a game got stuck, 2 on wrong usage.\n";

bool number(const char* text, unsigned long long& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text, &end, 0);
    return errno == 0 && end && *end == '\0' && end != text && text[0] != '-';
}

int usage(const std::string& message) {
    std::cerr << "orbveil-levelbot: " << message << "\n(see orbveil-levelbot --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long level = 0, to = 0, seed = 1, games = 10;
    std::string res = "res";
    bool verbose = false;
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
        if (i + 1 >= argc) return usage("'" + a + "' needs a value");
        const char* v = argv[++i];
        if (a == "--level") {
            if (!number(v, level) || level < 1 || level > 210) return usage("--level needs 1 to 210");
        } else if (a == "--to") {
            if (!number(v, to) || to < 1 || to > 210) return usage("--to needs 1 to 210");
        } else if (a == "--seed") {
            if (!number(v, seed)) return usage("--seed needs a non-negative number");
        } else if (a == "--games") {
            if (!number(v, games) || games < 1 || games > 100000) return usage("--games needs 1 to 100000");
        } else if (a == "--res") {
            res = v;
        } else {
            return usage("unknown argument '" + a + "'");
        }
    }
    if (level == 0) return usage("--level is required");
    if (to == 0) to = level;
    if (to < level) return usage("--to must not be below --level");
    if (!res.empty() && res.back() != '/') res += '/';
    // The headless play screen has no art loaded; its complaints about that are noise here.
    if (!verbose)
        ov::setLogSink([](const std::string& line) {
            if (line.rfind("orbveil-levelbot", 0) == 0) std::fprintf(stderr, "%s\n", line.c_str());
        });
    bool stuck = false;
    std::printf("level games wins win_rate mean_shots mean_shots_won\n");
    for (unsigned long long l = level; l <= to; ++l) {
        const levels::BotResult r = levels::playLevel(static_cast<int>(l), seed, static_cast<int>(games), res);
        for (const auto& o : r.outcomes) stuck = stuck || o.stuck;
        std::printf("%d %d %d %.3f %.2f %.2f\n", r.level, r.games, r.wins, r.winRate(), r.meanShots, r.meanShotsWon);
        std::fflush(stdout);
    }
    return stuck ? 1 : 0;
}
