// SPDX-License-Identifier: MIT
// The media demo scene drawn offscreen: every element shows where it is placed, and the button clicks.
#include "MediaFixtures.h"
#include "demo/DemoScene.h"
#include "harness/Harness.h"
#include "particles/ParticleSystem.h"
#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "render/TextLabel.h"
#include "ui/Button.h"
#include "ui/LoadingBar.h"
#include "ui/NineSliceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ov {
namespace {

using namespace test;

const Color4B kBackground(20, 24, 48, 255);

// Pixels in a design rectangle that differ from the background.
int litPixels(const HeadlessRenderer& r, Rect area) {
    int lit = 0;
    for (float y = area.minY(); y < area.maxY(); y += 2)
        for (float x = area.minX(); x < area.maxX(); x += 2) lit += !near(at(r, x, y), kBackground, 6);
    return lit;
}

Rect worldBox(Node* n) { return n->getParent()->nodeToWorldTransform().applyToRect(n->getBoundingBox()); }

class DemoScene : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().runScene(createDemoScene());
        h.stepFrames(59);  // a second of animation; only the last frame needs drawing
        drawFrames(h, r, 1);
    }
    Harness h;
    HeadlessRenderer r{{720, 1280}};
};

TEST_F(DemoScene, HoldsEveryKindOfElement) {
    EXPECT_NE(h.findFirst<Button>(), nullptr);
    EXPECT_NE(h.findFirst<NineSliceImage>(), nullptr);
    EXPECT_NE(h.findFirst<LoadingBar>(), nullptr);
    EXPECT_NE(h.findFirst<ParticleSystem>(), nullptr);
    EXPECT_NE(h.findFirst<TextLabel>(), nullptr);
    ASSERT_NE(h.findFirst<BitmapLabel>(), nullptr);
    EXPECT_NE(h.findFirst<BitmapLabel>()->getFont(), nullptr);
    auto* bubble = dynamic_cast<Sprite*>(h.findByName("bubble"));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getSpriteFrame(), SpriteFrameCache::instance().getSpriteFrameByName("demo_bubble.png"));
    EXPECT_GT(bubble->getNumberOfRunningActions(), 0u);
}

TEST_F(DemoScene, DrawsEachElementWhereItIsPlaced) {
    if (const char* out = std::getenv("ORBVEIL_DEMO_PNG")) r.savePng(out);
    EXPECT_EQ(at(r, 5, 5), kBackground);
    // The moving bubble: red-ish at its current centre.
    Node* bubble = h.findByName("bubble");
    Color4B b = at(r, bubble->getPositionX() + 10, bubble->getPositionY() - 10);
    EXPECT_GT(b.r, 180);
    EXPECT_LT(b.g, 120);
    // The turned arrow from the sheet is yellow on its shaft.
    EXPECT_GT(litPixels(r, worldBox(h.findByName("arrow"))), 20);
    // The panel's rim at its left edge, the body inside.
    Rect panel = worldBox(h.findByName("panel"));
    EXPECT_TRUE(near(at(r, panel.minX() + 2, panel.midY()), Color4B(240, 200, 120, 255), 8));
    // The button's picture, left of its title.
    Rect button = worldBox(h.findByName("button"));
    Color4B bc = at(r, button.minX() + 6, button.midY());
    EXPECT_GT(bc.g, 100);
    EXPECT_LT(bc.r, 100);
    // Labels and the particles draw something inside their boxes.
    EXPECT_GT(litPixels(r, worldBox(h.findByName("title"))), 100);
    EXPECT_GT(litPixels(r, worldBox(h.findByName("score"))), 30);
    Node* sparks = h.findByName("sparks");
    EXPECT_GT(dynamic_cast<ParticleSystem*>(sparks)->getParticleCount(), 50);
    EXPECT_GT(litPixels(r, Rect(sparks->getPositionX() - 150, sparks->getPositionY(), 300, 250)), 50);
}

TEST_F(DemoScene, LoadingBarFillsFromTheLeft) {
    auto* bar = h.findFirst<LoadingBar>();
    bar->unschedule("fill");
    bar->setPercent(50);
    drawFrames(h, r);
    Rect box = worldBox(bar);
    EXPECT_FALSE(near(at(r, box.minX() + 10, box.midY()), kBackground, 6));
    EXPECT_EQ(at(r, box.maxX() - 10, box.midY()), kBackground);
}

TEST_F(DemoScene, TappingTheButtonCountsClicks) {
    Rect button = worldBox(h.findByName("button"));
    h.tap(button.midX(), button.midY());
    h.tap(button.midX(), button.midY());
    EXPECT_EQ(dynamic_cast<BitmapLabel*>(h.findByName("clicks"))->getString(), "Clicks: 2");
    EXPECT_EQ(dynamic_cast<BitmapLabel*>(h.findByName("score"))->getString(), "SCORE 300");
}

TEST_F(DemoScene, FrameIsBatchedAndSavesAsPng) {
    drawFrames(h, r);
    const auto& s = r.lastFrameStats();
    EXPECT_GT(s.quads, 60u);
    EXPECT_LT(s.geometryCalls, 20u);  // runs of one texture: the particles and the glyphs each go in one call
    EXPECT_TRUE(r.savePng(h.writableDir() + "demo.png"));
}

}  // namespace
}  // namespace ov
