// SPDX-License-Identifier: MIT
#include "EffectManager.h"

#include "Number.h"
#include "PlayLayer.h"

#include "actions/Action.h"
#include "core/Log.h"
#include "particles/ParticleSystem.h"
#include "render/Sprite.h"

#include <cmath>

namespace {

// The node the level's effects hang on, so they scroll with the field; nullptr (with a log line) when no
// level is running or its field is not built.
ov::Node* levelBar(const char* effect) {
    if (!playLayer) {
        ov::logLine("EffectManager: %s without a running level", effect);
        return nullptr;
    }
    if (!playLayer->bar) ov::logLine("EffectManager: %s before the level's field exists", effect);
    return playLayer->bar;
}

void comboBonusStep(const ov::Vec2& position) {
    // The counter is read again now, at the end of the banner: shots resolved meanwhile count.
    ov::Node* bar = levelBar("combo bonus");
    if (!bar) return;
    const int bonus = EffectManager::comboBonus(playLayer->comboCount);
    ov::Node* digits = Number::getInstance()->convert("number_5", bonus, Number::GRAVITY_CENTER);
    digits->setPosition(position);
    digits->setScale(1.2f);
    bar->addChild(digits);
    playLayer->addScore(bonus);
    digits->runAction(ov::Sequence::create(ov::MoveBy::create(0.6f, {0, 50}), ov::RemoveSelf::create()));
}

}  // namespace

void EffectManager::showScoreEffect(const ov::Vec2& position, int score) {
    if (!playLayer) {
        levelBar("score pop-up");
        return;
    }
    // The points count when the pop-up starts, not when it ends (and even when there is nothing to draw on).
    playLayer->addScore(score);
    ov::Node* bar = levelBar("score pop-up");
    if (!bar) return;
    ov::Node* digits = Number::getInstance()->convert("number_5", score, Number::GRAVITY_CENTER);
    digits->setPosition(position);
    bar->addChild(digits);
    digits->runAction(ov::Sequence::create(ov::MoveBy::create(0.8f, {0, 20}), ov::RemoveSelf::create()));
}

void EffectManager::showComboEffect(const ov::Vec2& position) {
    ov::Node* bar = levelBar("combo banner");
    if (!bar) return;
    ov::Sprite* banner = ov::Sprite::createWithSpriteFrameName("combo.png");
    banner->setPosition(position);
    bar->addChild(banner);

    ov::Node* count = Number::getInstance()->convert("number_4", playLayer->comboCount, Number::GRAVITY_CENTER);
    count->setPosition(banner->getContentSize().width, 0);
    count->setCascadeOpacityEnabled(true);
    banner->addChild(count);
    banner->setCascadeOpacityEnabled(true);  // fading the word fades the number with it

    // The bonus step runs before the banner removes itself: removal cleans the banner up, which stops its
    // actions, so a step placed after it would never run.
    banner->runAction(ov::Sequence::create(ov::ScaleTo::create(0.4f, 1.2f), ov::ScaleTo::create(0.4f, 0.8f),
                                           ov::FadeOut::create(0.2f),
                                           ov::CallFunc::create([position] { comboBonusStep(position); }),
                                           ov::RemoveSelf::create()));
}

void EffectManager::showStarPathEffect(ov::Node* parent, const ov::Vec2& from, const ov::Vec2& to,
                                       const std::function<void()>& done) {
    if (!parent) {
        // Nothing to draw on; what the trail leads to (coins, a prop) still happens.
        ov::logLine("EffectManager: star trail without a parent node");
        if (done) done();
        return;
    }
    ov::ParticleSystem* particles = ov::ParticleSystem::create("starsLz.plist");
    ov::Node* trail = particles;
    if (particles) {
        // Particles stay where they were emitted while the emitter moves on, which draws the trail.
        particles->setPositionType(ov::ParticleSystem::PositionType::Free);
    } else {
        trail = ov::Node::create();  // keeps the timing of the call-back even without the particles
    }
    trail->setPosition(from);
    parent->addChild(trail);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float seconds = std::sqrt(dx * dx + dy * dy) / 720.0f;
    // `done` runs before the trail removes itself: removal cleans the trail up and stops its actions.
    std::function<void()> then = done;
    trail->runAction(ov::Sequence::create(ov::MoveTo::create(seconds, to), ov::CallFunc::create([then] {
                                              if (then) then();
                                          }),
                                          ov::RemoveSelf::create()));
}
