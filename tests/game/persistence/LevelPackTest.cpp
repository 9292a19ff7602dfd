// SPDX-License-Identifier: MIT
// The 210 packaged level files, read the way the play screen reads them.

#include "GameTestSupport.h"

#include "persistence/DataManager.h"
#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"
#include "play/BubbleManager.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::TempWritableDir;

constexpr int kLevels = DataManager::LEVEL_COUNT;

std::string packagedRes() { return std::string(ORBVEIL_SOURCE_DIR) + "/res/"; }

std::string readPackaged(int fileNumber) {
    std::ifstream in(packagedRes() + "levelsout/" + std::to_string(fileNumber) + ".b", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every level of the pack as the play screen gets it: current level set, the packaged "res" folder on the
// search path behind an empty writable directory, one colour shift drawn.
struct LoadedLevel {
    std::string decoded;
    LevelData data;
    std::vector<std::string> log;
};

std::vector<LoadedLevel> loadPack() {
    std::vector<LoadedLevel> pack;
    TempWritableDir dir;
    ov::FileUtils::instance().addSearchPath(packagedRes());
    DataManager* dm = DataManager::getInstance();
    srand48(2026);
    for (int level = 0; level < kLevels; ++level) {
        LogCapture capture;
        dm->setCurrentLevel(level);
        LoadedLevel l;
        l.decoded = dm->getCurrentLevelData();
        l.data = LevelData::readCurrentLevel();
        l.log = capture.lines;
        pack.push_back(std::move(l));
    }
    return pack;
}

const std::vector<LoadedLevel>& pack() {
    static const std::vector<LoadedLevel> loaded = loadPack();
    return loaded;
}

// The game's neighbour rule: odd rows sit half a bubble to the right.
std::vector<std::pair<int, int>> around(int r, int c) {
    const bool odd = r & 1;
    const int cells[6][2] = {{r, c - 1},
                             {r, c + 1},
                             {r - 1, odd ? c : c - 1},
                             {r + 1, odd ? c + 1 : c},
                             {r - 1, odd ? c + 1 : c},
                             {r + 1, odd ? c : c - 1}};
    std::vector<std::pair<int, int>> out;
    for (const auto& p : cells)
        if (p[0] >= 0 && p[0] < MAX_ROWS && p[1] >= 0 && p[1] < MAX_COLS) out.emplace_back(p[0], p[1]);
    return out;
}

bool holdsCode(const LevelData& d, int code) {
    for (const auto& row : d.cells)
        for (const LevelCell& cell : row)
            if (cell.code == code) return true;
    return false;
}

bool holdsSkull(const LevelData& d) {
    for (const auto& row : d.cells)
        for (const LevelCell& cell : row)
            if (cell.skull) return true;
    return false;
}

}  // namespace

TEST(LevelPack, EveryLevelDecodesAndParsesWithoutComplaint) {
    ASSERT_EQ(pack().size(), static_cast<std::size_t>(kLevels));
    for (int i = 0; i < kLevels; ++i) {
        const LoadedLevel& l = pack()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("file " + std::to_string(i + 1) + ".b");
        ASSERT_FALSE(l.decoded.empty()) << "missing or not encoded with the game's codec";
        EXPECT_TRUE(l.log.empty()) << l.log.front();
        rapidjson::Document doc;
        doc.Parse(l.decoded.c_str());
        ASSERT_TRUE(doc.IsObject());
        ASSERT_TRUE(doc.HasMember("s") && doc["s"].IsInt());
        ASSERT_TRUE(doc.HasMember("e") && doc["e"].IsString());
        ASSERT_TRUE(l.data.shots.has_value());
        EXPECT_GT(*l.data.shots, 0);
        EXPECT_EQ(*l.data.shots, doc["s"].GetInt());
    }
}

TEST(LevelPack, EveryFileIsByteForByteTheEditorsFormat) {
    // Re-writing the codes the reader found with the editor's writer must give the file's text exactly:
    // no spaces, every row with its 11 cells, rows 0 to the lowest occupied one and nothing after it.
    for (int i = 0; i < kLevels; ++i) {
        const LoadedLevel& l = pack()[static_cast<std::size_t>(i)];
        SCOPED_TRACE("file " + std::to_string(i + 1) + ".b");
        ASSERT_TRUE(l.data.shots.has_value());
        std::vector<std::array<int, MAX_COLS>> rows;
        for (int r = 0; r <= l.data.lowestRow; ++r) {
            std::array<int, MAX_COLS> row{};
            for (int c = 0; c < MAX_COLS; ++c) row[static_cast<std::size_t>(c)] = l.data.cells[r][c].code;
            rows.push_back(row);
        }
        EXPECT_EQ(LevelData::formatText(*l.data.shots, rows), l.decoded);
        EXPECT_EQ(StringUtil::encodeData(l.decoded.c_str()), readPackaged(i + 1));
    }
}

TEST(LevelPack, EveryLevelHoldsACandyAndNothingFloats) {
    for (int i = 0; i < kLevels; ++i) {
        const LevelData& d = pack()[static_cast<std::size_t>(i)].data;
        SCOPED_TRACE("file " + std::to_string(i + 1) + ".b");
        int candies = 0;
        bool linked[MAX_ROWS][MAX_COLS] = {};
        std::vector<std::pair<int, int>> queue;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) {
                const LevelCell& cell = d.cells[r][c];
                candies += cell.candy;
                if (cell.isBubble() && (r == 0 || isStoneType(cell.kind))) {
                    linked[r][c] = true;
                    queue.emplace_back(r, c);
                }
            }
        EXPECT_GE(candies, 1) << "a level without a candy is won by its first shot";
        for (std::size_t q = 0; q < queue.size(); ++q)
            for (auto [nr, nc] : around(queue[q].first, queue[q].second))
                if (d.cells[nr][nc].isBubble() && !linked[nr][nc]) {
                    linked[nr][nc] = true;
                    queue.emplace_back(nr, nc);
                }
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                EXPECT_TRUE(!d.cells[r][c].isBubble() || linked[r][c])
                    << "bubble at row " << r << ", column " << c << " hangs from nothing and drops at the first match";
        // The level is lost at row 90: a field must start well above it.
        EXPECT_LT(d.lowestRow, 60);
    }
}

