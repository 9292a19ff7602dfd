// SPDX-License-Identifier: MIT
#include "board/BoardModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Keeps the order of the list, so comparing two results also checks the order in which cells were
// found. The invalid flag is dropped, and cells outside the field such as (-1, 0) pass through
// unchanged.
Cells cellsOf(const std::vector<RowCol>& list) {
    Cells out;
    for (const RowCol& c : list) out.emplace_back(c.row, c.col);
    return out;
}

// A board from rows of kind letters, row 0 first: '.' empty, '1'-'7' colours, 'c' a colour 1 with a candy,
// 'S'/'s'/'x' stones 1/2/3, 'L' leaf, 'R' rubber.
BoardModel boardOf(const std::vector<std::string>& rows) {
    BoardModel board;
    // Rows may be short or missing: cells that are not written stay empty, so {"1"} is a field
    // with a single bubble at (0, 0).
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            BUBBLE_TYPE kind = B_0;
            // The continue for '.' belongs to the column loop, not to the switch, so place() is
            // skipped and the cell stays empty.
            switch (ch) {
            case '.': continue;
            case 'c': kind = B_1; break;
            case 'S': kind = B_STONE_1; break;
            case 's': kind = B_STONE_2; break;
            case 'x': kind = B_STONE_3; break;
            case 'L': kind = B_LEAF; break;
            case 'R': kind = B_RUBBER; break;
            // A digit becomes the enumerator of the same value, '3' giving 3 for B_3, so a new
            // letter needs its own case above.
            default: kind = static_cast<BUBBLE_TYPE>(ch - '0');
            }
            board.place(static_cast<int>(r), static_cast<int>(c), BoardModel::bubble(kind, ch == 'c'));
        }
    return board;
}

// The order is left, right, up-left, down-right, up-right, down-left on both kinds of row; only
// the columns differ. From (2, 5) up-left is (1, 4), while from (3, 5) it is (2, 5). Cells outside
// the field are left out without disturbing the order of the rest. Other searches show this order
// in their results, so changing it changes theirs too.
TEST(BoardModel, NeighboursInTheFixedOrderOnEvenAndOddRowsAndAtTheEdges) {
    struct Case {
        int row, col;
        Cells expected;
    };
    const Case cases[] = {
        {2, 5, {{2, 4}, {2, 6}, {1, 4}, {3, 5}, {1, 5}, {3, 4}}},  // even row: the rows beside lean left
        {3, 5, {{3, 4}, {3, 6}, {2, 5}, {4, 6}, {2, 6}, {4, 5}}},  // odd row: they lean right
        {0, 0, {{0, 1}, {1, 0}}},                                  // top-left corner
        {0, 10, {{0, 9}, {1, 10}, {1, 9}}},                        // top-right corner
        {1, 10, {{1, 9}, {0, 10}, {2, 10}}},                       // odd row against the right wall
        {1, 0, {{1, 1}, {0, 0}, {2, 1}, {0, 1}, {2, 0}}},          // odd row against the left wall
        {2, 0, {{2, 1}, {3, 0}, {1, 0}}},                          // even row against the left wall
        {99, 4, {{99, 3}, {99, 5}, {98, 4}, {98, 5}}},             // last row (odd): nothing below
        {-1, 0, {}},                                               // outside: none
        {0, 11, {}},
        {100, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellsOf(BoardModel::neighbours(RowCol(c.row, c.col))), c.expected) << c.row << "," << c.col;
}

// Ties neighbours() to hexDistance() for the whole field, so the two cannot drift apart in their
// idea of which rows are shifted.
TEST(BoardModel, NeighboursAreExactlyTheCellsOneStepAway) {
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            Cells around = cellsOf(BoardModel::neighbours(RowCol(row, col)));
            // Only this list needs sorting, as the loops below already collect theirs by row and
            // then column.
            std::sort(around.begin(), around.end());
            Cells oneStep;
            for (int r = std::max(row - 1, 0); r <= std::min(row + 1, MAX_ROWS - 1); ++r)
                for (int c = 0; c < MAX_COLS; ++c)
                    if (BoardModel::hexDistance(r, c, row, col) == 1) oneStep.emplace_back(r, c);
            EXPECT_EQ(around, oneStep) << row << "," << col;
        }
}

