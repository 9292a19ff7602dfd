// SPDX-License-Identifier: MIT
#include "MyCoins.h"

#include "DataManager.h"

// Registers the newest widget in myCoins; amounts go straight to DataManager.
MyCoins* MyCoins::myCoins = nullptr;

MyCoins* MyCoins::create() { return ov::createAuto<MyCoins>(); }

bool MyCoins::init() {
    if (!ov::Node::init()) return false;
    myCoins = this;
    return true;
}

MyCoins::~MyCoins() {
    // A newer widget may already have taken the pointer.
    if (myCoins == this) myCoins = nullptr;
}

void MyCoins::addCoins(int amount) { DataManager::getInstance()->addCoins(amount); }
