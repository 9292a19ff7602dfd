// SPDX-License-Identifier: MIT
#include "scene/Node.h"

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "core/Log.h"
#include "render/Renderer.h"
#include "scene/Director.h"

#include <algorithm>
#include <cmath>

namespace ov {
namespace {
// Keeps the scene graph's state consistent: a lazily cached local transform, displayed opacity and
// colour pushed down from parent to child, and a child list that holds one reference per child
// while parent_ is a plain back pointer. Insertion puts parent, order and colours in place before
// onEnter, and normal removal calls onExit and the optional cleanup while the parent is still set.
// Actions, timers and listeners live in the Director's services, keyed by the node, so entering,
// leaving and destroying a node must be passed on to them. Drawing sorts the children if needed
// and carries the accumulated world transform down the tree.
constexpr float kPi = 3.14159265358979323846f;
}

Node* Node::create() { return createAuto<Node>(); }

Node::Node() = default;

// The scheduler keeps targets as raw pointers, so this node's entries must go before its memory
// does. Children may outlive the node through other references, hence their back pointer is
// cleared before the release. They get no onExit or cleanup from here.
Node::~Node() {
    Director& d = Director::instance();
    d.getEventDispatcher().removeListenersForTarget(this);
    d.getScheduler().unscheduleAllForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// Transform

const AffineTransform& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        float rad = rotation_ * kPi / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        AffineTransform t;
        // Clockwise rotation: the x axis turns towards -y.
        t.a = scaleX_ * cs;
        t.b = -scaleX_ * sn;
        t.c = scaleY_ * sn;
        t.d = scaleY_ * cs;
        // The anchor in content units. It is scaled and rotated, then subtracted, so that it lands
        // exactly on position_. With size 100x50, anchor (0.5, 0.5), position (200, 100), scale 2
        // and no rotation, ap is (50, 25) and the translation is (100, 50).
        Vec2 ap{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
        t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
        t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
        toParent_ = t;
        transformDirty_ = false;
    }
    return toParent_;
}

// Starts from a copy, so the cached local transform stays untouched, and appends each ancestor
// from the nearest up to the root. The result is not cached: every call walks the whole chain, so
// reuse it when converting many points.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverted().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    // The rectangle starts at (0, 0), not at the anchor, because the transform already subtracts
    // the anchor offset.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Appearance

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // 255 is the neutral factor, since x * 255 / 255 gives x. A root, or a child of a
    // non-cascading parent, therefore shows its own opacity.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it cannot overflow, and the division rounds down: 128
    // under a parent at 128 gives 16384 / 255 = 64. Recursion stops at a non-cascading node
    // because its children do not depend on its value.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    displayedColor_ =
        Color3B(static_cast<uint8_t>(color_.r * parent.r / 255), static_cast<uint8_t>(color_.g * parent.g / 255),
                static_cast<uint8_t>(color_.b * parent.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // This node's own displayed value does not change, only what the children receive. Passing 255
    // when switching off removes the factor they had taken from here.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// Hierarchy

void Node::setLocalZOrder(int z) {
    if (localZ_ == z) return;
    localZ_ = z;
    // Only marks the parent's list; the sort waits for the next sortChildren call, so many changes
    // in a frame cost one sort. arrival_ is kept, so ties still follow insertion order.
    if (parent_) parent_->childrenSorted_ = false;
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        logLine("Node: addChild of a null child");
        return;
    }
    if (child->parent_) {
        logLine("Node: addChild of a node that already has a parent");
        return;
    }
    if (child == this) {
        logLine("Node: a node cannot be its own child");
        return;
    }
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Set before insertion, because under a running parent the child's onEnter runs inside
    // addChild and can already read the tag.
    if (child) child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (child) child->name_ = name;
    addChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = Director::instance().nextArrival();
    children_.push_back(child);
    childrenSorted_ = false;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Comes last, so that onEnter sees the parent, the order and the displayed colours in place.
    // Under a parent that is not running, the child enters later, with the parent's own onEnter.
    if (running_) child->onEnter();
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have rearranged the children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A nested call has then already removed the child and dropped this node's reference; a second
    // release would take one too many.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// A pointer that is not a direct child is ignored. The release can destroy the child, so callers
// need their own reference to go on using it.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> kids;
    // Emptying the list first means that a child calling removeFromParent in its onExit finds
    // nothing to remove, so its reference is released once, in the loop below.
    kids.swap(children_);
    for (Node* child : kids) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

// Between two running parents neither onExit nor onEnter is called, so actions and timers go on
// without a break. position_ is kept as it is and now counts in the new parent's space, so the
// node may jump on screen.
void Node::moveToParent(Node* newParent, int localZ) {
    if (!newParent || newParent == parent_) return;
    retain();  // kept alive while it has no parent
    bool wasRunning = running_;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find(sib.begin(), sib.end(), this);
        if (it != sib.end()) {
            // Erasing keeps the order of the remaining siblings, so the old parent needs no new
            // sort. The release below gives back that parent's reference, while the one taken at
            // the top keeps the node alive.
            sib.erase(it);
            release();
        }
        parent_ = nullptr;
    }
    if (wasRunning && !newParent->running_) onExit();
    bool enter = !wasRunning && newParent->running_;
    running_ = running_ && newParent->running_;
    retain();
    parent_ = newParent;
    localZ_ = localZ;
    arrival_ = Director::instance().nextArrival();
    newParent->children_.push_back(this);
    newParent->childrenSorted_ = false;
    updateDisplayedOpacity(newParent->cascadeOpacity_ ? newParent->displayedOpacity_ : 255);
    updateDisplayedColor(newParent->cascadeColor_ ? newParent->displayedColor_ : Color3B::WHITE);
    transformDirty_ = true;
    if (enter) onEnter();
    release();
}

void Node::sortChildren() {
    if (childrenSorted_) return;
    // Local z decides first, then arrival_. Children with (z, arrival) of (0, 5), (0, 9) and (-1,
    // 12) end up as 12, 5, 9.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

// Actions and schedules

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    // Keeps the node alive until the manager returns, even if dropping the actions lets go of
    // other references to it.
    RefPtr<Node> keep(this);
    Director::instance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { Director::instance().getActionManager().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() { Director::instance().getScheduler().scheduleUpdate(this, 0, !running_); }
void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Scheduler& s = Director::instance().getScheduler();
    // The pause mark belongs to the target, not to one timer. A node that is not running is marked
    // paused here, and resume() in onEnter lifts the mark.
    s.schedule(std::move(callback), this, key, interval, repeat, delay, !running_ || s.isTargetPaused(this));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Repeat 0 means the first run is also the last. With a delay of 0 it runs in the next
    // scheduler pass.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(key, this);
}
void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAllForTarget(this); }

// Life cycle

void Node::onEnter() {
    // Set before the children are visited, so a child added meanwhile enters through insertChild,
    // and the running_ check below keeps it from entering twice. An override that leaves out the
    // base call leaves the node and its subtree not running.
    running_ = true;
    resume();
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

// Timers are paused, not removed, so a node taken out without cleanup picks them up again when it
// re-enters.
void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    RefPtr<Node> keep(this);
    Director& d = Director::instance();
    d.getActionManager().removeAllActionsFromTarget(this);
    d.getScheduler().unscheduleAllForTarget(this);
    d.getEventDispatcher().removeListenersForTarget(this);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

void Node::pause() {
    Director& d = Director::instance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
    d.getEventDispatcher().pauseListenersForTarget(this);
}

// Pauses are not counted in the scheduler: one resume undoes any number of earlier pauses there.
void Node::resume() {
    Director& d = Director::instance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
    d.getEventDispatcher().resumeListenersForTarget(this);
}

// Drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    sortChildren();
    size_t i = 0;
    // The list is sorted, so the loop stops at the first child with z of 0 or more; i keeps that
    // place for the loop after draw.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace ov
