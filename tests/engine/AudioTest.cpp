// SPDX-License-Identifier: MIT
#include "audio/Audio.h"

#include "audio/headless/SilentAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ov;

namespace {

// Checks the shared Audio object with a silent backend that records plays instead of sounding
// them, and the clamping of gains and pans. The object outlives each test, so the tests clear the
// record or put the earlier backend back.
TEST(Audio, RecordsThroughTheSilentBackendWithoutSetUp) {
    SilentAudio* rec = Audio::instance().recorder();
    ASSERT_NE(rec, nullptr);
    rec->clear();
    Audio::instance().playEffect("audio/shoot.ogg", false, 1.0f, 0.0f, 1.0f);
    Audio::instance().playBackgroundMusic("audio/background_music.mp3");
    ASSERT_EQ(rec->plays().size(), 2u);
    EXPECT_EQ(rec->plays()[0].kind, SoundKind::Effect);
    EXPECT_EQ(rec->plays()[1].kind, SoundKind::Music);
    // The call names no loop flag, so music loops by default.
    EXPECT_TRUE(rec->plays()[1].loop);
    rec->clear();
}

TEST(Audio, InstallingNoBackendPutsAFreshRecorderBack) {
    class Counting : public SilentAudio {};
    auto previous = Audio::instance().setBackend(std::make_unique<Counting>());
    EXPECT_NE(dynamic_cast<Counting*>(&Audio::instance().backend()), nullptr);
    // The replaced backend comes back to the caller, who owns it from then on.
    auto counting = Audio::instance().setBackend(nullptr);
    EXPECT_NE(dynamic_cast<Counting*>(counting.get()), nullptr);
    ASSERT_NE(Audio::instance().recorder(), nullptr);
    EXPECT_TRUE(Audio::instance().recorder()->plays().empty());
    Audio::instance().setBackend(std::move(previous));
}

TEST(Audio, ClampsGainsAndPans) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, unit, pan;
    };
    // NaN becomes 0 in both ranges; -3 becomes gain 0 but pan -1.
    const Case cases[] = {{-0.5f, 0, -0.5f}, {0.25f, 0.25f, 0.25f}, {1.5f, 1, 1}, {-3, 0, -1}, {nan, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(clampUnit(c.in), c.unit) << c.in;
        EXPECT_EQ(clampPan(c.in), c.pan) << c.in;
    }
}

}  // namespace
