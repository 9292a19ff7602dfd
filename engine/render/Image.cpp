// SPDX-License-Identifier: MIT
#include "render/Image.h"

namespace ov {

// Builds zero-filled RGBA buffers and reads or writes single pixels in them, with coordinates
// outside the picture turned away before an index is computed.
Image Image::blank(int w, int h) {
    Image i;
    if (w <= 0 || h <= 0) return i;
    i.width = w;
    i.height = h;
    // Widened before multiplying, so the product is not computed in int.
    i.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    return i;
}

Color4B Image::pixelAt(int x, int y) const {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, Color4B c) {
    if (empty() || x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p =
        &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

}  // namespace ov
