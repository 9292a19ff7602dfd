// SPDX-License-Identifier: MIT
#include "ShellArt.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "render/Renderer.h"

#include <algorithm>

namespace {

// A plain coloured rectangle; its alpha follows the node's displayed opacity so that fades work.
class SolidRect : public ov::Node {
public:
    using ov::Node::init;
    bool init(ov::Color4B color, ov::Size size) {
        if (!ov::Node::init()) return false;
        setColor(ov::Color3B(color.r, color.g, color.b));
        setOpacity(color.a);
        setContentSize(size);
        return true;
    }
    void draw(ov::Renderer& renderer, const ov::AffineTransform& toWorld) override {
        const ov::Color3B& c = getDisplayedColor();
        renderer.drawSolidRect(toWorld, ov::Rect({0, 0}, getContentSize()),
                               ov::Color4B(c.r, c.g, c.b, getDisplayedOpacity()), getGlobalZOrder());
    }
};

}  // namespace

ov::Node* ShellArt::picture(const std::string& name, TextureSource source) {
    ov::Node* node = ov::createAuto<ov::Node>();
    if (source == TextureSource::LOCAL && !ov::FileUtils::instance().isFileExist(name))
        ov::logLine("picture %s not found", name.c_str());
    node->setAnchorPoint({0.5f, 0.5f});
    return node;
}

ov::Node* ShellArt::systemLabel(const std::string& text, float fontSize, ov::Color4B textColor,
                                ov::Color4B outlineColor, float outlineWidth) {
    (void)outlineColor;
    ov::Node* node = ov::createAuto<ov::Node>();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setColor(ov::Color3B(textColor.r, textColor.g, textColor.b));
    // Until glyphs are measured, a system-font line is about half an em per character.
    float w = static_cast<float>(text.size()) * fontSize * 0.5f + 2 * outlineWidth;
    node->setContentSize({w, fontSize * 1.2f + 2 * outlineWidth});
    return node;
}

ov::Node* ShellArt::colorLayer(ov::Color4B color, ov::Size size) {
    return ov::createAuto<SolidRect>(color, size);
}

ov::Node* ShellArt::nineSlice(const std::string& file, CapInsets insets, ov::Size size) {
    ov::Node* node = picture(file, TextureSource::LOCAL);
    // A nine-slice picture cannot be smaller than its fixed corners.
    node->setContentSize({std::max(size.width, insets.left + insets.right),
                          std::max(size.height, insets.top + insets.bottom)});
    return node;
}
