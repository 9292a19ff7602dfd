// SPDX-License-Identifier: MIT
#pragma once
// The prop shop over the play screen: shop rows and a coin widget; temporary props are handed back on close.

#include "economy/MyCoins.h"
#include "economy/PropBasket.h"

#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/NineSliceImage.h"

#include <functional>
#include <vector>

/// A modal shop pop-up for one or more props.
class ShoppingLayer : public ov::Layer {
public:
    /// When set, every shop closes unbought on its first frame (tests that play levels without shopping).
    static bool& declineAtOnce;

    /// A shop with its common parts; a layout operation follows.
    static ShoppingLayer* create();
    /// Counts as an open pop-up; dimmer, coin widget, panel, title, close button and their entrance.
    bool init() override;
    /// The pre-level offer: one row per basket, in order; closing hands the props back.
    void initMultiPropShopLayer(std::vector<PropBasket*> baskets);
    /// A shop for one prop; closing hands a temporary prop back.
    void initSinglePropShopLayer(PropBasket* basket);
    /// What handing the props back does: the screen that opened the shop puts them into effect (none: nothing).
    void setHandBack(std::function<void()> handBack) { handBack_ = std::move(handBack); }
    /// The close button's release: the exit animation, then the layer goes (a second call does nothing).
    void close();

    void onEnter() override;

    /// The shop's coin widget.
    MyCoins* getShopCoins() const { return shopCoins; }
    /// The panel holding title, rows and close button.
    ov::NineSliceImage* getShopPanel() const { return shopPanel; }
    /// The close button.
    ov::Button* getCloseButton() const { return shopCloseButton; }
    /// True when closing hands the props back to the screen that opened the shop.
    bool callsBackAfterClose() const { return callBackAfterClose; }
    /// True once the close has started.
    bool isClosing() const { return closing; }

private:
    void finishClose();

    MyCoins* shopCoins = nullptr;
    ov::NineSliceImage* shopPanel = nullptr;
    ov::Sprite* shopTitle = nullptr;
    ov::Button* shopCloseButton = nullptr;
    bool callBackAfterClose = false;
    std::function<void()> handBack_;
    // The close runs once: a second release during the exit animation would hand over twice (and lose a level
    // twice) and take the pop-up count below its value before the shop.
    bool closing = false;
    ov::Size visible;
};
