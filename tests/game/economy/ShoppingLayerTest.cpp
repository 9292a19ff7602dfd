// SPDX-License-Identifier: MIT
// The prop shop over the play screen: layouts, buying, the pop-up count, closing and the hand-back (ShoppingLayer).
#include "economy/ShoppingLayer.h"

#include "EconomyTestSupport.h"

#include "qa/PlayDump.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::ShopScreen;
using orbveil_test::tapNode;

TEST_F(ShopScreen, PreLevelOfferHasThreeRowsInOrder) {
    PlayLayer* pl = startAndWaitForOffer();
    ShoppingLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(pl->isPropOfferShown);
    EXPECT_TRUE(shop->callsBackAfterClose());
    EXPECT_EQ(shop->getShopPanel()->getContentSize(), (ov::Size{658, 720}));
    EXPECT_EQ(shop->getShopPanel()->getPosition(), (ov::Vec2{360, pl->visibleSize.height / 2}));
    EXPECT_EQ(shop->getShopCoins()->getPosition(), (ov::Vec2{360, pl->visibleSize.height / 2 + 480}));
    const std::pair<PROP_TYPE, float> rows[] = {
        {PROP_BUBBLE_START, 530}, {PROP_AIMLINE_START, 350}, {PROP_DOUBLE, 170}};
    for (const auto& [type, y] : rows) {
        ov::Node* row = shop->getShopPanel()->getChildByName("shop_item_" + std::to_string(type));
        ASSERT_NE(row, nullptr) << type;
        EXPECT_EQ(row->getPosition(), (ov::Vec2{330, y})) << type;
    }
    const ov::Size c = shop->getCloseButton()->getContentSize();
    EXPECT_EQ(shop->getCloseButton()->getPosition(), (ov::Vec2{658 - c.width / 2, 720 - c.height / 2}));
}

// The pop-up count is one higher while a shop is open, and back after it closed, even after two releases.
TEST_F(ShopScreen, OpenShopCountsOnceAndClosesOnce) {
    PlayLayer* pl = startAndWaitForOffer();
    EXPECT_EQ(PopManager::tippingCnt, 1);
    pl->hiddenPropBaskets[PROP_BUBBLE_START]->setNumber(2);
    ShoppingLayer* shop = openShop();
    tapNode(harness, shop->getCloseButton());
    harness.stepFrames(2);
    tapNode(harness, shop->getCloseButton());  // the panel is still on its way out
    EXPECT_EQ(PopManager::tippingCnt, 1);
    harness.stepSeconds(0.55f);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    EXPECT_EQ(harness.findFirst<ShoppingLayer>(), nullptr);
    harness.stepSeconds(2.0f);
    // Handed back once: one unit of the two used, eight shots added.
    EXPECT_EQ(pl->hiddenPropBaskets[PROP_BUBBLE_START]->getNumber(), 1);
    EXPECT_EQ(pl->bulletNumber, 28);
}

// Only shops of temporary props hand over to the play layer, 0.3 s after the panel has left.
TEST_F(ShopScreen, OnlyTemporaryPropShopsHandBack) {
    struct Case {
        PROP_TYPE type;
        bool handsBack;
    };
    for (const Case c : {Case{PROP_BOMB, false}, Case{PROP_BUBBLE_OUT, true}}) {
        ov::Director::instance().reset();
        PlayLayer* pl = startAndWaitForOffer();
        closeShop();
        harness.stepSeconds(0.5f);
        PropBasket* basket = c.type == PROP_BOMB ? pl->propBaskets[c.type] : pl->hiddenPropBaskets[c.type];
        ShoppingLayer* shop = ShoppingLayer::create();
        shop->initSinglePropShopLayer(basket);
        pl->handsBackFrom(shop);  // as the play screen opens its shops
        pl->getParent()->addChild(shop);
        harness.stepSeconds(0.75f);
        EXPECT_EQ(shop->callsBackAfterClose(), c.handsBack);
        EXPECT_EQ(shop->getShopPanel()->getContentSize(), (ov::Size{658, 300}));
        ov::Node* row = shop->getShopPanel()->getChildByName("shop_item_" + std::to_string(c.type));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getPosition(), (ov::Vec2{330, 150}));
        // A Double held tells whether the hand-back ran: it is used when it does.
        pl->hiddenPropBaskets[PROP_DOUBLE]->setNumber(1);
        pl->bulletNumber = 5;  // not out of bubbles: closing the bubble offer does not lose the level
        closeShop();
        EXPECT_EQ(harness.findFirst<ShoppingLayer>(), nullptr);
        harness.stepSeconds(0.2f);
        EXPECT_FALSE(pl->isDoubleCoins) << c.type;
        harness.stepSeconds(0.15f);
        EXPECT_EQ(pl->isDoubleCoins, c.handsBack) << c.type;
    }
}

