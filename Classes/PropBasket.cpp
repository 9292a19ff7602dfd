// SPDX-License-Identifier: MIT
#include "PropBasket.h"

#include <string>

namespace {
// Indexed by the PROP_TYPE value, so the order must follow the enum; types 6, 8 and 9 share one
// picture, and so do 7 and 10.
const char* const kIcons[12] = {"bb_colorful.png", "shield.png",       "bb_bomb.png",      "bb_lighting.png",
                                "bb_fire.png",     "bb_super.png",     "addbubble_ico.png", "aimat_ico.png",
                                "addbubble_ico.png", "addbubble_ico.png", "aimat_ico.png",   "gold_ico.png"};
}  // namespace

PropBasket* PropBasket::create(PROP_TYPE type, int number) { return ov::createAuto<PropBasket>(type, number); }

bool PropBasket::init(PROP_TYPE type, int number) {
    if (!ArtSprite::init()) return false;
    propType = type;
    this->number = number;
    const int t = static_cast<int>(type);
    // A type outside 0 to 11 gets an empty picture name instead of a read past the table.
    setPicture(t >= 0 && t < 12 ? kIcons[t] : "");
    numberLabel = ov::BitmapLabel::create(std::to_string(number), "ui_font.fnt");
    addChild(numberLabel);
    return true;
}

void PropBasket::addNumber(int delta) {
    number += delta;
    // The label is null until init() has made it; before that only the count changes.
    if (numberLabel) numberLabel->setString(std::to_string(number));
}
