// SPDX-License-Identifier: MIT
#include "LevelReport.h"

#include "Plot.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace levels {

namespace {

std::string fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

const char* codeName(int code) {
    switch (code) {
    case 22: return "transparent";
    case 23: return "rubber";
    case 24: return "stone";
    case 25: return "lightning";
    case 26: return "leaf";
    case 27: return "super";
    case 28: return "bomb";
    case 29: return "fire";
    case 30: return "colourful";
    case 31: return "stone2";
    case 32: return "stone3";
    case 33: return "candy-kind";
    }
    return "?";
}

std::string specialsText(const LevelStats& s) {
    std::string out;
    for (const auto& [code, n] : s.specials) {
        if (!out.empty()) out += ", ";
        out += codeName(code) + std::string(" ") + std::to_string(n);
    }
    if (s.skulls) {
        if (!out.empty()) out += ", ";
        out += "skull " + std::to_string(s.skulls);
    }
    return out.empty() ? "–" : out;
}

const char* const kIntroduction = R"(# Levels

The 210 packaged levels (`res/levelsout/1.b` … `210.b`) are built by the level generator
`orbveil-levelgen` (tools/levels/) from one small recipe per level, each with its own seed. This file and
`docs/levels.png` are written by the same tool; do not edit them by hand.

## Regenerating the levels and this report

    tools/levels/regenerate.sh            # a second or two after the build
    tools/levels/regenerate.sh --tune     # also re-measures shots and win rates with the bot, about 7 minutes

builds `orbveil-levelgen` and `orbveil-levelbot` (Release, in `build-levels/`) and runs them from the
repository root; without `--tune` it is the same as

    cmake -S . -B build && cmake --build build --target orbveil-levelgen -j8
    build/tools/levels/orbveil-levelgen --root .

It rewrites `res/levelsout/*.b`, `docs/levels.md` and `docs/levels.png` (with `--tune` also
`tools/levels/tuned-shots.tsv` and `docs/levels-bot.tsv`). Running it twice gives identical bytes: the
generator has its own seeded random source and never reads the clock, and the bot's games are seeded.
Other uses:

    orbveil-levelgen --root . --check           # exit 1 if a packaged file differs from a fresh build
    orbveil-levelgen --level 20                 # print level 20's recipe and field, write nothing
    orbveil-levelgen --level 20 --seed 1234     # the same recipe with another seed, to try variants

*Designers' levels.* A level file placed as `assets/levels/N.b` (encoded with the game's codec, as the
level editor writes it) is copied into `res/levelsout/N.b` byte for byte instead of the generated level.
A pinned file that does not decode, is malformed, has no shot count or holds no candy is rejected with one
log line and the level is generated as usual.

## How a level is built

1. *Outline* by shape: `rows` (a full block), `wedge` (a hanging triangle or two side wedges), `towers`
   (a ceiling with two or three columns of different depth), `holes` (a block with round gaps), `hanging`
   (a ceiling with clusters hanging from one-colour stalks: bursting a stalk drops its cluster).
2. *Fill* the outline at the recipe's density; every bubble not linked to row 0 (or a stone) is taken out,
   so nothing drops before the first match.
3. *Colours* 1 … n: each bubble repeats an already coloured neighbour's colour with the recipe's clump
   chance (big groups on easy levels, scattered colours on hard ones). The game rotates the colours on every
   load; the groups stay.
4. *Candies* (codes 8-14) in a depth band: `low` (the rows facing the cannon), `middle`, `high` (under the
   ceiling, where they must be dug out), spread over the columns.
5. *Specials* by kind, each placed where it does something: helpers (lightning, bomb, fire, super) on the
   exposed surface next to candies, obstacles (rubber, stones, skulls, colourful) inside the field,
   transparent bubbles in front, leaves beside candies.
6. *Shots*, until the bot has tuned them (below): slack × (bubbles between the highest candy and the cannon ÷ the bubbles one shot clears with
   that many colours + 0.4 per obstacle − 1.5 per helper, at least 1.5 per candy + 3; the table calls this *need*), plus 2, kept in 8 … 75. One shot is taken to clear 5.5, 4.8, 4.2, 3.7 or 3.3 bubbles (burst and dropped) with 3 to 7 colours.

Every field fits 100 rows × 11 columns (every row, odd ones included, has the 11 cells 0-10; odd rows sit
half a bubble to the right), holds at least one candy and uses codes 0-32 only (33, the candy-looking bubble
without a candy, is not used: it would look like a goal that is not one).