// A cell's centre must lead back to the same cell, or a bubble placed on the grid would be read as
// lying in another one.
TEST(BoardModel, PositionsRoundTripAndFollowTheStoredFactor) {
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const RowCol back = BoardModel::cellAt(BoardModel::centreX(row, col), BoardModel::centreY(row));
            EXPECT_EQ(back, RowCol(row, col));
            EXPECT_FALSE(back.invalid);
        }
    struct Case {
        int row, col;
        double x, y;
    };
    // Cells are 61 wide and odd rows are shifted by 30.5, so (1, 10) has x = 30.5 + 10 * 61 + 30.5
    // = 671. The factor differs from half the square root of 3 in the seventh decimal, and the
    // expected values need exactly this one.
    const Case cases[] = {
        {0, 0, 30.5, -30.5},
        {1, 10, 671, -(2 * 30.5 * 0.8660252948527859 + 30.5)},
        {-1, 0, 0, 2 * 30.5 * 0.8660252948527859 - 30.5},  // a negative odd row shifts left
    };
    for (const Case& c : cases) {
        // The doubles are compared exactly, so even a change in rounding, such as a reordered
        // formula, can show up here.
        EXPECT_EQ(BoardModel::centreX(c.row, c.col), c.x) << c.row << "," << c.col;
        EXPECT_EQ(BoardModel::centreY(c.row), c.y) << c.row;
    }
}

// Truncation differs from taking the nearest centre outside the field. At x = -20 the centre of
// column -1 (-30.5) is nearer than that of column 0 (30.5), yet column 0 is expected. In the same
// way y = -2 is nearer to row -1 but gives row 0.
TEST(BoardModel, PointsSnapByTruncationTowardZeroAndStayDefinedFarAway) {
    struct Case {
        const char* what;
        double x, y;
        int row, col;
    };
    const double nan = std::nan("");
    // The last two cases matter because converting a NaN or a double beyond the int range to int
    // is undefined in C++. The expected results are INT_MAX for the huge row and 0 for NaN.
    const Case cases[] = {
        {"half a pitch below row 0 rounds to row 1", 30.5, -30.5 - BoardModel::ROW_PITCH / 2 - 0.001, 1, 0},
        {"just above row 0's half pitch stays on it", 30.5, -30.5 - BoardModel::ROW_PITCH / 2 + 0.001, 0, 0},
        {"above the field truncates toward row 0", 30.5, -2.0, 0, 0},
        {"left of the wall truncates toward column 0", -20.0, -30.5, 0, 0},
        {"far below", 30.5, -1e300, INT_MAX, 0},
        {"not a number", nan, nan, 0, 0},
    };
    for (const Case& c : cases) {
        const RowCol cell = BoardModel::cellAt(c.x, c.y);
        EXPECT_EQ(cell.row, c.row) << c.what;
        EXPECT_EQ(cell.col, c.col) << c.what;
    }
}

