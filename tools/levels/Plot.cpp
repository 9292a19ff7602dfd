// SPDX-License-Identifier: MIT
#include "Plot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace levels {

// Draws shapes and text as axis-aligned filled boxes in one RGB byte buffer that starts out white,
// each byte being 255. Lines, dots and glyphs all end in fillRect, the one place that writes
// pixels and clips them, so callers may pass coordinates that lie off the canvas. Reading a pixel
// and saving the PNG use the same layout: three bytes per pixel, top row first, no padding between
// rows.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3, 255) {}

void Canvas::fillRect(int x, int y, int w, int h, Rgb colour) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
            uint8_t* p = &pixels_[(static_cast<std::size_t>(yy) * width_ + xx) * 3];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb colour, int thickness) {
    // Steps along the longer axis, so neighbouring boxes lie at most one pixel apart and leave no
    // gaps: (0,0) to (10,4) gives 10 steps and 11 boxes. The minimum of one step keeps a
    // zero-length line from dividing by zero.
    const double len = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(std::ceil(len)));
    const int half = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        fillRect(x - half, y - half, thickness, thickness, colour);
    }
}

void Canvas::dot(double x, double y, int radius, Rgb colour) {
    fillRect(static_cast<int>(std::lround(x)) - radius, static_cast<int>(std::lround(y)) - radius, 2 * radius + 1,
             2 * radius + 1, colour);
}

void Canvas::text(int x, int y, const std::string& s, Rgb colour, int scale) {
    // The font hands back axis-aligned quads of 4 vertices, 16 bytes each (x, y, z floats and a colour).
    std::vector<char> buffer(s.size() * 1200 + 64);  // up to about 18 quads of 64 bytes per character
    std::string copy = s;
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(buffer.data() + q * 64);
        // A vertex is four floats, so v[0], v[1] are the first corner and v[8], v[9] the third,
        // diagonally opposite. Those two are enough for an upright box.
        const float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
        fillRect(x + static_cast<int>(qx0 * scale), y + static_cast<int>(qy0 * scale),
                 static_cast<int>((qx1 - qx0) * scale), static_cast<int>((qy1 - qy0) * scale), colour);
    }
}

int Canvas::textWidth(const std::string& s, int scale) {
    std::string copy = s;
    return stb_easy_font_width(copy.data()) * scale;
}

Rgb Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {255, 255, 255};
    const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
    return {p[0], p[1], p[2]};
}

bool Canvas::savePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
}

}  // namespace levels
