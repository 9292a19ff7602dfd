// SPDX-License-Identifier: MIT
#include "BoardArt.h"

#include "actions/Action.h"

#include <algorithm>

namespace {
// Particle bursts of the play screen last well under a second; the stand-in keeps its node that long.
constexpr float kParticleLife = 0.5f;
}  // namespace

// Both factories create the node first and then pass the name on; the flag given to
// initWithPicture is their only difference.
ArtSprite* ArtSprite::createWithSpriteFrameName(const std::string& frame) {
    ArtSprite* s = ov::createAuto<ArtSprite>();
    if (s) s->initWithPicture(frame, false);
    return s;
}

ArtSprite* ArtSprite::createWithFile(const std::string& file) {
    ArtSprite* s = ov::createAuto<ArtSprite>();
    if (s) s->initWithPicture(file, true);
    return s;
}

// Records the name without loading anything and sets no content size, so code that needs a width
// has to supply it, as PlayLayer::init does for its bar.
bool ArtSprite::initWithPicture(const std::string& name, bool isFile) {
    picture_ = name;
    isFile_ = isFile;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

ArtLabel* ArtLabel::create(const std::string& text, const std::string& font) {
    return ov::createAuto<ArtLabel>(text, font);
}

bool ArtLabel::init(const std::string& text, const std::string& font) {
    text_ = text;
    font_ = font;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

ArtLoadingBar* ArtLoadingBar::create(const std::string& frame) { return ov::createAuto<ArtLoadingBar>(frame); }

bool ArtLoadingBar::init(const std::string& frame) {
    frame_ = frame;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// PlayLayer passes score / fullScore * 100, which goes past 100 once the score beats fullScore;
// 130 is stored as 100.
void ArtLoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

ArtParticles* ArtParticles::create(const std::string& file) { return ov::createAuto<ArtParticles>(file); }

bool ArtParticles::init(const std::string& file) {
    file_ = file;
    setAnchorPoint({0.5f, 0.5f});
    // Removal is queued at creation, so a pointer kept longer than kParticleLife may point to a
    // node already gone.
    runAction(ov::Sequence::create(ov::DelayTime::create(kParticleLife), ov::RemoveSelf::create()));
    return true;
}
