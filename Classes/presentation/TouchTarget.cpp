// SPDX-License-Identifier: MIT
#include "presentation/TouchTarget.h"

#include <algorithm>
#include <cmath>

void TouchTarget::grow(ov::Node* button) {
    if (!button) return;
    const ov::Size size = button->getContentSize();
    const float sx = std::fabs(button->getScaleX()), sy = std::fabs(button->getScaleY());
    const float side = std::min(size.width * sx, size.height * sy);
    if (side <= 0 || side >= MIN_SIDE) return;
    const float grown = MIN_SIDE / side;
    button->setScale(button->getScaleX() * grown, button->getScaleY() * grown);
}
