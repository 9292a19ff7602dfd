// SPDX-License-Identifier: MIT
// The coin balance widget: grants and spending through the store's cap, held-back coins, video rewards (MyCoins).
#include "economy/MyCoins.h"

#include "EconomyTestSupport.h"

#include "base/HostBridge.h"
#include "shell/CallBack.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using orbveil_test::cueCount;
using orbveil_test::EconomyTest;

// Spending shows the new balance at once, with the price falling away from the widget.
TEST_F(EconomyTest, SpendingShowsTheBalanceAtOnce) {
    DataManager::getInstance()->setMyCoins(100);
    MyCoins* coins = MyCoins::create();
    coins->setPosition(360, 1000);
    harness.scene()->addChild(coins);
    EXPECT_EQ(coins->getPicture(), "my_coins.png");
    EXPECT_EQ(coins->getBalanceLabel()->getString(), "100");
    coins->addCoins(-40);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 60);
    EXPECT_EQ(coins->getBalanceLabel()->getString(), "60");
    auto* falling = dynamic_cast<ov::BitmapLabel*>(harness.findByName("coins_spent"));
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->getString(), "-40");
    EXPECT_EQ(falling->getParent(), harness.scene());
    EXPECT_EQ(cueCount("out_coin"), 1);
    harness.stepSeconds(0.7f);
    EXPECT_EQ(harness.findByName("coins_spent"), nullptr);  // gone after its 0.6 s fall
}

// A gain is stored at once but shown only when its label reaches the balance, 0.8 s later.
TEST_F(EconomyTest, GainIsShownWhenItsLabelArrives) {
    DataManager::getInstance()->setMyCoins(500);
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    coins->addCoins(1000);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 1500);
    EXPECT_EQ(coins->getBalanceLabel()->getString(), "500");
    auto* gain = dynamic_cast<ov::BitmapLabel*>(harness.findByName("coins_gained"));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getString(), "+1000");
    EXPECT_EQ(cueCount("get_coin"), 1);
    harness.stepSeconds(0.75f);
    EXPECT_EQ(coins->getBalanceLabel()->getString(), "500");
    harness.stepSeconds(0.1f);
    EXPECT_EQ(coins->getBalanceLabel()->getString(), "1500");
}

TEST_F(EconomyTest, GrantsStopAtTheCap) {
    const std::pair<int, int> cases[] = {{99999 - 500, 1000}, {99999, 1}, {0, 150000}};
    for (const auto& [start, delta] : cases) {
        DataManager::getInstance()->setMyCoins(start);
        MyCoins* coins = MyCoins::create();
        harness.scene()->addChild(coins);
        coins->addCoins(delta);
        harness.stepSeconds(0.9f);
        EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 99999) << start << " + " << delta;
        EXPECT_EQ(coins->getBalanceLabel()->getString(), "99999");
        coins->removeFromParent();
    }
}

// Coins granted to a hidden widget are stored at once (a kill before they are shown loses nothing); the next
// widget built shows the old balance and counts them up 0.5 s after it is built.
TEST_F(EconomyTest, HiddenWidgetStoresCoinsAndTheNextOneShowsThem) {
    DataManager::getInstance()->setMyCoins(10);
    MyCoins* hidden = MyCoins::create();
    hidden->setVisible(false);
    harness.scene()->addChild(hidden);
    hidden->addCoins(30);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 40);
    EXPECT_EQ(MyCoins::delayAddCoins, 30);
    MyCoins* next = MyCoins::create();
    harness.scene()->addChild(next);
    MyCoins* second = MyCoins::create();  // built in the same moment: must not show the same coins again
    harness.scene()->addChild(second);
    EXPECT_EQ(next->getBalanceLabel()->getString(), "10");
    harness.stepSeconds(0.45f);
    EXPECT_EQ(MyCoins::delayAddCoins, 30);
    harness.stepSeconds(0.1f);
    EXPECT_EQ(MyCoins::delayAddCoins, 0);
    harness.stepSeconds(1.0f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 40);
    EXPECT_EQ(next->getBalanceLabel()->getString(), "40");
    EXPECT_EQ(second->getBalanceLabel()->getString(), "40");
}

// Coins not yet shown that reach a widget hidden by then wait for the next one; the store is not touched again.
TEST_F(EconomyTest, UnshownCoinsWaitPastAWidgetHiddenInTheMeantime) {
    DataManager::getInstance()->setMyCoins(25);
    MyCoins::delayAddCoins = 25;
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    coins->setVisible(false);
    harness.stepSeconds(0.6f);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 25);
    EXPECT_EQ(MyCoins::delayAddCoins, 25);
}

TEST_F(EconomyTest, AddButtonOnlyWithAVideoReady) {
    for (int ready : {0, 1}) {
        host.setAnswer("cppCallHasRewardsVideo", ready);
        MyCoins* coins = MyCoins::create();
        harness.scene()->addChild(coins);
        EXPECT_EQ(coins->getAddButton()->isVisible(), ready == 1);
        coins->setAddButtonVisible(false);
        EXPECT_FALSE(coins->getAddButton()->isVisible());
    }
}

TEST_F(EconomyTest, BalanceTurnsRedOnlyBelowTheRecordedPrice) {
    DataManager::getInstance()->setMyCoins(50);
    MyCoins* coins = MyCoins::create();
    harness.scene()->addChild(coins);
    coins->updateCoinsShow();
    EXPECT_FALSE(coins->isBelowPrice());  // no price recorded: white for any balance of 0 or more
    EXPECT_EQ(coins->getBalanceLabel()->getColor().g, 255);
    EXPECT_FALSE(coins->payable(51));
    EXPECT_TRUE(coins->isBelowPrice());
    coins->updateCoinsShow();
    EXPECT_EQ(coins->getBalanceLabel()->getColor().g, 0);
    EXPECT_TRUE(coins->payable(50));
    coins->updateCoinsShow();
    EXPECT_FALSE(coins->isBelowPrice());
    EXPECT_EQ(coins->getBalanceLabel()->getColor().g, 255);
}

// The receiver of video coins is the widget built last; it is forgotten when it goes, not when another one goes.
TEST_F(EconomyTest, VideoCoinsReachTheWidgetOnScreenOnTheMainThread) {
    DataManager::getInstance()->setMyCoins(0);
    MyCoins* first = MyCoins::create();
    harness.scene()->addChild(first);
    MyCoins* temp = MyCoins::create();
    harness.scene()->addChild(temp);
    EXPECT_EQ(MyCoins::myCoins, temp);
    MyCoins* last = MyCoins::create();
    harness.scene()->addChild(last);
    temp->removeFromParent();
    harness.stepFrames(1);
    EXPECT_EQ(MyCoins::myCoins, last);
    std::thread hostThread(hostSeeOverRewardsVideo);
    hostThread.join();
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 0);
    harness.stepFrames(1);
    EXPECT_EQ(DataManager::getInstance()->getMyCoins(), 50);
    last->removeFromParent();
    harness.stepFrames(1);
    EXPECT_EQ(MyCoins::myCoins, nullptr);
}

}  // namespace
