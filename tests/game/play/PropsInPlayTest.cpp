// SPDX-License-Identifier: MIT
// Props on the play screen: the buttons, which props fit the ready bubble, the trails and their effects, the shops'
// hand-back and the back key (PlayLayer's props).
#include "play/PlayLayer.h"

#include "EconomyTestSupport.h"

#include "play/Cannon.h"
#include "screens/GameOver.h"

#include <gtest/gtest.h>

namespace {

using orbveil_test::cueCount;
using orbveil_test::ShopScreen;
using orbveil_test::tapNode;

class PropsOnPlayScreen : public ShopScreen {
protected:
    /// Level 1 with `stock` of each kept prop, its offer closed unbought, a colour bubble ready.
    PlayLayer* ready(int stock) {
        for (int t = 0; t <= PROP_AIMLINE; ++t) DataManager::getInstance()->setPropNumberByType(t, stock);
        PlayLayer* pl = startAndWaitForOffer();
        closeShop();
        harness.stepSeconds(0.5f);
        EXPECT_EQ(pl->gameState, GS_READY);
        EXPECT_TRUE(pl->cannon->hasReady());
        if (pl->cannon->getReadyBall()) {
            EXPECT_TRUE(pl->cannon->getReadyBall()->isColor);
        }
        SoundManager::playedCues().clear();
        return pl;
    }
    /// Touches a prop button and lets its trail arrive.
    void touchProp(PlayLayer* pl, PROP_TYPE type, float wait = 0.6f) {
        const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[type]->getPosition());
        harness.tap(at.x, at.y);
        harness.stepSeconds(wait);
    }
    /// Fires at a screen point and lets the shot resolve.
    void fire(PlayLayer* pl, float x, float y) {
        harness.touchDown(x, y);
        harness.touchUp(x, y);
        for (int i = 0; i < 300 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
    }
};

// Each of the six buttons turns the ready bubble into its special and takes one unit at once.
TEST_F(PropsOnPlayScreen, ButtonsChangeTheReadyBubble) {
    const std::pair<PROP_TYPE, BUBBLE_TYPE> cases[] = {{PROP_COLORFUL, B_COLORFUL},
                                                       {PROP_BOMB, B_BOMB},
                                                       {PROP_LIGHTING, B_LIGHTING},
                                                       {PROP_FIRE, B_FIRE},
                                                       {PROP_SUPER, B_SUPER}};
    for (const auto& [type, kind] : cases) {
        ov::Director::instance().reset();
        PlayLayer* pl = ready(2);
        const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[type]->getPosition());
        harness.tap(at.x, at.y);
        EXPECT_EQ(pl->propBaskets[type]->getNumber(), 1) << type;  // taken before the trail arrives
        EXPECT_EQ(pl->propBaskets[type]->getNumberLabel()->getString(), "1");
        EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(type), 1);
        EXPECT_TRUE(pl->cannon->getReadyBall()->isColor);
        EXPECT_EQ(cueCount("props"), 1);
        EXPECT_FALSE(pl->isAiming);  // the touch was not an aim
        harness.stepSeconds(0.6f);
        EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), kind) << type;
        EXPECT_TRUE(pl->pendingProps.empty());
    }
}

TEST_F(PropsOnPlayScreen, SecondShieldOnTheSameBubbleDoesNothing) {
    PlayLayer* pl = ready(2);
    touchProp(pl, PROP_SHIELD);
    ASSERT_NE(pl->cannon->getReadyBall()->shieldSprite, nullptr);
    EXPECT_EQ(pl->propBaskets[PROP_SHIELD]->getNumber(), 1);
    touchProp(pl, PROP_SHIELD);
    EXPECT_EQ(pl->propBaskets[PROP_SHIELD]->getNumber(), 1);
    EXPECT_EQ(cueCount("props"), 1);
    EXPECT_FALSE(pl->canUsePop(PROP_SHIELD));
}

TEST_F(PropsOnPlayScreen, ColorfulOnABombIsIgnored) {
    PlayLayer* pl = ready(1);
    touchProp(pl, PROP_BOMB);
    ASSERT_EQ(pl->cannon->getReadyBall()->getBType(), B_BOMB);
    for (PROP_TYPE type : {PROP_COLORFUL, PROP_LIGHTING, PROP_SUPER}) {
        EXPECT_FALSE(pl->canUsePop(type));
        touchProp(pl, type);
        EXPECT_EQ(pl->propBaskets[type]->getNumber(), 1) << type;
        EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), B_BOMB);
    }
    // A shield still fits a bomb; the extra shots always fit.
    EXPECT_TRUE(pl->canUsePop(PROP_SHIELD));
    EXPECT_TRUE(pl->canUsePop(PROP_BUBBLE));
}