// The search spreads breadth first. In {"111", "1L."} the start (0, 0) finds (0, 1) and (1, 0),
// and only then does (0, 1) add (0, 2), which is why (1, 0) comes earlier in the list. Stones and
// leaves beside the cluster are filed but not searched from. The start is returned even when it is
// empty, of another kind or outside the field, and then nothing beside it is filed.
TEST(BoardModel, ClusterStopsAtOtherKindsAndFilesItsStonesAndLeaves) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        RowCol start;
        BUBBLE_TYPE kind;
        Cells cluster, stone1, stone2, stone3, leaf;
    };
    // One case a line or two, its lists in the order of the fields.
    // clang-format off
    const Case cases[] = {
        {"found order, stone and leaf beside", {"11S", ".1L"}, RowCol(0, 0), B_1, {{0, 0}, {0, 1}, {1, 1}},
         {{0, 2}}, {}, {}, {{1, 2}}},
        {"a leaf touched three times is filed once", {"111", "1L."}, RowCol(0, 0), B_1,
         {{0, 0}, {0, 1}, {1, 0}, {0, 2}}, {}, {}, {}, {{1, 1}}},
        {"every stone strength in its own list", {"Ss2x", ".22."}, RowCol(0, 2), B_2, {{0, 2}, {1, 2}, {1, 1}},
         {}, {{0, 1}}, {{0, 3}}, {}},
        {"other colours and rubber stop it", {"1121", "R1.."}, RowCol(0, 0), B_1, {{0, 0}, {0, 1}, {1, 1}},
         {}, {}, {}, {}},
        {"the same colour with a candy belongs", {"1c1"}, RowCol(0, 0), B_1, {{0, 0}, {0, 1}, {0, 2}}, {}, {}, {},
         {}},
        {"a start of another kind is alone, nothing beside filed", {"2S", "11"}, RowCol(0, 0), B_1, {{0, 0}}, {}, {},
         {}, {}},
        {"an empty start is alone", {"1"}, RowCol(0, 3), B_1, {{0, 3}}, {}, {}, {}, {}},
        {"a start outside is returned alone", {"1"}, RowCol(-1, 0), B_1, {{-1, 0}}, {}, {}, {}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardModel board = boardOf(c.rows);
        std::vector<RowCol> s1, s2, s3, leaf;
        // The marks are handed over without being set here, and the scan below reads all of them,
        // so cluster() has to fill the whole array. The sense is inverted: false means visited.
        BoardModel::Marks visited;
        // The lists are passed in the order stone 1, stone 2, stone 3, leaf.
        const std::vector<RowCol> found = board.cluster(c.start, c.kind, visited, {&s1, &s2, &s3, &leaf});
        EXPECT_EQ(cellsOf(found), c.cluster);
        EXPECT_EQ(cellsOf(s1), c.stone1);
        EXPECT_EQ(cellsOf(s2), c.stone2);
        EXPECT_EQ(cellsOf(s3), c.stone3);
        EXPECT_EQ(cellsOf(leaf), c.leaf);
        // Visited ends false exactly on the cluster and the cells filed beside it.
        Cells cleared;
        // Scanning by row and then column yields a sorted list, ready for the comparison below.
        for (int r = 0; r < MAX_ROWS; ++r)
            for (int col = 0; col < MAX_COLS; ++col)
                if (!visited[r][col]) cleared.emplace_back(r, col);
        Cells expected;
        // A start outside the field is in the cluster but has no mark, so inField() drops it here.
        for (const Cells* list : {&c.cluster, &c.stone1, &c.stone2, &c.stone3, &c.leaf})
            for (const auto& [r, col] : *list)
                if (BoardModel::inField(r, col)) expected.emplace_back(r, col);
        // Sorting keeps duplicates, so a cell filed in two lists would appear twice here and fail
        // the comparison.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cleared, expected);
    }
}

