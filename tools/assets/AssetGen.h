// SPDX-License-Identifier: MIT
#pragma once
// Asset generator: pictures, sheets, fonts, particles and sounds of the game, built from the sources under assets/.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

/// Straight-alpha RGBA picture, rows top to bottom.
struct Image {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> px;  // w * h * 4

    Image() = default;
    /// A fully transparent picture of the given size.
    Image(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height) * 4, 0) {}
    /// Pointer to the RGBA bytes of pixel (x, y).
    uint8_t* at(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    /// Read-only pointer to the RGBA bytes of pixel (x, y).
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

/// Copies src into dst with its top-left corner at (x, y), replacing the pixels (no blending).
void blit(Image& dst, const Image& src, int x, int y);
/// Draws src over dst at (x, y) with the usual "over" blending.
void blendOver(Image& dst, const Image& src, int x, int y);
/// Writes a PNG with no time stamp or other varying chunk; false on failure.
bool writePng(const fs::path& path, const Image& img);
/// Writes an opaque JPEG (baseline, quality 92) over a white ground; false on failure.
bool writeJpeg(const fs::path& path, const Image& img);
/// Encodes bytes as Base64 (for pictures embedded in SVG).
std::string base64(const std::vector<uint8_t>& bytes);
/// Encodes a picture as PNG bytes in memory.
std::vector<uint8_t> encodePng(const Image& img);

/// Points the SVG renderer's text at the fonts in fontDir only, so text renders the same on every machine.
void useBundledFonts(const fs::path& fontDir, const fs::path& scratchDir);
/// Renders SVG text into a picture of exactly w x h pixels (the SVG is scaled to fit); empty picture on failure.
Image rasteriseSvg(const std::string& svgText, int w, int h, const std::string& what);
/// Renders an SVG file; the picture size is the manifest's size.
Image rasteriseSvgFile(const fs::path& file, int w, int h);

/// One named picture going into a sheet.
struct Frame {
    std::string name;
    Image img;
    int x = 0;  // placement in the texture, filled by packSheet
    int y = 0;
};

/// Packs the frames into the smallest power-of-two texture that holds them with 2 px between frames; false if even 4096 x 4096 is too small.
bool packSheet(std::vector<Frame>& frames, Image& texture);
/// Writes the property list of a packed sheet (format 2, no rotation, no trimming).
bool writeSheetPlist(const fs::path& path, const std::vector<Frame>& frames, const Image& texture,
                     const std::string& textureName);

/// Renders the ten digit frames of a series ("number_5" style) with the given fill colours.
std::vector<Frame> bakeDigits(const fs::path& ttf, const std::string& prefix, int pixelSize, uint32_t topRgb,
                              uint32_t bottomRgb, uint32_t outlineRgb, int outline);
/// Writes a text-format bitmap font of printable ASCII (fntPath) with its page PNG beside it.
bool bakeBitmapFont(const fs::path& ttf, const fs::path& fntPath, const std::string& pageName, int pixelSize,
                    int outline);

/// Writes the three particle descriptions (bubble_exp, winStar, starsLz) into dir.
bool writeParticles(const fs::path& dir);

/// What the sound step measured for one file.
struct SoundReport {
    std::string name;
    double peakDb = 0;  // as decoded from the written file
    double loudDb = 0;  // loudest 400 ms window, RMS in dBFS
    double seconds = 0;
};
/// Synthesises and encodes every sound of the game into dir/audio; fills the report; false on any failure.
bool writeSounds(const fs::path& dir, std::vector<SoundReport>& report);

/// Writes the contact sheet: every frame and image file with its name.
bool writeContactSheet(const fs::path& out, const std::vector<std::pair<std::string, const Image*>>& items);

}  // namespace assetgen
