// SPDX-License-Identifier: MIT
#pragma once
// The button: normal, pressed and disabled pictures, an optional system-font title, and its own swallowing
// touch listener that reports every touch event through one callback.

#include "render/Sprite.h"
#include "render/TextLabel.h"
#include "ui/NineSliceImage.h"

#include <functional>
#include <string>

namespace ov {

class TouchListener;

/// What happened to a touch the button claimed.
enum class ButtonEvent {
    Began,      // pressed (the touch started inside)
    Moved,      // moved while held
    Ended,      // released inside: the click
    Cancelled,  // released outside, or the touch was cancelled
};

class Button : public Node {
public:
    using Callback = std::function<void(Button*, ButtonEvent)>;

    /// A button without pictures (a text button: give it a content size and a title).
    static Button* create();
    /// A button of cached frames or files; empty names mean "none". A missing picture logs one line.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          ImageSource source = ImageSource::Frame);

    /// Two-phase set-up: the default look (anchor, cascading) of a fresh node.
    bool init() override;

    /// Replaces the pictures; loading the normal one sets the content size to its size.
    void loadTextureNormal(const std::string& name, ImageSource source = ImageSource::Frame);
    void loadTexturePressed(const std::string& name, ImageSource source = ImageSource::Frame);
    void loadTextureDisabled(const std::string& name, ImageSource source = ImageSource::Frame);
    /// The frame of the normal picture (nullptr when there is none).
    SpriteFrame* getNormalFrame() const { return normal_.get(); }
    /// A disabled button claims no touch and shows its disabled picture (the normal one when it has none).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// True while a claimed touch is held inside.
    bool isHighlighted() const { return highlighted_; }
    /// Growth of the picture while pressed when there is no pressed picture (0.1 = 10 %; 0 turns it off).
    void setZoomScale(float scale) {
        zoom_ = scale;
        updateLook();
    }
    /// The title, in the system font, centred.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleColor(Color4B color);
    /// The title label, or nullptr before a title is set.
    TextLabel* getTitleLabel() const { return title_; }
    /// Receives every event of the touches the button claims.
    void addTouchEventListener(Callback callback) { callback_ = std::move(callback); }
    /// True when a touch at `world` would be claimed now: visible with every ancestor, enabled, inside.
    bool hitTest(Vec2 world) const;
    /// A tap from a key: Began then Ended go to the listener, when the button and every ancestor are visible and
    /// it is enabled; false (nothing sent) otherwise.
    bool click();

    /// Resizes the button; its picture and title are laid out again.
    void setContentSize(const Size& size) override;

private:
    void updateLook();
    void layout();
    void fire(ButtonEvent e);

    Sprite* image_ = nullptr;     // child
    TextLabel* title_ = nullptr;  // child, made on first use
    RefPtr<SpriteFrame> normal_, pressed_, disabled_;
    float zoom_ = 0.1f;
    bool enabled_ = true;
    bool highlighted_ = false;
    float titleSize_ = 24;
    Color4B titleColor_{255, 255, 255, 255};
    Callback callback_;
};

}  // namespace ov
