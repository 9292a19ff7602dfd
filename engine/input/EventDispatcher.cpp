// SPDX-License-Identifier: MIT
#include "input/EventDispatcher.h"

#include "core/Log.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include <algorithm>
#include <functional>

namespace ov {

// Registers input listeners and delivers touches and keys to them. Each registered listener is
// retained in listeners_, and those bound to a node are also indexed in byNode_. A touch that
// begins is offered to the listeners in priority order; those that claim it are kept in touches_
// under the touch id, and later phases go to them alone. Keys go through the same ordering but
// keep no state between events. Handlers may add or remove listeners while an event is being
// delivered, so delivery works on retained copies of the lists.
TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher() { removeAllListeners(); }

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return;
    }
    // This reference belongs to listeners_ and is given back at the end of removeListener.
    listener->retain();
    listener->node_ = node;
    listener->registered_ = true;
    // A listener added to a node that is not running starts paused and hears nothing until
    // resumeListenersForTarget is called for that node.
    listener->paused_ = !node->isRunning();
    listeners_.push_back(listener);
    byNode_[node].push_back(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        logLine("EventDispatcher: a listener can be registered only once");
        return;
    }
    listener->retain();
    listener->node_ = nullptr;
    // Zero is stored as 1, so a fixed listener is either below zero and asked before the scene
    // graph, or above zero and asked after it.
    listener->fixedPriority_ = priority == 0 ? 1 : priority;
    listener->registered_ = true;
    listeners_.push_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared first, so a delivery in progress that still holds this listener in its copied list
    // skips it.
    listener->registered_ = false;
    if (listener->node_) {
        auto it = byNode_.find(listener->node_);
        if (it != byNode_.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
            if (v.empty()) byNode_.erase(it);
        }
    }
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    // Each claim holds its own reference, so it is released here apart from the registration's.
    // The listener gets no cancelled event for touches it loses this way.
    for (auto& [id, t] : touches_) {
        auto& c = t.claimers;
        auto at = std::find(c.begin(), c.end(), listener);
        if (at != c.end()) {
            c.erase(at);
            listener->release();
        }
    }
    // The node is cleared before the release, which may destroy the listener.
    listener->node_ = nullptr;
    listener->release();
}

void EventDispatcher::removeListenersForTarget(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // Copied because removeListener erases from this vector and drops the map entry once it is
    // empty.
    std::vector<EventListener*> copy = it->second;
    for (EventListener* l : copy) removeListener(l);
}

void EventDispatcher::removeAllListeners() {
    std::vector<EventListener*> copy = listeners_;
    for (EventListener* l : copy) removeListener(l);
    for (auto& [id, t] : touches_)
        for (EventListener* l : t.claimers) l->release();
    touches_.clear();
}

void EventDispatcher::pauseListenersForTarget(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    for (EventListener* l : it->second) l->paused_ = true;
}

void EventDispatcher::resumeListenersForTarget(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    for (EventListener* l : it->second) l->paused_ = false;
}

// Asked again right before each handler call, because an earlier handler may have removed,
// disabled or paused the listener. Fixed-priority listeners have no node, so the running test does
// not apply to them.
bool EventDispatcher::live(EventListener* l) const {
    return l->registered_ && l->enabled_ && !l->paused_ && (!l->node_ || l->node_->isRunning());
}

