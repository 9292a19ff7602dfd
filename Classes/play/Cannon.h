// SPDX-License-Identifier: MIT
#pragma once
// The cannon at the bottom of the play screen: barrel, ready and waiting bubbles, swap, fire and refill.

#include "board/BubbleType.h"
#include "presentation/BoardArt.h"

#include "core/Types.h"

class Bubble;
class PlayLayer;

/// The shooter; its own space is 61 x 61 with (30.5, 30.5) at the barrel's foot.
class Cannon : public ArtSprite {
public:
    /// A new cannon with barrel, base and stand, for the play screen `play` (nullptr: a cannon on no level, which
    /// only swaps and turns).
    static Cannon* create(PlayLayer* play = nullptr);
    /// Builds barrel, base and stand.
    bool init() override;

    /// A ready bubble is loaded and no swap runs.
    bool hasReady() const { return readyBubble && swapCount == 0; }
    /// The bubble at the barrel, or nullptr.
    Bubble* getReadyBall() const { return readyBubble; }
    /// The bubble on the stand, or nullptr.
    Bubble* getWaitingBall() const { return waitingBubble; }
    /// The ready bubble's kind; needs a ready bubble.
    BUBBLE_TYPE getReadyBallType() const;
    /// The stand that carries the waiting bubble and the shots-left label.
    ArtSprite* getWaiter() const { return waiter; }
    /// The barrel.
    ArtSprite* getBarrel() const { return barrel; }
    /// The dome the barrel stands in.
    ArtSprite* getBattery() const { return battery; }
    /// Flattens the dome, keeping its top edge, so that it ends at or above `floorY`, and narrows it about the
    /// barrel so that it starts right of `leftX` (both in the parent's units): the shortest screens bring the
    /// cannon so low that the whole dome would not fit beside the prop buttons. Drawing only.
    void fitBattery(float floorY, float leftX);
    /// Swap halves still running (0 to 2).
    int getSwapCount() const { return swapCount; }
    /// True when a touch at `world` lies within one diameter of the ready or the waiting bubble.
    bool isSwapBubble(const ov::Vec2& world) const;
    /// Exchanges the two bubbles in 0.2 s.
    void swapeBall();
    /// Turns the barrel (and an aim arrow) along a direction of the field.
    void changeDirection(const ov::Vec2& direction);
    /// Hands the ready bubble to the field as the flying bubble.
    void shootReadyBall();
    /// The bonus shots' cannon animation: none.
    void showShootAction() {}
    /// Loads the stand when it is empty and more than one shot is left.
    void generateWaitBubble();
    /// Moves the waiting bubble to the barrel, or offers more bubbles when none is left.
    void moveWaiteToReady();
    /// Turns the barrel back up and takes the waiting bubble away (the level is won).
    void removeWaitBall();

    static constexpr float kReadyX = 30.5f, kReadyY = 35.5f;
    static constexpr float kWaitX = 274.0f, kWaitY = 66.0f;

private:
    PlayLayer* play_ = nullptr;  // the screen the cannon stands on: it holds the cannon, so it outlives it
    ArtSprite* waiter = nullptr;
    Bubble* readyBubble = nullptr;
    Bubble* waitingBubble = nullptr;
    int swapCount = 0;
    ArtSprite* barrel = nullptr;
    ArtSprite* battery = nullptr;
};
