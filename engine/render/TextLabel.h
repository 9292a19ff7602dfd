// SPDX-License-Identifier: MIT
#pragma once
// System-font labels: TrueType text with colour and outline, drawn into a texture by the font backend when it changes.

#include "render/BitmapLabel.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <memory>
#include <string>

namespace ov {

class FontBackend;
struct TextStyle;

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
    /// Installs what draws the text (the platform's runner or the test harness does); nullptr removes it.
    /// Without one, labels keep their text and draw nothing.
    static void setFontBackend(std::unique_ptr<FontBackend> fonts);
    /// The installed font backend, or nullptr.
    static FontBackend* fontBackend();
    /// The style of `fontFile` at `fontSize` with its path resolved (the system font falls back to Debian's copy).
    static TextStyle styleFor(const std::string& fontFile, float fontSize);

    /// Two-phase set-up: the default look (anchor, cascading) of a fresh node.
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

    /// Queues this node's quads.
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
