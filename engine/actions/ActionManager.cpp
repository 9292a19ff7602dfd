// SPDX-License-Identifier: MIT
#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "scene/Node.h"

#include <algorithm>

namespace ov {

// Keeps one entry per node with its running actions, and steps them in the order the nodes were
// first added. The entry list and the lookup map point to the same entries and must change
// together. An entry holds one reference to its node, and each filled slot one to its action.
// Steps may add or remove actions, so during a pass a removal only empties its slot; the end of
// the pass closes the gaps and frees entries with nothing left. Destruction stops whatever still
// runs.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        e = new Entry();
        e->target = target;
        // The paused argument counts only for a new entry; a node that already has one keeps its
        // current state.
        e->paused = paused;
        target->retain();  // a node with running actions stays alive, even when removed meanwhile
        entries_.push_back(e);
        byTarget_.emplace(target, e);
    }
    action->retain();
    e->actions.push_back(action);
    // Marks an action added during a pass, so that the running loop skips it even if it reaches
    // the new slot.
    e->fresh.push_back(updating_);
    // Binds at once, even when paused, so start values are those at the time of adding.
    action->startWithTarget(target);
}

void ActionManager::dropAction(Entry& e, size_t i) {
    Action* a = e.actions[i];
    if (!a) return;
    // The slot is emptied before stop and release, so a nested removal cannot find the action and
    // release it twice. The list keeps its length, so callers can go on looping by index.
    e.actions[i] = nullptr;
    a->stop();
    a->release();
}

// Slides the filled slots down, [a, null, b] becoming [a, b], and moves the fresh flags along so
// both lists stay matched. Emptied slots were already released.
void ActionManager::compactEntry(size_t index) {
    Entry* e = entries_[index];
    size_t w = 0;
    for (size_t r = 0; r < e->actions.size(); ++r) {
        if (!e->actions[r]) continue;
        e->actions[w] = e->actions[r];
        e->fresh[w] = e->fresh[r];
        ++w;
    }
    e->actions.resize(w);
    e->fresh.resize(w);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) dropAction(*e, i);
    if (!updating_) {
        auto it = std::find(entries_.begin(), entries_.end(), e);
        if (it != entries_.end()) entries_.erase(it);
        byTarget_.erase(target);
        delete e;
        // Released last, since this may destroy the node and its pointer is still needed as the
        // map key.
        target->release();
    }
}

// Finds only actions added directly. A child of a Sequence has a target too but no slot of its
// own, so nothing happens. An entry emptied here stays until the next update.
void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    Entry* e = find(action->getTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] == action) {
            dropAction(*e, i);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            dropAction(*e, i);
            return;
        }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) dropAction(*e, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

// Has no effect on a node without an entry; the state is not remembered for actions added later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::removeAllActions() {
    // Works on a copy, because each removal may erase from entries_.
    std::vector<Node*> targets;
    for (Entry* e : entries_) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::update(float dt) { update(dt, {}); }

void ActionManager::update(float dt, const std::function<bool(const Node*)>& only) {
    updating_ = true;
    // Which entries this pass advances, decided before any step adds targets.
    std::vector<bool> stepped(entries_.size(), true);
    if (only)
        for (size_t i = 0; i < entries_.size(); ++i) stepped[i] = only(entries_[i]->target);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i];
        // Entries added during this pass lie beyond stepped; their actions are marked fresh and
        // are skipped below.
        if (e->paused || (i < stepped.size() && !stepped[i])) continue;
        for (size_t k = 0; k < e->actions.size(); ++k) {
            Action* a = e->actions[k];
            if (!a || e->fresh[k]) continue;
            a->retain();  // a step may stop this very action
            a->step(dt);
            // The step may have removed the action already, in which case the slot no longer holds
            // it and must not be dropped again.
            if (e->actions[k] == a && a->isDone()) dropAction(*e, k);
            a->release();
            if (e->paused) break;  // the step paused its own node
        }
    }
    updating_ = false;
    // Compact: drop removed actions and targets left with none.
    for (size_t i = 0; i < entries_.size();) {
        Entry* e = entries_[i];
        compactEntry(i);
        // Actions started outside a partial pass wait for a pass that steps their target.
        if (!only || only(e->target)) std::fill(e->fresh.begin(), e->fresh.end(), false);
        if (e->actions.empty()) {
            // The next entry slides into this index, so i does not advance.
            entries_.erase(entries_.begin() + static_cast<long>(i));
            byTarget_.erase(e->target);
            Node* t = e->target;
            delete e;
            t->release();
        } else {
            ++i;
        }
    }
}

}  // namespace ov
