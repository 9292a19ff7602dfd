// SPDX-License-Identifier: MIT
#include "presentation/TouchTarget.h"

#include <algorithm>
#include <cmath>

// Enlarges small touch areas in two ways: one rescales the node itself, the other only computes a
// larger rectangle and leaves the node untouched.
void TouchTarget::grow(ov::Node* button) {
    if (!button) return;
    const ov::Size size = button->getContentSize();
    const float sx = std::fabs(button->getScaleX()), sy = std::fabs(button->getScaleY());
    const float side = std::min(size.width * sx, size.height * sy);
    if (side <= 0 || side >= MIN_SIDE) return;
    // A 100 by 41 button at scale 1 gets 82 / 41 = 2 and becomes 200 by 82.
    const float grown = MIN_SIDE / side;
    // The signed scales are multiplied, so a mirrored button stays mirrored.
    button->setScale(button->getScaleX() * grown, button->getScaleY() * grown);
}

ov::Rect TouchTarget::area(const ov::Node* node) {
    if (!node) return {};
    const ov::Rect box = node->getBoundingBox();
    const float w = std::max(box.size.width, MIN_SIDE), h = std::max(box.size.height, MIN_SIDE);
    const float cx = box.minX() + box.size.width / 2, cy = box.minY() + box.size.height / 2;
    return ov::Rect(cx - w / 2, cy - h / 2, w, h);
}
