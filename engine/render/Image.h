// SPDX-License-Identifier: MIT
#pragma once
// Decoded pictures in memory, owned by the engine: RGBA, 8 bits a channel, rows from the top.

#include "core/Types.h"

#include <cstdint>
#include <vector>

namespace ov {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height x 4 bytes, in the byte order R, G, B, A; rows packed

    /// A w x h picture of transparent black (an empty one for a size below one pixel).
    static Image blank(int w, int h);
    /// True when it holds no pixel.
    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    /// Bytes from one row to the next.
    int pitch() const { return width * 4; }
    /// The pixel at (x, y), y down from the top row; transparent black outside.
    Color4B pixelAt(int x, int y) const;
    /// Sets the pixel at (x, y); ignored outside.
    void setPixel(int x, int y, Color4B c);
};

}  // namespace ov
