// SPDX-License-Identifier: MIT
#include "BubbleManager.h"

#include "Bubble.h"
#include "GameRandom.h"
#include "PlayLayer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>

namespace {
// Truncates toward zero like a plain cast, but keeps NaN and far-away positions inside int range
// (a cast of such a double is undefined behaviour).
int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

ov::Vec2 BubbleManager::getPostionByRowCol(const RowCol& cell) {
    const double r = BUBBLE_RADIUS;
    const int p = cell.row % 2;  // -1 for negative odd rows
    const double x = 2.0 * cell.col * r + r + p * r;
    const double y = -(2.0 * cell.row * r * ROW_FACTOR + r);
    return {static_cast<float>(x), static_cast<float>(y)};
}

RowCol BubbleManager::getRowColByPostion(const ov::Vec2& position) {
    const double r = BUBBLE_RADIUS;
    const int row = truncateToInt((-static_cast<double>(position.y) - r) / ROW_PITCH + 0.5);
    const int p = row % 2;
    const int col = truncateToInt((static_cast<double>(position.x) - p * r - r) / (2 * r) + 0.5);
    return RowCol(row, col, false);
}

// ---- Searches over the running field -------------------------------------------------------------------------

namespace {

bool inField(int row, int col) { return row >= 0 && row < MAX_ROWS && col >= 0 && col < MAX_COLS; }

// The six neighbour offsets in the game's fixed order, for even and for odd rows.
constexpr int kNeighbour[2][6][2] = {
    {{0, -1}, {0, 1}, {-1, -1}, {1, 0}, {-1, 0}, {1, -1}},
    {{0, -1}, {0, 1}, {-1, 0}, {1, 1}, {-1, 1}, {1, 0}},
};

// Calls fn(row, col) for each neighbour of (row, col) inside the field, in the fixed order.
template <class F>
inline void forEachNeighbour(int row, int col, F&& fn) {
    const auto& offsets = kNeighbour[row & 1];
    for (const auto& o : offsets) {
        const int r = row + o[0], c = col + o[1];
        if (inField(r, c)) fn(r, c);
    }
}

// Rows actually present in the table, whatever lowestRow claims.
int clampRow(int row) { return std::clamp(row, -1, MAX_ROWS - 1); }

void fillMarks(bool (&marks)[MAX_ROWS][MAX_COLS], bool value) { std::fill(&marks[0][0], &marks[0][0] + MAX_ROWS * MAX_COLS, value); }

void clearSideLists(PlayLayer* pl) {
    pl->nearStone1.clear();
    pl->nearStone2.clear();
    pl->nearStone3.clear();
    pl->nearLeaf.clear();
}

// Files a stone or leaf neighbour into its side list; false for any other kind.
bool fileSideCell(PlayLayer* pl, int kind, int row, int col) {
    switch (kind) {
    case B_STONE_1: pl->nearStone1.emplace_back(row, col); return true;
    case B_STONE_2: pl->nearStone2.emplace_back(row, col); return true;
    case B_STONE_3: pl->nearStone3.emplace_back(row, col); return true;
    case B_LEAF: pl->nearLeaf.emplace_back(row, col); return true;
    default: return false;
    }
}

void dropCell(PlayLayer* pl, int row, int col) {
    Bubble* b = pl->board[row][col];
    b->showFallEffect(0.2f);
    pl->board[row][col] = nullptr;
    pl->fallingCount += 1;
}

}  // namespace

std::vector<RowCol> BubbleManager::getAround(const RowCol& cell) {
    std::vector<RowCol> result;
    if (!inField(cell.row, cell.col)) return result;
    result.reserve(6);
    forEachNeighbour(cell.row, cell.col, [&](int r, int c) { result.emplace_back(r, c); });
    return result;
}

std::vector<RowCol> BubbleManager::getAllAround(const RowCol& cell, int n) {
    std::vector<RowCol> result;
    if (!playLayer) return result;
    const int R = cell.row, C = cell.col;
    const int highest = playLayer->highestRow, lowest = playLayer->lowestRow;
    auto addRow = [&](int row) {
        const int q = std::abs(row - R) + 1;
        int from, to;
        if (R % 2 == 0) {
            from = C - n + (q - 1) / 2;
            to = C + n - q / 2;
        } else {
            from = C - n + q / 2;
            to = C + n - (q - 1) / 2;
        }
        for (int col = std::max(from, 0); col <= std::min(to, MAX_COLS - 1); ++col)
            if (inField(row, col)) result.emplace_back(row, col);
    };
    if (R >= highest && n >= 0)
        for (int row = R; row >= R - n && row >= highest; --row) addRow(row);
    if (R + 1 <= lowest)
        for (int row = R + 1; row <= R + n && row <= lowest; ++row) addRow(row);
    return result;
}

std::vector<RowCol> BubbleManager::getLinkedSameTypeBubble(const RowCol& start, BUBBLE_TYPE kind) {
    std::vector<RowCol> result;
    PlayLayer* pl = playLayer;
    if (!pl) return result;
    fillMarks(pl->unlinkedMarks, true);
    clearSideLists(pl);
    result.push_back(RowCol(start.row, start.col));
    if (!inField(start.row, start.col)) return result;
    pl->unlinkedMarks[start.row][start.col] = false;
    // Expanding the list in order, each cell once, visits the cells exactly as repeated passes over a copy of
    // the list would: cells of earlier passes can add nothing new.
    for (size_t i = 0; i < result.size(); ++i) {
        const RowCol x = result[i];
        const Bubble* bx = pl->board[x.row][x.col];
        if (!bx || bx->bType != kind) continue;
        forEachNeighbour(x.row, x.col, [&](int r, int c) {
            if (!pl->unlinkedMarks[r][c]) return;
            const Bubble* by = pl->board[r][c];
            if (!by) return;
            if (by->bType == kind) {
                result.emplace_back(r, c);
                pl->unlinkedMarks[r][c] = false;
            } else if (fileSideCell(pl, by->bType, r, c)) {
                pl->unlinkedMarks[r][c] = false;
            }
        });
    }
    return result;
}

std::vector<RowCol> BubbleManager::getSameTypeBubble(const RowCol& cell, BUBBLE_TYPE kind) {
    (void)cell;
    std::vector<RowCol> result;
    PlayLayer* pl = playLayer;
    if (!pl) return result;
    fillMarks(pl->unlinkedMarks, true);
    clearSideLists(pl);
    for (int row = clampRow(pl->lowestRow); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const Bubble* b = pl->board[row][col];
            if (b && b->bType == kind) {
                result.push_back(b->getRowCol());
                pl->unlinkedMarks[row][col] = false;
            }
        }
    for (const RowCol& x : result) {
        if (!inField(x.row, x.col)) continue;
        forEachNeighbour(x.row, x.col, [&](int r, int c) {
            const Bubble* by = pl->board[r][c];
            if (pl->unlinkedMarks[r][c] && by && fileSideCell(pl, by->bType, r, c)) pl->unlinkedMarks[r][c] = false;
        });
    }
    return result;
}

int BubbleManager::addAroundBubble(int row, int col) {
    PlayLayer* pl = playLayer;
    if (!pl || !inField(row, col)) return 0;
    int reached = 0;
    forEachNeighbour(row, col, [&](int r, int c) {
        if (pl->board[r][c] && pl->unlinkedMarks[r][c]) {
            pl->unlinkedMarks[r][c] = false;
            pl->nextFrontierMarks[r][c] = false;
            ++reached;
        }
    });
    return reached;
}

void BubbleManager::signLinkedBubble() {
    PlayLayer* pl = playLayer;
    if (!pl) return;
    fillMarks(pl->unlinkedMarks, true);
    fillMarks(pl->frontierMarks, true);
    fillMarks(pl->nextFrontierMarks, true);
    // Breadth first from the seeds. Instead of scanning all 1100 cells for every wave, the cells reached are kept
    // in a flat queue; the marks end exactly as the wave-by-wave fill leaves them (both frontier tables all true).
    uint16_t queue[MAX_ROWS * MAX_COLS];
    int head = 0, tail = 0;
    auto seed = [&](int r, int c) {
        if (!inField(r, c) || !pl->unlinkedMarks[r][c]) return;
        pl->unlinkedMarks[r][c] = false;
        queue[tail++] = static_cast<uint16_t>(r * MAX_COLS + c);
    };
    for (int col = 0; col < MAX_COLS; ++col)
        if (pl->board[0][col]) seed(0, col);
    for (const auto& stone : pl->stoneBubbles) {
        const RowCol rc = stone->getRowCol();
        seed(rc.row, rc.col);
    }
    while (head < tail) {
        const int cell = queue[head++];
        forEachNeighbour(cell / MAX_COLS, cell % MAX_COLS, [&](int r, int c) {
            if (pl->board[r][c] && pl->unlinkedMarks[r][c]) {
                pl->unlinkedMarks[r][c] = false;
                queue[tail++] = static_cast<uint16_t>(r * MAX_COLS + c);
            }
        });
    }
}

void BubbleManager::fallUnlinkedBubbleList() {
    PlayLayer* pl = playLayer;
    if (!pl) return;
    for (int row = clampRow(pl->lowestRow); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (pl->board[row][col] && pl->unlinkedMarks[row][col]) dropCell(pl, row, col);
}

void BubbleManager::fallAllBubbleList() {
    PlayLayer* pl = playLayer;
    if (!pl) return;
    for (int row = clampRow(pl->lowestRow); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (pl->board[row][col]) dropCell(pl, row, col);
}

std::set<BUBBLE_TYPE> BubbleManager::getCandidateBubbleType() {
    std::set<BUBBLE_TYPE> kinds;
    PlayLayer* pl = playLayer;
    if (!pl) return kinds;
    unsigned mask = 0;
    auto scan = [&](int from, int to) {
        for (int row = std::max(from, 0); row <= std::min(to, MAX_ROWS - 1); ++row)
            for (int col = 0; col < MAX_COLS; ++col)
                if (const Bubble* b = pl->board[row][col]; b && b->isColor) mask |= 1u << b->bType;
    };
    scan(pl->highestRow, pl->lowestRow);
    if (mask == 0) scan(0, pl->highestRow - 1);
    for (int k = 0; k < BUBBLE_TYPE_COUNT; ++k)
        if (mask & (1u << k)) kinds.insert(static_cast<BUBBLE_TYPE>(k));
    return kinds;
}

BUBBLE_TYPE BubbleManager::getRandomBubbleType(const std::set<BUBBLE_TYPE>& kinds) {
    if (kinds.empty()) return static_cast<BUBBLE_TYPE>(GameRandom::index(8));
    auto it = kinds.begin();
    std::advance(it, GameRandom::index(static_cast<int>(kinds.size())));
    return *it;
}

RowCol BubbleManager::getRandomLinkedRowCol() {
    PlayLayer* pl = playLayer;
    if (!pl) return RowCol();
    int k = static_cast<int>(GameRandom::unit() * 11.0f);
    if (k >= 11) k = 10;
    const int lowest = clampRow(pl->lowestRow);
    const int highest = std::max(pl->highestRow, 0);
    for (int n = 0; n < MAX_COLS; ++n) {
        for (int row = lowest; row >= highest; --row) {
            if (!pl->board[row][k]) continue;
            RowCol found;
            forEachNeighbour(row, k, [&](int r, int c) {
                if (found.invalid && !pl->board[r][c]) found = RowCol(r, c);
            });
            if (!found.invalid) return found;
        }
        k = (k + 1) % MAX_COLS;
    }
    return RowCol(0, 0, true);
}

void BubbleManager::generateBubble(const RowCol& from, BUBBLE_TYPE kind) {
    (void)kind;
    PlayLayer* pl = playLayer;
    if (!pl || !pl->bar) return;
    RowCol best;
    const ov::Vec2 start = getPostionByRowCol(from);
    for (int i = 0; i < 5; ++i) {
        const RowCol cell = getRandomLinkedRowCol();
        if (cell.invalid) return;  // no free cell: nothing more grows and lowestRow stays
        Bubble* b = Bubble::create(static_cast<BUBBLE_TYPE>(GameRandom::index(7) + 1));
        b->setScale(0.2f);
        pl->board[cell.row][cell.col] = b;
        pl->bar->addChild(b);
        b->setPosition(start);
        b->setRowCol(cell);
        b->flyTo(getPostionByRowCol(cell));
        if (best.invalid || cell.row > best.row) best = cell;
    }
    if (!best.invalid) pl->adjustAddBubble(best);
}
