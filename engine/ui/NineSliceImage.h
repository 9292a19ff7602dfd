// SPDX-License-Identifier: MIT
#pragma once
// The nine-slice image view: a picture cut by its cap insets into corners that keep their size, edges that
// stretch one way and a centre that stretches both ways; its opacity cascades to its children.

#include "render/Sprite.h"
#include "scene/Node.h"

#include <string>

namespace ov {

/// Where a widget's picture comes from: an image file, or a frame of the sprite-frame cache.
enum class ImageSource { File, Frame };

/// The frame for `name` from a file or the cache; nullptr (one log line naming it) when absent.
SpriteFrame* loadWidgetFrame(const std::string& name, ImageSource source, const char* who);

class NineSliceImage : public Node {
public:
    /// An image view of a file or cached frame; a missing picture logs one line and gives an empty view.
    static NineSliceImage* create(const std::string& name, ImageSource source = ImageSource::File);
    /// An image view of a frame (null gives an empty view).
    static NineSliceImage* createWithSpriteFrame(SpriteFrame* frame);

    bool init() override;

    /// Shows another picture; the content size becomes its size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The centre rectangle in picture pixels from the top left (x = left cap, y = top cap, then the centre's
    /// width and height). A zero rectangle cuts the picture in thirds.
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& getCapInsets() const { return insets_; }
    /// Turns the slicing off (the picture stretches as a whole) or on.
    void setScale9Enabled(bool on) { sliced_ = on; }
    bool isScale9Enabled() const { return sliced_; }

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
    bool sliced_ = true;
};

}  // namespace ov
