// SPDX-License-Identifier: MIT
#include "persistence/LevelData.h"

#include "GameTestSupport.h"
#include "persistence/DataManager.h"
#include "persistence/StringUtil.h"

#include "files/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::TempWritableDir;

// Checks the text form of a level in both directions: parse and cellForCode turn codes into cells,
// codeForBubble and formatText turn cells back into text. Most of it hands in the colour shift
// itself, so the results do not hang on the random generator; the two tests that draw a shift seed
// the generator first. A colour v from 1 to 7 becomes kind (v + shift) % 7 + 1, and the expected
// colours follow from that. The last two tests go through DataManager and real files in temporary
// directories.
const char* const kLine = "1,0,0,0,0,0,0,0,0,0,2";

// A cell's class: what must survive writing and reading back a level.
std::string classOf(const LevelCell& c) {
    // The order of the checks matters: candies and skulls carry a colour kind too, so the colour
    // check has to come after them. A colour's number is left out because the shift changes it,
    // while a special bubble keeps its kind and is told apart by it.
    if (!c.isBubble()) return "empty";
    if (c.candy) return "candy";
    if (c.skull) return "skull";
    if (isColorType(c.kind)) return "colour";
    return "special " + std::to_string(c.kind);
}

TEST(LevelData, ShotsAndGridFromJson) {
    for (int shift = 0; shift < 6; ++shift) {
        const LevelData level = LevelData::parse(std::string("{\"s\":25,\"e\":\"") + kLine + "\"}", shift, "t.b");
        ASSERT_TRUE(level.shots.has_value());
        EXPECT_EQ(*level.shots, 25);
        const LevelCell& first = level.cells[0][0];
        const LevelCell& last = level.cells[0][10];
        EXPECT_TRUE(isColorType(first.kind));
        // Code 2 must land one step after code 1 in the cycle of seven. With shift 5, code 1
        // becomes 7 and code 2 wraps round to 7 % 7 + 1 = 1.
        EXPECT_EQ(last.kind, first.kind % 7 + 1) << "neighbours in the rotation, shift " << shift;
        for (int c = 1; c < 10; ++c) EXPECT_FALSE(level.cells[0][c].isBubble());
        EXPECT_EQ(level.lowestRow, 0);
    }
}

// Both texts are parsed with the same shift, since the kinds could not be compared otherwise. The
// bare form has no place for a shot count, so shots stays unset instead of becoming 0.
TEST(LevelData, BareGridGivesTheSameFieldWithoutShots) {
    const LevelData json = LevelData::parse(std::string("{\"s\":25,\"e\":\"") + kLine + "\"}", 3, "t.b");
    const LevelData bare = LevelData::parse(kLine, 3, "t.b");
    EXPECT_FALSE(bare.shots.has_value());
    for (int c = 0; c < MAX_COLS; ++c) {
        EXPECT_EQ(bare.cells[0][c].kind, json.cells[0][c].kind);
        EXPECT_EQ(bare.cells[0][c].code, json.cells[0][c].code);
    }
}

TEST(LevelData, CellCodes) {
    struct Case {
        int code, shift;
        int kind;
        bool candy, skull;
    };
    // Codes 1 to 7 are plain colours, 8 to 14 the same colours with a candy, 15 to 21 with a
    // skull. Code 21 with shift 2 is colour 7 of the skull group: (7 + 2) % 7 + 1 = 3. From 22 on
    // a code names one fixed kind, which is why 22 and 33 are tried with a shift other than 0.
    const Case cases[] = {
        {0, 0, B_0, false, false},
        {7, 0, B_1, false, false},
        {1, 0, B_2, false, false},
        {1, 5, B_7, false, false},
        {2, 5, B_1, false, false},
        {14, 0, B_1, true, false},
        {14, 4, B_5, true, false},
        {8, 0, B_2, true, false},
        {15, 0, B_2, false, true},
        {21, 2, B_3, false, true},
        {22, 3, B_TRANSPARENT, false, false},
        {23, 0, B_RUBBER, false, false},
        {24, 0, B_STONE_1, false, false},
        {25, 0, B_LIGHTING, false, false},
        {26, 0, B_LEAF, false, false},
        {27, 0, B_SUPER, false, false},
        {28, 0, B_BOMB, false, false},
        {29, 0, B_FIRE, false, false},
        {30, 0, B_COLORFUL, false, false},
        {31, 0, B_STONE_2, false, false},
        {32, 0, B_STONE_3, false, false},
        {33, 5, B_CANDY, false, false},
    };
    for (const Case& c : cases) {
        const LevelCell cell = LevelData::cellForCode(c.code, c.shift);
        EXPECT_EQ(cell.kind, c.kind) << "code " << c.code << " shift " << c.shift;
        EXPECT_EQ(cell.candy, c.candy) << "code " << c.code;
        EXPECT_EQ(cell.skull, c.skull) << "code " << c.code;
    }
    // Code 14 is colour 7 with a candy, and 7 drops out of the modulo, so the kind is simply shift
    // + 1.
    for (int shift = 0; shift < 6; ++shift) EXPECT_EQ(LevelData::cellForCode(14, shift).kind, shift + 1);
}

