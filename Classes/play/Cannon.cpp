// SPDX-License-Identifier: MIT
#include "play/Cannon.h"

#include "economy/PropBasket.h"
#include "economy/ShoppingLayer.h"
#include "play/Bubble.h"
#include "play/BubbleManager.h"
#include "play/PlayLayer.h"
#include "presentation/SoundManager.h"

#include "actions/Action.h"

#include <algorithm>
#include <cmath>

// Loads, aims, swaps and fires the bubbles of a play screen. Bubbles enter on the stand through
// generateWaitBubble, which passes the first one on to the barrel through moveWaiteToReady. From
// there shootReadyBall hands the ready one to the play layer's bar and leaves the barrel empty
// until the next moveWaiteToReady. The two bubble pointers and swapCount are the shared state:
// swapeBall changes the pointers at once, while a refill changes them only when its movement ends.
// With no waiting bubble left, moveWaiteToReady opens the shop or ends the level.
Cannon* Cannon::create(PlayLayer* play) {
    Cannon* cannon = ov::createAuto<Cannon>();
    if (cannon) cannon->play_ = play;
    return cannon;
}

bool Cannon::init() {
    if (!ArtSprite::init()) return false;
    setContentSize({61, 61});
    barrel = ArtSprite::createWithSpriteFrameName("cannon.png");
    // The pivot sits 30% up the barrel's art, so changeDirection turns the barrel about its foot
    // and not its middle.
    barrel->setAnchorPoint({0.5f, 0.3f});
    barrel->setPosition(30.5f, 30.5f);
    addChild(barrel);
    battery = ArtSprite::createWithSpriteFrameName("battery.png");
    battery->setPosition(30.5f, -19.5f);  // as fitBattery places it when there is room
    addChild(battery, 2);
    waiter = ArtSprite::createWithSpriteFrameName("waiter.png");
    waiter->setPosition(274.0f, 40.0f);
    addChild(waiter, 3);
    return true;
}

void Cannon::fitBattery(float floorY, float leftX) {
    if (!battery || !getParent()) return;
    // Where the dome sits when there is room: its centre below the barrel's pivot.
    constexpr float kX = 30.5f, kY = -19.5f;
    const ov::Size art = battery->getContentSize();
    // Starting from full size makes repeated calls independent of each other, and the early return
    // below leaves the plain placement.
    battery->setScale(1.0f);
    battery->setPosition(kX, kY);
    if (art.width <= 0 || art.height <= 0) return;
    // The limits come in the parent's units, while the dome is placed in the cannon's own space.
    const ov::Vec2 corner = convertToNodeSpace(getParent()->convertToWorldSpace({leftX, floorY}));
    // Never thinner than a third of its height nor narrower than the barrel: the barrel's foot stays covered.
    const float top = kY + art.height / 2;
    // With art 120 high, top is 40.5. A floor at -50 leaves 90.5, within 40 to 120, so the dome is
    // scaled to that height and centred at -4.75, ending exactly at -50.
    const float room = std::clamp(top - corner.y, art.height / 3, art.height);
    // Half the width is measured from the barrel's axis, so the dome narrows evenly on both sides.
    // The clamp needs a barrel no wider than the dome.
    const float halfWidth = std::clamp(kX - corner.x, barrel->getContentSize().width / 2, art.width / 2);
    battery->setScaleX(2 * halfWidth / art.width);
    battery->setScaleY(room / art.height);
    battery->setPosition(kX, top - room / 2);
}

// An empty barrel also gives B_0, so a caller that must tell the two apart has to check
// getReadyBall first.
BUBBLE_TYPE Cannon::getReadyBallType() const { return readyBubble ? readyBubble->getBType() : B_0; }

bool Cannon::isSwapBubble(const ov::Vec2& world) const {
    if (!readyBubble || !waitingBubble) return false;
    const ov::Vec2 p = convertToNodeSpace(world);
    return p.distance(readyBubble->getPosition()) < 61.0f || p.distance(waitingBubble->getPosition()) < 61.0f;
}

void Cannon::swapeBall() {
    if (!readyBubble || !waitingBubble || swapCount != 0) return;
    // One count for each moving bubble. Until both callbacks have run, hasReady is false and
    // another swap is refused.
    swapCount = 2;
    auto done = [this] { swapCount -= 1; };
    waitingBubble->runAction(ov::Sequence::create(
        ov::Spawn::create(ov::MoveTo::create(0.2f, {30.5f, 30.5f}), ov::ScaleTo::create(0.1f, 1.0f)),
        ov::CallFunc::create(done)));
    readyBubble->runAction(ov::Sequence::create(
        ov::Spawn::create(ov::MoveTo::create(0.2f, {kWaitX, kWaitY}), ov::ScaleTo::create(0.1f, 0.9f)),
        ov::CallFunc::create(done)));
    SoundManager::playChangeBubble();
    // The pointers change places after both movements have been started, because the lines above
    // still use the old roles. From here on getReadyBall returns the bubble that is still on its
    // way to the barrel.
    std::swap(readyBubble, waitingBubble);
}

