// SPDX-License-Identifier: MIT
#pragma once
// The field's cells as plain data, and every grid rule over them: neighbours, positions, clusters, links, falls.

#include "board/BubbleType.h"
#include "board/RowCol.h"

#include <set>
#include <vector>

/// The kinds on one 100 x 11 field and the hex-grid questions about them; odd rows sit half a cell right.
class BoardModel {
public:
    /// What the rules read of one cell.
    struct Cell {
        BUBBLE_TYPE kind = B_0;
        bool occupied = false;
        bool colour = false;  // counts among the cannon's colours (the bubble's own colour flag)
        bool candy = false;
    };
    /// One flag per cell of the field, indexed [row][col].
    using Marks = bool[MAX_ROWS][MAX_COLS];
    /// Where a cluster search files the stones and leaves beside it, by kind; a null list is not filled.
    struct NearLists {
        std::vector<RowCol>* stone1 = nullptr;
        std::vector<RowCol>* stone2 = nullptr;
        std::vector<RowCol>* stone3 = nullptr;
        std::vector<RowCol>* leaf = nullptr;
    };

    /// Bubble radius in design units.
    static constexpr double BUBBLE_RADIUS = 30.5;
    /// The row pitch factor as the game stores it, slightly below the square root of 3 over 2.
    static constexpr double ROW_FACTOR = 0.8660252948527859;
    /// Distance between the centre lines of two rows: 2 x radius x ROW_FACTOR.
    static constexpr double ROW_PITCH = 2 * BUBBLE_RADIUS * ROW_FACTOR;
    /// How many cells out from a bomb its blast reaches.
    static constexpr int BOMB_REACH = 2;

    // ---- Geometry: no cell contents needed ----

    /// True when (row, col) lies inside the field.
    static constexpr bool inField(int row, int col) { return row >= 0 && row < MAX_ROWS && col >= 0 && col < MAX_COLS; }
    /// Centre x of a cell in the field's space (origin at the field's top-left corner).
    static double centreX(int row, int col);
    /// Centre y of a row in the field's space (y up, so every row lies below 0).
    static double centreY(int row);
    /// The row whose centre line is nearest to a height, by truncation toward zero; not clipped to the field.
    static int rowAt(double y);
    /// The cell whose centre is nearest to a point, by truncation toward zero; not clipped to the field.
    static RowCol cellAt(double x, double y);
    /// Steps between two cells on the grid.
    static int hexDistance(int row1, int col1, int row2, int col2);
    /// The up to six neighbours inside the field: left, right, then up and down twice (inner side first).
    static std::vector<RowCol> neighbours(const RowCol& cell);
    /// The cells within n steps (the cell too): its row and up row by row, then down; only rows highest to lowest.
    static std::vector<RowCol> areaCells(const RowCol& cell, int n, int highest, int lowest);
    /// A bomb's cells: areaCells with the bomb's reach.
    static std::vector<RowCol> bombCells(const RowCol& cell, int highest, int lowest);
    /// A fire's band from the cell's row up to row `highest`, with the half cell on its side; none above `highest`.
    static std::vector<RowCol> fireCells(const RowCol& cell, int highest);
    /// A lightning's cells: the cell's whole row, left to right.
    static std::vector<RowCol> lightningCells(const RowCol& cell);

    // ---- The cells ----

    /// An occupied cell of `kind`, its colour flag from the kind.
    static Cell bubble(BUBBLE_TYPE kind, bool candy = false);
    /// Puts a bubble in a cell; nothing outside the field.
    void place(int row, int col, const Cell& cell) {
        if (!inField(row, col)) return;
        Cell& c = cells_[row * MAX_COLS + col];
        c = cell;
        c.occupied = true;
    }
    /// Empties a cell; nothing outside the field.
    void clear(int row, int col);
    /// Empties every cell.
    void clearAll();
    /// A cell's contents; an empty cell outside the field.
    const Cell& at(int row, int col) const;
    /// True when the cell is in the field and holds a bubble.
    bool occupied(int row, int col) const { return inField(row, col) && cells_[row * MAX_COLS + col].occupied; }
    /// The lowest row from `from` (clipped) up to row 0 that holds a bubble; -1 when none does.
    int lowestOccupiedRow(int from = MAX_ROWS - 1) const;

    // ---- Searches over the cells ----

    /// Bubbles of exactly `kind` joined to `start` (start first, then as found); `visited` false on them and near.
    std::vector<RowCol> cluster(const RowCol& start, BUBBLE_TYPE kind, Marks& visited, const NearLists& near) const;
    /// The same search when the marks and the stones beside are not wanted.
    std::vector<RowCol> cluster(const RowCol& start, BUBBLE_TYPE kind) const;
    /// Every bubble of exactly `kind` from row `lowest` (clipped) up, then the stones and leaves beside them filed.
    std::vector<RowCol> sameKind(BUBBLE_TYPE kind, int lowest, Marks& visited, const NearLists& near) const;
    /// Every bubble of exactly `kind` on the field, lowest row first.
    std::vector<RowCol> sameKind(BUBBLE_TYPE kind) const;
    /// Marks exactly the cells not joined through bubbles to a bubble of row 0 or to one of `anchors`.
    void markUnlinked(Marks& unlinked, const std::vector<RowCol>& anchors) const;
    /// The same with the stones on the field as the anchors.
    void markUnlinked(Marks& unlinked) const;
    /// One wave of the marking from a cell: its bubbles still unlinked become linked here and in `next`; how many.
    int expandLinked(int row, int col, Marks& unlinked, Marks& next) const;
    /// The bubbles marked unlinked, from row `lowest` (clipped) up to row 0, each row left to right.
    std::vector<RowCol> fallingCells(const Marks& unlinked, int lowest) const;
    /// What falls now: the bubbles held neither by row 0 nor by a stone, lowest row first.
    std::vector<RowCol> fallingCells() const;
    /// Every bubble from row `lowest` (clipped) up to row 0, each row left to right.
    std::vector<RowCol> occupiedCells(int lowest) const;
    /// The colours in rows highest to lowest; those of the rows above when these hold none.
    std::set<BUBBLE_TYPE> candidateColours(int highest, int lowest) const;
    /// The first empty neighbour of a bubble in rows highest to lowest, columns from `startCol` on; else invalid.
    RowCol freeCellBeside(int startCol, int highest, int lowest) const;

private:
    Cell cells_[MAX_ROWS * MAX_COLS];  // row * MAX_COLS + col
};
