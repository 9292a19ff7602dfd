// SPDX-License-Identifier: MIT
#pragma once
// Gamepad to keys: a pad's buttons and left stick become the game's keys, so every screen that takes the
// keyboard takes the pad. Held directions repeat at a fixed rate of game steps. No device code: the SDL
// backend (input/sdl/SdlGamepad) and the QA script feed it.

#include "input/Events.h"

#include <array>
#include <functional>
#include <string>

namespace ov {

/// The pad's controls the game reads, named as SDL's game controller layout names them.
enum class PadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

class GamepadKeys {
public:
    /// Receives each key press (`pressed` true, also for every repeat) and release.
    using Send = std::function<void(KeyCode code, bool pressed)>;

    /// Keys go to `send` (normally the director's handleKey).
    explicit GamepadKeys(Send send);

    /// The key a button stands for: A Return (fire, open), B Back, X Tab (swap), Start Menu (pause), Back (the
    /// pad's select) Back, the d-pad the arrows; Y none.
    static KeyCode keyFor(PadButton button);
    /// The button of a QA name ("a", "b", "x", "y", "start", "back", "up", "down", "left", "right"); false if none.
    static bool buttonFromName(const std::string& name, PadButton& out);
    /// Every button name, for usage texts.
    static std::string buttonNames();

    /// A button went down or up.
    void button(PadButton button, bool down);
    /// The left stick at (x, y), each -1 to 1, y up. Past half way it holds that direction like the d-pad.
    void stick(float x, float y);
    /// Once a game step: a direction held long enough repeats.
    void step();
    /// Everything up (the pad was unplugged): a release for each key held.
    void releaseAll();

    /// Steps a direction is held before it repeats (0.3 s).
    static constexpr int kRepeatDelay = 18;
    /// Steps between repeats (20 a second).
    static constexpr int kRepeatEvery = 3;

private:
    enum Direction { Up, Down, Left, Right, Directions };
    void updateDirection(int d);

    Send send_;
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons_{};
    std::array<bool, Directions> stickHolds_{};
    std::array<bool, Directions> held_{};    // the direction's key is down (from the d-pad or the stick)
    std::array<int, Directions> heldFor_{};  // steps it has been down
};

}  // namespace ov
