// SPDX-License-Identifier: MIT
#include "play/BubbleManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

// Feeds the centre of every board cell back through the inverse mapping. A centre that landed near
// a rounding border would come back as a neighbouring cell, so this guards the two formulas
// against drifting apart.
TEST(BubbleManager, EveryCellRoundTrips) {
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const RowCol back =
                BubbleManager::getRowColByPosition(BubbleManager::getPositionByRowCol(RowCol(row, col)));
            EXPECT_EQ(back.row, row);
            EXPECT_EQ(back.col, col);
            EXPECT_FALSE(back.invalid);
        }
}

// Pins the centre formula: x is 61 per column plus 30.5, with another 30.5 on odd rows, and y goes
// down by ROW_PITCH per row from -30.5. The factor 0.8660252948527859 is slightly below half the
// square root of three; at row 99 the gap is about 0.00066, more than one float step, so replacing
// it with a computed root fails here.
TEST(BubbleManager, CellCentresUseTheStoredRowFactor) {
    struct Case {
        int row, col;
        double x, y;
    };
    // Row -1 has its first centre at x 0, not 61: the remainder of -1 by 2 is -1 in C++, so an odd
    // negative row shifts left. Its y is 52.83 - 30.5, about 22.33 above the origin.
    const Case cases[] = {
        {0, 0, 30.5, -30.5},
        {1, 0, 61, -83.32754298601994},
        {0, 10, 640.5, -30.5},
        {1, 10, 671, -83.32754298601994},
        {2, 0, 30.5, -(2 * 2 * 30.5 * 0.8660252948527859 + 30.5)},
        {99, 5, 2 * 5 * 30.5 + 61, -(2 * 99 * 30.5 * 0.8660252948527859 + 30.5)},
        {-1, 0, 0, -(-2 * 30.5 * 0.8660252948527859 + 30.5)},
    };
    for (const Case& c : cases) {
        const ov::Vec2 p = BubbleManager::getPositionByRowCol(RowCol(c.row, c.col));
        // The expected value is worked out in double and narrowed once, so exact equality holds
        // only if the tested code keeps double precision until its result.
        EXPECT_EQ(p.x, static_cast<float>(c.x)) << c.row << "," << c.col;
        EXPECT_EQ(p.y, static_cast<float>(c.y)) << c.row << "," << c.col;
    }
    EXPECT_DOUBLE_EQ(BubbleManager::ROW_PITCH, 52.82754298601994);
}

// The cell index behaves as the distance from the first centre in pitches, plus one half, cut
// toward zero. Results between -1 and 0 therefore become 0, which gives row 0 and column 0 a band
// reaching 1.5 pitches outward instead of half a pitch.
TEST(BubbleManager, PositionsTruncateTowardZero) {
    const double pitch = BubbleManager::ROW_PITCH;
    struct Case {
        double x, y;
        int row, col;
    };
    // Worked example for the first entry: y is 9.5, so the row value is -40 / 52.83 + 0.5, about
    // -0.26, and truncates to 0. At 1.5 pitches above the centre the value reaches -1 and row -1
    // begins. There the first centre lies at x 0, so x 30.5 gives 30.5 / 61 + 0.5 = 1, column 1.
    const Case cases[] = {
        {30.5, -30.5 + 40, 0, 0},                   // above the field still row 0
        {-40, -30.5, 0, 0},                         // left of the field still column 0
        {30.5, -30.5 + 1.5 * pitch - 0.01, 0, 0},   // just inside the widened band of row 0
        {30.5, -30.5 + 1.5 * pitch + 0.01, -1, 1},  // past it: row -1, shifted left by half a bubble
        {30.5 - 1.5 * 61 + 0.01, -30.5, 0, 0},
        {30.5 - 1.5 * 61 - 0.01, -30.5, 0, -1},
        {30.5 + 30.49, -30.5, 0, 0},  // half a pitch right of column 0
        {30.5 + 30.51, -30.5, 0, 1},
        {30.5, -30.5 - 0.49 * pitch, 0, 0},  // half a pitch below row 0
        {30.5, -30.5 - 0.51 * pitch, 1, 0},
        {61, -83.3, 1, 0},
    };
    for (const Case& c : cases) {
        const RowCol rc =
            BubbleManager::getRowColByPosition(ov::Vec2(static_cast<float>(c.x), static_cast<float>(c.y)));
        EXPECT_EQ(rc.row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(rc.col, c.col) << c.x << "," << c.y;
        EXPECT_FALSE(rc.invalid);
    }
}

// Converting an out-of-range or NaN floating value to int is undefined in C++, so the result has
// to be clamped first: too large gives INT_MAX, too small INT_MIN, and NaN gives 0.
TEST(BubbleManager, FarAwayAndNotANumberPositionsStayDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Rows grow downward while y grows upward, so a hugely negative y gives the largest row and
    // positive infinity the smallest.
    EXPECT_EQ(BubbleManager::getRowColByPosition(ov::Vec2(3e38f, -3e38f)).row, INT_MAX);
    EXPECT_EQ(BubbleManager::getRowColByPosition(ov::Vec2(3e38f, -30.5f)).col, INT_MAX);
    EXPECT_EQ(BubbleManager::getRowColByPosition(ov::Vec2(-inf, inf)).row, INT_MIN);
    const RowCol n = BubbleManager::getRowColByPosition(ov::Vec2(nan, nan));
    EXPECT_EQ(n.row, 0);
    EXPECT_EQ(n.col, 0);
    // The x of this cell is about 1.3e11, far inside the float range, although twice the column
    // number no longer fits an int.
    const ov::Vec2 p = BubbleManager::getPositionByRowCol(RowCol(INT_MAX, INT_MAX));
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_TRUE(std::isfinite(p.y));
}

}  // namespace

