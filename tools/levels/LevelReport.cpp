// SPDX-License-Identifier: MIT
#include "LevelReport.h"

#include "Plot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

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

    tools/levels/regenerate.sh

builds `orbveil-levelgen` in `build/` and runs it from the repository root, which is the same as

    cmake -S . -B build && cmake --build build --target orbveil-levelgen -j8
    build/tools/levels/orbveil-levelgen --root .

It rewrites `res/levelsout/*.b`, `docs/levels.md` and `docs/levels.png`. Running it twice gives identical
bytes (the generator has its own seeded random source and never reads the clock). Other uses:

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
6. *Shots* = slack × (bubbles between the highest candy and the cannon ÷ the bubbles one shot clears with
   that many colours + 0.4 per obstacle − 1.5 per helper, at least 1.5 per candy + 3; the table calls this *need*), plus 2, kept in 8 … 75. One shot is taken to clear 5.5, 4.8, 4.2, 3.7 or 3.3 bubbles (burst and dropped) with 3 to 7 colours.

Every field fits 100 rows × 11 columns (every row, odd ones included, has the 11 cells 0-10; odd rows sit
half a bubble to the right), holds at least one candy and uses codes 0-32 only (33, the candy-looking bubble
without a candy, is not used: it would look like a goal that is not one).

## Difficulty curve

The base curve is d = ((level − 1) / 209)^0.9, from 0 at level 1 to 1 at level 210. A *rest* level every 10
levels takes 0.15 off, a *gate* level at the end of each map page (every 15) adds 0.10 (at 30, 60, … the
gate wins), and a teaching level takes 0.08 off so the new thing stands out. From d:
rows ≈ 6 + 20·d, colours 3 → 7 at d = 0.10, 0.35, 0.62, 0.90, density 0.72 + 0.22·d,
clump 0.62 − 0.40·d, candies 2 + 5·d (gates +1), candy band low below d = 0.30, middle below 0.65, then high
(gates one band higher), and shot slack 1.65 − 0.70·d. Until the bot exists these are set by construction;
the bot's win rate will be used to retune them.

## Teaching order

| level | first shown | built so that |
|---|---|---|
| 1 | candy (collection tip) | six full rows, three colours, three candies in the lowest rows, many shots |
| 2 | swap (swap tip) | every candy sits in a group of one colour that appears nowhere else, so the waiting bubble is often the one to shoot |
| 5 | transparent | the lowest row is a screen of transparent bubbles with the candies right behind it: shots pass through |
| 8 | rubber | rubber blocks with candies hang from one-colour stalks: burst a stalk to drop them |
| 11 | leaf | leaves sit beside the candies: a burst next to a leaf gives it that colour |
| 15 | yellow stone (yellow-stone tip) | a stone at column 2 of the lowest row, where the tip points, with the candies around it |
| 18 | lightning | the candies share the lowest row with two lightning bubbles |
| 20 | long opening scroll (long-press tip) | a 30-row field, so the opening scroll is long enough to speed up; a rest level |
| 24 | bomb | a bomb in the middle of the lowest row with the candies packed around it |
| 28 | fire | fire under the deepest tower, the candies in the band it burns |
| 33 | super | a super bubble in the lowest row; every candy is in the same colour group |
| 38 | colourful | colourful bubbles with candies hang from stalks (on the field they have no action of their own, they drop) |
| 44 | skull (shield tip) | skull bubbles on the exposed surface of the lower rows |
| 52 | cracked stones | stones already cracked and broken, two of each |

Each kind joins the random pool of specials after its teaching level and comes back in the next two levels.

## The bot (left for later)

The bot that proves the levels needs the shot code of the play screen (aiming, flight and shot resolution),
which is not written yet. Its judgement is ready and tested (`tools/levels/BotStrategy.h`: each landing is
valued by the bubbles it bursts, the bubbles that then drop and the candies among them, ten times over; a
shot that only sticks is better beside its own kind and high up; the waiting bubble is swapped in when it
does clearly better). The driver, `orbveil-levelbot --level N --seed S --games G`, will play through the
game's own code under the headless harness:

1. `ov::Harness`; `srand48(seed + game)` (the colour shift and the cannon draws come from the game's
   generator); the packaged `res/` on the search path; `DataManager::setCurrentLevel(N − 1)` with a stored
   score so no tip opens; `PlayLayer::createScene()`; the pre-level offer declined through its close button.
2. Each turn, once `gameState` is 3, `isBarMoving` is false, `bumpCount` is 0 and `Cannon::hasReady()`:
   for aim points on an arc above the cannon, `PlayLayer::calculatePath(touch)` gives `pathPoints` (with
   `PT_BORDER` points counting the bounces) and `collisionRowCol`; the landing cell is
   `BubbleManager::getRowColByPostion` of the last point. Paths with at most one bounce become
   `ShotOption`s, the field (`board`, each bubble's kind and candy) becomes a `BoardView`, and `chooseShot`
   picks one, with the ready and waiting kinds from `Cannon::getReadyBall()` / `getWaitingBall()`.
3. A swap is a harness tap on the waiting bubble; a shot is `touchDown` / `touchUp` at the chosen aim point.
   Frames are stepped until the next turn or `gameState` 5 (lost) or 6 (won).
4. The results (win rate and mean shots used per level, over G games) go to `docs/levels-bot.json`, which
   this report will read to fill the bot columns and to draw the win rate against a target band
   (about 95 % at level 1 down to about 50 % at level 210, rest levels higher, gates lower), and the shot slack
   of the recipes will be retuned from it.

)";

}  // namespace

