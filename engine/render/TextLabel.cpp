// SPDX-License-Identifier: MIT
#include "render/TextLabel.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>

namespace ov {
namespace {

constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string& systemFont() {
    static std::string file = "fonts/DejaVuSans.ttf";
    return file;
}

struct FontKey {
    std::string path;
    int size;
    bool operator<(const FontKey& o) const { return path < o.path || (path == o.path && size < o.size); }
};

// The open fonts, closed when the process ends.
struct OpenFonts : std::map<FontKey, TTF_Font*> {
    ~OpenFonts() {
        if (!TTF_WasInit()) return;
        for (auto& [k, f] : *this) TTF_CloseFont(f);
    }
};

std::map<FontKey, TTF_Font*>& openFonts() {
    static OpenFonts fonts;
    return fonts;
}

// Opens (once) a font; nullptr after one log line when the file is missing or unreadable.
TTF_Font* fontFor(const std::string& file, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logLine("TextLabel: cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = FileUtils::instance().fullPathFor(file);
    if (file == systemFont() && !FileUtils::instance().isFileExist(path)) path = kDebianFont;
    auto& fonts = openFonts();
    FontKey key{path, size};
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        logLine("TextLabel: cannot open font '%s': %s", file.c_str(), TTF_GetError());
        return nullptr;  // not cached: a font that appears later is still found
    }
    fonts[key] = f;
    return f;
}

SDL_Surface* renderText(TTF_Font* font, const std::string& text, Color4B color) {
    SDL_Color c{color.r, color.g, color.b, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, 0);
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (rgba && color.a < 255) {
        // The colour's own alpha scales the coverage (a half-transparent outline stays half transparent).
        for (int y = 0; y < rgba->h; ++y) {
            auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = uint8_t(row[x * 4 + 3] * color.a / 255);
        }
    }
    return rgba;
}

}  // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& fontFile, float fontSize) {
    TextLabel* l = createAuto<TextLabel>();
    l->text_ = text;
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize;
    l->ready_ = true;
    l->render();
    return l;
}

TextLabel* TextLabel::createWithSystemFont(const std::string& text, float fontSize) {
    return create(text, systemFont(), fontSize);
}

void TextLabel::setSystemFontFile(const std::string& file) { systemFont() = file; }
std::string TextLabel::systemFontFile() { return systemFont(); }

void TextLabel::purgeFonts() {
    for (auto& [k, f] : openFonts()) TTF_CloseFont(f);
    openFonts().clear();
}

bool TextLabel::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void TextLabel::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void TextLabel::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    render();
}

void TextLabel::setTextColor(Color4B color) {
    if (color == textColor_) return;
    textColor_ = color;
    render();
}

void TextLabel::enableOutline(Color4B color, int width) {
    width = std::max(0, width);
    if (color == outlineColor_ && width == outline_) return;
    outlineColor_ = color;
    outline_ = width;
    render();
}

void TextLabel::disableOutline() { enableOutline(outlineColor_, 0); }

void TextLabel::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    render();
}

void TextLabel::render() {
    if (!ready_) return;
    texture_.reset();
    if (text_.empty()) {
        setContentSize(Size());
        return;
    }
    int size = std::max(1, int(std::lround(fontSize_)));
    TTF_Font* font = fontFor(fontFile_, size);
    if (!font) {
        setContentSize(Size());
        return;
    }
    ++renders_;
    TTF_SetFontWrappedAlign(font, align_ == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align_ == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* fill = renderText(font, text_, textColor_);
    if (fill && outline_ > 0) {
        TTF_SetFontOutline(font, outline_);
        SDL_Surface* ring = renderText(font, text_, outlineColor_);
        TTF_SetFontOutline(font, 0);
        if (ring) {
            // The letters go over their outline, which is `outline_` pixels larger on every side.
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_Rect at{outline_, outline_, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, ring, &at);
            SDL_FreeSurface(fill);
            fill = ring;
        }
    }
    if (!fill) {
        logLine("TextLabel: cannot render text in '%s': %s", fontFile_.c_str(), TTF_GetError());
        setContentSize(Size());
        return;
    }
    texture_ = textureFromSurface(fill, "text");
    SDL_FreeSurface(fill);
    setContentSize(texture_ ? texture_->getContentSize() : Size());
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size& cs = getContentSize();
    QuadVertex q[4] = {
        {toWorld.apply({0, 0}), color, {0, 1}},
        {toWorld.apply({cs.width, 0}), color, {1, 1}},
        {toWorld.apply({cs.width, cs.height}), color, {1, 0}},
        {toWorld.apply({0, cs.height}), color, {0, 0}},
    };
    renderer.drawQuad(texture_.get(), q, BlendMode::Normal, getGlobalZOrder());
}

}  // namespace ov
