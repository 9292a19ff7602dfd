// SPDX-License-Identifier: MIT
#pragma once
// One point of the aim and flight path, in the field's space, with what kind of point it is.

#include "core/Types.h"

#include <cstdint>

/// What a path point is.
enum PT_TYPE : int32_t {
    PT_LINE = 0,    // an ordinary step
    PT_BORDER = 1,  // a step moved onto a side wall; the path turns after it
    PT_END = 2,     // the final point appended where the collision was found
};

/// A point of the path.
struct MyPathPoint {
    ov::Vec2 position;
    PT_TYPE type = PT_LINE;

    /// An ordinary point at the origin.
    MyPathPoint() = default;
    /// A point of the given type.
    MyPathPoint(const ov::Vec2& p, PT_TYPE t) : position(p), type(t) {}
};
