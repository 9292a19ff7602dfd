// SPDX-License-Identifier: MIT
#include "levels/LevelRecipe.h"

#include "levels/SplitMix.h"

#include <algorithm>
#include <cmath>

namespace levels {

namespace {

// The teaching order: the level that first shows each feature. The tips of the game open on levels 1
// (collection), 2 (swap), 15 (yellow stone), 20 (long press over a long opening scroll) and 44 (shield
// against skulls); the other specials are spread between them, one at a time.
struct IntroEntry {
    Feature feature;
    int level;
};
constexpr IntroEntry kIntros[] = {
    {Feature::Candy, 1},  {Feature::Swap, 2},          {Feature::Transparent, 5}, {Feature::Rubber, 8},
    {Feature::Leaf, 11},  {Feature::Stone, 15},        {Feature::Lightning, 18},  {Feature::LongScroll, 20},
    {Feature::Bomb, 24},  {Feature::Fire, 28},         {Feature::Super, 33},      {Feature::Colorful, 38},
    {Feature::Skull, 44}, {Feature::CrackedStone, 52},
};

// The feature that unlocks each special kind for the random pool.
Feature featureOf(Special kind) {
    switch (kind) {
    case Special::Transparent: return Feature::Transparent;
    case Special::Rubber: return Feature::Rubber;
    case Special::Stone1: return Feature::Stone;
    case Special::Stone2:
    case Special::Stone3: return Feature::CrackedStone;
    case Special::Lightning: return Feature::Lightning;
    case Special::Leaf: return Feature::Leaf;
    case Special::Super: return Feature::Super;
    case Special::Bomb: return Feature::Bomb;
    case Special::Fire: return Feature::Fire;
    case Special::Colorful: return Feature::Colorful;
    case Special::Skull: return Feature::Skull;
    }
    return Feature::None;
}

// Specials that do the player's work for them: the fewer, the harder the level.
bool isHelper(Special kind) {
    return kind == Special::Lightning || kind == Special::Bomb || kind == Special::Fire || kind == Special::Super;
}

int roundi(double v) { return static_cast<int>(std::lround(v)); }

// A draw in [0, 1) from the top 53 bits: the pack's curve is worked out in floating point, its levels are not.
double unitOf(SplitMix& rng) { return static_cast<double>(rng.draw53()) * (1.0 / 9007199254740992.0); }

// How many of one kind a generated (not teaching) level holds, growing with difficulty for obstacles and
// shrinking for helpers.
int countFor(Special kind, double d, SplitMix& rng) {
    const int jitter = rng.below(2);
    switch (kind) {
    case Special::Transparent: return 3 + roundi(6 * d) + jitter;
    case Special::Rubber: return 2 + roundi(6 * d) + jitter;
    case Special::Stone1: return 1 + roundi(3 * d);
    case Special::Stone2:
    case Special::Stone3: return 1 + roundi(1.5 * d);
    case Special::Leaf: return 2 + roundi(3 * d) + jitter;
    case Special::Colorful: return 2 + roundi(3 * d);
    case Special::Skull: return 2 + roundi(5 * d) + jitter;
    case Special::Lightning:
    case Special::Bomb:
    case Special::Fire: return 1;  // a second one next to the candies wins the level by itself
    case Special::Super: return 1;
    }
    return 0;
}

}  // namespace

Chance Chance::of(double p) {
    // p x 2^53 is exact (a power of two); a 53-bit draw d gives d / 2^53 < p exactly when d < ceil(p x 2^53).
    if (!(p > 0)) return Chance{0};
    if (p >= 1) return Chance{kOne};
    return Chance{static_cast<uint64_t>(std::ceil(std::ldexp(p, 53)))};
}

double Chance::value() const { return std::ldexp(static_cast<double>(below), -53); }

uint64_t seedForLevel(int level) {
    SplitMix mix(PACK_SEED ^ (static_cast<uint64_t>(level) * 0x9E3779B97F4A7C15ull));
    return mix.next();
}

Role roleForLevel(int level) {
    if (level % LEVELS_PER_PAGE == 0) return Role::Gate;  // the page's last level wins over the tenth-level rest
    if (level % REST_EVERY == 0) return Role::Rest;
    return Role::Normal;
}

Feature introForLevel(int level) {
    for (const IntroEntry& e : kIntros)
        if (e.level == level) return e.feature;
    return Feature::None;
}

int introLevel(Feature feature) {
    for (const IntroEntry& e : kIntros)
        if (e.feature == feature) return e.level;
    return 0;
}

double baseDifficulty(int level) {
    const double t = std::clamp((level - 1) / double(LEVEL_COUNT - 1), 0.0, 1.0);
    // Slightly faster at the start, where each new element already adds to the load.
    return std::pow(t, 0.9);
}

double targetWinRate(int level) {
    const double t = std::clamp((level - 1) / double(LEVEL_COUNT - 1), 0.0, 1.0);
    double w = 0.97 - 0.42 * t;
    if (roleForLevel(level) == Role::Rest) w += 0.08;
    if (roleForLevel(level) == Role::Gate) w -= 0.08;
    if (introForLevel(level) != Feature::None) w += 0.05;
    return std::clamp(w, 0.3, 0.98);
}

LevelRecipe recipeForLevel(int level) { return recipeForLevel(level, seedForLevel(level)); }

LevelRecipe recipeForLevel(int level, uint64_t seed) {
    LevelRecipe r;
    r.level = level;
    r.seed = seed;
    r.role = roleForLevel(level);
    r.intro = introForLevel(level);
    SplitMix rng(seed ^ 0x5EC1BE5ull);

    double d = baseDifficulty(level);
    if (r.role == Role::Rest) d -= 0.15;
    if (r.role == Role::Gate) d += 0.10;
    if (r.intro != Feature::None) d -= 0.08;  // a teaching level lets the new thing stand out
    d = std::clamp(d, 0.0, 1.0);
    r.difficulty = d;
    double density = 0.8, clump = 0.6, slack = 1.3;  // the curve's numbers, handed to the generator exactly below

    // Even the first levels are deep enough that the candies must be dug towards; the hardest stop short of a
    // wall so tall and dense that clearing it becomes a chore.
    r.rows = std::clamp(10 + roundi(8 * d) + rng.below(3) - 1, 5, 30);
    r.colours = 3 + (d >= 0.10) + (d >= 0.35) + (d >= 0.62) + (d >= 0.95);
    density = std::clamp(0.88 - 0.04 * d + (unitOf(rng) - 0.5) * 0.04, 0.6, 0.97);
    // With few colours a bubble already matches a neighbour by chance one time in three: a high clump chance
    // on top joins nearly the whole field into a few groups that one shot each brings down.
    clump = std::clamp(0.18 + 0.08 * d, 0.15, 0.7);
    r.candies = 5 + roundi(1 * d) + (r.role == Role::Gate ? 1 : 0);
    // Candies never sit in the rows facing the cannon (only teaching levels put them there): a level won by the
    // first shot or two teaches nothing.
    r.candyBand = d < 0.20 ? CandyBand::Middle : CandyBand::High;
    if (r.role == Role::Gate && r.candyBand != CandyBand::High)
        r.candyBand = r.candyBand == CandyBand::Low ? CandyBand::Middle : CandyBand::High;
    slack = 1.65 - 0.70 * d;

    // Outlines unlock as the player gets used to the field.
    std::vector<Shape> shapes{Shape::Rows};
    if (level >= 4) shapes.push_back(Shape::Wedge);
    if (level >= 7) shapes.push_back(Shape::Holes);
    if (level >= 12) shapes.push_back(Shape::Towers);
    if (level >= 16) shapes.push_back(Shape::Hanging);
    r.shape = shapes[static_cast<std::size_t>(rng.below(static_cast<int>(shapes.size())))];
    // The open outlines leave lanes to the candies, so on easy levels they hang a few rows deeper; a full block
    // on a hard level loses a few rows, or it takes a hundred shots to clear.
    if (r.shape == Shape::Rows)
        r.rows = std::max(5, r.rows - roundi(5 * d));
    else
        r.rows += roundi(2 * (1 - d));
    // In an open outline a cut high up drops a whole tower or cluster, candies and all, so there the candies
    // sit under the ceiling, where they must be burst out or freed bubble by bubble.
    if (r.shape != Shape::Rows) r.candyBand = CandyBand::High;

    // The random pool of specials: every kind whose teaching level has passed.
    std::vector<Special> pool;
    for (int k = 0; k < SPECIAL_COUNT; ++k) {
        const Special kind = static_cast<Special>(k);
        const int at = introLevel(featureOf(kind));
        if (at > 0 && at < level) pool.push_back(kind);
    }
    if (r.intro == Feature::None && !pool.empty()) {
        std::vector<Special> chosen;
        // The kinds met in the last two levels come back at once, so the lesson sticks.
        for (Special kind : pool) {
            const int at = introLevel(featureOf(kind));
            if (level - at <= 2) chosen.push_back(kind);
        }
        const int wanted = std::min<int>(static_cast<int>(pool.size()), 1 + roundi(2.5 * d) + rng.below(2));
        int guard = 0;
        while (static_cast<int>(chosen.size()) < wanted && guard++ < 64) {
            const Special kind = pool[static_cast<std::size_t>(rng.below(static_cast<int>(pool.size())))];
            // Helpers thin out as the levels get harder.
            if (isHelper(kind) && unitOf(rng) < d * 0.6) continue;
            if (std::find(chosen.begin(), chosen.end(), kind) == chosen.end()) chosen.push_back(kind);
        }
        std::sort(chosen.begin(), chosen.end());
        for (Special kind : chosen) r.specials.push_back({kind, countFor(kind, d, rng)});
    }

    // Teaching levels: a field built to show the new thing, on top of the curve's numbers.
    switch (r.intro) {
    case Feature::Candy:
        r.shape = Shape::Rows;
        r.rows = 8;
        r.colours = 3;
        density = 0.95;
        clump = 0.25;   // bigger groups than the curve's, but not one colour spanning the field
        r.candies = 3;  // the collection tip shows three candies
        r.candyBand = CandyBand::Middle;
        slack = 1.9;
        break;
    case Feature::Swap:
        r.shape = Shape::Rows;
        r.rows = 10;
        r.colours = 3;
        density = 0.95;
        r.candies = 3;
        r.candyBand = CandyBand::Middle;
        slack = 1.6;
        break;
    case Feature::Transparent:
        r.shape = Shape::Rows;
        r.rows = 8;
        r.candies = 3;
        density = 1.0;
        r.candyBand = CandyBand::Low;
        r.specials = {{Special::Transparent, 11}};
        break;
    case Feature::Rubber:
        r.shape = Shape::Hanging;
        r.rows = 12;
        r.candies = 4;
        r.specials = {{Special::Rubber, 9}};
        break;
    case Feature::Leaf:
        r.shape = Shape::Rows;
        r.rows = 10;
        r.candies = 3;
        r.candyBand = CandyBand::Middle;
        r.specials = {{Special::Leaf, 5}};
        break;
    case Feature::Stone:
        r.shape = Shape::Rows;
        r.rows = 10;
        r.candies = 5;
        r.candyBand = CandyBand::Low;
        r.specials = {{Special::Stone1, 1}};
        break;
    case Feature::Lightning:
        r.shape = Shape::Rows;
        r.rows = 11;
        r.candies = 5;
        r.candyBand = CandyBand::Low;
        r.specials = {{Special::Lightning, 2}};
        break;
    case Feature::LongScroll:
        // Tall enough that the opening scroll takes a few seconds, so holding a finger down to speed it up pays.
        r.shape = Shape::Holes;
        r.rows = 30;
        r.candies = 4;
        r.candyBand = CandyBand::Low;
        r.specials.clear();
        slack = std::max(slack, 1.5);
        break;
    case Feature::Bomb:
        r.shape = Shape::Rows;
        r.rows = 12;
        r.candies = 5;
        r.candyBand = CandyBand::Low;
        r.specials = {{Special::Bomb, 1}};
        break;
    case Feature::Fire:
        r.shape = Shape::Towers;
        r.rows = 13;
        r.candies = 4;
        r.candyBand = CandyBand::Middle;
        r.specials = {{Special::Fire, 1}};
        break;
    case Feature::Super:
        r.shape = Shape::Rows;
        r.rows = 12;
        r.candies = 5;
        r.candyBand = CandyBand::Middle;
        r.specials = {{Special::Super, 1}};
        break;
    case Feature::Colorful:
        r.shape = Shape::Hanging;
        r.rows = 13;
        r.candies = 4;
        r.specials = {{Special::Colorful, 6}};
        break;
    case Feature::Skull:
        r.shape = Shape::Rows;
        r.rows = 13;
        r.candies = 4;
        r.candyBand = CandyBand::Low;
        r.specials = {{Special::Skull, 4}};
        break;
    case Feature::CrackedStone:
        r.shape = Shape::Rows;
        r.specials = {{Special::Stone2, 2}, {Special::Stone3, 2}};
        break;
    case Feature::None: break;
    }
    r.density = Chance::of(density);
    r.clump = Chance::of(clump);
    r.shotSlackMillionths = static_cast<int>(std::lround(slack * 1000000));
    r.keepsInertKinds = true;  // the pack's colourful bubbles stay where they were built
    return r;
}

const char* roleName(Role role) {
    switch (role) {
    case Role::Normal: return "";
    case Role::Rest: return "rest";
    case Role::Gate: return "gate";
    }
    return "";
}

const char* shapeName(Shape shape) {
    switch (shape) {
    case Shape::Rows: return "rows";
    case Shape::Wedge: return "wedge";
    case Shape::Towers: return "towers";
    case Shape::Holes: return "holes";
    case Shape::Hanging: return "hanging";
    }
    return "?";
}

const char* bandName(CandyBand band) {
    switch (band) {
    case CandyBand::Low: return "low";
    case CandyBand::Middle: return "middle";
    case CandyBand::High: return "high";
    }
    return "?";
}

const char* featureName(Feature feature) {
    switch (feature) {
    case Feature::Candy: return "candy";
    case Feature::Swap: return "swap";
    case Feature::Transparent: return "transparent";
    case Feature::Rubber: return "rubber";
    case Feature::Leaf: return "leaf";
    case Feature::Stone: return "yellow stone";
    case Feature::Lightning: return "lightning";
    case Feature::LongScroll: return "long scroll";
    case Feature::Bomb: return "bomb";
    case Feature::Fire: return "fire";
    case Feature::Super: return "super";
    case Feature::Colorful: return "colourful";
    case Feature::Skull: return "skull";
    case Feature::CrackedStone: return "cracked stones";
    case Feature::None: return "";
    }
    return "";
}

const char* specialName(Special kind) {
    switch (kind) {
    case Special::Transparent: return "transparent";
    case Special::Rubber: return "rubber";
    case Special::Stone1: return "stone";
    case Special::Stone2: return "stone2";
    case Special::Stone3: return "stone3";
    case Special::Lightning: return "lightning";
    case Special::Leaf: return "leaf";
    case Special::Super: return "super";
    case Special::Bomb: return "bomb";
    case Special::Fire: return "fire";
    case Special::Colorful: return "colourful";
    case Special::Skull: return "skull";
    }
    return "?";
}

int specialCode(Special kind) {
    switch (kind) {
    case Special::Transparent: return 22;
    case Special::Rubber: return 23;
    case Special::Stone1: return 24;
    case Special::Lightning: return 25;
    case Special::Leaf: return 26;
    case Special::Super: return 27;
    case Special::Bomb: return 28;
    case Special::Fire: return 29;
    case Special::Colorful: return 30;
    case Special::Stone2: return 31;
    case Special::Stone3: return 32;
    case Special::Skull: return 0;
    }
    return 0;
}

}  // namespace levels
