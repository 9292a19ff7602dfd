// SPDX-License-Identifier: MIT
#include "input/sdl/SdlGamepad.h"

#include "core/Log.h"

namespace ov {

// Connects SDL's controller events to the GamepadKeys it was given. start opens the pads already
// present, then handle opens and closes pads as they come and go and forwards buttons and stick
// moves. Pads are keyed by SDL instance id, and they share one GamepadKeys and one stored stick
// position. stop undoes start and does nothing when not started, so the destructor can call it in
// either state.
SdlGamepad::~SdlGamepad() { stop(); }

bool SdlGamepad::start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logLine("Gamepad: cannot start the game controller system: %s", SDL_GetError());
        return false;
    }
    started_ = true;
    // Pads present at start also arrive as "added" events; opening them twice is harmless (see open).
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) open(i);
    return true;
}

void SdlGamepad::stop() {
    if (!started_) return;
    // Held keys are released first, while the game can still receive them; after this no button-up
    // event would come to do it.
    keys_.releaseAll();
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepad::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as pads come and go, while the instance id stays with the pad until
    // it is unplugged, so the map uses the id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A pad reported both by the start loop and by its added event is opened once.
    if (id < 0 || pads_.count(id)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        logLine("Gamepad: cannot open \"%s\": %s", SDL_GameControllerNameForIndex(deviceIndex), SDL_GetError());
        return;
    }
    pads_[id] = pad;
    logLine("Gamepad: \"%s\" connected", SDL_GameControllerName(pad));
}

PadButton SdlGamepad::buttonFromSdl(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
    }
}

bool SdlGamepad::handle(const SDL_Event& e) {
    switch (e.type) {
    // For an added event SDL puts a device index in which; for a removed event it is the instance
    // id that keys pads_.
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it == pads_.end()) return true;
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        // Whatever the pad held is let go: a direction must not stay pressed after the cable is pulled.
        keys_.releaseAll();
        x_ = y_ = 0;
        logLine("Gamepad: disconnected");
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const PadButton b = buttonFromSdl(e.cbutton.button);
        if (b != PadButton::Count) keys_.button(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // Scales the 16-bit axis to about -1 to 1; a value of 16384 gives just over 0.5.
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            x_ = v;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            y_ = -v;  // SDL's y grows downward
        else
            return true;
        // SDL reports one axis per event, so the other one comes from the stored position.
        keys_.stick(x_, y_);
        return true;
    }
    default: return false;
    }
}

}  // namespace ov
