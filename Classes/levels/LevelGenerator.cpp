// SPDX-License-Identifier: MIT
#include "levels/LevelGenerator.h"

#include "levels/FieldWalk.h"
#include "levels/SplitMix.h"

#include "board/BoardModel.h"
#include "persistence/LevelData.h"
#include "persistence/StringUtil.h"

#include "core/Log.h"

#include <algorithm>
#include <functional>
#include <set>

namespace levels {

namespace {

// A wide integer for the scores with their jitter.
__extension__ using Wide = __int128;

// n / d to the nearest integer, halves up, for n >= 0 and d > 0.
int64_t roundHalfUp(int64_t n, int64_t d) { return (2 * n + d) / (2 * d); }

// How many columns in from each wall a wedge's side reaches on row r of R: 5 (R - r) / R to the nearest column,
// halves up, except that the tip's half column (R - r = R / 10) is left out, as the pack's wedges always were.
int wedgeSide(int R, int r) { return 10 * (R - r) == R ? 0 : static_cast<int>(roundHalfUp(5 * (R - r), R)); }

// The depth of a tower after the first: R x (0.6 + 0.4 x draw / 2^53), rounded down.
int towerDepth(int R, uint64_t draw53) {
    const uint64_t one = Chance::kOne;
    return static_cast<int>(static_cast<uint64_t>(R) * (3 * one + 2 * draw53) / (5 * one));
}

// What a cell code makes, as the game's level reader sees it (the colour shift changes colours, not kinds).
bool isCandyCode(int v) { return LevelData::cellForCode(v, 0).candy; }
bool isSkullCode(int v) { return LevelData::cellForCode(v, 0).skull; }
bool isColourCode(int v) {
    const LevelCell cell = LevelData::cellForCode(v, 0);
    return isColorType(cell.kind) && !cell.candy && !cell.skull;
}
bool isStoneCode(int v) { return isStoneType(LevelData::cellForCode(v, 0).kind); }
// Colour group of a colour, candy or skull code (1 to 7, the code's place in its run of seven), 0 for the rest.
int colourOf(int v) {
    if (isColourCode(v)) return v;
    if (isCandyCode(v)) return v - 7;
    if (isSkullCode(v)) return v - 14;
    return 0;
}

// The field as the board model sees it: each code a bubble of the kind the game's level reader makes of it.
int lowestOccupied(const Grid& g) { return modelOf(g).lowestOccupiedRow(); }

// Cells linked to row 0 or to a stone through occupied cells, as the game's linked-to-top marking sees them.
std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> linkedCells(const Grid& g) {
    BoardModel::Marks unlinked;
    modelOf(g).markUnlinked(unlinked);
    std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> linked{};
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) linked[r][c] = !unlinked[r][c];
    return linked;
}

// The cells a fire bubble at (R, C) burns, from its own row upward (the game's zig-zag band).
std::vector<RowCol> fireBand(int R, int C) { return BoardModel::fireCells(RowCol(R, C), 0); }

// Outline tags: which cells the shape covers, and which must be filled whatever the density.
enum Tag : unsigned char { Outside = 0, Body = 1, Stalk = 2, Blob = 3 };
using Tags = std::array<std::array<unsigned char, FIELD_COLS>, FIELD_ROWS>;

// True when the outline's cells connect row 0 to its last row R - 1: the board model's linked-to-top marking over
// the outline as if every covered cell held a bubble.
bool reachesDepth(const Tags& t, int R) {
    if (R <= 1) return true;
    BoardModel covered;
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c)
            if (t[r][c] != Outside) covered.place(r, c, BoardModel::bubble(B_1));
    BoardModel::Marks unlinked;
    covered.markUnlinked(unlinked, {});
    for (int c = 0; c < FIELD_COLS; ++c)
        if (covered.occupied(R - 1, c) && !unlinked[R - 1][c]) return true;
    return false;
}

