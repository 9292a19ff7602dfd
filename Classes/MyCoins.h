// SPDX-License-Identifier: MIT
#pragma once
// Stand-in for the coin balance widget until the real one lands: the receiver of rewarded-video coins.

#include "scene/Node.h"

class MyCoins : public ov::Node {
public:
    /// The widget on screen that receives the coins of a watched video, or nullptr.
    static MyCoins* myCoins;
    /// A new autoreleased widget, which becomes myCoins.
    static MyCoins* create();
    bool init() override;
    /// Adds (or with a negative amount spends) coins in the progress store.
    void addCoins(int amount);

protected:
    ~MyCoins() override;
};
