// SPDX-License-Identifier: MIT
#include "audio/Audio.h"

#include "audio/headless/SilentAudio.h"

namespace ov {

// Holds the process's one audio player, created on first use with a silent backend so that calls
// can be forwarded before another is installed.
Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

Audio::Audio() : backend_(std::make_unique<SilentAudio>()) {}
Audio::~Audio() = default;

std::unique_ptr<AudioBackend> Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudio>();
    // After the swap the parameter holds the old backend, which passes to the caller.
    std::swap(backend, backend_);
    return backend;
}

SilentAudio* Audio::recorder() { return dynamic_cast<SilentAudio*>(backend_.get()); }

}  // namespace ov
