// SPDX-License-Identifier: MIT
#include "board/BoardModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Size of the flat arrays below. A cell's index is row * MAX_COLS + col: with 11 columns, row 2,
// column 3 is 25, and 25 / 11 and 25 % 11 give the pair back.
constexpr int kCells = MAX_ROWS * MAX_COLS;

// Truncates toward zero like a plain cast, but keeps NaN and far-away positions inside int range
// (a cast of such a double is undefined behaviour).
int truncateToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, so it needs its own test.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The six neighbour offsets (row, col) in the game's fixed order, for even and for odd rows.
constexpr int kNeighbour[2][6][2] = {
    {{0, -1}, {0, 1}, {-1, -1}, {1, 0}, {-1, 0}, {1, -1}},
    {{0, -1}, {0, 1}, {-1, 0}, {1, 1}, {-1, 1}, {1, 0}},
};

// Every cell's neighbours inside the field, in the fixed order, as flat cell indices (row * 11 + col); built by
// the compiler, so the searches do no bounds arithmetic per step.
struct NeighbourTable {
    uint16_t cell[kCells][6] = {};
    uint8_t count[kCells] = {};
    constexpr NeighbourTable() {
        for (int row = 0; row < MAX_ROWS; ++row)
            for (int col = 0; col < MAX_COLS; ++col) {
                const int i = row * MAX_COLS + col;
                for (const auto& o : kNeighbour[row & 1]) {
                    const int r = row + o[0], c = col + o[1];
                    // count[i] is the write position and, at the end, the number of valid entries.
                    // Edge cells have fewer than six: cell (0, 0) keeps only (0, 1) and (1, 0).
                    // Loops must therefore stop at count, as the unused entries hold 0, which is a
                    // real cell index.
                    if (BoardModel::inField(r, c)) cell[i][count[i]++] = static_cast<uint16_t>(r * MAX_COLS + c);
                }
            }
    }
};
constexpr NeighbourTable kTable{};

// Rows actually present in the field, whatever a caller's lowest row claims.
int clampRow(int row) { return std::clamp(row, -1, MAX_ROWS - 1); }

// In the searches below true means "not reached yet", so each of them starts by filling the marks
// with true.
void fillMarks(BoardModel::Marks& marks, bool value) { std::fill(&marks[0][0], &marks[0][0] + kCells, value); }

// Files a stone or leaf into its list; false for any other kind.
bool fileNear(const BoardModel::NearLists& near, int kind, int index) {
    std::vector<RowCol>* list = nullptr;
    switch (kind) {
    case B_STONE_1: list = near.stone1; break;
    case B_STONE_2: list = near.stone2; break;
    case B_STONE_3: list = near.stone3; break;
    case B_LEAF: list = near.leaf; break;
    default: return false;
    }
    // Without a list the position is dropped, but the result is still true, so the caller marks
    // the cell the same way whether or not it wants the list.
    if (list) list->emplace_back(index / MAX_COLS, index % MAX_COLS);
    return true;
}

// Lets at() return a reference for a position outside the field; it reads as an unoccupied cell.
const BoardModel::Cell kEmpty{};

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------------------------

double BoardModel::centreX(int row, int col) {
    const double r = BUBBLE_RADIUS;
    const int p = row % 2;  // -1 for negative odd rows
    // Odd rows sit one radius further right: column 0 is centred at r in row 0 and at 2r in row 1.
    // In row -1 the remainder is negative and the centre falls at 0.
    return 2.0 * col * r + r + p * r;
}

// y decreases as row numbers grow; row 0 is centred one radius below the origin.
double BoardModel::centreY(int row) { return -(2.0 * row * BUBBLE_RADIUS * ROW_FACTOR + BUBBLE_RADIUS); }

// Inverse of centreY(): adding 0.5 before the cut rounds to the nearest row. The cut goes toward
// zero, so a point less than 1.5 row pitches above the centre of row 0 still gives row 0.
int BoardModel::rowAt(double y) { return truncateToInt((-y - BUBBLE_RADIUS) / ROW_PITCH + 0.5); }

RowCol BoardModel::cellAt(double x, double y) {
    const double r = BUBBLE_RADIUS;
    const int row = rowAt(y);
    const int p = row % 2;
    // Takes the row's shift off before dividing by the bubble width: in an odd row x = 4r gives 1
    // + 0.5, so column 1. Neither row nor column is limited to the field here.
    const int col = truncateToInt((x - p * r - r) / (2 * r) + 0.5);
    return RowCol(row, col, false);
}

