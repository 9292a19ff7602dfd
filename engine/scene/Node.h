// SPDX-License-Identifier: MIT
#pragma once
// The scene-graph node: transform, colour, children, and the node's actions, schedules and listeners.

#include "core/Ref.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ov {

class Action;
class Renderer;

/// Repeat count meaning "without end" for schedules.
inline constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

class Node : public Ref {
public:
    /// A new autoreleased node.
    static Node* create();
    /// Two-phase set-up; subclasses call the base first. Returns false only on failure.
    virtual bool init() { return true; }

    // Transform

    /// Position of the anchor point in the parent's space.
    void setPosition(Vec2 p) {
        position_ = p;
        transformDirty_ = true;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    /// Anchor point as a fraction of the content size (0,0 bottom left; 0.5,0.5 centre).
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformDirty_ = true;
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    /// Untransformed size of the node's own content, in design units.
    virtual void setContentSize(const Size& s) {
        contentSize_ = s;
        transformDirty_ = true;
    }
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        transformDirty_ = true;
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformDirty_ = true;
    }
    void setScaleX(float s) {
        scaleX_ = s;
        transformDirty_ = true;
    }
    void setScaleY(float s) {
        scaleY_ = s;
        transformDirty_ = true;
    }
    /// The x scale (the y scale may differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise positive.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformDirty_ = true;
    }
    float getRotation() const { return rotation_; }

    /// Transform from this node's space to its parent's.
    const AffineTransform& nodeToParentTransform() const;
    /// Transform from this node's space to world (scene) space.
    AffineTransform nodeToWorldTransform() const;
    /// Converts a world point into this node's space.
    Vec2 convertToNodeSpace(Vec2 world) const;
    /// Converts a point of this node's space into world space.
    Vec2 convertToWorldSpace(Vec2 local) const;
    /// The node's content rectangle in its parent's space.
    Rect getBoundingBox() const;

    // Appearance

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    /// Own opacity 0..255; what is drawn also depends on the parent when cascading.
    void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    /// When on, children multiply their opacity by this node's displayed opacity.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    /// When on, children multiply their colour by this node's displayed colour.
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Hierarchy

    /// Order among siblings: lower is drawn first.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Order across the whole scene, applied before the scene-graph order: lower is drawn first.
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    /// Adds a child (retained by this node); a node that already has a parent is refused with a log line.
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// First direct child with this name, or nullptr.
    Node* getChildByName(const std::string& name) const;
    /// First direct child with this tag, or nullptr.
    Node* getChildByTag(int tag) const;
    /// Removes the node from its parent; with clean-up its actions, schedules and listeners end too.
    void removeFromParent(bool cleanup = true);
    /// Removes one child.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with this tag.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child.
    void removeAllChildren(bool cleanup = true);
    /// Moves the node under another parent, keeping it alive, its actions and its schedules.
    void moveToParent(Node* newParent, int localZ);
    /// Children in drawing order (local z, then order of insertion).
    void sortChildren();

    // Actions and schedules

    /// Runs an action on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    /// Calls `update(dt)` every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    /// Per-frame handler; `dt` in seconds (usually 1/60).
    virtual void update(float dt) { (void)dt; }
    /// Runs `callback` under `key`: first after `delay` (or `interval` when delay is 0), then every
    /// `interval` seconds (0 = every frame), `repeat` more times (kRepeatForever = without end).
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Runs `callback` once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Life cycle

    /// Called when the node (or an ancestor) joins the running scene; resumes its actions, schedules and listeners.
    virtual void onEnter();
    /// Called when the node leaves the running scene; pauses them.
    virtual void onExit();
    /// Ends this node's and its descendants' actions, schedules and listeners.
    virtual void cleanup();
    /// Pauses this node's own actions, schedules and listeners (not its children's).
    void pause();
    void resume();
    bool isRunning() const { return running_; }

    // Drawing

    /// Draws the node and its subtree in order: children below zero, itself, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node's own content; `toWorld` maps node space to world.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld) {
        (void)renderer;
        (void)toWorld;
    }

    Node();

protected:
    ~Node() override;
    /// Recomputes displayed opacity and colour from the parent's.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child, int localZ);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform toParent_;
    mutable bool transformDirty_ = true;  // the local transform is rebuilt lazily, at most once per change

    bool visible_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    Color3B color_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;  // insertion order among siblings, for stable drawing order
    std::string name_;
    int tag_ = -1;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool childrenSorted_ = true;
    bool running_ = false;
};

}  // namespace ov
