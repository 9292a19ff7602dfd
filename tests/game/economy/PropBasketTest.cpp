// SPDX-License-Identifier: MIT
// The prop catalogue and the prop basket: button, shop row, buying (PropBasket).
#include "economy/PropBasket.h"

#include "EconomyTestSupport.h"

#include "render/SpriteFrame.h"

#include <gtest/gtest.h>

namespace {

using orbveil_test::cueCount;
using orbveil_test::EconomyTest;
using orbveil_test::tapNode;

// Follows a prop from its catalogue row through the basket button and the shop row to a purchase
// and the saved stock. The coin balance and the stock live in the DataManager singleton, so cases
// set the balance before building widgets and put the stock back between passes. A purchase takes
// the price out through a MyCoins widget and raises the basket's count, which is also stored for
// kept props but not for temporary ones. The shop row and its button are built by getShopItem, so
// getGetButton is used only after that call.
TEST_F(EconomyTest, CatalogueHasEveryTextPriceAndKeptFlag) {
    struct Row {
        PROP_TYPE type;
        const char* name;
        const char* icon;
        const char* description;
        int price;
        bool temp;
    };
    const Row rows[] = {
        {PROP_COLORFUL, "Colorful", "bb_colorful.png", "Change into a color \nbubble.", 40, false},
        {PROP_SHIELD, "Shield", "shield.png", "Disable skull \nbubbles.", 40, false},
        {PROP_BOMB, "Bomb", "bb_bomb.png", "Eliminate all bubbles \naround it.", 80, false},
        {PROP_LIGHTING, "Lightning", "bb_lighting.png", "Eliminate all bubbles \nin the same line.", 100, false},
        {PROP_FIRE, "Fire", "bb_fire.png", "Eliminate all bubbles \nabove it.", 100, false},
        {PROP_SUPER, "Super", "bb_super.png", "Eliminate all bubbles \nof the same color.", 100, false},
        {PROP_BUBBLE, "Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 100, false},
        {PROP_AIMLINE, "AimLine", "aimat_ico.png", "Improve targeting \naccuracy.", 20, false},
        {PROP_BUBBLE_OUT, "Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 80, true},
        {PROP_BUBBLE_START, "Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 50, true},
        {PROP_AIMLINE_START, "AimLine", "aimat_ico.png", "Improve targeting \naccuracy.", 100, true},
        {PROP_DOUBLE, "Double", "gold_ico.png", "Double the gold coins.", 15, true},
    };
    for (const Row& r : rows) {
        PropBasket* b = PropBasket::create(r.type, 0);
        ASSERT_NE(b, nullptr);
        harness.scene()->addChild(b);
        EXPECT_EQ(dynamic_cast<ArtSprite*>(b->getChildByName("icon"))->getPicture(), r.icon);
        EXPECT_EQ(b->getName(), r.name) << r.type;
        EXPECT_EQ(b->getPropIconName(), r.icon) << r.type;
        EXPECT_EQ(b->getDescription(), r.description) << r.type;
        EXPECT_EQ(b->getPrice(), r.price) << r.type;
        EXPECT_EQ(b->isTempProp(), r.temp) << r.type;
    }
    EXPECT_STREQ(propInfo(static_cast<PROP_TYPE>(12)).name, "");  // outside the catalogue: an empty row
    EXPECT_EQ(propInfo(static_cast<PROP_TYPE>(-1)).price, 0);
}

TEST_F(EconomyTest, BasketCountLabelAddSignAndStoredStock) {
    PropBasket* b = PropBasket::create(PROP_BOMB, 1);
    harness.scene()->addChild(b);
    EXPECT_EQ(b->getPicture(), "basket_bg.png");
    EXPECT_EQ(b->getNumberLabel()->getString(), "1");
    EXPECT_FALSE(b->getAddSign()->isVisible());
    // 1 - 1 = 0: the label, the add sign and the stored stock all follow from this one call,
    // unlike setNumber below.
    b->addNumber(-1);
    EXPECT_EQ(b->getNumberLabel()->getString(), "0");
    EXPECT_TRUE(b->getAddSign()->isVisible());
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_BOMB), 0);
    b->addNumber(2);
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_BOMB), 2);
    // setNumber writes the count alone: no label, no stock.
    b->setNumber(7);
    EXPECT_EQ(b->getNumber(), 7);
    EXPECT_EQ(b->getNumberLabel()->getString(), "2");
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_BOMB), 2);
    // A temporary prop's count is never stored.
    PropBasket* t = PropBasket::create(PROP_DOUBLE, 0);
    harness.scene()->addChild(t);
    // The basket now holds one, while the stock read back for this type stays at 0.
    t->addNumber(1);
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_DOUBLE), 0);
}

