// SPDX-License-Identifier: MIT
// The level generator: repeatable bytes, sound fields for any seed, pinned designer levels, the packaged files.

#include "LevelGenerator.h"

#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

using namespace levels;

// Follows a level number on its way to a packaged file: a recipe made from level and seed becomes
// a generated field, which is measured, turned into bytes and read back. Later tests build whole
// packs, where a designer file or a tuned shot count can replace what the generator chose. The two
// helper structs supply a scratch folder and capture log lines, and each undoes its effect when it
// goes out of scope. Neighbour and reach rules are checked on small hand-made cases. Levels count
// from 1 and pack entries from 0, so level 7 is pack[6].
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh temporary folder, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orbveil-levels-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "/tmp/orbveil-levels-fallback";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec; an exception leaving a
        // destructor would end the test program.
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is flushed and closed at the end of this statement, so code that
        // runs next can read the file back.
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};

// Collects log lines for as long as it lives by swapping the log sink, then puts the earlier sink
// back. The installed sink keeps a pointer to this object, so the object must stay where it is and
// not be copied.
struct LogLines {
    std::vector<std::string> lines;
    ov::LogSink previous;
    LogLines() {
        previous = ov::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { ov::setLogSink(previous); }
};

}  // namespace

TEST(LevelGenerator, SameSeedGivesIdenticalBytes) {
    for (int level : {1, 2, 5, 8, 15, 20, 28, 38, 44, 52, 99, 150, 210}) {
        SCOPED_TRACE(level);
        const std::string first = levelFileBytes(generateLevel(recipeForLevel(level)));
        const std::string second = levelFileBytes(generateLevel(recipeForLevel(level)));
        EXPECT_EQ(first, second);
        EXPECT_EQ(levelFileBytes(generateLevel(recipeForLevel(level, 77))),
                  levelFileBytes(generateLevel(recipeForLevel(level, 77))));
    }
}

TEST(LevelGenerator, OtherSeedsGiveOtherFields) {
    std::set<std::string> texts;
    // The set drops duplicates, so it reaches eight entries only if no two seeds give the same
    // level text.
    for (uint64_t seed = 1; seed <= 8; ++seed) texts.insert(levelText(generateLevel(recipeForLevel(100, seed))));
    EXPECT_EQ(texts.size(), 8u);
}

TEST(LevelGenerator, EveryRecipeGivesAPlayableFieldForAnySeed) {
    for (int level = 1; level <= LEVEL_COUNT; ++level) {
        // Besides the level's own seed, 1 and the largest 64-bit value are tried, so arithmetic on
        // the seed has to cope with both.
        for (uint64_t seed : {seedForLevel(level), uint64_t{1}, uint64_t{0xFFFFFFFFFFFFFFFFull}}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const GeneratedLevel g = generateLevel(recipeForLevel(level, seed));
            const LevelStats s = measure(g.grid);
            EXPECT_GE(s.candies, 1);
            EXPECT_EQ(s.floating, 0);
            EXPECT_GE(s.rows, 1);
            EXPECT_LE(s.rows, 60);
            EXPECT_GE(g.shots, 8);
            EXPECT_LE(g.shots, 75);
            for (const auto& row : g.grid)
                for (int code : row) {
                    EXPECT_GE(code, 0);
                    EXPECT_LE(code, 32);  // 33, the candy-looking bubble without a candy, is never generated
                }
            // A candy in a corner of the ceiling row can sit in a pocket the shots never reach: a lost level.
            for (int col : {0, FIELD_COLS - 1}) EXPECT_FALSE(g.grid[0][col] >= 8 && g.grid[0][col] <= 14) << col;
            // The file reads back through the game's codec and reader to the same field.
            ParsedLevel back;
            std::string why;
            // A file that does not parse ends the test here with the reader's reason, before the
            // half-filled result is compared.
            ASSERT_TRUE(readLevelFile(levelFileBytes(g), back, why)) << why;
            EXPECT_EQ(back.grid, g.grid);
            EXPECT_EQ(back.shots, g.shots);
        }
    }
}

