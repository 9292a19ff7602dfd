// SPDX-License-Identifier: MIT
#pragma once
// The seam between the desktop runner and the drawing backends: the window and offscreen renderers it installs.
// The real renderers live under render/; until they are in the tree, small solid-colour stand-ins take their place.

#include "core/Types.h"
#include "render/Renderer.h"

#if __has_include("render/sdl/SdlRenderer.h") && __has_include("render/HeadlessRenderer.h")
#include "render/HeadlessRenderer.h"
#include "render/sdl/SdlRenderer.h"
#define ORBVEIL_STANDIN_RENDERERS 0
#else
#define ORBVEIL_STANDIN_RENDERERS 1
#include <SDL.h>

#include <string>
#include <vector>
#endif

namespace ov {

#if ORBVEIL_STANDIN_RENDERERS
namespace standin {

/// Maps the director's visible area into `pixels`, letterboxed, and back.
struct Letterbox {
    Size pixels;
    float scale = 1, offsetX = 0, offsetY = 0;
    explicit Letterbox(Size output);
    /// Drawing-surface pixel (y down) to design units (y up).
    Vec2 pixelToDesign(Vec2 pixel) const;
    /// Design units to a pixel rectangle (x0, y0, x1, y1), y down.
    void designToPixels(const Rect& design, float out[4]) const;
};

/// Offscreen RGBA renderer of solid rectangles, with PNG output.
class HeadlessRenderer : public Renderer {
public:
    explicit HeadlessRenderer(Size pixels);
    void beginFrame() override;
    void endFrame() override {}
    void drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) override;
    /// Writes the last frame as a PNG; false on failure.
    bool savePng(const std::string& path);
    Vec2 pixelToDesign(Vec2 pixel) const { return Letterbox(size_).pixelToDesign(pixel); }

private:
    Size size_;
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

/// Window renderer of solid rectangles through an SDL_Renderer.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, Size outputPixels) : renderer_(renderer), output_(outputPixels) {}
    void setOutputSize(Size pixels) { output_ = pixels; }
    void beginFrame() override;
    void endFrame() override;
    void drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B color, float globalZ) override;
    Vec2 pixelToDesign(Vec2 pixel) const { return Letterbox(output_).pixelToDesign(pixel); }

private:
    SDL_Renderer* renderer_;
    Size output_;
};

}  // namespace standin
using WindowRenderer = standin::SdlRenderer;
using OffscreenRenderer = standin::HeadlessRenderer;
#else
using WindowRenderer = SdlRenderer;
using OffscreenRenderer = HeadlessRenderer;
#endif

}  // namespace ov
