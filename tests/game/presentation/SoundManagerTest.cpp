// SPDX-License-Identifier: MIT
// Sound cues: every cue's file and play parameters, the sound and music switches read at each play, stars.
#include "presentation/SoundManager.h"

#include "GameTestSupport.h"
#include "PresentationTestSupport.h"
#include "persistence/DataManager.h"

#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace {

using orbveil_test::RecordingAudio;
using orbveil_test::TempWritableDir;

struct Cue {
    const char* name;
    void (*play)();
    const char* file;
};

void star0() { SoundManager::playStar(0); }
void star1() { SoundManager::playStar(1); }
void star2() { SoundManager::playStar(2); }

// Every effect cue of the game with the file it must play.
const Cue kEffectCues[] = {
    {"playBomb", SoundManager::playBomb, "audio/bomb.ogg"},
    {"playBubbleFire", SoundManager::playBubbleFire, "audio/bubble_fire.ogg"},
    {"playBubbleHit", SoundManager::playBubbleHit, "audio/bubblehit_music.ogg"},
    {"playGetCandy", SoundManager::playGetCandy, "audio/candy.mp3"},
    {"playChangeBubble", SoundManager::playChangeBubble, "audio/changebubble.mp3"},
    {"playClickLess", SoundManager::playClickLess, "audio/clickless.mp3"},
    {"playCombo", SoundManager::playCombo, "audio/combo.mp3"},
    {"playEliminate", SoundManager::playEliminate, "audio/eliminate.ogg"},
    {"playFailed", SoundManager::playFailed, "audio/failed_music.mp3"},
    {"playFire", SoundManager::playFire, "audio/fire.mp3"},
    {"playGetCoin", SoundManager::playGetCoin, "audio/getcoin.mp3"},
    {"playLighting", SoundManager::playLighting, "audio/lighting.mp3"},
    {"playClick", SoundManager::playClick, "audio/menu_click.wav"},
    {"playOutCoin", SoundManager::playOutCoin, "audio/outcoin.mp3"},
    {"playProps", SoundManager::playProps, "audio/props.mp3"},
    {"playShoot", SoundManager::playShoot, "audio/shoot.ogg"},
    {"playStar(0)", star0, "audio/star_1.mp3"},
    {"playStar(1)", star1, "audio/star_2.mp3"},
    {"playStar(2)", star2, "audio/star_3.mp3"},
    {"playGameSuccess", SoundManager::playGameSuccess, "audio/win_music.mp3"},
};

class SoundCues : public ::testing::Test {
protected:
    SoundCues() {
        // The recorder, like a real player, only "plays" music that exists.
        for (const std::string& f : SoundManager::effectFiles()) res.writeText(f, "sound");
        res.writeText(SoundManager::kBackgroundMusic, "music");
        ov::FileUtils::instance().addSearchPath(res.root());
    }
    DataManager* store() { return DataManager::getInstance(); }
    void setSwitches(bool sound, bool music) {
        store()->setSound(sound);
        store()->setMusic(music);
    }

    TempWritableDir dir;
    orbveil_test::TempResourceDir res;
    RecordingAudio audio;
};

TEST_F(SoundCues, EveryEffectCuePlaysItsFileOnceAsAnEffect) {
    for (const Cue& c : kEffectCues) {
        audio.recorder().clear();
        c.play();
        const auto& plays = audio.recorder().plays();
        ASSERT_EQ(plays.size(), 1u) << c.name;
        const ov::PlayRecord& p = plays[0];
        EXPECT_TRUE(p.found) << c.name;
        EXPECT_EQ(p.kind, ov::SoundKind::Effect) << c.name;
        EXPECT_EQ(p.file, c.file) << c.name;
        EXPECT_FALSE(p.loop) << c.name;
        EXPECT_EQ(p.pitch, 1.0f) << c.name;
        EXPECT_EQ(p.pan, 0.0f) << c.name;
        // Played below full gain: every file peaks near full scale, so the mix leaves the headroom.
        EXPECT_EQ(p.gain, SoundManager::effectGain(c.file)) << c.name;
        EXPECT_GT(p.gain, 0.1f) << c.name;
        EXPECT_LT(p.gain, 0.5f) << c.name;
        EXPECT_FALSE(audio.recorder().isBackgroundMusicPlaying()) << c.name;
    }
}