TEST(LevelGenerator, PackagedFilesMatchAFreshBuild) {
    const std::filesystem::path root(ORBVEIL_SOURCE_DIR);
    const TunedShots tuned = TunedShots::read((root / "tools" / "levels" / "tuned-shots.tsv").string());
    const std::vector<PackEntry> pack = buildPack((root / "assets" / "levels").string(), tuned);
    ASSERT_EQ(pack.size(), static_cast<std::size_t>(LEVEL_COUNT));
    // readFile gives an empty string for a file it cannot open, so a packaged level that is absent
    // fails this comparison just like an outdated one.
    for (const PackEntry& e : pack)
        EXPECT_EQ(readFile(root / "res" / "levelsout" / (std::to_string(e.recipe.level) + ".b")), e.bytes)
            << "res/levelsout/" << e.recipe.level << ".b is stale: run tools/levels/regenerate.sh";
}

TEST(LevelGenerator, PinnedLevelIsCopiedAsItIs) {
    TempDir pinned;
    const std::string designed =
        StringUtil::encodeData("{\"s\":30,\"e\":\"1,1,8,2,2,0,0,0,0,0,0\\n3,3,0,0,0,0,0,0,0,0,0\"}");
    pinned.write("7.b", designed);
    const std::vector<PackEntry> pack = buildPack(pinned.path.string());
    EXPECT_TRUE(pack[6].pinned);
    EXPECT_EQ(pack[6].bytes, designed);
    EXPECT_EQ(pack[6].stats.candies, 1);
    // Level 6 has no file in the folder, so its entry must equal plain generator output: pinning
    // one level leaves its neighbour alone.
    EXPECT_FALSE(pack[5].pinned);
    EXPECT_EQ(pack[5].bytes, levelFileBytes(generateLevel(recipeForLevel(6))));
}