Tags outline(const LevelRecipe& rc, SplitMix& rng) {
    Tags t{};
    const int R = std::clamp(rc.rows, 1, FIELD_ROWS - 10);
    auto set = [&](int r, int c, unsigned char v) {
        if (BoardModel::inField(r, c) && r < R) t[r][c] = v;
    };
    switch (rc.shape) {
    case Shape::Rows:
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) set(r, c, Body);
        break;
    case Shape::Wedge: {
        const bool sides = rng.below(2) == 1;
        for (int r = 0; r < R; ++r) {
            // The share of the outline's depth still to go, f = (R - r) / R: the sides reach 5f columns in, the
            // point spreads 5.5f + 0.6 columns either side of the middle, each to the nearest column.
            const int side = wedgeSide(R, r), half = static_cast<int>(roundHalfUp(55 * (R - r) + 6 * R, 10 * R));
            for (int c = 0; c < FIELD_COLS; ++c) {
                const bool in = sides ? (r < 2 || c <= side || c >= 10 - side) : std::abs(c - 5) <= half;
                if (in) set(r, c, Body);
            }
        }
        break;
    }
    case Shape::Towers: {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) set(r, c, Body);
        const int towers = 2 + rng.below(2);
        const int span = FIELD_COLS / towers;
        for (int k = 0; k < towers; ++k) {
            const int width = 2 + rng.below(2);
            const int left = std::clamp(k * span + rng.below(std::max(1, span - width + 1)), 0, FIELD_COLS - width);
            // The first tower reaches the outline's depth, the others 60 to 100 per cent of it.
            const int depth = k == 0 ? R : std::max(3, towerDepth(R, rng.draw53()));
            for (int r = 2; r < depth; ++r)
                for (int c = left; c < left + width; ++c) set(r, c, Body);
        }
        break;
    }
    case Shape::Holes: {
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) set(r, c, Body);
        const int holes = 2 + R / 4;
        for (int h = 0; h < holes && R > 3; ++h) {
            const int hr = 2 + rng.below(R - 2), hc = rng.below(FIELD_COLS), rad = 1 + rng.below(2) * (R > 8);
            const Tags before = t;
            for (int r = hr - rad; r <= hr + rad; ++r)
                for (int c = hc - rad; c <= hc + rad; ++c)
                    if (BoardModel::inField(r, c) && r >= 2 && r < R && BoardModel::hexDistance(r, c, hr, hc) <= rad)
                        t[r][c] = Outside;
            if (!reachesDepth(t, R)) t = before;  // a hole may not cut the field in two
        }
        break;
    }
    case Shape::Hanging: {
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) set(r, c, Body);
        const int clusters = 2 + rng.below(2);
        const int span = FIELD_COLS / clusters;
        for (int k = 0; k < clusters; ++k) {
            const int col = std::clamp(k * span + span / 2 + rng.below(2) - (k > 0), 1, FIELD_COLS - 2);
            // Clusters reach down to the outline's depth: a longer stalk and a bigger cluster on tall fields.
            const int rad = std::clamp((R - 4) / 4, 1, 3);
            const int stalk = std::max(2, R - 2 - (2 * rad + 1) - rng.below(std::max(1, R / 4)));
            for (int r = 2; r < 2 + stalk; ++r) set(r, col, Stalk);
            const int cr = 2 + stalk + rad;
            for (int r = cr - rad; r <= cr + rad; ++r)
                for (int c = col - rad - 1; c <= col + rad + 1; ++c)
                    if (BoardModel::inField(r, c) && BoardModel::hexDistance(r, c, cr, col) <= rad &&
                        t[r][c] == Outside)
                        set(r, c, Blob);
        }
        break;
    }
    }
    return t;
}

struct Picked {
    int r, c;
};

// A cell's score in whole units of 1 / `scale`, so that every score is an integer.
struct Score {
    std::function<int(int, int)> of;
    int scale = 1;
};
Score flat() {
    return {[](int, int) { return 0; }, 1};
}

