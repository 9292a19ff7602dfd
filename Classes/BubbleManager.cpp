// SPDX-License-Identifier: MIT
#include "BubbleManager.h"

#include <climits>
#include <cmath>

namespace {
// Truncates toward zero like a plain cast, but keeps NaN and far-away positions inside int range
// (a cast of such a double is undefined behaviour).
int truncateToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
}  // namespace

ov::Vec2 BubbleManager::getPostionByRowCol(const RowCol& cell) {
    const double r = BUBBLE_RADIUS;
    const int p = cell.row % 2;  // -1 for negative odd rows
    // Odd rows sit one radius further right. With radius r, cell (0, 0) has its centre at x = r
    // and cell (1, 0) at x = 2r; y is negative and falls as the row grows.
    const double x = 2.0 * cell.col * r + r + p * r;
    const double y = -(2.0 * cell.row * r * ROW_FACTOR + r);
    return {static_cast<float>(x), static_cast<float>(y)};
}

RowCol BubbleManager::getRowColByPostion(const ov::Vec2& position) {
    const double r = BUBBLE_RADIUS;
    // The row comes first because the sideways shift of the column depends on it. Adding 0.5
    // before truncating rounds to the nearest row; as truncation goes toward zero, positions less
    // than one and a half rows above the centre of row 0 still give row 0.
    const int row = truncateToInt((-static_cast<double>(position.y) - r) / ROW_PITCH + 0.5);
    const int p = row % 2;
    // Undoes the shift before rounding: in row 1, x = 4r gives (4r - r - r) / 2r + 0.5 = 1.5, so
    // column 1. The result is not limited to the field, so callers must check it before indexing
    // the board.
    const int col = truncateToInt((static_cast<double>(position.x) - p * r - r) / (2 * r) + 0.5);
    return RowCol(row, col, false);
}
