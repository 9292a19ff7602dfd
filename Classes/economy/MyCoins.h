// SPDX-License-Identifier: MIT
#pragma once
// The coin balance widget, and the one path through which the screens grant or spend coins.

#include "presentation/BoardArt.h"

#include "core/Types.h"
#include "render/BitmapLabel.h"
#include "ui/Button.h"

class MyCoins : public ArtSprite {
public:
    /// The widget initialised last, which receives the coins of a watched video; nullptr when none.
    static MyCoins*& myCoins;
    /// Coins granted while the target widget was hidden: already stored, counted up by the next widget built.
    static int& delayAddCoins;

    /// A new autoreleased widget, which becomes myCoins; nullptr if init fails.
    static MyCoins* create();
    /// Builds the picture, the balance label and the add button; counts up coins granted while none showed.
    bool init() override;

    /// Grants (delta > 0) or spends (delta < 0) coins, stored at once; a hidden widget leaves the showing to the next.
    void addCoins(int delta);
    /// Animates a change of `delta` without touching the store.
    void playAddCoins(int delta);
    /// The balance label shows the stored balance, red while it is below the recorded price.
    void updateCoinsShow();
    /// Records `price` and tells whether the stored balance covers it.
    bool payable(int price);
    /// Shows or hides the add button.
    void setAddButtonVisible(bool visible);

    /// True when the balance was below the price at the last check.
    bool isBelowPrice() const { return belowPrice; }
    /// The balance label.
    ov::BitmapLabel* getBalanceLabel() const { return balanceLabel; }
    /// The add button.
    ov::Button* getAddButton() const { return addButton; }

protected:
    ~MyCoins() override;

private:
    ov::Size visibleSize;
    bool belowPrice = false;
    int price = 0;
    ov::BitmapLabel* balanceLabel = nullptr;
    ov::Button* addButton = nullptr;
};

/// Opens the coin offer over `node`'s screen: the rewarded-video offer when `videoReady`, else the out-of-coins notice
/// (the pop-ups implement it).
void openCoinOffer(ov::Node* node, MyCoins* coins, bool videoReady);
