// SPDX-License-Identifier: MIT
#include "render/sdl/SdlFonts.h"

#include "core/Log.h"
#include "render/TextLabel.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace ov {
namespace {

// Turns styled text into textures through SDL_ttf. A render request finds or opens its font, draws
// the letters, draws a wider copy beneath them when an outline is wanted, and hands the result
// over as a texture. Fonts stay open between requests, so settings made on one last until they are
// changed, and purge must run before SDL_ttf shuts down if the fonts are to be closed one by one.
SDL_Surface* renderLines(TTF_Font* font, const std::string& text, Color4B color) {
    SDL_Color c{color.r, color.g, color.b, 255};
    // A wrap width of 0 breaks lines only at newlines in the text.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, 0);
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba && color.a < 255) {
        // The colour's own alpha scales the coverage (a half-transparent outline stays half transparent).
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            // Byte 3 is alpha in RGBA32: coverage 200 with colour alpha 128 becomes 200 * 128 /
            // 255 = 100.
            for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = uint8_t(row[x * 4 + 3] * color.a / 255);
        }
    }
    return rgba;
}

}  // namespace

SdlFonts::~SdlFonts() { purge(); }

void SdlFonts::installIfNone() {
    if (!TextLabel::fontBackend()) TextLabel::setFontBackend(std::make_unique<SdlFonts>());
}

// Opens (once) a font; nullptr after one log line when the file is missing or unreadable.
TTF_Font* SdlFonts::fontFor(const TextStyle& style) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logLine("TextLabel: cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    // Path and size alone pick the font; alignment and outline are not in the key, so render sets
    // them on the shared font itself.
    Key key{style.fontPath, style.size};
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(style.fontPath.c_str(), style.size);
    if (!f) {
        logLine("TextLabel: cannot open font '%s': %s", style.fontFile.c_str(), TTF_GetError());
        return nullptr;  // not cached: a font that appears later is still found
    }
    open_[key] = f;
    return f;
}

RefPtr<Texture> SdlFonts::render(const std::string& text, const TextStyle& style) {
    TTF_Font* font = fontFor(style);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, style.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : style.align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                     : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* fill = renderLines(font, text, style.color);
    if (fill && style.outline > 0) {
        TTF_SetFontOutline(font, style.outline);
        SDL_Surface* ring = renderLines(font, text, style.outlineColor);
        // Put back to 0 because the font is shared: the next fill, and metrics, would otherwise
        // include the outline.
        TTF_SetFontOutline(font, 0);
        // If the outline could not be drawn, the plain letters are still used.
        if (ring) {
            // The letters go over their outline, which is `outline` pixels larger on every side.
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            // With an outline of 2, the letters land at (2, 2) inside the larger picture.
            SDL_Rect at{style.outline, style.outline, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, ring, &at);
            SDL_FreeSurface(fill);
            fill = ring;
        }
    }
    if (!fill) {
        logLine("TextLabel: cannot render text in '%s': %s", style.fontFile.c_str(), TTF_GetError());
        return nullptr;
    }
    RefPtr<Texture> texture = textureFromSurface(fill, "text");
    // The texture holds its own copy of the pixels, so the surface is freed whether or not a
    // texture came back.
    SDL_FreeSurface(fill);
    return texture;
}

bool SdlFonts::metrics(const TextStyle& style, FontMetrics& out) {
    TTF_Font* font = fontFor(style);
    if (!font) return false;
    out.height = TTF_FontHeight(font);
    out.ascent = TTF_FontAscent(font);
    out.lineSkip = TTF_FontLineSkip(font);
    return true;
}

void SdlFonts::purge() {
    // Once SDL_ttf has shut down, the fonts can no longer be closed, so their pointers are just
    // forgotten.
    if (TTF_WasInit())
        for (auto& [k, f] : open_) TTF_CloseFont(f);
    open_.clear();
}

}  // namespace ov
