// SPDX-License-Identifier: MIT
#include "levels/BotStrategy.h"

#include "board/BoardModel.h"
#include "board/BubbleType.h"
#include "board/RowCol.h"

namespace levels {

namespace {

// The bot's view as the board model: kind 0 is an empty cell.
BoardModel modelOf(const BoardView& view) {
    BoardModel model;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (const int kind = view.kind[r][c]; kind != 0)
                model.place(r, c, BoardModel::bubble(static_cast<BUBBLE_TYPE>(kind), view.candy[r][c]));
    return model;
}

// Takes the listed bubbles off (empty cells and repeats count nothing) and counts them, and their candies, into v.
void removeCells(BoardModel& board, const std::vector<RowCol>& cells, int& count, int& candies) {
    for (const RowCol& cell : cells)
        if (board.occupied(cell.row, cell.col)) {
            ++count;
            candies += board.at(cell.row, cell.col).candy;
            board.clear(cell.row, cell.col);
        }
}

// The swap's margin: the waiting bubble must do this much better (half a point) to be worth it.
constexpr int kSwapMargin = 25;

}  // namespace

ShotValue playShot(BoardModel& b, int shotKind, const ShotOption& o) {
    const BoardModel start = b;
    ShotValue v;
    std::vector<RowCol> gone;
    const RowCol hit(o.hitRow, o.hitCol);
    const int target = o.hitRow >= 0 ? b.at(o.hitRow, o.hitCol).kind : 0;
    bool lands = true;
    if (target == B_LIGHTING) {  // its whole row
        gone = BoardModel::lightningCells(hit);
        lands = false;
    } else if (target == B_BOMB) {  // the cells around it, the whole field in view
        gone = BoardModel::bombCells(hit, 0, MAX_ROWS - 1);
        lands = false;
    } else if (target == B_FIRE) {  // the band above it
        gone = BoardModel::fireCells(hit, 0);
        lands = false;
    } else if (target == B_SUPER) {  // every bubble of the shot's kind
        if (isSuperShotTarget(shotKind)) gone = b.sameKind(static_cast<BUBBLE_TYPE>(shotKind));
        gone.push_back(hit);
        lands = false;
    }
    if (lands) {
        b.place(o.landRow, o.landCol, BoardModel::bubble(static_cast<BUBBLE_TYPE>(shotKind)));
        // The group of the shot's kind that holds the landing cell.
        std::vector<RowCol> group = b.cluster(RowCol(o.landRow, o.landCol), static_cast<BUBBLE_TYPE>(shotKind));
        if (group.size() >= 3) gone = std::move(group);
    }
    removeCells(b, gone, v.burst, v.candies);
    // What no longer hangs from row 0 or a stone falls, and its candies count as collected.
    if (v.burst > 0) removeCells(b, b.fallingCells(), v.dropped, v.candies);
    // In fiftieths of a point: ten a candy, one a burst bubble, one and a half a dropped one.
    v.score = 500 * v.candies + 50 * v.burst + 75 * v.dropped;
    if (lands && v.burst == 0) {
        // A shot that only sticks: better next to its own kind (it builds a group) and high up (the field grows
        // toward the cannon, and the loss line).
        int same = 0;
        for (const RowCol& n : BoardModel::neighbours(RowCol(o.landRow, o.landCol)))
            same += start.occupied(n.row, n.col) && start.at(n.row, n.col).kind == shotKind;
        v.score = 40 * same - o.landRow;  // 0.8 a neighbour of its kind, less 0.02 a row
    }
    return v;
}

ShotValue valueShot(const BoardView& board, int shotKind, const ShotOption& option) {
    BoardModel model = modelOf(board);
    return playShot(model, shotKind, option);
}

BotChoice chooseShot(const BoardView& board, int readyKind, int waitingKind, const std::vector<ShotOption>& options) {
    BotChoice best;
    const BoardModel model = modelOf(board);
    for (int pass = 0; pass < 2; ++pass) {
        const int kind = pass == 0 ? readyKind : waitingKind;
        if (kind == B_0) continue;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].bounces > 1) continue;
            BoardModel after = model;
            const ShotValue v = playShot(after, kind, options[i]);
            // The waiting bubble must do clearly better to be worth the swap.
            const int s = v.score - (pass == 1 ? kSwapMargin : 0);
            if (best.option < 0 || s > best.value.score - (best.swap ? kSwapMargin : 0)) {
                best.swap = pass == 1;
                best.option = static_cast<int>(i);
                best.value = v;
            }
        }
    }
    return best;
}

}  // namespace levels
