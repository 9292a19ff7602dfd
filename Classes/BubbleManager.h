// SPDX-License-Identifier: MIT
#pragma once
// The board model's operations: conversion between cells and positions (the field searches join it).

#include "RowCol.h"

#include "core/Types.h"

/// Static operations on the field of the running level.
class BubbleManager {
public:
    /// Bubble radius in design units.
    static constexpr double BUBBLE_RADIUS = 30.5;
    /// The row pitch factor as the game stores it, slightly below the square root of 3 over 2.
    static constexpr double ROW_FACTOR = 0.8660252948527859;
    /// Distance between the centre lines of two rows: 2 x radius x ROW_FACTOR.
    static constexpr double ROW_PITCH = 2 * BUBBLE_RADIUS * ROW_FACTOR;

    /// Centre of a cell in the field's space (origin at the field's top-left corner, y up).
    static ov::Vec2 getPostionByRowCol(const RowCol& cell);
    /// The cell whose centre is nearest to a position, by truncation toward zero; not clipped to the field.
    static RowCol getRowColByPostion(const ov::Vec2& position);
};
