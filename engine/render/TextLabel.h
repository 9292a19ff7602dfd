// SPDX-License-Identifier: MIT
#pragma once
// System-font labels: TrueType text (SDL2_ttf) with colour and outline, rendered into a texture when it changes.

#include "render/BitmapLabel.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <string>

namespace ov {

class TextLabel : public Node {
public:
    /// A label of `text` ("\n" breaks lines) in the TrueType font `fontFile` at `fontSize` pixels; a missing or
    /// bad font logs one line and gives an empty label that keeps its text.
    static TextLabel* create(const std::string& text, const std::string& fontFile, float fontSize);
    /// A label in the system font (see setSystemFontFile).
    static TextLabel* createWithSystemFont(const std::string& text, float fontSize);
    /// The font file system-font labels use; default "fonts/DejaVuSans.ttf" through the search paths, falling back
    /// to the Debian copy in /usr/share/fonts when the game's copy is absent.
    static void setSystemFontFile(const std::string& file);
    static std::string systemFontFile();
    /// Closes every open font (they are opened once per file and size).
    static void purgeFonts();

    bool init() override;

    /// Changes the text; the picture is rendered again only when something changed.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Font size in pixels.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    /// Colour of the letters (the node colour tints on top of it).
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return textColor_; }
    /// Draws an outline of `width` pixels around the letters.
    void enableOutline(Color4B color, int width);
    void disableOutline();
    /// Alignment of the lines of multi-line text.
    void setAlignment(TextAlign align);
    /// The rendered picture, or nullptr (empty text or no font).
    Texture* getTexture() const { return texture_.get(); }
    /// How many times the picture was rendered (for tests: changes render, frames do not).
    int renderCount() const { return renders_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    void render();

    std::string text_, fontFile_;
    float fontSize_ = 24;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outline_ = 0;
    TextAlign align_ = TextAlign::Left;
    RefPtr<Texture> texture_;
    int renders_ = 0;
    bool ready_ = false;  // setters render only after create has filled everything in
};

}  // namespace ov
