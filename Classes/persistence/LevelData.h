// SPDX-License-Identifier: MIT
#pragma once
// One level file read into shots and cell codes, and the level text the editor writes.

#include "board/BubbleType.h"
#include "board/RowCol.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// What one cell of a level file asks for.
struct LevelCell {
    int code = 0;            // the code in the file, 0 to 33 (0 = empty)
    BUBBLE_TYPE kind = B_0;  // the bubble to create, colour shift applied; B_0 for an empty cell
    bool candy = false;      // the bubble carries a candy
    bool skull = false;      // the bubble carries a skull mark

    /// True when the cell creates a bubble.
    bool isBubble() const { return code != 0; }
};

/// A level as the play layer builds it: the shot count (when the file gives one) and a 100 x 11 grid.
struct LevelData {
    /// Highest cell code a level file may hold.
    static constexpr int MAX_CODE = 33;
    /// Most shots a level file may give; a larger "s" is brought down to it (a smaller one up to 0).
    static constexpr int MAX_SHOTS = 9999;

    std::optional<int> shots;  // absent: the file gave no integer "s"
    std::array<std::array<LevelCell, MAX_COLS>, MAX_ROWS> cells{};
    int shift = 0;        // colour shift used, 0 to 5
    int lowestRow = -1;   // last row holding a bubble, -1 for none
    std::string problem;  // why this level cannot be played (no file, a text cut short, junk); "" when it can

    /// Reads the current level's file, drawing one colour shift for the whole field.
    static LevelData readCurrentLevel();
    /// Reads a decoded level text (JSON object or bare grid); what does not fit the field is ignored with one
    /// log line naming `fileName`. A text that cannot make a level also sets `problem`.
    static LevelData parse(const std::string& text, int shift, const std::string& fileName);
    /// Why a decoded level text cannot be played ("" when it can), by the same checks as parse; logs nothing.
    static std::string problemOf(const std::string& text);
    /// Why level L (0-based) cannot be played, logged once; "" when its file reads as a level. Draws nothing.
    static std::string loadProblem(int level);
    /// The colour shift of one load: (int)(lrand48 x 2^-31 x 10) mod 6, in single precision.
    static int drawColourShift();
    /// The bubble a cell code creates under a colour shift; codes outside 0 to 33 give an empty cell.
    static LevelCell cellForCode(int code, int shift);
    /// The code the editor writes for a bubble: candy first, then skull, then colour, else special kind + 14.
    static int codeForBubble(int kind, bool candy, bool skull);
    /// The exact level text the editor writes: {"s":N,"e":"row\nrow..."} with rows of 11 codes.
    static std::string formatText(int shots, const std::vector<std::array<int, MAX_COLS>>& rows);
    /// Name of level L's packaged file: "levelsout/%d.b" with L + 1.
    static std::string fileNameForLevel(int level);
};
