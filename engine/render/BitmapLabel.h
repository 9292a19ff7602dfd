// SPDX-License-Identifier: MIT
#pragma once
// Bitmap-font labels: fonts in the BMFont text format (.fnt with page PNGs), cached by file, and the label
// node that lays text out in them.

#include "core/Ref.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Node.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ov {

/// Horizontal alignment of the lines of a label.
enum class TextAlign { Left, Center, Right };

/// A parsed bitmap font and its page textures.
class BitmapFont : public Ref {
public:
    /// One character of a font.
    struct Glyph {
        Rect rect;  // in the page, pixels from the top left
        int xOffset = 0, yOffset = 0, xAdvance = 0, page = 0;
    };

    /// The font of a .fnt file, loaded once and cached; a missing or malformed file logs one line and gives nullptr.
    static BitmapFont* load(const std::string& fntFile);
    /// A font from .fnt text with its pages given (page i is `pages[i]`); `pages` may be empty to load the files
    /// the text names relative to `folder`. Nullptr (one log line using `name`) when malformed.
    static BitmapFont* createWithData(const std::string& text, const std::vector<Texture*>& pages,
                                      const std::string& folder, const std::string& name);
    /// Forgets every cached font.
    static void purgeCache();

    /// Distance between lines and from a line's top to its baseline, in pixels.
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    /// The glyph of a code point, or nullptr.
    const Glyph* glyph(uint32_t codePoint) const;
    /// The extra advance between two code points (0 when no kerning pair exists).
    int kerning(uint32_t first, uint32_t second) const;
    /// A page texture, or nullptr.
    Texture* page(int index) const;

    BitmapFont() = default;

private:
    int lineHeight_ = 0, base_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    std::vector<RefPtr<Texture>> pages_;
};

/// A label drawn with a bitmap font; its content size follows the text.
class BitmapLabel : public Node {
public:
    /// A label of `text` ("\n" breaks lines) in the font `fntFile`; a bad font logs one line and gives an
    /// empty label that still keeps its text.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile, TextAlign align = TextAlign::Left);
    /// A label in an already loaded font (null gives an empty label).
    static BitmapLabel* createWithFont(const std::string& text, BitmapFont* font, TextAlign align = TextAlign::Left);

    /// Two-phase set-up: the default look (anchor, cascading) of a fresh node.
    bool init() override;

    /// Changes the text; layout and content size follow at once.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Aligns the lines within the widest one.
    void setAlignment(TextAlign align);
    TextAlign getAlignment() const { return align_; }
    /// The font, or nullptr for an empty label.
    BitmapFont* getFont() const { return font_.get(); }
    /// Number of glyph quads the text lays out into.
    std::size_t glyphCount() const { return quads_.size(); }

    /// Queues this node's quads.
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    struct GlyphQuad {
        Rect local;     // node space, y up
        Vec2 uv0, uv1;  // top left and bottom right in the page
        int page;
    };
    void layout();

    RefPtr<BitmapFont> font_;
    std::string text_;
    TextAlign align_ = TextAlign::Left;
    std::vector<GlyphQuad> quads_;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace ov
