// SPDX-License-Identifier: MIT
#pragma once
// The loading bar: a picture shown from one side up to a percentage, by clipping its texture rectangle.

#include "render/Sprite.h"
#include "ui/NineSliceImage.h"

#include <string>

namespace ov {

class LoadingBar : public Node {
public:
    /// Which side the bar grows from.
    enum class Direction { Left, Right };

    /// A bar of a cached frame or a file at `percent`; a missing picture logs one line and gives an empty bar.
    static LoadingBar* create(const std::string& name, ImageSource source = ImageSource::Frame, float percent = 0);

    bool init() override;

    /// Shows another picture; the content size becomes its size.
    void loadTexture(const std::string& name, ImageSource source = ImageSource::Frame);
    /// How much is shown, 0 to 100 (clamped).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    float percent_ = 0;
    Direction direction_ = Direction::Left;
};

}  // namespace ov
