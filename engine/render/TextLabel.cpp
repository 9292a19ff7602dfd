// SPDX-License-Identifier: MIT
#include "render/TextLabel.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/FontBackend.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace ov {
namespace {

// Turns text into a texture through an installed font backend and draws it as one quad. Setters
// store a changed value and call render(), which builds a style, asks the backend for a picture
// and takes the content size from it; draw() only queues the result. The backend and the system
// font name are shared by all labels.
constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string& systemFont() {
    static std::string file = "fonts/DejaVuSans.ttf";
    return file;
}

std::unique_ptr<FontBackend>& backend() {
    static std::unique_ptr<FontBackend> installed;
    return installed;
}

}  // namespace

// Fills the fields directly and sets ready_ last, so the picture is rendered once, and the content
// size is known on return.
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

// Labels that already exist keep the file name they were created with.
void TextLabel::setSystemFontFile(const std::string& file) { systemFont() = file; }
std::string TextLabel::systemFontFile() { return systemFont(); }

void TextLabel::purgeFonts() {
    if (backend()) backend()->purge();
}

// The previous backend is destroyed here. Existing labels aren't rendered again until one of their
// properties changes.
void TextLabel::setFontBackend(std::unique_ptr<FontBackend> fonts) { backend() = std::move(fonts); }
FontBackend* TextLabel::fontBackend() { return backend().get(); }

TextStyle TextLabel::styleFor(const std::string& fontFile, float fontSize) {
    TextStyle style;
    style.fontFile = fontFile;
    style.fontPath = FileUtils::instance().fullPathFor(fontFile);
    // Only the system font has this fallback; another missing font keeps its resolved path.
    if (fontFile == systemFont() && !FileUtils::instance().isFileExist(style.fontPath)) style.fontPath = kDebianFont;
    // Rounds to whole pixels with a floor of 1: 23.5 gives 24 and 0.3 gives 1.
    style.size = std::max(1, int(std::lround(fontSize)));
    return style;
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
    // Clamped before the comparison, so a negative width counts as no outline.
    width = std::max(0, width);
    if (color == outlineColor_ && width == outline_) return;
    outlineColor_ = color;
    outline_ = width;
    render();
}

// Passing the stored colour back changes only the width, and nothing is rendered if it was already
// 0.
void TextLabel::disableOutline() { enableOutline(outlineColor_, 0); }

void TextLabel::setAlignment(TextAlign align) {
    if (align == align_) return;
    align_ = align;
    render();
}

void TextLabel::render() {
    if (!ready_) return;
    // Dropped first, so that the early returns below can't leave the old text's picture showing.
    texture_.reset();
    if (text_.empty()) {
        setContentSize(Size());
        return;
    }
    FontBackend* fonts = backend().get();
    if (!fonts) {
        static bool told = false;
        // exchange returns the earlier value, so the message appears once per process, not once
        // per label.
        if (!std::exchange(told, true)) logLine("TextLabel: no font backend is installed; text labels stay empty");
        setContentSize(Size());
        return;
    }
    TextStyle style = styleFor(fontFile_, fontSize_);
    style.color = textColor_;
    style.outlineColor = outlineColor_;
    style.outline = outline_;
    style.align = align_;
    texture_ = fonts->render(text_, style);
    // Counts successes only; a null picture also sets the size to zero.
    if (texture_) ++renders_;
    setContentSize(texture_ ? texture_->getContentSize() : Size());
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_) return;
    // The text colour is already in the picture; this is the node's tint and opacity, which can
    // change without a new render.
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    const Size& cs = getContentSize();
    // Node y runs up while picture rows run down, so the bottom corners take texture v = 1.
    QuadVertex q[4] = {
        {toWorld.apply({0, 0}), color, {0, 1}},
        {toWorld.apply({cs.width, 0}), color, {1, 1}},
        {toWorld.apply({cs.width, cs.height}), color, {1, 0}},
        {toWorld.apply({0, cs.height}), color, {0, 0}},
    };
    renderer.drawQuad(texture_.get(), q, BlendMode::Normal, getGlobalZOrder());
}

}  // namespace ov
