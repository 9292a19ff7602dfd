// SPDX-License-Identifier: MIT
#include "ui/NineSliceImage.h"

#include "core/Log.h"

#include <algorithm>

namespace ov {

// Finds a widget's picture by name and draws it either stretched whole or cut into a grid of three
// by three. setSpriteFrame() keeps the frame and takes over its size, and draw() calls slices()
// once per axis for the source and destination lengths of the strips. A picture that was not found
// travels through as null, giving an empty size and a draw() that returns at once. Insets and the
// slicing flag are read at each draw, so changing them needs no rebuild.
SpriteFrame* loadWidgetFrame(const std::string& name, ImageSource source, const char* who) {
    if (name.empty()) return nullptr;
    if (source == ImageSource::Frame) {
        SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!f) logLine("%s: no sprite frame named '%s'", who, name.c_str());
        return f;
    }
    Texture* t = TextureCache::instance().addImage(name);  // logs its own line when the file is bad
    return t ? SpriteFrame::createWithTexture(t, Rect({0, 0}, t->getContentSize())) : nullptr;
}

NineSliceImage* NineSliceImage::create(const std::string& name, ImageSource source) {
    return createWithSpriteFrame(loadWidgetFrame(name, source, "NineSliceImage"));
}

NineSliceImage* NineSliceImage::createWithSpriteFrame(SpriteFrame* frame) {
    auto* v = createAuto<NineSliceImage>();
    v->setSpriteFrame(frame);
    return v;
}

bool NineSliceImage::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    return true;
}

void NineSliceImage::setSpriteFrame(SpriteFrame* frame) {
    frame_ = frame;
    setContentSize(frame ? frame->getRect().size : Size());
}

namespace {

// Splits a source length into caps and centre, and the destination length likewise: caps keep their size
// unless the destination is too small for both, then they shrink in proportion and the centre vanishes.
void slices(float source, float first, float middle, float dest, float (&src)[3], float (&dst)[3]) {
    // Clamping in this order keeps all three parts at zero or more and their sum equal to the
    // source, even when the insets exceed the picture.
    first = std::clamp(first, 0.0f, source);
    middle = std::clamp(middle, 0.0f, source - first);
    float last = source - first - middle;
    src[0] = first, src[1] = middle, src[2] = last;
    float caps = first + last;
    if (dest >= caps) {
        // Source 30 with first 10 and middle 10 has caps of 20; a destination of 100 becomes 10,
        // 80, 10.
        dst[0] = first, dst[1] = dest - caps, dst[2] = last;
    } else {
        // The same caps in a destination of 10 give k = 0.5, so 5, 0, 5.
        float k = caps > 0 ? dest / caps : 0;
        dst[0] = first * k, dst[1] = 0, dst[2] = last * k;
    }
}

}  // namespace

void NineSliceImage::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!frame_ || frame_->isEmpty()) return;
    Size fs = frame_->getRect().size;
    const Size& cs = getContentSize();
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    float z = getGlobalZOrder();
    if (!sliced_) {
        Sprite::drawFramePart(renderer, toWorld, *frame_, Rect({0, 0}, fs), Rect({0, 0}, cs), color, BlendMode::Normal,
                              z);
        return;
    }
    // One positive value is enough to count as set insets; only when none is positive are thirds
    // used.
    Rect in = insets_;
    if (in.size.width <= 0 && in.size.height <= 0 && in.origin.x <= 0 && in.origin.y <= 0)
        in = Rect(fs.width / 3, fs.height / 3, fs.width / 3, fs.height / 3);
    float sx[3], dx[3], sy[3], dy[3];
    slices(fs.width, in.origin.x, in.size.width, cs.width, sx, dx);
    slices(fs.height, in.origin.y, in.size.height, cs.height, sy, dy);  // from the top
    // Source rows run down from the top, while destination y grows upwards, so dstTop starts at
    // the full height and falls. With heights 10, 80, 10 the rows sit at y 90, 10 and 0.
    float srcY = 0, dstTop = cs.height;
    for (int row = 0; row < 3; ++row) {
        float srcX = 0, dstX = 0;
        for (int col = 0; col < 3; ++col) {
            // Empty strips draw nothing, but the offsets below still advance past them.
            if (sx[col] > 0 && sy[row] > 0 && dx[col] > 0 && dy[row] > 0)
                Sprite::drawFramePart(renderer, toWorld, *frame_, Rect(srcX, srcY, sx[col], sy[row]),
                                      Rect(dstX, dstTop - dy[row], dx[col], dy[row]), color, BlendMode::Normal, z);
            srcX += sx[col];
            dstX += dx[col];
        }
        srcY += sy[row];
        dstTop -= dy[row];
    }
}

}  // namespace ov
