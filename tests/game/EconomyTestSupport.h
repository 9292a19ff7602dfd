// SPDX-License-Identifier: MIT
#pragma once
// Shared set-up for the economy tests: a scene with the shared art, a recording host, shops and touch helpers.

#include "GameTestSupport.h"
#include "PlayTestSupport.h"

#include "economy/MyCoins.h"
#include "economy/ShoppingLayer.h"
#include "presentation/SoundManager.h"
#include "shell/RecordingHost.h"

#include "harness/Harness.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <string>

namespace orbveil_test {

/// Centre of a node in screen (design) coordinates.
inline ov::Vec2 screenCentre(const ov::Node* node) {
    const ov::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

/// Touches the centre of a node and releases it there.
inline void tapNode(ov::Harness& h, const ov::Node* node) {
    const ov::Vec2 at = screenCentre(node);
    h.tap(at.x, at.y);
}

/// Touches the centre of the first node named `name` in the running scene; false when there is none.
inline bool tapNamed(ov::Harness& h, const std::string& name) {
    ov::Node* node = h.findByName(name);
    if (!node) return false;
    tapNode(h, node);
    return true;
}

/// A running empty scene with the shared art loaded and a recording host that has no video ready.
class EconomyTest : public ::testing::Test {
protected:
    EconomyTest() {
        ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
        DataManager::getInstance()->loadResource();
        HostBridge::install(&host);
        SoundManager::playedCues().clear();
        PopManager::tippingCnt = 0;
        MyCoins::delayAddCoins = 0;
        ov::Director::instance().runScene(ov::Scene::create());
        harness.stepFrames(1);
    }
    ~EconomyTest() override {
        ov::Director::instance().reset();
        HostBridge::install(nullptr);
        MyCoins::delayAddCoins = 0;
    }

    ov::Harness harness;
    TempWritableDir dir;
    RecordingHost host;
};

/// A play screen whose shops stay open until their close button is released, as in the game.
class ShopScreen : public PlayScreen {
protected:
    /// The test level with a short field (20 shots), as a level already finished: no tip, no free props.
    static constexpr int kShortLevel = 0;

    ShopScreen() { ShoppingLayer::declineAtOnce = false; }

    /// The first shop on screen that is not closing, or nullptr.
    ShoppingLayer* openShop() const {
        for (ShoppingLayer* s : harness.findAll<ShoppingLayer>())
            if (!s->isClosing()) return s;
        return nullptr;
    }
    /// Runs frames until a shop is open and its entrance has ended (at most `seconds`).
    ShoppingLayer* waitForShop(float seconds = 5.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !openShop(); ++i) harness.stepFrames(1);
        if (openShop()) harness.stepSeconds(0.75f);
        return openShop();
    }
    /// Starts `level` as a finished level and waits for its pre-level offer. A player who can pay for none of
    /// its props never sees it, so one without coins is given the price of the cheapest (the double coins).
    PlayLayer* startAndWaitForOffer(int level = kShortLevel, bool finished = true) {
        if (finished) DataManager::getInstance()->setScoreByLevel(level, 100);
        if (DataManager::getInstance()->getMyCoins() <= 0)
            DataManager::getInstance()->setMyCoins(propInfo(PROP_DOUBLE).price);
        PlayLayer* pl = start(level);
        EXPECT_NE(waitForShop(), nullptr);
        return pl;
    }
    /// Releases the open shop's close button and runs its exit (0.5 s); the hand-back, if any, is 0.3 s later.
    void closeShop() {
        ShoppingLayer* shop = openShop();
        ASSERT_NE(shop, nullptr);
        tapNode(harness, shop->getCloseButton());
        harness.stepSeconds(0.55f);
    }
    /// Releases the buy button of prop `type` in the open shop.
    bool buy(PROP_TYPE type) { return tapNamed(harness, "get_" + std::to_string(type)); }
};

}  // namespace orbveil_test