## Difficulty curve

The base curve is d = ((level − 1) / 209)^0.9, from 0 at level 1 to 1 at level 210. A *rest* level every 10
levels takes 0.15 off, a *gate* level at the end of each map page (every 15) adds 0.10 (at 30, 60, … the
gate wins), and a teaching level takes 0.08 off so the new thing stands out. From d:
rows ≈ 10 + 8·d (a full block of rows 5·d fewer, an open outline 2·(1 − d) more), colours 3 → 7 at
d = 0.10, 0.35, 0.62, 0.95, density 0.88 − 0.04·d, clump 0.18 + 0.08·d (with few colours a bubble already
matches a neighbour by chance one time in three, so the groups still shrink as the colours grow), candies
5 + d (gates +1), candy band middle below d = 0.20, then high (gates one band higher; open outlines always
high, since a cut high up would drop a whole tower with its candies; only teaching levels use the low band;
never a corner of the ceiling row, where a candy can sit in a sealed pocket), and shot slack 1.65 − 0.70·d. So even the first levels have to be dug into, and the hardest are not walls that take a
hundred shots. These shape the fields by construction; the shot counts are then measured by the bot against
a target win rate (below).

## Teaching order

| level | first shown | built so that |
|---|---|---|
| 1 | candy (collection tip) | eight full rows, three colours, bigger colour groups than the curve's, three candies in the middle rows |
| 2 | swap (swap tip) | every candy sits in a group of one colour that appears nowhere else, so the waiting bubble is often the one to shoot |
| 5 | transparent | the lowest row is a screen of transparent bubbles with the candies right behind it: shots pass through |
| 8 | rubber | rubber blocks with candies hang from one-colour stalks: burst a stalk to drop them |
| 11 | leaf | leaves sit beside the candies: a burst next to a leaf gives it that colour |
| 15 | yellow stone (yellow-stone tip) | a stone at column 2 of the lowest row, where the tip points, with the candies around it |
| 18 | lightning | the candies share the lowest row with two lightning bubbles; two more wait under the ceiling |
| 20 | long opening scroll (long-press tip) | a 30-row field, so the opening scroll is long enough to speed up; a rest level |
| 24 | bomb | a bomb in the middle of the lowest row with the candies packed around it; two more wait under the ceiling |
| 28 | fire | fire under the deepest tower, the candies in the band it burns; two more wait under the ceiling |
| 33 | super | a super bubble in the lowest row; every candy is of the same colour, two of them under the ceiling |
| 38 | colourful | colourful bubbles with candies hang from stalks (on the field they have no action of their own, they drop) |
| 44 | skull (shield tip) | skull bubbles on the exposed surface of the lower rows |
| 52 | cracked stones | stones already cracked and broken, two of each |

Each kind joins the random pool of specials after its teaching level and comes back in the next two levels.

## The bot

`orbveil-levelbot` plays a level headless through the game's own code under the engine's harness: the
real play screen (`PlayLayer::createScene` for the current level, the packaged `res/` on the search path, a
stored score so no tip opens), the cannon's own draws, `PlayLayer::calculatePath` for every aim and the
game's flight and shot resolution after a real touch. Its seeds are explicit: game g of a run with seed S
draws the game's random numbers from `srand48(S × 1000003 + g)`.

It plays as a fair casual player: each turn it probes 161 aims over the upward half-circle, keeps the
distinct paths with at most one wall bounce, and values each landing (`Classes/levels/BotStrategy.h`) by the
bubbles it bursts (a group of three or more, or the lightning, bomb, fire or super bubble it hits), the
bubbles that then drop and the candies among them (ten times over); a shot that bursts nothing is better
beside its own kind and high up. It taps the waiting bubble to swap when that bubble does clearly better.

    build/tools/levels/orbveil-levelbot --level 20 --seed 1 --games 50
    build/tools/levels/orbveil-levelbot --level 1 --to 210 --seed 2 --games 40 --out docs/levels-bot.tsv

*Tuned shots.* `tools/levels/regenerate.sh --tune` measures the shots as well: each generated field is played
with 99 shots (seed 1, 40 games), and its shot count becomes the shots used in the game at the rank of the
level's target win rate (losses rank last), at least 5; the bot stands for the fair casual player the
target is set for, so nothing is added. The counts are kept in
`tools/levels/tuned-shots.tsv` with a hash of each field, so a field that changes falls back to the estimate
until it is tuned again. The win rates in the table and the chart are then measured on other seeds (seed 2)
on the packaged files, and are only shown for files whose hash matches.

