// SPDX-License-Identifier: MIT
#pragma once
// The SDL_ttf font backend: TrueType fonts opened once per file and size, text drawn blended with an outline.

#include "render/FontBackend.h"

#include <map>
#include <string>

struct _TTF_Font;

namespace ov {

class SdlFonts : public FontBackend {
public:
    SdlFonts() = default;
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    /// Draws `text` in `style` into a new texture; nullptr after one log line on failure.
    RefPtr<Texture> render(const std::string& text, const TextStyle& style) override;
    /// The font's line measures at `style.size`.
    bool metrics(const TextStyle& style, FontMetrics& out) override;
    /// Closes every open font.
    void purge() override;

    /// Installs an SdlFonts as TextLabel's backend unless one is installed already.
    static void installIfNone();

private:
    struct Key {
        std::string path;
        int size;
        bool operator<(const Key& o) const { return path < o.path || (path == o.path && size < o.size); }
    };
    _TTF_Font* fontFor(const TextStyle& style);

    std::map<Key, _TTF_Font*> open_;
};

}  // namespace ov
