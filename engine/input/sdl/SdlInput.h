// SPDX-License-Identifier: MIT
#pragma once
// Desktop input translation: SDL keys to engine key codes, mouse and fingers to the one touch the game sees.

#include "core/Types.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"

#include <SDL.h>

#include <optional>

namespace ov {

/// The engine key for an SDL key: Escape and Android back give Back, Return and keypad Enter give Return.
KeyCode keyCodeFromSdl(SDL_Keycode key);

/// One touch step in drawing-surface pixels (y down), ready for the renderer's pixelToDesign.
struct PixelTouch {
    TouchPhase phase = TouchPhase::Began;
    Vec2 pixel;
};

/// Turns the mouse's left button and the first finger down into one touch; a second pointer is ignored
/// until the first lifts, and touch-emulated mouse events are dropped so a finger never counts twice.
class TouchTranslator {
public:
    /// The touch step for `event`, if it makes one. `window` is the window's size in points,
    /// `output` the drawing surface in pixels (they differ on high-DPI screens).
    std::optional<PixelTouch> translate(const SDL_Event& event, Size window, Size output);
    /// True while a pointer is down.
    bool isDown() const { return source_ != Source::None; }
    /// Ends a touch in progress (focus lost, window hidden): a Cancelled step when one was down.
    std::optional<PixelTouch> cancel();

private:
    enum class Source { None, Mouse, Finger };
    Source source_ = Source::None;
    SDL_TouchID touchDevice_ = 0;
    SDL_FingerID finger_ = 0;
    Vec2 last_;
};

}  // namespace ov
