// SPDX-License-Identifier: MIT
#pragma once
// A tiny raster canvas for the level report's chart: lines, dots, boxes and small text, saved as PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace levels {

/// An RGB colour.
struct Rgb {
    uint8_t r, g, b;
};

/// A white RGB picture drawn with integer pixel coordinates (origin top left).
class Canvas {
public:
    /// A white canvas of the given size.
    Canvas(int width, int height);
    /// Fills a rectangle (clipped to the canvas).
    void fillRect(int x, int y, int w, int h, Rgb colour);
    /// A straight line `thickness` pixels wide.
    void line(double x0, double y0, double x1, double y1, Rgb colour, int thickness = 1);
    /// A filled square dot centred on a point.
    void dot(double x, double y, int radius, Rgb colour);
    /// Text in the built-in bitmap font, `scale` pixels per font unit, top-left at (x, y).
    void text(int x, int y, const std::string& s, Rgb colour, int scale = 2);
    /// Width in pixels of a text at a scale.
    static int textWidth(const std::string& s, int scale = 2);
    /// Writes the picture as a PNG file; false when it cannot be written.
    bool savePng(const std::string& path) const;

    /// The colour of one pixel (white outside the canvas).
    Rgb pixel(int x, int y) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;  // RGB rows, top first
};

}  // namespace levels
