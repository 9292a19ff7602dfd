// SPDX-License-Identifier: MIT
#include "economy/PropBasket.h"
#include "base/Router.h"

#include "economy/MyCoins.h"
#include "persistence/DataManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TextWrap.h"
#include "presentation/TouchTarget.h"

#include <string>

namespace {
// propInfo indexes this table with the numeric PROP_TYPE, so the rows must stay in that enum's
// order. The last field is `kept`: addNumber stores the count of a kept prop and the shop sells it
// repeatedly, while the others sell only while the basket holds none.
const PropInfo kCatalogue[PROP_TYPE_COUNT] = {
    {"Colorful", "bb_colorful.png", "Change into a color \nbubble.", 40, true},
    {"Shield", "shield.png", "Disable skull \nbubbles.", 40, true},
    {"Bomb", "bb_bomb.png", "Eliminate all bubbles \naround it.", 80, true},
    {"Lightning", "bb_lighting.png", "Eliminate all bubbles \nin the same line.", 100, true},
    {"Fire", "bb_fire.png", "Eliminate all bubbles \nabove it.", 100, true},
    {"Super", "bb_super.png", "Eliminate all bubbles \nof the same color.", 100, true},
    {"Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 100, true},
    {"AimLine", "aimat_ico.png", "Improve targeting \naccuracy.", 20, true},
    {"Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 80, false},
    {"Bubble", "addbubble_ico.png", "Get 8 more bubbles.", 50, false},
    {"AimLine", "aimat_ico.png", "Improve targeting \naccuracy.", 100, false},
    {"Double", "gold_ico.png", "Double the gold coins.", 15, false},
};
// Stands in for a type outside the catalogue. With `kept` false, addNumber never writes a count
// for such a type to DataManager.
const PropInfo kNoProp = {"", "", "", 0, false};

ov::BitmapLabel* label(const std::string& text, float scale, ov::Vec2 at) {
    ov::BitmapLabel* l = ov::BitmapLabel::create(text, "ui_font.fnt");
    l->setScale(scale);
    l->setPosition(at);
    return l;
}
}  // namespace

// Both results have static storage, so the returned reference stays valid for the whole run.
const PropInfo& propInfo(PROP_TYPE type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < PROP_TYPE_COUNT ? kCatalogue[t] : kNoProp;
}

PropBasket* PropBasket::create() { return ov::createAuto<PropBasket>(); }

PropBasket* PropBasket::create(PROP_TYPE type, int number) {
    PropBasket* basket = create();
    if (basket && !basket->initWithProp(type, number)) return nullptr;
    return basket;
}

PropBasket::~PropBasket() { DataManager::getInstance()->saveData(); }

// The type and count are set first because the icon lookup and updateNumber below read them. The
// count is taken as given and not written back to the store.
bool PropBasket::initWithProp(PROP_TYPE type, int n) {
    number = n;
    shoppingTimes = 0;
    propType = type;
    setPicture("basket_bg.png");

    ArtSprite* icon = ArtSprite::createWithSpriteFrameName(getPropIconName());
    icon->setName("icon");
    icon->setPosition(50, 50);
    addChild(icon);

    badge = ArtSprite::createWithSpriteFrameName("number.png");
    badge->setPosition(20, 80);
    addChild(badge);
    numberLabel = label("", 0.68f, {29, 26});
    badge->addChild(numberLabel);

    addSign = ArtSprite::createWithSpriteFrameName("add.png");
    addSign->setScale(0.6f);
    addSign->setPosition(84, 25);
    addSign->setVisible(number == 0);
    addChild(addSign);

    // Fills the label that was built empty above; before numberLabel exists this call would do
    // nothing.
    updateNumber();
    return true;
}

int PropBasket::getPrice() const { return propInfo(propType).price; }
std::string PropBasket::getName() const { return propInfo(propType).name; }
std::string PropBasket::getDescription() const { return propInfo(propType).description; }
std::string PropBasket::getPropIconName() const { return propInfo(propType).icon; }
// A range test, inclusive at both ends: a type inserted between the two in the enum would count as
// temporary too.
bool PropBasket::isTempProp() const { return propType >= PROP_BUBBLE_OUT && propType <= PROP_DOUBLE; }

void PropBasket::updateNumber() {
    if (numberLabel) numberLabel->setString(std::to_string(number));
}

// Stores the new total, not the change: a kept prop going from 0 by 1 hides the add sign and
// stores 1. The count of any other prop lives only in this basket.
void PropBasket::addNumber(int delta) {
    number += delta;
    updateNumber();
    if (addSign) addSign->setVisible(number == 0);
    if (propInfo(propType).kept) DataManager::getInstance()->setPropNumberByType(propType, number);
}

// The row is returned without a parent, so the caller has to add it. priceLabel and getButton
// point into the row built last, the one refreshGetButtonStatus updates. The button's listener
// uses this basket and `coins`, so both must outlive the row.
ArtSprite* PropBasket::getShopItem(MyCoins* coins) {
    ArtSprite* item = ArtSprite::createWithSpriteFrameName("conten_bg0.png");
    item->setName("shop_item_" + std::to_string(propType));

    ov::BitmapLabel* name = label(getName(), 1.0f, {280, 140});
    name->setName("name");
    item->addChild(name);

    ArtSprite* icon = ArtSprite::createWithSpriteFrameName(getPropIconName());
    icon->setPosition(60, 60);
    item->addChild(icon);

    // The description fills the room between the icon and the price column, broken into lines by what fits.
    constexpr float kDescriptionLeft = 130, kPriceColumnLeft = 385;
    ov::BitmapLabel* description = label("", 0.7f, {kDescriptionLeft, 60});
    // The room is 385 - 130 = 255 units wide.
    TextWrap::setWrapped(description, getDescription(), kPriceColumnLeft - kDescriptionLeft);
    description->setName("description");
    // Anchored at the middle of its left edge, so the text starts at x = 130 and grows to the
    // right.
    description->setAnchorPoint({0.0f, 0.5f});
    item->addChild(description);

    priceLabel = label(std::to_string(getPrice()), 0.7f, {500, 93});
    priceLabel->setName("price");
    item->addChild(priceLabel);

    getButton = ov::Button::create("get.png");
    getButton->setName("get_" + std::to_string(propType));
    TouchTarget::grow(getButton);
    // Grown to a full touch target, it stands on the row's bottom edge, just under the price slot.
    getButton->setPosition(490, 42);
    getButton->addTouchEventListener([this, coins](ov::Button*, ov::ButtonEvent e) {
        if (e != ov::ButtonEvent::Ended) return;
        SoundManager::playClick();
        buyOneProp(coins);
        refreshGetButtonStatus();
    });
    // Runs once before any press, so that a prop that cannot be bought again opens with its button
    // already closed; priceLabel must exist by now to get its text.
    refreshGetButtonStatus();
    item->addChild(getButton);
    return item;
}

void PropBasket::buyOneProp(MyCoins* coins) {
    DataManager* data = DataManager::getInstance();
    const int price = getPrice();
    // Compares with the stored balance, not the number on the widget. At a price of 80, a balance
    // of 80 buys and 79 opens the offer, leaving count and coins unchanged.
    if (price > data->getMyCoins()) {
        SoundManager::playClick();
        openCoinOffer(getParent() ? getParent() : this, coins, router().hasRewardsVideo());
        return;
    }
    addNumber(1);
    // A price of 0 skips the charge, since MyCoins would animate even a change of 0 as spending. A
    // hidden widget is bypassed because its addCoins would also put the negative amount into
    // delayAddCoins, which is meant for coins still to be counted up.
    if (price > 0) {
        // Without a widget to pay through, the store is charged directly: a prop is never handed out free.
        if (coins && coins->isVisible())
            coins->addCoins(-price);
        else
            data->addCoins(-price);
    }
    updateNumber();
    SoundManager::playOutCoin();
}

// Does nothing until getShopItem has built the button.
void PropBasket::refreshGetButtonStatus() {
    if (!getButton) return;
    // A prop that is not kept closes at a count of 1, so the refresh after a purchase shuts its
    // button at once.
    const bool canBuy = propInfo(propType).kept || number < 1;
    getButton->setEnabled(canBuy);
    // `given` matters only once the button is closed: it picks free.png over buyed.png.
    getButton->loadTextureNormal(canBuy ? "get.png" : given ? "free.png" : "buyed.png");
    // A closed button is drawn greyed, so that it does not look as if it could be pressed.
    getButton->setColor(canBuy ? ov::Color3B{255, 255, 255} : ov::Color3B{150, 150, 150});
    // A prop the level gave is had without coins: its price slot says so instead of naming a price.
    if (priceLabel) priceLabel->setString(!canBuy && given ? "Gift" : std::to_string(getPrice()));
}
