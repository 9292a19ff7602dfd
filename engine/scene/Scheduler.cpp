// SPDX-License-Identifier: MIT
#include "scene/Scheduler.h"

#include "scene/Node.h"

#include <algorithm>

namespace ov {

// Runs per-frame updates and keyed timers from two vectors, both walked by index during a pass.
// Entries ended in a pass are only marked dead, and compact() erases them once the pass is over,
// so that indexes do not shift under the loops. Entries added in a pass are marked fresh and sit
// it out. Pausing is a set of targets kept apart from the entries, so it covers everything a
// target has scheduled. Lookups skip dead entries, which lets a key be used again before its old
// slot is gone.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const Timer& t : timers_)
        if (!t.dead && t.target == target && t.key == key) return &t;
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    // Passing false does not lift an existing pause; only resumeTarget or unscheduling the target
    // does.
    if (paused) paused_.insert(target);
    if (Timer* t = findTimer(key, target)) {
        // Same key again: keep one timer, with the new timing and callback.
        t->callback = std::move(callback);
        t->interval = interval;
        t->repeat = repeat;
        t->delay = delay;
        t->elapsed = 0;
        // Without a delay the first run waits for one interval instead.
        t->delayDone = delay <= 0;
        return;
    }
    // The last field is the fresh mark: true when added from inside a pass, false otherwise, so a
    // timer added between frames takes part in the next pass.
    timers_.push_back(
        Timer{target, key, std::move(callback), interval, repeat, delay, 0, delay <= 0, false, updating_});
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->dead = true;
        t->callback = nullptr;  // frees captured state now; the slot goes at the next compaction
        needsCompact_ = true;
        if (!updating_) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (paused) paused_.insert(target);
    for (Update& u : updates_)
        if (!u.dead && u.target == target) {
            u.priority = priority;
            return;
        }
    Update u{target, priority, false, updating_};
    // upper_bound inserts behind entries of equal priority, so these keep the order they were
    // added in: a new 0 in 0, 0, 5 goes to index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const Update& e) { return p < e.priority; });
    updates_.insert(at, u);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update& u : updates_)
        if (!u.dead && u.target == target) {
            u.dead = true;
            needsCompact_ = true;
        }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target) {
            t.dead = true;
            t.callback = nullptr;
            needsCompact_ = true;
        }
    unscheduleUpdate(target);
    // Targets are known by address only. A mark left behind would pause a new object that happens
    // to get the same address.
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (Timer& t : timers_) {
        t.dead = true;
        t.callback = nullptr;
    }
    for (Update& u : updates_) u.dead = true;
    paused_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }

// Must not run during a pass. remove_if keeps the order of the survivors, so the priority order
// holds.
void Scheduler::compact() {
    if (!needsCompact_) return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const Update& u) { return u.dead; }),
                   updates_.end());
    needsCompact_ = false;
}

void Scheduler::update(float dt) { update(dt, {}); }

void Scheduler::update(float dt, const std::function<bool(const void*)>& only) {
    updating_ = true;
    auto skipped = [&only](const void* target) { return only && !only(target); };
    // Per-frame updates first, in priority order. Indexes, not iterators: callbacks may add entries.
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].dead || updates_[i].fresh || skipped(updates_[i].target)) continue;
        Node* target = updates_[i].target;
        if (paused_.count(target)) continue;
        target->update(dt);
    }
    // Named timers, in the order they were first scheduled.
    constexpr int kMaxRunsPerFrame = 8;  // a stalled frame catches up a little, not without bound
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || timers_[i].fresh || skipped(timers_[i].target)) continue;
        if (paused_.count(timers_[i].target)) continue;
        timers_[i].elapsed += dt;
        // With interval 0.01 and dt 0.5 the timer runs 8 times and keeps 0.42 seconds for the
        // following frames.
        for (int run = 0; run < kMaxRunsPerFrame; ++run) {
            Timer& t = timers_[i];
            if (t.dead) break;
            float due = t.delayDone ? t.interval : t.delay;
            // The small tolerance lets a timer fire on the frame where rounding leaves the sum
            // just short of the due time.
            if (t.elapsed + 1e-6 < due) break;
            // An every-frame timer gets the time really elapsed, others their nominal delay or
            // interval. With interval 0.5 and dt 1.2 the callback runs twice with 0.5, and 0.2 is
            // carried over. The max below stops the tolerance from leaving a negative rest.
            float passed = static_cast<float>(t.delayDone && t.interval <= 0 ? t.elapsed : due);
            t.elapsed = (t.interval <= 0 && t.delayDone) ? 0 : std::max(0.0, t.elapsed - due);
            t.delayDone = true;
            bool last = t.repeat == 0;
            // Counted down before the call: repeat 2 goes to 1, then 0, and the third run is the
            // last.
            if (!last && t.repeat != kRepeatForever) --t.repeat;
            // Copy: the callback may unschedule itself, or schedule others (and grow the vector).
            Callback cb = t.callback;
            const void* target = t.target;
            std::string key = t.key;
            if (last) {
                // Marked dead before the callback, so scheduling the same key from inside it
                // creates a new timer instead of re-timing this finished one.
                t.dead = true;
                t.callback = nullptr;
                needsCompact_ = true;
            }
            if (cb) cb(passed);
            if (last) break;
            // The callback may have grown the vector, so t can no longer be used. The timer is
            // looked up again, and catching up stops if it was ended or its key now belongs to
            // another slot.
            Timer* again = findTimer(key, target);
            if (!again || again != &timers_[i] || timers_[i].interval <= 0)
                break;  // every-frame timers run once a frame
            if (paused_.count(target)) break;
        }
    }
    updating_ = false;
    for (Timer& t : timers_)
        if (!skipped(t.target)) t.fresh = false;
    for (Update& u : updates_)
        if (!skipped(u.target)) u.fresh = false;
    compact();
}

}  // namespace ov
