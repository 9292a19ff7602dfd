// SPDX-License-Identifier: MIT
#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace ov;

namespace {

constexpr double kStep = 1.0 / 60.0;

// A fake display: frame times at `hz` with up to `jitter` seconds of wander, fed to the pacer for `seconds`.
std::vector<int> stepsPerFrame(FramePacer& pacer, double hz, double seconds, double jitter, unsigned seed = 7) {
    // A fixed seed gives the same wander on each run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> wander(-jitter, jitter);
    std::vector<int> steps;
    const int frames = static_cast<int>(std::lround(hz * seconds));
    // Each time is computed from `i` rather than added up, so rounding does not build up. The
    // first frame has no wander and fixes the starting point. The loop includes `frames` itself,
    // so 60 Hz for 10 s makes 601 calls.
    for (int i = 0; i <= frames; ++i) steps.push_back(pacer.advance(1000.0 + i / hz + (i ? wander(rng) : 0.0)));
    return steps;
}

int total(const std::vector<int>& steps) {
    int n = 0;
    for (int s : steps) n += s;
    return n;
}

// Game speed must not depend on the display. At 30 Hz the 300 frames after the first have to carry
// two steps each, 1 + 600 = 601, while at 144 Hz most of the 1441 frames carry none.
TEST(FramePacer, TheGameRunsAtItsOwnRateOnEveryDisplay) {
    struct Case {
        const char* what;
        double hz;
        bool vsync;  // the pacer knows the display period; else frames come paced by a sleep
        double jitter;
    };
    const Case cases[] = {
        {"60 Hz vsync", 60, true, 0.0004},
        {"120 Hz vsync", 120, true, 0.0002},
        {"144 Hz vsync", 144, true, 0.0002},
        {"75 Hz vsync", 75, true, 0.0002},
        {"30 Hz (a slow machine)", 30, true, 0.0005},
        {"165 Hz vsync", 165, true, 0.0001},
        {"no vsync, sleeping to the step", 60, false, 0.0005},
        {"no vsync, 144 Hz, unknown period", 144, false, 0.0002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(kStep);
        // Without this call the pacer has nothing but the raw frame times to go by, and the same
        // total is expected.
        if (c.vsync) pacer.setDisplayPeriod(1.0 / c.hz);
        const std::vector<int> steps = stepsPerFrame(pacer, c.hz, 10.0, c.jitter);
        // Ten seconds are 600 steps (the first frame's own step, then one per 1/60 s), whatever the display.
        EXPECT_NEAR(total(steps), 601, 1);
    }
}

TEST(FramePacer, NoJudderOnDisplaysAtOrAboveTheGameRate) {
    {
        SCOPED_TRACE("60 Hz: exactly one step every frame despite the wander");
        // Counting raw time alone would stutter here: after a gap of 16.1 ms less than one step of
        // 16.67 ms has passed, giving a frame with no step and later one with two. Knowing the
        // period lets the pacer see through the wander.
        FramePacer pacer(kStep);
        pacer.setDisplayPeriod(1.0 / 60.0);
        // Each frame time wanders by up to 0.3 ms, so gaps differ from 1/60 s by up to 0.6 ms.
        for (int s : stepsPerFrame(pacer, 60, 20.0, 0.0003)) ASSERT_EQ(s, 1);
    }
    {
        SCOPED_TRACE("120 Hz: one step every second frame, never two frames alike in a row");
        FramePacer pacer(kStep);
        pacer.setDisplayPeriod(1.0 / 120.0);
        std::vector<int> steps = stepsPerFrame(pacer, 120, 20.0, 0.0003);
        // Starts at 1 to compare with the frame before. At most one step and no two equal
        // neighbours leave just the pattern 1, 0, 1, 0.
        for (size_t i = 1; i < steps.size(); ++i) {
            ASSERT_LE(steps[i], 1) << "frame " << i;
            ASSERT_NE(steps[i], steps[i - 1]) << "frame " << i;
        }
    }
    {
        SCOPED_TRACE("144 Hz: a step every 2 or 3 frames (12 frames carry 5 steps), never two in one frame");
        FramePacer pacer(kStep);
        pacer.setDisplayPeriod(1.0 / 144.0);
        std::vector<int> steps = stepsPerFrame(pacer, 144, 20.0, 0.0002);
        int sinceStep = 0;
        for (size_t i = 1; i < steps.size(); ++i) {
            ASSERT_LE(steps[i], 1) << "frame " << i;
            if (steps[i] == 1) {
                // 144 / 60 = 2.4 frames per step, so steps lie 2 or 3 frames apart with 1 or 2
                // empty frames between them. The first few frames are not held to this pattern.
                if (i > 3) {
                    ASSERT_TRUE(sinceStep == 1 || sinceStep == 2)
                        << "frame " << i << " after " << sinceStep << " empty frames";
                }
                sinceStep = 0;
            } else {
                ++sinceStep;
            }
        }
    }
}

TEST(FramePacer, StallsAndClockOddities) {
    // The second argument caps how much time one call may count: 0.25 s * 60 = 15 steps, however
    // long the stall. The rest is dropped, so the game does not race to catch up.
    FramePacer pacer(kStep, 0.25);
    EXPECT_EQ(pacer.advance(5.0), 1) << "the first frame steps at once";
    EXPECT_EQ(pacer.advance(5.0), 0) << "no time passed";
    EXPECT_EQ(pacer.advance(4.0), 0) << "a clock going back gives no steps";
    EXPECT_EQ(pacer.advance(4.0 + 3.0), 15) << "a 3 s stall (a dragged window) is cut to 0.25 s";
    // Half a step gives no step but is remembered, so the next one is due at 7 + 1/60 and not a
    // full step after this call.
    EXPECT_EQ(pacer.advance(7.0 + kStep * 0.5), 0);
    EXPECT_NEAR(pacer.nextStepAt(), 7.0 + kStep, 1e-9) << "half a step is owed";
    EXPECT_EQ(pacer.advance(7.0 + kStep), 1);
    pacer.reset();
    EXPECT_EQ(pacer.advance(100.0), 1) << "after a reset the count starts again";
    // Two steps' worth of time in one frame gives both steps at once, as it is well below the cap.
    EXPECT_EQ(pacer.advance(100.0 + kStep * 2), 2);
}

}  // namespace
