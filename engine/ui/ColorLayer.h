// SPDX-License-Identifier: MIT
#pragma once
// The colour layer: a solid rectangle (a full-screen layer by default) in a colour and opacity.

#include "scene/Scene.h"

namespace ov {

class ColorLayer : public Layer {
public:
    /// A layer of the visible size in `color`; its alpha becomes the layer's opacity.
    static ColorLayer* create(Color4B color);
    /// A layer of `width` x `height` in `color`.
    static ColorLayer* create(Color4B color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;
};

}  // namespace ov
