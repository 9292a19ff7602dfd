// SPDX-License-Identifier: MIT
#pragma once
// The event dispatcher: owns the registered listeners and delivers touches and keys in priority order.

#include "input/Events.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace ov {

class Node;
class Scene;

/// The phase of a touch event.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers a listener bound to `node`: it is asked in the order the scene is drawn, topmost first,
    /// and pauses, resumes and dies with the node.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers a listener with a fixed priority: below zero before scene-graph listeners, above zero after.
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    /// Removes every listener bound to `node` (not to its children).
    void removeListenersForTarget(Node* node);
    /// Removes every listener at once.
    void removeAllListeners();
    void pauseListenersForTarget(Node* node);
    void resumeListenersForTarget(Node* node);
    /// Turns delivery off and on as a whole (off during scene transitions).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    size_t listenerCount() const { return listeners_.size(); }

    /// Delivers a touch event; `scene` decides the scene-graph order.
    void dispatchTouch(TouchPhase phase, int touchId, Vec2 location, Scene* scene);
    /// Delivers a key press or release to every keyboard listener.
    void dispatchKey(KeyCode code, bool pressed, Scene* scene);
    /// Cancels every touch in progress (their claimers get "cancelled").
    void cancelAllTouches(Scene* scene);

private:
    std::vector<EventListener*> orderedListeners(Scene* scene, bool touch);
    bool live(EventListener* l) const;

    std::vector<EventListener*> listeners_;  // every registered listener, retained
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    struct ActiveTouch {
        Touch touch;
        std::vector<EventListener*> claimers;  // retained while the touch lasts
    };
    std::map<int, ActiveTouch> touches_;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace ov
