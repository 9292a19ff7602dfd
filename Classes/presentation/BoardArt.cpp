// SPDX-License-Identifier: MIT
#include "presentation/BoardArt.h"
#include "base/GameWide.h"

#include "presentation/ReduceMotion.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/Texture.h"

#include <set>

ArtSprite* ArtSprite::createWithSpriteFrameName(const std::string& frame) {
    ArtSprite* s = ov::createAuto<ArtSprite>();
    if (s) s->setPicture(frame);
    return s;
}

// The file name is stored before the texture loads, so getPicture() still reports it when loading
// fails and the sprite stays without a texture.
ArtSprite* ArtSprite::createWithFile(const std::string& file) {
    ArtSprite* s = ov::createAuto<ArtSprite>();
    if (!s) return nullptr;
    s->picture_ = file;
    s->isFile_ = true;
    if (ov::Texture* t = ov::TextureCache::instance().addImage(file)) s->setTexture(t);
    return s;
}

// Stores the name before looking it up: for a missing frame getPicture() returns the requested
// name while the sprite keeps whatever it showed before.
void ArtSprite::setPicture(const std::string& frame) {
    picture_ = frame;
    isFile_ = false;
    // An empty name clears only the stored name; the image stays and nothing is logged.
    if (frame.empty()) return;
    if (ov::SpriteFrame* f = ov::SpriteFrameCache::instance().getSpriteFrameByName(frame)) {
        // A sprite frame brings its own size; a bubble keeps its cell size so its decorations stay centred.
        const ov::Size keep = getContentSize();
        setSpriteFrame(f);
        // Only a size positive both ways is restored, so a sprite still at 0 by 0 takes the
        // frame's own size.
        if (keep.width > 0 && keep.height > 0) setContentSize(keep);
    } else {
        // insert().second is true only for a name not yet in the set, which limits the log to one
        // line per frame.
        if (gameWide().missingFrames.insert(frame).second)
            ov::logLine("Sprite: no sprite frame named '%s'", frame.c_str());
    }
}

ov::ParticleSystem* createBurst(const std::string& file) {
    if (!ov::FileUtils::instance().isFileExist(file)) {
        if (gameWide().missingBursts.insert(file).second)
            ov::logLine("Particles: no description file '%s'; burst not shown", file.c_str());
        return nullptr;
    }
    ov::ParticleSystem* burst = ov::ParticleSystem::create(file);
    if (burst) burst->setAutoRemoveOnFinish(true);
    if (burst && ReduceMotion::isOn()) {
        // Reduced motion: a short burst of short-lived particles (no play waits for a burst).
        ov::ParticleConfig c = burst->config();
        // A duration of zero or less is no length to shorten, so it stays as it is.
        if (c.duration > 0) c.duration *= ReduceMotion::BURST_SHARE;
        c.life *= ReduceMotion::BURST_SHARE;
        // Scaled by the same share as life, so the spread of lifetimes keeps its proportion.
        c.lifeVar *= ReduceMotion::BURST_SHARE;
        burst->setConfig(c);
    }
    return burst;
}
