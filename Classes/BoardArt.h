// SPDX-License-Identifier: MIT
#pragma once
// Stand-in picture, label, progress-bar and particle nodes the play screen draws with until the shared media nodes land.

#include "scene/Node.h"

#include <string>

/// A node that names its picture (a sprite frame, or an image file) and keeps the picture's size.
class ArtSprite : public ov::Node {
public:
    /// A picture from a sprite frame of the preloaded sheets.
    static ArtSprite* createWithSpriteFrameName(const std::string& frame);
    /// A picture from an image file.
    static ArtSprite* createWithFile(const std::string& file);
    /// Sets the picture; centre anchor as sprites have.
    bool initWithPicture(const std::string& name, bool isFile);
    /// Swaps the picture, keeping size, position and children.
    void setPicture(const std::string& name) { picture_ = name; }
    /// The frame or file name shown.
    const std::string& getPicture() const { return picture_; }
    /// True when the picture is an image file rather than a sprite frame.
    bool isFilePicture() const { return isFile_; }

protected:
    std::string picture_;
    bool isFile_ = false;
};

/// A line of text in a bitmap font.
class ArtLabel : public ov::Node {
public:
    /// A label showing `text` in the font file `font`.
    static ArtLabel* create(const std::string& text, const std::string& font);
    /// Sets text and font; centre anchor.
    bool init(const std::string& text, const std::string& font);
    /// Replaces the text.
    void setString(const std::string& text) { text_ = text; }
    /// The text shown.
    const std::string& getString() const { return text_; }

private:
    std::string text_, font_;
};

/// A horizontal progress bar over a sprite frame, 0 to 100 percent.
class ArtLoadingBar : public ov::Node {
public:
    /// A bar showing the frame `frame`, empty.
    static ArtLoadingBar* create(const std::string& frame);
    /// Sets the frame; centre anchor.
    bool init(const std::string& frame);
    /// Sets the filled part, clamped to 0..100.
    void setPercent(float percent);
    /// The filled part in percent.
    float getPercent() const { return percent_; }

private:
    std::string frame_;
    float percent_ = 0;
};

/// A one-shot particle burst from a description file; removes itself when its life is over.
class ArtParticles : public ov::Node {
public:
    /// A burst from the description `file`, removing itself from its parent when finished.
    static ArtParticles* create(const std::string& file);
    /// Starts the burst's life clock.
    bool init(const std::string& file);
    /// Replaces the particle picture (an image file).
    void setTextureName(const std::string& file) { texture_ = file; }
    /// The particle picture.
    const std::string& getTextureName() const { return texture_; }
    /// The description file.
    const std::string& getFile() const { return file_; }

private:
    std::string file_, texture_;
};
