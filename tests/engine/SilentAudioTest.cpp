// SPDX-License-Identifier: MIT
#include "audio/headless/SilentAudio.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

using namespace ov;

namespace {

// Checks the silent audio backend through what it records instead of through sound. Each test
// creates a Harness, then a SilentAudio, sends it requests and reads back the play and preload
// records, the loop count, the volumes or the logged lines. LogCapture swaps in a sink that stores
// log lines and puts the previous one back when it goes out of scope, so captures must end in
// reverse order of creation. FileUtils is shared by all tests, so those that add a search path end
// by resetting it.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() {
        // The sink captures this, so the object must stay where it was built while the sink is
        // installed: a copy would restore the sink too early.
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(previous); }
};

TEST(SilentAudio, RecordsEveryRequestWithItsResolvedPath) {
    Harness h;
    FileUtils& fu = FileUtils::instance();
    std::filesystem::create_directories(h.writableDir() + "audio");
    // One byte of text is enough: a sound counts as found because its file exists, not because it
    // decodes.
    ASSERT_TRUE(fu.writeString(h.writableDir() + "audio/shoot.ogg", "x"));
    fu.addSearchPath(h.writableDir());
    SilentAudio audio;
    // The fourth argument comes back as pan (-0.25) and the fifth as gain (0.5).
    unsigned a = audio.playEffect("audio/shoot.ogg", false, 1.0f, -0.25f, 0.5f);
    unsigned b = audio.playEffect("audio/shoot.ogg", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    ASSERT_EQ(audio.plays().size(), 2u);
    const PlayRecord& r = audio.plays()[0];
    EXPECT_EQ(r.kind, SoundKind::Effect);
    EXPECT_EQ(r.file, "audio/shoot.ogg");
    EXPECT_EQ(r.path, h.writableDir() + "audio/shoot.ogg");
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.loop);
    EXPECT_FLOAT_EQ(r.gain, 0.5f);
    EXPECT_FLOAT_EQ(r.pan, -0.25f);
    EXPECT_EQ(r.id, a);
    EXPECT_TRUE(audio.plays()[1].loop);
    // Two plays are recorded, but only the looping one counts as active.
    EXPECT_EQ(audio.activeLoopCount(), 1u);
    audio.stopEffect(a);  // a one-shot: the loop keeps going
    EXPECT_EQ(audio.activeLoopCount(), 1u);
    audio.stopAllEffects();
    EXPECT_EQ(audio.activeLoopCount(), 0u);
    fu.reset();
}

TEST(SilentAudio, MusicPlaysUntilStoppedAndOnlyWhenItsFileExists) {
    Harness h;
    FileUtils& fu = FileUtils::instance();
    ASSERT_TRUE(fu.writeString(h.writableDir() + "bgm.mp3", "x"));
    fu.addSearchPath(h.writableDir());
    LogCapture log;
    SilentAudio audio;
    audio.preloadBackgroundMusic("bgm.mp3");
    audio.playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.musicFile(), "bgm.mp3");
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Only the explicit preload leaves a preload record; the two play requests add none.
    ASSERT_EQ(audio.preloads().size(), 1u);
    EXPECT_EQ(audio.preloads()[0].kind, SoundKind::Music);
    // The one line expected is for missing.mp3, so preloading, playing and stopping bgm.mp3 must
    // log nothing.
    EXPECT_EQ(log.lines.size(), 1u);
    fu.reset();
}

TEST(SilentAudio, MissingSoundLogsOneLineNamingItAndIsStillRecorded) {
    Harness h;
    LogCapture log;
    SilentAudio audio;
    audio.preloadEffect("audio/nope.ogg");
    audio.playEffect("audio/nope.ogg", false, 1, 0, 1);
    audio.playEffect("audio/nope.ogg", false, 1, 0, 1);
    // Three requests for the same missing name share one line: it is logged on the first and not
    // repeated.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"audio/nope.ogg\""), std::string::npos) << log.lines[0];
    ASSERT_EQ(audio.plays().size(), 2u);
    EXPECT_FALSE(audio.plays()[0].found);
    EXPECT_EQ(audio.effectFiles(), (std::vector<std::string>{"audio/nope.ogg", "audio/nope.ogg"}));
}

TEST(SilentAudio, ClearForgetsRecordsButKeepsVolumes) {
    Harness h;
    LogCapture log;
    SilentAudio audio;
    audio.setEffectsVolume(0.3f);
    // Above the range on purpose: 2.0 is clamped and reads back as 1.0 below.
    audio.setBackgroundMusicVolume(2.0f);
    audio.playEffect("a.wav", true, 1, 0, 1);
    audio.clear();
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_EQ(audio.activeLoopCount(), 0u);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
}

// With no sound device the silent backend plays for the whole session: its records must not grow without end,
// and what it keeps is the latest, in order (the runner reads the last music record to hand it on).
TEST(SilentAudio, KeepsOnlyTheLatestRecordsOverALongSession) {
    Harness h;
    LogCapture log;  // every name is missing: one line each, kept out of the output
    // Plain function pointers, so the lambdas stored here cannot capture anything; what they need
    // comes in as arguments.
    struct Case {
        const char* what;
        void (*request)(SilentAudio&, const std::string&);
        std::vector<std::string> (*names)(const SilentAudio&);
    };
    const auto playNames = [](const SilentAudio& a) {
        std::vector<std::string> out;
        for (const PlayRecord& r : a.plays()) out.push_back(r.file);
        return out;
    };
    const auto preloadNames = [](const SilentAudio& a) {
        std::vector<std::string> out;
        for (const PreloadRecord& r : a.preloads()) out.push_back(r.file);
        return out;
    };
    const Case cases[] = {
        {"effects", [](SilentAudio& a, const std::string& f) { a.playEffect(f, false, 1, 0, 1); }, playNames},
        {"music", [](SilentAudio& a, const std::string& f) { a.playBackgroundMusic(f, true); }, playNames},
        {"preloads", [](SilentAudio& a, const std::string& f) { a.preloadEffect(f); }, preloadNames},
    };
    // The extra 7 keeps the total off a multiple of the limit. With a limit of 100 there would be
    // 507 requests, and if 150 records were left they would run from "357" to "506".
    const std::size_t kept = SilentAudio::kRecordsKept, requests = 5 * kept + 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SilentAudio audio;
        // Each name is its request's index, so a record shows by itself which request it came
        // from.
        for (std::size_t i = 0; i < requests; ++i) c.request(audio, std::to_string(i));
        const std::vector<std::string> names = c.names(audio);
        // Anything from the limit up to one short of twice the limit passes, which leaves room to
        // drop old records in batches.
        ASSERT_GE(names.size(), kept);
        EXPECT_LT(names.size(), 2 * kept);
        // The newest records, consecutive and in order, ending with the last request.
        for (std::size_t i = 0; i < names.size(); ++i)
            ASSERT_EQ(names[i], std::to_string(requests - names.size() + i)) << "record " << i;
    }
}

}  // namespace
