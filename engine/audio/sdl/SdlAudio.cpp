// SPDX-License-Identifier: MIT
#include "audio/sdl/SdlAudio.h"

#include "core/Log.h"
#include "files/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cmath>

namespace ov {
namespace {
constexpr int kChannels = 32;

int mixVolume(float unit) { return static_cast<int>(std::lround(clampUnit(unit) * MIX_MAX_VOLUME)); }

#ifdef __EMSCRIPTEN__
void silenceAlsaLibrary() {}  // the browser's Web Audio has no ALSA, and the browser build loads no libraries
#else
// The ALSA library prints its own lines for a machine without a sound card; our one line says it instead.
// It is reached through the copy SDL already loaded, so the engine does not link it.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsaLibrary() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&quietAlsa);
    dlclose(alsa);
}
#endif
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    bool started = false;
    silenceAlsaLibrary();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine("Audio: no audio device (%s); sound is off", SDL_GetError());
            return nullptr;
        }
        started = true;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // wav needs no decoder; a missing one shows as a failed load
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("Audio: cannot open the audio device (%s); sound is off", Mix_GetError());
        Mix_Quit();
        // SDL's audio subsystem stays up until SDL_Quit: shutting it here waits for its device-watch
        // thread (up to a tenth of a second), which would hold up the first frame.
        (void)started;
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    audio->subsystemStarted_ = started;
    int channels = Mix_AllocateChannels(kChannels);
    audio->channelOwner_.assign(static_cast<size_t>(channels), 0);
    audio->channelGain_.assign(static_cast<size_t>(channels), 1.0f);
    return audio;
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    for (auto& [name, music] : music_)
        if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file) {
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathFor(file);
    Mix_Chunk* chunk = file.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (!chunk) logLine("Audio: cannot load sound \"%s\" (%s), playing silence", file.c_str(), Mix_GetError());
    chunks_.emplace(file, chunk);
    return chunk;
}

Mix_Music* SdlAudio::musicFor(const std::string& file) {
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    std::string path = FileUtils::instance().fullPathFor(file);
    Mix_Music* music = file.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (!music) logLine("Audio: cannot load music \"%s\" (%s), playing silence", file.c_str(), Mix_GetError());
    music_.emplace(file, music);
    return music;
}

void SdlAudio::preloadEffect(const std::string& file) { chunkFor(file); }

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    // The mixer has no pitch control; the game only ever plays at pitch 1.
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) return 0;  // every channel busy
    unsigned id = ++nextId_;
    if (id == 0) id = nextId_ = 1;
    channelOwner_[static_cast<size_t>(channel)] = id;
    channelGain_[static_cast<size_t>(channel)] = clampUnit(gain);
    Mix_Volume(channel, mixVolume(clampUnit(gain) * effectsVolume_));
    float p = clampPan(pan);
    auto left = static_cast<Uint8>(std::lround(255.0f * (p > 0 ? 1.0f - p : 1.0f)));
    auto right = static_cast<Uint8>(std::lround(255.0f * (p < 0 ? 1.0f + p : 1.0f)));
    Mix_SetPanning(channel, left, right);
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    if (id == 0) return;
    for (size_t c = 0; c < channelOwner_.size(); ++c) {
        if (channelOwner_[c] != id) continue;
        channelOwner_[c] = 0;
        if (Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
        return;
    }
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudio::pauseAll() {
    if (paused_) return;
    paused_ = true;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void SdlAudio::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampUnit(volume);
    for (size_t c = 0; c < channelGain_.size(); ++c)
        Mix_Volume(static_cast<int>(c), mixVolume(channelGain_[c] * effectsVolume_));
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) { musicFor(file); }

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* music = musicFor(file);
    if (!music) {
        Mix_HaltMusic();
        return;
    }
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
        logLine("Audio: cannot play music \"%s\" (%s)", file.c_str(), Mix_GetError());
}

void SdlAudio::stopBackgroundMusic(bool release) {
    Mix_HaltMusic();
    if (!release) return;
    for (auto& [name, music] : music_)
        if (music) Mix_FreeMusic(music);
    music_.clear();
}

bool SdlAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0; }

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampUnit(volume);
    Mix_VolumeMusic(mixVolume(musicVolume_));
}

}  // namespace ov
