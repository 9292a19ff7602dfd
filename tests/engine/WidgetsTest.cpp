// SPDX-License-Identifier: MIT
// Widgets: colour layer, nine-slice image view, button (touch claiming and events), loading bar.
#include "MediaFixtures.h"
#include "harness/Harness.h"
#include "render/sdl/SdlImage.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"
#include "ui/LoadingBar.h"
#include "ui/NineSliceImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ov {
namespace {

using namespace test;

// Tests widgets by drawing a scene with a headless renderer and reading pixels and quad counts
// back, or by sending touches and comparing the events that arrive. The fixtures build on Widgets,
// which gives each test its own running scene; NineSlice adds a three-coloured picture and a
// renderer, ButtonTouches a button whose listener records into a list. Pictures are made in code
// and put into the shared frame cache by name, so a frame is registered before a widget asks for
// it. Points are in scene units with y going up.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

class Widgets : public ::testing::Test {
protected:
    // Steps one frame after handing over the scene, so a test body starts with a scene that has
    // already been through the main loop.
    void SetUp() override {
        scene = Scene::create();
        Director::instance().runScene(scene);
        h.stepFrames(1);
    }
    // Both caches are singletons that outlive the fixture. Left filled, they would let a later
    // test find a picture it never registered, which matters for the tests of missing pictures.
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }
    // A w x h frame registered under `name`, of one colour.
    void frame(const std::string& name, int w, int h, Color4B c) {
        SDL_Surface* s = makeSurface(w, h, [c](int, int) { return c; });
        SpriteFrameCache::instance().addSpriteFrame(
            SpriteFrame::createWithTexture(textureFromSurface(s), Rect(0, 0, float(w), float(h))), name);
        // Making the texture does not take over the surface, so it is freed here once the frame is
        // registered.
        SDL_FreeSurface(s);
    }
    // Built before SetUp runs and destroyed after TearDown, so it is alive whenever the director
    // and the caches are used.
    Harness h;
    Scene* scene = nullptr;
};

// Colour layer

TEST_F(Widgets, ColorLayerFillsTheVisibleAreaWithItsColourAndOpacity) {
    // A tenth of the scene's size each way. The points read below are still scene units: 500, 1000
    // would lie outside 72 x 128 pixels.
    HeadlessRenderer r({72, 128});
    ColorLayer* full = ColorLayer::create(Color4B(255, 255, 255, 255));
    EXPECT_EQ(full->getContentSize(), Director::instance().getVisibleSize());
    scene->addChild(full);
    // Covers only the lower left quarter, so 100, 100 is under it and 500, 1000 is not.
    ColorLayer* half = ColorLayer::create(Color4B(0, 0, 0, 128), 360, 640);
    EXPECT_EQ(half->getOpacity(), 128);
    scene->addChild(half);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 500, 1000), Color4B(255, 255, 255, 255));
    // Black at 128/255 over white leaves 255 - 128 = 127; the tolerance of 2 allows for rounding
    // in the blend.
    EXPECT_TRUE(near(at(r, 100, 100), Color4B(127, 127, 127, 255), 2));
}

// Nine-slice image view

class NineSlice : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // 30 x 30: corners red, edges green, centre blue, caps 10 pixels.
        SDL_Surface* s = makeSurface(30, 30, [](int x, int y) {
            // Counts in how many directions the pixel lies in a cap: 5, 5 gives 2 (corner), 15, 5
            // gives 1 (edge), 15, 15 gives 0 (centre).
            int edges = (x < 10 || x >= 20) + (y < 10 || y >= 20);
            return edges == 2 ? kRed : edges == 1 ? kGreen : kBlue;
        });
        SpriteFrameCache::instance().addSpriteFrame(
            SpriteFrame::createWithTexture(textureFromSurface(s), Rect(0, 0, 30, 30)), "panel.png");
        SDL_FreeSurface(s);
    }
    HeadlessRenderer r{{720, 1280}};
};