The target win rate is 0.97 − 0.42 × (level − 1) / 209, +0.08 on rest levels, −0.08 on gates, +0.05 on
teaching levels; the chart's band is ±0.12 around it.

## Integers only

The generator, its recipes' chances and the bot's judgement are part of the game (`Classes/levels/`), so the
game can make and check a level itself. Every choice the generator makes is an integer one: a chance is a
53-bit limit a 53-bit draw of its SplitMix sequence falls under, scores are whole numbers, and the first
shot's reach is walked in fixed point (units of 2^-40 of a design unit, cosines and sines by their series in
128-bit integers). No standard-library distribution and no floating point take part, so the desktop and the
browser builds make the same bytes. The pack's curve (above) is worked out in doubles once, and handed to the
generator as exact chances; the packaged files are the bytes they always were.

## The daily puzzle

One level a day, the same for every player on that date: `levels::dailyPuzzle` (`Classes/levels/DailyPuzzle.h`)
makes it from the date alone. The date's day number and a try counter seed the recipe; the weekday sets the
difficulty, from Monday (d = 0.15) to Sunday (d = 0.75), through the same outlines, colours, density, clump,
candies and shot slack as the curve above, but with whole-number formulas (per mille). Its specials come from
every kind that does something where it sits, so a daily field never holds a colourful bubble (it only acts as a
shot) nor the candy-looking bubble without a candy; the packaged levels keep theirs.

Each try is checked before it is shown: the bot plays it on the board model alone (`levels::playOnBoard`: the
aims walked as the reach is, each landing valued as above, the cannon's colours drawn from those still on the
field), with the field's own shots. The first try it wins is the day's puzzle; if none of 8 does, the first try
is given 75 shots. The seed of the game's own draws for the day's attempts comes from the chosen try, so every
player meets the same bubbles too.

    build/tools/data/orbveil-data daily 2027-03-14                       # that date's puzzle, as `level` prints one
    build/tools/levels/orbveil-levelgen --daily-digests 2027-01-01       # 365 "date digest" lines

`tests/data/daily-digests.txt` holds the digests of 2027 as the desktop build makes them; the tests compare
every build against it.

)";

}  // namespace

BotTable BotTable::read(const std::string& path) {
    BotTable t;
    forEachTableLine(path, [&](const std::string& line, int lineNo) {
        std::istringstream f(line);
        int level = 0, games = 0, wins = 0;
        BotRow row;
        std::string hash;
        unsigned long long seed = 0;
        if (!(f >> level >> games >> wins >> row.winRate >> row.meanShots >> row.meanShotsWon >> hash >> seed) ||
            level < 1 || level > LEVEL_COUNT || games < 1 || hash.size() != 16) {
            ov::logLine("orbveil-levelgen: %s line %d is not a bot result line; skipped", path.c_str(), lineNo);
            return;
        }
        row.games = games;
        row.fileHash = std::strtoull(hash.c_str(), nullptr, 16);
        t.seed = seed;
        t.byLevel[level] = row;
    });
    return t;
}

const BotRow* BotTable::rowFor(int level, const std::string& fileBytes) const {
    const auto it = byLevel.find(level);
    return it != byLevel.end() && it->second.fileHash == fnv1a(fileBytes) ? &it->second : nullptr;
}

