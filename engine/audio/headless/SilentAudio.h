// SPDX-License-Identifier: MIT
#pragma once
// The silent audio backend for headless runs and tests: plays nothing and records the latest requests.

#include "audio/Audio.h"

#include <set>
#include <string>
#include <vector>

namespace ov {

/// Whether a request was for an effect or for the background music.
enum class SoundKind { Effect, Music };

/// One play request as a player would have heard it.
struct PlayRecord {
    SoundKind kind = SoundKind::Effect;
    std::string file;  // the name as the game gave it
    std::string path;  // what FileUtils resolved it to
    bool found = false;
    bool loop = false;
    float gain = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    unsigned id = 0;  // effect id (0 for music)
};

/// One preload request.
struct PreloadRecord {
    SoundKind kind = SoundKind::Effect;
    std::string file;
};

class SilentAudio : public AudioBackend {
public:
    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override { effectsVolume_ = clampUnit(volume); }
    float getEffectsVolume() const override { return effectsVolume_; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic(bool release) override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void setBackgroundMusicVolume(float volume) override { musicVolume_ = clampUnit(volume); }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void pauseAll() override { paused_ = true; }
    void resumeAll() override { paused_ = false; }
    bool isPaused() const override { return paused_; }

    /// At least the last kRecordsKept requests of each kind are kept; older ones are let go, so a long run with
    /// no sound device (the silent backend then plays for the game) does not grow without end.
    static constexpr std::size_t kRecordsKept = 1000;
    /// Every play request since the last clear (the latest kRecordsKept at least), in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    /// Every preload request since the last clear (the latest kRecordsKept at least), in order.
    const std::vector<PreloadRecord>& preloads() const { return preloads_; }
    /// Names of the played effects, in order (a shorthand for tests).
    std::vector<std::string> effectFiles() const;
    /// Looping effects started and not stopped yet.
    size_t activeLoopCount() const { return activeLoops_.size(); }
    /// The music file last started (empty when none).
    const std::string& musicFile() const { return musicFile_; }
    /// Forgets the records and stops everything; volumes stay.
    void clear();

private:
    PlayRecord makeRecord(SoundKind kind, const std::string& file);

    std::vector<PlayRecord> plays_;
    std::vector<PreloadRecord> preloads_;
    std::set<unsigned> activeLoops_;
    std::set<std::string> reportedMissing_;  // one log line per missing file
    bool paused_ = false;
    std::string musicFile_;
    bool musicPlaying_ = false;
    unsigned nextId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace ov