std::string reportMarkdown(const std::vector<PackEntry>& pack) {
    std::ostringstream md;
    md << kIntroduction;
    int pinned = 0, helpers = 0, inReach = 0;
    for (const PackEntry& e : pack) {
        pinned += e.pinned;
        helpers += e.stats.helpers;
        inReach += e.stats.helpersInReach;
    }
    md << "## Levels\n\n";
    md << pack.size() << " levels, " << pinned << " pinned by designers. Rows, colours, density, candies, specials "
       << "and shots are measured from the files; the other columns are the recipe. Bot columns: the bot is not "
       << "written yet (it needs the play code). *Helpers in reach*: lightning, bomb, fire and super bubbles that the "
       << "first shot can hit with a straight or once-bounced shot (" << inReach << " of " << helpers
       << " in the pack).\n\n";
    md << "| level | role | first shown | seed | shape | rows | colours | density | candies | band | specials | helpers in reach | shots "
          "| need | slack | d | bot win rate | bot mean shots |\n";
    md << "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const PackEntry& e : pack) {
        const LevelRecipe& r = e.recipe;
        const LevelStats& s = e.stats;
        char seed[32];
        std::snprintf(seed, sizeof seed, "%016llx", static_cast<unsigned long long>(r.seed));
        md << "| " << r.level << " | " << roleName(r.role) << " | " << (e.pinned ? "pinned" : featureName(r.intro))
           << " | " << (e.pinned ? "–" : seed) << " | " << (e.pinned ? "–" : shapeName(r.shape)) << " | " << s.rows
           << " | " << s.colours << " | " << fmt("%.2f", s.density) << " | " << s.candies << " | "
           << (e.pinned ? "–" : bandName(r.candyBand)) << " | " << specialsText(s) << " | "
           << (s.helpers ? std::to_string(s.helpersInReach) + "/" + std::to_string(s.helpers) : "–") << " | "
           << (e.parsed.shots ? std::to_string(*e.parsed.shots) : "–") << " | "
           << (e.pinned ? "–" : fmt("%.1f", e.need)) << " | " << (e.pinned ? "–" : fmt("%.2f", r.shotSlack)) << " | " << fmt("%.2f", r.difficulty) << " | – | – |\n";
    }
    return md.str();
}

bool writeChart(const std::vector<PackEntry>& pack, const std::string& path) {
    const int W = 1400, H = 960;
    Canvas cv(W, H);
    const Rgb black{0, 0, 0}, grid{225, 225, 225}, axis{90, 90, 90};
    const Rgb blue{31, 100, 200}, orange{230, 120, 20}, green{30, 150, 60}, purple{130, 60, 170}, grey{120, 120, 120},
        red{200, 30, 30}, lightBlue{150, 190, 235}, teal{0, 160, 170};
    const int left = 80, right = W - 40;
    const int n = static_cast<int>(pack.size());
    auto xOf = [&](int level) { return left + (right - left) * double(level - 1) / std::max(1, n - 1); };

    cv.text(left, 14, "Orbveil levels: recipe and measured field by level number (generated by orbveil-levelgen)", black, 2);

    struct Panel {
        int top, bottom;
        double maxY;
        const char* title;
    };
    const Panel panels[2] = {{70, 440, 100, "shots given (blue), shots needed as estimated (light blue), rows (orange); red dot = gate, green dot = rest"},
                             {530, 880, 100, "density % (green), difficulty d x 100 (purple), colours x 10 (grey), shot slack x 50 (teal)"}};
    for (const Panel& p : panels) {
        auto yOf = [&](double v) { return p.bottom - (p.bottom - p.top) * std::clamp(v, 0.0, p.maxY) / p.maxY; };
        for (int v = 0; v <= 100; v += 20) {
            cv.line(left, yOf(v), right, yOf(v), grid);
            cv.text(left - 12 - Canvas::textWidth(std::to_string(v)), static_cast<int>(yOf(v)) - 7, std::to_string(v), axis);
        }
        for (int lv = 15; lv <= n; lv += 15) cv.line(xOf(lv), p.top, xOf(lv), p.bottom, grid);
        cv.line(left, p.top, left, p.bottom, axis, 2);
        cv.line(left, p.bottom, right, p.bottom, axis, 2);
        for (int lv : {1, 30, 60, 90, 120, 150, 180, 210})
            if (lv <= n) cv.text(static_cast<int>(xOf(lv)) - Canvas::textWidth(std::to_string(lv)) / 2, p.bottom + 8,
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
        const double y = a.bottom - (a.bottom - a.top) * std::clamp(double(pack[i].parsed.shots.value_or(0)), 0.0, a.maxY) / a.maxY;
        cv.dot(xOf(i + 1), y, 3, role == Role::Gate ? red : green);
    }
    series(b, grey, [](const PackEntry& e) { return 10.0 * e.stats.colours; });
    series(b, green, [](const PackEntry& e) { return 100.0 * e.stats.density; });
    series(b, purple, [](const PackEntry& e) { return 100.0 * e.recipe.difficulty; });
    series(b, teal, [](const PackEntry& e) { return 50.0 * e.recipe.shotSlack; });
    cv.text(left, H - 30, "level number; vertical lines mark the end of each map page (15 levels). Bot win rate: not measured yet.", axis, 2);
    return cv.savePng(path);
}

}  // namespace levels
