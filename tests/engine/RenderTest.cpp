// SPDX-License-Identifier: MIT
// The SDL renderer through its offscreen target: letterboxing, order, batching, culling, PNG output.
#include "MediaFixtures.h"

#include "harness/Harness.h"
#include "render/Texture.h"
#include "render/sdl/HeadlessRenderer.h"
#include "render/sdl/SdlImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ov {
namespace {

// Expected result of fitting `design` into `output`. `scale` is pixels per design unit, and
// `offset` is the pixel gap at the left and at the top of the picture.
struct FitCase {
    Size design, output;
    float scale;
    Vec2 offset;
};

TEST(Viewport, LetterboxFitsUniformlyAndCentres) {
    // One scale serves both axes, and it is the smaller of the two ratios. For 800 x 600 these are
    // 800 / 720 = 1.11 and 600 / 1200 = 0.5, so the picture is 720 * 0.5 = 360 wide and each bar
    // is (800 - 360) / 2 = 220. For 720 x 1600 they are 1 and 1.25, which leaves (1600 - 1280) / 2
    // = 160 above and below.
    const FitCase cases[] = {
        {{720, 1200}, {360, 600}, 0.5f, {0, 0}},     // the window at zoom 1
        {{720, 1200}, {800, 600}, 0.5f, {220, 0}},   // wider: bars left and right
        {{720, 1280}, {720, 1600}, 1.0f, {0, 160}},  // taller: bars above and below
        {{720, 1280}, {1440, 2560}, 2.0f, {0, 0}},   // high-DPI drawable
    };
    for (const auto& c : cases) {
        Viewport v = Viewport::fit(c.design, c.output);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_FLOAT_EQ(v.offset.x, c.offset.x);
        EXPECT_FLOAT_EQ(v.offset.y, c.offset.y);
        // Bottom left of the design maps to the bottom left of the picture, y flipped.
        Vec2 p = v.designToPixel({0, 0});
        EXPECT_FLOAT_EQ(p.x, c.offset.x);
        // Pixel y grows downwards, so design y 0 lies a full picture height below the top offset:
        // 0 + 1200 * 0.5 = 600 in the first case, 160 + 1280 * 1 = 1440 in the third.
        EXPECT_FLOAT_EQ(p.y, c.offset.y + c.design.height * c.scale);
        // The point has different x and y and lies off the edges, so swapped axes, a forgotten
        // offset or a flip done in one direction only would change it on the round trip.
        Vec2 back = v.pixelToDesign(v.designToPixel({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

// No particular point is expected from an empty design size, just finite numbers: an infinity or
// NaN here would spread into every coordinate computed from it.
TEST(Viewport, ZeroSizesDoNotDivideByZero) {
    Viewport v = Viewport::fit({0, 0}, {100, 100});
    Vec2 p = v.pixelToDesign({10, 10});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(HeadlessRenderer, PixelToDesignFollowsTheFrame) {
    Harness h({360, 600});
    HeadlessRenderer r({360, 600});
    // The design is 720 x 1200 here, so a pixel is two units each way. The bottom left pixel
    // corner (0, 600) is the design origin, and (180, 0) is x 180 * 2 = 360 on the top edge, y
    // 1200.
    Vec2 d = r.pixelToDesign({0, 600});
    EXPECT_NEAR(d.x, 0, 1e-3);
    EXPECT_NEAR(d.y, 0, 1e-3);
    d = r.pixelToDesign({180, 0});
    EXPECT_NEAR(d.x, 360, 1e-3);
    EXPECT_NEAR(d.y, 1200, 1e-3);
}

TEST(HeadlessRenderer, SolidRectLandsWhereDesignSaysWithYUp) {
    Harness h({720, 1280});
    HeadlessRenderer r({72, 128});  // one pixel per ten design units
    ASSERT_TRUE(r.isValid());
    r.beginFrame();
    // At a tenth of the size the rectangle covers columns 0 to 9 and, counted from the top, rows
    // 118 to 127. Pixel (5, 123) is inside it, (5, 5) would be red if y were not flipped, and (15,
    // 123) lies just past the right edge.
    r.drawSolidRect(AffineTransform::identity(), Rect(0, 0, 100, 100), Color4B(255, 0, 0, 255), 0);
    r.endFrame();
    EXPECT_EQ(r.pixelAt(5, 123), Color4B(255, 0, 0, 255));  // bottom left corner of the picture
    EXPECT_EQ(r.pixelAt(5, 5), Color4B(0, 0, 0, 255));
    EXPECT_EQ(r.pixelAt(15, 123), Color4B(0, 0, 0, 255));
}

TEST(HeadlessRenderer, LetterboxLeavesBlackBarsAndNothingSpillsOntoThem) {
    Harness h({360, 600});           // visible 720 x 1200
    HeadlessRenderer r({800, 600});  // wider than the design: bars of 220 pixels left and right
    r.setClearColor(Color4B(0, 0, 80, 255));
    r.beginFrame();
    // With scale 0.5 and offset 220 this reaches from pixel 220 - 500 = -280 to 220 + 360 = 580,
    // and from row 300 down to 600. Unclipped it would cover the left bar at (100, 500). The clear
    // colour belongs to the design area alone, so the bars stay black rather than blue.
    r.drawSolidRect(AffineTransform::identity(), Rect(-1000, 0, 1720, 600), Color4B(255, 0, 0, 255), 0);
    r.endFrame();
    EXPECT_EQ(r.pixelAt(100, 500), Color4B(0, 0, 0, 255));  // left bar, under the oversized rectangle
    EXPECT_EQ(r.pixelAt(230, 500), Color4B(255, 0, 0, 255));
    EXPECT_EQ(r.pixelAt(230, 100), Color4B(0, 0, 80, 255));  // design area above the rectangle
    EXPECT_EQ(r.pixelAt(700, 100), Color4B(0, 0, 0, 255));   // right bar
    Vec2 d = r.pixelToDesign({220, 600});
    EXPECT_NEAR(d.x, 0, 1e-3);
    EXPECT_NEAR(d.y, 0, 1e-3);
    r.setOutputSize({360, 600});  // the window resized back: no bars
    // No frame is drawn after the resize: the mapping has to follow setOutputSize() at once. Pixel
    // (0, 0) is now the top left of the design, y 1200, with no bar to subtract.
    EXPECT_NEAR(r.pixelToDesign({0, 0}).y, 1200, 1e-3);
}

// Sorted by z with ties in queue order, the rectangles come out as red, green, blue, yellow.
// Column 10 is near design x 100, where blue covers red and green. Column 60 is near 600, where
// yellow covers blue only because equal z keeps the order of the calls; an unstable sort could put
// blue on top.
TEST(HeadlessRenderer, GlobalZOrdersBeforeSceneOrderAndKeepsTiesStable) {
    Harness h;
    HeadlessRenderer r({72, 128});
    r.beginFrame();
    AffineTransform id;
    r.drawSolidRect(id, Rect(0, 0, 720, 1280), Color4B(0, 0, 255, 255), 5);  // queued first, drawn last
    r.drawSolidRect(id, Rect(0, 0, 720, 1280), Color4B(255, 0, 0, 255), 0);
    r.drawSolidRect(id, Rect(0, 0, 360, 1280), Color4B(0, 255, 0, 255), 0);      // same z: after red
    r.drawSolidRect(id, Rect(360, 0, 360, 1280), Color4B(255, 255, 0, 255), 5);  // same z as blue, after it
    r.endFrame();
    EXPECT_EQ(r.pixelAt(10, 60), Color4B(0, 0, 255, 255));
    EXPECT_EQ(r.pixelAt(60, 60), Color4B(255, 255, 0, 255));
}

TEST(HeadlessRenderer, OpacityBlendsOverWhatIsBeneath) {
    Harness h;
    HeadlessRenderer r({72, 128});
    r.beginFrame();
    r.drawSolidRect(AffineTransform::identity(), Rect(0, 0, 720, 1280), Color4B(255, 255, 255, 255), 0);
    r.drawSolidRect(AffineTransform::identity(), Rect(0, 0, 720, 1280), Color4B(0, 0, 0, 128), 0);
    r.endFrame();
    Color4B p = r.pixelAt(30, 30);
    // Black at alpha 128 leaves 255 * (1 - 128 / 255) = 127 of the white. The tolerance of 2
    // allows for rounding in the blend.
    EXPECT_NEAR(p.r, 127, 2);
}

// The caller owns the surface and must free it with SDL_FreeSurface. RGBA32 means the bytes lie in
// the order r, g, b, a on any machine, and SDL_MapRGBA packs the colour to suit.
SDL_Surface* solidSurface(int w, int h, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

void texturedQuad(Renderer& r, const Texture* t, Rect at, float z = 0, BlendMode b = BlendMode::Normal) {
    Color4B w(255, 255, 255, 255);
    // Corners run bottom left, bottom right, top right, top left. Texture v grows downwards while
    // design y grows upwards, so the lower corners take v 1. White vertices leave the texture's
    // own colours unchanged.
    QuadVertex q[4] = {{{at.minX(), at.minY()}, w, {0, 1}},
                       {{at.maxX(), at.minY()}, w, {1, 1}},
                       {{at.maxX(), at.maxY()}, w, {1, 0}},
                       {{at.minX(), at.maxY()}, w, {0, 0}}};
    r.drawQuad(t, q, b, z);
}

TEST(HeadlessRenderer, RunsOfOneTextureAndBlendAreOneGeometryCall) {
    Harness h;
    HeadlessRenderer r({72, 128});
    SDL_Surface* sa = solidSurface(4, 4, {255, 0, 0, 255});
    SDL_Surface* sb = solidSurface(4, 4, {0, 255, 0, 255});
    RefPtr<Texture> a = textureFromSurface(sa), b = textureFromSurface(sb);
    // The surfaces go before the first draw, so a texture has to keep its own pixels and must not
    // point into the surface.
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);

    struct Case {
        const char* name;
        std::vector<int> pattern;  // 0 = a, 1 = b, 2 = a additive, 3 = off screen a
        std::size_t calls, culled;
    };
    // A call ends where the texture or the blend mode changes between neighbours. a b a b changes
    // at each step and needs 4 calls; a a, two additive a, then a needs 3 although the texture
    // stays the same. Culled quads are dropped before runs are formed, so the two a around them
    // still join into 1 call.
    const Case cases[] = {
        {"one texture", {0, 0, 0, 0, 0, 0, 0, 0}, 1, 0},
        {"alternating", {0, 1, 0, 1}, 4, 0},
        {"two runs", {0, 0, 1, 1}, 2, 0},
        {"blend splits a run", {0, 0, 2, 2, 0}, 3, 0},
        {"off screen skipped and does not split", {0, 3, 3, 0}, 1, 2},
    };
    for (const auto& c : cases) {
        r.beginFrame();
        for (int k : c.pattern) {
            const Texture* t = (k == 1) ? b.get() : a.get();
            // The off-screen rectangle spans x -500 to -439, wholly left of the design area, so it
            // can be culled without clipping.
            Rect at = (k == 3) ? Rect(-500, 100, 61, 61) : Rect(100, 100, 61, 61);
            texturedQuad(r, t, at, 0, k == 2 ? BlendMode::Additive : BlendMode::Normal);
        }
        r.endFrame();
        EXPECT_EQ(r.lastFrameStats().geometryCalls, c.calls) << c.name;
        EXPECT_EQ(r.lastFrameStats().culled, c.culled) << c.name;
        // `quads` counts what was submitted, culled ones included: the last case gives 4 quads, 2
        // of them culled, in 1 call.
        EXPECT_EQ(r.lastFrameStats().quads, c.pattern.size()) << c.name;
    }
}

TEST(HeadlessRenderer, TexturedQuadSamplesTheTexture) {
    Harness h;
    HeadlessRenderer r({72, 128});
    SDL_Surface* s = solidSurface(8, 8, {10, 200, 30, 255});
    RefPtr<Texture> t = textureFromSurface(s);
    SDL_FreeSurface(s);
    r.beginFrame();
    texturedQuad(r, t.get(), Rect(0, 0, 720, 1280));
    r.endFrame();
    // The texture is a single colour, so filtering while it is stretched cannot alter the result
    // and an exact comparison holds.
    EXPECT_EQ(r.pixelAt(36, 64), Color4B(10, 200, 30, 255));
}

TEST(HeadlessRenderer, TextureOutlivingItsRendererIsSafe) {
    Harness h;
    SDL_Surface* s = solidSurface(8, 8, {10, 200, 30, 255});
    RefPtr<Texture> t = textureFromSurface(s);
    SDL_FreeSurface(s);
    for (int i = 0; i < 2; ++i) {  // the second renderer makes its own copy
        // The renderer is destroyed at the end of each pass while `t` lives on. SDL frees a
        // renderer's textures along with it, so a handle remembered from the first pass would be
        // dead in the second.
        HeadlessRenderer r({72, 128});
        r.beginFrame();
        texturedQuad(r, t.get(), Rect(0, 0, 720, 1280));
        r.endFrame();
        EXPECT_EQ(r.pixelAt(1, 1), Color4B(10, 200, 30, 255));
    }
}

// Upright rectangles and still frames

RefPtr<Texture> solidTexture(int w, int h, Color4B c) {
    // The surface is freed here, so callers hold just the returned reference and have no SDL
    // object to clean up.
    SDL_Surface* s = solidSurface(w, h, c);
    RefPtr<Texture> t = textureFromSurface(s);
    SDL_FreeSurface(s);
    return t;
}

// A 2 x 1 picture, red on the left and blue on the right, drawn over `at` with corners in the order given.
void halves(Renderer& r, const Texture* t, const Vec2 (&corner)[4], const Vec2 (&uv)[4]) {
    Color4B w(255, 255, 255, 255);
    QuadVertex q[4];
    // Corner and uv stay paired by index, so a case can reorder the vertices without changing the
    // picture, or change the uv alone to mirror it.
    for (int i = 0; i < 4; ++i) q[i] = {corner[i], w, uv[i]};
    r.drawQuad(t, q, BlendMode::Normal, 0);
}

TEST(HeadlessRenderer, UprightQuadsAreRectanglesTurnedOnesAreNot) {
    Harness h;
    HeadlessRenderer r({72, 128});
    RefPtr<Texture> t = solidTexture(4, 4, {255, 255, 255, 255});
    AffineTransform turned = AffineTransform::identity();
    // 0.8 * 0.8 + 0.6 * 0.6 = 1, so this is a pure rotation with no scaling. The sides leave the
    // axes, which is what keeps the quad out of the `rectangles` count; the other two, one
    // textured and one plain, are both counted.
    turned.a = 0.8f, turned.b = 0.6f, turned.c = -0.6f, turned.d = 0.8f;  // 37 degrees
    r.beginFrame();
    texturedQuad(r, t.get(), Rect(0, 0, 100, 100));
    r.drawSolidRect(AffineTransform::identity(), Rect(200, 200, 50, 50), Color4B(9, 9, 9, 255), 0);
    r.drawSolidRect(turned, Rect(300, 300, 50, 50), Color4B(9, 9, 9, 255), 0);
    r.endFrame();
    EXPECT_EQ(r.lastFrameStats().quads, 3u);
    EXPECT_EQ(r.lastFrameStats().rectangles, 2u);
}

TEST(HeadlessRenderer, RectanglesKeepTheirPictureWhateverTheCornerOrderAndFlip) {
    Harness h;
    HeadlessRenderer r({72, 128});
    SDL_Surface* s = solidSurface(2, 1, {255, 0, 0, 255});
    // The surface is one row of two 32-bit pixels, so index 1 is the right-hand one. It turns blue
    // and index 0 keeps the red fill.
    reinterpret_cast<uint32_t*>(s->pixels)[1] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    RefPtr<Texture> t = textureFromSurface(s);
    SDL_FreeSurface(s);
    const Vec2 bl{0, 0}, br{720, 0}, tr{720, 1280}, tl{0, 1280};
    struct Case {
        const char* name;
        Vec2 corner[4], uv[4];
        bool redLeft;
    };
    // In the first three cases each design corner keeps the same uv and just the order of the
    // vertices changes, so red stays on the left. The last keeps the order and swaps u: the left
    // edge samples u 1, which is blue.
    const Case cases[] = {
        {"bottom left first", {bl, br, tr, tl}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, true},
        {"top left first", {tl, tr, br, bl}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"anticlockwise", {bl, tl, tr, br}, {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, true},
        {"flipped left to right", {bl, br, tr, tl}, {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases) {
        r.beginFrame();
        halves(r, t.get(), c.corner, c.uv);
        r.endFrame();
        EXPECT_EQ(r.lastFrameStats().rectangles, 1u) << c.name;
        // The samples sit near the outer edges, away from the middle where filtering could mix the
        // colours. Column 5 samples u 5.5 / 72 = 0.08, well inside the red texel, and column 66
        // samples 0.92, well inside the blue one.
        Color4B left = r.pixelAt(5, 64), right = r.pixelAt(66, 64);
        EXPECT_EQ(left, c.redLeft ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255)) << c.name;
        EXPECT_EQ(right, c.redLeft ? Color4B(0, 0, 255, 255) : Color4B(255, 0, 0, 255)) << c.name;
    }
}

TEST(HeadlessRenderer, SoftwareRectanglesSnapToTheNearestWholePixel) {
    Harness h;
    HeadlessRenderer r({72, 128});  // one pixel is ten design units
    // The whole-pixel edges checked below are those of software drawing, so the test stops here on
    // another kind of renderer.
    ASSERT_TRUE(r.isSoftware());
    struct Case {
        float left;      // design units
        int firstPixel;  // first pixel column covered
    };
    // Left edges fall at 10.4, 10.6 and 9.6 pixels and round to 10, 11 and 10. The right edges,
    // 20.4, 20.6 and 19.6, round to 20, 21 and 20, so the width stays ten pixels and does not gain
    // or lose a column as the rectangle moves.
    for (Case c : {Case{104, 10}, Case{106, 11}, Case{96, 10}}) {
        r.beginFrame();
        r.drawSolidRect(AffineTransform::identity(), Rect(c.left, 0, 100, 1280), Color4B(255, 255, 255, 255), 0);
        r.endFrame();
        EXPECT_EQ(r.pixelAt(c.firstPixel - 1, 64), Color4B(0, 0, 0, 255)) << c.left;
        EXPECT_EQ(r.pixelAt(c.firstPixel, 64), Color4B(255, 255, 255, 255)) << c.left;
        EXPECT_EQ(r.pixelAt(c.firstPixel + 9, 64), Color4B(255, 255, 255, 255)) << c.left;  // ten pixels wide
        EXPECT_EQ(r.pixelAt(c.firstPixel + 10, 64), Color4B(0, 0, 0, 255)) << c.left;
    }
}

TEST(HeadlessRenderer, AFrameEqualToTheLastIsNotDrawnAgain) {
    Harness h;
    HeadlessRenderer r({72, 128});
    // Both textures have the same size and colour, so a change from `a` to `b` shows that frames
    // are compared by texture identity and not by pixels.
    RefPtr<Texture> a = solidTexture(4, 4, {10, 200, 30, 255}), b = solidTexture(4, 4, {10, 200, 30, 255});
    // Draws one quad and tells whether the frame was really presented. Each call is compared with
    // the frame before it, so the expectations below depend on their order.
    auto frame = [&](const Texture* t, float x) {
        r.beginFrame();
        texturedQuad(r, t, Rect(x, 0, 100, 100));
        r.endFrame();
        return r.lastFrameStats().presented;
    };
    EXPECT_TRUE(frame(a.get(), 0));   // the first frame always draws
    EXPECT_FALSE(frame(a.get(), 0));  // the same again: kept, not drawn
    // A skipped frame still counts the quads it was given.
    EXPECT_EQ(r.lastFrameStats().quads, 1u);
    EXPECT_EQ(r.pixelAt(5, 125), Color4B(10, 200, 30, 255));  // the target still shows it
    EXPECT_TRUE(frame(a.get(), 10));                          // moved
    EXPECT_TRUE(frame(b.get(), 10));                          // another picture in the same place
    // invalidate() forces one redraw only: the next frame is presented although nothing moved, and
    // the one after it is skipped again.
    r.invalidate();
    EXPECT_TRUE(frame(b.get(), 10));  // asked for (the window was exposed)
    EXPECT_FALSE(frame(b.get(), 10));
    r.setClearColor(Color4B(0, 0, 80, 255));
    EXPECT_TRUE(frame(b.get(), 10));  // the background changed
    r.setOutputSize(Size(36, 64));
    EXPECT_TRUE(frame(b.get(), 10));  // resized
}

// One picture of a frame for the damage cases: which texture (0 gradient, 1 checks, -1 none), where, how.
struct Piece {
    int texture;
    Rect at;
    // Turns anticlockwise about the centre of `at`, since design y points up.
    float degrees = 0;
    float z = 0;
    BlendMode blend = BlendMode::Normal;
    uint8_t alpha = 255;
    bool flipped = false;  // mirrored left to right
};

void drawPiece(Renderer& r, const Texture* const (&textures)[2], const Piece& p) {
    const Vec2 c(p.at.midX(), p.at.midY());
    const float a = p.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
    // Rotates a corner about the centre c. At 90 degrees a corner 10 units to the right of c lands
    // 10 units above it; at 0 degrees it stays where it was.
    auto turn = [&](float x, float y) {
        const Vec2 d(x - c.x, y - c.y);
        return Vec2(c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs);
    };
    const Color4B w(255, 255, 255, p.alpha);
    // Mirroring swaps u between left and right and leaves the corners alone: ul, ur are 0, 1
    // normally and 1, 0 when flipped.
    const float ul = p.flipped ? 1 : 0, ur = 1 - ul;
    QuadVertex q[4] = {{turn(p.at.minX(), p.at.minY()), w, {ul, 1}},
                       {turn(p.at.maxX(), p.at.minY()), w, {ur, 1}},
                       {turn(p.at.maxX(), p.at.maxY()), w, {ur, 0}},
                       {turn(p.at.minX(), p.at.maxY()), w, {ul, 0}}};
    // The negative index must be caught before the lookup. Such a piece is drawn without a
    // texture, as plain white at its alpha.
    r.drawQuad(p.texture < 0 ? nullptr : textures[p.texture], q, p.blend, p.z);
}

// Counts pixels that are not exactly equal. The size is taken from `a`, so both renderers must
// have the same output size.
long differingPixels(const HeadlessRenderer& a, const HeadlessRenderer& b) {
    long n = 0;
    const Size s = a.getPixelSize();
    for (int y = 0; y < int(s.height); ++y)
        for (int x = 0; x < int(s.width); ++x) n += !(a.pixelAt(x, y) == b.pixelAt(x, y));
    return n;
}

TEST(HeadlessRenderer, AFrameDrawnWhereItChangedEqualsItDrawnWhole) {
    struct Case {
        const char* what;
        std::vector<Piece> before, after;
        bool whole;  // expected to be drawn whole
    };
    const Piece back{0, Rect(0, 0, 720, 1280)};
    // Three hundred sparks, each a few pixels, all moving: few pixels but too many changes to track.
    auto sparks = [&back](float dx) {
        std::vector<Piece> v{back};
        // Twenty to a row, 30 units apart: spark 45 is column 5, row 2, at (150 + dx, 260). They
        // are 6 wide and never touch, so the moves cannot merge into a few larger changes.
        for (int i = 0; i < 300; ++i) v.push_back({1, Rect(float(i % 20) * 30 + dx, float(i / 20) * 30 + 200, 6, 6)});
        return v;
    };
    // Each case stresses one way of finding changes. An inserted picture shifts the later one from
    // place 2 to 3 although it did not change itself. A swap or a new z keeps every rectangle and
    // alters only who covers whom. A glow that goes out leaves nothing in the new frame to mark
    // its old place. A new background touches every pixel.
    const Case cases[] = {
        {"three hundred sparks move", sparks(0), sparks(2), true},
        {"a small picture moves", {back, {1, Rect(100, 100, 61, 61)}}, {back, {1, Rect(133, 117, 61, 61)}}, false},
        {"a picture comes between two",
         {back, {1, Rect(100, 100, 61, 61)}, {1, Rect(130, 120, 61, 61), 0, 0, BlendMode::Normal, 120}},
         {back,
          {1, Rect(100, 100, 61, 61)},
          {-1, Rect(110, 90, 90, 40), 0, 0, BlendMode::Normal, 200},
          {1, Rect(130, 120, 61, 61), 0, 0, BlendMode::Normal, 120}},
         false},
        {"two overlapping pictures swap their order",
         {back, {0, Rect(300, 300, 100, 100)}, {1, Rect(350, 350, 100, 100), 0, 0, BlendMode::Normal, 128}},
         {back, {1, Rect(350, 350, 100, 100), 0, 0, BlendMode::Normal, 128}, {0, Rect(300, 300, 100, 100)}},
         false},
        {"a raised z puts a still picture on top",
         {back, {0, Rect(300, 300, 100, 100), 0, 1}, {1, Rect(350, 350, 100, 100)}},
         {back, {0, Rect(300, 300, 100, 100), 0, 1}, {1, Rect(350, 350, 100, 100), 0, 2}},
         false},
        {"a glow goes out", {back, {0, Rect(500, 900, 80, 80), 0, 0, BlendMode::Additive}}, {back}, false},
        {"a turned picture turns on",
         {back, {1, Rect(200, 600, 90, 90), 10}},
         {back, {1, Rect(200, 600, 90, 90), 25}},
         false},
        {"pictures at both ends of the screen move",
         {back, {1, Rect(10, 10, 40, 40)}, {1, Rect(670, 1230, 40, 40)}},
         {back, {1, Rect(14, 10, 40, 40)}, {1, Rect(666, 1226, 40, 40)}},
         false},
        {"a mirrored picture moves over a turned one",
         {back, {1, Rect(200, 600, 90, 90), 30}, {0, Rect(220, 610, 70, 50), 0, 0, BlendMode::Normal, 255, true}},
         {back, {1, Rect(200, 600, 90, 90), 30}, {0, Rect(231, 613, 70, 50), 0, 0, BlendMode::Normal, 255, true}},
         false},
        {"a picture half off the design area moves",
         {back, {1, Rect(-30, 500, 61, 61)}},
         {back, {1, Rect(-20, 505, 61, 61)}},
         false},
        {"the background changes",
         {back, {1, Rect(100, 100, 61, 61)}},
         {{1, back.at}, {1, Rect(100, 100, 61, 61)}},
         true},
    };
    Harness h;
    SDL_Surface* gradient = test::makeSurface(64, 64, [](int x, int y) {
        // Alpha runs from 160 to 160 + 63 + 31 = 254, so the backdrop is never opaque. A changed
        // area that was not cleared before being redrawn would blend over its old picture and show
        // up as a difference.
        return Color4B(uint8_t(x * 4), uint8_t(y * 4), uint8_t(255 - x * 2 - y), uint8_t(160 + x + y / 2));
    });
    SDL_Surface* checks = test::makeSurface(
        16, 16, [](int x, int y) { return ((x ^ y) & 1) ? Color4B(250, 20, 20, 255) : Color4B(20, 20, 250, 90); });
    RefPtr<Texture> g = textureFromSurface(gradient), k = textureFromSurface(checks);
    SDL_FreeSurface(gradient);
    SDL_FreeSurface(checks);
    // Indexed by Piece::texture. These are plain pointers, so `g` and `k` have to outlive the
    // draws.
    const Texture* const textures[2] = {g.get(), k.get()};
    // The design scale of the first-run window, a half and a whole: scaled copies land alike either way.
    for (const Size out : {Size(653, 1161), Size(360, 640), Size(720, 1280), Size(500, 1280)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(out.width)) + " x " +
                         std::to_string(int(out.height)));
            // New renderers for each case: the first frame has no predecessor to build on, and the
            // second is the one under test. `whole` has damage drawing off and gives the reference
            // picture.
            HeadlessRenderer inPlaces(out), whole(out);
            inPlaces.setDesignSize(Size(720, 1280));
            whole.setDesignSize(Size(720, 1280));
            whole.setDamageDrawing(false);
            for (HeadlessRenderer* r : {&inPlaces, &whole})
                for (const auto* frame : {&c.before, &c.after}) {
                    r->beginFrame();
                    for (const Piece& p : *frame) drawPiece(*r, textures, p);
                    r->endFrame();
                }
            const auto& st = inPlaces.lastFrameStats();
            EXPECT_TRUE(st.presented);
            EXPECT_EQ(st.whole, c.whole);
            if (!c.whole) {
                // A quarter of the output, for example 720 * 1280 / 4 = 230400 pixels. The case
                // with pictures at both ends passes only if the changes are kept as separate
                // areas, since one box around both would span nearly the whole screen.
                EXPECT_LT(st.pixels, uint64_t(out.width * out.height / 4));
            }
            // No tolerance: redrawing parts must give the same pixels as redrawing all, blending
            // and rounding included.
            EXPECT_EQ(differingPixels(inPlaces, whole), 0);
        }
}

TEST(HeadlessRenderer, ExposedRecolouredOrResizedFramesAreDrawnWhole) {
    Harness h;
    HeadlessRenderer r({72, 128});
    r.setDesignSize(Size(720, 1280));
    float x = 0;
    auto frame = [&] {
        r.beginFrame();
        r.drawSolidRect(AffineTransform::identity(), Rect(x, 0, 50, 50), Color4B(200, 10, 10, 255), 0);
        r.endFrame();
        // Every frame differs from the last, so none is skipped as equal. The step is one pixel at
        // 72 wide and half a pixel after the resize to 36.
        x += 10;
        // The lambda returns a copy, so `st` below keeps its numbers when later frames are drawn.
        return r.lastFrameStats();
    };
    EXPECT_TRUE(frame().whole);   // the first frame
    EXPECT_FALSE(frame().whole);  // a small move
    r.invalidate();
    EXPECT_TRUE(frame().whole);  // the window was exposed: its old picture is gone
    r.setClearColor(Color4B(0, 0, 80, 255));
    EXPECT_TRUE(frame().whole);
    r.setOutputSize(Size(36, 64));
    EXPECT_TRUE(frame().whole);
    const auto st = frame();
    EXPECT_FALSE(st.whole);
    // The rectangle moved from x 40..90 to 50..100. The old and new places overlap and make a
    // single area.
    EXPECT_EQ(st.damageRects, 1u);
    EXPECT_EQ(r.pixelAt(35, 0), Color4B(0, 0, 80, 255));  // untouched since the resize: still the clear colour
    r.setDamageDrawing(false);
    EXPECT_TRUE(frame().whole);
}

TEST(HeadlessRenderer, SavesTheFrameAsPng) {
    Harness h;
    HeadlessRenderer r({72, 128});
    r.beginFrame();
    r.drawSolidRect(AffineTransform::identity(), Rect(0, 0, 720, 1280), Color4B(0, 128, 255, 255), 0);
    r.endFrame();
    std::string path = h.writableDir() + "frame.png";
    ASSERT_TRUE(r.savePng(path));
    SDL_Surface* back = IMG_Load(path.c_str());
    // Stops here if the file cannot be read back, because the next lines dereference `back`. The
    // size expected is that of the output in pixels, not of the design.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 72);
    EXPECT_EQ(back->h, 128);
    SDL_FreeSurface(back);
    EXPECT_FALSE(r.savePng("/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace ov
