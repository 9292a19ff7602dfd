// SPDX-License-Identifier: MIT
#include "audio/sdl/SdlAudio.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ov;

namespace {

// Exercises the SDL_mixer sound backend without a sound card, checking what it plays, which ids it
// hands out and what it logs. The fixture selects SDL's dummy driver, makes the harness's writable
// directory a search path and opens the backend; tests write small files there and play them by
// bare name. A LogCapture collects log lines while it lives and then puts the previous sink back,
// so captures must nest. The last test does without the fixture, as it needs a device that fails
// to open.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() {
        previous = setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink(previous); }
};

// A tenth of a second of 16-bit mono silence as a WAV file.
std::string tinyWav() {
    const uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
    std::string w;
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&w](uint16_t v) {
        w += static_cast<char>(v & 0xff);
        w += static_cast<char>(v >> 8);
    };
    w += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, plus 4410 bytes of samples gives 4446.
    u32(36 + bytes);
    w += "WAVE";
    w += "fmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    w.append(bytes, '\0');
    return w;
}

// The mixer against SDL's dummy device, which exists on every machine (CI has no sound card).
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before open(), since SDL picks its driver when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::instance().addSearchPath(harness_.writableDir());
        audio_ = SdlAudio::open();
        if (!audio_) GTEST_SKIP() << "no dummy audio driver";
    }
    // Also runs after a skip in SetUp, when audio_ is null and the reset does nothing.
    void TearDown() override {
        audio_.reset();
        unsetenv("SDL_AUDIODRIVER");
        FileUtils::instance().reset();
    }
    // Returns the bare name, not the path, so the backend must find the file through the search
    // path added in SetUp.
    std::string write(const std::string& name, const std::string& data) {
        EXPECT_TRUE(FileUtils::instance().writeString(harness_.writableDir() + name, data));
        return name;
    }
    Harness harness_;
    std::unique_ptr<SdlAudio> audio_;
};

TEST_F(SdlAudioTest, MissingOrUndecodableSoundLogsOneLineAndPlaysSilence) {
    std::string garbage = write("broken.ogg", "this is not a sound");
    for (const std::string& name : {std::string("absent.ogg"), garbage}) {
        // A fresh capture for each name: the three calls below may log one line between them, so a
        // failed load must not be reported again.
        LogCapture log;
        audio_->preloadEffect(name);
        EXPECT_EQ(audio_->playEffect(name, false, 1, 0, 1), 0u) << name;
        EXPECT_EQ(audio_->playEffect(name, true, 1, 0, 1), 0u) << name;
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find("\"" + name + "\""), std::string::npos) << log.lines[0];
    }
    LogCapture log;
    audio_->playBackgroundMusic("absent.mp3", true);
    audio_->playBackgroundMusic("absent.mp3", true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlAudioTest, EffectsGetDistinctIdsAndStopByIdOnly) {
    std::string wav = write("beep.wav", tinyWav());
    LogCapture log;
    // Both loop, because a clip of a tenth of a second played once could end before the channels
    // are counted.
    unsigned a = audio_->playEffect(wav, true, 1, -1, 1);
    unsigned b = audio_->playEffect(wav, true, 1, 1, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(Mix_Playing(-1), 2);
    audio_->stopEffect(a);
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->stopEffect(a);  // a stale id stops nothing else
    EXPECT_EQ(Mix_Playing(-1), 1);
    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SdlAudioTest, MusicLoopsUntilStopped) {
    std::string wav = write("loop.wav", tinyWav());
    audio_->playBackgroundMusic(wav, true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->setBackgroundMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.5f);
    audio_->stopBackgroundMusic(false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST(SdlAudio, NoDeviceIsOneLogLineAndNothingElseOnStandardError) {
    Harness h;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "orbveil_no_such_device", 1);
    std::string errPath = h.writableDir() + "stderr.txt";
    // Empties the buffer first, so that earlier text does not land in the file.
    std::fflush(stderr);
    // The descriptor itself is redirected, which also catches text that C libraries write to
    // standard error.
    int saved = dup(2);
    FILE* err = std::fopen(errPath.c_str(), "w");
    ASSERT_NE(err, nullptr);
    dup2(fileno(err), 2);
    std::unique_ptr<SdlAudio> audio;
    std::vector<std::string> lines;
    {
        LogCapture log;
        audio = SdlAudio::open();
        lines = log.lines;
    }
    // Flushed while descriptor 2 is still the file; after the switch back, buffered text would
    // miss it.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(err);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_EQ(audio, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound is off"), std::string::npos) << lines[0];
    EXPECT_EQ(FileUtils::instance().readString(errPath), "");
}

}  // namespace
