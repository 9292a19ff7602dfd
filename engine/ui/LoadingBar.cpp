// SPDX-License-Identifier: MIT
#include "ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace ov {

// Shows part of a picture in proportion to a percentage. Creation loads the frame, which sets the
// content size, then the percentage; drawing cuts the source and the destination by the same
// fraction, so the picture is uncovered rather than squeezed.
LoadingBar* LoadingBar::create(const std::string& name, ImageSource source, float percent) {
    auto* b = createAuto<LoadingBar>();
    b->loadTexture(name, source);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LoadingBar::loadTexture(const std::string& name, ImageSource source) {
    frame_ = loadWidgetFrame(name, source, "LoadingBar");
    setContentSize(frame_ ? frame_->getRect().size : Size());
}

void LoadingBar::setPercent(float percent) {
    // The finite test comes first because NaN would pass through std::clamp unchanged.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!frame_ || frame_->isEmpty() || percent_ <= 0) return;
    Size fs = frame_->getRect().size;
    const Size& cs = getContentSize();
    float k = percent_ / 100.0f;
    Rect src(0, 0, fs.width * k, fs.height), dst(0, 0, cs.width * k, cs.height);
    if (direction_ == Direction::Right) {
        // Both rectangles move to the right edge together: at 25 % of a 200-wide frame, the source
        // is 50 wide and starts at 150.
        src.origin.x = fs.width - src.size.width;
        dst.origin.x = cs.width - dst.size.width;
    }
    Sprite::drawFramePart(renderer, toWorld, *frame_, src, dst, Color4B(getDisplayedColor(), getDisplayedOpacity()),
                          BlendMode::Normal, getGlobalZOrder());
}

}  // namespace ov
