// SPDX-License-Identifier: MIT
#pragma once
// The sprite: a node that draws one sprite frame (from the frame cache, a frame, an image file or a texture).

#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"

#include <string>

namespace ov {

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing until it gets a frame).
    static Sprite* create();
    /// A sprite of a whole image file; a missing or bad file logs one line and gives an empty sprite.
    static Sprite* create(const std::string& imageFile);
    /// A sprite of the frame cached under `name`; an unknown name logs one line and gives an empty sprite.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// A sprite of a frame (null gives an empty sprite).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A sprite of a texture, all of it or the rectangle `rect` (texture pixels from the top left).
    static Sprite* createWithTexture(Texture* texture, const Rect& rect = {});

    bool init() override;

    /// Shows another frame; the content size becomes the frame's original size. Null empties the sprite.
    void setSpriteFrame(SpriteFrame* frame);
    /// Shows the cached frame `name`; an unknown name logs one line and leaves the sprite as it was.
    void setSpriteFrame(const std::string& name);
    /// The frame shown, or nullptr.
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows all of `texture`.
    void setTexture(Texture* texture);
    /// The texture shown, or nullptr.
    Texture* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }
    /// Shows the rectangle `rect` of the current texture (pixels from the top left); content size follows.
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmedSize = {});
    /// The rectangle of the texture shown.
    Rect getTextureRect() const { return frame_ ? frame_->getRect() : Rect(); }
    /// Mirrors the picture left to right.
    void setFlippedX(bool on) { flipX_ = on; }
    bool isFlippedX() const { return flipX_; }
    /// Mirrors the picture top to bottom.
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedY() const { return flipY_; }
    /// Normal (alpha) or additive blending.
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    /// Queues `frame`'s sub-rectangle `sub` (frame pixels from its top left) onto `local` (node space);
    /// shared by the widgets that cut frames up.
    static void drawFramePart(Renderer& renderer, const AffineTransform& toWorld, const SpriteFrame& frame,
                              const Rect& sub, const Rect& local, Color4B color, BlendMode blend, float globalZ,
                              bool flipX = false, bool flipY = false);

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace ov