// Loudness balance: each cue's gain brings its loudest 400 ms (the asset generator's figure) to within 1 dB of
// -21 dBFS, and the music sits 6 dB under the effects. A cue made louder or quieter must come with its gain.
TEST_F(SoundCues, EffectsAreEvenlyLoudAndTheMusicSitsUnderThem) {
    struct Loudness {
        const char* file;
        double loudest400ms;  // dBFS, as tools/assets/generate.sh reports it
    };
    const Loudness files[] = {
        {"audio/bomb.ogg", -12.04},      {"audio/bubble_fire.ogg", -12.00},  {"audio/bubblehit_music.ogg", -12.09},
        {"audio/candy.mp3", -12.20},     {"audio/changebubble.mp3", -11.57}, {"audio/clickless.mp3", -11.52},
        {"audio/combo.mp3", -9.51},      {"audio/failed_music.mp3", -11.04}, {"audio/fire.mp3", -11.75},
        {"audio/getcoin.mp3", -9.83},    {"audio/lighting.mp3", -14.19},     {"audio/menu_click.wav", -11.42},
        {"audio/outcoin.mp3", -10.23},   {"audio/props.mp3", -11.58},        {"audio/shoot.ogg", -11.66},
        {"audio/star_1.mp3", -11.76},    {"audio/star_2.mp3", -12.06},       {"audio/star_3.mp3", -12.00},
        {"audio/win_music.mp3", -10.82},
    };
    for (const Loudness& f : files)
        EXPECT_NEAR(f.loudest400ms + 20 * std::log10(SoundManager::effectGain(f.file)), -21.0, 1.0) << f.file;
    // The pops of a burst come many at a time: they sit 4 dB lower.
    EXPECT_NEAR(-12.49 + 20 * std::log10(SoundManager::effectGain("audio/eliminate.ogg")), -25.0, 1.0);
    EXPECT_NEAR(-13.68 + 20 * std::log10(SoundManager::musicVolume()), -27.0, 1.0);

    SoundManager::playBackGroundMusicNormal();
    EXPECT_FLOAT_EQ(audio.recorder().getBackgroundMusicVolume(), SoundManager::musicVolume());
}

// The same file started twice in one frame would only add to itself: it is heard once. The pops of a burst
// (one every 0.02 s) are heard one frame in three. Every play still counts as played.
TEST_F(SoundCues, RepeatsInOneFrameAndDensePopsAreThinned) {
    ov::Harness h;
    for (int i = 0; i < 5; ++i) SoundManager::playGetCandy();
    SoundManager::playShoot();  // another file in the same frame is not held back
    EXPECT_EQ(audio.recorder().effectFiles(), (std::vector<std::string>{"audio/candy.mp3", "audio/shoot.ogg"}));
    h.stepFrames(1);
    SoundManager::playGetCandy();
    EXPECT_EQ(audio.recorder().effectFiles().size(), 3u);

    audio.recorder().clear();
    for (int frame = 0; frame < 9; ++frame) {
        SoundManager::playEliminate();
        h.stepFrames(1);
    }
    EXPECT_EQ(audio.recorder().effectFiles().size(), 3u);
    EXPECT_EQ(std::count(SoundManager::playedCues().begin(), SoundManager::playedCues().end(), "eliminate"), 9);
}

