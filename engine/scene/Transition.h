// SPDX-License-Identifier: MIT
#pragma once
// Scene transitions: fade through a colour and slide in from the left; the director swaps scenes when they end.

#include "core/Types.h"
#include "scene/Scene.h"

namespace ov {

/// A scene that shows the outgoing and the incoming scene for `duration`, then hands over to the incoming one.
class TransitionScene : public Scene {
public:
    /// Called by the director when the transition starts running over `outgoing` (may be nullptr).
    void begin(Scene* outgoing);
    Scene* getInScene() const { return in_.get(); }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    /// Fraction of the transition done, 0..1.
    float progress() const { return duration_ > 0 ? static_cast<float>(std::fmin(1.0, elapsed_ / duration_)) : 1.0f; }

    void update(float dt) override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    bool initWith(float duration, Scene* in);
    /// Applies the look at fraction `t` of the way.
    virtual void apply(float t) = 0;
    /// Draws the scenes at the current fraction.
    virtual void drawScenes(Renderer& renderer, const AffineTransform& parentToWorld);
    void finish();

    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

/// Fades the outgoing scene to a colour, then the incoming scene from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* in, Color3B color = Color3B::BLACK);
    /// Opacity of the colour cover now, 0..255.
    uint8_t coverOpacity() const { return cover_; }
    /// True while the incoming scene is the one shown (second half).
    bool showingIncoming() const { return incomingShown_; }

protected:
    void apply(float t) override;
    void drawScenes(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    Color3B color_;
    uint8_t cover_ = 0;
    bool incomingShown_ = false;
};

/// Slides the incoming scene in from the left edge while the outgoing one moves out to the right.
class TransitionSlideInLeft : public TransitionScene {
public:
    static TransitionSlideInLeft* create(float duration, Scene* in);

protected:
    void apply(float t) override;
};

}  // namespace ov
