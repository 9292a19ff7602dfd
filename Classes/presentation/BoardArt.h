// SPDX-License-Identifier: MIT
#pragma once
// Play-screen pictures that remember their picture's name (for the state dump and tests), and one-shot bursts.

#include "particles/ParticleSystem.h"
#include "render/Sprite.h"

#include <string>

/// A sprite that keeps the name of its sprite frame or image file.
class ArtSprite : public ov::Sprite {
public:
    /// A picture from a sprite frame of the preloaded sheets; a missing frame logs one line and shows nothing.
    static ArtSprite* createWithSpriteFrameName(const std::string& frame);
    /// A picture from an image file; a missing file logs one line and shows nothing.
    static ArtSprite* createWithFile(const std::string& file);
    /// Shows another sprite frame, keeping position and children.
    void setPicture(const std::string& frame);
    /// The frame or file name shown.
    const std::string& getPicture() const { return picture_; }
    /// True when the picture is an image file rather than a sprite frame.
    bool isFilePicture() const { return isFile_; }

protected:
    std::string picture_;
    bool isFile_ = false;
};

/// A one-shot particle burst from a description file, removing itself when done; nullptr (and one log line per
/// file) when the description is missing, since an empty emitter would never end.
ov::ParticleSystem* createBurst(const std::string& file);
