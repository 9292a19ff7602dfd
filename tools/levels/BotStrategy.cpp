// SPDX-License-Identifier: MIT
#include "BotStrategy.h"

#include "LevelGenerator.h"

#include "play/BubbleManager.h"
#include "board/BubbleType.h"
#include "board/RowCol.h"

#include <algorithm>
#include <cstdlib>

namespace levels {

namespace {

using Marks = std::array<std::array<bool, MAX_COLS>, MAX_ROWS>;

int hexDistance(int r1, int c1, int r2, int c2) {
    const int x1 = c1 - (r1 - (r1 & 1)) / 2, x2 = c2 - (r2 - (r2 & 1)) / 2;
    const int dx = x1 - x2, dz = r1 - r2, dy = -dx - dz;
    return std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
}

// Removes the marked cells and counts them (and their candies) into v.
void removeMarked(BoardView& b, const Marks& m, int& count, int& candies) {
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (m[r][c] && b.kind[r][c]) {
                ++count;
                candies += b.candy[r][c];
                b.kind[r][c] = 0;
                b.candy[r][c] = false;
            }
}

}  // namespace

ShotValue valueShot(const BoardView& start, int shotKind, const ShotOption& o) {
    BoardView b = start;
    ShotValue v;
    Marks gone{};
    const int target = o.hitRow >= 0 ? b.kind[o.hitRow][o.hitCol] : 0;
    bool lands = true;
    if (target == B_LIGHTING) {  // its whole row
        for (int c = 0; c < MAX_COLS; ++c) gone[o.hitRow][c] = true;
        lands = false;
    } else if (target == B_BOMB) {  // the cells around it
        const int reach = BubbleManager::BOMB_REACH;
        for (int r = std::max(0, o.hitRow - reach); r <= std::min(MAX_ROWS - 1, o.hitRow + reach); ++r)
            for (int c = 0; c < MAX_COLS; ++c) gone[r][c] = hexDistance(r, c, o.hitRow, o.hitCol) <= reach;
        lands = false;
    } else if (target == B_FIRE) {  // the band above it
        const int R = o.hitRow, C = o.hitCol;
        for (int r = R; r >= 0; --r) {
            gone[r][C] = true;
            if ((R & 1) && !(r & 1) && C + 1 < MAX_COLS) gone[r][C + 1] = true;
            if (!(R & 1) && (r & 1) && C >= 1) gone[r][C - 1] = true;
        }
        lands = false;
    } else if (target == B_SUPER) {  // every bubble of the shot's kind
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) gone[r][c] = isSuperShotTarget(shotKind) && b.kind[r][c] == shotKind;
        gone[o.hitRow][o.hitCol] = true;
        lands = false;
    }
    if (lands) {
        b.kind[o.landRow][o.landCol] = shotKind;
        b.candy[o.landRow][o.landCol] = false;
        // The group of the shot's kind that holds the landing cell.
        Marks seen{};
        std::vector<std::pair<int, int>> group{{o.landRow, o.landCol}};
        seen[o.landRow][o.landCol] = true;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (auto [nr, nc] : neighbours(group[i].first, group[i].second))
                if (!seen[nr][nc] && b.kind[nr][nc] == shotKind) {
                    seen[nr][nc] = true;
                    group.emplace_back(nr, nc);
                }
        if (group.size() >= 3)
            for (auto [r, c] : group) gone[r][c] = true;
    }
    removeMarked(b, gone, v.burst, v.candies);
    if (v.burst > 0) {
        // What no longer hangs from row 0 or a stone falls, and its candies count as collected.
        Marks linked{};
        std::vector<std::pair<int, int>> queue;
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c)
                if (b.kind[r][c] && (r == 0 || isStoneType(b.kind[r][c]))) {
                    linked[r][c] = true;
                    queue.emplace_back(r, c);
                }
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (auto [nr, nc] : neighbours(queue[i].first, queue[i].second))
                if (b.kind[nr][nc] && !linked[nr][nc]) {
                    linked[nr][nc] = true;
                    queue.emplace_back(nr, nc);
                }
        Marks falls{};
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int c = 0; c < MAX_COLS; ++c) falls[r][c] = b.kind[r][c] && !linked[r][c];
        removeMarked(b, falls, v.dropped, v.candies);
    }
    v.score = 10.0 * v.candies + v.burst + 1.5 * v.dropped;
    if (lands && v.burst == 0) {
        // A shot that only sticks: better next to its own kind (it builds a group) and high up (the field grows
        // toward the cannon, and the loss line).
        int same = 0;
        for (auto [nr, nc] : neighbours(o.landRow, o.landCol)) same += start.kind[nr][nc] == shotKind;
        v.score = 0.8 * same - 0.02 * o.landRow;
    }
    return v;
}

BotChoice chooseShot(const BoardView& board, int readyKind, int waitingKind, const std::vector<ShotOption>& options) {
    BotChoice best;
    for (int pass = 0; pass < 2; ++pass) {
        const int kind = pass == 0 ? readyKind : waitingKind;
        if (kind == B_0) continue;
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].bounces > 1) continue;
            const ShotValue v = valueShot(board, kind, options[i]);
            // The waiting bubble must do clearly better to be worth the swap.
            const double s = v.score - (pass == 1 ? 0.5 : 0.0);
            if (best.option < 0 || s > best.value.score - (best.swap ? 0.5 : 0.0)) {
                best.swap = pass == 1;
                best.option = static_cast<int>(i);
                best.value = v;
            }
        }
    }
    return best;
}

}  // namespace levels