TEST(LevelData, ColoursRotateAsAWholeAndNeverStayPut) {
    // Shifts 0 to 5 turn the cycle by 1 to 6 steps, never by a full 7, so no colour can map to
    // itself. Shift 6 would be the full turn, and the splitting test below uses it for that
    // reason.
    for (int shift = 0; shift < 6; ++shift)
        for (int base : {0, 7, 14}) {
            std::set<int> kinds;
            for (int v = 1; v <= 7; ++v) {
                const int kind = LevelData::cellForCode(base + v, shift).kind;
                // For example v = 3 with shift 5 gives (3 - 1 + 5 + 1) % 7 + 1 = 2.
                EXPECT_EQ(kind, (v - 1 + shift + 1) % 7 + 1) << "code " << base + v << " shift " << shift;
                EXPECT_NE(kind, v);
                kinds.insert(kind);
            }
            // Seven different kinds from seven codes: the rotation never merges two colours, so
            // bubbles that differ in the file still differ on the field.
            EXPECT_EQ(kinds.size(), 7u);
        }
}

TEST(LevelData, ColourShiftIsDrawnFromTheGameGenerator) {
    // The expected shifts are computed first from the raw generator, then the same seed is set
    // again so that drawColourShift sees the same numbers. The two stay in step only if each draw
    // takes exactly one lrand48 value. The scaling gives 0 to 9 before % 6, so 0 to 3 come up
    // about twice as often as 4 and 5; a change to an even spread would fail here.
    srand48(2024);
    std::vector<int> expected;
    expected.reserve(200);
    for (int i = 0; i < 200; ++i)
        expected.push_back(static_cast<int>(static_cast<float>(lrand48()) * 0x1p-31f * 10.0f) % 6);
    srand48(2024);
    std::set<int> seen;
    for (int e : expected) {
        const int shift = LevelData::drawColourShift();
        EXPECT_EQ(shift, e);
        seen.insert(shift);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(LevelData, MalformedPartsAreIgnoredWithOneLogLine) {
    std::string manyLines;
    // 103 rows of one bubble each: rows 0 to 99 are kept and the last three dropped, with one log
    // line for all of them together.
    for (int r = 0; r < 103; ++r) manyLines += "1\n";
    struct Case {
        const char* what;
        std::string text;
        bool shots;
        int bubbles;
    };
    // A bad part costs only itself. An unusable shot count leaves shots unset but the grid is
    // still read, and an unusable grid leaves the shot count. In "34,1" the unknown code makes no
    // bubble and the 1 after it still does. A whole number that fits an int but is out of range
    // counts as present and is brought into range.
    const Case cases[] = {
        {"lines past row 99", manyLines, false, 100},
        {"cells past column 10", "1,1,1,1,1,1,1,1,1,1,1,1,1", false, 11},
        {"code above 33", "34,1", false, 1},
        {"negative code", "-1,1", false, 1},
        {"code too large for int", "99999999999999999999,1", false, 1},
        {"shots as text", "{\"s\":\"25\",\"e\":\"1\"}", false, 1},
        {"shots not whole", "{\"s\":2.5,\"e\":\"1\"}", false, 1},
        {"shots too large", "{\"s\":99999999999,\"e\":\"1\"}", false, 1},
        {"grid not a string", "{\"s\":3,\"e\":[1,2]}", true, 0},
        {"shots beyond 9999", "{\"s\":2147483647,\"e\":\"1\"}", true, 1},
        {"negative shots", "{\"s\":-2147483648,\"e\":\"1\"}", true, 1},
    };
    for (const Case& c : cases) {
        // A fresh capture for every case, so that the count of one line belongs to this text
        // alone.
        LogCapture log;
        const LevelData level = LevelData::parse(c.text, 0, "levelsout/7.b");
        // Has to be an ASSERT: the next check reads lines[0], which does not exist if nothing was
        // logged.
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_NE(log.lines[0].find("levelsout/7.b"), std::string::npos) << c.what;
        EXPECT_EQ(level.shots.has_value(), c.shots) << c.what;
        if (level.shots) {
            EXPECT_GE(*level.shots, 0) << c.what;
            EXPECT_LE(*level.shots, LevelData::MAX_SHOTS) << c.what;
        }
        int bubbles = 0;
        for (const auto& row : level.cells)
            for (const LevelCell& cell : row) bubbles += cell.isBubble();
        EXPECT_EQ(bubbles, c.bubbles) << c.what;
    }
}

TEST(LevelData, TextsThatCannotMakeALevelSayWhy) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},                         // missing, or not in the level encoding
        {"{\"s\":20,\"e\":\"1,2,3", false},  // cut short
        {"  {\"s\":20,", false},             // cut short after blanks
        {"\x01\x02garbage\xff", false},      // junk: no JSON and no bubble in it
        {"{\"s\":20,\"e\":\"1,2,3\"}", true},
        {"{\"s\":12,\"e\":\"0,0,0\"}", true},  // a whole level with an empty field is still a level
        {"1,2,3\n0,4", true},                  // a bare grid
    };
    for (const auto& [text, playable] : cases) {
        LogCapture log;
        const LevelData level = LevelData::parse(text, 0, "levelsout/9.b");
        // An empty problem is what marks a level as playable. Neither an empty field nor missing
        // shots sets it, as the last two cases show.
        EXPECT_EQ(level.problem.empty(), playable) << text << ": " << level.problem;
    }
}