TEST_F(EconomyTest, BuyingNeedsTheWholePrice) {
    struct Case {
        int coins;
        bool video;
        bool bought;
        int coinsAfter;
    };
    // A Bomb costs 80.
    const Case cases[] = {{80, false, true, 0}, {79, false, false, 79}, {79, true, false, 79}, {500, true, true, 420}};
    // 80 pays exactly and leaves 0; 79 is one short and buys nothing, whether or not a video is
    // ready; 500 leaves 420, and the ready video plays no part because the price is covered.
    for (const Case& c : cases) {
        DataManager::getInstance()->setMyCoins(c.coins);
        host.setAnswer("cppCallHasRewardsVideo", c.video ? 1 : 0);
        MyCoins* coins = MyCoins::create();
        harness.scene()->addChild(coins);
        // Cleared after the coin widget is built, so that questions the widget asked the host
        // while being created do not count as part of the purchase.
        host.clear();
        PropBasket* b = PropBasket::create(PROP_BOMB, 0);
        harness.scene()->addChild(b);
        SoundManager::playedCues().clear();
        b->buyOneProp(coins);
        EXPECT_EQ(b->getNumber(), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(DataManager::getInstance()->getMyCoins(), c.coinsAfter) << c.coins;
        EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_BOMB), c.bought ? 1 : 0) << c.coins;
        EXPECT_EQ(cueCount("out_coin") > 0, c.bought) << c.coins;
        // Short of coins, the host is asked whether a video is ready (video offer or out-of-coins notice).
        EXPECT_EQ(host.count("cppCallHasRewardsVideo") > 0, !c.bought) << c.coins;
        b->removeFromParent();
        coins->removeFromParent();
        // The stock outlives the basket, so a Bomb bought in this pass would otherwise be found by
        // the next pass, which may expect 0.
        DataManager::getInstance()->setPropNumberByType(PROP_BOMB, 0);
    }
}

TEST_F(EconomyTest, BoughtStockReachesTheFileWhenTheBasketGoes) {
    DataManager::getInstance()->setMyCoins(100);
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    PropBasket* b = PropBasket::create(PROP_SHIELD, 0);
    harness.scene()->addChild(b);
    b->buyOneProp(coins);
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_SHIELD), 1);
    // The purchase is so far only in memory; the file is written when the basket leaves the scene,
    // not on every buy.
    EXPECT_FALSE(dir.exists("season14.b"));
    b->removeFromParent();
    harness.stepFrames(1);
    ASSERT_TRUE(dir.exists("season14.b"));
    // Drops the state in memory, so the values read next must come from the file: one Shield, and
    // 100 - 40 = 60 coins.
    DataManager::resetForTests();
    EXPECT_EQ(DataManager::getInstance()->getPropNumberByType(PROP_SHIELD), 1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 60);
}

TEST_F(EconomyTest, ShopRowAndItsBuyButton) {
    DataManager::getInstance()->setMyCoins(1000);
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    struct Case {
        PROP_TYPE type;
        bool disabledAfterOne;
    };
    // One prop of each sort: Double is temporary, Lightning is kept.
    for (const Case c : {Case{PROP_DOUBLE, true}, Case{PROP_LIGHTING, false}}) {
        PropBasket* b = PropBasket::create(c.type, 0);
        harness.scene()->addChild(b);
        ArtSprite* row = b->getShopItem(coins);
        row->setPosition(360, 640);
        harness.scene()->addChild(row);
        EXPECT_EQ(row->getPicture(), "conten_bg0.png");
        auto* price = dynamic_cast<ov::BitmapLabel*>(row->getChildByName("price"));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), std::to_string(b->getPrice()));
        ov::Button* get = b->getGetButton();
        ASSERT_NE(get, nullptr);
        EXPECT_TRUE(get->isEnabled());
        // Three taps on each button: Double sells once and then its button is closed, so the other
        // two taps must do nothing, while Lightning sells three times.
        for (int i = 0; i < 3; ++i) tapNode(harness, get);
        // A temporary prop can be bought only while none is held; a kept prop any number of times.
        EXPECT_EQ(b->getNumber(), c.disabledAfterOne ? 1 : 3) << c.type;
        EXPECT_EQ(get->isEnabled(), !c.disabledAfterOne) << c.type;
        row->removeFromParent();
    }
    // Double once at 15 and Lightning three times at 100 leave 685, so the ignored taps cost
    // nothing either.
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 1000 - 15 - 3 * 100);
}

