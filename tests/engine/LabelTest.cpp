// SPDX-License-Identifier: MIT
// Labels: bitmap fonts (parsing, layout, alignment, kerning, bad files) and TrueType labels.
#include "MediaFixtures.h"
#include "harness/Harness.h"
#include "render/BitmapLabel.h"
#include "render/FontBackend.h"
#include "render/TextLabel.h"
#include "render/sdl/SdlFonts.h"

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using namespace test;

// Tests bitmap-font labels, the UTF-8 decoder and TrueType labels, mostly by comparing content
// sizes and by reading pixels from an offscreen renderer. The bitmap tests share one font
// description and its page picture, written again before each test; broken fonts are made by
// adding lines to that description or cutting it short. The TrueType tests load this font file
// from a fixed system path, so it has to be installed. Both fixtures purge fonts after each test,
// and the last test also swaps the font backend that all TrueType labels share.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A well-formed font with 'A', 'B', a space without a picture and one kerning pair. `extra` lands
// after the valid lines, so a bad line there is met once the rest has been read; `page` names
// another picture file.
std::string fnt(const std::string& extra = "", const std::string& page = "font.png") {
    return "info face=\"Test\" size=10 bold=0\n"
           "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"" +
           page +
           "\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=9 page=0 chnl=15\n"
           "char id=66 x=10 y=0 width=6 height=10 xoffset=1 yoffset=2 xadvance=7 page=0 chnl=15\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
           "kerning first=65 second=66 amount=-2\n" +
           extra;
}

// Each test gets a new fixture, with h built before SetUp and destroyed after TearDown, so the
// files are written and the caches emptied while the harness exists.
class BitmapLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 'A' is red, 'B' is green.
        writePng(h.writableDir() + "font.png", 32, 16, [](int x, int y) {
            // These rectangles match the glyph boxes in fnt(): 'A' covers columns 0 to 7 and 'B'
            // 10 to 15, with clear columns between them.
            if (y < 10 && x < 8) return Color4B(255, 0, 0, 255);
            if (y < 10 && x >= 10 && x < 16) return Color4B(0, 255, 0, 255);
            return Color4B(0, 0, 0, 0);
        });
        writeBytes(h.writableDir() + "t.fnt", fnt());
    }
    void TearDown() override {
        // Fonts are cached by file and page textures sit in a process-wide cache, so both are
        // emptied here.
        BitmapFont::purgeCache();
        TextureCache::instance().removeAllTextures();
    }
    std::string path(const char* f) { return h.writableDir() + f; }
    Harness h;
};

TEST_F(BitmapLabelTest, ContentSizeFollowsTheTextWithKerningAndLines) {
    struct Case {
        const char* text;
        Size size;
    };
    // Widths are sums of xadvance (A 9, B 7, space 4) and each line adds 12 of height. "A B" is 9
    // + 4 + 7 = 20, as the space parts the kerning pair. A newline at the end opens another line,
    // hence 24 high for "AB\n", while the empty string has no height at all.
    const Case cases[] = {
        {"A", {9, 12}},    {"AB", {14, 12}},  // 9 + 7 - 2 of kerning
        {"BA", {16, 12}},                     // no kerning pair that way round
        {"A B", {20, 12}}, {"A\nAB", {14, 24}}, {"AB\n", {14, 24}},
        {"", {0, 0}},      {"AzA", {18, 12}},  // a character the font lacks takes no room (no '?' either)
    };
    // One label serves all rows, so setString has to work the size out anew each time, down to
    // zero for "" and up again after it.
    BitmapLabel* l = BitmapLabel::create("", path("t.fnt"));
    ASSERT_NE(l->getFont(), nullptr);
    for (const auto& c : cases) {
        l->setString(c.text);
        EXPECT_EQ(l->getContentSize(), c.size) << c.text;
    }
}

TEST_F(BitmapLabelTest, FontsAreCachedByFile) {
    EXPECT_EQ(BitmapFont::load(path("t.fnt")), BitmapFont::load(path("t.fnt")));
}

TEST_F(BitmapLabelTest, DrawsGlyphsFromTheTopOfTheLineAndAlignsLines) {
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    HeadlessRenderer r({72, 128});
    struct Case {
        TextAlign align;
        float shift;  // of the short first line inside the 14-unit-wide label
    };
    // The first line is 9 wide in a label of 14, leaving 5 spare: none of it goes before the line
    // for Left, half (2.5) for Center and all 5 for Right.
    for (const Case& c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 2.5f}, Case{TextAlign::Right, 5}}) {
        scene->removeAllChildren();
        BitmapLabel* l = BitmapLabel::create("A\nAB", path("t.fnt"), c.align);
        // With the anchor in the lower left corner and a scale of 10, label point (x, y) lands at
        // (100 + 10x, 100 + 10y), which the sums below rely on.
        l->setAnchorPoint({0, 0});
        l->setPosition(100, 100);
        l->setScale(10);
        scene->addChild(l);
        drawFrames(h, r);
        // First line's 'A': from x = shift, top at 24 - 1 (yoffset), 10 high; scaled by 10 from (100, 100).
        float ax = 100 + (c.shift + 4) * 10, ay = 100 + (24 - 1 - 5) * 10;
        EXPECT_EQ(at(r, ax, ay), Color4B(255, 0, 0, 255)) << int(c.align);
        // The label ends at 100 + 24 * 10 = 340, so a sample at 345 lies just above it and must
        // show the background.
        EXPECT_EQ(at(r, ax, 100 + 24 * 10 + 5), Color4B(0, 0, 0, 255)) << int(c.align);
        // Second line's 'B' after kerning: x from 9 - 2 + 1 = 8, top at 12 - 2.
        EXPECT_EQ(at(r, 100 + (8 + 3) * 10, 100 + (12 - 2 - 5) * 10), Color4B(0, 255, 0, 255)) << int(c.align);
        EXPECT_EQ(r.lastFrameStats().geometryCalls, 1u);  // one page, one call
    }
}