// With no sound device the game's cues are noted for the whole session: only the latest stay.
TEST_F(SoundCues, NotedCuesStayBoundedOverALongSession) {
    ov::Harness h;
    SoundManager::playedCues().clear();
    const std::size_t kept = ov::SilentAudio::kRecordsKept;
    for (std::size_t i = 0; i < 3 * kept; ++i) {
        SoundManager::playShoot();
        SoundManager::playGetCandy();
        h.stepFrames(1);
    }
    SoundManager::playBubbleHit();
    const std::vector<std::string>& cues = SoundManager::playedCues();
    ASSERT_GE(cues.size(), kept);
    EXPECT_LT(cues.size(), 2 * kept);
    EXPECT_EQ(cues.back(), "bubble_hit");
    EXPECT_EQ(cues[cues.size() - 2], "get_candy");
    EXPECT_EQ(cues[cues.size() - 3], "shoot");
}

TEST_F(SoundCues, SoundOffSilencesEveryEffectButNotTheMusic) {
    setSwitches(false, true);
    for (const Cue& c : kEffectCues) c.play();
    EXPECT_TRUE(audio.recorder().plays().empty());

    // The music has its own switch.
    SoundManager::playBackGroundMusicNormal();
    ASSERT_EQ(audio.recorder().plays().size(), 1u);
    EXPECT_EQ(audio.recorder().plays()[0].kind, ov::SoundKind::Music);
}

TEST_F(SoundCues, MusicOffStartsNoMusicWhileEffectsPlay) {
    setSwitches(true, false);
    SoundManager::playBackGroundMusicNormal();
    EXPECT_FALSE(audio.recorder().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.recorder().plays().empty());
    // The result screen's win and failure sounds are effects: the music switch does not hold them back.
    SoundManager::playGameSuccess();
    SoundManager::playFailed();
    SoundManager::playClick();
    EXPECT_EQ(audio.recorder().effectFiles(),
              (std::vector<std::string>{"audio/win_music.mp3", "audio/failed_music.mp3", "audio/menu_click.wav"}));
}

TEST_F(SoundCues, TheSoundSwitchIsReadAtEachPlay) {
    SoundManager::playClick();
    store()->setSound(false);
    SoundManager::playClick();
    SoundManager::playShoot();
    store()->setSound(true);
    SoundManager::playShoot();
    EXPECT_EQ(audio.recorder().effectFiles(), (std::vector<std::string>{"audio/menu_click.wav", "audio/shoot.ogg"}));
}

TEST_F(SoundCues, StarsOutsideZeroToTwoPlayNothing) {
    for (int index : {-1, 3, 100, -2147483647 - 1}) SoundManager::playStar(index);
    EXPECT_TRUE(audio.recorder().plays().empty());
}

TEST_F(SoundCues, MusicSwitchPairsStopAndStartTheMusic) {
    SoundManager::playBackGroundMusicNormal();
    ASSERT_TRUE(audio.recorder().isBackgroundMusicPlaying());
    EXPECT_EQ(audio.recorder().musicFile(), "audio/background_music.mp3");
    EXPECT_TRUE(audio.recorder().plays().back().loop);

    // Switching off: store it, then stop at once.
    store()->setMusic(false);
    SoundManager::stopBackgroundMusic();
    EXPECT_FALSE(audio.recorder().isBackgroundMusicPlaying());
    SoundManager::playBackGroundMusicNormal();  // a screen built meanwhile keeps quiet
    EXPECT_FALSE(audio.recorder().isBackgroundMusicPlaying());

    // Switching on: store it, then start again.
    store()->setMusic(true);
    SoundManager::playBackGroundMusicNormal();
    EXPECT_TRUE(audio.recorder().isBackgroundMusicPlaying());

    // The result screen stops the music whatever the switch says.
    SoundManager::stopBackgroundMusic();
    EXPECT_FALSE(audio.recorder().isBackgroundMusicPlaying());
}

TEST_F(SoundCues, SwitchesComeFromTheSavedProgress) {
    setSwitches(false, false);
    store()->saveData();
    DataManager::resetForTests();  // as after a restart
    SoundManager::playClick();
    SoundManager::playBackGroundMusicNormal();
    EXPECT_TRUE(audio.recorder().plays().empty());
}

}  // namespace