TEST_F(NineSlice, CornersKeepTheirSizeEdgesAndCentreStretch) {
    NineSliceImage* v = NineSliceImage::create("panel.png", ImageSource::Frame);
    EXPECT_EQ(v->getContentSize(), Size(30, 30));
    // The rectangle is the stretching centre, not the margins: x 10 to 20 of 30 leaves a cap of 10
    // on either side.
    v->setCapInsets(Rect(10, 10, 10, 10));
    v->setContentSize(Size(300, 200));
    v->setPosition(360, 640);  // centred: spans x 210..510, y 540..740
    scene->addChild(v);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 215, 545), kRed);
    EXPECT_EQ(at(r, 505, 735), kRed);
    EXPECT_EQ(at(r, 225, 545), kGreen);  // bottom edge just past the 10-unit corner
    EXPECT_EQ(at(r, 215, 640), kGreen);  // left edge
    EXPECT_EQ(at(r, 360, 640), kBlue);
    EXPECT_EQ(at(r, 225, 640), kBlue);  // the centre starts 10 units in
    EXPECT_EQ(at(r, 205, 640), kBlack);
    // One quad for each piece of the 3 x 3 grid.
    EXPECT_EQ(r.lastFrameStats().quads, 9u);
}

// Two caps of 10 need 20 units but only 10 are there, so each shrinks to 5. The view spans
// 355..365 by 635..645, and nothing is left for edges or centre: four corner quads remain.
TEST_F(NineSlice, SmallerThanItsCapsShrinksTheCapsAndDropsTheCentre) {
    NineSliceImage* v = NineSliceImage::create("panel.png", ImageSource::Frame);
    v->setCapInsets(Rect(10, 10, 10, 10));
    v->setContentSize(Size(10, 10));
    v->setPosition(360, 640);
    scene->addChild(v);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 357, 637), kRed);
    EXPECT_EQ(r.lastFrameStats().quads, 4u);
}

