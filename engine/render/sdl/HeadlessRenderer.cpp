// SPDX-License-Identifier: MIT
#include "render/sdl/HeadlessRenderer.h"

#include "core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

namespace ov {

// Sets up a software renderer that draws into a surface this object owns, from which pixels are
// read and PNGs saved. Sizes are rounded and kept to at least 1 x 1. If creation fails, a null
// renderer is still attached, and reading or saving then depends on the surface alone.
HeadlessRenderer::HeadlessRenderer(Size pixels) {
    int w = std::max(1, static_cast<int>(std::lround(pixels.width)));
    int h = std::max(1, static_cast<int>(std::lround(pixels.height)));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!r) logLine("HeadlessRenderer: cannot create a %d x %d offscreen target: %s", w, h, SDL_GetError());
    attach(r, Size(float(w), float(h)));
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
}

HeadlessRenderer::~HeadlessRenderer() {
    // Order matters: the texture copies go while their renderer still exists, and the surface goes
    // last because the renderer draws into it.
    SDL_Renderer* r = sdlRenderer();
    releaseTextures();
    if (r) SDL_DestroyRenderer(r);
    if (surface_) SDL_FreeSurface(surface_);
}

Color4B HeadlessRenderer::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color4B(0, 0, 0, 0);
    // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // 0xFF102030 gives red 0x10, green 0x20, blue 0x30, alpha 0xFF.
    return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
}

bool HeadlessRenderer::savePng(const std::string& path) const {
    if (!surface_) {
        logLine("HeadlessRenderer: no target to save as '%s'", path.c_str());
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        logLine("HeadlessRenderer: cannot save '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace ov
