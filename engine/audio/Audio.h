// SPDX-License-Identifier: MIT
#pragma once
// Audio: the player interface (effects and background music) and the process-wide access point to the installed backend.

#include <memory>
#include <string>

namespace ov {

/// The sound player a backend provides. Names are resolved through FileUtils; gains and volumes are 0..1, pan −1..1.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Loads an effect ahead of its first play; a missing or undecodable file logs one line.
    virtual void preloadEffect(const std::string& file) = 0;
    /// Plays an effect once (or looping until stopped); returns its id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                                float gain = 1.0f) = 0;
    /// Stops one effect by id; an id that already ended is ignored.
    virtual void stopEffect(unsigned id) = 0;
    /// Stops every effect.
    virtual void stopAllEffects() = 0;
    /// Sets the volume that scales every effect's gain.
    virtual void setEffectsVolume(float volume) = 0;
    /// The effects volume.
    virtual float getEffectsVolume() const = 0;

    /// Loads background music ahead of its first play.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    /// Starts background music, replacing what plays; looping by default.
    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    /// Stops the background music; the loaded data stays unless `release`.
    virtual void stopBackgroundMusic(bool release = false) = 0;
    /// True while background music plays.
    virtual bool isBackgroundMusicPlaying() const = 0;
    /// Sets the background music volume.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// The background music volume.
    virtual float getBackgroundMusicVolume() const = 0;

    /// Holds every sound where it is (the app went to the background); effects and music go on at resumeAll.
    virtual void pauseAll() = 0;
    /// Lets the sounds held by pauseAll go on; nothing when none is held.
    virtual void resumeAll() = 0;
    /// True between pauseAll and resumeAll.
    virtual bool isPaused() const = 0;
};

class SilentAudio;

/// The process's audio player: forwards to the installed backend, the silent recorder until one is installed.
class Audio {
public:
    /// The process-wide player.
    static Audio& instance();

    /// Installs a backend (nullptr puts a fresh silent recorder back); returns the previous one.
    std::unique_ptr<AudioBackend> setBackend(std::unique_ptr<AudioBackend> backend);
    /// The installed backend.
    AudioBackend& backend() { return *backend_; }
    /// The installed backend when it is the silent recorder (tests read what was played), else nullptr.
    SilentAudio* recorder();

    /// Loads an effect ahead of its first play.
    void preloadEffect(const std::string& file) { backend_->preloadEffect(file); }
    /// Plays an effect; returns its id.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return backend_->playEffect(file, loop, pitch, pan, gain);
    }
    /// Stops one effect.
    void stopEffect(unsigned id) { backend_->stopEffect(id); }
    /// Stops every effect.
    void stopAllEffects() { backend_->stopAllEffects(); }
    /// Effects volume, 0..1.
    void setEffectsVolume(float v) { backend_->setEffectsVolume(v); }
    /// The effects volume.
    float getEffectsVolume() const { return backend_->getEffectsVolume(); }
    /// Loads background music ahead of its first play.
    void preloadBackgroundMusic(const std::string& file) { backend_->preloadBackgroundMusic(file); }
    /// Starts background music.
    void playBackgroundMusic(const std::string& file, bool loop = true) { backend_->playBackgroundMusic(file, loop); }
    /// Stops background music.
    void stopBackgroundMusic(bool release = false) { backend_->stopBackgroundMusic(release); }
    /// True while background music plays.
    bool isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }
    /// Background music volume, 0..1.
    void setBackgroundMusicVolume(float v) { backend_->setBackgroundMusicVolume(v); }
    /// The background music volume.
    float getBackgroundMusicVolume() const { return backend_->getBackgroundMusicVolume(); }
    /// Holds every sound where it is.
    void pauseAll() { backend_->pauseAll(); }
    /// Lets held sounds go on.
    void resumeAll() { backend_->resumeAll(); }
    /// True while sounds are held.
    bool isPaused() const { return backend_->isPaused(); }

private:
    Audio();
    ~Audio();
    std::unique_ptr<AudioBackend> backend_;
};

/// Clamps a gain or volume into 0..1 (NaN counts as 0).
inline float clampUnit(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
/// Clamps a pan into −1..1 (NaN counts as centre).
inline float clampPan(float v) { return v > -1.0f ? (v < 1.0f ? v : 1.0f) : (v <= -1.0f ? -1.0f : 0.0f); }

}  // namespace ov