// A purchase plays the coin-out cue at once: once for the basket, and once more for the balance widget when the
// coins go through a shown one.
TEST_F(EconomyTest, PurchasePlaysTheCoinOutCueAtOnce) {
    const std::pair<bool, int> widgetAndCues[] = {{true, 2}, {false, 1}};
    for (const auto& [widget, cues] : widgetAndCues) {
        DataManager::getInstance()->setMyCoins(500);
        MyCoins* coins = MyCoins::create();
        harness.scene()->addChild(coins);
        // A hidden widget still serves as the way to pay, but it must not add its own cue to the
        // basket's.
        coins->setVisible(widget);
        PropBasket* b = PropBasket::create(PROP_BOMB, 0);
        harness.scene()->addChild(b);
        SoundManager::playedCues().clear();
        b->buyOneProp(coins);
        EXPECT_EQ(cueCount("out_coin"), cues) << (widget ? "widget" : "no widget");
        // 500 - 80 = 420 in both passes: hiding the widget changes the sound, not the price paid.
        EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 420);
        // Waits a second and counts again, to catch a cue that was delayed or repeated.
        harness.stepSeconds(1.0f);
        EXPECT_EQ(cueCount("out_coin"), cues) << (widget ? "widget" : "no widget");
        b->removeFromParent();
        coins->removeFromParent();
        DataManager::getInstance()->setPropNumberByType(PROP_BOMB, 0);
    }
}

// A held temporary prop reads "BOUGHT" when it was paid for and "FREE" when the level gave it; both are closed
// to another purchase, and an unheld one is open whatever it was before.
TEST_F(EconomyTest, HeldPropShowsBoughtOrFree) {
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    struct Case {
        int number;
        bool given;
        const char* picture;
    };
    // The given flag matters only while one is held: with a count of 0 both values lead to the
    // same "get" picture and an enabled button.
    const Case cases[] = {{1, false, "buyed.png"}, {1, true, "free.png"}, {0, true, "get.png"}, {0, false, "get.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        PropBasket* b = PropBasket::create(PROP_DOUBLE, c.number);
        // Set before getShopItem, so the row is built with the flag already in place.
        b->setGiven(c.given);
        harness.scene()->addChild(b);
        b->getShopItem(coins);
        ov::Button* get = b->getGetButton();
        ASSERT_NE(get, nullptr);
        // Checked first because two missing frames would both be null and the comparison below
        // would pass without proving anything.
        ASSERT_NE(ov::SpriteFrameCache::instance().getSpriteFrameByName(c.picture), nullptr);
        EXPECT_EQ(get->getNormalFrame(), ov::SpriteFrameCache::instance().getSpriteFrameByName(c.picture));
        EXPECT_EQ(get->isEnabled(), c.number == 0);
    }
}

// A row offers one way to get its prop: a gift of the level shows FREE and "Gift" in its price slot, a held bought
// one and an open one their price; a closed button is drawn greyed, an open one in its own colours.
TEST_F(EconomyTest, ShopRowShowsOneWayToGetItsProp) {
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    struct Case {
        PROP_TYPE type;
        int number;
        bool given;
        bool priceShown;
        bool greyed;
    };
    // The last two rows are the exceptions. Double with none held shows its price although the
    // flag is set, and Bomb with 4 held stays priced and open because a kept prop can be bought at
    // any count.
    const Case cases[] = {
        {PROP_AIMLINE_START, 1, true, false, true}, {PROP_DOUBLE, 1, true, false, true},
        {PROP_DOUBLE, 1, false, true, true},        {PROP_DOUBLE, 0, true, true, false},
        {PROP_BOMB, 4, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " held " << c.number << (c.given ? " given" : " bought"));
        PropBasket* b = PropBasket::create(c.type, c.number);
        b->setGiven(c.given);
        harness.scene()->addChild(b);
        ArtSprite* row = b->getShopItem(coins);
        harness.scene()->addChild(row);
        auto* price = dynamic_cast<ov::BitmapLabel*>(row->getChildByName("price"));
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getString(), c.priceShown ? std::to_string(b->getPrice()) : "Gift");
        // Greying is read from the displayed colour: a red part below 255 means the button is
        // darkened, and exactly 255 that it is drawn in its own colours.
        EXPECT_EQ(b->getGetButton()->getDisplayedColor().r < 255, c.greyed);
        row->removeFromParent();
    }
}

// The description stays left of the price column whatever its length, so it never runs under the button.
TEST_F(EconomyTest, ShopRowDescriptionEndsBeforeThePriceColumn) {
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    // Runs over the whole catalogue, since the width of the text differs from prop to prop and a
    // new prop with a long description must fit as well.
    for (int t = 0; t < PROP_TYPE_COUNT; ++t) {
        SCOPED_TRACE(t);
        PropBasket* b = PropBasket::create(static_cast<PROP_TYPE>(t), 0);
        harness.scene()->addChild(b);
        ArtSprite* row = b->getShopItem(coins);
        harness.scene()->addChild(row);
        auto* description = dynamic_cast<ov::BitmapLabel*>(row->getChildByName("description"));
        ASSERT_NE(description, nullptr);
        const ov::Rect box = description->getBoundingBox();
        const ov::Rect button = b->getGetButton()->getBoundingBox();
        // The right edge of the text must lie strictly left of both the button and the price, so
        // touching edges fail too.
        EXPECT_LT(box.maxX(), button.minX());
        EXPECT_LT(box.maxX(), row->getChildByName("price")->getBoundingBox().minX());
        row->removeFromParent();
    }
}

}  // namespace
