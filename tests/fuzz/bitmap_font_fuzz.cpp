// SPDX-License-Identifier: MIT
// Fuzzer for bitmap-font files: the .fnt reader and the layout of a label in the font it gives.

#include "FuzzSupport.h"

#include "render/BitmapLabel.h"
#include "render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
ov::Texture* page = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    page = fuzz::packagedTexture("ui_font.png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ov::BitmapFont* font = ov::BitmapFont::createWithData(text, {page}, "", "fuzz.fnt");
    if (!font) return 0;
    font->retain();
    // Every glyph the font accepted lies inside its page.
    for (uint32_t cp = 0; cp < 256; ++cp)
        if (const ov::BitmapFont::Glyph* g = font->glyph(cp))
            fuzz::check(g->rect.maxX() <= page->pixelsWide() && g->rect.maxY() <= page->pixelsHigh());
    ov::BitmapLabel* label =
        ov::BitmapLabel::createWithFont("Level 12\n+1000 AVAWAY 09:59:58", font, ov::TextAlign::Center);
    fuzz::check(label != nullptr);
    label->retain();
    label->setString("\xC3\xA9 \xE2\x82\xAC \xFF mixed\nlines");
    label->release();
    font->release();
    return 0;
}
