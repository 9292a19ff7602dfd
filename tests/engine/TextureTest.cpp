// SPDX-License-Identifier: MIT
// Textures: decoding at load, encrypted files, the cache keyed by resolved path, bad files.
#include "MediaFixtures.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"
#include "render/Texture.h"
#include "render/TextureCipher.h"
#include "render/sdl/HeadlessRenderer.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using namespace test;

TEST(Texture, DecodesPngAndJpegWithSizesKnownWithoutRenderer) {
    Harness h;
    std::string png = writePng(h.writableDir() + "a.png", 7, 5,
                               [](int x, int y) { return Color4B(uint8_t(x * 30), uint8_t(y * 50), 7, 255); });
    SDL_Surface* s = makeSurface(16, 9, [](int, int) { return Color4B(200, 40, 40, 255); });
    std::string jpg = h.writableDir() + "b.jpg";
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0);
    SDL_FreeSurface(s);

    Texture* a = TextureCache::instance().addImage(png);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(7, 5));
    EXPECT_EQ(a->pixelAt(3, 4), Color4B(90, 200, 7, 255));
    Texture* b = TextureCache::instance().addImage(jpg);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(16, 9));
    EXPECT_TRUE(near(b->pixelAt(8, 4), Color4B(200, 40, 40, 255), 12));
    TextureCache::instance().removeAllTextures();
}

TEST(Texture, EncryptedFileDecodesWithTheTextureKey) {
    Harness h;
    std::string png = writeSolidPng(h.writableDir() + "plain.png", 4, 3, Color4B(1, 2, 3, 255));
    TextureKey before = textureKey();
    setTextureKey(0xdeadbeef, 1, 2, 3);
    writeBytes(h.writableDir() + "secret.png", encryptTexture(readBytes(png), textureKey()));
    Texture* t = TextureCache::instance().addImage(h.writableDir() + "secret.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(4, 3));
    EXPECT_EQ(t->pixelAt(0, 0), Color4B(1, 2, 3, 255));

    // Under another key the payload is garbage: one log line, no texture.
    setTextureKey(5, 6, 7, 8);
    LogCapture log;
    EXPECT_EQ(Texture::createWithImageData(readBytes(h.writableDir() + "secret.png"), "secret.png"), nullptr);
    EXPECT_EQ(log.count("secret.png"), 1);
    setTextureKey(before[0], before[1], before[2], before[3]);
    TextureCache::instance().removeAllTextures();
}

TEST(Texture, BadFilesLogOneLineNamingTheFileAndGiveNothing) {
    Harness h;
    std::string png = readBytes(writeSolidPng(h.writableDir() + "whole.png", 32, 32, Color4B(9, 9, 9, 255)));
    writeBytes(h.writableDir() + "truncated.png", png.substr(0, png.size() / 2));
    writeBytes(h.writableDir() + "empty.png", "");
    writeBytes(h.writableDir() + "text.png", "this is not a picture");
    writeBytes(h.writableDir() + "brokenbox.png", encryptTexture(png, textureKey()).substr(0, 30));
    // Another format under a .png name never reaches a decoder that would guess it (a layered image editor's
    // file took a minute and gigabytes); nor does a picture whose header claims more than 4096 pixels a side.
    writeBytes(h.writableDir() + "xcf.png", std::string("gimp xcf file\0v011\0\0\0\x40\0\0\0\x40\0\0", 26));
    writeBytes(h.writableDir() + "gif.png", std::string("GIF89a\x10\0\x10\0\0\0\0", 13));
    std::string huge = png;
    huge.replace(16, 4, std::string("\0\0\x13\x88", 4));  // IHDR width 5000
    writeBytes(h.writableDir() + "huge.png", huge);
    writePng(h.writableDir() + "wide.png", 4097, 1, [](int, int) { return Color4B(1, 1, 1, 255); });
    // A JPEG signature and frame header in front of a whole vector picture (found by the texture fuzzer): only the
    // JPEG decoder may see it, not the vector one that the library's loader by type would still hand it to.
    std::string svgInside = std::string("\xFF\xD8\xFF\xCF\x03\x03", 6) + std::string(0x37, '\x03');
    svgInside +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
        "<rect width=\"16\" height=\"16\" fill=\"red\"/></svg>";
    writeBytes(h.writableDir() + "svginside.png", svgInside);
    for (const char* name : {"missing.png", "truncated.png", "empty.png", "text.png", "brokenbox.png", "xcf.png",
                             "gif.png", "huge.png", "wide.png", "svginside.png"}) {
        LogCapture log;
        EXPECT_EQ(TextureCache::instance().addImage(h.writableDir() + name), nullptr) << name;
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(log.count(name), 1) << name;
    }
    EXPECT_EQ(TextureCache::instance().size(), 0u);
}

TEST(TextureCache, KeysByResolvedPathSoEveryNameOfOneFileSharesATexture) {
    Harness h;
    writeSolidPng(h.writableDir() + "shared.png", 2, 2, Color4B(0, 0, 0, 255));
    FileUtils::instance().addSearchPath(h.writableDir());
    FileUtils::instance().purgeCache();
    Texture* byName = TextureCache::instance().addImage("shared.png");
    Texture* byPath = TextureCache::instance().addImage(h.writableDir() + "shared.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(TextureCache::instance().size(), 1u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("shared.png"), byName);
    TextureCache::instance().removeAllTextures();
}

TEST(TextureCache, RemoveUnusedKeepsTexturesStillHeld) {
    Harness h;
    Texture* kept = TextureCache::instance().addImage(writeSolidPng(h.writableDir() + "k.png", 2, 2, {}));
    TextureCache::instance().addImage(writeSolidPng(h.writableDir() + "d.png", 2, 2, {}));
    RefPtr<Texture> hold = kept;
    Director::instance().releasePool().drain();  // creation references go, as at the end of a frame
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::instance().size(), 1u);
    EXPECT_EQ(TextureCache::instance().getTextureForKey(h.writableDir() + "k.png"), kept);
    TextureCache::instance().removeAllTextures();
}

// Pixels in memory

// Draws `t` over the whole of a small offscreen target once; returns the colour in its middle.
Color4B drawOnce(const Texture* t) {
    HeadlessRenderer r({72, 128});
    Color4B w(255, 255, 255, 255);
    QuadVertex q[4] = {{{0, 0}, w, {0, 1}}, {{720, 0}, w, {1, 1}}, {{720, 1280}, w, {1, 0}}, {{0, 1280}, w, {0, 0}}};
    r.beginFrame();
    r.drawQuad(t, q, BlendMode::Normal, 0);
    r.endFrame();
    return r.pixelAt(36, 64);
}

TEST(Texture, FilePixelsGoOnceUploadedAndComeBackForTheNextRenderer) {
    Harness h;
    Texture* t = TextureCache::instance().addImage(
        writeSolidPng(h.writableDir() + "small.png", 8, 8, Color4B(10, 200, 30, 255)));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPixels());
    EXPECT_EQ(drawOnce(t), Color4B(10, 200, 30, 255));
    EXPECT_FALSE(t->hasPixels());                       // the renderer's copy is the only one
    EXPECT_EQ(drawOnce(t), Color4B(10, 200, 30, 255));  // a new renderer: decoded again from the file
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(t->pixelAt(1, 1), Color4B(10, 200, 30, 255));  // reading pixels brings them back, and keeps them
    drawOnce(t);
    EXPECT_TRUE(t->hasPixels());
    TextureCache::instance().removeAllTextures();
}

