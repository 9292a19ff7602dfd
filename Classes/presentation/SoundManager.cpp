// SPDX-License-Identifier: MIT
#include "presentation/SoundManager.h"
#include "base/GameWide.h"

#include "persistence/DataManager.h"

#include "audio/Audio.h"
#include "audio/headless/SilentAudio.h"
#include "scene/Director.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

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

// ---- The mix
// Every cue file is levelled to a -1 dBFS peak, and so is the music: at full gain a few cues over the music sum
// past full scale and clip. Each cue is played at the gain that brings its loudest 400 ms (as the asset
// generator reports it) to -21 dBFS, the music's to -27 dBFS: the effects sit 6 dB over the music, evenly
// loud among themselves, and the densest moments (a cluster's ripple of pops with a bomb or a fire, the
// bonus shots, the win jingle) keep their headroom. docs/sound-mix.md has the figures and how they are measured.
struct Mix {
    float gain;
    // Frames before the same file may start again. 1: a repeat in the same frame would add to itself sample
    // for sample (twice as loud, never fuller: five candies landing together) and is heard once. The pops of a
    // burst come one every 0.02 s; one in three is heard, which keeps the ripple and caps the pile-up.
    uint64_t spacing = 1;
};

const std::unordered_map<std::string, Mix>& mixTable() {
    static const std::unordered_map<std::string, Mix> table = {
        {kBomb, {0.356f}},         {kBubbleFire, {0.355f}}, {kBubbleHit, {0.359f}}, {kCandy, {0.363f}},
        {kChangeBubble, {0.338f}}, {kClickLess, {0.336f}},  {kCombo, {0.266f}},     {kEliminate, {0.237f, 3}},
        {kFailed, {0.318f}},       {kFire, {0.345f}},       {kGetCoin, {0.276f}},   {kLighting, {0.457f}},
        {kClick, {0.332f}},        {kOutCoin, {0.289f}},    {kProps, {0.338f}},     {kShoot, {0.341f}},
        {kStars[0], {0.345f}},     {kStars[1], {0.357f}},   {kStars[2], {0.355f}},  {kWin, {0.310f}},
    };
    return table;
}

constexpr float kMusicVolume = 0.216f;
constexpr float kEffectGainDefault = 0.35f;  // a file the table does not know

void note(const char* cue) {
    if (!ov::Audio::instance().recorder()) return;
    // Bounded as the silent backend's own records: with no sound device a long session keeps only the latest.
    std::vector<std::string>& cues = SoundManager::playedCues();
    if (cues.size() >= 2 * ov::SilentAudio::kRecordsKept)
        cues.erase(cues.begin(), cues.end() - static_cast<std::ptrdiff_t>(ov::SilentAudio::kRecordsKept));
    cues.emplace_back(cue);
}

// The frame each effect file last started in.
std::unordered_map<std::string, uint64_t>& lastStarts() { return gameWide().effectStarts; }

// True when `file` may start now (and marks it started); false while its spacing since the last start runs.
bool mayStart(const std::string& file, uint64_t spacing) {
    std::unordered_map<std::string, uint64_t>& lastFrame = lastStarts();
    const uint64_t frame = ov::Director::instance().getFrameCount();
    auto [it, fresh] = lastFrame.try_emplace(file, frame);
    if (fresh) return true;
    if (frame >= it->second && frame - it->second < spacing) return false;
    it->second = frame;
    return true;
}

// Every effect cue: the sound switch is asked at each play, so switching it off silences the next cue at once.
// A start held back by the spacing still counts as played.
void effect(const char* cue, const char* file) {
    if (!DataManager::getInstance()->getSound()) return;
    const auto found = mixTable().find(file);
    const Mix mix = found != mixTable().end() ? found->second : Mix{kEffectGainDefault};
    if (mayStart(file, mix.spacing)) ov::Audio::instance().playEffect(file, false, 1.0f, 0.0f, mix.gain);
    note(cue);
}

}  // namespace

float SoundManager::effectGain(const std::string& file) {
    const auto found = mixTable().find(file);
    return found != mixTable().end() ? found->second.gain : kEffectGainDefault;
}

float SoundManager::musicVolume() { return kMusicVolume; }

void SoundManager::forgetRecentStarts() { lastStarts().clear(); }

bool& SoundManager::hasPreLoad = gameWide().soundsPreloaded;
const char* const SoundManager::kBackgroundMusic = "audio/background_music.mp3";

const std::vector<std::string>& SoundManager::effectFiles() {
    static const std::vector<std::string> files = {
        kBomb,    kBubbleFire, kBubbleHit, kCandy,   kChangeBubble, kClickLess, kCombo,    kEliminate, kFailed,   kFire,
        kGetCoin, kLighting,   kClick,     kOutCoin, kProps,        kShoot,     kStars[0], kStars[1],  kStars[2], kWin,
    };
    return files;
}

std::vector<std::string>& SoundManager::playedCues() { return gameWide().playedCues; }

void SoundManager::playBackGroundMusicNormal() {
    if (!DataManager::getInstance()->getMusic()) return;
    ov::Audio::instance().setBackgroundMusicVolume(kMusicVolume);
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
