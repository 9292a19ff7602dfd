// SPDX-License-Identifier: MIT
#pragma once
// Builds a level field from its recipe with integers only (the same bytes on every platform), and measures fields.

#include "levels/LevelRecipe.h"

#include "board/BoardModel.h"
#include "board/RowCol.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levels {

/// Rows and columns of the field: the game's.
inline constexpr int FIELD_ROWS = MAX_ROWS;
inline constexpr int FIELD_COLS = MAX_COLS;

/// Cell codes of a whole field, row 0 at the top; 0 = empty.
using Grid = std::array<std::array<int, FIELD_COLS>, FIELD_ROWS>;

/// The board model of a field of cell codes.
BoardModel modelOf(const Grid& g);

/// A built level: shots and field.
struct GeneratedLevel {
    int shots = 0;
    double need = 0;  // the estimate of the shots a fair player needs, before the recipe's slack (reports only)
    Grid grid{};
};

/// What a field holds, measured from its cell codes (the same numbers for generated and pinned levels).
struct LevelStats {
    int rows = 0;                 // lowest occupied row + 1
    int bubbles = 0;              // occupied cells
    int colours = 0;              // distinct colour groups (codes 1-21 by colour)
    int candies = 0;              // bubbles carrying a candy (codes 8-14)
    int skulls = 0;               // bubbles carrying a skull (codes 15-21)
    double density = 0;           // bubbles / (rows x 11)
    int floating = 0;             // bubbles linked neither to row 0 nor to a stone
    int helpers = 0;              // lightning, bomb, fire and super bubbles
    int helpersInReach = 0;       // of those, the ones the first shot can hit
    std::map<int, int> specials;  // special code (22-33) -> count
};

/// Builds the field of a recipe; the same recipe always gives the same level.
GeneratedLevel generateLevel(const LevelRecipe& recipe);
/// The decoded level text in the editor's exact format (rows 0 to the lowest occupied one).
std::string levelText(const GeneratedLevel& level);
/// The bytes of the level file: the text through the game's codec.
std::string levelFileBytes(const GeneratedLevel& level);
/// Measures a field.
LevelStats measure(const Grid& grid);
/// Cells of a field that the first shot can hit: the bubble a straight or once-bounced shot from the cannon
/// meets first, on the game's geometry (24-unit steps, hits under 50 units, walls at 30.5 and 671, transparent
/// bubbles passed through), with the cannon where it stands after the opening scroll.
std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> reachableCells(const Grid& grid);
/// The board model's neighbours of a cell (inside the field, in the game's order) as row-column pairs.
std::vector<std::pair<int, int>> neighbours(int row, int col);

/// A level file read back through the game's reader: shots (if any) and cell codes.
struct ParsedLevel {
    std::optional<int> shots;
    Grid grid{};
};
/// Decodes and parses a level file's bytes with the game's codec and reader; why says what is wrong when it
/// is not a usable level (empty, malformed, no shot count, no candy, floating bubbles, not the writer's format).
bool readLevelFile(const std::string& bytes, ParsedLevel& out, std::string& why);

/// A 64-bit FNV-1a hash of some bytes (fields and files are matched to their measurements by it).
uint64_t fnv1a(const std::string& bytes);
/// The hash of a field alone (its text with the shot count left out).
uint64_t fieldHash(const GeneratedLevel& level);

}  // namespace levels