TEST_F(ShopScreen, PlayScreenBeneathTheShopGetsNoTouch) {
    PlayLayer* pl = startAndWaitForOffer();
    ASSERT_EQ(pl->gameState, GS_READY);
    ASSERT_TRUE(pl->cannon->hasReady());
    harness.touchDown(360, 900);
    harness.touchMove(300, 900);
    EXPECT_FALSE(pl->isAiming);
    EXPECT_TRUE(pl->pathPoints.empty());
    harness.touchUp(300, 900);
    EXPECT_EQ(pl->bulletNumber, 20);
    EXPECT_EQ(pl->gameState, GS_READY);
}

// The back key opens the pause menu on the play screen; over a shop it closes the shop instead (as its close
// button does), and the pause menu never opens over it.
TEST_F(ShopScreen, BackKeyClosesTheShopAndNeverOpensThePause) {
    PlayLayer* pl = startAndWaitForOffer();
    auto pauseOpened = [&](const LogCapture& log, int countBefore) {
        for (const std::string& line : log.lines)
            if (line.find("pause") != std::string::npos) return true;
        return PopManager::tippingCnt > countBefore;
    };
    {
        LogCapture log;
        const int before = PopManager::tippingCnt;
        harness.keyPress(ov::KeyCode::Back);
        harness.stepFrames(1);
        EXPECT_FALSE(pauseOpened(log, before));
        EXPECT_EQ(openShop(), nullptr) << "the shop is on its way out";
        harness.keyPress(ov::KeyCode::Back);  // a second press during the exit changes nothing
        harness.stepFrames(1);
        EXPECT_FALSE(pauseOpened(log, before));
    }
    harness.stepSeconds(0.55f);
    EXPECT_TRUE(harness.findAll<ShoppingLayer>().empty());
    ASSERT_TRUE(pl->isBackKeyEnabled);
    {
        LogCapture log;
        const int before = PopManager::tippingCnt;
        harness.keyPress(ov::KeyCode::Back);
        harness.stepFrames(1);
        EXPECT_TRUE(pauseOpened(log, before));
    }
}

}  // namespace

namespace {

using orbveil_test::ShopScreen;

// The dump names the open shop, the baskets and every touchable widget, so a script can find the close button.
TEST_F(ShopScreen, DumpListsTheShopBasketsAndWidgets) {
    DataManager::getInstance()->setMyCoins(321);
    startAndWaitForOffer();
    rapidjson::Document d;
    d.Parse(PlayDump::stateJson().c_str());
    ASSERT_TRUE(d.IsObject());
    EXPECT_EQ(d["coins"].GetInt(), 321);
    ASSERT_TRUE(d["popups"].IsArray());
    ASSERT_EQ(d["popups"].Size(), 1u);
    EXPECT_STREQ(d["popups"][0].GetString(), "ShoppingLayer");
    int baskets = 0;
    for (const auto& b : d["propBaskets"].GetArray()) {
        baskets += 1;
        EXPECT_EQ(b["visible"].GetBool(), b["type"].GetInt() <= PROP_SUPER);
    }
    EXPECT_EQ(baskets, 10);
    const rapidjson::Value* close = nullptr;
    const rapidjson::Value* getDouble = nullptr;
    for (const auto& wdg : d["widgets"].GetArray()) {
        const std::string name = wdg["name"].GetString();
        if (name == "shop_close") close = &wdg;
        if (name == "get_11") getDouble = &wdg;
    }
    ASSERT_NE(close, nullptr);
    ASSERT_NE(getDouble, nullptr);
    EXPECT_TRUE((*getDouble)["enabled"].GetBool());  // no Double held yet
    harness.tap(static_cast<float>((*close)["x"].GetDouble()), static_cast<float>((*close)["y"].GetDouble()));
    harness.stepSeconds(0.6f);
    EXPECT_EQ(harness.findFirst<ShoppingLayer>(), nullptr);
    d.Parse(PlayDump::stateJson().c_str());
    EXPECT_EQ(d["popups"].Size(), 0u);
}

}  // namespace
