// SPDX-License-Identifier: MIT
// The pack of packaged levels: pinned designer levels, tuned shot counts, and the files as they are checked in.

#include "LevelPack.h"

#include "levels/LevelGenerator.h"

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

// Checks how a pack entry gets its bytes: from a usable designer file if the folder has one,
// otherwise from the generator, with a tuned shot count applied when its stored field hash
// matches. Tests write their input into a scratch folder, build a whole pack and look at single
// entries, where index n holds level n + 1. The log is captured to show that rejected input is
// reported and not just dropped. One test compares a fresh build with the checked-in files, so a
// change in the generator or the tuned table shows up there.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh temporary folder, removed afterwards.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char pattern[] = "/tmp/orbveil-levels-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path = made ? made : "/tmp/orbveil-levels-fallback";
    }
    ~TempDir() {
        // Removal errors land in ec and are ignored, so a failed cleanup neither throws from the
        // destructor nor fails a test.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};

struct LogLines {
    std::vector<std::string> lines;
    ov::LogSink previous;
    LogLines() {
        // The lambda captures this, so the sink must be replaced before the object dies; the
        // destructor does that.
        previous = ov::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { ov::setLogSink(previous); }
};

}  // namespace

TEST(LevelPack, PackagedFilesMatchAFreshBuild) {
    const std::filesystem::path root(ORBVEIL_SOURCE_DIR);
    const TunedShots tuned = TunedShots::read((root / "tools" / "levels" / "tuned-shots.tsv").string());
    const std::vector<PackEntry> pack = buildPack((root / "assets" / "levels").string(), tuned);
    // A pack of the wrong length stops the test here, since the loop below only visits entries
    // that exist and would not notice an absent level.
    ASSERT_EQ(pack.size(), static_cast<std::size_t>(LEVEL_COUNT));
    for (const PackEntry& e : pack)
        EXPECT_EQ(readFile(root / "res" / "levelsout" / (std::to_string(e.recipe.level) + ".b")), e.bytes)
            << "res/levelsout/" << e.recipe.level << ".b is stale: run tools/levels/regenerate.sh";
}

TEST(LevelPack, PinnedLevelIsCopiedAsItIs) {
    TempDir pinned;
    const std::string designed =
        StringUtil::encodeData("{\"s\":30,\"e\":\"1,1,8,2,2,0,0,0,0,0,0\\n3,3,0,0,0,0,0,0,0,0,0\"}");
    pinned.write("7.b", designed);
    const std::vector<PackEntry> pack = buildPack(pinned.path.string());
    EXPECT_TRUE(pack[6].pinned);
    // The bytes must match exactly, so a pinned file is passed on as written and not parsed and
    // encoded again in another form.
    EXPECT_EQ(pack[6].bytes, designed);
    EXPECT_EQ(pack[6].stats.candies, 1);
    EXPECT_FALSE(pack[5].pinned);
    EXPECT_EQ(pack[5].bytes, levelFileBytes(generateLevel(recipeForLevel(6))));
}

TEST(LevelPack, UnusablePinnedLevelIsRejectedAndGenerated) {
    struct Case {
        const char* what;
        std::string bytes;
    };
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
        // Installed just before the build and inside the loop, so each case counts only its own
        // lines.
        LogLines log;
        const std::vector<PackEntry> pack = buildPack(pinned.path.string());
        EXPECT_FALSE(pack[2].pinned);
        // A rejected file must leave no trace in the entry: level 3 gets the same bytes as if the
        // folder had been empty.
        EXPECT_EQ(pack[2].bytes, levelFileBytes(generateLevel(recipeForLevel(3))));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("3.b"), std::string::npos);
    }
}

TEST(LevelPack, TunedShotsApplyOnlyToTheFieldTheyWereMeasuredOn) {
    TempDir dir;
    const GeneratedLevel g = generateLevel(recipeForLevel(12));
    TunedShots t;
    t.games = 20;
    t.seed = 1;
    t.byLevel[12] = {fieldHash(g), 33};
    t.byLevel[13] = {fieldHash(g), 44};  // another level's field: does not match level 13
    const std::string path = (dir.path / "tuned.tsv").string();
    ASSERT_TRUE(t.write(path));
    // The checks below use the table read from disk, so they also cover that write and read keep
    // hashes and counts intact.
    const TunedShots back = TunedShots::read(path);
    EXPECT_EQ(back.shotsFor(12, g), std::optional<int>(33));
    GeneratedLevel moreShots = g;
    moreShots.shots = 77;  // the shot count is not part of the field
    // The field is the same and only its own count differs (77), so the lookup still finds the
    // measured 33.
    EXPECT_EQ(back.shotsFor(12, moreShots), std::optional<int>(33));
    EXPECT_EQ(back.shotsFor(13, generateLevel(recipeForLevel(13))), std::nullopt);
    // Here the field is one that was measured, but the table has no entry under level 14: level
    // and hash must both match.
    EXPECT_EQ(back.shotsFor(14, g), std::nullopt);

    const std::vector<PackEntry> pack = buildPack("", back);
    EXPECT_TRUE(pack[11].tuned);
    EXPECT_EQ(pack[11].parsed.shots, std::optional<int>(33));
    EXPECT_FALSE(pack[12].tuned);
}

TEST(LevelPack, MalformedTunedShotLinesAreSkippedWithOneLogLineEach) {
    TempDir dir;
    dir.write(
        "tuned.tsv",
        "# comment\n12 33 20 1 00000000000000ab\nnot a line\n300 5 1 1 00000000000000ab\n13 0 1 1 00000000000000ab\n");
    LogLines log;
    const TunedShots t = TunedShots::read((dir.path / "tuned.tsv").string());
    // Of the four lines that are not comments, one is valid; the other three account for the log
    // lines counted next.
    EXPECT_EQ(t.byLevel.size(), 1u);
    EXPECT_EQ(log.lines.size(), 3u);
    // A table that does not exist reads as an empty one, so a pack can be built before any tuning
    // was done.
    EXPECT_TRUE(TunedShots::read((dir.path / "missing.tsv").string()).byLevel.empty());
}
