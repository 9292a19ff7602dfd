// SPDX-License-Identifier: MIT
#include "scene/Director.h"

#include "harness/Harness.h"
#include "render/sdl/HeadlessRenderer.h"
#include "render/sdl/SdlRenderer.h"
#include "scene/Scene.h"
#include "scene/Transition.h"
#include "ui/ColorLayer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace ov;

namespace {
// Makes scene lifetime visible to the tests: `alive` counts the instances that exist, while
// `enters` and `exits` count the calls one object has received. The overrides call the base class
// first, so a tracked scene still behaves as a normal scene. `alive` is static and carries over
// from test to test, so an exact expected count also depends on earlier scenes having been
// destroyed.
struct TrackedScene : Scene {
    static inline int alive = 0;
    TrackedScene() { ++alive; }
    ~TrackedScene() override { --alive; }
    int enters = 0, exits = 0;
    void onEnter() override {
        Scene::onEnter();
        ++enters;
    }
    void onExit() override {
        Scene::onExit();
        ++exits;
    }
};
}  // namespace

// The design width stays 720 and the height follows the frame's shape: 720 * 600 / 360 = 1200,
// then 720 * 2340 / 1080 = 1560 once the frame size changes.
TEST(Director, FixedWidthVisibleSizeFollowsTheScreen) {
    Harness h({360, 600});
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().width, 720);
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().height, 1200);
    Director::instance().setFrameSize({1080, 2340});
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().height, 1560);
}

// With a width of 720 the height is held between 960 (3:4) and 1680 (9:21). A frame outside that
// range shows the nearest allowed shape, centred, with bars on two sides.
TEST(Director, VisibleHeightIsKeptWithinThePortraitRangeAndTheRestIsBoxed) {
    struct Case {
        Size frame;
        float height;      // visible height in design units
        Vec2 topLeft;      // frame pixel of the visible area's top left corner
        Vec2 bottomRight;  // frame pixel of its bottom right corner
    };
    // 900x2400 would need a height of 1920, which is cut to 1680; at 900 / 720 = 1.25 pixels per
    // unit that fills 2100 pixels and leaves a bar of 150 at each end. 1920x1080 would need 405,
    // which is raised to 960; at 1080 / 960 = 1.125 the width fills 810 pixels, so the area runs
    // from 555 to 1365.
    const Case cases[] = {
        {{720, 1280}, 1280, {0, 0}, {720, 1280}},     // 9:16, as designed
        {{1080, 2400}, 1600, {0, 0}, {1080, 2400}},   // 9:20 phone, inside the range
        {{900, 2100}, 1680, {0, 0}, {900, 2100}},     // exactly 9:21, the tallest kept
        {{900, 2400}, 1680, {0, 150}, {900, 2250}},   // taller than 9:21: bars above and below
        {{1536, 2048}, 960, {0, 0}, {1536, 2048}},    // exactly 3:4, the shortest kept
        {{400, 600}, 1080, {0, 0}, {400, 600}},       // 2:3
        {{1920, 1080}, 960, {555, 0}, {1365, 1080}},  // landscape: pillarboxed
        {{1280, 720}, 960, {370, 0}, {910, 720}},
        {{1000, 1000}, 960, {125, 0}, {875, 1000}},  // square: still a 3:4 portrait
    };
    Harness h({360, 600});
    Director& d = Director::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // The same director goes through the whole table, so each size must fully replace the one
        // before it.
        d.setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(d.getVisibleSize().width, 720);
        EXPECT_NEAR(d.getVisibleSize().height, c.height, 1e-3);
        // The static function must agree with the director's own state when given just the frame
        // and the design width.
        EXPECT_NEAR(Director::visibleHeightFor(c.frame, 720), c.height, 1e-3);
        // Frame pixels count down from the top and design units count up from the bottom, so the
        // top left corner maps to y = height and the bottom right corner to y = 0.
        const Vec2 tl = d.frameToDesign(c.topLeft), br = d.frameToDesign(c.bottomRight);
        EXPECT_NEAR(tl.x, 0, 1e-2);
        EXPECT_NEAR(tl.y, c.height, 1e-2);
        EXPECT_NEAR(br.x, 720, 1e-2);
        EXPECT_NEAR(br.y, 0, 1e-2);
        // The renderer draws the visible area into the same box the touches are mapped through.
        const Viewport v = Viewport::fit(d.getVisibleSize(), c.frame);
        const Vec2 back = v.pixelToDesign(c.topLeft);
        EXPECT_NEAR(back.x, tl.x, 1e-2);
        EXPECT_NEAR(back.y, tl.y, 1e-2);
    }
}

