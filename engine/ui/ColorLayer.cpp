// SPDX-License-Identifier: MIT
#include "ui/ColorLayer.h"

#include "render/Renderer.h"

namespace ov {

// Fills a rectangle with one colour. The alpha is kept as the node's opacity and joined to the
// displayed colour again when drawing, so a later change of either shows without rebuilding the
// layer.
ColorLayer* ColorLayer::create(Color4B color) {
    auto* l = createAuto<ColorLayer>();
    l->setColor(Color3B(color.r, color.g, color.b));
    l->setOpacity(color.a);
    return l;
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    ColorLayer* l = create(color);
    l->setContentSize(Size(width, height));
    return l;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& s = getContentSize();
    // A fully transparent or empty layer submits no rectangle.
    if (getDisplayedOpacity() == 0 || s.width <= 0 || s.height <= 0) return;
    renderer.drawSolidRect(toWorld, Rect(0, 0, s.width, s.height), Color4B(getDisplayedColor(), getDisplayedOpacity()),
                           getGlobalZOrder());
}

}  // namespace ov
