// SPDX-License-Identifier: MIT
// Sprite sheets: the formats read, texture lookup, bad sheets, and the frame cache's ownership.
#include "MediaFixtures.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/SpriteFrame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ov {
namespace {

using namespace test;

// Writes small sprite sheets as XML property lists, loads them through SpriteFrameCache and checks
// the frames, textures and log lines that result. This function wraps ready-made frame and
// metadata entries into a whole document, and frame2 writes one such entry; neither escapes its
// input. The fixture puts a 64 x 32 atlas.png beside the sheets, and frames have to fit inside it
// to load. The frame and texture caches outlive a test, so the fixture empties both afterwards;
// the checks on cache size depend on that.
std::string plist(const std::string& frames, const std::string& metadata) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>";
}

// The rectangle, offset and size are passed as text and pasted in unchanged, so a test can hand
// over a malformed one such as "{{0,x},{4,4}}".
std::string frame2(const std::string& name, const std::string& rect, bool rotated, const std::string& offset = "{0,0}",
                   const std::string& source = "") {
    std::string s = "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
                    "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
                    (rotated ? "<true/>" : "<false/>");
    // Without this key the original size has to come from the frame's own rectangle, as the
    // turned.png check below expects.
    if (!source.empty()) s += "<key>sourceSize</key><string>" + source + "</string>";
    return s + "</dict>";
}

// The harness is a member, so it exists before SetUp asks for its directory and is still there
// while TearDown empties the caches.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = h.writableDir();
        std::filesystem::create_directories(dir + "sheets");
        writeSolidPng(dir + "sheets/atlas.png", 64, 32, Color4B(255, 255, 255, 255));
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }
    Harness h;
    std::string dir;
    SpriteFrameCache& cache = SpriteFrameCache::instance();
};

TEST_F(SpriteFrameCacheTest, ReadsFormatTwoFramesWithRotationTrimAndTextureBesideTheSheet) {
    // A rotated frame gives its size as the picture is upright: turned.png says 20 x 10 but takes
    // up 10 x 20 on the sheet, x 30 to 40 and y 0 to 20. trimmed.png is an 8 x 6 piece of a 12 x
    // 12 picture.
    writeBytes(dir + "sheets/a.plist",
               plist(frame2("plain.png", "{{0,0},{20,10}}", false) + frame2("turned.png", "{{30,0},{20,10}}", true) +
                         frame2("trimmed.png", "{{2,12},{8,6}}", false, "{1,-2}", "{12,12}"),
                     "<key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string>"));
    // The metadata names just atlas.png, so the picture has to be looked for in the sheet's own
    // directory.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/a.plist"));
    SpriteFrame* plain = cache.getSpriteFrameByName("plain.png");
    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed.png");
    ASSERT_TRUE(plain && turned && trimmed);
    EXPECT_EQ(plain->getRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(plain->isRotated());
    EXPECT_TRUE(turned->isRotated());
    // The upright size, not the 10 x 20 region on the sheet.
    EXPECT_EQ(turned->getOriginalSize(), Size(20, 10));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(12, 12));
    EXPECT_EQ(trimmed->getOffset(), Vec2(1, -2));
    // Compares pointers: frames of one sheet share a single texture object.
    EXPECT_EQ(plain->getTexture(), turned->getTexture());
    EXPECT_EQ(plain->getTexture()->getContentSize(), Size(64, 32));
}