// ---- The searches over the running field ----------------------------------------------------------------------

#include "PlayTestSupport.h"

#include <set>
#include <utility>

namespace {

using BoardSearch = orbveil_test::BareField;
using Cells = std::vector<std::pair<int, int>>;

// Turns a result list into plain pairs, keeping its order, so that a whole list can be compared
// and printed in one expectation. It also fails the running test if a search returned a cell
// flagged invalid.
Cells cellsOf(const std::vector<RowCol>& list) {
    Cells cells;
    for (const RowCol& rc : list) {
        EXPECT_FALSE(rc.invalid);
        cells.emplace_back(rc.row, rc.col);
    }
    return cells;
}

// Fixes the order left, right, upper left, lower right, upper right, lower left. Even rows find
// their upper and lower neighbours at columns c-1 and c, odd rows at c and c+1. Cells off the
// field are left out without disturbing the order of the rest; other searches here inherit that
// order.
TEST(BubbleManagerSearch, NeighbourOrderAtTheEdges) {
    struct Case {
        int row, col;
        Cells expected;
    };
    // A centre outside the field yields an empty list even when it borders a real cell, as (100,
    // 0) does with (99, 0).
    const Case cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},
        {2, 0, {{2, 1}, {3, 0}, {1, 0}}},
        {1, 0, {{1, 1}, {0, 0}, {2, 1}, {0, 1}, {2, 0}}},
        {1, 10, {{1, 9}, {0, 10}, {2, 10}}},
        {0, 10, {{0, 9}, {1, 10}, {1, 9}}},
        {4, 5, {{4, 4}, {4, 6}, {3, 4}, {5, 5}, {3, 5}, {5, 4}}},
        {5, 5, {{5, 4}, {5, 6}, {4, 5}, {6, 6}, {4, 6}, {6, 5}}},
        {99, 5, {{99, 4}, {99, 6}, {98, 5}, {98, 6}}},
        {98, 0, {{98, 1}, {99, 0}, {97, 0}}},
        {100, 0, {}},
        {-1, 3, {}},
        {3, 11, {}},
        {3, -1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellsOf(BubbleManager::getAround(RowCol(c.row, c.col))), c.expected) << c.row << "," << c.col;
}

