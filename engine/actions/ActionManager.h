// SPDX-License-Identifier: MIT
#pragma once
// The action manager: runs every node's actions each frame and owns them while they run.

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace ov {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; both are retained until the action ends.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops and drops every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// Stops the first action of `target` with this tag.
    void removeActionByTag(int tag, Node* target);
    /// Stops every action of `target` with this tag.
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// A paused target's actions do not advance.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// Stops everything.
    void removeAllActions();

    /// Advances every running action by `dt` seconds. Actions started during the pass begin next frame.
    void update(float dt);
    /// Advances only the actions of the targets `only` accepts (every target when it is empty), as a frame would.
    void update(float dt, const std::function<bool(const Node*)>& only);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;  // nullptr marks a removed action until compaction
        std::vector<bool> fresh;
        bool paused = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void dropAction(Entry& e, size_t i);
    void compactEntry(size_t index);

    // Entries in the order their targets first got an action, so each frame runs in a stable order.
    std::vector<Entry*> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool updating_ = false;
};

}  // namespace ov
