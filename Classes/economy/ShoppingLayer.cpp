// SPDX-License-Identifier: MIT
#include "economy/ShoppingLayer.h"
#include "base/GameWide.h"

#include "presentation/DialogKeys.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"

#include "actions/Action.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "scene/Director.h"
#include "ui/ColorLayer.h"

bool& ShoppingLayer::declineAtOnce = gameWide().shopDeclinesAtOnce;

ShoppingLayer* ShoppingLayer::create() { return ov::createAuto<ShoppingLayer>(); }

bool ShoppingLayer::init() {
    if (!ov::Layer::init()) return false;
    // The shop counts as a pop-up over whatever screen opened it.
    gameWide().openPopUps += 1;
    visible = ov::Director::instance().getVisibleSize();
    const float w = visible.width, h = visible.height;
    (void)w;

    // Nothing under the shop receives a touch.
    ov::ColorLayer* dim = ov::ColorLayer::create({0, 0, 0, 100});
    addChild(dim);
    auto* swallow = ov::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](ov::Touch*, ov::Event*) { return true; };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(swallow, dim);
    // Nor a key; the back key closes it. The focus starts on the close button: no key spends coins unasked.
    const std::function<void()> closeShop = [this] { close(); };
    DialogKeys::closeOnBack(this, closeShop, "shop_close");

    // The coin balance waits above the screen until it slides in.
    shopCoins = MyCoins::create();
    shopCoins->setPosition(360, h + 100);
    addChild(shopCoins);

    // The panel waits left of the screen until it slides in.
    shopPanel = ov::NineSliceImage::create("help.png", ov::ImageSource::Frame);
    shopPanel->setCapInsets({300, 150, 58, 15});
    shopPanel->setPosition(-360, h / 2);
    addChild(shopPanel);

    // The red title band with the shop's caption.
    shopTitle = ov::Sprite::createWithSpriteFrameName("red_title.png");
    shopTitle->setPosition(330, 700);
    shopPanel->addChild(shopTitle);
    ov::Sprite* caption = ov::Sprite::createWithSpriteFrameName("Shop.png");
    caption->setPosition(0.5f * shopTitle->getContentSize().width, 0.6f * shopTitle->getContentSize().height);
    shopTitle->addChild(caption);

    shopCloseButton = ov::Button::create("close.png");
    shopCloseButton->setName("shop_close");
    TouchTarget::grow(shopCloseButton);
    shopCloseButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) close();
    });
    shopPanel->addChild(shopCloseButton);

    // Balance and panel slide in, overshoot a little and settle.
    shopCoins->runAction(ov::Sequence::create(ov::MoveTo::create(0.4f, {360, h / 2 + 460}),
                                              ov::MoveTo::create(0.3f, {360, h / 2 + 480})));
    shopPanel->runAction(
        ov::Sequence::create(ov::MoveTo::create(0.4f, {390, h / 2}), ov::MoveTo::create(0.3f, {360, h / 2})));
    return true;
}

void ShoppingLayer::initMultiPropShopLayer(std::vector<PropBasket*> baskets) {
    callBackAfterClose = true;
    shopPanel->setContentSize({658, 720});
    const ov::Size c = shopCloseButton->getContentSize();
    shopCloseButton->setPosition(658 - c.width / 2, 720 - c.height / 2);
    for (size_t i = 0; i < baskets.size(); ++i) {
        if (!baskets[i]) continue;
        ov::Sprite* row = baskets[i]->getShopItem(shopCoins);
        row->setPosition(330, 530 - 180.0f * static_cast<float>(i));
        shopPanel->addChild(row);
    }
}

void ShoppingLayer::initSinglePropShopLayer(PropBasket* basket) {
    callBackAfterClose = basket && basket->isTempProp();
    shopPanel->setContentSize({658, 300});
    const ov::Size c = shopCloseButton->getContentSize();
    shopCloseButton->setPosition(658 - c.width / 2, 300 - c.height / 2);
    shopTitle->setPosition(330, 300);
    if (!basket) return;
    ov::Sprite* row = basket->getShopItem(shopCoins);
    row->setPosition(330, 150);
    shopPanel->addChild(row);
}

void ShoppingLayer::onEnter() {
    ov::Layer::onEnter();
    // Declined at once: no exit animation, so a level played by a test is ready to aim as soon as before.
    if (declineAtOnce)
        scheduleOnce(
            [this](float) {
                if (closing) return;
                closing = true;
                finishClose();
            },
            0, "declineAtOnce");
}

void ShoppingLayer::finishClose() {
    ov::RefPtr<ShoppingLayer> keep(this);  // removing the layer may drop its last reference
    removeFromParent();
    if (callBackAfterClose && handBack_) handBack_();
    gameWide().openPopUps -= 1;
}

void ShoppingLayer::close() {
    if (closing) return;
    closing = true;
    SoundManager::playClick();
    const float h = visible.height;
    shopPanel->runAction(ov::Sequence::create(ov::MoveTo::create(0.3f, {310, h / 2}),
                                              ov::MoveTo::create(0.2f, {1080, h / 2}),
                                              ov::CallFunc::create([this] { finishClose(); })));
    shopCoins->runAction(
        ov::Sequence::create(ov::MoveTo::create(0.2f, {360, h / 2 + 460}), ov::MoveTo::create(0.3f, {360, h + 100})));
}
