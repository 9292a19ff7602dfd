// SPDX-License-Identifier: MIT
// Sprites drawn offscreen: frames (plain, rotated, trimmed), flips, colour, opacity, blend, empty sprites.
#include "MediaFixtures.h"
#include "harness/Harness.h"
#include "render/Sprite.h"
#include "render/sdl/SdlImage.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

using namespace test;

// Draws sprites into a 72 x 128 offscreen target and checks the pixels read back, the log and the
// frame statistics. The fixture paints a sheet that holds one four-colour picture twice, upright
// and turned, so a wrong rotation, flip or offset shows up as the wrong colour in a known
// quadrant. Tests add sprites to the running scene, call drawFrames and only then sample, since a
// change to a sprite reaches the target with the next draw. Positions are in scene units with y
// pointing up, ten units to a pixel.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

// A 20 x 10 picture: top left red, top right green, bottom left blue, bottom right yellow.
Color4B quadrant(int px, int py) {
    // Picture coordinates, with y pointing down: (15, 7) is right and bottom, so yellow.
    bool right = px >= 10, bottom = py >= 5;
    return bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
}

class SpriteDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        // The sheet holds the picture as it is at (0, 0) and turned 90° clockwise at (30, 0) (10 wide, 20 high).
        SDL_Surface* s = makeSurface(64, 32, [](int x, int y) {
            if (x < 20 && y < 10) return quadrant(x, y);
            // Maps a sheet pixel back to the upright picture. (39, 0) gives (0, 0), red, and (30,
            // 0) gives (0, 9), blue: the picture's top left ends up at the region's top right.
            if (x >= 30 && x < 40 && y < 20) return quadrant(y, 10 - 1 - (x - 30));
            return Color4B(0, 0, 0, 0);
        });
        sheet = textureFromSurface(s, "sheet");
        // Freed before anything is drawn, so the texture cannot rely on the surface's memory.
        SDL_FreeSurface(s);
        scene = Scene::create();
        Director::instance().runScene(scene);
    }
    void TearDown() override { SpriteFrameCache::instance().removeSpriteFrames(); }

    // A sprite scaled 10 x: 200 x 100 units, 20 x 10 pixels at one pixel per 10 units, centred at (360, 640).
    Sprite* place(Sprite* s) {
        // Scaled, a 20 x 10 sprite covers x 260 to 460 and y 590 to 690, which puts the quadrant
        // centres at x 310 and 410, y 615 and 665.
        s->setPosition(360, 640);
        s->setScale(10);
        scene->addChild(s);
        return s;
    }
    // Colours at the centres of the four quadrants of the placed sprite: TL, TR, BL, BR.
    std::vector<Color4B> corners() { return {at(r, 310, 665), at(r, 410, 665), at(r, 310, 615), at(r, 410, 615)}; }

    // Declared first so that it is destroyed last, after the renderer and the texture.
    Harness h;
    HeadlessRenderer r{{72, 128}};
    RefPtr<Texture> sheet;
    Scene* scene = nullptr;
};

TEST_F(SpriteDrawing, PlainAndRotatedFramesDrawTheSamePicture) {
    for (bool rotated : {false, true}) {
        // The sprite of the previous pass sits at the same place and would be drawn along with the
        // new one.
        scene->removeAllChildren();
        Rect rect = rotated ? Rect(30, 0, 20, 10) : Rect(0, 0, 20, 10);
        Sprite* s = place(Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet.get(), rect, rotated)));
        EXPECT_EQ(s->getContentSize(), Size(20, 10));
        drawFrames(h, r);
        auto c = corners();
        EXPECT_EQ(c[0], kRed) << rotated;
        EXPECT_EQ(c[1], kGreen) << rotated;
        EXPECT_EQ(c[2], kBlue) << rotated;
        EXPECT_EQ(c[3], kYellow) << rotated;
    }
}

TEST_F(SpriteDrawing, FlipsMirrorThePicture) {
    struct Case {
        bool x, y;
        std::vector<Color4B> expect;
    };
    // Unflipped, the order is red, green, blue, yellow. A flip in x swaps the two colours within
    // each row, a flip in y swaps the rows.
    const Case cases[] = {
        {true, false, {kGreen, kRed, kYellow, kBlue}},
        {false, true, {kBlue, kYellow, kRed, kGreen}},
        {true, true, {kYellow, kBlue, kGreen, kRed}},
    };
    // Flips act on the upright picture, so a turned frame must give the same colours; flipping
    // along the sheet's axes instead would swap the wrong pairs.
    for (bool rotated : {false, true})
        for (const auto& c : cases) {
            scene->removeAllChildren();
            Rect rect = rotated ? Rect(30, 0, 20, 10) : Rect(0, 0, 20, 10);
            Sprite* s =
                place(Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet.get(), rect, rotated)));
            s->setFlippedX(c.x);
            s->setFlippedY(c.y);
            drawFrames(h, r);
            EXPECT_EQ(corners(), c.expect) << c.x << c.y << rotated;
        }
}