int BoardModel::hexDistance(int r1, int c1, int r2, int c2) {
    // Cube coordinates of the offset grid (odd rows shifted right).
    const int x1 = c1 - (r1 - (r1 & 1)) / 2, x2 = c2 - (r2 - (r2 & 1)) / 2;
    // Cube coordinates sum to zero, so dy follows from the other two, and the largest difference
    // is the number of steps. From (0, 0) to (2, 1): dx = 0, dz = -2, dy = 2, distance 2.
    const int dx = x1 - x2, dz = r1 - r2, dy = -dx - dz;
    return std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
}

std::vector<RowCol> BoardModel::neighbours(const RowCol& cell) {
    std::vector<RowCol> result;
    // The table has no entry for a cell outside the field, so this test must come before the
    // lookup.
    if (!inField(cell.row, cell.col)) return result;
    const int i = cell.row * MAX_COLS + cell.col;
    result.reserve(kTable.count[i]);
    for (int k = 0; k < kTable.count[i]; ++k) {
        const int n = kTable.cell[i][k];
        result.emplace_back(n / MAX_COLS, n % MAX_COLS);
    }
    return result;
}

std::vector<RowCol> BoardModel::areaCells(const RowCol& cell, int n, int highest, int lowest) {
    std::vector<RowCol> result;
    const int R = cell.row, C = cell.col;
    auto addRow = [&](int row) {
        // q is 1 in the centre row and grows by one per row away from it; each row is one cell
        // narrower than the last. For an even R with C = 5 and n = 2, the rows cover columns 3 to
        // 7, 3 to 6 and 4 to 6. The side that shrinks first depends on the parity of R, because of
        // the row shift.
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
    // The centre row belongs to this upward pass and the next pass starts one row below, so no
    // cell is listed twice. A negative n gives nothing in either pass.
    if (R >= highest && n >= 0)
        for (int row = R; row >= R - n && row >= highest; --row) addRow(row);
    if (R + 1 <= lowest)
        for (int row = R + 1; row <= R + n && row <= lowest; ++row) addRow(row);
    return result;
}

std::vector<RowCol> BoardModel::bombCells(const RowCol& cell, int highest, int lowest) {
    return areaCells(cell, BOMB_REACH, highest, lowest);
}

std::vector<RowCol> BoardModel::fireCells(const RowCol& cell, int highest) {
    std::vector<RowCol> result;
    const int R = cell.row, C = cell.col;
    if (R < highest) return result;
    for (int r = R; r >= highest && r >= 0; --r) {
        const bool rEven = r % 2 == 0;
        // A row of the other parity is shifted by one radius, so the vertical line through the
        // start runs between two of its cells and both are taken. From (5, 3), row 4 gives (4, 4)
        // and (4, 3), and row 3 gives (3, 3). At the edge, where the second cell would lie outside
        // the field, only column C is left.
        if (R % 2 != 0 && rEven && C <= 9) {
            result.emplace_back(r, C + 1);
            result.emplace_back(r, C);
        } else if (R % 2 == 0 && !rEven && C >= 1) {
            result.emplace_back(r, C - 1);
            result.emplace_back(r, C);
        } else {
            result.emplace_back(r, C);
        }
    }
    return result;
}

std::vector<RowCol> BoardModel::lightningCells(const RowCol& cell) {
    std::vector<RowCol> result;
    result.reserve(MAX_COLS);
    // Lists the full row whatever its cells hold; the row number itself is not checked.
    for (int col = 0; col < MAX_COLS; ++col) result.emplace_back(cell.row, col);
    return result;
}

// ---- The cells ------------------------------------------------------------------------------------------------

BoardModel::Cell BoardModel::bubble(BUBBLE_TYPE kind, bool candy) { return Cell{kind, true, isColorType(kind), candy}; }

void BoardModel::clear(int row, int col) {
    if (inField(row, col)) cells_[row * MAX_COLS + col] = Cell{};
}

void BoardModel::clearAll() { std::fill(std::begin(cells_), std::end(cells_), Cell{}); }

const BoardModel::Cell& BoardModel::at(int row, int col) const {
    return inField(row, col) ? cells_[row * MAX_COLS + col] : kEmpty;
}

int BoardModel::lowestOccupiedRow(int from) const {
    // Larger row numbers lie lower, so the first hit of this upward scan is the lowest row. An
    // empty field or a negative `from` ends in -1.
    for (int row = clampRow(from); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (cells_[row * MAX_COLS + col].occupied) return row;
    return -1;
}

// ---- Searches -------------------------------------------------------------------------------------------------

std::vector<RowCol> BoardModel::cluster(const RowCol& start, BUBBLE_TYPE kind, Marks& visited,
                                        const NearLists& near) const {
    std::vector<RowCol> result;
    fillMarks(visited, true);
    if (!inField(start.row, start.col)) {
        // A start outside the field comes back as the only member, with all marks still true.
        result.push_back(RowCol(start.row, start.col));
        return result;
    }
    bool* unvisited = &visited[0][0];
    // Expanding the list in order, each cell once, visits the cells exactly as repeated passes over a copy of
    // the list would: cells of earlier passes can add nothing new.
    uint16_t found[kCells];
    int count = 0;
    const int first = start.row * MAX_COLS + start.col;
    found[count++] = static_cast<uint16_t>(first);
    unvisited[first] = false;
    for (int i = 0; i < count; ++i) {
        const int x = found[i];
        // A start that is empty or of another kind also comes back alone, and none of its
        // neighbours are filed.
        if (i == 0 && (!cells_[x].occupied || cells_[x].kind != kind)) break;  // later cells are all of `kind`
        for (int k = 0; k < kTable.count[x]; ++k) {
            const int y = kTable.cell[x][k];
            if (!unvisited[y]) continue;
            const Cell& cy = cells_[y];
            if (!cy.occupied) continue;
            // Tested before fileNear(), so a search for a stone or leaf kind grows through such
            // cells instead of filing them.
            if (cy.kind == kind) {
                // A cell is marked as it is added, so none enters twice and kCells entries are
                // enough.
                found[count++] = static_cast<uint16_t>(y);
                unvisited[y] = false;
            } else if (fileNear(near, cy.kind, y)) {
                // The mark keeps a second cluster cell from filing the same neighbour again. It is
                // not added to `found`, so the cluster does not spread through it.
                unvisited[y] = false;
            }
        }
    }
    result.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) result.emplace_back(found[i] / MAX_COLS, found[i] % MAX_COLS);
    return result;
}

std::vector<RowCol> BoardModel::cluster(const RowCol& start, BUBBLE_TYPE kind) const {
    Marks visited;
    return cluster(start, kind, visited, {});
}

std::vector<RowCol> BoardModel::sameKind(BUBBLE_TYPE kind, int lowest, Marks& visited, const NearLists& near) const {
    std::vector<RowCol> result;
    fillMarks(visited, true);
    for (int row = clampRow(lowest); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const Cell& c = cells_[row * MAX_COLS + col];
            if (c.occupied && c.kind == kind) {
                result.emplace_back(row, col);
                visited[row][col] = false;
            }
        }
    // This second pass starts only when all cells of `kind` are marked, so a search for a stone or
    // leaf kind never files its own cells as neighbours.
    bool* unvisited = &visited[0][0];
    for (const RowCol& x : result) {
        const int i = x.row * MAX_COLS + x.col;
        for (int k = 0; k < kTable.count[i]; ++k) {
            const int y = kTable.cell[i][k];
            if (unvisited[y] && cells_[y].occupied && fileNear(near, cells_[y].kind, y)) unvisited[y] = false;
        }
    }
    return result;
}

std::vector<RowCol> BoardModel::sameKind(BUBBLE_TYPE kind) const {
    Marks visited;
    return sameKind(kind, MAX_ROWS - 1, visited, {});
}

void BoardModel::markUnlinked(Marks& unlinkedMarks, const std::vector<RowCol>& anchors) const {
    fillMarks(unlinkedMarks, true);
    // Breadth first from the seeds, each cell reached once, kept in a flat queue: the marks end as a wave-by-wave
    // fill would leave them.
    bool* unlinked = &unlinkedMarks[0][0];
    uint16_t queue[kCells];
    int head = 0, tail = 0;
    auto seed = [&](int r, int c) {
        // Skipping cells already marked keeps duplicate anchors out of the queue, which has room
        // for each cell once.
        if (!inField(r, c) || !unlinked[r * MAX_COLS + c]) return;
        unlinked[r * MAX_COLS + c] = false;
        queue[tail++] = static_cast<uint16_t>(r * MAX_COLS + c);
    };
    // The first MAX_COLS flat indices are row 0, whose occupied cells hold the rest.
    for (int col = 0; col < MAX_COLS; ++col)
        if (cells_[col].occupied) seed(0, col);
    // Anchors are not tested for occupancy: an empty one still links the occupied cells around it.
    for (const RowCol& a : anchors) seed(a.row, a.col);
    while (head < tail) {
        const int cell = queue[head++];
        for (int k = 0; k < kTable.count[cell]; ++k) {
            const int n = kTable.cell[cell][k];
            if (cells_[n].occupied && unlinked[n]) {
                unlinked[n] = false;
                queue[tail++] = static_cast<uint16_t>(n);
            }
        }
    }
}

void BoardModel::markUnlinked(Marks& unlinked) const {
    // Each stone on the field serves as an anchor, so it stays linked, with whatever hangs on it,
    // even without a path to row 0.
    std::vector<RowCol> stones;
    for (int i = 0; i < kCells; ++i)
        if (cells_[i].occupied && isStoneType(cells_[i].kind)) stones.emplace_back(i / MAX_COLS, i % MAX_COLS);
    markUnlinked(unlinked, stones);
}

// One step of the fill that markUnlinked() runs to its end, for callers that advance it cell by
// cell. A newly linked cell is cleared in both mark sets; `next` is never set to true here. A
// result of 0 means that this cell links nothing new.
int BoardModel::expandLinked(int row, int col, Marks& unlinked, Marks& next) const {
    if (!inField(row, col)) return 0;
    int reached = 0;
    const int i = row * MAX_COLS + col;
    for (int k = 0; k < kTable.count[i]; ++k) {
        const int n = kTable.cell[i][k];
        const int r = n / MAX_COLS, c = n % MAX_COLS;
        if (cells_[n].occupied && unlinked[r][c]) {
            unlinked[r][c] = false;
            next[r][c] = false;
            ++reached;
        }
    }
    return reached;
}

// Empty cells keep their true mark after markUnlinked(), so occupancy is tested as well. The list
// runs from the lowest row up, left to right within a row.
std::vector<RowCol> BoardModel::fallingCells(const Marks& unlinked, int lowest) const {
    std::vector<RowCol> result;
    for (int row = clampRow(lowest); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (cells_[row * MAX_COLS + col].occupied && unlinked[row][col]) result.emplace_back(row, col);
    return result;
}

std::vector<RowCol> BoardModel::fallingCells() const {
    Marks unlinked;
    markUnlinked(unlinked);
    return fallingCells(unlinked, MAX_ROWS - 1);
}

std::vector<RowCol> BoardModel::occupiedCells(int lowest) const {
    std::vector<RowCol> result;
    for (int row = clampRow(lowest); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (cells_[row * MAX_COLS + col].occupied) result.emplace_back(row, col);
    return result;
}

std::set<BUBBLE_TYPE> BoardModel::candidateColours(int highest, int lowest) const {
    std::set<BUBBLE_TYPE> kinds;
    // Bit k stands for kind k, so repeated colours cost nothing before the set is built.
    unsigned mask = 0;
    auto scan = [&](int from, int to) {
        for (int row = std::max(from, 0); row <= std::min(to, MAX_ROWS - 1); ++row)
            for (int col = 0; col < MAX_COLS; ++col)
                if (const Cell& c = cells_[row * MAX_COLS + col]; c.occupied && c.colour) mask |= 1u << c.kind;
    };
    scan(highest, lowest);
    // Rows above the range count only when the range itself holds no coloured cell; with none
    // there either, the set is empty.
    if (mask == 0) scan(0, highest - 1);
    for (int k = 0; k < BUBBLE_TYPE_COUNT; ++k)
        if (mask & (1u << k)) kinds.insert(static_cast<BUBBLE_TYPE>(k));
    return kinds;
}

RowCol BoardModel::freeCellBeside(int startCol, int highest, int lowest) const {
    // Used as a column index before any wrap, so startCol must already lie between 0 and MAX_COLS
    // - 1.
    int k = startCol;
    const int low = clampRow(lowest);
    const int high = std::max(highest, 0);
    for (int n = 0; n < MAX_COLS; ++n) {
        // Each column is searched from its lowest row up, so free cells beside low bubbles are
        // found first.
        for (int row = low; row >= high; --row) {
            const int i = row * MAX_COLS + k;
            if (!cells_[i].occupied) continue;
            for (int j = 0; j < kTable.count[i]; ++j) {
                const int y = kTable.cell[i][j];
                // Only the occupied cell has to lie between `highest` and `lowest`; the free
                // neighbour returned may be one row outside that range.
                if (!cells_[y].occupied) return RowCol(y / MAX_COLS, y % MAX_COLS);
            }
        }
        // Wraps past the last column: with 11 columns a start at 9 goes on to 10, 0, 1 and so on,
        // until each column was tried once.
        k = (k + 1) % MAX_COLS;
    }
    // Reached when no occupied cell in the range has a free neighbour, or the range holds no
    // bubble; the true passed here sets this result apart from a real find.
    return RowCol(0, 0, true);
}