std::string reportMarkdown(const std::vector<PackEntry>& pack, const BotTable& bot) {
    std::ostringstream md;
    md << kIntroduction;
    int pinned = 0, helpers = 0, inReach = 0, tuned = 0, measured = 0, onTarget = 0, above = 0, below = 0;
    double gamesTotal = 0;
    for (const PackEntry& e : pack) {
        pinned += e.pinned;
        tuned += e.tuned;
        helpers += e.stats.helpers;
        inReach += e.stats.helpersInReach;
        if (const BotRow* b = bot.rowFor(e.recipe.level, e.bytes)) {
            ++measured;
            gamesTotal += b->games;
            const double t = targetWinRate(e.recipe.level);
            if (b->winRate > t + TARGET_BAND)
                ++above;
            else if (b->winRate < t - TARGET_BAND)
                ++below;
            else
                ++onTarget;
        }
    }
    md << "## Levels\n\n";
    md << pack.size() << " levels, " << pinned << " pinned by designers, " << tuned
       << " with shots tuned by the bot. Rows, colours, density, candies, specials and shots are measured from the "
       << "files; seed, shape, band, need (the estimated shots), slack and d are the recipe. *Helpers in reach*: "
       << "lightning, bomb, fire and super bubbles that the first shot can hit with a straight or once-bounced shot ("
       << inReach << " of " << helpers << " in the pack).\n\n";
    if (measured)
        md << "Bot: " << measured << " levels measured on their current files, " << fmt("%.0f", gamesTotal / measured)
           << " games each (seed " << bot.seed << "); win rate within the target band on " << onTarget
           << ", above it on " << above << ", below it on " << below << ".\n\n";
    else
        md << "Bot: no measurement matches the current files (run tools/levels/regenerate.sh --tune).\n\n";
    md << "| level | role | first shown | seed | shape | rows | colours | density | candies | band | specials | "
          "helpers in reach | shots "
          "| need | slack | d | target win | bot win rate | bot mean shots | bot mean shots (won) |\n";
    md << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const PackEntry& e : pack) {
        const LevelRecipe& r = e.recipe;
        const LevelStats& s = e.stats;
        const BotRow* b = bot.rowFor(r.level, e.bytes);
        char seed[32];
        std::snprintf(seed, sizeof seed, "%016llx", static_cast<unsigned long long>(r.seed));
        md << "| " << r.level << " | " << roleName(r.role) << " | " << (e.pinned ? "pinned" : featureName(r.intro))
           << " | " << (e.pinned ? "–" : seed) << " | " << (e.pinned ? "–" : shapeName(r.shape)) << " | " << s.rows
           << " | " << s.colours << " | " << fmt("%.2f", s.density) << " | " << s.candies << " | "
           << (e.pinned ? "–" : bandName(r.candyBand)) << " | " << specialsText(s) << " | "
           << (s.helpers ? std::to_string(s.helpersInReach) + "/" + std::to_string(s.helpers) : "–") << " | "
           << (e.parsed.shots ? std::to_string(*e.parsed.shots) : "–") << (e.tuned ? " (tuned)" : "") << " | "
           << (e.pinned ? "–" : fmt("%.1f", e.need)) << " | "
           << (e.pinned ? "–" : fmt("%.2f", r.shotSlackMillionths / 1e6)) << " | " << fmt("%.2f", r.difficulty) << " | "
           << fmt("%.2f", targetWinRate(r.level)) << " | " << (b ? fmt("%.2f", b->winRate) : "–") << " | "
           << (b ? fmt("%.1f", b->meanShots) : "–") << " | "
           << (b && b->meanShotsWon > 0 ? fmt("%.1f", b->meanShotsWon) : "–") << " |\n";
    }
    return md.str();
}

