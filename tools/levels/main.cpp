// SPDX-License-Identifier: MIT
// orbveil-levelgen: builds the 210 packaged levels, their report and chart, or shows one level's recipe.

#include "LevelPack.h"
#include "LevelReport.h"

#include "levels/DailyPuzzle.h"
#include "levels/LevelGenerator.h"
#include "persistence/CalendarDate.h"

#include "cli/CommandLine.h"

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

// A seed, decimal or 0x hex; false for anything else (a sign, a fraction, too large).
bool parseSeed(const std::string& text, unsigned long long& out) {
    // Cleared first because strtoull leaves errno alone on success; a leftover error would make a
    // valid seed fail.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 0);
    // Text must be used up to its end, hold at least one digit and fit 64 bits. "-1" would pass
    // strtoull as a huge wrapped number, hence the test of the first character.
    return errno == 0 && end && *end == '\0' && end != text.c_str() && text[0] != '-' && text[0] != '+';
}

// Wraps parseSeed for the option parser, where an empty string means accepted and other text is
// the error shown. It only checks; main parses the seed again into its own variable.
CLI::Validator seedCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            unsigned long long v = 0;
            return parseSeed(text, v) ? "" : "needs a non-negative number (decimal or 0x hex), not '" + text + "'";
        },
        "");
}

// Gives a cell code a two-character name, so the printed columns line up. Codes 1 to 7, 8 to 14
// and 15 to 21 become c, C and K with a digit from 1 to 7: 3 is c3, 10 is C3 and 20 is K6. From 22
// on the name comes from the table, so 22 is TR and 33, the highest code it covers, is CA.
std::string token(int code) {
    static const char* const kSpecial[] = {"TR", "RU", "S1", "LI", "LF", "SU", "BO", "FI", "CO", "S2", "S3", "CA"};
    if (code == 0) return "..";
    if (code >= 22) return kSpecial[code - 22];
    // Built in a buffer: "c" + std::to_string trips a false overlap warning of g++ 12 at -O2.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%d", code <= 7 ? 'c' : (code <= 14 ? 'C' : 'K'),
                  code <= 7 ? code : (code <= 14 ? code - 7 : code - 14));
    return buf;
}

// Prints what the recipe asked for and then what the grid really holds, measured afresh, so the
// two lines can be compared. The shots come from g, so any override must be applied before the
// call.
void printLevel(const levels::LevelRecipe& r, const levels::GeneratedLevel& g) {
    const levels::LevelStats s = levels::measure(g.grid);
    // std::hex stays in force on the stream, so std::dec has to follow the seed or the later
    // integers would come out in hex.
    std::cout << "level " << r.level << "  seed 0x" << std::hex << r.seed << std::dec << "  role "
              << (r.role == levels::Role::Normal ? "normal" : levels::roleName(r.role)) << "  first shown "
              << (r.intro == levels::Feature::None ? "-" : levels::featureName(r.intro)) << "\n"
              << "recipe: shape " << levels::shapeName(r.shape) << ", rows " << r.rows << ", colours " << r.colours
              << ", density " << r.density.value() << ", clump " << r.clump.value() << ", candies " << r.candies << " ("
              << levels::bandName(r.candyBand) << "), slack " << r.shotSlackMillionths / 1e6 << ", d " << r.difficulty
              << "\n"
              << "field: rows " << s.rows << ", bubbles " << s.bubbles << ", colours " << s.colours << ", candies "
              << s.candies << ", skulls " << s.skulls << ", shots " << g.shots << "\n";
    for (int row = 0; row < s.rows; ++row) {
        // A cell takes four characters, so the two extra spaces shift odd rows by half a cell, as
        // in a staggered bubble field. Row numbers below 10 get a space to stay level with
        // two-digit ones.
        std::cout << (row % 2 ? "  " : "") << (row < 10 ? " " : "") << row << " ";
        for (int c = 0; c < levels::FIELD_COLS; ++c) std::cout << ' ' << token(g.grid[row][c]) << ' ';
        std::cout << "\n";
    }
}

}  // namespace