// A row i steps from the centre holds 2n + 1 - i cells, listed left to right. For n = 2 that is 5,
// then 4 and 3 above, then 4 and 3 below. Columns are cut at the walls and rows at highestRow and
// lowestRow, which is why both are set for every case.
TEST_F(BoardSearch, HexDiscVisitsItsRowThenUpThenDown) {
    struct Case {
        int row, col, n, highest, lowest;
        Cells expected;
    };
    const Case cases[] = {
        // Row 0, column 0: nothing above the field or left of column 0.
        {0, 0, 2, 0, 10, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        // The whole disc of an odd row: 5 + 4 + 3 above (its row first), 4 + 3 below.
        {5,
         5,
         2,
         0,
         20,
         {{5, 3},
          {5, 4},
          {5, 5},
          {5, 6},
          {5, 7},
          {4, 4},
          {4, 5},
          {4, 6},
          {4, 7},
          {3, 4},
          {3, 5},
          {3, 6},
          {6, 4},
          {6, 5},
          {6, 6},
          {6, 7},
          {7, 4},
          {7, 5},
          {7, 6}}},
        // An even row at column 10, with the view cut to rows 3 to 5.
        {4, 10, 2, 3, 5, {{4, 8}, {4, 9}, {4, 10}, {3, 8}, {3, 9}, {3, 10}, {5, 8}, {5, 9}, {5, 10}}},
        // A centre above the rows in view: only the rows below it, down to lowestRow.
        {2, 5, 1, 3, 3, {{3, 4}, {3, 5}}},
        // A centre on lowestRow: nothing below it.
        {6, 5, 1, 0, 6, {{6, 4}, {6, 5}, {6, 6}, {5, 4}, {5, 5}}},
    };
    for (const Case& c : cases) {
        layer->highestRow = c.highest;
        layer->lowestRow = c.lowest;
        EXPECT_EQ(cellsOf(BubbleManager::getAllAround(*layer, RowCol(c.row, c.col), c.n)), c.expected)
            << c.row << "," << c.col;
    }
}

// Starting at (0,1), the neighbour order finds (0,0), (0,2) and then (1,0). Stones are sorted into
// one list per stage and leaves into their own, as side results on the layer that the burst code
// reads afterwards.
TEST_F(BoardSearch, ClusterListsCellsInFoundOrderAndGathersStonesAndLeafOnce) {
    putRow(0, "333S4");
    putRow(1, "3Lx");
    putRow(2, "..3");  // touches only the leaf and the broken stone: not part of the cluster
    const std::vector<RowCol> cluster = BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(0, 1), B_3);
    EXPECT_EQ(cellsOf(cluster), (Cells{{0, 1}, {0, 0}, {0, 2}, {1, 0}}));
    EXPECT_EQ(cellsOf(layer->nearStone1), (Cells{{0, 3}}));
    EXPECT_TRUE(layer->nearStone2.empty());
    EXPECT_EQ(cellsOf(layer->nearStone3), (Cells{{1, 2}}));
    EXPECT_EQ(cellsOf(layer->nearLeaf), (Cells{{1, 1}}));  // touched by three cluster cells, listed once
}

// The start cell enters the list without a check of its kind, but the search spreads only from a
// cell of the wanted kind. The three neighbouring 3s are therefore not taken, and the stone at
// (1,0) is not gathered.
TEST_F(BoardSearch, ClusterFromABubbleOfAnotherKindIsThatCellAlone) {
    putRow(0, "3L3");
    putRow(1, "S3");
    // The stale entry shows that the search empties the neighbour lists even when it finds nothing
    // to spread to; otherwise the next burst would act on cells of an older one.
    layer->nearLeaf.emplace_back(9, 9);  // left over from an earlier search
    EXPECT_EQ(cellsOf(BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(0, 1), B_3)), (Cells{{0, 1}}));
    EXPECT_TRUE(layer->nearStone1.empty());
    EXPECT_TRUE(layer->nearLeaf.empty());
}

TEST_F(BoardSearch, ClusterSpreadsWaveByWave) {
    // A chain down and right; each wave appends its finds in neighbour order.
    putRow(0, "22");
    putRow(1, "22");
    putRow(2, ".22");
    // The waves are (0,1) and (1,0), then (1,1) and (2,1), then (2,2). A depth-first walk would
    // reach (1,1) before (1,0) and change the order in which the bubbles burst.
    const std::vector<RowCol> cluster = BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(0, 0), B_2);
    EXPECT_EQ(cellsOf(cluster), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}));
}

// Scans the field for the kind instead of following contact, from larger row numbers to smaller
// and left to right within a row. The cell passed in, (50,5), is empty and does not appear in the
// result.
TEST_F(BoardSearch, SameTypeListsLowestRowFirstAndGathersNeighbours) {
    putRow(0, "5.5");
    putRow(1, "L..5");
    putRow(3, "5S");
    const std::vector<RowCol> all = BubbleManager::getSameTypeBubble(*layer, RowCol(50, 5), B_5);
    EXPECT_EQ(cellsOf(all), (Cells{{3, 0}, {1, 3}, {0, 0}, {0, 2}}));
    EXPECT_EQ(cellsOf(layer->nearStone1), (Cells{{3, 1}}));
    EXPECT_EQ(cellsOf(layer->nearLeaf), (Cells{{1, 0}}));
}

