// SPDX-License-Identifier: MIT
#include "ShellArt.h"

#include "render/Renderer.h"
#include "render/Sprite.h"
#include "render/TextLabel.h"

#include <algorithm>

namespace {

// A plain coloured rectangle; its alpha follows the node's displayed opacity so that fades work.
class SolidRect : public ov::Node {
public:
    using ov::Node::init;
    // Splits the colour: red, green and blue become the node's colour and alpha its opacity, from
    // where draw() takes the displayed values back.
    bool init(ov::Color4B color, ov::Size size) {
        if (!ov::Node::init()) return false;
        setColor(ov::Color3B(color.r, color.g, color.b));
        setOpacity(color.a);
        setContentSize(size);
        return true;
    }
    void draw(ov::Renderer& renderer, const ov::AffineTransform& toWorld) override {
        const ov::Color3B& c = getDisplayedColor();
        // The rectangle starts at the node's own origin; toWorld alone places it on screen.
        renderer.drawSolidRect(toWorld, ov::Rect({0, 0}, getContentSize()),
                               ov::Color4B(c.r, c.g, c.b, getDisplayedOpacity()), getGlobalZOrder());
    }
};

}  // namespace

ov::Node* ShellArt::picture(const std::string& name, TextureSource source) {
    // PLIST looks the name up as a sprite frame; any other source takes it as a picture file.
    return source == TextureSource::PLIST ? ov::Sprite::createWithSpriteFrameName(name) : ov::Sprite::create(name);
}

ov::Node* ShellArt::systemLabel(const std::string& text, float fontSize, ov::Color4B textColor,
                                ov::Color4B outlineColor, float outlineWidth) {
    ov::TextLabel* label = ov::TextLabel::createWithSystemFont(text, fontSize);
    label->setTextColor(textColor);
    // The width is cut to a whole number, so 2.7 becomes 2; zero or less leaves the text without
    // an outline.
    if (outlineWidth > 0) label->enableOutline(outlineColor, static_cast<int>(outlineWidth));
    return label;
}

ov::Node* ShellArt::colorLayer(ov::Color4B color, ov::Size size) {
    return ov::createAuto<SolidRect>(color, size);
}

ov::Node* ShellArt::nineSlice(const std::string& file, CapInsets insets, ov::Size size) {
    // A nine-slice picture cannot be smaller than its fixed corners.
    size = ov::Size(std::max(size.width, insets.left + insets.right), std::max(size.height, insets.top + insets.bottom));
    // NINE-SLICE: until the image-view widget lands, the whole picture is stretched to the box.
    ov::Node* box = ov::createAuto<ov::Node>();
    box->setAnchorPoint({0.5f, 0.5f});
    box->setContentSize(size);
    // The box draws nothing itself, so without the cascade a fade of the box would not reach the
    // picture inside it.
    box->setCascadeOpacityEnabled(true);
    ov::Node* picture = ov::Sprite::create(file);
    ov::Size own = picture->getContentSize();
    // Each axis is scaled on its own: a 50 by 40 picture in a 200 by 80 box gets 4 and 2. An empty
    // picture keeps its scale, which avoids a division by zero.
    if (own.width > 0 && own.height > 0) picture->setScale(size.width / own.width, size.height / own.height);
    picture->setPosition({size.width / 2, size.height / 2});
    // The negative order keeps the picture behind children added to the box at order 0 or above.
    box->addChild(picture, -1);
    return box;
}
