// SPDX-License-Identifier: MIT
#pragma once
// The prop shop over the play screen (interim: counts as an open pop-up for one frame and closes unbought).

#include "PropBasket.h"

#include "scene/Scene.h"

#include <vector>

/// A shop pop-up for one or more props.
class ShoppingLayer : public ov::Layer {
public:
    /// An empty shop.
    static ShoppingLayer* create();
    /// Counts itself as an open pop-up.
    bool init() override;
    /// The pre-level offer: one row per basket; closing hands over to the play layer.
    void initMultiPropShopLayer(std::vector<PropBasket*> baskets);
    /// A shop for one prop; temporary props hand over to the play layer on close.
    void initSinglePropShopLayer(PropBasket* basket);
    /// Closes the shop (removes the layer).
    void close();

    void onEnter() override;

private:
    std::vector<PropBasket*> baskets_;
    bool callBackAfterClose_ = false;
    bool closed_ = false;
};