bool writeChart(const std::vector<PackEntry>& pack, const std::string& path, const BotTable& bot) {
    const int W = 1400, H = 1400;
    Canvas cv(W, H);
    const Rgb black{0, 0, 0}, grid{225, 225, 225}, axis{90, 90, 90};
    const Rgb blue{31, 100, 200}, orange{230, 120, 20}, green{30, 150, 60}, purple{130, 60, 170}, grey{120, 120, 120},
        red{200, 30, 30}, lightBlue{150, 190, 235}, teal{0, 160, 170};
    const int left = 80, right = W - 40;
    const int n = static_cast<int>(pack.size());
    auto xOf = [&](int level) { return left + (right - left) * double(level - 1) / std::max(1, n - 1); };

    cv.text(left, 14, "Orbveil levels: recipe and measured field by level number (generated by orbveil-levelgen)",
            black, 2);

    struct Panel {
        int top, bottom;
        double maxY;
        const char* title;
    };
    const Panel panels[3] = {
        {70, 440, 100,
         "shots given (blue; tuned by the bot), shots estimated by construction (light blue), rows (orange); red dot = "
         "gate, green = rest"},
        {530, 880, 100, "density % (green), difficulty d x 100 (purple), colours x 10 (grey), shot slack x 50 (teal)"},
        {970, 1320, 100, "bot win rate % (red; gaps: not measured), target band (shaded) around the target (dark)"}};
    for (const Panel& p : panels) {
        auto yOf = [&](double v) { return p.bottom - (p.bottom - p.top) * std::clamp(v, 0.0, p.maxY) / p.maxY; };
        for (int v = 0; v <= 100; v += 20) {
            cv.line(left, yOf(v), right, yOf(v), grid);
            cv.text(left - 12 - Canvas::textWidth(std::to_string(v)), static_cast<int>(yOf(v)) - 7, std::to_string(v),
                    axis);
        }
        for (int lv = 15; lv <= n; lv += 15) cv.line(xOf(lv), p.top, xOf(lv), p.bottom, grid);
        cv.line(left, p.top, left, p.bottom, axis, 2);
        cv.line(left, p.bottom, right, p.bottom, axis, 2);
        for (int lv : {1, 30, 60, 90, 120, 150, 180, 210})
            if (lv <= n)
                cv.text(static_cast<int>(xOf(lv)) - Canvas::textWidth(std::to_string(lv)) / 2, p.bottom + 8,
                        std::to_string(lv), axis);
        cv.text(left, p.top - 24, p.title, black, 2);
    }
    auto series = [&](const Panel& p, Rgb colour, auto value) {
        auto yOf = [&](double v) { return p.bottom - (p.bottom - p.top) * std::clamp(v, 0.0, p.maxY) / p.maxY; };
        for (int i = 1; i < n; ++i)
            cv.line(xOf(i), yOf(value(pack[i - 1])), xOf(i + 1), yOf(value(pack[i])), colour, 2);
    };
    const Panel& a = panels[0];
    const Panel& b = panels[1];
    series(a, orange, [](const PackEntry& e) { return double(e.stats.rows); });
    series(a, lightBlue, [](const PackEntry& e) { return e.need; });
    series(a, blue, [](const PackEntry& e) { return double(e.parsed.shots.value_or(0)); });
    for (int i = 0; i < n; ++i) {
        const Role role = pack[i].recipe.role;
        if (role == Role::Normal) continue;
        const double y =
            a.bottom - (a.bottom - a.top) * std::clamp(double(pack[i].parsed.shots.value_or(0)), 0.0, a.maxY) / a.maxY;
        cv.dot(xOf(i + 1), y, 3, role == Role::Gate ? red : green);
    }
    series(b, grey, [](const PackEntry& e) { return 10.0 * e.stats.colours; });
    series(b, green, [](const PackEntry& e) { return 100.0 * e.stats.density; });
    series(b, purple, [](const PackEntry& e) { return 100.0 * e.recipe.difficulty; });
    series(b, teal, [](const PackEntry& e) { return 0.00005 * e.recipe.shotSlackMillionths; });
    // Win rate against its target band.
    const Panel& c = panels[2];
    auto yC = [&](double v) { return c.bottom - (c.bottom - c.top) * std::clamp(v, 0.0, 100.0) / 100.0; };
    for (int i = 0; i < n; ++i) {
        const int level = pack[i].recipe.level;
        const double t = 100 * targetWinRate(level);
        const int x0 = static_cast<int>(xOf(level) - (right - left) / (2.0 * std::max(1, n - 1)));
        const int x1 = static_cast<int>(xOf(level) + (right - left) / (2.0 * std::max(1, n - 1))) + 1;
        const double hi = yC(t + 100 * TARGET_BAND), lo = yC(t - 100 * TARGET_BAND);
        cv.fillRect(x0, static_cast<int>(hi), x1 - x0, static_cast<int>(lo - hi), Rgb{255, 226, 200});
    }
    for (int v = 0; v <= 100; v += 20) cv.line(left, yC(v), right, yC(v), grid);
    for (int lv = 15; lv <= n; lv += 15) cv.line(xOf(lv), c.top, xOf(lv), c.bottom, grid);
    for (int i = 1; i < n; ++i)
        cv.line(xOf(i), yC(100 * targetWinRate(i)), xOf(i + 1), yC(100 * targetWinRate(i + 1)), Rgb{150, 90, 40}, 1);
    const BotRow* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        const BotRow* b = bot.rowFor(pack[i].recipe.level, pack[i].bytes);
        if (b && prev) cv.line(xOf(i), yC(100 * prev->winRate), xOf(i + 1), yC(100 * b->winRate), red, 2);
        if (b) cv.dot(xOf(i + 1), yC(100 * b->winRate), 2, red);
        prev = b;
    }
    cv.line(left, c.top, left, c.bottom, axis, 2);
    cv.line(left, c.bottom, right, c.bottom, axis, 2);
    cv.text(left, H - 30, "level number; vertical lines mark the end of each map page (15 levels)", axis, 2);
    return cv.savePng(path);
}

}  // namespace levels
