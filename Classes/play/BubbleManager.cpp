// SPDX-License-Identifier: MIT
#include "play/BubbleManager.h"

#include "play/Bubble.h"
#include "shell/CallBack.h"
#include "play/Cannon.h"
#include "presentation/EffectManager.h"
#include "board/GameRandom.h"
#include "play/PlayLayer.h"
#include "presentation/ReduceMotion.h"
#include "presentation/SoundManager.h"

#include "actions/Action.h"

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

ov::Vec2 BubbleManager::getPositionByRowCol(const RowCol& cell) {
    const double r = BUBBLE_RADIUS;
    const int p = cell.row % 2;  // -1 for negative odd rows
    const double x = 2.0 * cell.col * r + r + p * r;
    const double y = -(2.0 * cell.row * r * ROW_FACTOR + r);
    return {static_cast<float>(x), static_cast<float>(y)};
}

RowCol BubbleManager::getRowColByPosition(const ov::Vec2& position) {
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

// Every cell's neighbours inside the field, in the fixed order, as flat cell indices (row * 11 + col); built once,
// so the searches do no bounds arithmetic per step.
struct NeighbourTable {
    uint16_t cell[MAX_ROWS * MAX_COLS][6];
    uint8_t count[MAX_ROWS * MAX_COLS];
    NeighbourTable() {
        for (int row = 0; row < MAX_ROWS; ++row)
            for (int col = 0; col < MAX_COLS; ++col) {
                const int i = row * MAX_COLS + col;
                count[i] = 0;
                for (const auto& o : kNeighbour[row & 1]) {
                    const int r = row + o[0], c = col + o[1];
                    if (inField(r, c)) cell[i][count[i]++] = static_cast<uint16_t>(r * MAX_COLS + c);
                }
            }
    }
};
const NeighbourTable& neighbours() {
    static const NeighbourTable table;
    return table;
}

// Calls fn(row, col) for each neighbour of (row, col) inside the field, in the fixed order; (row, col) must lie
// inside the field.
template <class F>
inline void forEachNeighbour(int row, int col, F&& fn) {
    const NeighbourTable& t = neighbours();
    const int i = row * MAX_COLS + col;
    for (int k = 0; k < t.count[i]; ++k) {
        const int n = t.cell[i][k];
        fn(n / MAX_COLS, n % MAX_COLS);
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
    b->showFallEffect(*pl, 0.2f);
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

std::vector<RowCol> BubbleManager::getAllAround(PlayLayer& play, const RowCol& cell, int n) {
    std::vector<RowCol> result;
    const int R = cell.row, C = cell.col;
    const int highest = play.highestRow, lowest = play.lowestRow;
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

std::vector<RowCol> BubbleManager::getLinkedSameTypeBubble(PlayLayer& play, const RowCol& start, BUBBLE_TYPE kind) {
    std::vector<RowCol> result;
    PlayLayer* pl = &play;
    fillMarks(pl->unlinkedMarks, true);
    clearSideLists(pl);
    if (!inField(start.row, start.col)) {
        result.push_back(RowCol(start.row, start.col));
        return result;
    }
    Bubble* const* cells = &pl->board[0][0];
    bool* unvisited = &pl->unlinkedMarks[0][0];
    const NeighbourTable& t = neighbours();
    // Expanding the list in order, each cell once, visits the cells exactly as repeated passes over a copy of
    // the list would: cells of earlier passes can add nothing new.
    uint16_t found[MAX_ROWS * MAX_COLS];
    int count = 0;
    const int first = start.row * MAX_COLS + start.col;
    found[count++] = static_cast<uint16_t>(first);
    unvisited[first] = false;
    for (int i = 0; i < count; ++i) {
        const int x = found[i];
        if (i == 0 && (!cells[x] || cells[x]->bType != kind)) break;  // later cells are all of `kind`
        for (int k = 0; k < t.count[x]; ++k) {
            const int y = t.cell[x][k];
            if (!unvisited[y]) continue;
            const Bubble* by = cells[y];
            if (!by) continue;
            if (by->bType == kind) {
                found[count++] = static_cast<uint16_t>(y);
                unvisited[y] = false;
            } else if (fileSideCell(pl, by->bType, y / MAX_COLS, y % MAX_COLS)) {
                unvisited[y] = false;
            }
        }
    }
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) result.emplace_back(found[i] / MAX_COLS, found[i] % MAX_COLS);
    return result;
}

std::vector<RowCol> BubbleManager::getSameTypeBubble(PlayLayer& play, const RowCol& cell, BUBBLE_TYPE kind) {
    (void)cell;
    std::vector<RowCol> result;
    PlayLayer* pl = &play;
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

int BubbleManager::addAroundBubble(PlayLayer& play, int row, int col) {
    PlayLayer* pl = &play;
    if (!inField(row, col)) return 0;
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

void BubbleManager::signLinkedBubble(PlayLayer& play) {
    PlayLayer* pl = &play;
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
    Bubble* const* cells = &pl->board[0][0];
    bool* unlinked = &pl->unlinkedMarks[0][0];
    const NeighbourTable& t = neighbours();
    while (head < tail) {
        const int cell = queue[head++];
        for (int k = 0; k < t.count[cell]; ++k) {
            const int n = t.cell[cell][k];
            if (cells[n] && unlinked[n]) {
                unlinked[n] = false;
                queue[tail++] = static_cast<uint16_t>(n);
            }
        }
    }
}

void BubbleManager::fallUnlinkedBubbleList(PlayLayer& play) {
    PlayLayer* pl = &play;
    for (int row = clampRow(pl->lowestRow); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (pl->board[row][col] && pl->unlinkedMarks[row][col]) dropCell(pl, row, col);
}

void BubbleManager::fallAllBubbleList(PlayLayer& play) {
    PlayLayer* pl = &play;
    for (int row = clampRow(pl->lowestRow); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (pl->board[row][col]) dropCell(pl, row, col);
}

std::set<BUBBLE_TYPE> BubbleManager::getCandidateBubbleType(PlayLayer& play) {
    std::set<BUBBLE_TYPE> kinds;
    PlayLayer* pl = &play;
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

RowCol BubbleManager::getRandomLinkedRowCol(PlayLayer& play) {
    PlayLayer* pl = &play;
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

void BubbleManager::generateBubble(PlayLayer& play, const RowCol& from, BUBBLE_TYPE kind) {
    (void)kind;
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    RowCol best;
    const ov::Vec2 start = getPositionByRowCol(from);
    for (int i = 0; i < 5; ++i) {
        const RowCol cell = getRandomLinkedRowCol(play);
        if (cell.invalid) return;  // no free cell: nothing more grows and lowestRow stays
        Bubble* b = Bubble::create(static_cast<BUBBLE_TYPE>(GameRandom::index(7) + 1));
        b->setScale(0.2f);
        pl->board[cell.row][cell.col] = b;
        pl->bar->addChild(b);
        b->setPosition(start);
        b->setRowCol(cell);
        b->flyTo(getPositionByRowCol(cell));
        if (best.invalid || cell.row > best.row) best = cell;
    }
    if (!best.invalid) pl->adjustAddBubble(best);
}

// ---- Special effects -----------------------------------------------------------------------------------------

namespace {

// A picture that flashes on the field and goes: grows (or stretches) to `scale`, fades, removes itself.
void flash(PlayLayer* pl, const char* frame, ov::Vec2 at, ov::Vec2 anchor, float fromX, float fromY, float toScale,
           float grow, float fade) {
    ArtSprite* s = ArtSprite::createWithSpriteFrameName(frame);
    s->setAnchorPoint(anchor);
    s->setScale(fromX, fromY);
    s->setPosition(at);
    pl->bar->addChild(s);
    // Reduced motion hides the flash; it still comes and goes at its times, like everything on the field.
    if (ReduceMotion::isOn()) s->setVisible(false);
    s->runAction(ov::Sequence::create(ov::ScaleTo::create(grow, toScale), ov::FadeOut::create(fade), ov::RemoveSelf::create()));
}

}  // namespace

bool BubbleManager::removeBubble(PlayLayer& play, const RowCol& cell, float delay, bool withSound) {
    PlayLayer* pl = &play;
    if (!inField(cell.row, cell.col)) return false;
    Bubble* b = pl->board[cell.row][cell.col];
    if (!b) return false;
    ov::RefPtr<Bubble> keep(b);
    if (isStoneType(b->getBType())) {
        auto& stones = pl->stoneBubbles;
        stones.erase(std::remove_if(stones.begin(), stones.end(), [b](const ov::RefPtr<Bubble>& s) { return s.get() == b; }),
                     stones.end());
    }
    b->explodeBubble(play, delay, withSound);
    pl->board[cell.row][cell.col] = nullptr;
    return true;
}

bool BubbleManager::explodeBubbleList(PlayLayer& play, std::vector<RowCol> cells, BUBBLE_TYPE kind) {
    PlayLayer* pl = &play;
    int k = 0;
    for (const RowCol& c : cells)
        if (inField(c.row, c.col) && pl->board[c.row][c.col]) {
            k += 1;
            removeBubble(play, c, static_cast<float>(k) * 0.02f, true);
        }
    auto each = [pl](const std::vector<RowCol>& list, auto&& fn) {
        for (const RowCol& c : list)
            if (inField(c.row, c.col) && pl->board[c.row][c.col]) fn(c, pl->board[c.row][c.col]);
    };
    // Copies: a stone removed below must not change the list being walked.
    const std::vector<RowCol> s1 = pl->nearStone1, s2 = pl->nearStone2, s3 = pl->nearStone3, leaves = pl->nearLeaf;
    each(s1, [](const RowCol&, Bubble* b) { b->changeTo(B_STONE_2); });
    each(s2, [](const RowCol&, Bubble* b) { b->changeTo(B_STONE_3); });
    each(s3, [&play](const RowCol& c, Bubble*) { removeBubble(play, c, 0.2f, false); });
    each(leaves, [kind](const RowCol&, Bubble* b) { b->changeTo(kind); });
    return k > 0;
}

bool BubbleManager::bombBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playBomb();
    flash(pl, "bomb_effect_1.png", getPositionByRowCol(cell), {0.5f, 0.5f}, 0.3f, 0.3f, 1.3f, 0.2f, 0.3f);
    bool removed = false;
    for (const RowCol& c : getAllAround(play, cell, BOMB_REACH)) removed |= removeBubble(play, c, 0.1f, false);
    return removed;
}

bool BubbleManager::explodeSameColBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playFire();
    const ov::Vec2 at = pl->shootingBubble ? pl->shootingBubble->getPosition() : getPositionByRowCol(cell);
    flash(pl, "fire_effect_4.png", at, {0.5f, 0.0f}, 1.0f, 1.0f, 4.0f, 0.2f, 0.2f);
    const int R = cell.row, C = cell.col;
    if (R < pl->highestRow) return false;
    bool removed = false;
    for (int r = R; r >= pl->highestRow && r >= 0; --r) {
        const bool rEven = r % 2 == 0;
        if (R % 2 != 0 && rEven && C <= 9) {
            removed |= removeBubble(play, RowCol(r, C + 1), 0.1f, false);
            removed |= removeBubble(play, RowCol(r, C), 0.1f, false);
        } else if (R % 2 == 0 && !rEven && C >= 1) {
            removed |= removeBubble(play, RowCol(r, C - 1), 0.1f, false);
            removed |= removeBubble(play, RowCol(r, C), 0.1f, false);
        } else {
            removed |= removeBubble(play, RowCol(r, C), 0.1f, false);
        }
    }
    return removed;
}

bool BubbleManager::explodeSameRowBubble(PlayLayer& play, const RowCol& cell) {
    PlayLayer* pl = &play;
    if (!pl->bar) return false;
    pl->isSkullActive = false;
    SoundManager::playLighting();
    flash(pl, "lighting_0.png", {360.0f, getPositionByRowCol(cell).y}, {0.5f, 0.5f}, 1.0f, 0.5f, 1.0f, 0.2f, 0.2f);
    bool removed = false;
    for (int col = 0; col < MAX_COLS; ++col) removed |= removeBubble(play, RowCol(cell.row, col), 0.1f, false);
    return removed;
}

// The timed steps below hold on to the play screen: they run on its own nodes, which go with it.

void BubbleManager::shootAllBulletList(PlayLayer& play) {
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    const int n = pl->bulletNumber;
    pl->bonusShotCount = n;
    if (n <= 0) {
        pl->runAction(ov::Sequence::create(ov::DelayTime::create(0.5f), ov::CallFunc::create([pl] {
            pl->showGameOver(GS_WON);
        })));
        return;
    }
    for (int i = n; i >= 1; --i)
        pl->bar->runAction(ov::Sequence::create(ov::DelayTime::create(static_cast<float>(n - i) * 0.2f),
                                                ov::CallFunc::create([pl, i] { shootOneBullet(*pl, i); })));
}

void BubbleManager::shootOneBullet(PlayLayer& play, int n) {
    PlayLayer* pl = &play;
    if (!pl->bar) return;
    Bubble* b = Bubble::createRandom();
    const float H = pl->visibleSize.height;
    const ov::Vec2 start = pl->bar->convertToNodeSpace({360.0f, H * 0.5f - 427.0f + CallBack::_adHeight});
    b->setPosition(start);
    pl->bar->addChild(b);
    const float s = GameRandom::unit() > 0.5f ? -30.5f : 30.5f;
    const float xEnd = start.x + s * (GameRandom::unit() * 8.0f + 2.0f);
    ov::BezierConfig arc{{start.x, start.y + 732.0f}, {xEnd, start.y + 732.0f}, {xEnd, start.y}};
    pl->updateBulletNumber(n - 1);
    b->runAction(ov::Sequence::create(
        ov::DelayTime::create(0.1f), ov::CallFunc::create([pl] {
            if (pl->cannon) pl->cannon->showShootAction();
            SoundManager::playShoot();
        }),
        ov::MoveBy::create(0.05f, {0.0f, 122.0f}), ov::BezierTo::create(1.2f, arc), ov::CallFunc::create([pl, b] {
            ov::RefPtr<Bubble> keep(b);
            EffectManager::showScoreEffect(pl, b->getPosition(), 60);
            b->showExplodeEffect();
            SoundManager::playEliminate();
            pl->bonusShotCount -= 1;
            if (pl->bonusShotCount == 0)
                pl->runAction(ov::Sequence::create(ov::DelayTime::create(0.5f), ov::CallFunc::create([pl] {
                    pl->showGameOver(GS_WON);
                })));
        })));
}