// Takes up to `count` cells from `cands`, best score first (ties broken by a seeded jitter under half a point);
// with `spread` a cell must sit at least two columns from those already taken, as long as that is possible.
std::vector<Picked> pick(const std::vector<Picked>& cands, int count, bool spread, SplitMix& rng, const Score& score) {
    // score / scale + draw / 2^54, in units of 1 / (scale x 2^54).
    std::vector<std::pair<Wide, Picked>> scored;
    scored.reserve(cands.size());
    for (const Picked& p : cands) {
        const Wide points = static_cast<Wide>(score.of(p.r, p.c)) * (Wide{1} << 54);
        scored.push_back({points + static_cast<Wide>(rng.draw53()) * score.scale, p});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Picked> out;
    std::vector<bool> used(scored.size(), false);
    for (int pass = spread ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i < scored.size() && static_cast<int>(out.size()) < count; ++i) {
            if (used[i]) continue;
            const Picked& p = scored[i].second;
            if (pass == 0) {
                bool near = false;
                for (const Picked& q : out) near = near || (std::abs(q.c - p.c) < 2 && std::abs(q.r - p.r) < 3);
                if (near) continue;
            }
            used[i] = true;
            out.push_back(p);
        }
    }
    return out;
}

// Estimated bubbles one shot removes (burst and dropped) with a given number of colours, in tenths.
int clearedPerShotTenths(int colours) {
    static constexpr int kRate[] = {60, 60, 60, 55, 48, 42, 37, 33};
    return kRate[std::clamp(colours, 0, 7)];
}

}  // namespace

BoardModel modelOf(const Grid& g) {
    BoardModel model;
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c)
            if (const int v = g[r][c]; v != 0) {
                const LevelCell cell = LevelData::cellForCode(v, 0);
                model.place(r, c, BoardModel::bubble(cell.kind, cell.candy));
            }
    return model;
}

std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> reachableCells(const Grid& g) {
    std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> hit{};
    const BoardModel model = modelOf(g);
    for (int a = 1; a < AIM_STEPS; ++a)
        if (const AimWalk w = walkAim(model, a); w.hitRow >= 0) hit[w.hitRow][w.hitCol] = true;
    return hit;
}

std::vector<std::pair<int, int>> neighbours(int row, int col) {
    std::vector<std::pair<int, int>> out;
    for (const RowCol& n : BoardModel::neighbours(RowCol(row, col))) out.emplace_back(n.row, n.col);
    return out;
}

