// SPDX-License-Identifier: MIT
#include "BufferScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr double kInterval = 1000.0 / 60.0;

// A fake display clock: callbacks at a given rate, and every change of ratio with the time it came at.
struct Display {
    BufferScale scale;
    double now = 0;
    std::vector<double> ratios;       // the ratio after each change
    std::vector<double> changedAtMs;  // when each change came

    explicit Display(double device) : scale(device) {}

    void play(double hz, double seconds) {
        const double end = now + seconds * 1000.0;
        while (now < end) {
            now += 1000.0 / hz;
            if (scale.callback(now, kInterval)) {
                ratios.push_back(scale.ratio());
                changedAtMs.push_back(now);
            }
        }
    }
};

std::string shown(const std::vector<double>& v) {
    std::string s;
    for (double r : v) s += std::to_string(r).substr(0, 5) + " ";
    return s;
}
}  // namespace

TEST(BufferScale, TheLadderStartsAtTheDeviceAndStepsDownToOne) {
    struct Case {
        double device;
        std::vector<double> steps;
    };
    const Case cases[] = {
        {3.0, {3.0, 2.0, 1.5, 1.0}},
        {2.625, {2.625, 2.0, 1.5, 1.0}},
        {2.0, {2.0, 1.5, 1.0}},
        {1.75, {1.75, 1.5, 1.0}},
        {1.25, {1.25, 1.0}},
        {1.0, {1.0}},
        {0.5, {0.5}},
        {0.0, {1.0}},
    };
    for (const Case& c : cases) EXPECT_EQ(BufferScale::ladder(c.device), c.steps) << c.device;
}

TEST(BufferScale, DisplayRatesThatKeepUpOrNearlyNeverChangeTheRatio) {
    // Rates between falling behind and keeping up (a 50 Hz screen) change nothing either way.
    for (double hz : {60.0, 59.0, 75.0, 120.0, 144.0, 50.0, 46.0}) {
        Display d(3.0);
        d.play(hz, 60);
        EXPECT_TRUE(d.ratios.empty()) << hz << " Hz: " << shown(d.ratios);
        EXPECT_EQ(d.scale.ratio(), 3.0) << hz;
    }
}

TEST(BufferScale, FallingBehindLowersAStepAtATimeAndKeepingUpRaisesItBack) {
    Display d(3.0);
    d.play(30, 2.5);
    EXPECT_TRUE(d.ratios.empty()) << "two slow seconds are not yet a trend";
    d.play(30, 7);
    EXPECT_EQ(d.ratios, (std::vector<double>{2.0, 1.5, 1.0}));
    // Three seconds behind for each step.
    ASSERT_EQ(d.changedAtMs.size(), 3u);
    EXPECT_NEAR(d.changedAtMs[1] - d.changedAtMs[0], 3000, 120);  // each window ends at a callback
    EXPECT_EQ(d.scale.ratio(), 1.0);

    d.ratios.clear();
    d.changedAtMs.clear();
    d.play(60, 30);
    EXPECT_EQ(d.ratios, (std::vector<double>{1.5, 2.0, 3.0}));
    ASSERT_EQ(d.changedAtMs.size(), 3u);
    EXPECT_NEAR(d.changedAtMs[1] - d.changedAtMs[0], 5000, 120);  // keeping up is judged longer than falling behind
}

TEST(BufferScale, AStepUpThatFallsBehindAgainIsTakenBackAndTriedLater) {
    Display d(2.0);
    d.play(30, 4);  // 2 -> 1.5
    ASSERT_EQ(d.ratios, (std::vector<double>{1.5}));
    // The game keeps up at 1.5 but not at 2: every step up is taken back, each after a longer wait.
    std::vector<double> waitsMs;
    for (int round = 0; round < 4; ++round) {
        const double before = d.now;
        while (d.scale.ratio() == 1.5) d.play(60, 0.5);
        waitsMs.push_back(d.now - before);
        d.play(30, 4);
        ASSERT_EQ(d.scale.ratio(), 1.5) << round;
    }
    for (size_t i = 1; i < waitsMs.size(); ++i) EXPECT_GT(waitsMs[i], waitsMs[i - 1] * 1.8) << i;
}

TEST(BufferScale, InBetweenWindowsNeitherCountNorResetTheWayUp) {
    Display d(2.0);
    d.play(30, 4);
    ASSERT_EQ(d.scale.ratio(), 1.5);
    // Keeping up, then nearly keeping up for a long while, then keeping up: the good seconds add up.
    d.play(60, 2);
    d.play(48, 6);
    EXPECT_EQ(d.scale.ratio(), 1.5);
    d.play(60, 4);
    EXPECT_EQ(d.scale.ratio(), 2.0);
    // A window falling behind on the way up starts the count again.
    Display e(2.0);
    e.play(30, 4);
    e.play(60, 4);
    e.play(30, 1);
    e.play(60, 4);
    EXPECT_EQ(e.scale.ratio(), 1.5);
}

TEST(BufferScale, StallsAndShortSlowSpellsDoNotLowerIt) {
    Display d(3.0);
    for (int i = 0; i < 10; ++i) {
        d.play(60, 3);
        d.now += 2000;  // a hidden tab: no callbacks at all
        d.play(30, 2.2);
    }
    EXPECT_TRUE(d.ratios.empty()) << shown(d.ratios);
}

TEST(BufferScale, ANewDeviceRatioStartsAtItsTop) {
    Display d(3.0);
    d.play(30, 4);
    ASSERT_EQ(d.scale.ratio(), 2.0);
    d.scale.setDevice(1.5);
    EXPECT_EQ(d.scale.ratio(), 1.5);
    EXPECT_EQ(d.scale.deviceRatio(), 1.5);
    d.play(30, 2.5);  // the count starts anew
    EXPECT_EQ(d.scale.ratio(), 1.5);
    d.play(30, 1);
    EXPECT_EQ(d.scale.ratio(), 1.0);
}
