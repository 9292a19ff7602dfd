// SPDX-License-Identifier: MIT
#include "render/sdl/SdlImage.h"

#include "core/Log.h"
#include "render/Texture.h"

#include <SDL.h>

#include <cstring>

namespace ov {

// Copies an SDL surface into an engine picture, converting the format only when it differs, and
// builds textures from the result. The caller's surface is never freed here; a null one gives an
// empty picture or no texture.
Image imageFromSurface(SDL_Surface* surface) {
    if (!surface) return {};
    // Already in the engine's layout (PNG with alpha decodes so): copied once, not converted first.
    bool same = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = same ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        logLine("Texture: cannot convert a %d x %d picture: %s", surface->w, surface->h, SDL_GetError());
        return {};
    }
    Image out = Image::blank(rgba->w, rgba->h);
    // Copied row by row because an SDL row may be padded beyond its pixels.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.pitch())],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(out.pitch()));
    // Only a converted surface belongs to this function; otherwise `rgba` is the caller's own.
    if (!same) SDL_FreeSurface(rgba);
    return out;
}

Texture* textureFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    return Texture::createWithImage(imageFromSurface(surface), name);
}

}  // namespace ov