// The listener is told of a change in visible size, not in frame size. The harness starts at a
// height of 1200, and since `heard` begins with 1280, setting the listener reports nothing by
// itself.
TEST(Director, VisibleSizeListenerHearsEachChangeOnce) {
    Harness h({360, 600});
    Director& d = Director::instance();
    std::vector<float> heard;
    d.setVisibleSizeListener([&](Size s) { heard.push_back(s.height); });
    d.setFrameSize({720, 1200});  // same shape: nothing changed
    d.setFrameSize({720, 1280});
    d.setFrameSize({1920, 1080});  // clamped to 960
    d.setFrameSize({1280, 720});   // another landscape: still 960, nothing to hear
    d.setFrameSize({0, 720});      // ignored
    EXPECT_EQ(heard, (std::vector<float>{1280, 960}));
}

// `runScene` only queues the scene; the switch happens inside the next frame. Until then
// `getRunningScene` still returns null, so code that runs straight after the call cannot rely on
// the new scene.
TEST(Director, FirstSceneRunsAtTheNextFrame) {
    Harness h;
    // `createAuto` hands out an object that goes at the end of the frame unless something holds
    // it, so `s` stays valid after the step because the director keeps it.
    auto* s = createAuto<TrackedScene>();
    Director::instance().runScene(s);
    EXPECT_EQ(Director::instance().getRunningScene(), nullptr);
    h.stepFrames(1);
    EXPECT_EQ(Director::instance().getRunningScene(), s);
    EXPECT_EQ(s->enters, 1);
}

// Replacing does not grow the stack: the count stays at one and the old scene is destroyed. Two
// frames are stepped, so the swap and the release are both over when the counts are read.
TEST(Director, ReplaceFreesTheOldScene) {
    Harness h;
    Director::instance().runScene(createAuto<TrackedScene>());
    h.stepFrames(1);
    Director::instance().replaceScene(createAuto<TrackedScene>());
    h.stepFrames(2);
    EXPECT_EQ(TrackedScene::alive, 1);
    EXPECT_EQ(Director::instance().getSceneCount(), 1u);
}

// The transition is itself a scene that runs in place of the new one for half a second, then hands
// over to it.
TEST(Director, FadeTransitionEndsWithOnlyTheNewSceneAndFreesTheOld) {
    Harness h;
    auto* first = createAuto<TrackedScene>();
    Director::instance().runScene(first);
    h.stepFrames(1);
    auto* second = createAuto<TrackedScene>();
    Director::instance().replaceScene(TransitionFade::create(0.5f, second));
    h.stepFrames(1);
    // The cast proves that the transition is the running scene. `t` is read while the fade is
    // under way but not after the last 20 steps, when the transition has been replaced and may be
    // gone.
    auto* t = dynamic_cast<TransitionFade*>(Director::instance().getRunningScene());
    ASSERT_NE(t, nullptr);
    // The new scene is entered as soon as the transition starts. The same count is checked again
    // after the handover, because a second `onEnter` there would set the scene up twice.
    EXPECT_EQ(second->enters, 1);
    // The dispatcher is switched off during the transition and must be on again once it ends, or
    // the new scene would get no input.
    EXPECT_FALSE(Director::instance().getEventDispatcher().isEnabled());
    h.stepFrames(15);
    EXPECT_GT(t->coverOpacity(), 200);
    h.stepFrames(20);
    EXPECT_EQ(Director::instance().getRunningScene(), second);
    EXPECT_TRUE(Director::instance().getEventDispatcher().isEnabled());
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(TrackedScene::alive, 1);
}