TEST_F(SpriteDrawing, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    // The red 10 x 5 corner, trimmed out of a 20 x 10 original: its centre is (-5, +2.5) from the original centre.
    Sprite* s = place(Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(sheet.get(), Rect(0, 0, 10, 5), false, Vec2(-5, 2.5f), Size(20, 10))));
    // The size stays that of the untrimmed picture. Scaled by 10, the piece is centred at (310,
    // 665) and covers x 260 to 360 and y 640 to 690, so only the top left sample hits it.
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    drawFrames(h, r);
    auto c = corners();
    EXPECT_EQ(c[0], kRed);
    EXPECT_EQ(c[1], Color4B(0, 0, 0, 255));
    EXPECT_EQ(c[3], Color4B(0, 0, 0, 255));
}

TEST_F(SpriteDrawing, DisplayedColourAndOpacityTintTheTexture) {
    SDL_Surface* w = makeSurface(4, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
    RefPtr<Texture> white = textureFromSurface(w);
    SDL_FreeSurface(w);
    Node* parent = Node::create();
    // Without this the parent's opacity would not reach the child, and the sprite would be drawn
    // in full red.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    scene->addChild(parent);
    Sprite* s = Sprite::createWithTexture(white.get());
    s->setPosition(360, 640);
    s->setScale(100);
    s->setColor(Color3B(255, 0, 0));
    parent->addChild(s);
    drawFrames(h, r);
    // White times red leaves only the red channel, and an opacity of 128 over black brings 255
    // down to about 128. The tolerance of 3 absorbs rounding.
    EXPECT_TRUE(near(at(r, 360, 640), Color4B(128, 0, 0, 255), 3));
}

TEST_F(SpriteDrawing, AdditiveBlendAddsToWhatIsBeneath) {
    SDL_Surface* g = makeSurface(4, 4, [](int, int) { return Color4B(0, 100, 0, 255); });
    RefPtr<Texture> green = textureFromSurface(g);
    SDL_FreeSurface(g);
    // Two identical sprites on top of each other: 100 + 100 gives a green of 200, where normal
    // blending would leave 100.
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::createWithTexture(green.get());
        s->setPosition(360, 640);
        s->setScale(100);
        s->setBlendMode(BlendMode::Additive);
        scene->addChild(s);
    }
    drawFrames(h, r);
    EXPECT_TRUE(near(at(r, 360, 640), Color4B(0, 200, 0, 255), 3));
}

TEST_F(SpriteDrawing, SetSpriteFrameAndTextureRectChangeWhatIsShown) {
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::createWithTexture(sheet.get(), Rect(10, 5, 10, 5)), "br");
    Sprite* s = place(Sprite::createWithTexture(sheet.get(), Rect(0, 0, 10, 5)));
    EXPECT_EQ(s->getContentSize(), Size(10, 5));
    s->setSpriteFrame("br");
    EXPECT_EQ(s->getTextureRect(), Rect(10, 5, 10, 5));
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kYellow);
    // Moves the rectangle on the same texture, from the yellow quadrant to the blue one.
    s->setTextureRect(Rect(0, 5, 10, 5));
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kBlue);
}

TEST_F(SpriteDrawing, MissingPicturesGiveEmptySpritesThatDrawNothing) {
    LogCapture log;
    Sprite* byName = Sprite::createWithSpriteFrameName("no-such-frame.png");
    Sprite* byFile = Sprite::create(h.writableDir() + "no-such-file.png");
    ASSERT_TRUE(byName && byFile);
    EXPECT_EQ(log.count("no-such-frame.png"), 1);
    EXPECT_EQ(log.count("no-such-file.png"), 1);
    EXPECT_EQ(byName->getContentSize(), Size());
    place(byName);
    scene->addChild(byFile);
    byName->setSpriteFrame("still-missing.png");  // logged, and the sprite stays as it was
    EXPECT_EQ(log.count("still-missing.png"), 1);
    drawFrames(h, r);
    // Two empty sprites are in the scene, and neither may add a quad.
    EXPECT_EQ(r.lastFrameStats().quads, 0u);
}

TEST_F(SpriteDrawing, GlobalZOrderBeatsSceneGraphOrder) {
    SpriteFrame* red = SpriteFrame::createWithTexture(sheet.get(), Rect(0, 0, 10, 5));
    SpriteFrame* yellow = SpriteFrame::createWithTexture(sheet.get(), Rect(10, 5, 10, 5));
    // Both sprites have the same place and size, so the drawing order alone decides the colour in
    // the middle.
    Sprite* first = place(Sprite::createWithSpriteFrame(red));
    place(Sprite::createWithSpriteFrame(yellow));
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kYellow);  // later in the scene graph: on top
    first->setGlobalZOrder(1);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kRed);
}

TEST_F(SpriteDrawing, ManySpritesOfOneSheetAreOneBatch) {
    for (int i = 0; i < 50; ++i) {
        // Each sprite gets a frame object of its own; what they have in common is the texture, and
        // that must be enough to batch them.
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(sheet.get(), Rect(0, 0, 20, 10)));
        // Ten per row in five rows, x 20 to 650 and y 100 to 900: all 50 lie on the target and
        // none overlap.
        s->setPosition(float(20 + (i % 10) * 70), float(100 + (i / 10) * 200));
        scene->addChild(s);
    }
    drawFrames(h, r);
    EXPECT_EQ(r.lastFrameStats().quads, 50u);
    EXPECT_EQ(r.lastFrameStats().geometryCalls, 1u);
}

}  // namespace
}  // namespace ov