TEST(LevelData, HandMadeFilesFollowTheSplittingRules) {
    struct Case {
        const char* what;
        std::string text;
        std::map<std::pair<int, int>, int> codes;  // every cell with a bubble
    };
    // These texts are odd but accepted, so nothing may be logged. After a blank line all that
    // remains is taken as one row: the cell "2\n3" reads as 2 and the 3 makes no bubble. Numbers
    // are read from the front of a cell, so "7x" is 7 while "x7" gives nothing.
    const Case cases[] = {
        {"trailing separators", "1,2,\n3\n", {{{0, 0}, 1}, {{0, 1}, 2}, {{1, 0}, 3}}},
        {"blank line joins the rest", "1,1\n\n2,2\n3", {{{0, 0}, 1}, {{0, 1}, 1}, {{1, 0}, 2}, {{1, 1}, 2}}},
        {"empty cell ends the line", "4,,5,6", {{{0, 0}, 4}}},
        {"blanks and signs", " 5, +6,7x,x7", {{{0, 0}, 5}, {{0, 1}, 6}, {{0, 2}, 7}}},
        {"empty text", "", {}},
        {"object without grid", "{\"s\":5}", {}},
        {"escaped NUL ends the grid", "{\"e\":\"1,2\\u00003,4\"}", {{{0, 0}, 1}, {{0, 1}, 2}}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const LevelData level = LevelData::parse(c.text, 6, "t.b");  // shift 6: every code keeps its colour
        std::map<std::pair<int, int>, int> got;
        // The whole field is scanned, not just the expected cells, so a stray bubble anywhere
        // makes the maps differ.
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int k = 0; k < MAX_COLS; ++k)
                if (level.cells[r][k].isBubble()) got[{r, k}] = level.cells[r][k].code;
        EXPECT_EQ(got, c.codes) << c.what;
        EXPECT_TRUE(log.lines.empty()) << c.what;
    }
}

TEST(LevelData, WriterProducesTheExactText) {
    std::vector<std::array<int, MAX_COLS>> rows(2);
    rows[0] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    rows[1] = {8, 15, 22, 33, 0, 0, 0, 0, 0, 0, 7};
    // Rows are joined by an escaped newline, a backslash and an n in the text, with none after the
    // last row. Zeros are written out, so each row has its 11 cells.
    EXPECT_EQ(LevelData::formatText(25, rows), "{\"s\":25,\"e\":\"1,0,0,0,0,0,0,0,0,0,2\\n8,15,22,33,0,0,0,0,0,0,7\"}");
    EXPECT_EQ(LevelData::formatText(3, {}), "{\"s\":3,\"e\":\"\"}");
}

TEST(LevelData, EditorCodes) {
    // The reverse of the code table: a candy adds 7 to the colour and a skull adds 14, so colour 3
    // gives 3, 10 or 17.
    EXPECT_EQ(LevelData::codeForBubble(B_3, false, false), 3);
    EXPECT_EQ(LevelData::codeForBubble(B_3, true, false), 10);
    EXPECT_EQ(LevelData::codeForBubble(B_3, false, true), 17);
    EXPECT_EQ(LevelData::codeForBubble(B_3, true, true), 10);  // candy wins over skull
    EXPECT_EQ(LevelData::codeForBubble(B_BOMB, false, false), 28);
    EXPECT_EQ(LevelData::codeForBubble(B_CANDY, false, false), 33);
}

