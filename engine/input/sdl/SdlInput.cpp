// SPDX-License-Identifier: MIT
#include "input/sdl/SdlInput.h"

namespace ov {

// Translates SDL keys to engine keys, and mouse and finger events to a single touch in
// drawing-surface pixels. TouchTranslator remembers which pointer owns the touch: a press takes
// ownership when nobody has it, later events count only if they come from that owner, and its
// release or cancel frees it. Events that do not belong to the current touch give nullopt.
KeyCode keyCodeFromSdl(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::Shift;
    case SDLK_s: return KeyCode::S;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_UNKNOWN: return KeyCode::None;
    default: return KeyCode::Other;
    }
}

namespace {
// Mouse positions come in window points: with a window 800 wide and an output 1600 wide, x = 100
// becomes 200. A zero window size leaves the coordinate unscaled instead of dividing by zero.
Vec2 windowToPixels(float x, float y, Size window, Size output) {
    float sx = window.width > 0 ? output.width / window.width : 1.0f;
    float sy = window.height > 0 ? output.height / window.height : 1.0f;
    return {x * sx, y * sy};
}
}  // namespace

std::optional<PixelTouch> TouchTranslator::translate(const SDL_Event& e, Size window, Size output) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::None) break;
        source_ = Source::Mouse;
        last_ = windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, output);
        return PixelTouch{TouchPhase::Began, last_};
    case SDL_MOUSEMOTION:
        // Motion without an owned press is mere hovering and makes no step.
        if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
        last_ = windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window, output);
        return PixelTouch{TouchPhase::Moved, last_};
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || source_ != Source::Mouse)
            break;
        // Ownership ends with the release, so the next press of mouse or finger can begin a new
        // touch.
        source_ = Source::None;
        last_ = windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, output);
        return PixelTouch{TouchPhase::Ended, last_};
    case SDL_FINGERDOWN:
        if (source_ != Source::None) break;
        source_ = Source::Finger;
        // A finger id is matched together with its device, so the same id on another touch screen
        // is not taken for this finger.
        touchDevice_ = e.tfinger.touchId;
        finger_ = e.tfinger.fingerId;
        // SDL gives finger positions as 0 to 1 of the window, so they scale by the output alone:
        // 0.5 on a 1600 pixel width is 800.
        last_ = {e.tfinger.x * output.width, e.tfinger.y * output.height};
        return PixelTouch{TouchPhase::Began, last_};
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (source_ != Source::Finger || e.tfinger.touchId != touchDevice_ || e.tfinger.fingerId != finger_) break;
        last_ = {e.tfinger.x * output.width, e.tfinger.y * output.height};
        bool up = e.type == SDL_FINGERUP;
        if (up) source_ = Source::None;
        return PixelTouch{up ? TouchPhase::Ended : TouchPhase::Moved, last_};
    }
    default: break;
    }
    return std::nullopt;
}

// Reports the last known position, since no event supplies one. The pointer's later motion or
// release is then ignored because nothing owns the touch, and a second call gives nullopt.
std::optional<PixelTouch> TouchTranslator::cancel() {
    if (source_ == Source::None) return std::nullopt;
    source_ = Source::None;
    return PixelTouch{TouchPhase::Cancelled, last_};
}

}  // namespace ov