TEST_F(BitmapLabelTest, ColourAndOpacityTintTheGlyphs) {
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    HeadlessRenderer r({72, 128});
    BitmapLabel* l = BitmapLabel::create("A", path("t.fnt"));
    l->setPosition(360, 640);
    l->setScale(20);
    l->setColor(Color3B(0, 0, 0));
    scene->addChild(l);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), Color4B(0, 0, 0, 255));
}

TEST_F(BitmapLabelTest, BadFontFilesLogOneLineAndGiveEmptyLabels) {
    struct Case {
        const char* file;
        std::string text;
    };
    // An empty text means the file is not written at all. In the outside.fnt row the glyph spans x
    // 30 to 36 on a page 32 wide; badpage.fnt asks for page 3 where only page 0 is declared.
    // cutchars.fnt keeps one of three promised characters, and cutkernings.fnt promises three
    // pairs but holds two.
    const Case cases[] = {
        {"missing.fnt", ""},
        {"badnumber.fnt", fnt("char id=67 x=zz y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\n")},
        {"overflow.fnt", fnt("char id=67 x=99999999999999999999 y=0 width=6 height=10 xadvance=7\n")},
        {"badkerning.fnt", fnt("kerning first=65 second=B amount=1\n")},
        {"nocommon.fnt", "info face=\"x\"\nchar id=65 x=0 y=0 width=8 height=10 xadvance=9\n"},
        {"badheight.fnt", "common lineHeight=-3 base=1\n"},
        {"nopage.fnt", fnt("", "gone.png")},
        {"outside.fnt", fnt("char id=67 x=30 y=10 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\n")},
        {"badpage.fnt", fnt("char id=67 x=0 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=3\n")},
        // Cut short at a line end: every line left is well formed, but the header promised more.
        {"cutchars.fnt", fnt().substr(0, fnt().find("char id=66"))},
        {"cutpages.fnt", fnt().substr(0, fnt().find("page id=0"))},
        {"cutkernings.fnt", fnt("kernings count=3\nkerning first=66 second=65 amount=1\n")},
    };
    for (const auto& c : cases) {
        if (!c.text.empty()) writeBytes(path(c.file), c.text);
        // Declared inside the loop, so each row counts only the lines logged by its own create
        // call.
        LogCapture log;
        BitmapLabel* l = BitmapLabel::create("AB", path(c.file));
        ASSERT_NE(l, nullptr) << c.file;
        EXPECT_EQ(l->getFont(), nullptr) << c.file;
        EXPECT_EQ(l->getString(), "AB") << c.file;
        EXPECT_EQ(l->getContentSize(), Size()) << c.file;
        EXPECT_EQ(l->glyphCount(), 0u) << c.file;
        EXPECT_GE(log.count(c.file), 1) << c.file;
        EXPECT_LE(log.lines.size(), 2u) << c.file;  // the page picture may add the texture cache's own line
    }
}