TEST_F(BoardSearch, EverythingLinkedToTheTopStays) {
    putRow(0, "1.2");
    putRow(1, "1.3");
    putRow(2, "..4");
    BubbleManager::signLinkedBubble(*layer);
    BubbleManager::fallUnlinkedBubbleList(*layer);
    EXPECT_EQ(layer->fallingCount, 0);
    EXPECT_EQ(occupied().size(), 5u);
    // A true mark means the cell was not reached from an anchor. Empty cells stay true as well, so
    // a true mark alone does not mean there is a bubble to drop.
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c) EXPECT_EQ(layer->unlinkedMarks[r][c], layer->board[r][c] == nullptr);
}

// Stones act as anchors next to the top row. The stone at (5,4) holds (5,3), (5,5) and (6,4)
// directly and (6,3) through (6,4), while the 7 at (8,0) touches nothing and drops.
TEST_F(BoardSearch, GroupHeldOnlyByAStoneStaysUntilTheStoneGoes) {
    putRow(0, "1");
    putRow(5, "...2S2");
    putRow(6, "...22");
    putRow(8, "7");  // hangs from nothing
    BubbleManager::signLinkedBubble(*layer);
    BubbleManager::fallUnlinkedBubbleList(*layer);
    EXPECT_EQ(layer->fallingCount, 1);
    EXPECT_EQ(layer->board[8][0], nullptr);
    EXPECT_NE(layer->board[5][3], nullptr);
    EXPECT_NE(layer->board[6][4], nullptr);

    // The stone is destroyed: it leaves the field and the stone list; its group drops at the next marking.
    layer->board[5][4]->removeFromParent();
    // The cell is emptied together with removing the node: the field is read through these
    // pointers, and a removed node may already have been released.
    layer->board[5][4] = nullptr;
    layer->stoneBubbles.clear();
    BubbleManager::signLinkedBubble(*layer);
    BubbleManager::fallUnlinkedBubbleList(*layer);
    // No time has passed, so the first fall is still under way and counts: 1 + 4 = 5.
    EXPECT_EQ(layer->fallingCount, 5);
    EXPECT_EQ(occupied(), (Cells{{0, 0}}));
}

// The frontier marks use the same inverted sense as unlinkedMarks: false puts a cell in the
// frontier, so an empty frontier is one that is true everywhere. A leftover false could be taken
// up by the next marking run.
TEST_F(BoardSearch, MarkingEndsWithBothFrontiersEmpty) {
    putRow(0, "11");
    putRow(1, "1");
    putRow(4, "3");
    BubbleManager::signLinkedBubble(*layer);
    EXPECT_TRUE(layer->unlinkedMarks[4][0]);
    EXPECT_FALSE(layer->unlinkedMarks[1][0]);
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            EXPECT_TRUE(layer->frontierMarks[r][c]);
            EXPECT_TRUE(layer->nextFrontierMarks[r][c]);
        }
}

TEST_F(BoardSearch, AddAroundReachesOnlyUnmarkedOccupiedNeighbours) {
    putRow(2, "1.1");
    putRow(3, "11");
    // Sets the state before any cell has been reached, since true stands for unreached and for not
    // in the frontier. Only (3,0) is then set as already reached.
    for (auto& row : layer->unlinkedMarks) std::fill(std::begin(row), std::end(row), true);
    for (auto& row : layer->nextFrontierMarks) std::fill(std::begin(row), std::end(row), true);
    layer->unlinkedMarks[3][0] = false;
    EXPECT_EQ(BubbleManager::addAroundBubble(*layer, 2, 1), 3);  // (2,0), (2,2), (3,1); (3,0) was reached before
    EXPECT_FALSE(layer->nextFrontierMarks[3][1]);
    EXPECT_TRUE(layer->nextFrontierMarks[3][0]);
    // The first call changed the marks of the three cells it counted, so asking again finds
    // nothing new. Without that, the same cells would be reported again and again.
    EXPECT_EQ(BubbleManager::addAroundBubble(*layer, 2, 1), 0);
}

