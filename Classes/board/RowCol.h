// SPDX-License-Identifier: MIT
#pragma once
// The coordinate of one cell of the field, and the field's size.

/// Rows of the field (0 = top row of the level).
inline constexpr int MAX_ROWS = 100;
/// Columns of the field, in every row.
inline constexpr int MAX_COLS = 11;

/// One cell: row and column, with a flag for "no cell".
struct RowCol {
    int row = 0;
    int col = 0;
    // A bubble that has no cell yet, or a search that found none, carries (0, 0) with this set.
    bool invalid = true;

    /// (0, 0) marked as no cell.
    RowCol() = default;
    /// A real cell.
    RowCol(int r, int c) : row(r), col(c), invalid(false) {}
    /// A cell with an explicit invalid flag.
    RowCol(int r, int c, bool isInvalid) : row(r), col(c), invalid(isInvalid) {}

    /// Same row and column; the invalid flag is not compared.
    bool operator==(const RowCol& other) const { return row == other.row && col == other.col; }
    /// Different row or column; the invalid flag is not compared.
    bool operator!=(const RowCol& other) const { return !(*this == other); }
    /// Same row and column as the pointed-at cell; the invalid flag is not compared.
    bool operator==(const RowCol* other) const { return row == other->row && col == other->col; }
    /// Different row or column from the pointed-at cell; the invalid flag is not compared.
    bool operator!=(const RowCol* other) const { return !(*this == other); }

    /// True when the cell lies inside the 100 x 11 field.
    bool isInField() const { return row >= 0 && row < MAX_ROWS && col >= 0 && col < MAX_COLS; }
};