// Bubbles need not touch each other to be listed: (0, 0) has no neighbour of kind 3 but is still
// found. Rows run from the given one upwards, each from left to right. Stones and leaves beside
// any listed bubble are filed once, as with the leaf at (1, 2), which touches both (1, 1) and (2,
// 2).
TEST(BoardModel, SameKindListsLowestRowFirstFromTheGivenRow) {
    struct Case {
        int lowest;
        Cells found, stone1, leaf;
    };
    const BoardModel board = boardOf({"3.3", "S3L", "..3"});
    // Starting from row 1 leaves out (2, 2), but the leaf is still filed because (1, 1) touches it
    // too. A start above the field finds nothing.
    const Case cases[] = {
        {2, {{2, 2}, {1, 1}, {0, 0}, {0, 2}}, {{1, 0}}, {{1, 2}}},
        {1, {{1, 1}, {0, 0}, {0, 2}}, {{1, 0}}, {{1, 2}}},
        {500, {{2, 2}, {1, 1}, {0, 0}, {0, 2}}, {{1, 0}}, {{1, 2}}},  // clipped to the field
        {-3, {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> s1, leaf;
        BoardModel::Marks visited;
        // The board has no stones of strength 2 or 3, so null is passed for those two lists.
        const std::vector<RowCol> found = board.sameKind(B_3, c.lowest, visited, {&s1, nullptr, nullptr, &leaf});
        EXPECT_EQ(cellsOf(found), c.found) << c.lowest;
        EXPECT_EQ(cellsOf(s1), c.stone1) << c.lowest;
        EXPECT_EQ(cellsOf(leaf), c.leaf) << c.lowest;
    }
    // Without the other arguments the whole field is searched.
    EXPECT_EQ(cellsOf(board.sameKind(B_3)), (Cells{{2, 2}, {1, 1}, {0, 0}, {0, 2}}));
}

// Support passes from bubble to bubble, beginning at row 0 and at stones, and a stone holds even
// though nothing holds it. The shift of the rows decides who touches whom: (2, 0) reaches only (1,
// 0) above it, so a bubble at (1, 1) does not hold it, while (1, 0) does hang from (0, 1).
TEST(BoardModel, WhatHangsFromNeitherTopNorStoneFalls) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        Cells falling;
    };
    const Case cases[] = {
        {"a chain from the top holds", {"1..", "1..", "1.."}, {}},
        {"cut off from the top: falls, lowest row first", {"1..", "...", "22."}, {{2, 0}, {2, 1}}},
        {"held by a stone", {"...", ".S.", "..2"}, {}},
        {"every stone strength holds", {"...", "s.x", "2.3"}, {}},
        {"a leaf does not hold", {"...", ".L.", "..2"}, {{2, 2}, {1, 1}}},
        {"an odd row hangs from its up-right cell", {".1", "1."}, {}},
        {"an even row does not reach up-right", {"..1", ".1.", "1.."}, {{2, 0}}},
        {"three loose groups", {"...", "...", "2.3", "...", "4.."}, {{4, 0}, {2, 0}, {2, 2}}},
        {"an empty field drops nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardModel board = boardOf(c.rows);
        // The short form and the two-step form below must agree, lowest row first and each row
        // from left to right.
        EXPECT_EQ(cellsOf(board.fallingCells()), c.falling);
        BoardModel::Marks unlinked;
        board.markUnlinked(unlinked);
        EXPECT_EQ(cellsOf(board.fallingCells(unlinked, MAX_ROWS - 1)), c.falling);
    }
}

// With (1, 1) as the anchor, (2, 1) hangs from it through its up-right side and both stay,
// although row 0 is empty.
TEST(BoardModel, AnchorsGivenByTheCallerHoldWhatHangsFromThem) {
    const BoardModel board = boardOf({"...", ".1.", ".2.", "..."});
    BoardModel::Marks unlinked;
    board.markUnlinked(unlinked, {RowCol(1, 1)});
    EXPECT_EQ(cellsOf(board.fallingCells(unlinked, 3)), Cells{});
    EXPECT_FALSE(unlinked[2][1]);
    // True therefore does not mean that a bubble falls; fallingCells() has to skip empty cells
    // itself.
    EXPECT_TRUE(unlinked[3][1]);  // an empty cell stays unlinked
    // The same array is used again, so markUnlinked() must overwrite the links of the previous
    // call; otherwise both bubbles would still count as held.
    board.markUnlinked(unlinked, {});
    EXPECT_EQ(cellsOf(board.fallingCells(unlinked, 3)), (Cells{{2, 1}, {1, 1}}));
    board.markUnlinked(unlinked, {RowCol(-1, 0), RowCol(0, 20)});          // anchors outside the field are ignored
    EXPECT_EQ(cellsOf(board.fallingCells(unlinked, 1)), (Cells{{1, 1}}));  // only from the given row up
}

// One step of the spreading: occupied neighbours that are still unlinked are cleared in both
// arrays, and their number is returned. The centre (1, 1) is empty here, so the step does not
// depend on a bubble being there.
TEST(BoardModel, OneWaveLinksOnlyUnlinkedBubblesBeside) {
    const BoardModel board = boardOf({"...", "1.1", "111"});
    BoardModel::Marks unlinked, next;
    // True means not linked in the first array and not part of the next wave in the second, so
    // both begin filled with true.
    std::fill(&unlinked[0][0], &unlinked[0][0] + MAX_ROWS * MAX_COLS, true);
    std::fill(&next[0][0], &next[0][0] + MAX_ROWS * MAX_COLS, true);
    unlinked[2][1] = false;
    EXPECT_EQ(board.expandLinked(1, 1, unlinked, next), 3);  // (1,0), (1,2), (2,2); (2,1) was linked before
    EXPECT_FALSE(unlinked[1][0]);
    EXPECT_FALSE(next[1][2]);
    // A bubble linked earlier stays out of the next wave, so it is not expanded again.
    EXPECT_TRUE(next[2][1]);
    // Zero the second time, since the first call already linked the neighbours; this is what lets
    // repeated waves come to an end.
    EXPECT_EQ(board.expandLinked(1, 1, unlinked, next), 0);
    EXPECT_EQ(board.expandLinked(-1, 1, unlinked, next), 0);
}

// Areas list the centre's row first, then the row above and the row below at each distance, each
// from left to right. Rows outside the given view are cut, even the centre's own. Fire goes
// straight up: at an odd distance the line passes between two cells and takes both, at an even
// distance it takes one. From (3, 4) that gives (2, 5) and (2, 4), then (1, 4). At a wall the
// missing half is dropped.
TEST(BoardModel, SpecialAreasInOrderAtTheEdges) {
    struct Case {
        const char* what;
        std::vector<RowCol> cells;
        Cells expected;
    };
    const Case cases[] = {
        {"reach 1, even row",
         BoardModel::areaCells(RowCol(2, 5), 1, 0, 99),
         {{2, 4}, {2, 5}, {2, 6}, {1, 4}, {1, 5}, {3, 4}, {3, 5}}},
        {"reach 1, odd row",
         BoardModel::areaCells(RowCol(3, 5), 1, 0, 99),
         {{3, 4}, {3, 5}, {3, 6}, {2, 5}, {2, 6}, {4, 5}, {4, 6}}},
        {"bomb in the top-left corner",
         BoardModel::bombCells(RowCol(0, 0), 0, 99),
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}},
        {"bomb against the right wall on an odd row",
         BoardModel::bombCells(RowCol(1, 10), 0, 99),
         {{1, 8}, {1, 9}, {1, 10}, {0, 9}, {0, 10}, {2, 9}, {2, 10}, {3, 9}, {3, 10}}},
        {"area clipped to the rows in view", BoardModel::areaCells(RowCol(2, 0), 1, 2, 2), {{2, 0}, {2, 1}}},
        {"area above the view: only the rows below", BoardModel::areaCells(RowCol(1, 0), 1, 2, 5), {{2, 0}, {2, 1}}},
        {"fire from an odd row",
         BoardModel::fireCells(RowCol(3, 4), 0),
         {{3, 4}, {2, 5}, {2, 4}, {1, 4}, {0, 5}, {0, 4}}},
        {"fire from an even row", BoardModel::fireCells(RowCol(2, 4), 0), {{2, 4}, {1, 3}, {1, 4}, {0, 4}}},
        {"fire at the left wall has no half cell", BoardModel::fireCells(RowCol(2, 0), 0), {{2, 0}, {1, 0}, {0, 0}}},
        {"fire at the right wall has no half cell", BoardModel::fireCells(RowCol(1, 10), 0), {{1, 10}, {0, 10}}},
        {"fire stops at the highest row", BoardModel::fireCells(RowCol(2, 4), 1), {{2, 4}, {1, 3}, {1, 4}}},
        {"fire above the view: none", BoardModel::fireCells(RowCol(2, 4), 3), {}},
        {"lightning",
         BoardModel::lightningCells(RowCol(7, 3)),
         {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}, {7, 9}, {7, 10}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cellsOf(c.cells), c.expected) << c.what;
}

// Compares the listed area with the distance measure for every centre, including those whose area
// is cut by walls, top or bottom.
TEST(BoardModel, BombReachIsTheHexDistanceEverywhere) {
    for (int row = 0; row < MAX_ROWS; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            Cells area = cellsOf(BoardModel::bombCells(RowCol(row, col), 0, MAX_ROWS - 1));
            std::sort(area.begin(), area.end());
            Cells near;
            // Two rows either way must cover BOMB_REACH; a larger reach would need a wider scan
            // here, or the expected list would miss cells.
            for (int r = std::max(row - 2, 0); r <= std::min(row + 2, MAX_ROWS - 1); ++r)
                for (int c = 0; c < MAX_COLS; ++c)
                    if (BoardModel::hexDistance(r, c, row, col) <= BoardModel::BOMB_REACH) near.emplace_back(r, c);
            EXPECT_EQ(area, near) << row << "," << col;
        }
}

// The hidden rows count only when the view offers no colour at all. In {"12", "SL"} with only row
// 1 in view, the stone and the leaf give nothing, so row 0 supplies 1 and 2. The set can still be
// empty, and a caller must be ready for that.
TEST(BoardModel, CannonColoursComeFromTheRowsInViewElseFromAbove) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int highest, lowest;
        std::set<BUBBLE_TYPE> expected;
    };
    const Case cases[] = {
        {"every colour in view", {"12", "3S"}, 0, 1, {B_1, B_2, B_3}},
        {"only the rows in view", {"12", "3S"}, 1, 1, {B_3}},
        {"a candy's colour counts", {"2.", "cS"}, 1, 1, {B_1}},
        {"nothing in view: the hidden rows", {"12", "SL"}, 1, 1, {B_1, B_2}},
        {"stones, leaves and rubber are no colours", {"..", "SL", "R."}, 0, 2, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(boardOf(c.rows).candidateColours(c.highest, c.lowest), c.expected) << c.what;
    // The colour flag is what counts, as the bubble carries it.
    BoardModel board;
    // The kind is a colour but the colour flag is off, so the cell must not be offered.
    board.place(0, 0, BoardModel::Cell{B_4, true, false, false});
    EXPECT_TRUE(board.candidateColours(0, 0).empty());
}

// In each column, from the start column on and wrapping round, the lowest bubble in view is looked
// for, and its neighbours are tried in the fixed order. With row 0 full and one bubble at (1, 0),
// column 5 has its lowest bubble at (0, 5); left and right are taken, so down-right (1, 5) is the
// answer.
TEST(BoardModel, FreeCellIsTheFirstEmptyNeighbourFromTheLowestRowOfAColumn) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int startCol, highest, lowest;
        RowCol expected;
    };
    const Case cases[] = {
        {"beside the column's lowest bubble, in neighbour order", {"11111111111", "1"}, 0, 0, 1, RowCol(1, 1)},
        {"down-right comes before down-left", {"11111111111", "1"}, 5, 0, 1, RowCol(1, 5)},
        {"empty columns pass on, round to the first", {"1.........."}, 1, 0, 0, RowCol(0, 1)},
        {"the start column is looked at first", {"1.........1"}, 10, 0, 0, RowCol(0, 9)},
        {"rows above the view are not looked at", {"11111111111", "..........."}, 0, 1, 1, RowCol(0, 0, true)},
    };
    for (const Case& c : cases) {
        const RowCol found = boardOf(c.rows).freeCellBeside(c.startCol, c.highest, c.lowest);
        EXPECT_EQ(found.invalid, c.expected.invalid) << c.what;
        // When no cell is found only the flag counts; the row and column are not compared.
        if (!c.expected.invalid) {
            EXPECT_EQ(found, c.expected) << c.what;
        }
    }
    EXPECT_TRUE(BoardModel().freeCellBeside(3, 0, 5).invalid);  // an empty field: none
}

