// SPDX-License-Identifier: MIT
#pragma once
// Input events and listeners: one-by-one touch listeners and keyboard listeners.

#include "core/Ref.h"
#include "core/Types.h"

#include <functional>

namespace ov {

class Node;

/// Key codes delivered to keyboard listeners. Back (Escape on desktop) is 6 and Return is 10.
/// Held keys that repeat (an arrow, a gamepad's stick) send a press for every repeat and one release.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Menu = 7,
    Return = 10,
    Space = 11,
    Tab = 12,
    Shift = 13,
    S = 14,
    Left = 20,
    Right = 21,
    Up = 22,
    Down = 23,
    PageUp = 24,
    PageDown = 25,
    Home = 26,
    End = 27,
    WheelUp = 30,    // the mouse wheel turned one notch away from the player (a press and a release)
    WheelDown = 31,  // one notch toward the player
    Other = 100,
};

/// True for the value of a key code above that input can send (every one but None): the one table of keys that
/// a recording may hold.
constexpr bool isKeyCode(int code) {
    switch (static_cast<KeyCode>(code)) {
    case KeyCode::Back:
    case KeyCode::Menu:
    case KeyCode::Return:
    case KeyCode::Space:
    case KeyCode::Tab:
    case KeyCode::Shift:
    case KeyCode::S:
    case KeyCode::Left:
    case KeyCode::Right:
    case KeyCode::Up:
    case KeyCode::Down:
    case KeyCode::PageUp:
    case KeyCode::PageDown:
    case KeyCode::Home:
    case KeyCode::End:
    case KeyCode::WheelUp:
    case KeyCode::WheelDown:
    case KeyCode::Other: return true;
    case KeyCode::None: return false;
    }
    return false;
}

/// One finger (or the mouse) on the screen, in design units.
class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Moves the touch to a new location, remembering the previous one.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

/// What a listener receives with the touch or key; `stopPropagation` keeps it from listeners below.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    /// The node the receiving listener is bound to (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    friend class EventDispatcher;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

/// Base of all listeners: bound to a node (scene-graph priority) or to a fixed priority.
class EventListener : public Ref {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// Node the listener belongs to, or nullptr.
    Node* getNode() const { return node_; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
};

/// Touches one at a time: began claims (returns true) or refuses; the rest go only to the claimer.
class TouchListener : public EventListener {
public:
    /// A new autoreleased listener.
    static TouchListener* create();
    /// When on, a claiming listener stops the began event from reaching listeners below it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
};

/// Key presses and releases.
class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace ov
