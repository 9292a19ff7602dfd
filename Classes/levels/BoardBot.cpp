// SPDX-License-Identifier: MIT
#include "levels/BoardBot.h"

#include "levels/BotStrategy.h"
#include "levels/FieldWalk.h"
#include "levels/SplitMix.h"

#include "board/BoardModel.h"
#include "persistence/LevelData.h"

#include <set>
#include <tuple>
#include <vector>

namespace levels {

namespace {

// The game's loss line: a field that reaches this row is lost.
constexpr int kLossRow = 90;
// Aims walked per turn: every second one of the walk's steps.
constexpr int kAimStride = 2;

// Counts by adding up the candy flags of the occupied cells. Zero is the win condition in
// playOnBoard.
int candiesOn(const BoardModel& field) {
    int n = 0;
    for (const RowCol& c : field.occupiedCells(MAX_ROWS - 1)) n += field.at(c.row, c.col).candy;
    return n;
}

// Cells not copied here keep the view's zero, which chooseShot reads as empty.
BoardView viewOf(const BoardModel& field) {
    BoardView v;
    for (const RowCol& c : field.occupiedCells(MAX_ROWS - 1)) {
        v.kind[c.row][c.col] = field.at(c.row, c.col).kind;
        v.candy[c.row][c.col] = field.at(c.row, c.col).candy;
    }
    return v;
}

// A colour still on the field (the cannon never loads one that is gone); 0 when none is left.
int drawColour(const BoardModel& field, SplitMix& rng) {
    const int low = field.lowestOccupiedRow();
    if (low < 0) return 0;
    const std::set<BUBBLE_TYPE> colours = field.candidateColours(0, low);
    if (colours.empty()) return 0;
    // The set iterates in ascending order, so the same draw on the same field always picks the
    // same colour.
    auto it = colours.begin();
    std::advance(it, rng.below(static_cast<int>(colours.size())));
    return *it;
}

// Every distinct landing the aims offer.
std::vector<ShotOption> optionsOf(const BoardModel& field) {
    std::vector<ShotOption> options;
    std::set<std::tuple<int, int, int, int>> seen;
    for (int a = 1; a < AIM_STEPS; a += kAimStride) {
        const AimWalk w = walkAim(field, a);
        if (!w.ended || (w.hitRow < 0 && w.landRow < 0)) continue;
        // These four kinds go off when hit and playShot places no bubble for them, so such a path
        // counts even without a landing cell.
        const bool special = w.hitRow >= 0 && [&] {
            const int k = field.at(w.hitRow, w.hitCol).kind;
            return k == B_LIGHTING || k == B_BOMB || k == B_FIRE || k == B_SUPER;
        }();
        if (!special && w.landRow < 0) continue;
        // Neighbouring aims often end alike; the lowest aim index stands for them all.
        if (!seen.insert({w.landRow, w.landCol, w.hitRow, w.hitCol}).second) continue;
        ShotOption o;
        o.aimIndex = a;
        o.landRow = w.landRow;
        o.landCol = w.landCol;
        o.hitRow = w.hitRow;
        o.hitCol = w.hitCol;
        o.bounces = w.bounces;
        options.push_back(o);
    }
    return options;
}

}  // namespace

BoardGame playOnBoard(const Grid& grid, int shots, uint64_t seed) {
    BoardModel field = modelOf(grid);
    SplitMix rng(seed);
    BoardGame game;
    // The ready bubble is drawn first; changing the order of draws changes the game a seed gives.
    int ready = drawColour(field, rng), waiting = drawColour(field, rng);
    while (game.shotsUsed < shots) {
        if (candiesOn(field) == 0) break;
        const std::vector<ShotOption> options = optionsOf(field);
        const BotChoice choice = chooseShot(viewOf(field), ready, waiting, options);
        // No usable option, for instance when every path bounces more than once: the game ends
        // here with candies left, so it is lost.
        if (choice.option < 0) break;
        // The bubble swapped out becomes the waiting one, so it is shot next turn.
        if (choice.swap) std::swap(ready, waiting);
        playShot(field, ready, options[static_cast<std::size_t>(choice.option)]);
        ++game.shotsUsed;
        // Ends the game but does not decide it: a shot that also took the last candy still wins
        // below.
        if (field.lowestOccupiedRow() >= kLossRow) break;
        ready = waiting;
        // Drawn after the shot, so a colour it just cleared cannot come up.
        waiting = drawColour(field, rng);
        if (ready == 0) ready = drawColour(field, rng);
    }
    game.candiesLeft = candiesOn(field);
    game.won = game.candiesLeft == 0;
    return game;
}

}  // namespace levels