// Reads and writes outside the field are harmless: a write is dropped and a read gives an
// unoccupied cell. Row numbers grow downwards, so the lowest occupied row is the one with the
// largest number.
TEST(BoardModel, CellsArePlacedClearedAndReadBackInsideTheFieldOnly) {
    BoardModel board;
    board.place(3, 2, BoardModel::bubble(B_4, true));
    EXPECT_TRUE(board.occupied(3, 2));
    EXPECT_EQ(board.at(3, 2).kind, B_4);
    EXPECT_TRUE(board.at(3, 2).colour);
    EXPECT_TRUE(board.at(3, 2).candy);
    // bubble() derives the colour flag from the kind, so a stone does not carry it.
    EXPECT_FALSE(BoardModel::bubble(B_STONE_1).colour);
    board.place(100, 0, BoardModel::bubble(B_4));  // outside: ignored
    EXPECT_FALSE(board.occupied(100, 0));
    EXPECT_FALSE(board.at(-1, 0).occupied);
    board.place(7, 0, BoardModel::bubble(B_1));
    EXPECT_EQ(board.lowestOccupiedRow(), 7);
    // The argument is the row to start from, looking upwards: from 6 the bubble in row 7 is passed
    // over and row 3 is found, and from 2 nothing is left, which gives -1.
    EXPECT_EQ(board.lowestOccupiedRow(6), 3);
    EXPECT_EQ(board.lowestOccupiedRow(2), -1);
    EXPECT_EQ(cellsOf(board.occupiedCells(99)), (Cells{{7, 0}, {3, 2}}));
    board.clear(3, 2);
    EXPECT_FALSE(board.occupied(3, 2));
    // The bubble at (7, 0) is still on the board here, so the last check really depends on
    // clearAll().
    board.clearAll();
    EXPECT_EQ(board.lowestOccupiedRow(), -1);
}

}  // namespace
