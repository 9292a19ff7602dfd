// SPDX-License-Identifier: MIT
#pragma once
// Test helpers for the media tests: pictures made in code, written as PNG or JPEG, and a log capture.

#include "core/Log.h"
#include "core/Types.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ov::test {

/// A w x h RGBA surface whose pixel (x, y from the top) is `paint(x, y)`. Free with SDL_FreeSurface.
inline SDL_Surface* makeSurface(int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return s;
}

/// Writes a picture as PNG; returns the path.
inline std::string writePng(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* s = makeSurface(w, h, paint);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

/// A solid-colour PNG.
inline std::string writeSolidPng(const std::string& path, int w, int h, Color4B c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

/// Reads a whole file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes a whole file.
inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        previous_ = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(previous_); }
    /// Lines that mention `word`.
    int count(const std::string& word) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(word) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

/// True when two colours differ by at most `tolerance` in every channel.
inline bool near(Color4B a, Color4B b, int tolerance = 8) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

}  // namespace ov::test

#include "harness/Harness.h"
#include "render/sdl/HeadlessRenderer.h"

namespace ov::test {

/// Runs `scene` for `frames` frames drawn into `r` (the scene is started on the first call).
inline void drawFrames(Harness& h, HeadlessRenderer& r, int frames = 1) {
    Director::instance().setRenderer(&r);
    h.stepFrames(frames);
    Director::instance().setRenderer(nullptr);
}

/// Colour of the design point (x, y) in the offscreen picture.
inline Color4B at(const HeadlessRenderer& r, float x, float y) {
    Vec2 p = r.designToPixel({x, y});
    return r.pixelAt(int(p.x), int(p.y));
}

}  // namespace ov::test
