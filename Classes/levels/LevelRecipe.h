// SPDX-License-Identifier: MIT
#pragma once
// The recipe of each packaged level: the difficulty curve, the teaching order and the seed it is built from.

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

/// Number of packaged levels (files 1.b to 210.b).
inline constexpr int LEVEL_COUNT = 210;
/// Levels on one map page; the last level of a page is a gate.
inline constexpr int LEVELS_PER_PAGE = 15;
/// Every tenth level is a rest level (unless it closes a page).
inline constexpr int REST_EVERY = 10;
/// The pack's base seed; every level's seed is derived from it and the level number.
inline constexpr uint64_t PACK_SEED = 0x0B7E11C0FFEEull;

/// Where a level sits on the curve.
enum class Role { Normal, Rest, Gate };

/// Overall outline of the field.
enum class Shape { Rows, Wedge, Towers, Holes, Hanging };

/// Which depth band of the field the candies are put into. Low rows face the cannon and are the easiest.
enum class CandyBand { Low, Middle, High };

/// Things the levels introduce one at a time, in teaching order.
enum class Feature {
    Candy,
    Swap,
    Transparent,
    Rubber,
    Leaf,
    Stone,
    Lightning,
    LongScroll,
    Bomb,
    Fire,
    Super,
    Colorful,
    Skull,
    CrackedStone,
    None,
};

/// Special bubbles a recipe may ask for (skulls are colour bubbles with a mark, the rest are cell codes 22 to 32).
enum class Special { Transparent, Rubber, Stone1, Stone2, Stone3, Lightning, Leaf, Super, Bomb, Fire, Colorful, Skull };

/// Number of Special values.
inline constexpr int SPECIAL_COUNT = 12;

/// How many of one special kind a level holds.
struct SpecialCount {
    Special kind;
    int count;
};

/// How often a random choice of the generator comes out yes: a 53-bit draw (SplitMix::draw53) below `below`.
/// Integers only, so every platform makes the same choice.
struct Chance {
    /// The draw limit that is always yes.
    static constexpr uint64_t kOne = uint64_t{1} << 53;
    uint64_t below = 0;
    /// n in a thousand (clamped to 0 to 1000), rounded down to the draw's 53 bits.
    static constexpr Chance perMille(int n) {
        return Chance{static_cast<uint64_t>(n < 0 ? 0 : (n > 1000 ? 1000 : n)) * kOne / 1000};
    }
    /// The chance that a draw scaled to [0, 1) falls below p, exactly: the pack's curve is worked out in doubles.
    static Chance of(double p);
    /// The chance as a share from 0 to 1, for reports.
    double value() const;
    /// True when a draw comes out yes.
    constexpr bool hits(uint64_t draw53) const { return draw53 < below; }
};

/// Everything a level is built from; two equal recipes give the same bytes.
struct LevelRecipe {
    int level = 1;      // as the player counts, 1 to 210 (file number)
    uint64_t seed = 0;  // drives every random choice of the build
    Role role = Role::Normal;
    Feature intro = Feature::None;  // the thing this level is built to show first
    double difficulty = 0;          // 0 easy to 1 hard, after the rest/gate/intro adjustments (reports only)
    Shape shape = Shape::Rows;
    int rows = 6;                            // height of the outline; the built field may end a row or two higher
    int colours = 3;                         // colour kinds in play, file codes 1 to colours
    Chance density = Chance::perMille(800);  // that one of the outline's cells gets a bubble
    Chance clump = Chance::perMille(600);    // that a bubble repeats a neighbour's colour: big groups are easier
    int candies = 1;
    CandyBand candyBand = CandyBand::Low;
    std::vector<SpecialCount> specials;
    int shotSlackMillionths = 1300000;  // shots given per million estimated shots needed
    // The packaged levels keep the kinds they were built with even where they do nothing (a colourful bubble
    // on the field); every new level leaves those out.
    bool keepsInertKinds = false;
};

/// The default seed of a level: the pack seed mixed with the level number.
uint64_t seedForLevel(int level);
/// The role of a level: gate at the end of each map page, rest every tenth level otherwise.
Role roleForLevel(int level);
/// The feature first shown by a level, or Feature::None.
Feature introForLevel(int level);
/// The first level that shows a feature (0 when no level does).
int introLevel(Feature feature);
/// The smooth base curve, 0 at level 1 to 1 at level 210, before the rest/gate adjustments.
double baseDifficulty(int level);
/// The recipe of a level (1 to 210) with an explicit seed.
LevelRecipe recipeForLevel(int level, uint64_t seed);
/// The recipe of a level with its default seed.
LevelRecipe recipeForLevel(int level);

/// The share of games a fair casual player should win: about 0.97 at level 1 down to about 0.55 at 210, higher
/// on rest and teaching levels, lower on gates.
double targetWinRate(int level);
/// Half the width of the band around the target that counts as on target.
inline constexpr double TARGET_BAND = 0.12;

/// Short names for the report.
const char* roleName(Role role);
/// Name of a shape.
const char* shapeName(Shape shape);
/// Name of a candy band.
const char* bandName(CandyBand band);
/// Name of a feature.
const char* featureName(Feature feature);
/// Name of a special kind.
const char* specialName(Special kind);
/// False for a kind that does nothing where it sits on the field: a colourful bubble only acts as a shot.
constexpr bool actsOnTheField(Special kind) { return kind != Special::Colorful; }
/// The cell code of a special kind (skulls have none of their own: 0).
int specialCode(Special kind);

}  // namespace levels
