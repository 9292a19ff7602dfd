// SPDX-License-Identifier: MIT
#include "persistence/LevelData.h"

#include "base/GameWide.h"
#include "board/GameRandom.h"
#include "persistence/DataManager.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
// Reads the number at the start of a cell as the C library's atoi does, but without its undefined
// behaviour on overflow: such a number comes back as `overflowed` instead.
long cellNumber(const std::string& piece, bool& overflowed) {
    // strtol sets errno on overflow but never clears it, so an ERANGE left over from an earlier
    // call would mark a good cell as overflowed.
    errno = 0;
    // Reading stops at the first character that is no digit: "12x" gives 12, and a piece without a
    // leading number gives 0, an empty cell.
    const long v = std::strtol(piece.c_str(), nullptr, 10);
    overflowed = errno == ERANGE;
    return v;
}

// A text that opens like a JSON object is meant as one; when it does not parse it was cut short or garbled.
bool looksLikeObject(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{';
}

LevelData read(const std::string& text, int shift, const std::string& fileName, bool logMalformed);
}  // namespace

// Levels are counted from 0 in the code and from 1 in the file names, so level 0 is
// "levelsout/1.b".
std::string LevelData::fileNameForLevel(int level) { return "levelsout/" + std::to_string(level + 1) + ".b"; }

int LevelData::drawColourShift() {
    // The tenfold draw is folded by the modulo: 6 to 9 land on 0 to 3, so those shifts come up
    // about twice as often as 4 and 5.
    const int r = static_cast<int>(GameRandom::unit() * 10.0f);
    return r % 6;
}

LevelCell LevelData::cellForCode(int code, int shift) {
    LevelCell cell;
    // The untouched cell has code 0, so isBubble() is false for it and the caller needs no
    // separate error path.
    if (code <= 0 || code > MAX_CODE) return cell;
    cell.code = code;
    // The second modulo brings a negative shift into 0 to 6 as well: -1 gives -1, then 6.
    const int s = ((shift % 7) + 7) % 7;
    if (code <= 7) {
        // The seven colours are rotated and stay within 1 to 7: code 3 under shift 5 gives 8 % 7 +
        // 1 = 2. Shift 0 still moves a colour on by one, so code 7 becomes kind 1.
        cell.kind = static_cast<BUBBLE_TYPE>((code + s) % 7 + 1);
    } else if (code <= 14) {
        // Codes 8 to 14 are the same colours with a candy: code 10 under shift 2 is colour 3,
        // which gives (3 + 2) % 7 + 1 = 6.
        cell.kind = static_cast<BUBBLE_TYPE>((code - 7 + s) % 7 + 1);
        cell.candy = true;
    } else if (code <= 21) {
        cell.kind = static_cast<BUBBLE_TYPE>((code - 14 + s) % 7 + 1);
        cell.skull = true;
    } else {
        // Codes 22 to 33 become kinds 8 to 19. The shift is left out because these are not colours
        // to rotate.
        cell.kind = static_cast<BUBBLE_TYPE>(code - 14);
    }
    return cell;
}

int LevelData::codeForBubble(int kind, bool candy, bool skull) {
    // The offsets mirror the ranges in cellForCode: colour 3 is written as 10 with a candy and as
    // 17 with a skull. A bubble with both marks keeps only the candy, as one code cannot hold two.
    if (candy) return kind + 7;
    if (skull) return kind + 14;
    if (isColorType(kind)) return kind;
    return kind + 14;
}

// The JSON is put together by hand, which works without escaping because numbers, commas and row
// breaks are all that goes into it.
std::string LevelData::formatText(int shots, const std::vector<std::array<int, MAX_COLS>>& rows) {
    std::string text = "{\"s\":";
    text += std::to_string(shots);
    text += ",\"e\":\"";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // This writes a backslash and an n, not a line break, since a JSON string may not hold a
        // raw one. The JSON parser turns it back into the break that read splits on.
        if (r > 0) text += "\\n";
        for (int c = 0; c < MAX_COLS; ++c) {
            if (c > 0) text += ',';
            text += std::to_string(rows[r][static_cast<std::size_t>(c)]);
        }
    }
    text += "\"}";
    return text;
}

