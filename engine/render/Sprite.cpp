// SPDX-License-Identifier: MIT
#include "render/Sprite.h"

#include "core/Log.h"

#include <utility>

namespace ov {

// Shows a sprite frame as one textured quad. Each way of choosing a picture, be it a file,
// texture, rectangle or cached name, ends in setSpriteFrame(SpriteFrame*), which stores the frame
// and resets the content size to the frame's original size. A size set by hand must therefore come
// after the picture. draw() then fits the trimmed region into the content size, and
// drawFramePart() maps the corners to world space and queues them.
Sprite* Sprite::create() { return createAuto<Sprite>(); }

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* s = create();
    if (Texture* t = TextureCache::instance().addImage(imageFile)) s->setTexture(t);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!f) logLine("Sprite: no sprite frame named '%s'", name.c_str());
    s->setSpriteFrame(f);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = create();
    s->setTexture(texture);
    // The default rectangle has no area and keeps the whole texture. setTexture() has to come
    // first, as setTextureRect() cuts from the texture of the current frame.
    if (texture && rect.size.width > 0 && rect.size.height > 0) s->setTextureRect(rect);
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!f) {
        logLine("Sprite: no sprite frame named '%s'", name.c_str());
        return;
    }
    setSpriteFrame(f);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        setSpriteFrame(nullptr);
        return;
    }
    // A plain texture is wrapped in a frame covering all of it, so draw() has a single case to
    // handle.
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect({0, 0}, texture->getContentSize())));
}

// Makes a new frame instead of changing the current one, which may be a cached frame that other
// sprites show.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    Texture* t = getTexture();
    setSpriteFrame(SpriteFrame::createWithTexture(t, rect, rotated, {}, untrimmedSize));
}

void Sprite::drawFramePart(Renderer& renderer, const AffineTransform& toWorld, const SpriteFrame& frame,
                           const Rect& sub, const Rect& local, Color4B color, BlendMode blend, float globalZ,
                           bool flipX, bool flipY) {
    Vec2 uv[4];
    frame.texCoordsFor(sub, uv);
    // The corners run bottom left, bottom right, top right, top left. Flipping swaps texture
    // coordinates between them and leaves the positions alone.
    if (flipX) std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
    if (flipY) std::swap(uv[0], uv[3]), std::swap(uv[1], uv[2]);
    QuadVertex q[4] = {
        {toWorld.apply({local.minX(), local.minY()}), color, uv[0]},
        {toWorld.apply({local.maxX(), local.minY()}), color, uv[1]},
        {toWorld.apply({local.maxX(), local.maxY()}), color, uv[2]},
        {toWorld.apply({local.minX(), local.maxY()}), color, uv[3]},
    };
    renderer.drawQuad(frame.getTexture(), q, blend, globalZ);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!frame_ || frame_->isEmpty()) return;
    const Rect& r = frame_->getRect();
    Size orig = frame_->getOriginalSize();
    Vec2 off = frame_->getOffset();
    // The trimmed picture sits at its offset from the centre of the original one.
    float x = (orig.width - r.size.width) * 0.5f + (flipX_ ? -off.x : off.x);
    // With an original of 100 x 80, a trimmed part of 60 x 40 and an offset of (10, 5), the part
    // starts at (30, 25). Flipped in x it starts at 20 - 10 = 10, since the trimmed margins must
    // mirror along with the picture.
    float y = (orig.height - r.size.height) * 0.5f + (flipY_ ? -off.y : off.y);
    // Scale the frame to the content size, so a sprite sized by hand stretches its picture.
    const Size& cs = getContentSize();
    // A content size of 200 x 160 for that original gives a scale of 2 on both axes. An original
    // side of 0 uses 1 to avoid dividing by zero.
    float sx = orig.width > 0 ? cs.width / orig.width : 1, sy = orig.height > 0 ? cs.height / orig.height : 1;
    Rect local(x * sx, y * sy, r.size.width * sx, r.size.height * sy);
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    drawFramePart(renderer, toWorld, *frame_, Rect({0, 0}, r.size), local, color, blend_, getGlobalZOrder(), flipX_,
                  flipY_);
}

}  // namespace ov
