// SPDX-License-Identifier: MIT
#pragma once
// The props and one prop button with its count (interim: count and picture only, no shop row yet).

#include "BoardArt.h"

#include "render/BitmapLabel.h"

#include <cstdint>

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

/// One prop of one type with how many the player holds.
class PropBasket : public ArtSprite {
public:
    /// A play-screen button for `type` holding `number`.
    static PropBasket* create(PROP_TYPE type, int number);
    /// Sets type, number, picture and count label.
    bool init(PROP_TYPE type, int number);

    /// How many the player holds.
    virtual int getNumber() const { return number; }
    /// Writes the count only.
    virtual void setNumber(int n) { number = n; }
    /// Purchase counter.
    virtual int getShoppingTimes() const { return shoppingTimes; }
    /// Writes the purchase counter.
    virtual void setShoppingTimes(int n) { shoppingTimes = n; }
    /// The prop.
    virtual PROP_TYPE getPropType() const { return propType; }
    /// Writes the prop.
    virtual void setPropType(PROP_TYPE t) { propType = t; }
    /// Adds to the count and refreshes the label.
    void addNumber(int delta);

private:
    int number = 0;
    int shoppingTimes = 0;
    PROP_TYPE propType = PROP_COLORFUL;
    ov::BitmapLabel* numberLabel = nullptr;
};
