// SPDX-License-Identifier: MIT
#include "SoundManager.h"

#include "DataManager.h"

#include "audio/Audio.h"

namespace {

constexpr const char* kBomb = "audio/bomb.ogg";
constexpr const char* kBubbleFire = "audio/bubble_fire.ogg";
constexpr const char* kBubbleHit = "audio/bubblehit_music.ogg";
constexpr const char* kCandy = "audio/candy.mp3";
constexpr const char* kChangeBubble = "audio/changebubble.mp3";
constexpr const char* kClickLess = "audio/clickless.mp3";
constexpr const char* kCombo = "audio/combo.mp3";
constexpr const char* kEliminate = "audio/eliminate.ogg";
constexpr const char* kFailed = "audio/failed_music.mp3";
constexpr const char* kFire = "audio/fire.mp3";
constexpr const char* kGetCoin = "audio/getcoin.mp3";
constexpr const char* kLighting = "audio/lighting.mp3";
constexpr const char* kClick = "audio/menu_click.wav";
constexpr const char* kOutCoin = "audio/outcoin.mp3";
constexpr const char* kProps = "audio/props.mp3";
constexpr const char* kShoot = "audio/shoot.ogg";
constexpr const char* kStars[3] = {"audio/star_1.mp3", "audio/star_2.mp3", "audio/star_3.mp3"};
constexpr const char* kWin = "audio/win_music.mp3";

void note(const char* cue) {
    if (ov::Audio::instance().recorder()) SoundManager::playedCues().emplace_back(cue);
}

// Every effect cue: the sound switch is asked at each play, so switching it off silences the next cue at once.
void effect(const char* cue, const char* file) {
    if (!DataManager::getInstance()->getSound()) return;
    ov::Audio::instance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
    note(cue);
}

}  // namespace

bool SoundManager::hasPreLoad = false;
const char* const SoundManager::kBackgroundMusic = "audio/background_music.mp3";

const std::vector<std::string>& SoundManager::effectFiles() {
    static const std::vector<std::string> files = {
        kBomb,      kBubbleFire, kBubbleHit, kCandy,    kChangeBubble, kClickLess, kCombo,
        kEliminate, kFailed,     kFire,      kGetCoin,  kLighting,     kClick,     kOutCoin,
        kProps,     kShoot,      kStars[0],  kStars[1], kStars[2],     kWin,
    };
    return files;
}

std::vector<std::string>& SoundManager::playedCues() {
    static std::vector<std::string> cues;
    return cues;
}

void SoundManager::playBackGroundMusicNormal() {
    if (!DataManager::getInstance()->getMusic()) return;
    ov::Audio::instance().playBackgroundMusic(kBackgroundMusic, true);
    note("music_normal");
}

void SoundManager::stopBackgroundMusic() {
    ov::Audio::instance().stopBackgroundMusic(false);
    note("music_stop");
}

void SoundManager::playBomb() { effect("bomb", kBomb); }
void SoundManager::playBubbleFire() { effect("bubble_fire", kBubbleFire); }
void SoundManager::playBubbleHit() { effect("bubble_hit", kBubbleHit); }
void SoundManager::playGetCandy() { effect("get_candy", kCandy); }
void SoundManager::playChangeBubble() { effect("change_bubble", kChangeBubble); }
void SoundManager::playClickLess() { effect("click_less", kClickLess); }
void SoundManager::playCombo() { effect("combo", kCombo); }
void SoundManager::playEliminate() { effect("eliminate", kEliminate); }
void SoundManager::playFailed() { effect("failed", kFailed); }
void SoundManager::playFire() { effect("fire", kFire); }
void SoundManager::playGetCoin() { effect("get_coin", kGetCoin); }
void SoundManager::playLighting() { effect("lighting", kLighting); }
void SoundManager::playClick() { effect("click", kClick); }
void SoundManager::playOutCoin() { effect("out_coin", kOutCoin); }
void SoundManager::playProps() { effect("props", kProps); }
void SoundManager::playShoot() { effect("shoot", kShoot); }
void SoundManager::playGameSuccess() { effect("game_success", kWin); }

void SoundManager::playStar(int index) {
    static const char* const cues[3] = {"star_1", "star_2", "star_3"};
    if (index < 0 || index > 2) return;
    effect(cues[index], kStars[index]);
}

void SoundManager::preLoad() {
    if (hasPreLoad) return;
    ov::Audio& audio = ov::Audio::instance();
    for (const std::string& file : effectFiles()) audio.preloadEffect(file);
    audio.preloadBackgroundMusic(kBackgroundMusic);
    hasPreLoad = true;
}
