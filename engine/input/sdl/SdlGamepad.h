// SPDX-License-Identifier: MIT
#pragma once
// The SDL game controller backend: opens pads as they are plugged in (and those present at start), closes them
// when they go, and passes their buttons and left stick to a GamepadKeys.

#include "input/GamepadKeys.h"

#include <SDL.h>

#include <map>

namespace ov {

class SdlGamepad {
public:
    /// Pads feed `keys`, which must outlive this.
    explicit SdlGamepad(GamepadKeys& keys) : keys_(keys) {}
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    /// Starts SDL's game controller subsystem; false (and one log line) when it cannot start.
    bool start();
    /// Handles a pad event (plugged in, unplugged, a button, an axis); true when `event` was one.
    bool handle(const SDL_Event& event);
    /// How many pads are open.
    size_t openCount() const { return pads_.size(); }
    /// Closes every pad and stops the subsystem.
    void stop();

    /// The button of an SDL controller button; PadButton::Count for those the game does not use.
    static PadButton buttonFromSdl(int sdlButton);

private:
    void open(int deviceIndex);

    GamepadKeys& keys_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    float x_ = 0, y_ = 0;  // the last left-stick position of any pad
    bool started_ = false;
};

}  // namespace ov
