// SPDX-License-Identifier: MIT
#include "levels/DailyPuzzle.h"

#include "levels/SplitMix.h"

#include "base/GameWide.h"
#include "persistence/PastedLevel.h"
#include "persistence/StringUtil.h"

#include <algorithm>
#include <vector>

namespace levels {

namespace {

// The most shots a generated level gives.
constexpr int kMostShots = 75;

// n x d / 1000 to the nearest whole number, halves up (n, d >= 0).
int ofPerMille(int n, int d) { return (n * d + 500) / 1000; }

// How many of one kind a daily field holds at difficulty d (per mille): obstacles grow with it, helpers stay one.
int countFor(Special kind, int d, SplitMix& rng) {
    const int jitter = rng.below(2);
    switch (kind) {
    case Special::Transparent: return 3 + ofPerMille(6, d) + jitter;
    case Special::Rubber: return 2 + ofPerMille(6, d) + jitter;
    case Special::Stone1: return 1 + ofPerMille(3, d);
    case Special::Stone2:
    case Special::Stone3: return 1 + ofPerMille(3, d) / 2;
    case Special::Leaf: return 2 + ofPerMille(3, d) + jitter;
    case Special::Skull: return 2 + ofPerMille(5, d) + jitter;
    case Special::Lightning:
    case Special::Bomb:
    case Special::Fire:
    case Special::Super: return 1;
    case Special::Colorful: return 0;  // never on a daily field
    }
    return 0;
}

bool isHelper(Special kind) {
    return kind == Special::Lightning || kind == Special::Bomb || kind == Special::Fire || kind == Special::Super;
}

}  // namespace

LevelRecipe dailyRecipe(const CalendarDate& date, int attempt) {
    const uint64_t day = static_cast<uint64_t>(date.dayNumber());
    SplitMix rng(DAILY_SEED ^ (day * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(attempt) * 0xD1B54A32D192ED03ull));
    LevelRecipe r;
    r.level = 0;
    r.seed = rng.next();
    const int d = 150 + 100 * date.weekday();  // per mille: Monday 0.15 to Sunday 0.75
    r.difficulty = d / 1000.0;
    r.rows = std::clamp(10 + ofPerMille(8, d) + rng.below(3) - 1, 5, 20);
    r.colours = 3 + (d >= 100) + (d >= 350) + (d >= 620);
    r.density = Chance::perMille(880 - 40 * d / 1000 + rng.below(41) - 20);
    r.clump = Chance::perMille(180 + 80 * d / 1000);
    r.candies = 5 + (d >= 500);
    r.candyBand = d < 200 ? CandyBand::Middle : CandyBand::High;
    r.shotSlackMillionths = 1650000 - 700 * d;
    static constexpr Shape kShapes[] = {Shape::Rows, Shape::Wedge, Shape::Holes, Shape::Towers, Shape::Hanging};
    r.shape = kShapes[rng.below(5)];
    if (r.shape == Shape::Rows)
        r.rows = std::max(5, r.rows - ofPerMille(5, d));
    else
        r.rows += ofPerMille(2, 1000 - d);
    if (r.shape != Shape::Rows) r.candyBand = CandyBand::High;

    // Specials from every kind that acts where it sits, helpers fewer on the harder days.
    std::vector<Special> pool;
    for (int k = 0; k < SPECIAL_COUNT; ++k)
        if (actsOnTheField(static_cast<Special>(k))) pool.push_back(static_cast<Special>(k));
    const int wanted = 1 + ofPerMille(5, d) / 2 + rng.below(2);
    std::vector<Special> chosen;
    for (int guard = 0; static_cast<int>(chosen.size()) < wanted && guard < 64; ++guard) {
        const Special kind = pool[static_cast<std::size_t>(rng.below(static_cast<int>(pool.size())))];
        if (isHelper(kind) && Chance::perMille(d * 6 / 10).hits(rng.draw53())) continue;
        if (std::find(chosen.begin(), chosen.end(), kind) == chosen.end()) chosen.push_back(kind);
    }
    std::sort(chosen.begin(), chosen.end());
    for (Special kind : chosen) r.specials.push_back({kind, countFor(kind, d, rng)});
    return r;
}

DailyPuzzle dailyPuzzle(const CalendarDate& date) {
    DailyPuzzle p;
    p.date = date;
    for (int attempt = 0; attempt < DAILY_TRIES; ++attempt) {
        p.tries = attempt + 1;
        p.recipe = dailyRecipe(date, attempt);
        p.level = generateLevel(p.recipe);
        p.drawSeed = static_cast<long>(SplitMix(p.recipe.seed ^ DAILY_SEED).next() & 0x7FFFFFFFull);
        p.check = playOnBoard(p.level.grid, p.level.shots, static_cast<uint64_t>(p.drawSeed));
        if (p.check.won) break;
    }
    if (!p.check.won) {
        // The last resort: the first field with the most shots a level may have.
        p.recipe = dailyRecipe(date, 0);
        p.level = generateLevel(p.recipe);
        p.level.shots = kMostShots;
        p.drawSeed = static_cast<long>(SplitMix(p.recipe.seed ^ DAILY_SEED).next() & 0x7FFFFFFFull);
        p.check = playOnBoard(p.level.grid, p.level.shots, static_cast<uint64_t>(p.drawSeed));
    }
    p.bytes = levelFileBytes(p.level);
    return p;
}

void beginDailyPlay(const DailyPuzzle& puzzle) {
    PastedLevel::end();  // a daily puzzle in place of a level opened from a code
    GameWide& g = gameWide();
    g.dailyDate = puzzle.date.text();
    g.dailyLevelText = StringUtil::decodeData(puzzle.bytes);
    g.dailyDrawSeed = puzzle.drawSeed;
}

void endDailyPlay() {
    GameWide& g = gameWide();
    g.dailyDate.clear();
    g.dailyLevelText.clear();
    g.dailyDrawSeed = 0;
}

std::optional<CalendarDate> dailyInPlay() { return CalendarDate::parse(gameWide().dailyDate); }

uint64_t dailyDigest(const DailyPuzzle& puzzle) { return fnv1a(puzzle.bytes + "\n" + std::to_string(puzzle.drawSeed)); }

}  // namespace levels