TEST(LevelGenerator, UnusablePinnedLevelIsRejectedAndGenerated) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each input is unusable for one reason. The text without a shot count does hold a candy (8),
    // and the last row has twelve cells where the field is eleven wide.
    const Case cases[] = {
        {"not encoded", "this is not a level"},
        {"empty", ""},
        {"no candy", StringUtil::encodeData("{\"s\":30,\"e\":\"1,1,1,2,2\"}")},
        {"no shot count", StringUtil::encodeData("1,8,1,2,2")},
        {"code out of range", StringUtil::encodeData("{\"s\":30,\"e\":\"1,8,99\"}")},
        {"too many cells", StringUtil::encodeData("{\"s\":30,\"e\":\"8,1,1,1,1,1,1,1,1,1,1,1\"}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir pinned;
        pinned.write("3.b", c.bytes);
        LogLines log;
        const std::vector<PackEntry> pack = buildPack(pinned.path.string());
        EXPECT_FALSE(pack[2].pinned);
        EXPECT_EQ(pack[2].bytes, levelFileBytes(generateLevel(recipeForLevel(3))));
        // This has to be an ASSERT, because the next line indexes the first entry and there would
        // be none if nothing was logged.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("3.b"), std::string::npos);
    }
}

TEST(LevelGenerator, NeighboursFollowTheShiftedOddRows) {
    using Cells = std::vector<std::pair<int, int>>;
    // The vectors are compared element by element, so the order of the neighbours is checked along
    // with their positions.
    EXPECT_EQ(neighbours(0, 0), (Cells{{0, 1}, {1, 0}}));
    // A cell in an even row touches its own column and the one to the left in the rows above and
    // below: column 5 meets 4 and 5 in rows 1 and 3.
    EXPECT_EQ(neighbours(2, 5), (Cells{{2, 4}, {2, 6}, {1, 4}, {3, 5}, {1, 5}, {3, 4}}));
    // In an odd row the pair is the own column and the one to the right. For column 10 that would
    // be 11, outside the field, so three neighbours remain.
    EXPECT_EQ(neighbours(1, 10), (Cells{{1, 9}, {0, 10}, {2, 10}}));
    EXPECT_TRUE(neighbours(-1, 0).empty());
    EXPECT_TRUE(neighbours(0, 11).empty());
}

TEST(LevelGenerator, FirstShotReachesOnlyTheFacingRowOfAFullBlock) {
    struct Case {
        const char* what;
        int bottomCode;  // code of every cell of the block's last row
        int reachedRow;  // the only row the first shot can hit
    };
    const Case cases[] = {{"plain bubbles", 1, 4}, {"a transparent screen is passed through", 22, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g{};
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < FIELD_COLS; ++col) g[r][col] = r == 4 ? c.bottomCode : 2;
        const auto reach = reachableCells(g);
        // Cells outside the expected row must be reported as unreachable too, so a result that
        // marks too much fails as well.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < FIELD_COLS; ++col) EXPECT_EQ(reach[r][col], r == c.reachedRow) << r << "," << col;
    }
}

TEST(LevelGenerator, TeachingHelpersCanBeHitByTheFirstShot) {
    for (int level : {18, 24, 28, 33}) {
        SCOPED_TRACE(level);
        const LevelStats s = measure(generateLevel(recipeForLevel(level)).grid);
        // Without this check a field with no helpers would pass the next one as 0 == 0.
        EXPECT_GE(s.helpers, 1);
        EXPECT_EQ(s.helpersInReach, s.helpers);
    }
}

TEST(LevelGenerator, TunedShotsApplyOnlyToTheFieldTheyWereMeasuredOn) {
    TempDir dir;
    const GeneratedLevel g = generateLevel(recipeForLevel(12));
    TunedShots t;
    t.games = 20;
    t.seed = 1;
    // An entry pairs the hash of the measured field with its shot count; the count is used only
    // while the hash still matches.
    t.byLevel[12] = {fieldHash(g), 33};
    t.byLevel[13] = {fieldHash(g), 44};  // another level's field: does not match level 13
    const std::string path = (dir.path / "tuned.tsv").string();
    ASSERT_TRUE(t.write(path));
    const TunedShots back = TunedShots::read(path);
    EXPECT_EQ(back.shotsFor(12, g), std::optional<int>(33));
    GeneratedLevel moreShots = g;
    moreShots.shots = 77;  // the shot count is not part of the field
    EXPECT_EQ(back.shotsFor(12, moreShots), std::optional<int>(33));
    EXPECT_EQ(back.shotsFor(13, generateLevel(recipeForLevel(13))), std::nullopt);
    EXPECT_EQ(back.shotsFor(14, g), std::nullopt);

    const std::vector<PackEntry> pack = buildPack("", back);
    // Level 12 is generated again, hashes to the stored value and takes 33 shots. Level 13 has an
    // entry too, but with the hash of another field, so it stays untuned.
    EXPECT_TRUE(pack[11].tuned);
    EXPECT_EQ(pack[11].parsed.shots, std::optional<int>(33));
    EXPECT_FALSE(pack[12].tuned);
}

TEST(LevelGenerator, MalformedTunedShotLinesAreSkippedWithOneLogLineEach) {
    TempDir dir;
    dir.write(
        "tuned.tsv",
        "# comment\n12 33 20 1 00000000000000ab\nnot a line\n300 5 1 1 00000000000000ab\n13 0 1 1 00000000000000ab\n");
    LogLines log;
    const TunedShots t = TunedShots::read((dir.path / "tuned.tsv").string());
    // Only the line for level 12 is kept. The comment is passed over silently, while the
    // unreadable line, level 300 and the count of 0 shots are logged, which makes three.
    EXPECT_EQ(t.byLevel.size(), 1u);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(TunedShots::read((dir.path / "missing.tsv").string()).byLevel.empty());
}
