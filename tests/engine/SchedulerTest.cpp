// SPDX-License-Identifier: MIT
#include "scene/Scheduler.h"

#include "harness/Harness.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(Scheduler, NamedScheduleRunsWithDelayIntervalAndRepeat) {
    // `repeat` counts the runs after the first, so 0 means once and 2 means three times.
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expected;
    };
    // A frame is 1/60 s. Two frames reach 0.033 s and three reach 0.05 s, which is when the
    // delayed timer fires. In the last row 120 frames are 2 s, with runs at 1, 1.25, 1.5, 1.75 and
    // 2 s, five in all.
    const Case cases[] = {
        {0, 0, 0.05f, 2, 0},                    // once, 0.05 s later: not yet after two frames
        {0, 0, 0.05f, 3, 1},                    // ... fires in the third frame
        {0, 0, 0.05f, 30, 1},                   // and only once
        {0, kRepeatForever, 0, 10, 10},         // every frame without end
        {0.5f, 2, 0, 120, 3},                   // three runs, half a second apart
        {0.25f, kRepeatForever, 1.0f, 120, 5},  // after 1 s, then every 0.25 s
    };
    for (const Case& c : cases) {
        Harness h;
        auto* scene = Scene::create();
        Director::instance().runScene(scene);
        // This frame passes before schedule() is called, so it does not count towards the delay or
        // the runs.
        h.stepFrames(1);
        int runs = 0;
        scene->schedule([&](float) { ++runs; }, "k", c.interval, c.repeat, c.delay);
        h.stepFrames(c.frames);
        EXPECT_EQ(runs, c.expected) << "interval " << c.interval << " repeat " << c.repeat << " delay " << c.delay
                                    << " frames " << c.frames;
    }
}

TEST(Scheduler, UnscheduleByNameFromInsideTheCallback) {
    Harness h;
    int runs = 0;
    int target = 0;
    Scheduler& s = Director::instance().getScheduler();
    s.schedule(
        [&](float) {
            // The timer removes itself while the scheduler is running it. Frames 4 to 10 must not
            // call it again.
            if (++runs == 3) s.unschedule("k", &target);
        },
        &target, "k", 0, kRepeatForever, 0, false);
    h.stepFrames(10);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(s.isScheduled("k", &target));
}

TEST(Scheduler, SchedulingTheSameKeyAgainKeepsOneTimer) {
    Harness h;
    int a = 0, b = 0;
    int target = 0;
    Scheduler& s = Director::instance().getScheduler();
    s.schedule([&](float) { ++a; }, &target, "k", 0, kRepeatForever, 0, false);
    // Target and key together identify a timer. The second call replaces the callback, so `a`
    // never runs and `b` runs once a frame.
    s.schedule([&](float) { ++b; }, &target, "k", 0, kRepeatForever, 0, false);
    h.stepFrames(5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 5);
}

TEST(Scheduler, ScheduleAddedDuringAFrameStartsNextFrame) {
    Harness h;
    int target = 0;
    int inner = 0;
    Scheduler& s = Director::instance().getScheduler();
    // The outer timer runs once, in the first frame, and adds the inner one during that pass. The
    // inner one waits for the next frame even though its delay is 0.
    s.schedule([&](float) { s.schedule([&](float) { ++inner; }, &target, "inner", 0, 0, 0, false); }, &target, "outer",
               0, 0, 0, false);
    h.stepFrames(1);
    EXPECT_EQ(inner, 0);
    h.stepFrames(1);
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, PausedTargetSkipsUpdate) {
    Harness h;
    int target = 0, runs = 0;
    Scheduler& s = Director::instance().getScheduler();
    // The last argument starts the timer paused. Frames missed in that state are not made up:
    // three frames after resumeTarget() give 3 runs, not 6.
    s.schedule([&](float) { ++runs; }, &target, "k", 0, kRepeatForever, 0, true);
    h.stepFrames(3);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&target);
    h.stepFrames(3);
    EXPECT_EQ(runs, 3);
}

TEST(Scheduler, CallbackReceivesTheTimeSinceItsLastRun) {
    Harness h;
    int target = 0;
    float got = 0;
    // The callback gets the whole 0.5 s interval and not the 1/60 s of the last frame. With repeat
    // 0 it runs once, so the second half of the stepped time cannot overwrite `got`.
    Director::instance().getScheduler().schedule([&](float dt) { got = dt; }, &target, "k", 0.5f, 0, 0, false);
    h.stepSeconds(1);
    EXPECT_NEAR(got, 0.5f, 1e-5);
}

// A pass that steps only some targets runs their timers as a frame would and leaves the others untouched: a
// timer of another target, even one added before the passes, first runs with the next whole frame.
TEST(Scheduler, APartialPassStepsOnlyTheTargetsItAccepts) {
    Harness h;
    int mine = 0, other = 0, late = 0;
    int me = 0, them = 0;
    Scheduler& s = Director::instance().getScheduler();
    s.schedule([&](float) { ++mine; }, &me, "k", 0, kRepeatForever, 0, false);
    s.schedule([&](float) { ++other; }, &them, "k", 0, kRepeatForever, 0, false);
    h.stepFrames(1);  // both timers are no longer fresh
    EXPECT_EQ(mine + other, 2);
    s.schedule([&](float) { ++late; }, &them, "late", 0, kRepeatForever, 0, false);
    const float dt = 1.0f / 60;
    // The filter sees the target's address. `mine` goes from 1 to 6 in these five passes, while
    // `late` stays fresh and first runs in the whole frame that follows.
    for (int i = 0; i < 5; ++i) s.update(dt, [&me](const void* t) { return t == &me; });
    EXPECT_EQ(mine, 6);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(late, 0);
    h.stepFrames(1);
    EXPECT_EQ(mine, 7);
    EXPECT_EQ(other, 2);
    EXPECT_EQ(late, 1);
    // The timers go while the counters they capture by reference still exist.
    s.unschedule("k", &me);
    s.unschedule("k", &them);
    s.unschedule("late", &them);
}
