// SPDX-License-Identifier: MIT
#include "presentation/Shake.h"

#include "board/GameRandom.h"
#include "presentation/ReduceMotion.h"

#include "scene/Node.h"

#include <cmath>

Shake* Shake::create(float duration, float strength) { return createWithStrength(duration, strength, strength); }

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    auto* shake = new Shake();
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!std::isfinite(duration) || !std::isfinite(strengthX) || !std::isfinite(strengthY)) return false;
    duration_ = duration < 0 ? 0 : duration;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void Shake::startWithTarget(ov::Node* target) {
    IntervalAction::startWithTarget(target);
    if (!target) return;
    initialX_ = target->getPosition().x;
    initialY_ = target->getPosition().y;
}

void Shake::update(float t) {
    if (!target_) return;
    // The horizontal draw comes first, then the vertical one: the order fixes which draw goes where.
    const float r1 = GameRandom::unit();
    const float r2 = GameRandom::unit();
    // Reduced motion keeps the draws, so that every later draw of the game is the one it would have been.
    if (ReduceMotion::isOn()) return;
    const float dx = t * (r1 * 2 * strengthX_ - strengthX_);
    const float dy = t * (r2 * 2 * strengthY_ - strengthY_);
    target_->setPosition(initialX_ + dx, initialY_ + dy);
}

void Shake::stop() {
    if (target_) target_->setPosition(initialX_, initialY_);
    IntervalAction::stop();
}
