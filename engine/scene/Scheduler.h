// SPDX-License-Identifier: MIT
#pragma once
// The scheduler: per-frame updates of nodes and named timers of any target, driven by the frame time.

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace ov {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    /// Starts (or re-times, when the key is already scheduled for the target) a named timer.
    /// `repeat` counts the runs after the first one; kRepeatForever never ends.
    void schedule(Callback callback, const void* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    /// Ends the timer `key` of `target`; unknown keys are ignored.
    void unschedule(const std::string& key, const void* target);
    /// True while the timer exists and has runs left.
    bool isScheduled(const std::string& key, const void* target) const;
    /// Calls `target->update(dt)` every frame; lower priority runs first.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    /// Ends every timer and the per-frame update of `target`.
    void unscheduleAllForTarget(const void* target);
    /// Ends everything.
    void unscheduleAll();
    /// A paused target's timers and update do not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

    /// Advances every timer and update by `dt` seconds. Timers added during the pass start next frame.
    void update(float dt);
    /// Advances only the updates and timers of the targets `only` accepts (every target when it is empty).
    void update(float dt, const std::function<bool(const void*)>& only);

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;  // runs left after the next one
        float delay;
        double elapsed = 0;  // double so that sixty 1/60 steps add up to a full second
        bool delayDone;
        bool dead = false;
        bool fresh = true;  // added during the current pass
    };
    struct Update {
        Node* target;
        int priority;
        bool dead = false;
        bool fresh = true;
    };
    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    void compact();

    std::vector<Timer> timers_;
    std::vector<Update> updates_;
    std::unordered_set<const void*> paused_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace ov