GeneratedLevel generateLevel(const LevelRecipe& rc) {
    SplitMix rng(rc.seed);
    GeneratedLevel out;
    Grid& g = out.grid;
    const int colours = std::clamp(rc.colours, 1, 7);

    // 1. Outline and fill.
    const Tags tags = outline(rc, rng);
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) {
            if (tags[r][c] == Outside) continue;
            const bool forced = r == 0 || tags[r][c] == Stalk;
            if (forced || rc.density.hits(rng.draw53())) g[r][c] = 1;
        }
    // 2. Nothing may float: a bubble cut off by the thinning gets a bubble above it (inside the outline), so the
    // outline keeps its depth; what still hangs from nothing after that is taken out.
    for (int pass = 0; pass < 4 * FIELD_ROWS; ++pass) {
        const auto linked = linkedCells(g);
        bool changed = false;
        for (int r = 1; r < FIELD_ROWS && !changed; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) {
                if (!g[r][c] || linked[r][c]) continue;
                std::vector<std::pair<int, int>> up;
                for (auto [nr, nc] : neighbours(r, c))
                    if (nr == r - 1 && tags[nr][nc] != Outside && !g[nr][nc]) up.emplace_back(nr, nc);
                if (up.empty()) continue;
                const auto [ur, uc] = up[static_cast<std::size_t>(rng.below(static_cast<int>(up.size())))];
                g[ur][uc] = 1;
                changed = true;
            }
        if (!changed) break;
    }
    {
        const auto linked = linkedCells(g);
        for (int r = 0; r < FIELD_ROWS; ++r)
            for (int c = 0; c < FIELD_COLS; ++c)
                if (!linked[r][c]) g[r][c] = 0;
    }
    // 3. Colours: each bubble repeats an already coloured neighbour's colour with the clump chance.
    std::vector<int> stalkColour(FIELD_COLS, 0);
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) {
            if (!g[r][c]) continue;
            if (tags[r][c] == Stalk) {
                // A stalk is one colour group, so one match drops everything hanging from it.
                if (!stalkColour[c]) stalkColour[c] = 1 + rng.below(colours);
                g[r][c] = stalkColour[c];
                continue;
            }
            std::vector<int> seen;
            for (auto [nr, nc] : neighbours(r, c))
                if ((nr < r || (nr == r && nc < c)) && g[nr][nc] > 0 && tags[nr][nc] != Stalk)
                    seen.push_back(g[nr][nc]);
            const uint64_t u = rng.draw53();
            if (!seen.empty() && rc.clump.hits(u))
                g[r][c] = seen[static_cast<std::size_t>(rng.below(static_cast<int>(seen.size())))];
            else
                g[r][c] = 1 + rng.below(colours);
        }
    // Every colour of the recipe is in play, even on a small field.
    {
        std::set<int> present;
        std::vector<Picked> cells;
        for (int r = 0; r < FIELD_ROWS; ++r)
            for (int c = 0; c < FIELD_COLS; ++c)
                if (g[r][c]) {
                    present.insert(g[r][c]);
                    if (tags[r][c] != Stalk) cells.push_back({r, c});
                }
        for (int k = 1; k <= colours && !cells.empty(); ++k)
            if (!present.count(k)) {
                const Picked p = cells[static_cast<std::size_t>(rng.below(static_cast<int>(cells.size())))];
                g[p.r][p.c] = k;
            }
    }

    int low = lowestOccupied(g);
    if (low < 0) {  // cannot happen (row 0 is always filled), but a level must never be empty
        g[0][5] = 1;
        low = 0;
    }
    auto exposedBelow = [&](int r, int c) {
        if (r == low) return true;
        for (auto [nr, nc] : neighbours(r, c))
            if (nr == r + 1 && g[nr][nc] == 0) return true;
        return false;
    };
    auto freeColourCells = [&](const std::function<bool(int, int)>& where) {
        std::vector<Picked> v;
        for (int r = 0; r <= low; ++r)
            for (int c = 0; c < FIELD_COLS; ++c)
                if (isColourCode(g[r][c]) && where(r, c)) v.push_back({r, c});
        return v;
    };

    // 4. Teaching set-ups that fix cells before the candies are placed.
    int focusRow = low, focusCol = 5;  // the cell the lesson turns around
    if (rc.intro == Feature::Stone) {
        // The yellow-stone tip points at column 2 of the lowest row: the stone is there.
        g[low][2] = 24;
        focusRow = low;
        focusCol = 2;
    }
    if (rc.intro == Feature::Fire) {
        // The fire sits under the deepest tower, the candies straight above it.
        for (int c = 0; c < FIELD_COLS; ++c)
            if (g[low][c]) {
                focusCol = c;
                break;
            }
        g[low][focusCol] = 29;
    }
    if (rc.intro == Feature::Bomb) {
        focusRow = low;
        focusCol = 5;
        g[low][5] = 28;
    }
    if (rc.intro == Feature::Super) {
        focusRow = low;
        focusCol = 5;
        g[low][5] = 27;
    }
    if (rc.intro == Feature::Transparent) {
        // A screen of transparent bubbles across the lowest row; the candies wait right behind it.
        for (int c = 0; c < FIELD_COLS; ++c)
            if (g[low][c]) g[low][c] = 22;
    }

    // 5. Candies.
    const bool hangingLesson =
        (rc.intro == Feature::Rubber || rc.intro == Feature::Colorful) && rc.shape == Shape::Hanging;
    int bandTop = 0, bandBottom = low;
    switch (rc.candyBand) {
    case CandyBand::Low: bandTop = std::max(0, low - std::max(1, (low + 1) / 4)); break;
    case CandyBand::Middle:
        bandTop = low * 35 / 100;
        bandBottom = std::max(bandTop, low * 7 / 10);
        break;
    case CandyBand::High: bandBottom = std::max(1, low * 35 / 100); break;
    }
    // Never in a corner of the ceiling row: a candy there can only burst, never drop, and the pocket under it
    // against the wall may be sealed off for the whole game.
    std::function<bool(int, int)> candyWhere = [&](int r, int c) {
        return r >= bandTop && r <= bandBottom && !(r == 0 && (c == 0 || c == FIELD_COLS - 1));
    };
    Score candyScore = flat();
    bool candySpread = true;
    switch (rc.intro) {
    case Feature::Transparent: candyWhere = [&](int r, int) { return r == low - 1 || r == low - 2; }; break;
    case Feature::Stone:
    case Feature::Bomb:
        candyWhere = [&](int r, int) { return r >= low - 3; };
        candyScore.of = [&](int r, int c) { return -BoardModel::hexDistance(r, c, focusRow, focusCol); };
        candySpread = false;
        break;
    case Feature::Lightning: candyWhere = [&](int r, int) { return r == low; }; break;
    case Feature::Fire:
        candyWhere = [&](int r, int c) {
            if (r >= low) return false;
            for (const RowCol& b : fireBand(low, focusCol))
                if (b.row == r && b.col == c) return true;
            return false;
        };
        candyScore.of = [&](int r, int) { return r; };  // low in the tower, where the flame starts
        break;
    default:
        if (hangingLesson) candyWhere = [&](int r, int c) { return tags[r][c] == Blob && r <= low; };
        break;
    }
    std::vector<Picked> candyCells = pick(freeColourCells(candyWhere), rc.candies, candySpread, rng, candyScore);
    if (candyCells.empty())  // the band was empty: anywhere will do, a level always holds a candy
        candyCells = pick(freeColourCells([](int, int) { return true; }), std::max(1, rc.candies), true, rng,
                          Score{[](int r, int) { return r; }, 1});
    for (const Picked& p : candyCells) g[p.r][p.c] += 7;
    if (rc.intro == Feature::Lightning || rc.intro == Feature::Bomb || rc.intro == Feature::Fire ||
        rc.intro == Feature::Super) {
        // The helper's lesson wins most of the level in one shot; two more candies under the ceiling leave
        // some digging to do afterwards.
        const int top = std::max(1, low * 35 / 100);
        for (const Picked& p : pick(freeColourCells([&](int r, int c) {
                                        return r <= top && !(r == 0 && (c == 0 || c == FIELD_COLS - 1));
                                    }),
                                    2, true, rng, flat()))
            g[p.r][p.c] += 7;
    }

    if (rc.intro == Feature::Swap || rc.intro == Feature::Super) {
        // All candies in one colour group (colour 1); for the swap lesson colour 1 appears only around them,
        // so the waiting bubble is often the one worth shooting.
        for (int r = 0; r <= low; ++r)
            for (int c = 0; c < FIELD_COLS; ++c) {
                if (isCandyCode(g[r][c]))
                    g[r][c] = 8;
                else if (rc.intro == Feature::Swap && g[r][c] == 1)
                    g[r][c] = 2 + rng.below(std::max(1, colours - 1));
            }
        if (rc.intro == Feature::Swap)
            for (const Picked& p : candyCells)
                for (auto [nr, nc] : neighbours(p.r, p.c))
                    if (isColourCode(g[nr][nc]) && Chance::perMille(600).hits(rng.draw53())) g[nr][nc] = 1;
    }

    // 6. Specials.
    auto candiesWithin = [&](int r, int c, int reach) {
        int n = 0;
        for (int rr = std::max(0, r - reach); rr <= std::min(low, r + reach); ++rr)
            for (int cc = 0; cc < FIELD_COLS; ++cc)
                if (isCandyCode(g[rr][cc]) && BoardModel::hexDistance(r, c, rr, cc) <= reach) ++n;
        return n;
    };
    for (const SpecialCount& sc : rc.specials) {
        const Special kind = sc.kind;
        // A bubble that does nothing where it sits is only kept by the packaged levels built with it.
        if (!actsOnTheField(kind) && !rc.keepsInertKinds) continue;
        const int code = specialCode(kind);
        int already = 0;
        for (int r = 0; r <= low; ++r)
            for (int c = 0; c < FIELD_COLS; ++c)
                if (code != 0 && g[r][c] == code) ++already;
        const int want = sc.count - already;
        if (want <= 0) continue;
        // Helpers and stones want to be hit: they go where the first shot can reach them when they can.
        std::array<std::array<bool, FIELD_COLS>, FIELD_ROWS> reach{};
        const bool wantsReach = kind == Special::Lightning || kind == Special::Bomb || kind == Special::Fire ||
                                kind == Special::Super || kind == Special::Stone1 || kind == Special::Stone2 ||
                                kind == Special::Stone3;
        if (wantsReach) reach = reachableCells(g);
        auto exposed = [&](int r, int c) { return wantsReach ? reach[r][c] : exposedBelow(r, c); };
        std::function<bool(int, int)> where = [](int r, int) { return r > 0; };
        Score score = flat();
        bool spread = true;
        switch (kind) {
        case Special::Transparent:
            // Two points for an exposed cell, and a share of a point for the depth: r / (low + 1).
            score = Score{[&](int r, int c) { return (exposed(r, c) ? 2 * (low + 1) : 0) + r; }, low + 1};
            break;
        case Special::Rubber:
        case Special::Colorful:
            if (hangingLesson) {
                where = [&](int r, int c) { return tags[r][c] == Blob; };
                spread = false;
            }
            break;
        case Special::Stone1:
        case Special::Stone2:
        case Special::Stone3: score.of = [&](int r, int c) { return exposed(r, c) ? 1 : 0; }; break;
        case Special::Lightning:
            score.of = [&](int r, int c) {
                int n = 0;
                for (int cc = 0; cc < FIELD_COLS; ++cc) n += isCandyCode(g[r][cc]);
                return (exposed(r, c) ? 3 : 0) + 2 * n;
            };
            break;
        case Special::Leaf:
            score = Score{[&](int r, int c) { return 3 * candiesWithin(r, c, 1); }, 2};  // one and a half a candy
            if (rc.intro == Feature::Leaf) spread = false;
            break;
        case Special::Super: score.of = [&](int r, int c) { return exposed(r, c) ? 3 : 0; }; break;
        case Special::Bomb:
            score.of = [&](int r, int c) { return (exposed(r, c) ? 3 : 0) + 2 * candiesWithin(r, c, 2); };
            break;
        case Special::Fire:
            score.of = [&](int r, int c) {
                int n = 0;
                for (const RowCol& b : fireBand(r, c)) n += isCandyCode(g[b.row][b.col]);
                return (exposed(r, c) ? 3 : 0) + 2 * n;
            };
            break;
        case Special::Skull:
            where = [&](int r, int) { return r > 0 && r >= low / 3; };
            score.of = [&](int r, int c) { return exposed(r, c) ? (rc.intro == Feature::Skull ? 3 : 1) : 0; };
            break;
        }
        for (const Picked& p : pick(freeColourCells(where), want, spread, rng, score))
            g[p.r][p.c] = kind == Special::Skull ? g[p.r][p.c] + 14 : code;
    }

    // 7. Shots: the bubbles between the shallowest candy and the cannon, at the rate the colours allow,
    // give the shots a fair player needs; the recipe's slack turns that into the shots given.
    const LevelStats st = measure(g);
    int topCandy = low;
    for (int r = 0; r <= low && topCandy == low; ++r)
        for (int c = 0; c < FIELD_COLS; ++c)
            if (isCandyCode(g[r][c])) {
                topCandy = r;
                break;
            }
    int work = 0, obstacles = 0, helpers = 0;
    for (int r = topCandy; r <= low; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) {
            const int v = g[r][c];
            if (v) ++work;
            if (v == 23 || isStoneCode(v) || isSkullCode(v) || v == 30) ++obstacles;
            if (v == 25 || v == 27 || v == 28 || v == 29) ++helpers;
        }
    // need = work / rate + 0.4 x obstacles - 1.5 x helpers, at least 1.5 x candies + 3, counted in units of
    // 1 / (10 x rate in tenths); the shots given are need x slack to the nearest shot, plus two.
    const int64_t rate = clearedPerShotTenths(st.colours), unit = 10 * rate;
    const int64_t need = std::max<int64_t>(100 * work + 4 * obstacles * rate - 15 * helpers * rate,
                                           (15 * int64_t{st.candies} + 30) * rate);
    out.need = static_cast<double>(need) / static_cast<double>(unit);
    const int64_t given = roundHalfUp(need * rc.shotSlackMillionths, unit * 1000000);
    out.shots = static_cast<int>(std::clamp<int64_t>(given + 2, 8, 75));
    return out;
}

