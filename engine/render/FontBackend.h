// SPDX-License-Identifier: MIT
#pragma once
// The font backend interface: what draws system-font text into a texture for TextLabel (SDL_ttf in render/sdl/).

#include "core/Ref.h"
#include "core/Types.h"
#include "render/BitmapLabel.h"
#include "render/Texture.h"

#include <string>

namespace ov {

/// How one text is drawn.
struct TextStyle {
    std::string fontFile;  // as the caller named it, for log lines
    std::string fontPath;  // resolved through the search paths
    int size = 24;         // pixels
    Color4B color{255, 255, 255, 255};
    Color4B outlineColor{0, 0, 0, 255};
    int outline = 0;  // outline width in pixels; 0: none
    TextAlign align = TextAlign::Left;
};

/// Line measures of one font at one size, in pixels.
struct FontMetrics {
    int height = 0;    // from the top of the highest letter to the bottom of the lowest
    int ascent = 0;    // from the top down to the baseline
    int lineSkip = 0;  // from one baseline to the next
};

class FontBackend {
public:
    virtual ~FontBackend() = default;
    /// The picture of `text` ("\n" breaks lines) in `style`; nullptr after one log line when the font is
    /// missing or the text cannot be drawn.
    virtual RefPtr<Texture> render(const std::string& text, const TextStyle& style) = 0;
    /// The measures of `style`'s font at its size; false after one log line when the font cannot be opened.
    virtual bool metrics(const TextStyle& style, FontMetrics& out) = 0;
    /// Closes every open font.
    virtual void purge() = 0;
};

}  // namespace ov