// Picks one of four jobs, tried in this order: daily digests, a single level, the check of the
// pack, and the full build. Each of the first three returns before the next begins, so only the
// last reaches the code that writes the pack and its report.
int main(int argc, char** argv) {
    std::string root = ".";
    std::string out;
    bool check = false;
    // 0 stands for "not given"; the option's range starts at 1, so the test further down can tell
    // whether one level was asked for.
    int level = 0;
    std::string seedText;
    ov::cli::CommandLine line(
        "orbveil-levelgen",
        "orbveil-levelgen: builds the 210 packaged levels, their report and chart, or shows one "
        "level's recipe\n  orbveil-levelgen [--root DIR] [--check]\n"
        "  orbveil-levelgen --level N [--seed S] [--out FILE]\n  orbveil-levelgen --daily-digests DATE");
    CLI::App& app = line.app();
    app.add_option("--root", root,
                   "repository root (default .): reads DIR/assets/levels/N.b (designers' pinned levels), "
                   "DIR/tools/levels/tuned-shots.tsv (shots tuned by the bot) and DIR/docs/levels-bot.tsv (the bot's "
                   "win rates); writes DIR/res/levelsout/1.b ... 210.b, DIR/docs/levels.md and .png")
        ->type_name("DIR")
        ->check(ov::cli::nonEmpty());
    CLI::Option* checkFlag =
        app.add_flag("--check", check, "write nothing; exit 1 when a packaged level file differs from a fresh build");
    CLI::Option* levelFlag =
        app.add_option("--level", level, "print the recipe and field of level N and write nothing, unless --out")
            ->type_name("N")
            ->check(ov::cli::wholeNumber(1, levels::LEVEL_COUNT, "a level number from 1 to 210"));
    CLI::Option* seedFlag =
        app.add_option("--seed", seedText,
                       "build the level's recipe from seed S (decimal or 0x hex) instead of its own")
            ->type_name("S")
            ->check(seedCheck());
    CLI::Option* outFlag = app.add_option("--out", out, "write that level's file (encoded) to FILE")
                               ->type_name("FILE")
                               ->check(ov::cli::nonEmpty());
    std::string digestsFrom;
    CLI::Option* digestsFlag =
        app.add_option("--daily-digests", digestsFrom,
                       "print the digests of the daily puzzles of 365 days from DATE (YYYY-MM-DD), one \"date "
                       "digest\" line each, and write nothing: the list tests/data/daily-digests.txt holds")
            ->type_name("DATE")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    return CalendarDate::parse(text) ? "" : "needs a date as YYYY-MM-DD, not '" + text + "'";
                },
                ""));
    // These three pairs would each ask for two jobs at once, of which the order of the branches
    // below would silently drop one.
    line.refuseTogether(checkFlag, levelFlag, "compares the whole pack");
    line.refuseTogether(digestsFlag, levelFlag, "prints the daily puzzles");
    line.refuseTogether(digestsFlag, checkFlag, "prints the daily puzzles");
    // --seed and --out are read only in the single-level branch, so without --level they would be
    // ignored without a word.
    line.onlyWith(seedFlag, levelFlag);
    line.onlyWith(outFlag, levelFlag);
    app.footer(
        "Exit status: 0 on success, 1 when a file cannot be written or --check finds a difference, 2 on wrong "
        "usage.");
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) return code;
    // Asks whether the option was typed, not what it holds: 0 is a valid seed and could not serve
    // as a mark for "none".
    const bool haveSeed = seedFlag->count() > 0;
    unsigned long long seed = 0;
    if (haveSeed) parseSeed(seedText, seed);
    // A mistyped root would otherwise get a fresh res/ of 210 levels.
    if (!std::filesystem::is_directory(root))
        return line.fail(ov::cli::kBadCommandLine, "--root " + root + " is not a directory");

    if (digestsFlag->count() > 0) {
        // The option's validator has parsed this same text, so the optional holds a date here.
        CalendarDate date = *CalendarDate::parse(digestsFrom);
        // The start date counts as the first of the 365 days: from 2023-01-01 the last line is for
        // 2023-12-31.
        for (int i = 0; i < 365; ++i, date = date.next()) {
            // Sixteen hex digits for a 64-bit digest plus the closing zero.
            char digest[17];
            std::snprintf(digest, sizeof digest, "%016llx",
                          static_cast<unsigned long long>(levels::dailyDigest(levels::dailyPuzzle(date))));
            std::cout << date.text() << ' ' << digest << "\n";
        }
        return 0;
    }

    if (level != 0) {
        // Without --seed the level's own seed is used, giving the recipe the level normally has.
        const levels::LevelRecipe r = haveSeed ? levels::recipeForLevel(level, seed) : levels::recipeForLevel(level);
        levels::GeneratedLevel g = levels::generateLevel(r);
        const levels::TunedShots tuned =
            levels::TunedShots::read((std::filesystem::path(root) / "tools" / "levels" / "tuned-shots.tsv").string());
        // An empty optional means the table has no shots to offer for this level and field, and
        // the generator's own count stays. This comes before printing and encoding, so the screen
        // and the --out file agree.
        if (const std::optional<int> shots = tuned.shotsFor(level, g)) g.shots = *shots;
        printLevel(r, g);
        if (!out.empty()) {
            std::ofstream f(out, std::ios::binary | std::ios::trunc);
            f << levels::levelFileBytes(g);
            // Closed before the test because buffered bytes are flushed here and a failed flush
            // marks the stream. The one check then covers opening, writing and closing.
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
    // Builds the whole pack in memory first, so --check and the full build work from the same
    // entries and differ only in comparing or writing them.
    const std::vector<levels::PackEntry> pack = levels::buildPack((base / "assets" / "levels").string(), tuned);
    const levels::BotTable bot = levels::BotTable::read((base / "docs" / "levels-bot.tsv").string());
    const fs::path levelDir = base / "res" / "levelsout";
    if (check) {
        // Counts the mismatches instead of stopping at the first, so one run names each file that
        // is missing or out of date.
        int differ = 0;
        for (const levels::PackEntry& e : pack) {
            const fs::path p = levelDir / (std::to_string(e.recipe.level) + ".b");
            std::ifstream in(p, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that did not open also reads as an empty string, so is_open is what separates
            // a missing file from one with other contents.
            if (!in.is_open() || bytes != e.bytes) {
                std::cerr << "orbveil-levelgen: " << p.string()
                          << (in.is_open() ? " differs from a fresh build\n" : " is missing\n");
                ++differ;
            }
        }
        // With 210 entries and 2 mismatches this prints "208 of 210".
        std::cout << (pack.size() - differ) << " of " << pack.size() << " level files match a fresh build\n";
        return differ ? 1 : 0;
    }
    // The level files go first; if that fails, the report and chart in docs are left as they were.
    if (!levels::writePack(pack, levelDir.string())) return 1;
    std::error_code ec;
    // The error_code form does not throw on failure. The result is not looked at here, as a
    // missing folder makes opening the Markdown file fail, which is tested below.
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
    // Comes last, so when the chart fails the levels and the Markdown report are already on disk,
    // though the exit status is still 1.
    if (!levels::writeChart(pack, png.string(), bot)) {
        std::cerr << "orbveil-levelgen: cannot write " << png.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << pack.size() << " levels to " << levelDir.string() << ", " << md.string() << " and "
              << png.string() << "\n";
    return 0;
}