// The cells are emptied and the falls counted within the call itself, while the bubbles remain on
// the bar to be animated. Code that looks at the board straight afterwards already sees an empty
// field.
TEST_F(BoardSearch, FallAllClearsTheFieldAndCountsEveryFall) {
    putRow(2, "1");
    putRow(4, "2.3");
    // The pointers have to be taken before the call, because the board no longer leads to the
    // bubbles after it.
    Bubble* low = layer->board[4][2];
    Bubble* high = layer->board[2][0];
    BubbleManager::fallAllBubbleList(*layer);
    EXPECT_EQ(layer->fallingCount, 3);
    EXPECT_TRUE(occupied().empty());
    // Each fall waits 0.2 s plus its own draw of up to 0.2 s; both are still on the field's bar.
    EXPECT_EQ(low->getParent(), layer->bar);
    EXPECT_EQ(high->getParent(), layer->bar);
}

// Stones, rubber and leaves are not colours a shot could match, so they offer no candidate. An
// empty candidate set makes the draw fall back to the kinds 0 to 7, where 0 is included.
TEST_F(BoardSearch, OnlyStonesAndRubberLeaveNoCannonColour) {
    putRow(0, "SRsx");
    putRow(1, "RL");
    EXPECT_TRUE(BubbleManager::getCandidateBubbleType(*layer).empty());
    std::set<int> drawn;
    // With even draws the chance that 400 tries miss a given one of eight values is (7/8) to the
    // power 400, which is negligible.
    for (int i = 0; i < 400; ++i) drawn.insert(BubbleManager::getRandomBubbleType({}));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Rows from highestRow on decide first: row 5 offers 6 and 2, and the rows above are ignored. Only
// once the view holds no coloured bubble do the hidden rows count, giving 1 and 4.
TEST_F(BoardSearch, CannonColoursPreferTheRowsInView) {
    putRow(0, "1");
    putRow(1, ".4");
    putRow(5, "6.2");
    layer->highestRow = 3;
    EXPECT_EQ(BubbleManager::getCandidateBubbleType(*layer), (std::set<BUBBLE_TYPE>{B_2, B_6}));
    layer->board[5][0]->removeFromParent();
    layer->board[5][0] = nullptr;
    layer->board[5][2]->removeFromParent();
    layer->board[5][2] = nullptr;
    EXPECT_EQ(BubbleManager::getCandidateBubbleType(*layer), (std::set<BUBBLE_TYPE>{B_1, B_4}));
}

TEST_F(BoardSearch, RandomKindIsAMemberOfTheSet) {
    const std::set<BUBBLE_TYPE> kinds{B_2, B_5, B_7};
    std::set<BUBBLE_TYPE> drawn;
    // Checking equality of the sets covers both directions: nothing outside the set is drawn, and
    // no member is left out.
    for (int i = 0; i < 200; ++i) drawn.insert(BubbleManager::getRandomBubbleType(kinds));
    EXPECT_EQ(drawn, kinds);
}

// On an empty field there is no bubble to attach to, and the invalid flag is how the caller learns
// that.
TEST_F(BoardSearch, FreeCellIsTheFirstEmptyNeighbourOfABubbleInView) {
    EXPECT_TRUE(BubbleManager::getRandomLinkedRowCol(*layer).invalid);
    putRow(0, ".....3");
    // Whatever column the draw starts at, the walk wraps to column 5 and takes its first free neighbour.
    for (int i = 0; i < 20; ++i) {
        const RowCol rc = BubbleManager::getRandomLinkedRowCol(*layer);
        EXPECT_FALSE(rc.invalid);
        EXPECT_EQ(std::make_pair(rc.row, rc.col), std::make_pair(0, 4));
    }
}

// Row 0 has a single free cell, column 10, so at least four of the five new bubbles must hang
// below it and lowestRow has to follow to 1.
TEST_F(BoardSearch, SkullSpawnFillsFiveFreeCellsAndLowersTheField) {
    putRow(0, "1111111111");
    const size_t before = occupied().size();
    BubbleManager::generateBubble(*layer, RowCol(0, 3), B_1);
    EXPECT_EQ(occupied().size(), before + 5);
    EXPECT_EQ(layer->lowestRow, 1);
    for (auto [r, c] : occupied()) {
        Bubble* b = layer->board[r][c];
        EXPECT_TRUE(b->isColor);
        // A bubble stores its own cell besides being stored in the board, and the two must agree
        // for every new bubble as well.
        EXPECT_EQ(b->getRowCol(), RowCol(r, c));
    }
}

// Covers both ways of finding no cell: no bubble to attach to, and bubbles whose neighbours are
// all taken. With the view cut to row 0, the free cells below row 1 are out of reach, so the count
// stays at 2 x 11 = 22.
TEST_F(BoardSearch, SkullSpawnWithNoFreeCellAddsNothing) {
    BubbleManager::generateBubble(*layer, RowCol(0, 0), B_1);
    EXPECT_TRUE(occupied().empty());
    // Only row 0 in view, and every neighbour of its bubbles taken.
    putRow(0, "12345671234");
    putRow(1, "12345671234");
    layer->highestRow = 0;
    layer->lowestRow = 0;
    BubbleManager::generateBubble(*layer, RowCol(0, 0), B_1);
    EXPECT_EQ(occupied().size(), 22u);
    EXPECT_EQ(layer->lowestRow, 0);
}

}  // namespace

