// SPDX-License-Identifier: MIT
#include "shell/ShellArt.h"

#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "render/TextLabel.h"
#include "ui/ColorLayer.h"
#include "ui/NineSliceImage.h"

// Wraps the engine's node factories so that the shell gets plain nodes, already styled and sized.
// Each function creates one node, sets it up and returns it without adding it to a parent, which
// is left to the caller. No state is kept between calls.
ov::Node* ShellArt::picture(const std::string& name, TextureSource source) {
    return source == TextureSource::PLIST ? ov::Sprite::createWithSpriteFrameName(name) : ov::Sprite::create(name);
}

ov::Node* ShellArt::systemLabel(const std::string& text, float fontSize, ov::Color4B textColor,
                                ov::Color4B outlineColor, float outlineWidth) {
    ov::TextLabel* label = ov::TextLabel::createWithSystemFont(text, fontSize);
    label->setTextColor(textColor);
    if (outlineWidth > 0) label->enableOutline(outlineColor, static_cast<int>(outlineWidth));
    return label;
}

ov::Node* ShellArt::gameLabel(const std::string& text, float scale) {
    ov::BitmapLabel* label = ov::BitmapLabel::create(text, "ui_font.fnt", ov::TextAlign::Center);
    // With the anchor in the middle, the label's position is its centre and scaling grows it
    // evenly to all sides.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(scale);
    return label;
}

ov::Node* ShellArt::colorLayer(ov::Color4B color, ov::Size size) {
    return ov::ColorLayer::create(color, size.width, size.height);
}

ov::Node* ShellArt::nineSlice(const std::string& file, const ov::Rect& capInsets, ov::Size size) {
    ov::NineSliceImage* view = ov::NineSliceImage::create(file, ov::ImageSource::File);
    view->setScale9Enabled(true);
    // For a 50 by 50 picture, insets of x 20, y 20, width 10 and height 10 leave 50 - 20 - 10 = 20
    // pixels for the right and bottom caps.
    view->setCapInsets(capInsets);
    view->setContentSize(size);
    return view;
}