// Builds the asking order for one event: fixed priorities below zero, then the scene graph, then
// fixed priorities above zero. With priorities 3, -1, 1 and -5 that gives -5, -1, scene graph, 1,
// 3. The stable sorts keep equal priorities in registration order. Paused and disabled listeners
// are included, since the callers filter them with live().
std::vector<EventListener*> EventDispatcher::orderedListeners(Scene* scene, bool touch) {
    auto wanted = [touch](EventListener* l) {
        return touch ? dynamic_cast<TouchListener*>(l) != nullptr : dynamic_cast<KeyboardListener*>(l) != nullptr;
    };
    std::vector<EventListener*> before, after;
    for (EventListener* l : listeners_) {
        if (l->node_ || !wanted(l)) continue;
        (l->fixedPriority_ < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // Scene-graph listeners: the drawing order of the scene, reversed, so the topmost is asked first.
    struct Item {
        EventListener* listener;
        float globalZ;
    };
    std::vector<Item> graph;
    // Without a scene only the fixed-priority listeners are returned. Listeners on nodes outside
    // this scene are left out, as the walk does not reach them.
    if (scene && !byNode_.empty()) {
        std::function<void(Node*)> walk = [&](Node* n) {
            n->sortChildren();
            const auto& kids = n->getChildren();
            size_t i = 0;
            // Children with a negative local order are drawn behind their parent, so they come
            // before it. For a parent P with children A at -1, B at 0 and C at 2, the walk gives
            // A, P, B, C and the reversal C, B, P, A.
            for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walk(kids[i]);
            auto it = byNode_.find(n);
            if (it != byNode_.end())
                for (EventListener* l : it->second)
                    if (wanted(l)) graph.push_back({l, n->getGlobalZOrder()});
            for (; i < kids.size(); ++i) walk(kids[i]);
        };
        walk(scene);
        std::reverse(graph.begin(), graph.end());
        // A higher global order beats tree position, and the stable sort keeps the reversed
        // drawing order among equals. Two listeners on one node end up with the later registered
        // first.
        std::stable_sort(graph.begin(), graph.end(),
                         [](const Item& a, const Item& b) { return a.globalZ > b.globalZ; });
    }
    std::vector<EventListener*> out;
    out.reserve(before.size() + graph.size() + after.size());
    out.insert(out.end(), before.begin(), before.end());
    for (const Item& it : graph) out.push_back(it.listener);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 location, Scene* scene) {
    if (phase == TouchPhase::Began) {
        // A second began for an id still in progress first cancels the old touch, so its claimers
        // can clear their state. This happens even while delivery is off.
        if (touches_.count(touchId)) dispatchTouch(TouchPhase::Cancelled, touchId, location, scene);
        if (!enabled_) return;
        auto [it, ok] = touches_.emplace(touchId, ActiveTouch{Touch(touchId, location), {}});
        (void)ok;
        // Elements of a std::map stay in place when other ids are added or erased, so this pointer
        // holds for as long as this touch's own entry does.
        Touch* touch = &it->second.touch;
        std::vector<EventListener*> list = orderedListeners(scene, true);
        for (EventListener* l : list) l->retain();
        ++dispatching_;
        for (EventListener* l : list) {
            auto* tl = static_cast<TouchListener*>(l);
            if (!live(l) || !tl->onTouchBegan) continue;
            Event ev;
            ev.currentTarget_ = l->node_;
            bool claimed = tl->onTouchBegan(touch, &ev);
            auto now = touches_.find(touchId);
            if (now == touches_.end()) break;  // the handler cancelled every touch
            // A handler may claim the touch and remove its own listener in the same call. It is
            // not recorded then, because removeListener has already swept the claimers.
            if (claimed && l->registered_) {
                l->retain();
                now->second.claimers.push_back(l);
            }
            // Claiming without swallowing lets the listeners below claim the same touch too, while
            // a stopped event ends the round whether or not it was claimed.
            if ((claimed && tl->swallow_) || ev.isStopped()) break;
        }
        --dispatching_;
        for (EventListener* l : list) l->release();
        auto now = touches_.find(touchId);
        // With no claimer the touch is forgotten, and its later moves and end return early below.
        if (now != touches_.end() && now->second.claimers.empty()) touches_.erase(now);
        return;
    }

    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;
    it->second.touch.moveTo(location);
    // Copy the claimers: a handler may remove listeners or end the touch.
    std::vector<EventListener*> claimers = it->second.claimers;
    for (EventListener* l : claimers) l->retain();
    Touch touch = it->second.touch;
    // An end or cancel drops the entry before any handler runs, so a handler that cancels all
    // touches does not reach this one again. The references taken above keep the claimers alive
    // meanwhile.
    if (phase != TouchPhase::Moved) {
        for (EventListener* l : it->second.claimers) l->release();
        touches_.erase(it);
    }
    ++dispatching_;
    for (EventListener* l : claimers) {
        auto* tl = static_cast<TouchListener*>(l);
        if (!l->registered_ || !l->enabled_) continue;
        // A claimer that was paused mid-touch still hears the end, so its pressed state can clear.
        if (phase == TouchPhase::Moved && !live(l)) continue;
        Event ev;
        ev.currentTarget_ = l->node_;
        Touch* tp = &touch;
        // During a move the handlers get the stored touch; after an end or cancel has erased it,
        // they get the local copy.
        auto cur = touches_.find(touchId);
        if (cur != touches_.end()) tp = &cur->second.touch;
        if (phase == TouchPhase::Moved && tl->onTouchMoved)
            tl->onTouchMoved(tp, &ev);
        else if (phase == TouchPhase::Ended && tl->onTouchEnded)
            tl->onTouchEnded(tp, &ev);
        else if (phase == TouchPhase::Cancelled && tl->onTouchCancelled)
            tl->onTouchCancelled(tp, &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
    for (EventListener* l : claimers) l->release();
}

void EventDispatcher::cancelAllTouches(Scene* scene) {
    // The ids are collected first because each cancel erases from touches_. Passing the last known
    // location makes getDelta() zero in the cancelled handler.
    std::vector<std::pair<int, Vec2>> ids;
    for (auto& [id, t] : touches_) ids.emplace_back(id, t.touch.getLocation());
    for (auto& [id, loc] : ids) dispatchTouch(TouchPhase::Cancelled, id, loc, scene);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed, Scene* scene) {
    // While delivery is off, releases are dropped as well as presses.
    if (!enabled_) return;
    std::vector<EventListener*> list = orderedListeners(scene, false);
    for (EventListener* l : list) l->retain();
    ++dispatching_;
    for (EventListener* l : list) {
        if (!live(l)) continue;
        auto* kl = static_cast<KeyboardListener*>(l);
        Event ev;
        ev.currentTarget_ = l->node_;
        if (pressed && kl->onKeyPressed) kl->onKeyPressed(code, &ev);
        if (!pressed && kl->onKeyReleased) kl->onKeyReleased(code, &ev);
        if (ev.isStopped()) break;
    }
    --dispatching_;
    for (EventListener* l : list) l->release();
}

}  // namespace ov
