// SPDX-License-Identifier: MIT
// orbveil-levelgen: builds the 210 packaged levels, their report and chart, or shows one level's recipe.

#include "LevelGenerator.h"
#include "LevelReport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The directories and the 210 in this text are literals, while main builds its paths piece by
// piece and checks levels against levels::LEVEL_COUNT, so a change on either side has to be
// repeated here by hand.
const char* const kUsage =
    "Usage: orbveil-levelgen [--root DIR] [--check]\n"
    "       orbveil-levelgen --level N [--seed S] [--out FILE]\n"
    "\n"
    "  --root DIR    repository root (default .): reads DIR/assets/levels/N.b (designers' pinned levels),\n"
    "                DIR/tools/levels/tuned-shots.tsv (shots tuned by the bot) and DIR/docs/levels-bot.tsv (the\n"
    "                bot's win rates); writes DIR/res/levelsout/1.b ... 210.b, DIR/docs/levels.md and .png\n"
    "  --check       write nothing; exit 1 when a packaged level file differs from a fresh build\n"
    "  --level N     print the recipe and field of level N (1 to 210) and write nothing, unless --out\n"
    "  --seed S      with --level: build the level's recipe from seed S (decimal or 0x hex) instead of its own\n"
    "  --out FILE    with --level: write that level's file (encoded) to FILE\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be written or --check finds a difference, 2 on wrong usage.\n";

// Returns the exit status for wrong usage, so main can report and leave in one return statement.
int usageError(const std::string& message) {
    std::cerr << "orbveil-levelgen: " << message << "\n(see orbveil-levelgen --help)\n";
    return 2;
}

// Accepts text only when strtoull consumes it whole: empty text leaves end at text, and trailing
// characters leave *end non-zero. Base 0 takes the base from the prefix, so 0x10 gives 16 and 010
// gives 8. out is overwritten even when the result is false.
bool parseNumber(const char* text, unsigned long long& out) {
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text, &end, 0);
    // strtoull accepts a leading minus and wraps the value into the unsigned range, hence the
    // separate test of the first character.
    return errno == 0 && end && *end == '\0' && end != text && text[0] != '-';
}

// Turns a grid code into a two-character cell, the width printLevel's columns count on. Codes 1 to
// 7, 8 to 14 and 15 to 21 become c, C and K with a digit from 1 to 7: 10 gives C3 and 17 gives K3.
// From 22 on the code indexes kSpecial, so 24 gives S1 and 33 is the highest code the table
// covers.
std::string token(int code) {
    static const char* const kSpecial[] = {"TR", "RU", "S1", "LI", "LF", "SU", "BO", "FI", "CO", "S2", "S3", "CA"};
    if (code == 0) return "..";
    if (code >= 22) return kSpecial[code - 22];
    // Built in a buffer: "c" + std::to_string trips a false overlap warning of g++ 12 at -O2.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%d", code <= 7 ? 'c' : (code <= 14 ? 'C' : 'K'), code <= 7 ? code : (code <= 14 ? code - 7 : code - 14));
    return buf;
}

// The recipe line shows what was asked for and the field line what measure finds in the finished
// grid, so rows, colours and candies may differ between the two.
void printLevel(const levels::LevelRecipe& r, const levels::GeneratedLevel& g) {
    const levels::LevelStats s = levels::measure(g.grid);
    // std::hex stays in force on the stream, so std::dec must follow the seed or the later
    // integers would print in hex.
    std::cout << "level " << r.level << "  seed 0x" << std::hex << r.seed << std::dec << "  role "
              << (r.role == levels::Role::Normal ? "normal" : levels::roleName(r.role)) << "  first shown "
              << (r.intro == levels::Feature::None ? "-" : levels::featureName(r.intro)) << "\n"
              << "recipe: shape " << levels::shapeName(r.shape) << ", rows " << r.rows << ", colours " << r.colours
              << ", density " << r.density << ", clump " << r.clump << ", candies " << r.candies << " ("
              << levels::bandName(r.candyBand) << "), slack " << r.shotSlack << ", d " << r.difficulty << "\n"
              << "field: rows " << s.rows << ", bubbles " << s.bubbles << ", colours " << s.colours << ", candies "
              << s.candies << ", skulls " << s.skulls << ", shots " << g.shots << "\n";
    for (int row = 0; row < s.rows; ++row) {
        // A cell takes four characters, so the two extra spaces shift odd rows by half a cell. Row
        // numbers below 10 are padded to keep the columns aligned.
        std::cout << (row % 2 ? "  " : "") << (row < 10 ? " " : "") << row << " ";
        for (int c = 0; c < levels::FIELD_COLS; ++c) std::cout << ' ' << token(g.grid[row][c]) << ' ';
        std::cout << "\n";
    }
}

}  // namespace