TEST(LevelData, WrittenLevelReadBackKeepsEveryCellsClass) {
    // One cell of every code, on rows that mix classes.
    std::vector<std::array<int, MAX_COLS>> fileRows(4);
    // Codes 0 to 33 fill three rows of 11, and 33 itself lands alone at the start of row 3, which
    // makes row 3 the lowest occupied one.
    for (int code = 0; code <= LevelData::MAX_CODE; ++code) fileRows[code / MAX_COLS][code % MAX_COLS] = code;
    const int firstShift = 2;
    const LevelData first = LevelData::parse(LevelData::formatText(40, fileRows), firstShift, "a.b");

    // What the editor writes from that field: kinds as they are after the shift.
    std::vector<std::array<int, MAX_COLS>> written(static_cast<std::size_t>(first.lowestRow + 1));
    for (int r = 0; r <= first.lowestRow; ++r)
        for (int k = 0; k < MAX_COLS; ++k) {
            const LevelCell& c = first.cells[r][k];
            // The kind after the shift is written, not the code first read, so colours move on
            // with each save. Code 1 read with shift 2 is kind 4, is written as 4, and comes back
            // with shift 4 as (4 + 4) % 7 + 1 = 2.
            written[r][k] = c.isBubble() ? LevelData::codeForBubble(c.kind, c.candy, c.skull) : 0;
        }
    const LevelData second = LevelData::parse(LevelData::formatText(40, written), 4, "b.b");
    ASSERT_TRUE(second.shots.has_value());
    EXPECT_EQ(*second.shots, 40);
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int k = 0; k < MAX_COLS; ++k) {
            EXPECT_EQ(classOf(second.cells[r][k]), classOf(first.cells[r][k])) << r << "," << k;
            for (int r2 = 0; r2 < 4; ++r2)
                for (int k2 = 0; k2 < MAX_COLS; ++k2)
                    if (isColorType(first.cells[r][k].kind) && isColorType(first.cells[r2][k2].kind)) {
                        // Since the colours themselves change, what has to survive is which cells
                        // match: two cells of one colour before must share a colour afterwards,
                        // and two different ones must still differ.
                        EXPECT_EQ(first.cells[r][k].kind == first.cells[r2][k2].kind,
                                  second.cells[r][k].kind == second.cells[r2][k2].kind);
                    }
        }
}

TEST(LevelData, WritableDirectoryOverridesThePackagedLevel) {
    TempWritableDir dir;
    TempWritableDir res;  // stands in for the packaged resources
    // Creating a TempWritableDir also makes it the writable directory, so res, created second,
    // took that role. This gives it back to dir and leaves res as a plain search path.
    ov::FileUtils::instance().setWritablePath(dir.path());
    ov::FileUtils::instance().addSearchPath(res.path());
    res.write("levelsout/5.b", StringUtil::encodeData("{\"s\":9,\"e\":\"1\"}"));
    DataManager* dm = DataManager::getInstance();
    // Level numbers count from 0 and file names from 1: level 4 is 5.b.
    dm->setCurrentLevel(4);
    EXPECT_EQ(dm->getCurrentLevelData(), "{\"s\":9,\"e\":\"1\"}");

    // Written after the packaged text was already read once, so the check for 11 shots also shows
    // that the earlier text is not reused.
    dir.write("levelsout/5.b", StringUtil::encodeData("{\"s\":11,\"e\":\"2\"}"));
    srand48(7);
    const LevelData level = LevelData::readCurrentLevel();
    ASSERT_TRUE(level.shots.has_value());
    EXPECT_EQ(*level.shots, 11);
    // Compares the code, not the kind: readCurrentLevel draws a shift, which changes the kind but
    // leaves the code as it stands in the file.
    EXPECT_EQ(level.cells[0][0].code, 2);

    dm->setCurrentLevel(5);  // no file 6 anywhere
    EXPECT_EQ(dm->getCurrentLevelData(), "");
}

TEST(LevelData, EditorSavesDirectlyInTheWritableDirectory) {
    TempWritableDir dir;
    DataManager* dm = DataManager::getInstance();
    const std::string text = "{\"s\":25,\"e\":\"1,0,0,0,0,0,0,0,0,0,2\"}";
    dm->saveLevelData(4, text.c_str());
    // The editor's file goes to the top of the writable directory, without the levelsout folder
    // that reading uses, and in encoded form.
    EXPECT_EQ(dir.read("5.b"), StringUtil::encodeData(text.c_str()));
    EXPECT_FALSE(dir.exists("levelsout/5.b"));

    // A failing write leaves the earlier level file whole.
    ov::FileUtils::instance().setWriteFilter([](const std::string&) { return false; });
    LogCapture log;
    dm->saveLevelData(4, "{\"s\":1,\"e\":\"\"}");
    EXPECT_EQ(dir.read("5.b"), StringUtil::encodeData(text.c_str()));
    // The failed save is reported by one log line; the text of the first save is still there to be
    // read.
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