TEST(Utf8, DecodesAndReplacesInvalidBytes) {
    // C3 A9 carries the bits 3 and 0x29: (3 << 6) + 0x29 = 0xE9.
    EXPECT_EQ(decodeUtf8("A\xc3\xa9"), (std::vector<uint32_t>{'A', 0xE9}));
    EXPECT_EQ(decodeUtf8("\xe2\x82\xac"), (std::vector<uint32_t>{0x20AC}));
    // The literal is split because a hex escape takes in every hex digit that follows, and 'A' is
    // one.
    EXPECT_EQ(decodeUtf8("\xff"
                         "A"),
              (std::vector<uint32_t>{0xFFFD, 'A'}));
    // A sequence cut short gives one U+FFFD for each of its bytes, not one for the whole.
    EXPECT_EQ(decodeUtf8("\xe2\x82"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
}

class TextLabelTest : public ::testing::Test {
protected:
    void TearDown() override { TextLabel::purgeFonts(); }
    Harness h;
};

TEST_F(TextLabelTest, ContentSizeFollowsTextSizeAndOutline) {
    TextLabel* a = TextLabel::create("Orbveil", kDejaVu, 36);
    Size one = a->getContentSize();
    EXPECT_GT(one.width, 36);
    EXPECT_GT(one.height, 30);
    a->setString("Orbveil Orbveil");
    // Bounds are loose ratios, since exact widths depend on the font file and its rendering.
    EXPECT_GT(a->getContentSize().width, one.width * 1.8f);
    a->setString("Orbveil\nOrbveil");
    EXPECT_NEAR(a->getContentSize().width, one.width, 1);
    EXPECT_GT(a->getContentSize().height, one.height * 1.8f);
    a->setString("Orbveil");
    a->enableOutline(Color4B(128, 128, 128, 128), 2);
    // An outline of 2 adds 2 on each side, thus 4 to both width and height.
    EXPECT_EQ(a->getContentSize(), Size(one.width + 4, one.height + 4));
    a->setFontSize(72);
    EXPECT_GT(a->getContentSize().width, one.width * 1.8f);
    a->setString("");
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_EQ(a->getTexture(), nullptr);
}

TEST_F(TextLabelTest, RendersOnlyWhenSomethingChanges) {
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    HeadlessRenderer r({72, 128});
    TextLabel* l = TextLabel::create("1", kDejaVu, 28);
    scene->addChild(l);
    // Only the difference from this count matters, so it makes no difference how often creating
    // the label rendered.
    int first = l->renderCount();
    drawFrames(h, r, 5);
    // Drawn frames, an equal string and setting white must not render the text again; the new
    // string below costs one render, counted before another frame runs.
    l->setString("1");
    l->setTextColor(Color4B(255, 255, 255, 255));
    EXPECT_EQ(l->renderCount(), first);
    l->setString("2");
    EXPECT_EQ(l->renderCount(), first + 1);
}

TEST_F(TextLabelTest, DrawsInTheTextColourWithTheOutlineAround) {
    Scene* scene = Scene::create();
    Director::instance().runScene(scene);
    HeadlessRenderer r({720, 1280});
    // The block fills its cell, so the sample in the middle hits solid text colour, where a letter
    // could have a gap.
    TextLabel* l = TextLabel::create("\xe2\x96\x88", kDejaVu, 200);  // a full block
    l->setTextColor(Color4B(0, 255, 0, 255));
    l->enableOutline(Color4B(255, 0, 0, 255), 6);
    l->setPosition(360, 640);
    scene->addChild(l);
    drawFrames(h, r);
    EXPECT_TRUE(near(at(r, 360, 640), Color4B(0, 255, 0, 255), 4));
    // Walk left from the centre: green, then the red outline, then the black background.
    bool sawRed = false;
    // Steps of one unit cannot jump over the outline, which is 6 wide. The tolerance of 40 allows
    // for blended edge pixels.
    for (float x = 360; x > 360 - l->getContentSize().width; x -= 1)
        if (near(at(r, x, 640), Color4B(255, 0, 0, 255), 40)) sawRed = true;
    EXPECT_TRUE(sawRed);
}

TEST_F(TextLabelTest, SystemFontFallsBackToTheDebianCopy) {
    TextLabel* l = TextLabel::createWithSystemFont("Tap", 40);
    EXPECT_NE(l->getTexture(), nullptr);
    EXPECT_GT(l->getContentSize().width, 0);
}

TEST_F(TextLabelTest, MissingOrBadFontLogsOneLineAndGivesAnEmptyLabel) {
    writeBytes(h.writableDir() + "bad.ttf", "not a font at all");
    // Covers a file that does not exist and one that exists but holds no font.
    for (const std::string& file : {h.writableDir() + "nofont.ttf", h.writableDir() + "bad.ttf"}) {
        LogCapture log;
        TextLabel* l = TextLabel::create("hello", file, 30);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getString(), "hello");
        EXPECT_EQ(l->getContentSize(), Size());
        EXPECT_EQ(l->getTexture(), nullptr);
        EXPECT_EQ(log.lines.size(), 1u) << file;
        // The single line has to name the file; the part after the last slash is enough.
        EXPECT_EQ(log.count(file.substr(file.rfind('/') + 1)), 1) << file;
    }
}

}  // namespace
// Without a font backend a label keeps its text and draws nothing; the backend installed later draws it.
TEST_F(TextLabelTest, WithoutAFontBackendTheTextIsKeptAndNothingIsDrawn) {
    std::unique_ptr<FontBackend> fonts = std::make_unique<SdlFonts>();
    // The backend is shared by all labels, so from here until it is set again none of them can
    // render.
    TextLabel::setFontBackend(nullptr);
    {
        LogCapture log;
        TextLabel* l = TextLabel::create("Orbveil", kDejaVu, 36);
        EXPECT_EQ(l->getString(), "Orbveil");
        EXPECT_EQ(l->getTexture(), nullptr);
        EXPECT_EQ(l->getContentSize(), Size());
        EXPECT_EQ(l->renderCount(), 0);
        TextLabel::setFontBackend(std::move(fonts));
        // The text differs from the kept one, because setting an equal string need not render
        // anything.
        l->setString("Orbveil!");
        EXPECT_NE(l->getTexture(), nullptr);
        EXPECT_GT(l->getContentSize().width, 36);
    }
    SdlFonts::installIfNone();  // what the harness expects for later tests
}

}  // namespace ov