TEST_F(SpriteFrameCacheTest, ReadsFormatZeroKeys) {
    // This format spreads the rectangle, offset and original size over separate numeric keys, with
    // integers and reals mixed. The 10 x 8 region comes from a 12 x 10 picture.
    writeBytes(
        dir + "sheets/old.plist",
        plist("<key>f.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>2</integer>"
              "<key>width</key><integer>10</integer><key>height</key><integer>8</integer>"
              "<key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>"
              "<key>originalWidth</key><integer>12</integer><key>originalHeight</key><integer>10</integer></dict>",
              "<key>format</key><integer>0</integer><key>textureFileName</key><string>atlas.png</string>"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/old.plist"));
    SpriteFrame* f = cache.getSpriteFrameByName("f.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect(), Rect(4, 2, 10, 8));
    EXPECT_EQ(f->getOffset(), Vec2(0.5f, -1));
    EXPECT_EQ(f->getOriginalSize(), Size(12, 10));
}

TEST_F(SpriteFrameCacheTest, WithoutMetadataTheTextureIsTheSheetNameWithPng) {
    writeSolidPng(dir + "sheets/bare.png", 16, 16, Color4B(0, 0, 0, 255));
    writeBytes(dir + "sheets/bare.plist", "<plist><dict><key>frames</key><dict>" +
                                              frame2("b.png", "{{0,0},{16,16}}", false) + "</dict></dict></plist>");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/bare.plist"));
    // 16 x 16 can only be bare.png; the fixture's atlas would give 64 x 32.
    EXPECT_EQ(cache.getSpriteFrameByName("b.png")->getTexture()->getContentSize(), Size(16, 16));
}

TEST_F(SpriteFrameCacheTest, AddingASheetTwiceRegistersItOnce) {
    writeBytes(dir + "sheets/a.plist",
               plist(frame2("x.png", "{{0,0},{4,4}}", false), "<key>textureFileName</key><string>atlas.png</string>"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/a.plist"));
    SpriteFrame* first = cache.getSpriteFrameByName("x.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/a.plist"));
    // The same pointer, so the second load must leave the existing frame in place, and pointers
    // handed out earlier stay current.
    EXPECT_EQ(cache.getSpriteFrameByName("x.png"), first);
    EXPECT_TRUE(cache.isSheetLoaded(dir + "sheets/a.plist"));
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedWithOneLineAndTheRestLoad) {
    // Each bad entry fails in its own way: no rectangle at all, a letter for a number, a right
    // edge at 60 + 10 = 70 on a 64 wide picture, and a negative width.
    writeBytes(dir + "sheets/holes.plist", plist(frame2("good.png", "{{0,0},{4,4}}", false) +
                                                     "<key>nokeys.png</key><dict><key>rotated</key><false/></dict>" +
                                                     frame2("badnumber.png", "{{0,x},{4,4}}", false) +
                                                     frame2("outside.png", "{{60,0},{10,10}}", false) +
                                                     frame2("negative.png", "{{0,0},{-4,4}}", false),
                                                 "<key>textureFileName</key><string>atlas.png</string>"));
    LogCapture log;
    // Still a success, because one usable frame is left.
    ASSERT_TRUE(cache.addSpriteFramesWithFile(dir + "sheets/holes.plist"));
    // Four bad frames, one line for the whole sheet: a badly damaged sheet must not flood the log.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.count("holes.plist"), 1);
    EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
    for (const char* n : {"nokeys.png", "badnumber.png", "outside.png", "negative.png"})
        EXPECT_EQ(cache.getSpriteFrameByName(n), nullptr) << n;
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsLogOneLineNamingTheFileAndAddNothing) {
    struct Case {
        const char* file;
        std::string text;
    };
    // The truncated sheet is cut after 90 characters, just past the "<" that opens its first frame
    // entry. The huge format is 2^32 + 2, so keeping only the low 32 bits would turn it into 2, a
    // format that loads.
    const Case cases[] = {
        {"missing.plist", ""},
        {"notxml.plist", "this is { not xml"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"array.plist", "<plist><array><string>a</string></array></plist>"},
        {"notexture.plist",
         plist(frame2("n.png", "{{0,0},{4,4}}", false), "<key>textureFileName</key><string>gone.png</string>")},
        {"truncated.plist", plist(frame2("t.png", "{{0,0},{4,4}}", false), "").substr(0, 90)},
        // Beyond the int range: it must not wrap into a known format on its way to an int.
        {"hugeformat.plist",
         plist(frame2("h.png", "{{0,0},{4,4}}", false), "<key>format</key><real>4294967298</real>")},
        {"nanformat.plist", plist(frame2("h.png", "{{0,0},{4,4}}", false), "<key>format</key><real>nan</real>")},
    };
    for (const auto& c : cases) {
        // An empty text means the file is not written at all, which is how missing.plist comes to
        // be missing.
        if (!c.text.empty()) writeBytes(dir + "sheets/" + c.file, c.text);
        // A fresh capture for each sheet, made after the file is written, so the counts below
        // belong to this load alone.
        LogCapture log;
        EXPECT_FALSE(cache.addSpriteFramesWithFile(dir + "sheets/" + c.file)) << c.file;
        EXPECT_GE(log.count(c.file), 1) << c.file;
        EXPECT_LE(log.lines.size(), 2u) << c.file;  // the texture cache may add its own line for the missing picture
    }
    // Checked once after the loop: a frame left behind by any of the sheets would show here.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SpriteFrameCacheTest, SingleFramesByNameAndEmptyFramesForMissingPictures) {
    writeSolidPng(dir + "page.jpg.png", 8, 8, {});
    // The name in the cache is chosen by the caller and need not match the picture's file name.
    cache.addSpriteFrame(SpriteFrame::create(dir + "page.jpg.png", Rect(0, 0, 8, 8)), "page");
    ASSERT_NE(cache.getSpriteFrameByName("page"), nullptr);
    EXPECT_FALSE(cache.getSpriteFrameByName("page")->isEmpty());

    LogCapture log;
    // A missing picture still gives a frame: it is marked empty and takes its original size from
    // the rectangle, so code that lays things out by size keeps working.
    SpriteFrame* empty = SpriteFrame::create(dir + "nothing.jpg", Rect(0, 0, 720, 1332));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->getOriginalSize(), Size(720, 1332));
    EXPECT_EQ(log.count("nothing.jpg"), 1);
}

TEST_F(SpriteFrameCacheTest, RotatedFrameTextureCoordinatesTurnBack) {
    RefPtr<Texture> t = TextureCache::instance().addImage(dir + "sheets/atlas.png");  // 64 x 32
    // 20 x 10 is the upright size; on the sheet the region spans x 30 to 40 and y 0 to 20.
    RefPtr<SpriteFrame> f = SpriteFrame::createWithTexture(t.get(), Rect(30, 0, 20, 10), true);
    Vec2 uv[4];
    // The rectangle is in the upright picture's own coordinates, here the whole of it. The corners
    // come out as bottom left, bottom right, top right, top left.
    f->texCoordsFor(Rect(0, 0, 20, 10), uv);
    // The picture's top left lies at the region's top right (x 30 + 10), its bottom left at the region's top left.
    EXPECT_EQ(uv[3], Vec2(40.0f / 64, 0));
    EXPECT_EQ(uv[0], Vec2(30.0f / 64, 0));
    EXPECT_EQ(uv[2], Vec2(40.0f / 64, 20.0f / 32));
    EXPECT_EQ(uv[1], Vec2(30.0f / 64, 20.0f / 32));
}

}  // namespace
}  // namespace ov