// Unlike `replaceScene`, `runScene` over a running scene pushes. The scene beneath gets one
// `onExit` but is not destroyed, so two scenes are alive and the count is 2 after the fade has
// finished.
TEST(Director, RunSceneOverARunningScenePushesAndKeepsItBeneath) {
    Harness h;
    auto* loading = createAuto<TrackedScene>();
    Director::instance().runScene(loading);
    h.stepFrames(1);
    auto* title = createAuto<TrackedScene>();
    Director::instance().runScene(TransitionFade::create(0.3f, title));
    h.stepSeconds(0.5f);
    EXPECT_EQ(Director::instance().getRunningScene(), title);
    EXPECT_EQ(Director::instance().getSceneCount(), 2u);
    EXPECT_EQ(loading->exits, 1);
    EXPECT_EQ(TrackedScene::alive, 2);
}

// Part way through, the new scene must be strictly between -720, one design width to the left, and
// 0. At the end its position must be 0 itself, with no remainder left by the last step.
TEST(Director, SlideInFromTheLeftMovesTheNewSceneIn) {
    Harness h;
    Director::instance().runScene(createAuto<TrackedScene>());
    h.stepFrames(1);
    auto* next = createAuto<TrackedScene>();
    Director::instance().replaceScene(TransitionSlideInLeft::create(0.2f, next));
    h.stepFrames(7);
    EXPECT_LT(next->getPositionX(), 0);
    EXPECT_GT(next->getPositionX(), -720);
    h.stepFrames(10);
    EXPECT_EQ(Director::instance().getRunningScene(), next);
    EXPECT_FLOAT_EQ(next->getPositionX(), 0);
    EXPECT_EQ(TrackedScene::alive, 1);
}

TEST(Director, MainThreadQueueRunsTasksFromOtherThreadsAtTheStartOfTheFrame) {
    Harness h;
    std::thread::id ran;
    // The queued task runs after the thread that posted it has finished, so it may refer only to
    // things that live longer, here `ran` in the test body.
    std::thread other([&] { Director::instance().runOnMainThread([&] { ran = std::this_thread::get_id(); }); });
    other.join();
    // A default id stands for no thread, so this shows that posting did not run the task. Joining
    // first also keeps this read from racing with the other thread.
    EXPECT_EQ(ran, std::thread::id());
    h.stepFrames(1);
    EXPECT_EQ(ran, std::this_thread::get_id());
}

// Two ticks before the stop, none during the five stopped steps and one after the restart make 3.
// The stopped time is not made up for afterwards.
TEST(Director, StoppedLoopRunsNoFramesUntilRestarted) {
    Harness h;
    auto* s = Scene::create();
    Director::instance().runScene(s);
    int ticks = 0;
    s->schedule([&](float) { ++ticks; }, "t");
    h.stepFrames(2);
    Director::instance().stopAnimation();
    h.stepFrames(5);
    Director::instance().startAnimation();
    h.stepFrames(1);
    EXPECT_EQ(ticks, 3);
}

TEST(Director, ObjectsAutoreleasedDuringAFrameGoAtItsEnd) {
    Harness h;
    // Clears what earlier tests may have left in the shared count, so the 1 and 0 below speak of
    // this object alone.
    TrackedScene::alive = 0;
    // Nothing keeps the returned object, so the pool is its sole owner and the end of the frame
    // destroys it.
    createAuto<TrackedScene>();
    EXPECT_EQ(TrackedScene::alive, 1);
    h.stepFrames(1);
    EXPECT_EQ(TrackedScene::alive, 0);
}