TEST_F(NineSlice, OpacityCascadesToChildren) {
    NineSliceImage* v = NineSliceImage::create("panel.png", ImageSource::Frame);
    v->setContentSize(Size(300, 300));
    v->setPosition(360, 640);
    frame("white.png", 8, 8, Color4B(255, 255, 255, 255));
    Sprite* child = Sprite::createWithSpriteFrameName("white.png");
    child->setPosition(150, 150);
    child->setScale(4);
    v->addChild(child);
    scene->addChild(v);
    v->setOpacity(0);
    // No frame is drawn in between: the child's displayed opacity must be current as soon as the
    // parent's setter returns.
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    v->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(NineSlice, MissingPictureLogsOneLineAndDrawsNothing) {
    LogCapture log;
    NineSliceImage* a = NineSliceImage::create("toast-missing.png", ImageSource::File);
    NineSliceImage* b = NineSliceImage::create("frame-missing.png", ImageSource::Frame);
    EXPECT_EQ(log.count("toast-missing.png"), 1);
    EXPECT_EQ(log.count("frame-missing.png"), 1);
    // Given a real size, so that drawing nothing comes from the missing picture and not from an
    // empty area.
    a->setContentSize(Size(100, 100));
    scene->addChild(a);
    scene->addChild(b);
    drawFrames(h, r);
    EXPECT_EQ(r.lastFrameStats().quads, 0u);
}

// Button

class ButtonTouches : public Widgets {
protected:
    void SetUp() override {
        Widgets::SetUp();
        // Both frames are registered, but only the normal one is loaded; a test that wants the
        // pressed picture loads it itself.
        frame("btn.png", 100, 60, kGreen);
        frame("btn_down.png", 100, 60, kRed);
        button = Button::create("btn.png");
        button->setPosition(360, 640);  // spans x 310..410, y 610..670
        button->addTouchEventListener([this](Button*, ButtonEvent e) { events.push_back(e); });
        scene->addChild(button);
    }
    Button* button = nullptr;
    std::vector<ButtonEvent> events;
};

TEST_F(ButtonTouches, ReportsEveryEventAndClicksOnlyWhenReleasedInside) {
    using E = ButtonEvent;
    struct Case {
        const char* name;
        std::vector<std::array<float, 3>> steps;  // phase (0 down, 1 move, 2 up), x, y
        std::vector<E> expect;
    };
    // The touch is claimed at the press and judged at the release. Moving out to x 500, past the
    // edge at 410, still reports Moved and cancels nothing until the finger lifts there; coming
    // back to 370 first gives Ended. A press outside is not claimed, so its later moves inside
    // report nothing. The edge itself counts as inside.
    const Case cases[] = {
        {"tap inside", {{0, 360, 640}, {2, 360, 640}}, {E::Began, E::Ended}},
        {"tap on the edge", {{0, 310, 610}, {2, 310, 610}}, {E::Began, E::Ended}},
        {"tap outside", {{0, 300, 640}, {2, 300, 640}}, {}},
        {"drag out", {{0, 360, 640}, {1, 500, 640}, {2, 500, 640}}, {E::Began, E::Moved, E::Cancelled}},
        {"out and back",
         {{0, 360, 640}, {1, 500, 640}, {1, 370, 640}, {2, 370, 640}},
         {E::Began, E::Moved, E::Moved, E::Ended}},
        {"start outside, end inside", {{0, 100, 100}, {1, 360, 640}, {2, 360, 640}}, {}},
    };
    for (const auto& c : cases) {
        // The cases share one button and one list, so events of the last case must go first.
        events.clear();
        for (const auto& s : c.steps) {
            if (s[0] == 0)
                h.touchDown(s[1], s[2]);
            else if (s[0] == 1)
                h.touchMove(s[1], s[2]);
            else
                h.touchUp(s[1], s[2]);
        }
        EXPECT_EQ(events, c.expect) << c.name;
        EXPECT_FALSE(button->isHighlighted()) << c.name;
    }
}

TEST_F(ButtonTouches, ClaimsNoTouchWhenDisabledHiddenOrUnderAHiddenAncestor) {
    Node* parent = Node::create();
    scene->addChild(parent);
    // The new parent stays at the origin, so the button keeps its place in the scene and the same
    // tap still aims at it.
    button->moveToParent(parent, 0);
    struct Case {
        const char* name;
        bool enabled, visible, parentVisible;
    };
    const Case cases[] = {
        {"disabled", false, true, true}, {"hidden", true, false, true}, {"parent hidden", true, true, false}};
    for (const auto& c : cases) {
        events.clear();
        button->setEnabled(c.enabled);
        button->setVisible(c.visible);
        parent->setVisible(c.parentVisible);
        h.tap(360, 640);
        EXPECT_TRUE(events.empty()) << c.name;
    }
    button->setEnabled(true);
    button->setVisible(true);
    parent->setVisible(true);
    // Shows that the silence above came from the flags: with all three restored, the same tap
    // gives Began and Ended.
    h.tap(360, 640);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTouches, SwallowsTheTouchItClaims) {
    int below = 0;
    Node* under = Node::create();
    // Order -1 puts the node behind the button, so the button is offered the touch first.
    scene->addChild(under, -1);
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l, under);
    h.tap(360, 640);
    EXPECT_EQ(below, 0);
    // A tap beside the button must reach the lower listener; otherwise the zero above could just
    // mean that it never hears anything.
    h.tap(100, 100);
    EXPECT_EQ(below, 1);
}

TEST_F(ButtonTouches, PressedLookWhileHeld) {
    HeadlessRenderer r({720, 1280});
    h.touchDown(360, 640);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 305, 640), kGreen);  // zoomed by 10 %: 110 wide, reaching x 305
    h.touchUp(360, 640);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 305, 640), kBlack);

    button->loadTexturePressed("btn_down.png");
    h.touchDown(360, 640);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kRed);
    EXPECT_EQ(at(r, 305, 640), kBlack);  // a pressed picture is shown without zoom
    h.touchUp(360, 640);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kGreen);
}