// Runs in one of three modes once the arguments are parsed: --level shows or writes a single
// level, --check compares the built pack with the files on disk, and otherwise the pack, report
// and chart are written in that order. A failed write stops the run with 1 and leaves the earlier
// output in place.
int main(int argc, char** argv) {
    std::string root = ".";
    std::string out;
    bool check = false;
    int level = 0;
    bool haveSeed = false;
    unsigned long long seed = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the option's value so that the loop does not read it as an option
        // itself. Null means the command line ended first.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--root") {
            const char* v = value("--root");
            if (!v) return usageError("--root needs a directory");
            root = v;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--level") {
            const char* v = value("--level");
            unsigned long long n = 0;
            // The range is tested on the unsigned long long, before the cast to int could cut a
            // huge number down to a valid level.
            if (!v || !parseNumber(v, n) || n < 1 || n > levels::LEVEL_COUNT)
                return usageError("--level needs a number from 1 to 210");
            level = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v || !parseNumber(v, seed)) return usageError("--seed needs a non-negative number");
            haveSeed = true;
        } else if (a == "--out") {
            const char* v = value("--out");
            if (!v) return usageError("--out needs a file name");
            out = v;
        } else {
            return usageError("unknown argument '" + a + "'");
        }
    }
    // Level 0 can stand for no --level because the parser rejects it as a value. Testing after the
    // loop lets the options come in any order.
    if ((haveSeed || !out.empty()) && level == 0) return usageError("--seed and --out go with --level");
    // A mistyped root would otherwise get a fresh res/ of 210 levels.
    if (!std::filesystem::is_directory(root)) return usageError("--root " + root + " is not a directory");

    if (level != 0) {
        const levels::LevelRecipe r = haveSeed ? levels::recipeForLevel(level, seed) : levels::recipeForLevel(level);
        levels::GeneratedLevel g = levels::generateLevel(r);
        const levels::TunedShots tuned =
            levels::TunedShots::read((std::filesystem::path(root) / "tools" / "levels" / "tuned-shots.tsv").string());
        // Replaces the generated shot count before printing and encoding, so the printout and the
        // --out file agree. Without a tuned value the generated count stays.
        if (const std::optional<int> shots = tuned.shotsFor(level, g)) g.shots = *shots;
        printLevel(r, g);
        if (!out.empty()) {
            std::ofstream f(out, std::ios::binary | std::ios::trunc);
            f << levels::levelFileBytes(g);
            // Closing flushes the buffer, so a late write error shows up in the test below, as
            // does a failed open.
            f.close();
            if (!f) {
                std::cerr << "orbveil-levelgen: cannot write " << out << "\n";
                return 1;
            }
        }
        return 0;
    }

    namespace fs = std::filesystem;
    const fs::path base(root);
    const levels::TunedShots tuned = levels::TunedShots::read((base / "tools" / "levels" / "tuned-shots.tsv").string());
    const std::vector<levels::PackEntry> pack = levels::buildPack((base / "assets" / "levels").string(), tuned);
    const levels::BotTable bot = levels::BotTable::read((base / "docs" / "levels-bot.tsv").string());
    const fs::path levelDir = base / "res" / "levelsout";
    if (check) {
        int differ = 0;
        for (const levels::PackEntry& e : pack) {
            const fs::path p = levelDir / (std::to_string(e.recipe.level) + ".b");
            std::ifstream in(p, std::ios::binary);
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // An unopened file also reads as empty bytes, so is_open is what tells a missing file
            // from a differing one.
            if (!in.is_open() || bytes != e.bytes) {
                std::cerr << "orbveil-levelgen: " << p.string() << (in.is_open() ? " differs from a fresh build\n" : " is missing\n");
                ++differ;
            }
        }
        std::cout << (pack.size() - differ) << " of " << pack.size() << " level files match a fresh build\n";
        return differ ? 1 : 0;
    }
    if (!levels::writePack(pack, levelDir.string())) return 1;
    // With an error_code, create_directories reports failure without throwing; if docs is then
    // absent, opening the report fails and the check after close catches it.
    std::error_code ec;
    fs::create_directories(base / "docs", ec);
    const fs::path md = base / "docs" / "levels.md";
    std::ofstream f(md, std::ios::binary | std::ios::trunc);
    f << levels::reportMarkdown(pack, bot);
    f.close();
    if (!f) {
        std::cerr << "orbveil-levelgen: cannot write " << md.string() << "\n";
        return 1;
    }
    const fs::path png = base / "docs" / "levels.png";
    if (!levels::writeChart(pack, png.string(), bot)) {
        std::cerr << "orbveil-levelgen: cannot write " << png.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << pack.size() << " levels to " << levelDir.string() << ", " << md.string() << " and "
              << png.string() << "\n";
    return 0;
}