namespace {
LevelData read(const std::string& text, int shift, const std::string& fileName, bool logMalformed) {
    LevelData level;
    level.shift = shift;

    // The grid is read up to the first NUL, as a C text would be.
    std::string grid(text.c_str());
    bool badShots = false;
    bool badGrid = false;
    bool clampedShots = false;
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    // When the text is no JSON object, grid keeps the whole text, which is how a bare grid such as
    // "1,2,3" gets read.
    if (!doc.HasParseError() && doc.IsObject()) {
        // Looked up with HasMember: comparing the library's member iterators is ambiguous under C++20.
        if (doc.HasMember("s")) {
            const rapidjson::Value& s = doc["s"];
            if (s.IsInt()) {
                // IsInt has already turned away fractions and numbers beyond 32 bits, so only an
                // integer is clamped: 12000 becomes 9999 and -5 becomes 0.
                level.shots = std::clamp(s.GetInt(), 0, LevelData::MAX_SHOTS);
                clampedShots = *level.shots != s.GetInt();
            } else {
                badShots = true;
            }
        }
        if (doc.HasMember("e")) {
            const rapidjson::Value& e = doc["e"];
            if (e.IsString())
                grid = e.GetString();  // stops at an escaped NUL
            else {
                badGrid = true;
                grid.clear();
            }
        }
    }

    int rowsIgnored = 0, cellsIgnored = 0, codesIgnored = 0;
    const std::vector<std::string> lines = StringUtil::split(grid.c_str(), "\n");
    for (std::size_t r = 0; r < lines.size(); ++r) {
        if (r >= static_cast<std::size_t>(MAX_ROWS)) {
            // The loop stops here, so all the remaining lines are counted at once: with 103 lines,
            // r is 100 and 3 are ignored.
            rowsIgnored = static_cast<int>(lines.size() - r);
            break;
        }
        const std::vector<std::string> pieces = StringUtil::split(lines[r].c_str(), ",");
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k >= static_cast<std::size_t>(MAX_COLS)) {
                cellsIgnored += static_cast<int>(pieces.size() - k);
                break;
            }
            bool overflowed = false;
            const long code = cellNumber(pieces[k], overflowed);
            if (overflowed || code < 0 || code > LevelData::MAX_CODE) {
                // The skipped cell keeps its default empty state, and the cells after it stay in
                // their own columns because k still advances.
                ++codesIgnored;
                continue;
            }
            LevelCell cell = LevelData::cellForCode(static_cast<int>(code), shift);
            // Rows are visited in rising order, so the last bubble found leaves the highest row
            // index here; without one it stays -1.
            if (cell.isBubble()) level.lowestRow = static_cast<int>(r);
            level.cells[r][k] = cell;
        }
    }

    // The order matters: a broken object is refused even if some of its digits were read as
    // bubbles, while a bare grid needs at least one bubble. A well-formed object passes even with
    // an empty field.
    if (text.empty())
        level.problem = "the file is missing or not in the level encoding";
    else if (doc.HasParseError() && looksLikeObject(text))
        level.problem = "the level text is cut short or garbled";
    else if ((doc.HasParseError() || !doc.IsObject()) && level.lowestRow < 0)
        level.problem = "it is neither a level object nor a grid with a bubble";
    const std::string clampNote =
        clampedShots ? " \"s\" is outside 0 to " + std::to_string(LevelData::MAX_SHOTS) + " (brought into it);" : "";
    // Only the log line depends on logMalformed; the problem text is set either way, so the quiet
    // callers reach the same verdict as parse.
    if (logMalformed && (badShots || clampedShots || badGrid || rowsIgnored || cellsIgnored || codesIgnored)) {
        ov::logLine(
            "Level %s is malformed:%s%s%s ignored %d line(s) past row %d, %d cell(s) past column %d, "
            "%d code(s) outside 0 to %d",
            fileName.c_str(), badShots ? " \"s\" is not an integer (no shot count);" : "", clampNote.c_str(),
            badGrid ? " \"e\" is not a string (empty field);" : "", rowsIgnored, MAX_ROWS - 1, cellsIgnored,
            MAX_COLS - 1, codesIgnored, LevelData::MAX_CODE);
    }
    return level;
}
}  // namespace

LevelData LevelData::parse(const std::string& text, int shift, const std::string& fileName) {
    return read(text, shift, fileName, true);
}

// Shift 0 will do here, because the shift changes only a bubble's kind and never whether a cell
// holds one.
std::string LevelData::problemOf(const std::string& text) { return read(text, 0, "", false).problem; }

std::string LevelData::loadProblem(int level) {
    const std::string text = DataManager::getInstance()->getLevelData(level);
    const std::string name = fileNameForLevel(level);
    // Quiet about parts it would ignore: the play screen reports those when it reads the level.
    std::string problem = read(text, 0, name, false).problem;
    if (!problem.empty()) ov::logLine("Level %s cannot be loaded: %s", name.c_str(), problem.c_str());
    return problem;
}

LevelData LevelData::readCurrentLevel() {
    DataManager* data = DataManager::getInstance();
    // Drawn once before the source is chosen, so a daily puzzle and a level file each use up one
    // random number and the whole field shares one shift.
    const int shift = drawColourShift();
    if (const GameWide& g = gameWide(); !g.dailyDate.empty()) {
        const std::string name = "daily " + g.dailyDate;
        LevelData level = parse(g.dailyLevelText, shift, name);
        if (!level.problem.empty()) ov::logLine("Level %s cannot be loaded: %s", name.c_str(), level.problem.c_str());
        return level;
    }
    const std::string text = data->getCurrentLevelData();
    const std::string name = fileNameForLevel(data->getCurrentLevel());
    LevelData level = parse(text, shift, name);
    if (!level.problem.empty()) ov::logLine("Level %s cannot be loaded: %s", name.c_str(), level.problem.c_str());
    return level;
}
