// SPDX-License-Identifier: MIT
#include "platform/DesktopWindow.h"

#include <algorithm>
#include <cmath>

namespace ov {

Size DesktopWindow::firstWindowSize(int width, int height, int displayHeight, int usableHeight) {
    if (width <= 0 || height <= 0 || displayHeight <= 0)
        return Size(static_cast<float>(width), static_cast<float>(height));
    // The window's frame and the panels take some of the display: never more than the usable height.
    int h = static_cast<int>(std::lround(displayHeight * 0.85));
    if (usableHeight > 0) h = std::min(h, usableHeight);
    const int w = static_cast<int>(std::lround(static_cast<double>(h) * width / height));
    return Size(static_cast<float>(w), static_cast<float>(h));
}

}  // namespace ov
