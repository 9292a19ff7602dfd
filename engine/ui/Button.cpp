// SPDX-License-Identifier: MIT
#include "ui/Button.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

namespace ov {

// Runs a push button made of one child picture, an optional title and a touch listener tied to the
// node. Touch handlers and click() both end in fire(), which hands the event to the single
// callback. Handlers, texture loads and setEnabled() change the state fields and then call
// updateLook(), which picks frame and scale from them and ends in layout() to centre the children.
// Both helpers check for null children, as they can run before the picture or title is made.
Button* Button::create() { return createAuto<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ImageSource source) {
    Button* b = create();
    b->loadTextureNormal(normal, source);
    b->loadTexturePressed(pressed, source);
    b->loadTextureDisabled(disabled, source);
    return b;
}

bool Button::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    image_ = Sprite::create();
    // Order -1 keeps the picture below the title, which is added at 1.
    addChild(image_, -1);
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!hitTest(t->getLocation())) return false;
        highlighted_ = true;
        updateLook();
        fire(ButtonEvent::Began);
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        bool inside = hitTest(t->getLocation());
        // The look changes only when the finger crosses the edge, while Moved is sent for every
        // move. hitTest() also covers the enabled flag and visibility, so a button disabled during
        // a touch counts as outside and its release gives Cancelled.
        if (inside != highlighted_) {
            highlighted_ = inside;
            updateLook();
        }
        fire(ButtonEvent::Moved);
    };
    l->onTouchEnded = [this](Touch* t, Event*) {
        bool inside = hitTest(t->getLocation());
        // Reset before fire(), so the callback sees the button already released; nothing touches
        // the button after the callback, which may have removed it.
        highlighted_ = false;
        updateLook();
        fire(inside ? ButtonEvent::Ended : ButtonEvent::Cancelled);
    };
    l->onTouchCancelled = [this](Touch*, Event*) {
        highlighted_ = false;
        updateLook();
        fire(ButtonEvent::Cancelled);
    };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l, this);
    return true;
}

void Button::fire(ButtonEvent e) {
    if (!callback_) return;
    RefPtr<Button> keep(this);  // the callback may remove the button (a pop-up closing itself)
    // A callback may set another listener on this button; running a copy keeps the executing
    // function alive when callback_ is replaced.
    Callback cb = callback_;
    cb(this, e);
}

bool Button::hitTest(Vec2 world) const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 p = convertToNodeSpace(world);
    const Size& s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Tests no position and leaves the highlight alone; the conditions are checked once, before Began.
bool Button::click() {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    RefPtr<Button> keep(this);  // the release may remove the button
    fire(ButtonEvent::Began);
    fire(ButtonEvent::Ended);
    return true;
}

void Button::loadTextureNormal(const std::string& name, ImageSource source) {
    normal_ = loadWidgetFrame(name, source, "Button");
    // A name that finds no picture leaves the content size as it was.
    if (normal_) setContentSize(normal_->getOriginalSize());
    updateLook();
}

void Button::loadTexturePressed(const std::string& name, ImageSource source) {
    pressed_ = loadWidgetFrame(name, source, "Button");
    updateLook();
}

void Button::loadTextureDisabled(const std::string& name, ImageSource source) {
    disabled_ = loadWidgetFrame(name, source, "Button");
    updateLook();
}

void Button::setEnabled(bool on) {
    enabled_ = on;
    // Without this, a button disabled while held would look pressed when enabled again.
    if (!on) highlighted_ = false;
    updateLook();
}

void Button::updateLook() {
    if (!image_) return;
    SpriteFrame* f = normal_.get();
    float scale = 1;
    if (!enabled_) {
        if (disabled_) f = disabled_.get();
    } else if (highlighted_) {
        if (pressed_)
            f = pressed_.get();
        else
            scale = 1 + zoom_;
    }
    if (image_->getSpriteFrame() != f) image_->setSpriteFrame(f);
    image_->setScale(scale);
    // Must follow the frame change, because layout() fits the new frame to the button's size.
    layout();
}

void Button::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layout();
}

void Button::layout() {
    const Size& s = getContentSize();
    Vec2 centre(s.width * 0.5f, s.height * 0.5f);
    if (image_) {
        image_->setPosition(centre);
        // A picture of another size than the button (pressed, disabled) is shown at the button's size.
        if (SpriteFrame* f = image_->getSpriteFrame(); f && s.width > 0 && s.height > 0) image_->setContentSize(s);
    }
    if (title_) title_->setPosition(centre);
}

void Button::setTitleText(const std::string& text) {
    if (!title_) {
        // Uses the size and colour kept by the setters, so they may be called before there is a
        // title.
        title_ = TextLabel::createWithSystemFont(text, titleSize_);
        title_->setTextColor(titleColor_);
        addChild(title_, 1);
        layout();
        return;
    }
    title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) title_->setFontSize(size);
}

void Button::setTitleColor(Color4B color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(color);
}

}  // namespace ov
