// SPDX-License-Identifier: MIT
#include "play/Bubble.h"

#include "board/GameRandom.h"
#include "play/PlayScreenEvents.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"

#include "actions/Action.h"
#include "render/Texture.h"
#include "scene/Director.h"

namespace {
// The bubble picture is one cell wide; decorations sit at its centre.
constexpr float kSize = 61.0f;
constexpr float kCentre = 30.5f;
// A bump pushes half a radius along the flight direction.
constexpr float kBumpReach = 15.25f;

// The decoration becomes a child of the bubble, so it moves, scales and leaves the field together
// with it.
ArtSprite* decoration(Bubble* owner, const char* frame) {
    ArtSprite* s = ArtSprite::createWithSpriteFrameName(frame);
    s->setPosition(kCentre, kCentre);
    owner->addChild(s);
    return s;
}
}  // namespace

Bubble* Bubble::create() { return ov::createAuto<Bubble>(); }

Bubble* Bubble::create(BUBBLE_TYPE kind) {
    Bubble* b = create();
    if (!b) return nullptr;
    b->bType = kind;
    b->candyPiece = nullptr;
    b->skullSprite = nullptr;
    b->setPicture(bubbleImageFor(kind));
    b->isColor = isColorType(kind);
    return b;
}

// The shift by one skips kind 0: an index of 0 to 6 becomes a kind of 1 to 7.
Bubble* Bubble::createRandom() { return create(static_cast<BUBBLE_TYPE>(GameRandom::index(7) + 1)); }

Bubble* Bubble::create(BUBBLE_TYPE kind, bool hasCandy, bool hasSkull) {
    Bubble* b = create(kind);
    if (!b) return nullptr;
    if (hasCandy) {
        // The candy is a bubble of its own kind, not a plain decoration, so fallCandy can later
        // detach it and run a flight on it.
        b->candyPiece = create(B_CANDY);
        b->candyPiece->setPosition(kCentre, kCentre);
        b->addChild(b->candyPiece);
    }
    if (hasSkull) b->skullSprite = decoration(b, "poison.png");
    return b;
}

bool Bubble::init() {
    if (!ArtSprite::init()) return false;
    setContentSize({kSize, kSize});
    return true;
}

Bubble::~Bubble() = default;

// Keeps kind, picture and colour flag in step, which setBType does not. BubbleManager::fieldModel
// copies both the kind and the flag, so a mismatch would reach the board searches.
void Bubble::changeTo(BUBBLE_TYPE kind) {
    bType = kind;
    setPicture(bubbleImageFor(kind));
    isColor = isColorType(kind);
}

// Positions are relative to the parent, so both bubbles must share one for the distance to mean
// anything. Centres exactly 61 apart still count as touching; a null bubble never does.
bool Bubble::isCollisionWith(Bubble* other) const {
    return other && getPosition().distance(other->getPosition()) <= kSize;
}

void Bubble::addShield() { shieldSprite = decoration(this, "shield.png"); }

void Bubble::addArrow() { arrowSprite = decoration(this, "aimat_ico.png"); }

// The actions below hold on to the play screen: they run on a bubble of its field, which goes with it.

void Bubble::showCollisionEffect(PlayScreenEvents& play) {
    // Paired with bumpEnded, which the last action of the sequence reports. Stopping the sequence
    // early would leave the pair open.
    play.bumpStarted();
    const ov::Vec2 d = play.shotDirection() * kBumpReach;
    PlayScreenEvents* level = &play;
    runAction(ov::Sequence::create(ov::Spawn::create(ov::MoveBy::create(0.1f, d), ov::ScaleTo::create(0.1f, 0.8f)),
                                   ov::Spawn::create(ov::MoveBy::create(0.1f, -d), ov::ScaleTo::create(0.1f, 1.0f)),
                                   ov::CallFunc::create([level] { level->bumpEnded(); })));
}

void Bubble::showExplodeEffect() {
    // Leaving the parent can drop the last reference to this bubble, so one is held until the
    // method returns.
    ov::RefPtr<Bubble> keep(this);
    // The particles join the parent, not the bubble, because a child would vanish with the bubble
    // a moment later.
    if (ov::Node* parent = getParent()) {
        if (ov::ParticleSystem* burst = createBurst("bubble_exp.plist")) {
            burst->setTexture(ov::TextureCache::instance().addImage(bubbleDotImageFor(bType)));
            burst->setPosition(getPosition());
            parent->addChild(burst);
        }
    }
    removeFromParent();
}

