// SPDX-License-Identifier: MIT
#include "presentation/EffectManager.h"

#include "presentation/Number.h"

#include "actions/Action.h"
#include "core/Log.h"
#include "particles/ParticleSystem.h"
#include "render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The node the level's effects hang on, so they scroll with the field; nullptr (with a log line) when there is
// no level or its field is not built.
ov::Node* levelBar(const EffectTarget* level, const char* effect) {
    if (!level) {
        ov::logLine("EffectManager: %s without a running level", effect);
        return nullptr;
    }
    ov::Node* bar = level->effectLayer();
    if (!bar) ov::logLine("EffectManager: %s before the level's field exists", effect);
    return bar;
}

void comboBonusStep(EffectTarget* level, const ov::Vec2& position) {
    // The counter is read again now, at the end of the banner: shots resolved meanwhile count.
    ov::Node* bar = levelBar(level, "combo bonus");
    if (!bar) return;
    const int bonus = EffectManager::comboBonus(level->currentCombo());
    ov::Node* digits = Number::getInstance()->convert("number_5", bonus, Number::GRAVITY_CENTER);
    digits->setPosition(position);
    digits->setScale(1.2f);
    bar->addChild(digits);
    level->addScore(bonus);
    digits->runAction(ov::Sequence::create(ov::MoveBy::create(0.6f, {0, 50}), ov::RemoveSelf::create()));
}

// ---- Score pop-up placement

// Score pop-ups are centred on their bubble and drawn smaller than the digits' cells, so that the pop-ups of a
// row of bubbles (61 apart) keep a clear gap; one that would still touch a pop-up already rising (a fall or
// the end-of-level bonus shots landing close together) is lifted above it. Only the picture moves: the
// points are counted where and when they always were.
constexpr const char* kScorePopUp = "scorePopUp";
constexpr float kScorePopUpScale = 0.7f;
constexpr float kScorePopUpGap = 6.0f;  // the least space between two pop-ups, in the bar's units

// The pop-up's digits centred on `at`, with half the gap around them.
ov::Rect boxAt(const ov::Node* digits, const ov::Vec2& at) {
    const ov::Size size = digits->getContentSize();
    const float w = size.width * kScorePopUpScale + kScorePopUpGap, h = size.height * kScorePopUpScale + kScorePopUpGap;
    return ov::Rect(at.x - w / 2, at.y - h / 2, w, h);
}

// Where a new pop-up goes: at `at`, or lifted just above the pop-ups it would touch there and above the level's
// keep-out rectangle (the shots counter). Each lift clears one obstacle for good (all pop-ups rise together), so
// this ends after at most one lift per pop-up on the field and one for the keep-out.
ov::Vec2 clearSpotFor(const ov::Node* bar, const ov::Node* digits, ov::Vec2 at, const ov::Rect& keepOut) {
    for (;;) {
        const ov::Rect mine = boxAt(digits, at);
        if (keepOut.size.width > 0 && keepOut.size.height > 0 && mine.minX() < keepOut.maxX() &&
            keepOut.minX() < mine.maxX() && mine.minY() < keepOut.maxY() && keepOut.minY() < mine.maxY()) {
            at.y = keepOut.maxY() + mine.size.height / 2 + 0.01f;
            continue;
        }
        // Boxes that only touch are a whole gap apart.
        auto touches = [&mine](const ov::Node* other) {
            if (other->getName() != kScorePopUp) return false;
            const ov::Rect theirs = boxAt(other, other->getPosition());
            return mine.minX() < theirs.maxX() && theirs.minX() < mine.maxX() && mine.minY() < theirs.maxY() &&
                   theirs.minY() < mine.maxY();
        };
        const auto& others = bar->getChildren();
        auto blocker = std::find_if(others.begin(), others.end(), touches);
        if (blocker == others.end()) return at;
        // A hair above, so that rounding can never find the same pop-up in the way again.
        at.y = boxAt(*blocker, (*blocker)->getPosition()).maxY() + mine.size.height / 2 + 0.01f;
    }
}

}  // namespace

void EffectManager::showScoreEffect(EffectTarget* level, const ov::Vec2& position, int score) {
    if (!level) {
        levelBar(level, "score pop-up");
        return;
    }
    // The points count when the pop-up starts, not when it ends (and even when there is nothing to draw on).
    level->addScore(score);
    ov::Node* bar = levelBar(level, "score pop-up");
    if (!bar) return;
    ov::Node* digits = Number::getInstance()->convert("number_5", score, Number::GRAVITY_CENTER);
    digits->setName(kScorePopUp);
    digits->setAnchorPoint({0.5f, 0.5f});
    digits->setScale(kScorePopUpScale);
    digits->setPosition(clearSpotFor(bar, digits, position, level->popUpKeepOut()));
    bar->addChild(digits);
    digits->runAction(ov::Sequence::create(ov::MoveBy::create(0.8f, {0, 20}), ov::RemoveSelf::create()));
}

void EffectManager::showComboEffect(EffectTarget* level, const ov::Vec2& position) {
    ov::Node* bar = levelBar(level, "combo banner");
    if (!bar) return;
    ov::Sprite* banner = ov::Sprite::createWithSpriteFrameName("combo.png");
    banner->setPosition(position);
    bar->addChild(banner);

    ov::Node* count = Number::getInstance()->convert("number_4", level->currentCombo(), Number::GRAVITY_CENTER);
    count->setPosition(banner->getContentSize().width, 0);
    count->setCascadeOpacityEnabled(true);
    banner->addChild(count);
    banner->setCascadeOpacityEnabled(true);  // fading the word fades the number with it

    // The bonus step runs before the banner removes itself: removal cleans the banner up, which stops its
    // actions, so a step placed after it would never run. The banner hangs on the level's own layer, so the level
    // is still there whenever the step runs.
    banner->runAction(ov::Sequence::create(
        ov::ScaleTo::create(0.4f, 1.2f), ov::ScaleTo::create(0.4f, 0.8f), ov::FadeOut::create(0.2f),
        ov::CallFunc::create([level, position] { comboBonusStep(level, position); }), ov::RemoveSelf::create()));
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
