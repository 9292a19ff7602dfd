// SPDX-License-Identifier: MIT
#pragma once
// Sprite frames (a rectangle of a texture, possibly rotated and trimmed) and the process's sprite-frame cache,
// which owns every frame registered by name and reads sprite sheets (XML property lists).

#include "core/Ref.h"
#include "core/Types.h"
#include "render/Texture.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ov {

class SpriteFrame : public Ref {
public:
    /// A frame of an image file through the texture cache; a missing file logs one line and gives an empty frame.
    static SpriteFrame* create(const std::string& imageFile, const Rect& rect);
    /// A frame of `texture` (may be null: an empty frame). `rect` is in texture pixels from the top left and
    /// holds the unrotated size; a rotated frame lies turned 90° clockwise in the texture. A zero original
    /// size means the rectangle's size.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                                          Size originalSize = {});

    /// The texture, or nullptr for an empty frame.
    Texture* getTexture() const { return texture_.get(); }
    /// True when there is nothing to draw.
    bool isEmpty() const { return !texture_; }
    /// The frame's rectangle in texture pixels (unrotated size).
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    /// Centre of the trimmed rectangle minus the centre of the original picture, y up.
    Vec2 getOffset() const { return offset_; }
    /// Size of the picture before trimming; the content size of sprites showing the frame.
    Size getOriginalSize() const { return originalSize_; }
    /// Texture coordinates of the corners (bottom left, bottom right, top right, top left) of `sub`, a rectangle
    /// in the frame's own pixels from its top left; rotation is taken care of.
    void texCoordsFor(const Rect& sub, Vec2 (&uv)[4]) const;

    SpriteFrame() = default;

private:
    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

/// The process-wide cache of named sprite frames.
class SpriteFrameCache {
public:
    /// The process-wide cache.
    static SpriteFrameCache& instance();

    /// Adds every frame of a sheet; its texture is the metadata's textureFileName (relative to the sheet's folder)
    /// or the sheet's name with ".png". A sheet already added is skipped. False (one log line) on failure.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Same, with the texture given by file name.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Adds the frames of sheet text over an already loaded texture; `name` is used in log lines.
    bool addSpriteFramesWithData(const std::string& plistText, Texture* texture, const std::string& name);
    /// Registers one frame under `name` (replacing any frame of that name).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame registered under `name`, or nullptr.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// True when the sheet file was added.
    bool isSheetLoaded(const std::string& plist) const;
    /// Forgets one frame.
    void removeSpriteFrameByName(const std::string& name);
    /// Forgets frames nothing else holds.
    void removeUnusedSpriteFrames();
    /// Forgets every frame and sheet.
    void removeSpriteFrames();
    /// Number of named frames.
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& text, Texture* texture, const std::string& name, const std::string& plistPath,
                   bool textureGiven);
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> sheets_;
};

}  // namespace ov
