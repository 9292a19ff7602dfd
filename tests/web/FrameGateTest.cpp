// SPDX-License-Identifier: MIT
#include "FrameGate.h"

#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr double kInterval = 1000.0 / 60.0;

// Game frames run in `seconds` of display callbacks at `hz`, each callback `jitter` ms early or late in turn.
int framesAt(double hz, double seconds, double jitter = 0) {
    FrameGate gate;
    int frames = 0;
    const int callbacks = static_cast<int>(hz * seconds);
    for (int i = 0; i < callbacks; ++i) {
        const double t = i * 1000.0 / hz + ((i % 2) ? jitter : -jitter);
        if (gate.due(t, kInterval)) ++frames;
    }
    return frames;
}
}  // namespace

TEST(FrameGate, DisplayRatesGiveTheGamesSixtyFrames) {
    struct Case {
        double hz;
        double jitter;
        int low, high;  // game frames in 10 s
    };
    const Case
        cases
            [] =
                {
                    {60, 0, 600, 600},  {60, 1.5, 600, 600},  {75, 0, 590, 601},  {90, 0, 590, 601},
                    {120, 0, 595, 601}, {120, 1.0, 595, 601}, {144, 0, 590, 601}, {240, 0, 595, 601},
                    {30, 0, 300, 300},  // a slow display: one frame a callback, never two
                };
    for (const Case& c : cases) {
        const int frames = framesAt(c.hz, 10.0, c.jitter);
        EXPECT_GE(frames, c.low) << c.hz << " Hz, jitter " << c.jitter;
        EXPECT_LE(frames, c.high) << c.hz << " Hz, jitter " << c.jitter;
    }
}

TEST(FrameGate, AStallIsNotMadeUpWithABurst) {
    FrameGate gate;
    double t = 0;
    for (int i = 0; i < 60; ++i, t += kInterval) EXPECT_TRUE(gate.due(t, kInterval));
    t += 2000;  // a hidden tab: no callbacks for two seconds
    EXPECT_TRUE(gate.due(t, kInterval));
    EXPECT_FALSE(gate.due(t + 1, kInterval));  // the next frame waits its interval
    EXPECT_TRUE(gate.due(t + kInterval, kInterval));
}

// The browser's loop: each display callback the gate lets through runs the desktop runner's frame, whose pacer
// turns the time since the last one into whole game steps. A slow phone calls back at 30, 20 or 15 Hz, or at an
// uneven mix of one and two display periods when a frame's work overruns its period; bubbles must still fly at
// their speed, so game time keeps within a step of real time.
TEST(FrameGate, SlowCallbacksStillRunTheGameInRealTime) {
    struct Case {
        const char* what;
        std::vector<int> periods;  // display periods (1/60 s) between callbacks, repeated
    };
    const Case cases[] = {
        {"30 Hz", {2}},
        {"20 Hz", {3}},
        {"15 Hz", {4}},
        {"one and two periods in turn (40 Hz)", {1, 2}},
        {"an overrun every third frame", {1, 1, 2}},
    };
    for (const Case& c : cases) {
        FrameGate gate;
        ov::FramePacer pacer(1.0 / 60.0);
        pacer.setDisplayPeriod(1.0 / 60.0);  // as the runner sets it for the browser
        long steps = 0;
        long at = 0;  // display periods since the first callback: ten seconds of them
        for (size_t i = 0; at <= 600; at += c.periods[i++ % c.periods.size()]) {
            const double ms = at * kInterval;
            if (gate.due(ms, kInterval)) steps += pacer.advance(ms / 1000.0);
        }
        // Ten seconds are 600 steps, and the first callback runs one at once.
        EXPECT_NEAR(static_cast<double>(steps), 601.0, 1.0) << c.what;
    }
}