void Bubble::explodeBubble(PlayScreenEvents& play, float delay, bool withSound) {
    // The candy is detached now and waits out the delay by itself; still a child when the burst
    // comes, it would go with the bubble.
    if (candyPiece) fallCandy(play, delay);
    PlayScreenEvents* level = &play;
    // The skull reports the cell stored in the bubble, since removeBubble has emptied the board
    // entry by then. The score needs the position, so it is shown before the burst takes the
    // bubble off its parent.
    runAction(ov::Sequence::create(ov::DelayTime::create(delay), ov::CallFunc::create([this, level, withSound] {
                                       ov::RefPtr<Bubble> keep(this);
                                       if (skullSprite) level->skullBurst(rowCol, bType);
                                       if (withSound) SoundManager::playEliminate();
                                       EffectManager::showScoreEffect(level, getPosition(), 10);
                                       showExplodeEffect();
                                   })));
}

void Bubble::showFallEffect(PlayScreenEvents& play, float delay) {
    if (candyPiece) fallCandy(play, delay);
    const ov::Vec2 p0 = getPosition();
    // Without a target height the bubble falls around its own height, and the duration below still
    // stays above zero.
    const float ty = play.fallTargetY().value_or(p0.y);
    const float yEnd = ty + GameRandom::unit() * 100.0f;
    const float k = GameRandom::unit() + 0.5f;
    // k lies between 0.5 and 1.5, so the bubble drifts 15.25 to 45.75 to either side.
    const float xEnd = GameRandom::unit() > 0.5f ? p0.x + k * 30.5f : p0.x - k * 30.5f;
    const float m = GameRandom::unit() * 0.2f;
    ov::BezierConfig path{{p0.x, p0.y + 180.0f}, {xEnd, p0.y}, {xEnd, yEnd}};
    // m delays the start and shortens the flight by the same amount, so it varies the motion but
    // not the landing time. A drop of 840 after a delay of 0.2 lands at 0.2 + 0.7 + 0.5 = 1.4
    // seconds.
    const float duration = (p0.y - yEnd) / 1680.0f + 0.7f - m;
    PlayScreenEvents* level = &play;
    runAction(ov::Sequence::create(ov::DelayTime::create(delay + m), ov::BezierTo::create(duration, path),
                                   ov::CallFunc::create([this, level] {
                                       ov::RefPtr<Bubble> keep(this);
                                       EffectManager::showScoreEffect(level, getPosition(), 20);
                                       showExplodeEffect();
                                       // A whole wall of bubbles landing would be a wall of noise: one cue per four.
                                       if (level->fallLanded() % 4 == 0) SoundManager::playEliminate();
                                   })));
}

void Bubble::fallCandy(PlayScreenEvents& play, float delay) {
    Bubble* candy = candyPiece;
    if (!candy) return;
    // Cleared first, so a second call returns at the check above and the candy is collected once.
    candyPiece = nullptr;
    play.candyCollected();
    ov::Vec2 screen = getPosition();
    if (getParent()) screen = getParent()->convertToWorldSpace(getPosition());
    // Between leaving the bubble and joining the candy layer the candy has no parent, and this
    // reference keeps it alive.
    ov::RefPtr<Bubble> keep(candy);
    candy->removeFromParent(false);
    play.candyLayer()->addChild(candy);
    candy->setPosition(screen);

    const float h = ov::Director::instance().getVisibleSize().height;
    ov::BezierConfig path{{screen.x, h - 793.0f}, {490.0f, h - 793.0f}, {490.0f, h - 40.0f}};
    auto* flight = ov::Spawn::create(ov::BezierTo::create(1.2f, path),
                                     ov::Sequence::create(ov::ScaleTo::create(0.4f, 3.0f), ov::DelayTime::create(0.4f),
                                                          ov::ScaleTo::create(0.2f, 2.0f)));
    // The random wait spreads out candies released together. The flight takes 1.2 seconds, so
    // candyArrived follows candyCollected by delay plus 1.2 to 1.5 seconds.
    const float wait = delay + GameRandom::unit() * 0.3f;
    PlayScreenEvents* level = &play;
    candy->runAction(ov::Sequence::create(ov::DelayTime::create(wait), flight, ov::CallFunc::create([h, level] {
                                              SoundManager::playGetCandy();
                                              if (ov::ParticleSystem* stars = createBurst("winStar.plist")) {
                                                  stars->setPosition(490.0f, h - 40.0f);
                                                  level->candyLayer()->addChild(stars, 10);
                                              }
                                              level->candyArrived();
                                          }),
                                          ov::RemoveSelf::create()));
}

void Bubble::flyTo(const ov::Vec2& target) {
    const ov::Vec2 p0 = getPosition();
    // Both control points lie 200 above the start, so the bubble rises first even when its target
    // is lower.
    ov::BezierConfig path{{p0.x, p0.y + 200.0f}, {target.x, p0.y + 200.0f}, target};
    runAction(ov::Spawn::create(ov::ScaleTo::create(0.2f, 1.0f), ov::BezierTo::create(1.0f, path)));
}
