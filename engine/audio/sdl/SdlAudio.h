// SPDX-License-Identifier: MIT
#pragma once
// The SDL_mixer audio backend: effects as chunks on mixer channels, background music as a music stream.

#include "audio/Audio.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ov {

class SdlAudio : public AudioBackend {
public:
    /// Opens the audio device; nullptr (after one log line) when there is none. Safe off the main thread
    /// once SDL's hints and event queue are set up.
    static std::unique_ptr<SdlAudio> open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool release) override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void pauseAll() override;
    void resumeAll() override;
    bool isPaused() const override { return paused_; }

private:
    SdlAudio() = default;
    Mix_Chunk* chunkFor(const std::string& file);
    Mix_Music* musicFor(const std::string& file);

    // Keyed by the name as given; a failed load is kept as nullptr so it is reported once.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    // Which effect id owns each channel, so a stale id never stops a newer sound on a reused channel.
    std::vector<unsigned> channelOwner_;
    std::vector<float> channelGain_;
    unsigned nextId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool subsystemStarted_ = false;
    bool paused_ = false;
};

}  // namespace ov