TEST(LevelPack, TeachingLevelsShowEachThingFirst) {
    struct Case {
        const char* what;
        int firstFile;
        bool (*holds)(const LevelData&);
    };
    const Case cases[] = {
        {"transparent", 5, [](const LevelData& d) { return holdsCode(d, 22); }},
        {"rubber", 8, [](const LevelData& d) { return holdsCode(d, 23); }},
        {"leaf", 11, [](const LevelData& d) { return holdsCode(d, 26); }},
        {"yellow stone", 15,
         [](const LevelData& d) { return holdsCode(d, 24) || holdsCode(d, 31) || holdsCode(d, 32); }},
        {"lightning", 18, [](const LevelData& d) { return holdsCode(d, 25); }},
        {"bomb", 24, [](const LevelData& d) { return holdsCode(d, 28); }},
        {"fire", 28, [](const LevelData& d) { return holdsCode(d, 29); }},
        {"super", 33, [](const LevelData& d) { return holdsCode(d, 27); }},
        {"colourful", 38, [](const LevelData& d) { return holdsCode(d, 30); }},
        {"skull", 44, [](const LevelData& d) { return holdsSkull(d); }},
    };
    for (const Case& c : cases) {
        int first = 0;
        for (int i = 0; i < kLevels && first == 0; ++i)
            if (c.holds(pack()[static_cast<std::size_t>(i)].data)) first = i + 1;
        EXPECT_EQ(first, c.firstFile) << c.what;
    }
}

TEST(LevelPack, TipLevelsHaveWhatTheirTipPointsAt) {
    // Level 15's tip points at column 2 of the lowest row: the yellow stone is there.
    const LevelData& stone = pack()[14].data;
    ASSERT_GE(stone.lowestRow, 0);
    EXPECT_EQ(stone.cells[stone.lowestRow][2].kind, B_STONE_1);

    // Level 20's tip teaches holding a finger down to speed up the opening scroll: the scroll must be long.
    // At rest the bar hangs at H - 90; the opening scroll brings the lowest row's centre to H / 2 - 122.
    const LevelData& tall = pack()[19].data;
    const double H = 1280;
    const double lowestAtRest = (H - 90) + BubbleManager::getPositionByRowCol(RowCol(tall.lowestRow, 0)).y;
    const double scroll = (H * 0.5 - 122) - lowestAtRest;
    EXPECT_GT(scroll / 6.0, 120.0) << "frames of opening scroll at normal speed";

    // Level 1's collection tip: candies from the start.
    int candies = 0;
    for (const auto& row : pack()[0].data.cells)
        for (const LevelCell& cell : row) candies += cell.candy;
    EXPECT_GE(candies, 1);
}
