// SPDX-License-Identifier: MIT
#pragma once
// The prop catalogue and the prop basket: one prop with its count, as play-screen button and as shop row.

#include "presentation/BoardArt.h"

#include "render/BitmapLabel.h"
#include "ui/Button.h"

#include <cstdint>
#include <string>

class MyCoins;

/// The twelve props; 0 to 7 keep their stock between levels, 8 to 11 live in one level.
enum PROP_TYPE : int32_t {
    PROP_COLORFUL = 0,
    PROP_SHIELD = 1,
    PROP_BOMB = 2,
    PROP_LIGHTING = 3,
    PROP_FIRE = 4,
    PROP_SUPER = 5,
    PROP_BUBBLE = 6,
    PROP_AIMLINE = 7,
    PROP_BUBBLE_OUT = 8,    // offered when the shots run out
    PROP_BUBBLE_START = 9,  // the pre-level offer's extra shots
    PROP_AIMLINE_START = 10,
    PROP_DOUBLE = 11,
};

/// One row of the prop catalogue.
struct PropInfo {
    const char* name;
    const char* icon;
    const char* description;
    int price;
    bool kept;  // the stock carries over between levels
};

/// Number of props in the catalogue.
constexpr int PROP_TYPE_COUNT = 12;

/// The catalogue row of a prop; a value outside 0 to 11 gives an empty row (no name, price 0, not kept).
const PropInfo& propInfo(PROP_TYPE type);

/// One prop of one type with how many the player holds.
class PropBasket : public ArtSprite {
public:
    /// An empty basket sprite.
    static PropBasket* create();
    /// The play-screen button for `type` holding `number`.
    static PropBasket* create(PROP_TYPE type, int number);
    /// Builds the button: background, icon, count badge and add sign.
    bool initWithProp(PROP_TYPE type, int number);

    /// How many the player holds.
    virtual int getNumber() const { return number; }
    /// Writes the count only (no label refresh, no save).
    virtual void setNumber(int n) { number = n; }
    /// Marks the prop held as a gift of the level (the free AimLine and Double of the first levels), not bought.
    void setGiven(bool isGift) { given = isGift; }
    /// True when the prop held was given, not bought.
    bool isGiven() const { return given; }
    /// Purchase counter.
    virtual int getShoppingTimes() const { return shoppingTimes; }
    /// Writes the purchase counter.
    virtual void setShoppingTimes(int n) { shoppingTimes = n; }
    /// The prop.
    virtual PROP_TYPE getPropType() const { return propType; }
    /// Writes the prop.
    virtual void setPropType(PROP_TYPE t) { propType = t; }

    /// Price of the prop in coins.
    int getPrice() const;
    /// Catalogue name of the prop.
    std::string getName() const;
    /// Catalogue description of the prop.
    std::string getDescription() const;
    /// Frame name of the prop's icon.
    std::string getPropIconName() const;
    /// True for props whose stock lives in one level only (8 to 11).
    bool isTempProp() const;
    /// The count label shows number.
    void updateNumber();
    /// Adds to the count, refreshes label and add sign, and stores the stock of kept props.
    void addNumber(int delta);
    /// Adds to the purchase counter.
    void addShoppingTimes(int n) { shoppingTimes += n; }
    /// The shop row of this prop; its buy button pays with `coins`.
    ArtSprite* getShopItem(MyCoins* coins);
    /// One purchase paid with `coins`, or the coin offer when the balance is short.
    void buyOneProp(MyCoins* coins);
    /// Buy button enabled for kept props and for temporary ones not yet held; a held one reads "BOUGHT", or
    /// "FREE" when it was given.
    void refreshGetButtonStatus();

    /// The buy button of the shop row, once getShopItem has built it.
    ov::Button* getGetButton() const { return getButton; }
    /// The count label.
    ov::BitmapLabel* getNumberLabel() const { return numberLabel; }
    /// The add sign shown while none is held.
    ArtSprite* getAddSign() const { return addSign; }

protected:
    ~PropBasket() override;

private:
    int number = 0;
    int shoppingTimes = 0;
    // A gift shows "FREE" in the shop row: "BOUGHT" would read as a charge the player never made.
    bool given = false;
    PROP_TYPE propType = PROP_COLORFUL;
    ov::BitmapLabel* numberLabel = nullptr;
    ArtSprite* badge = nullptr;
    ArtSprite* addSign = nullptr;
    ov::Button* getButton = nullptr;
    ov::BitmapLabel* priceLabel = nullptr;  // the shop row's price, once the row is made
};