TEST_F(ButtonTouches, DisabledPictureShowsWhenDisabled) {
    HeadlessRenderer r({720, 1280});
    frame("btn_off.png", 100, 60, kBlue);
    button->loadTextureDisabled("btn_off.png");
    button->setEnabled(false);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 360, 640), kBlue);
}

TEST_F(ButtonTouches, CallbackMayRemoveTheButton) {
    // Takes the place of the recorder from SetUp: were both called, one tap would leave four
    // events instead of two.
    button->addTouchEventListener([this](Button* b, ButtonEvent e) {
        events.push_back(e);
        if (e == ButtonEvent::Ended) b->removeFromParent();
    });
    h.tap(360, 640);
    // Runs on after the removal, so trouble from a button that went away inside its own callback
    // can show up.
    h.stepFrames(2);
    EXPECT_EQ(events.back(), ButtonEvent::Ended);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    h.tap(360, 640);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(Widgets, TextButtonHasACentredTitleAndItsGivenSize) {
    Button* b = Button::create();
    b->setTitleFontSize(50);
    b->setTitleText("+");
    b->setContentSize(Size(120, 60));
    b->setPosition(620, 152.5f);
    scene->addChild(b);
    ASSERT_NE(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleText(), "+");
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(60, 30));
    EXPECT_EQ(b->getTitleLabel()->getFontSize(), 50);
    int clicks = 0;
    b->addTouchEventListener([&clicks](Button*, ButtonEvent e) { clicks += e == ButtonEvent::Ended; });
    // The button spans x 560..680 and y 122.5..182.5, so this hits near its upper right corner,
    // away from the title.
    h.tap(670, 170);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonFromMissingPicturesLogsAndStillWorks) {
    LogCapture log;
    Button* b = Button::create("nothing.png");
    EXPECT_EQ(log.count("nothing.png"), 1);
    EXPECT_EQ(b->getContentSize(), Size());
}

// Loading bar

TEST_F(Widgets, LoadingBarShowsItsPictureFromTheLeftUpToThePercent) {
    HeadlessRenderer r({720, 1280});
    frame("star_value.png", 200, 20, kGreen);
    LoadingBar* bar = LoadingBar::create("star_value.png");
    EXPECT_EQ(bar->getPercent(), 0);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    bar->setPosition(360, 640);  // spans x 260..460
    scene->addChild(bar);
    drawFrames(h, r);
    // At 0 percent no quad is sent at all, not one of zero width.
    EXPECT_EQ(r.lastFrameStats().quads, 0u);
    bar->setPercent(50);
    drawFrames(h, r);
    // Half of 200 units fills x 260..360, so 355 is inside and 365 is not. From the right the
    // filled half is 360..460, which turns 355 black.
    EXPECT_EQ(at(r, 265, 640), kGreen);
    EXPECT_EQ(at(r, 355, 640), kGreen);
    EXPECT_EQ(at(r, 365, 640), kBlack);
    bar->setDirection(LoadingBar::Direction::Right);
    drawFrames(h, r);
    EXPECT_EQ(at(r, 355, 640), kBlack);
    EXPECT_EQ(at(r, 455, 640), kGreen);
}

TEST_F(Widgets, LoadingBarClampsThePercent) {
    LoadingBar* bar = LoadingBar::create("");
    // NaN fails every ordered comparison, so a plain clamp could let it through. Infinity is
    // expected to give 0 as well, unlike 150, which is cut to 100.
    const std::pair<float, float> cases[] = {{-5, 0},    {0, 0},   {37.5f, 37.5f}, {100, 100},
                                             {150, 100}, {NAN, 0}, {INFINITY, 0}};
    for (auto [in, out] : cases) {
        bar->setPercent(in);
        EXPECT_EQ(bar->getPercent(), out) << in;
    }
}

}  // namespace
}  // namespace ov