void Cannon::changeDirection(const ov::Vec2& d) {
    // Converts an angle counted anticlockwise from the right into a clockwise rotation from
    // upright: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
    const float rotation = 90.0f - std::atan2(d.y, d.x) * 57.29578f;
    barrel->setRotation(rotation);
    if (readyBubble && readyBubble->arrowSprite) readyBubble->arrowSprite->setRotation(rotation);
}

void Cannon::shootReadyBall() {
    if (!readyBubble || !play_ || !play_->bar) return;
    // Holds a reference across the change of parent, since removal drops the cannon's own and
    // could otherwise free the bubble before bar takes it.
    ov::RefPtr<Bubble> keep(readyBubble);
    readyBubble->removeFromParent(false);
    play_->bar->addChild(readyBubble);
    play_->shootingBubble = readyBubble;
    play_->gameState = GS_FLYING;
    readyBubble = nullptr;
}

void Cannon::generateWaitBubble() {
    // The last shot belongs in the barrel, so the stand is filled only while at least two are
    // left.
    if (waitingBubble || !play_ || play_->bulletNumber <= 1) return;
    const std::set<BUBBLE_TYPE> kinds = BubbleManager::getCandidateBubbleType(*play_);
    if (kinds.empty()) return;
    // The set is ordered, so this takes the lowest kind present.
    waitingBubble = Bubble::create(*kinds.begin());
    waitingBubble->setPosition(kWaitX, kWaitY);
    waitingBubble->setScale(0.9f);
    addChild(waitingBubble);
    // An empty barrel takes this bubble straight away, and the end of that move puts the next one
    // on the stand.
    if (!readyBubble) moveWaiteToReady();
}

void Cannon::moveWaiteToReady() {
    const std::set<BUBBLE_TYPE> kinds = play_ ? BubbleManager::getCandidateBubbleType(*play_) : std::set<BUBBLE_TYPE>{};
    if (waitingBubble) {
        // The next kind is drawn from the field as it is now, not as it is when the movement ends
        // 0.1 s later.
        const BUBBLE_TYPE next = BubbleManager::getRandomBubbleType(kinds);
        Bubble* moving = waitingBubble;
        moving->runAction(ov::Sequence::create(
            ov::Spawn::create(ov::MoveTo::create(0.1f, {kReadyX, kReadyY}), ov::ScaleTo::create(0.1f, 1.0f)),
            ov::CallFunc::create([this, moving, next, kinds] {
                // The barrel counts as loaded only on arrival, so after a shot hasReady stays
                // false during the move.
                readyBubble = moving;
                waitingBubble = nullptr;
                // The bubble just loaded is one of the shots left: with 2 left one more goes on
                // the stand, with 1 the stand stays empty.
                if (play_ && play_->bulletNumber > 1) {
                    waitingBubble = Bubble::create(next);
                    waitingBubble->setPosition(kWaitX, kWaitY);
                    waitingBubble->setScale(0.9f);
                    addChild(waitingBubble);
                }
                // Never hold a colour that has left the field.
                if (readyBubble->isColor && !kinds.empty() && !kinds.count(readyBubble->getBType()))
                    readyBubble->changeTo(*kinds.begin());
            })));
        return;
    }
    // Reached only with an empty stand. A cannon on no level has nothing to offer or to lose.
    if (!play_) return;
    auto it = play_->hiddenPropBaskets.find(PROP_BUBBLE_OUT);
    if (it != play_->hiddenPropBaskets.end()) {
        ShoppingLayer* shop = ShoppingLayer::create();
        shop->initSinglePropShopLayer(it->second);
        play_->handsBackFrom(shop);
        shop->setPosition(0, 0);
        if (getParent()) getParent()->addChild(shop);
    } else {
        PlayLayer* play = play_;
        // The delay runs on the play layer itself, which is also what the callback uses.
        play->runAction(ov::Sequence::create(ov::DelayTime::create(0.3f),
                                             ov::CallFunc::create([play] { play->showGameOver(GS_FAILED); })));
    }
}

void Cannon::removeWaitBall() {
    barrel->runAction(ov::RotateTo::create(0.5f, 0));
    if (waitingBubble) {
        waitingBubble->removeFromParent();
        waitingBubble = nullptr;
    }
}