// ---- Special effects -------------------------------------------------------------------------------------------

namespace {

using SpecialEffect = orbveil_test::BareField;
using orbveil_test::cueCount;

// The neighbour lists are worked off even if the burst list contains no bubble. Stones move on one
// stage, the last stage breaks, and the leaf takes the burst kind. The false result tells only
// that no listed bubble burst.
TEST_F(SpecialEffect, BurstListOfEmptyCellsStillWeakensStonesAndColoursLeaves) {
    putRow(0, "SsxL");
    layer->nearStone1.emplace_back(0, 0);
    layer->nearStone2.emplace_back(0, 1);
    layer->nearStone3.emplace_back(0, 2);
    layer->nearLeaf.emplace_back(0, 3);
    Bubble* broken = layer->board[0][2];
    // Holds a reference so the stone can still be asked for its parent after it has left the
    // field.
    ov::RefPtr<Bubble> keep(broken);
    EXPECT_FALSE(BubbleManager::explodeBubbleList(*layer, {RowCol(5, 5), RowCol(6, 6)}, B_3));
    EXPECT_EQ(layer->board[0][0]->getBType(), B_STONE_2);
    EXPECT_EQ(layer->board[0][1]->getBType(), B_STONE_3);
    EXPECT_EQ(layer->board[0][2], nullptr);
    EXPECT_EQ(layer->board[0][3]->getBType(), B_3);
    EXPECT_EQ(layer->stoneBubbles.size(), 2u);  // the broken stone left the list
    harness.stepSeconds(0.15f);
    EXPECT_EQ(broken->getParent(), layer->bar);
    harness.stepSeconds(0.1f);
    EXPECT_EQ(broken->getParent(), nullptr);  // gone 0.2 s after the call
    EXPECT_EQ(cueCount("eliminate"), 0);
}

TEST_F(SpecialEffect, ClusterBurstRipplesInFoundOrder) {
    putRow(0, "333");
    // The found order is (0,1), (0,0), (0,2), which differs from left to right, so a burst in
    // board order would be noticed.
    const std::vector<RowCol> cluster = BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(0, 1), B_3);
    std::vector<Bubble*> order;
    order.reserve(cluster.size());
    for (const RowCol& c : cluster) order.push_back(layer->board[c.row][c.col]);
    std::vector<ov::RefPtr<Bubble>> keep(order.begin(), order.end());
    EXPECT_TRUE(BubbleManager::explodeBubbleList(*layer, cluster, B_3));
    std::vector<Bubble*> gone;
    // The bubbles are due at 0.02, 0.04 and 0.06 s and frames last 1/60 s, so they leave in
    // different frames. Two leaving in one frame would be recorded in the expected order whatever
    // their real order was.
    for (int frame = 0; frame < 10; ++frame) {
        harness.stepFrames(1);
        for (Bubble* b : order)
            if (!b->getParent() && std::find(gone.begin(), gone.end(), b) == gone.end()) gone.push_back(b);
    }
    EXPECT_EQ(gone, order);
    EXPECT_EQ(cueCount("eliminate"), 3);
}

// The bomb clears the disc of radius 2. In the corner only 3 + 2 + 2 cells of it lie inside the
// field. It also switches isSkullActive off.
TEST_F(SpecialEffect, BombInTheTopCornerClearsOnlyInsideTheField) {
    for (int r = 0; r < 5; ++r) putRow(r, "11111111111");
    layer->highestRow = 0;
    EXPECT_TRUE(BubbleManager::bombBubble(*layer, RowCol(0, 0)));
    EXPECT_FALSE(layer->isSkullActive);
    EXPECT_EQ(cueCount("bomb"), 1);
    const std::vector<std::pair<int, int>> cleared = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < MAX_COLS; ++c) {
            const bool gone = std::find(cleared.begin(), cleared.end(), std::make_pair(r, c)) != cleared.end();
            EXPECT_EQ(layer->board[r][c] == nullptr, gone) << r << "," << c;
        }
}