TEST_F(PropsOnPlayScreen, EmptyButtonOpensItsShop) {
    PlayLayer* pl = ready(0);
    const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[PROP_FIRE]->getPosition());
    harness.tap(at.x, at.y);
    harness.stepFrames(1);
    ShoppingLayer* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->callsBackAfterClose());
    EXPECT_NE(shop->getShopPanel()->getChildByName("shop_item_4"), nullptr);
    EXPECT_EQ(cueCount("props"), 0);
    // Bought in the shop, the prop is used by touching the button again.
    DataManager::getInstance()->setMyCoins(100);
    harness.stepSeconds(0.75f);
    ASSERT_TRUE(buy(PROP_FIRE));
    EXPECT_EQ(pl->propBaskets[PROP_FIRE]->getNumber(), 1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 0);
    closeShop();
    harness.stepSeconds(0.5f);
    EXPECT_TRUE(pl->cannon->getReadyBall()->isColor);
    touchProp(pl, PROP_FIRE);
    EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), B_FIRE);
}

// A trail that arrives while the shot flies has no ready bubble: the spent unit goes to the next one.
TEST_F(PropsOnPlayScreen, TrailArrivingAfterTheShotChangesTheNextBubble) {
    PlayLayer* pl = ready(1);
    const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[PROP_BOMB]->getPosition());
    harness.tap(at.x, at.y);
    harness.stepFrames(1);
    fire(pl, 360, 1100);
    EXPECT_EQ(pl->bulletNumber, 19);  // fired before the trail reached the cannon
    EXPECT_EQ(pl->pendingProps.size(), 1u);
    EXPECT_EQ(pl->propBaskets[PROP_BOMB]->getNumber(), 0);
    harness.stepSeconds(1.0f);
    ASSERT_TRUE(pl->cannon->hasReady());
    EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), B_BOMB);
    EXPECT_TRUE(pl->pendingProps.empty());
}

// Out of bubbles: the offer of prop 8 closed unbought loses the level 0.3 s later; bought, 8 shots arrive.
TEST_F(PropsOnPlayScreen, OutOfBubblesOffer) {
    for (bool buying : {false, true}) {
        ov::Director::instance().reset();
        PlayLayer* pl = ready(0);
        DataManager::getInstance()->setMyCoins(80);
        pl->bulletNumber = 1;
        pl->cannon->removeWaitBall();
        fire(pl, 360, 1100);
        ASSERT_EQ(pl->bulletNumber, 0);
        ShoppingLayer* shop = waitForShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_NE(shop->getShopPanel()->getChildByName("shop_item_8"), nullptr);
        if (buying) {
            ASSERT_TRUE(buy(PROP_BUBBLE_OUT));
        }
        closeShop();
        // The hand-back comes 0.3 s after the panel has left, and the loss 0.3 s after the hand-back.
        harness.stepSeconds(0.45f);
        EXPECT_NE(pl->gameState, GS_FAILED);
        harness.stepSeconds(0.15f);
        if (!buying) {
            EXPECT_EQ(pl->gameState, GS_FAILED);
            harness.stepSeconds(0.7f);
            ASSERT_NE(harness.findFirst<GameOver>(), nullptr);
            EXPECT_FALSE(harness.findFirst<GameOver>()->isWon());
            continue;
        }
        EXPECT_EQ(pl->hiddenPropBaskets[PROP_BUBBLE_OUT]->getNumber(), 0);  // used by the hand-back
        EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 0);
        // The trail from the screen centre to the stand, then one shot every 0.05 s.
        int seen = pl->bulletNumber;
        for (int i = 0; i < 120 && pl->bulletNumber < 8; ++i) {
            harness.stepFrames(1);
            EXPECT_LE(pl->bulletNumber, seen + 1);
            seen = pl->bulletNumber;
        }
        EXPECT_EQ(pl->bulletNumber, 8);
        harness.stepSeconds(0.5f);
        EXPECT_TRUE(pl->cannon->hasReady());
        EXPECT_NE(pl->cannon->getWaitingBall(), nullptr);
        EXPECT_NE(pl->gameState, GS_FAILED);
    }
}

// Props 9 and 10 bought in the pre-level offer: eight more shots, and the full aim line for the whole level.
TEST_F(PropsOnPlayScreen, PreLevelPropsTakeEffectWhenTheOfferCloses) {
    DataManager::getInstance()->setMyCoins(150);
    PlayLayer* pl = startAndWaitForOffer();
    ASSERT_TRUE(buy(PROP_BUBBLE_START));
    ASSERT_TRUE(buy(PROP_AIMLINE_START));
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 0);
    ASSERT_TRUE(buy(PROP_DOUBLE));  // 15 short: nothing bought
    EXPECT_EQ(pl->hiddenPropBaskets[PROP_DOUBLE]->getNumber(), 0);
    // The "Out of coins!" notice is modal: it is closed before the shop can be.
    harness.stepSeconds(0.8f);
    ov::Node* notice = harness.findByName("lessCoins");
    ASSERT_NE(notice, nullptr);
    ov::Node* ok = notice->getChildByName("panel")->getChildByName("ok");
    const ov::Vec2 okAt = ok->convertToWorldSpace({ok->getContentSize().width / 2, ok->getContentSize().height / 2});
    harness.tap(okAt.x, okAt.y);
    harness.stepSeconds(0.6f);
    closeShop();
    EXPECT_FALSE(pl->isAimLineOn);
    harness.stepSeconds(0.35f);
    EXPECT_TRUE(pl->isAimLineOn);
    EXPECT_FALSE(pl->isDoubleCoins);
    harness.stepSeconds(1.5f);
    EXPECT_EQ(pl->bulletNumber, 28);
    EXPECT_EQ(pl->hiddenPropBaskets[PROP_BUBBLE_START]->getNumber(), 0);
    EXPECT_EQ(pl->hiddenPropBaskets[PROP_AIMLINE_START]->getNumber(), 0);
    // Still on after a shot.
    fire(pl, 360, 1100);
    harness.stepSeconds(1.0f);
    EXPECT_TRUE(pl->isAimLineOn);
}

