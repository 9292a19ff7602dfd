// SPDX-License-Identifier: MIT
#include "platform/RenderBackends.h"

#if ORBVEIL_STANDIN_RENDERERS
#include "scene/Director.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace ov::standin {

// The smaller ratio wins so the whole visible area fits, and the spare space is split evenly
// between two sides. A 1000 by 600 output with a 400 by 300 visible size gives scale 2, offsetX
// 100 and offsetY 0.
Letterbox::Letterbox(Size output) : pixels(output) {
    Size visible = Director::instance().getVisibleSize();
    if (visible.width <= 0 || visible.height <= 0 || output.width <= 0 || output.height <= 0) return;
    scale = std::min(output.width / visible.width, output.height / visible.height);
    offsetX = (output.width - visible.width * scale) * 0.5f;
    offsetY = (output.height - visible.height * scale) * 0.5f;
}

Vec2 Letterbox::pixelToDesign(Vec2 p) const {
    return {(p.x - offsetX) / scale, (pixels.height - offsetY - p.y) / scale};
}

// Design y grows upwards and pixel y downwards, so maxY gives the top edge in out[1] and minY the
// bottom in out[3]. The order is left, top, right, bottom.
void Letterbox::designToPixels(const Rect& r, float out[4]) const {
    out[0] = offsetX + r.minX() * scale;
    out[2] = offsetX + r.maxX() * scale;
    out[1] = pixels.height - offsetY - r.maxY() * scale;
    out[3] = pixels.height - offsetY - r.minY() * scale;
}

// Sides are cut to whole pixels and raised to at least 1, so even an empty size gets a buffer of
// one four-byte pixel.
HeadlessRenderer::HeadlessRenderer(Size pixels)
    : size_(pixels), w_(std::max(1, static_cast<int>(pixels.width))), h_(std::max(1, static_cast<int>(pixels.height))),
      rgba_(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4, 0) {}

void HeadlessRenderer::beginFrame() {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = rgba_[i + 1] = rgba_[i + 2] = 0;
        rgba_[i + 3] = 255;
    }
}

void HeadlessRenderer::drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B c, float) {
    float px[4];
    Letterbox(size_).designToPixels(toWorld.applyToRect(rect), px);
    // Clamping to the surface keeps the loops inside rgba_; a rectangle wholly outside collapses
    // to an empty range. The end edges are exclusive, so rectangles sharing an edge neither
    // overlap nor leave a gap.
    int x0 = std::clamp(static_cast<int>(std::lround(px[0])), 0, w_), x1 = std::clamp(static_cast<int>(std::lround(px[2])), 0, w_);
    int y0 = std::clamp(static_cast<int>(std::lround(px[1])), 0, h_), y1 = std::clamp(static_cast<int>(std::lround(px[3])), 0, h_);
    unsigned a = c.a;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t* d = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
            // Blends by alpha in integers: colour 200 at alpha 128 over 100 gives 38300 / 255,
            // stored as 150.
            d[0] = static_cast<uint8_t>((c.r * a + d[0] * (255 - a)) / 255);
            d[1] = static_cast<uint8_t>((c.g * a + d[1] * (255 - a)) / 255);
            d[2] = static_cast<uint8_t>((c.b * a + d[2] * (255 - a)) / 255);
            d[3] = 255;
        }
}

bool HeadlessRenderer::savePng(const std::string& path) {
    // The surface borrows rgba_ rather than copying it, so the buffer must stay in place until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba_.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

void SdlRenderer::beginFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

// SDL does not promise to keep the back buffer after presenting, so each frame has to start with
// the clear in beginFrame.
void SdlRenderer::endFrame() { SDL_RenderPresent(renderer_); }

void SdlRenderer::drawSolidRect(const AffineTransform& toWorld, const Rect& rect, Color4B c, float) {
    float px[4];
    Letterbox(output_).designToPixels(toWorld.applyToRect(rect), px);
    SDL_FRect r{px[0], px[1], px[2] - px[0], px[3] - px[1]};
    // Blend mode and colour are renderer state, so both are set before the fill; without blending,
    // c.a would not make the rectangle translucent.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

}  // namespace ov::standin
#endif
