// SPDX-License-Identifier: MIT
// The play screen at every frame shape: the cannon, its bubbles and the shots counter are drawn inside the
// visible area and clear of the prop buttons, and a touch where the cannon is drawn reaches it.
#include "play/PlayLayer.h"

#include "ShotTestSupport.h"

#include "economy/PropBasket.h"
#include "play/Cannon.h"

#include "render/sdl/SdlRenderer.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using orbveil_test::ShotField;

/// A node's box in screen (design) space.
ov::Rect onScreen(const ov::Node* node) {
    return node->getParent()->nodeToWorldTransform().applyToRect(node->getBoundingBox());
}

ov::Vec2 centre(const ov::Rect& r) { return {r.midX(), r.midY()}; }

TEST_F(ShotField, EveryFrameShapeShowsTheCannonClearOfThePropsAndATouchOnItsDrawingAimsIt) {
    const ov::Size frames[] = {{720, 1280}, {1080, 2400}, {1536, 2048}, {768, 1024}, {1920, 1080},
                               {1280, 720}, {400, 600},   {900, 2100},  {720, 1200}};
    for (const ov::Size& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        ov::Director& d = ov::Director::instance();
        d.reset();
        d.setFrameSize(frame);
        open();
        putRow(0, "..3344..1.");
        load(B_3);
        ASSERT_TRUE(waitUntilAimable());
        const ov::Size visible = d.getVisibleSize();
        const ov::Rect view(0, 0, visible.width, visible.height);

        // What the player must see: the barrel, the ready and the waiting bubble, and the stand with the counter.
        ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
        ASSERT_NE(pl->bulletLabel, nullptr);
        const std::vector<std::pair<std::string, ov::Rect>> parts = {
            {"barrel", onScreen(pl->cannon->getBarrel())},
            {"ready bubble", onScreen(pl->cannon->getReadyBall())},
            {"waiting bubble", onScreen(pl->cannon->getWaitingBall())},
            {"shots counter", onScreen(pl->bulletLabel)},
        };
        for (const auto& [name, box] : parts) {
            EXPECT_TRUE(view.containsPoint(centre(box))) << name << " is off the screen";
            for (const auto& [type, basket] : pl->propBaskets) {
                if (!basket->isVisible()) continue;
                EXPECT_FALSE(onScreen(basket).intersects(box)) << "prop button " << type << " covers the " << name;
            }
        }

        // The dome the barrel stands in is drawn whole, clear of the props: the shortest screens (3:4, and the
        // 16:9 frames showing a 3:4 area) bring the cannon so low that it used to run past the bottom edge, and
        // at 9:15 the row of buttons under it used to cover its foot.
        const ov::Rect dome = onScreen(pl->cannon->getBattery());
        EXPECT_GE(dome.minY(), -0.01f) << "the cannon's dome runs past the bottom edge";
        EXPECT_LE(dome.maxY(), visible.height);
        EXPECT_GE(dome.minX(), 0.0f);
        EXPECT_LE(dome.maxX(), visible.width);
        EXPECT_GT(dome.size.height, 30.0f) << "the dome is flattened out of sight";
        for (const auto& [type, basket] : pl->propBaskets) {
            if (!basket->isVisible()) continue;
            EXPECT_FALSE(onScreen(basket).intersects(dome)) << "prop button " << type << " covers the dome";
        }

        // The renderer draws the visible area into the frame through the same box the touches come back by.
        const ov::Viewport drawn = ov::Viewport::fit(visible, frame);
        const ov::Vec2 cannon = cannonScreen();
        const ov::Vec2 back = d.frameToDesign(drawn.designToPixel(cannon));
        EXPECT_NEAR(back.x, cannon.x, 0.01f);
        EXPECT_NEAR(back.y, cannon.y, 0.01f);
        // A finger on the drawing of a point up and to the right of the cannon aims the cannon at it.
        const ov::Vec2 aim = ov::Vec2{0.3f, 1.0f}.normalized();
        const ov::Vec2 touch = d.frameToDesign(drawn.designToPixel(along(aim)));
        harness.touchDown(touch.x, touch.y);
        harness.stepFrames(1);
        EXPECT_NEAR(pl->aimDirection.x, aim.x, 1e-3f);
        EXPECT_NEAR(pl->aimDirection.y, aim.y, 1e-3f);
        harness.touchUp(touch.x, touch.y);
        harness.stepFrames(1);
        EXPECT_EQ(pl->bulletNumber, 11) << "the touch fired a shot";
    }
}

TEST(PlayLayer, PropButtonsStayWhereTheRecordedAttemptsTapThemFromA915ScreenUp) {
    // Replays recorded on 9:15 screens and taller tap the buttons at these places; they must stay.
    for (float viewHeight : {1200.0f, 1280.0f, 1680.0f}) {
        for (int i = 0; i <= 5; ++i) {
            const PlayLayer::PropButtonPlace place = PlayLayer::propButtonPlace(i, viewHeight, 93.6f);
            EXPECT_EQ(place.at, (ov::Vec2{80 + 110.0f * static_cast<float>(i), 50 + 93.6f})) << viewHeight;
            EXPECT_EQ(place.scale, 1.0f);
        }
    }
}

TEST_F(ShotField, ThePlayScreenKeepsItsLayoutThroughAResizeAndLetsTheNextScreenHaveTheNewOne) {
    ov::Director& d = ov::Director::instance();
    d.setFrameSize({720, 1280});
    open();
    const float before = pl->cannon->getPositionY();
    d.setFrameSize({1536, 2048});
    harness.stepFrames(2);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 1280) << "the attempt is letterboxed, not laid out anew";
    EXPECT_FLOAT_EQ(pl->cannon->getPositionY(), before);
    d.replaceScene(ov::Scene::create());
    harness.stepFrames(2);
    EXPECT_FLOAT_EQ(d.getVisibleSize().height, 960);
}

}  // namespace