// A prop button takes a touch less than 45.75 from its centre; a touch farther out is not a prop touch.
TEST_F(PropsOnPlayScreen, ButtonReachesLessThan45AndThreeQuartersFromItsCentre) {
    const std::pair<float, bool> cases[] = {{0.0f, true}, {45.7f, true}, {45.8f, false}, {60.0f, false}};
    for (const auto& [distance, taken] : cases) {
        ov::Director::instance().reset();
        PlayLayer* pl = ready(2);
        const ov::Vec2 at = pl->convertToWorldSpace(pl->propBaskets[PROP_BOMB]->getPosition()) + ov::Vec2(0, distance);
        harness.tap(at.x, at.y);
        EXPECT_EQ(pl->propBaskets[PROP_BOMB]->getNumber(), taken ? 1 : 2) << distance;
        EXPECT_EQ(cueCount("props"), taken ? 1 : 0) << distance;
    }
}

// The eight shots of a Bubble prop arrive one by one when its trail lands, 0.05 s apart.
TEST_F(PropsOnPlayScreen, EightAddedShotsArriveAFifthOfATenthOfASecondApart) {
    PlayLayer* pl = ready(2);
    const int before = pl->bulletNumber;
    PropBasket* bought = pl->hiddenPropBaskets[PROP_BUBBLE_OUT];  // the out-of-bubbles offer's eight shots
    ASSERT_NE(bought, nullptr);
    bought->setNumber(1);
    pl->useProp(bought);
    std::vector<float> arrivals;
    int seen = before;
    for (int frame = 1; frame <= 180; ++frame) {
        harness.stepFrames(1);
        for (; seen < pl->bulletNumber; ++seen) arrivals.push_back(static_cast<float>(frame) * ov::Harness::kFrame);
    }
    ASSERT_EQ(arrivals.size(), 8u);
    for (size_t i = 1; i < arrivals.size(); ++i) {
        const float due = arrivals[0] + 0.05f * static_cast<float>(i);
        EXPECT_GT(arrivals[i], due - ov::Harness::kFrame - 1e-4f) << "shot " << i;
        EXPECT_LT(arrivals[i], due + ov::Harness::kFrame + 1e-4f) << "shot " << i;
    }
}

}  // namespace

namespace {

// The pre-level offer opens only when there is something to take from it: a free prop (a first play of the first
// five levels) or the coins for its cheapest prop (the double coins, 15). Either way the level can be aimed at
// once the offer's moment has passed.
TEST_F(ShopScreen, PreLevelOfferOpensOnlyWithAFreePropOrTheCoinsForOne) {
    const int cheapest = propInfo(PROP_DOUBLE).price;
    struct Case {
        const char* what;
        int level;
        bool finished;
        int coins;
        bool always;  // as a replay of an older file plays
        bool offer;
    };
    const Case cases[] = {
        {"no coins, a level played before", 5, true, 0, false, false},
        {"a coin short of the cheapest", 5, true, cheapest - 1, false, false},
        {"the price of the cheapest", 5, true, cheapest, false, true},
        {"no coins, a first play of level 5 with its gifts", 4, false, 0, false, true},
        {"no coins, a first play of level 6 without gifts", 5, false, 0, false, false},
        {"no coins, the offer before every attempt", 5, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        DataManager::resetForTests();
        DataManager::getInstance()->setMyCoins(c.coins);
        if (c.finished) DataManager::getInstance()->setScoreByLevel(c.level, 100);
        gameWide().offerBeforeEveryAttempt = c.always;
        PlayLayer* pl = start(c.level);
        bool offered = false;
        for (int f = 0; f < 240; ++f) {
            harness.stepFrames(1);
            offered = offered || openShop() != nullptr;
        }
        EXPECT_EQ(offered, c.offer);
        EXPECT_TRUE(pl->isPropOfferShown);
        if (openShop()) closeShop();
        harness.stepSeconds(0.5f);
        EXPECT_EQ(gameWide().openPopUps, 0);
        EXPECT_EQ(pl->gameState, GS_READY);
        gameWide().offerBeforeEveryAttempt = false;
    }
}

}  // namespace
