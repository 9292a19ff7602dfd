// SPDX-License-Identifier: MIT
#include "economy/MyCoins.h"
#include "base/GameWide.h"

#include "base/Router.h"
#include "persistence/DataManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"

#include "actions/Action.h"
#include "core/Log.h"
#include "scene/Director.h"

#include <algorithm>
#include <string>

MyCoins*& MyCoins::myCoins = gameWide().coinWidget;
int& MyCoins::delayAddCoins = gameWide().delayedCoins;

namespace {
const ov::Color3B kWhite{255, 255, 255};
const ov::Color3B kRed{255, 0, 0};
}  // namespace

MyCoins* MyCoins::create() { return ov::createAuto<MyCoins>(); }

bool MyCoins::init() {
    if (!ArtSprite::init()) return false;
    myCoins = this;
    visibleSize = ov::Director::instance().getVisibleSize();
    setPicture("my_coins.png");

    // Coins granted while no widget showed them are stored already; the label counts them up below.
    const int shown = DataManager::getInstance()->getMyCoins() - std::max(delayAddCoins, 0);
    balanceLabel = ov::BitmapLabel::create(std::to_string(shown), "ui_font.fnt");
    balanceLabel->setScale(1.0f);
    balanceLabel->setPosition(165, 50);
    addChild(balanceLabel);

    addButton = ov::Button::create("add.png");
    addButton->setName("coins_add");
    addButton->setScale(1.1f);
    TouchTarget::grow(addButton);
    addButton->setPosition(280, 50);
    addButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e != ov::ButtonEvent::Ended) return;
        SoundManager::playClick();
        openCoinOffer(getParent() ? getParent() : this, this, true);
    });
    addButton->setVisible(router().hasRewardsVideo());
    addChild(addButton);

    if (delayAddCoins > 0) {
        // The amount is taken when the delay ends, and cleared before it is shown: a widget that is hidden by
        // then leaves it to the next one, and a second widget built meanwhile finds nothing left to show.
        runAction(ov::Sequence::create(ov::DelayTime::create(0.5f), ov::CallFunc::create([this] {
                                           const int held = delayAddCoins;
                                           if (held <= 0) {
                                               updateCoinsShow();  // another widget showed them first
                                           } else if (isVisible()) {
                                               delayAddCoins = 0;
                                               playAddCoins(held);
                                           }
                                       })));
    }
    return true;
}

MyCoins::~MyCoins() {
    // Only the widget that is the receiver clears it: another widget still on screen keeps receiving.
    if (myCoins == this) myCoins = nullptr;
    DataManager::getInstance()->saveData();
}

void MyCoins::addCoins(int delta) {
    // Stored at once (and saved at the end of the frame): coins are never held only in memory.
    DataManager::getInstance()->addCoins(delta);
    if (!isVisible()) {
        delayAddCoins += delta;
        return;
    }
    playAddCoins(delta);
}

void MyCoins::playAddCoins(int delta) {
    if (delta <= 0) {
        if (ov::Node* parent = getParent()) {
            ov::BitmapLabel* label = ov::BitmapLabel::create(std::to_string(delta), "ui_font.fnt");
            label->setName("coins_spent");
            label->setScale(0.8f);
            label->setPosition(getPosition());
            parent->addChild(label);
            label->runAction(ov::Sequence::create(ov::MoveBy::create(0.6f, {0, -100}), ov::RemoveSelf::create()));
        }
        updateCoinsShow();
        SoundManager::playOutCoin();
        return;
    }
    std::string gained(1, '+');  // appended: g++ 12 at -O3 misreads "+" + std::to_string(n) as an overlapping copy
    gained += std::to_string(delta);
    ov::BitmapLabel* label = ov::BitmapLabel::create(gained, "ui_font.fnt");
    label->setName("coins_gained");
    label->setScale(1.3f);
    const ov::Vec2 target = balanceLabel->getPosition();
    label->setPosition(target.x, target.y - 100);
    addChild(label);
    label->runAction(
        ov::Sequence::create(ov::Spawn::create(ov::MoveTo::create(0.8f, target), ov::ScaleTo::create(0.8f, 0.9f)),
                             ov::CallFunc::create([this] { updateCoinsShow(); }), ov::RemoveSelf::create()));
    SoundManager::playGetCoin();
}

void MyCoins::updateCoinsShow() {
    const int balance = DataManager::getInstance()->getMyCoins();
    balanceLabel->setString(std::to_string(balance));
    belowPrice = balance < price;
    balanceLabel->setColor(belowPrice ? kRed : kWhite);
}

bool MyCoins::payable(int p) {
    price = p;
    belowPrice = DataManager::getInstance()->getMyCoins() < price;
    return !belowPrice;
}

void MyCoins::setAddButtonVisible(bool visible) {
    if (addButton) addButton->setVisible(visible);
}