std::string levelText(const GeneratedLevel& level) {
    const int low = lowestOccupied(level.grid);
    std::vector<std::array<int, MAX_COLS>> rows;
    for (int r = 0; r <= low; ++r) {
        std::array<int, MAX_COLS> row{};
        for (int c = 0; c < FIELD_COLS; ++c) row[static_cast<std::size_t>(c)] = level.grid[r][c];
        rows.push_back(row);
    }
    return LevelData::formatText(level.shots, rows);
}

std::string levelFileBytes(const GeneratedLevel& level) { return StringUtil::encodeData(levelText(level).c_str()); }

LevelStats measure(const Grid& g) {
    LevelStats s;
    const int low = lowestOccupied(g);
    s.rows = low + 1;
    std::set<int> colours;
    for (int r = 0; r <= low; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) {
            const int v = g[r][c];
            if (!v) continue;
            ++s.bubbles;
            if (colourOf(v)) colours.insert(colourOf(v));
            if (isCandyCode(v)) ++s.candies;
            if (isSkullCode(v)) ++s.skulls;
            if (v >= 22) ++s.specials[v];
        }
    s.colours = static_cast<int>(colours.size());
    s.density = s.rows > 0 ? double(s.bubbles) / (s.rows * FIELD_COLS) : 0.0;
    const auto linked = linkedCells(g);
    const auto reach = reachableCells(g);
    for (int r = 0; r <= low; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) {
            if (g[r][c] && !linked[r][c]) ++s.floating;
            const int v = g[r][c];
            if (v == 25 || v == 27 || v == 28 || v == 29) {
                ++s.helpers;
                s.helpersInReach += reach[r][c];
            }
        }
    return s;
}

bool readLevelFile(const std::string& bytes, ParsedLevel& out, std::string& why) {
    out = ParsedLevel{};
    const std::string text = StringUtil::decodeData(bytes);
    if (text.empty()) {
        why = "does not decode with the game's codec";
        return false;
    }
    std::string logged;
    ov::LogSink previous = ov::setLogSink([&](const std::string& line) { logged += line; });
    const LevelData data = LevelData::parse(text, 0, "level");
    ov::setLogSink(previous);
    if (!logged.empty()) {
        why = "malformed: " + logged;
        return false;
    }
    out.shots = data.shots;
    for (int r = 0; r < FIELD_ROWS; ++r)
        for (int c = 0; c < FIELD_COLS; ++c) out.grid[r][c] = data.cells[r][c].code;
    if (!data.shots || *data.shots <= 0) {
        why = "no positive shot count";
        return false;
    }
    if (measure(out.grid).candies == 0) {
        why = "holds no candy, so the first shot would win it";
        return false;
    }
    return true;
}

uint64_t fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char ch : bytes) {
        h ^= ch;
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t fieldHash(const GeneratedLevel& level) {
    GeneratedLevel bare = level;
    bare.shots = 0;
    return fnv1a(levelText(bare));
}

}  // namespace levels
