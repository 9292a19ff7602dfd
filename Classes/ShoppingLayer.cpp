// SPDX-License-Identifier: MIT
#include "ShoppingLayer.h"

#include "PlayLayer.h"
#include "PopManager.h"

#include "actions/Action.h"

ShoppingLayer* ShoppingLayer::create() { return ov::createAuto<ShoppingLayer>(); }

bool ShoppingLayer::init() {
    if (!ov::Layer::init()) return false;
    PopManager::tipingCnt += 1;
    return true;
}

void ShoppingLayer::initMultiPropShopLayer(std::vector<PropBasket*> baskets) {
    baskets_ = std::move(baskets);
    callBackAfterClose_ = true;
}

void ShoppingLayer::initSinglePropShopLayer(PropBasket* basket) {
    baskets_ = {basket};
    callBackAfterClose_ = basket && basket->getPropType() >= PROP_BUBBLE_OUT;
}

void ShoppingLayer::onEnter() {
    ov::Layer::onEnter();
    // No shop rows yet: the offer is declined on the next frame, free props included.
    scheduleOnce([this](float) { close(); }, 0, "interimClose");
}

void ShoppingLayer::close() {
    if (closed_) return;
    ov::RefPtr<ShoppingLayer> keep(this);  // removing the layer may drop its last reference
    closed_ = true;
    PopManager::tipingCnt -= 1;
    if (callBackAfterClose_ && playLayer) {
        playLayer->runAction(ov::Sequence::create(ov::DelayTime::create(0.3f), ov::CallFunc::create([] {
            if (playLayer) playLayer->callBackAfterShopping();
        })));
    }
    removeFromParent();
}
