// SPDX-License-Identifier: MIT
#pragma once
// The smallest touch target: 44 CSS px on a 390 px wide phone, in design units, and growing a button up to it.

#include "core/Types.h"
#include "scene/Node.h"

/// Static operations on buttons' sizes.
class TouchTarget {
public:
    TouchTarget() = delete;
    /// The smallest side of any button, in design units (44 CSS px where 390 CSS px show the 720 design units).
    static constexpr float MIN_SIDE = 82;
    /// Scales `button` evenly (art and touch area together) so that its shorter side, at its own scale, is at
    /// least MIN_SIDE design units; a larger button, an empty one, or none is left alone.
    static void grow(ov::Node* button);
    /// Where a touch picks `node`, in its parent's space: its bounding box, widened and heightened about its
    /// centre to MIN_SIDE where it is smaller (for pictures that are tapped but kept at their drawn size).
    static ov::Rect area(const ov::Node* node);
};
