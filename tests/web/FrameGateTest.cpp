// SPDX-License-Identifier: MIT
#include "FrameGate.h"

#include <gtest/gtest.h>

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