TEST_F(SpecialEffect, FireBurnsTheZigZagBandUpToTheView) {
    for (int r = 0; r < 6; ++r) putRow(r, "11111111111");
    layer->highestRow = 1;
    // From an odd row the even rows would lose column 11 as well, which lies beyond the wall, so
    // only column 10 remains.
    EXPECT_TRUE(BubbleManager::explodeSameColBubble(*layer, RowCol(5, 10)));
    // From an odd row in column 10: column 10 only, on every row from 5 up to row 1.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < MAX_COLS; ++c) EXPECT_EQ(layer->board[r][c] == nullptr, r >= 1 && c == 10) << r << "," << c;
    // From an even row in column 4: the odd rows lose columns 3 and 4.
    putRow(1, "..........1");
    EXPECT_TRUE(BubbleManager::explodeSameColBubble(*layer, RowCol(4, 4)));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(layer->board[r][4], nullptr) << r;
        EXPECT_EQ(layer->board[r][3] == nullptr, r % 2 == 1) << r;
        // Row 1 still has its bubble in column 5 because a dot in putRow leaves the cell as it
        // was; the refill restored column 10 alone.
        EXPECT_NE(layer->board[r][5], nullptr) << r;
    }
    // Above the rows in view nothing burns.
    EXPECT_FALSE(BubbleManager::explodeSameColBubble(*layer, RowCol(0, 0)));
    EXPECT_NE(layer->board[0][0], nullptr);
}

TEST_F(SpecialEffect, LightningClearsItsRow) {
    putRow(2, "1.2.3.4.5.6");
    putRow(3, "77");
    // Column 7 of this row is empty, so the effect depends on the row and not on a bubble at the
    // given cell. The second call returns false because nothing is left to burst.
    EXPECT_TRUE(BubbleManager::explodeSameRowBubble(*layer, RowCol(2, 7)));
    for (int c = 0; c < MAX_COLS; ++c) EXPECT_EQ(layer->board[2][c], nullptr);
    EXPECT_NE(layer->board[3][0], nullptr);
    EXPECT_FALSE(BubbleManager::explodeSameRowBubble(*layer, RowCol(2, 0)));
}

TEST_F(SpecialEffect, BonusShotsLeaveEveryFifthOfASecondAndCountDown) {
    layer->bulletNumber = 3;
    layer->bulletLabel = ov::BitmapLabel::create("3", "ui_font.fnt");
    layer->addChild(layer->bulletLabel);
    BubbleManager::shootAllBulletList(*layer);
    EXPECT_EQ(layer->bonusShotCount, 3);
    // The shots leave at 0, 0.2 and 0.4 s. The checks at 0.05, 0.25 and 0.45 s each fall shortly
    // after one of them, when the label already shows the reduced number.
    const std::pair<float, const char*> steps[] = {{0.05f, "2"}, {0.2f, "1"}, {0.2f, "0"}};
    for (const auto& [seconds, shown] : steps) {
        harness.stepSeconds(seconds);
        EXPECT_EQ(layer->bulletLabel->getString(), shown);
    }
    harness.stepSeconds(1.5f);
    EXPECT_EQ(layer->bonusShotCount, 0);
    // Every unused shot is worth 60 points here, 180 in total. The state is still GS_OPENING at
    // 1.95 s: the win waits for a pause after the last shot is done.
    EXPECT_EQ(layer->getScore(), 3 * 60);
    EXPECT_EQ(layer->gameState, GS_OPENING);
    harness.stepSeconds(0.5f);
    EXPECT_EQ(layer->gameState, GS_WON);
}

// With nothing to shoot, no landing shot can trigger the end, so the win has to be scheduled
// directly. The checks at 0.45 and 0.55 s enclose the half second.
TEST_F(SpecialEffect, NoShotLeftEndsTheWonLevelHalfASecondLater) {
    layer->bulletNumber = 0;
    BubbleManager::shootAllBulletList(*layer);
    harness.stepSeconds(0.45f);
    EXPECT_EQ(layer->gameState, GS_OPENING);
    harness.stepSeconds(0.1f);
    EXPECT_EQ(layer->gameState, GS_WON);
}

