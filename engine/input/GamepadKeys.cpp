// SPDX-License-Identifier: MIT
#include "input/GamepadKeys.h"

#include <cmath>

namespace ov {
namespace {
// Turns pad button and left-stick state into key presses and releases, sent through one callback.
// Plain buttons map straight to a key, while the four directions merge d-pad and stick in
// updateDirection, which sends only when the merged state changes. step counts the calls a
// direction stays held and sends repeats, so the repeat speed follows how often it is called.
// releaseAll goes through the same entry points as live input, so stored state and sent releases
// stay matched.
constexpr const char* kNames[] = {"a", "b", "x", "y", "start", "back", "up", "down", "left", "right"};
// The stick holds a direction past this much deflection and lets go below the lower mark, so a thumb resting
// near the edge does not flicker the key.
constexpr float kStickOn = 0.5f;
constexpr float kStickOff = 0.3f;
// Indexed by Direction, as are stickHolds_, held_ and the pads table in updateDirection; all must
// keep the same order.
constexpr KeyCode kDirectionKeys[] = {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right};
}  // namespace

GamepadKeys::GamepadKeys(Send send) : send_(std::move(send)) {}

KeyCode GamepadKeys::keyFor(PadButton button) {
    switch (button) {
    case PadButton::A: return KeyCode::Return;
    case PadButton::B:
    case PadButton::Back: return KeyCode::Back;
    case PadButton::X: return KeyCode::Tab;
    case PadButton::Start: return KeyCode::Menu;
    case PadButton::DpadUp: return KeyCode::Up;
    case PadButton::DpadDown: return KeyCode::Down;
    case PadButton::DpadLeft: return KeyCode::Left;
    case PadButton::DpadRight: return KeyCode::Right;
    default: return KeyCode::None;
    }
}

bool GamepadKeys::buttonFromName(const std::string& name, PadButton& out) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) {
            // The index is the enum value, so kNames must stay in PadButton order.
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

std::string GamepadKeys::buttonNames() {
    std::string names;
    for (const char* n : kNames) names += (names.empty() ? "" : "|") + std::string(n);
    return names;
}

void GamepadKeys::button(PadButton button, bool down) {
    const auto i = static_cast<size_t>(button);
    // Count and beyond have no slot, and a repeated state sends nothing.
    if (i >= buttons_.size() || buttons_[i] == down) return;
    buttons_[i] = down;
    switch (button) {
    case PadButton::DpadUp: updateDirection(Up); return;
    case PadButton::DpadDown: updateDirection(Down); return;
    case PadButton::DpadLeft: updateDirection(Left); return;
    case PadButton::DpadRight: updateDirection(Right); return;
    default: break;
    }
    const KeyCode code = keyFor(button);
    if (code != KeyCode::None && send_) send_(code, down);
}

void GamepadKeys::stick(float x, float y) {
    // A NaN or infinite reading counts as a centred stick, which lets go of its directions.
    if (!std::isfinite(x) || !std::isfinite(y)) x = y = 0;
    const float toward[Directions] = {y, -y, -x, x};
    for (int d = 0; d < Directions; ++d) {
        const bool was = stickHolds_[static_cast<size_t>(d)];
        // At 0.4 a direction already held stays held, but a new one does not start.
        stickHolds_[static_cast<size_t>(d)] = was ? toward[d] > kStickOff : toward[d] > kStickOn;
        updateDirection(d);
    }
}

void GamepadKeys::updateDirection(int d) {
    static constexpr PadButton pads[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                         PadButton::DpadRight};
    const auto i = static_cast<size_t>(d);
    // Either source holds the key: letting go of the d-pad while the stick still points that way
    // sends no release.
    const bool now = stickHolds_[i] || buttons_[static_cast<size_t>(pads[d])];
    if (now == held_[i]) return;
    held_[i] = now;
    heldFor_[i] = 0;
    if (send_) send_(kDirectionKeys[d], now);
}

void GamepadKeys::step() {
    for (size_t i = 0; i < held_.size(); ++i) {
        if (!held_[i]) continue;
        const int t = ++heldFor_[i];
        // With a delay of 18 and a spacing of 3, repeats go out at steps 18, 21, 24 and so on.
        if (t >= kRepeatDelay && (t - kRepeatDelay) % kRepeatEvery == 0 && send_) send_(kDirectionKeys[i], true);
    }
}

void GamepadKeys::releaseAll() {
    for (size_t i = 0; i < buttons_.size(); ++i) button(static_cast<PadButton>(i), false);
    stick(0, 0);
}

}  // namespace ov
