// SPDX-License-Identifier: MIT
#include "scene/Transition.h"

#include "render/Renderer.h"
#include "scene/Director.h"

#include <algorithm>
#include <cmath>

namespace ov {

// Plays two scenes through a timed change: begin() enters the incoming scene and sets the first
// look, update() turns elapsed time into a fraction for apply(), and finish() hands the incoming
// scene to the director. The outgoing scene may be null, but the incoming one is used unchecked,
// so initWith() must have succeeded before begin(). finished_ ends the updates and keeps cleanup()
// from stopping the scenes a second time.
bool TransitionScene::initWith(float duration, Scene* in) {
    if (!in || !Scene::init()) return false;
    // A negative duration becomes 0, for which progress() is 1, so the first update finishes.
    duration_ = std::max(0.0f, duration);
    in_ = in;
    return true;
}

void TransitionScene::begin(Scene* outgoing) {
    out_ = outgoing;
    elapsed_ = 0;
    onEnter();
    in_->onEnter();
    apply(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    apply(progress());
    if (elapsed_ + 1e-6 >= duration_) finish();
}

void TransitionScene::finish() {
    finished_ = true;
    // A slide ends with the outgoing scene one screen width to the right, so both go back to the
    // origin here.
    in_->setPosition(0, 0);
    in_->setVisible(true);
    if (out_) {
        out_->setPosition(0, 0);
        out_->setVisible(true);
        out_->onExit();
        // A scene still on the stack is exited but not cleaned up, so its actions and schedules
        // survive for its return.
        if (!Director::instance().isOnStack(out_.get())) out_->cleanup();
    }
    Director::instance().finishTransition(this, in_.get());
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Replaced before it ended: the scenes it was showing stop too, unless the stack still holds them.
    if (!finished_) {
        Director& d = Director::instance();
        if (in_ && in_->isRunning()) in_->onExit();
        if (in_ && !d.isOnStack(in_.get())) in_->cleanup();
        if (out_ && out_->isRunning()) out_->onExit();
        if (out_ && !d.isOnStack(out_.get())) out_->cleanup();
        finished_ = true;
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    drawScenes(renderer, parentToWorld);
}

void TransitionScene::drawScenes(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (out_) out_->visit(renderer, parentToWorld);
    in_->visit(renderer, parentToWorld);
}

// Fade through a colour

TransitionFade* TransitionFade::create(float duration, Scene* in, Color3B color) {
    auto* t = new TransitionFade();
    if (!t->initWith(duration, in)) {
        delete t;
        return nullptr;
    }
    t->color_ = color;
    t->autorelease();
    return t;
}

void TransitionFade::apply(float t) {
    // First half: the cover fades in over the old scene; second half: it fades out over the new one.
    incomingShown_ = t >= 0.5f;
    // The cover peaks as the scenes swap: t 0.25 gives k 0.5 and cover 128, t 0.5 gives 255, t
    // 0.75 gives 128 again.
    float k = incomingShown_ ? (1.0f - t) * 2.0f : t * 2.0f;
    cover_ = static_cast<uint8_t>(std::lround(std::clamp(k, 0.0f, 1.0f) * 255.0f));
}

void TransitionFade::drawScenes(Renderer& renderer, const AffineTransform& parentToWorld) {
    Scene* shown = incomingShown_ || !out_ ? in_.get() : out_.get();
    shown->visit(renderer, parentToWorld);
    Size v = Director::instance().getVisibleSize();
    renderer.drawSolidRect(parentToWorld, Rect(0, 0, v.width, v.height), Color4B(color_, cover_), 1e9f);
}

// Slide in from the left

TransitionSlideInLeft* TransitionSlideInLeft::create(float duration, Scene* in) {
    auto* t = new TransitionSlideInLeft();
    if (!t->initWith(duration, in)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

void TransitionSlideInLeft::apply(float t) {
    float w = Director::instance().getVisibleSize().width;
    // Both scenes move by the same w * t and stay edge to edge: with w 800 and t 0.25 they stand
    // at -600 and 200.
    in_->setPosition(-w + w * t, 0);
    if (out_) out_->setPosition(w * t, 0);
}

}  // namespace ov