// Fire's band leans toward the half cell its own row is shifted by: from an odd row the even rows above lose
// (r, C+1) too, from an even row the odd rows lose (r, C-1); at the walls only the column itself goes.
TEST_F(SpecialEffect, FireBandTakesTheHalfCellOnTheSideOfItsRowsShift) {
    struct Case {
        int row, col;
        std::vector<int> evenRowCols, oddRowCols;
    };
    const Case cases[] = {
        {5, 4, {4, 5}, {4}}, {4, 4, {4}, {3, 4}}, {5, 0, {0, 1}, {0}}, {3, 9, {9, 10}, {9}}, {4, 0, {0}, {0}},
    };
    for (const Case& k : cases) {
        // Each case needs a full field, because holes left by the previous fire would read as
        // burnt.
        clear();
        for (int r = 0; r <= 6; ++r) putRow(r, "11111111111");
        layer->highestRow = 0;
        EXPECT_TRUE(BubbleManager::explodeSameColBubble(*layer, RowCol(k.row, k.col)));
        for (int r = 0; r <= 6; ++r)
            for (int c = 0; c < MAX_COLS; ++c) {
                const std::vector<int>& band = r % 2 == 0 ? k.evenRowCols : k.oddRowCols;
                // Rows below the fire keep their bubbles, so row 6 must stay whole in all the
                // cases.
                const bool burnt = r <= k.row && std::find(band.begin(), band.end(), c) != band.end();
                EXPECT_EQ(layer->board[r][c] == nullptr, burnt)
                    << "fire at " << k.row << "," << k.col << ": " << r << "," << c;
            }
    }
}

// The k-th bubble of a burst list goes k x 0.02 s after the call, not all at once and not at another pace.
TEST_F(SpecialEffect, ClusterBurstWaitsTwoHundredthsOfASecondPerBubble) {
    putRow(0, "333333");
    const std::vector<RowCol> cluster = BubbleManager::getLinkedSameTypeBubble(*layer, RowCol(0, 0), B_3);
    ASSERT_EQ(cluster.size(), 6u);
    std::vector<ov::RefPtr<Bubble>> order;
    order.reserve(cluster.size());
    for (const RowCol& c : cluster) order.emplace_back(layer->board[c.row][c.col]);
    // A value of -1 marks a bubble that has not left yet. One that stays beyond the 12 frames
    // keeps it and fails the lower bound below.
    std::vector<float> goneAt(order.size(), -1.0f);
    EXPECT_TRUE(BubbleManager::explodeBubbleList(*layer, cluster, B_3));
    for (int frame = 1; frame <= 12; ++frame) {
        harness.stepFrames(1);
        for (size_t k = 0; k < order.size(); ++k)
            if (goneAt[k] < 0 && !order[k]->getParent()) goneAt[k] = static_cast<float>(frame) * ov::Harness::kFrame;
    }
    for (size_t k = 0; k < order.size(); ++k) {
        // Removal can only happen on a frame, so up to one frame of lateness is allowed. Bubble 1
        // is due at 0.02 s and goes on frame 2 at 0.033 s; bubble 6 is due at 0.12 s and goes on
        // frame 8 at 0.133 s.
        const float due = 0.02f * static_cast<float>(k + 1);
        EXPECT_GE(goneAt[k], due - 1e-4f) << "bubble " << k + 1;
        EXPECT_LT(goneAt[k], due + ov::Harness::kFrame + 1e-4f) << "bubble " << k + 1;
    }
}

// Each bonus shot plays the shoot cue as the cannon fires it, a tenth of a second after it leaves (0, 0.2, 0.4 s).
TEST_F(SpecialEffect, BonusShotsPlayTheShootCueAsTheCannonFiresEach) {
    layer->bulletNumber = 3;
    BubbleManager::shootAllBulletList(*layer);
    // The cues are due at 0.1, 0.3 and 0.5 s, which is frames 6, 18 and 30, and the checks sit one
    // frame to either side. The last entry makes sure that no further cue follows.
    const std::pair<int, int> framesAndCues[] = {{5, 0}, {7, 1}, {17, 1}, {19, 2}, {29, 2}, {31, 3}, {120, 3}};
    int frame = 0;
    for (const auto& [at, cues] : framesAndCues) {
        harness.stepFrames(at - frame);
        frame = at;
        EXPECT_EQ(cueCount("shoot"), cues) << "frame " << at;
    }
}

}  // namespace