TEST(Texture, PicturesMadeInMemoryKeepTheirPixels) {
    Harness h;
    Image image = Image::blank(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, Color4B(200, 40, 40, 255));
    RefPtr<Texture> t = Texture::createWithImage(std::move(image), "made");
    ASSERT_TRUE(t);
    EXPECT_EQ(drawOnce(t.get()), Color4B(200, 40, 40, 255));
    EXPECT_TRUE(t->hasPixels());  // nothing to decode them again from
    EXPECT_EQ(drawOnce(t.get()), Color4B(200, 40, 40, 255));
    LogCapture log;
    EXPECT_EQ(Texture::createWithImage(Image(), "nothing"), nullptr);
    EXPECT_EQ(log.count("nothing"), 1);
}

TEST(Texture, BigPicturesWaitUntilDrawnAndGoWhenHidden) {
    Harness h;
    std::string jpg = h.writableDir() + "page.jpg";
    SDL_Surface* s = makeSurface(300, 400, [](int, int) { return Color4B(40, 90, 200, 255); });
    ASSERT_EQ(IMG_SaveJPG(s, jpg.c_str(), 95), 0);
    SDL_FreeSurface(s);
    Texture* page = TextureCache::instance().addImage(jpg);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentSize(), Size(300, 400));  // from the header alone
    EXPECT_FALSE(page->hasPixels());
    EXPECT_TRUE(page->isReleasedWhenHidden());

    HeadlessRenderer r({72, 128});
    Color4B w(255, 255, 255, 255);
    QuadVertex q[4] = {{{0, 0}, w, {0, 1}}, {{720, 0}, w, {1, 1}}, {{720, 1280}, w, {1, 0}}, {{0, 1280}, w, {0, 0}}};
    auto frame = [&](bool show) {
        r.beginFrame();
        if (show) r.drawQuad(page, q, BlendMode::Normal, 0);
        r.endFrame();
    };
    frame(true);
    EXPECT_TRUE(near(r.pixelAt(36, 64), Color4B(40, 90, 200, 255), 12));
    EXPECT_FALSE(page->hasPixels());
    EXPECT_EQ(page->copyCount(), 1u);
    for (int i = 0; i < 20; ++i) frame(false);
    EXPECT_EQ(page->copyCount(), 1u);  // a moment off screen (a transition) keeps it
    for (int i = 0; i < 60; ++i) frame(false);
    EXPECT_EQ(page->copyCount(), 0u);  // a second later it is gone
    EXPECT_FALSE(page->hasPixels());
    frame(true);
    EXPECT_TRUE(near(r.pixelAt(36, 64), Color4B(40, 90, 200, 255), 12));  // and comes back when shown
    EXPECT_EQ(page->copyCount(), 1u);
    TextureCache::instance().removeAllTextures();
}

TEST(Texture, AFileThatGoesBadAfterLoadingLogsOnceAndDrawsNothing) {
    Harness h;
    std::string path = writeSolidPng(h.writableDir() + "gone.png", 8, 8, Color4B(1, 2, 3, 255));
    Texture* t = TextureCache::instance().addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(drawOnce(t), Color4B(1, 2, 3, 255));
    writeBytes(path, "not a picture any more");
    LogCapture log;
    EXPECT_EQ(drawOnce(t), Color4B(0, 0, 0, 255));
    EXPECT_EQ(drawOnce(t), Color4B(0, 0, 0, 255));
    EXPECT_EQ(log.count("gone.png"), 1);
    TextureCache::instance().removeAllTextures();
}

}  // namespace
}  // namespace ov