// Presented and still frames alternate here, so each reason to draw is seen to last for one frame:
// a new scene, a moved node, then an explicit request with nothing changed.
TEST(Director, StillFramesAreNotPresentedUntilSomethingMovesOrARedrawIsAsked) {
    Harness h;
    HeadlessRenderer r({72, 128});
    Director& d = Director::instance();
    d.setRenderer(&r);
    Scene* scene = Scene::create();
    ColorLayer* block = ColorLayer::create(Color4B(200, 30, 40, 255), 100, 100);
    scene->addChild(block);
    d.runScene(scene);
    h.stepFrames(1);
    EXPECT_TRUE(d.lastFramePresented());
    h.stepFrames(1);
    EXPECT_FALSE(d.lastFramePresented());
    block->setPosition(10, 0);
    h.stepFrames(1);
    EXPECT_TRUE(d.lastFramePresented());
    h.stepFrames(1);
    EXPECT_FALSE(d.lastFramePresented());
    d.requestRedraw();
    h.stepFrames(1);
    EXPECT_TRUE(d.lastFramePresented());
    // The director holds a bare pointer to `r`. Locals are destroyed in reverse order, so `r` goes
    // before the harness and the pointer has to be withdrawn first.
    d.setRenderer(nullptr);
    EXPECT_FALSE(d.lastFramePresented());  // no renderer, nothing presented
}

// The observer sits ahead of delivery: it also records input that the dispatcher turns away, and
// `delivered` tells the two apart. One `keyPress` makes two records, down and up, so the calls
// below give four.
TEST(Director, InputObserverSeesEveryTouchAndKeyWithItsFrame) {
    Harness h;
    Director& d = Director::instance();
    d.runScene(Scene::create());
    h.stepFrames(3);
    std::vector<InputRecord> seen;
    d.setInputObserver([&seen](const InputRecord& r) { seen.push_back(r); });
    h.touchDown(10, 20);
    h.stepFrames(2);
    h.keyPress(KeyCode::Back);
    d.getEventDispatcher().setEnabled(false);  // as during a transition
    h.touchUp(10, 20);
    d.getEventDispatcher().setEnabled(true);
    // An assertion that stops the test, because the lines below index up to `seen[3]`.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].isKey);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].location, (Vec2{10, 20}));
    EXPECT_EQ(seen[0].frame, 3u);  // before the fourth frame
    EXPECT_TRUE(seen[1].isKey && seen[1].pressed && seen[1].code == KeyCode::Back);
    EXPECT_EQ(seen[1].frame, 5u);
    EXPECT_TRUE(seen[2].isKey && !seen[2].pressed);
    EXPECT_TRUE(seen[2].delivered);
    EXPECT_FALSE(seen[3].delivered);  // nobody received it
    d.reset();                        // a reset drops the observer
    h.touchDown(1, 1);
    EXPECT_EQ(seen.size(), 4u);
}

// The hook gets the frame number, counted from 0, and the step by reference, so what it writes is
// what the scene's schedule and the total time receive. Frame 2 is stretched to three steps: 1 + 1
// + 3 + 1 = 6.
TEST(Director, FrameHookRunsFirstAndMaySetTheStep) {
    Harness h;
    Director& d = Director::instance();
    auto* scene = createAuto<Scene>();
    std::vector<float> dts;
    scene->schedule([&dts](float dt) { dts.push_back(dt); }, "probe", 0);
    d.runScene(scene);
    std::vector<uint64_t> frames;
    d.setFrameHook([&frames](uint64_t frame, float& dt) {
        frames.push_back(frame);
        if (frame == 2) dt = 3 * Harness::kFrame;
    });
    h.stepFrames(4);
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 2, 3}));
    ASSERT_GE(dts.size(), 3u);
    // Counted from the end: the last entry belongs to frame 3, so the one before it is the
    // stretched frame 2. This holds whether or not the scene already ticked in its first frame.
    EXPECT_EQ(dts[dts.size() - 2], 3 * Harness::kFrame);
    EXPECT_NEAR(d.getTotalTime(), 6 * static_cast<double>(Harness::kFrame), 1e-6);  // 3 frames + one of 3
    d.setFrameHook([](uint64_t, float&) { Director::instance().end(); });
    h.stepFrames(1);  // a hook that ends the program ends the frame before it runs
    EXPECT_EQ(d.getFrameCount(), 4u);
}
