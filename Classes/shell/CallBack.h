// SPDX-License-Identifier: MIT
#pragma once
// The scene router: builds every screen for whoever asks, and forwards the screens' clicks to the host.

#include "base/Router.h"

#include "core/Types.h"

#include <functional>

namespace ov {
class Node;
class Scene;
}  // namespace ov

/// Reached only through getInstance; no instance data.
class CallBack : public Router {
public:
    /// Height of the band kept free at the bottom of every screen for the host's banner (design units).
    static float& _adHeight;

    /// The router, created on first use and never destroyed.
    static CallBack* getInstance();

    /// Builds the loading scene, hands it to `present` and starts its loading face; nothing when `present` is empty.
    void toLoading(const Present& present);
    /// Builds the title scene, hands it to `present`, then opens the progress store and preloads the sounds.
    void toStartScene(const Present& present) override;
    /// Builds the level map and hands it to `present`.
    void toLevelSelectScene(const Present& present) override;
    /// Builds the play screen for the current level and hands it to `present`; when the level's file cannot be
    /// loaded, hands over the level map with the message "Level N could not be loaded" instead.
    void toPlayScene(const Present& present) override;

    /// Puts the loading picture on `node` and starts its end-of-loading timer.
    void showLoadFace(ov::Node* node);
    /// Where the loading face stands on the visible area of now.
    static ov::Vec2 loadFacePlace();
    /// Opens the host's rating prompt; `node` is not used.
    void showExitFace(ov::Node* node);
    /// Opens the host's rating prompt.
    void exitGame() override;
    /// Asks the host for an interstitial advertisement (play pressed on the title screen).
    void clickGameBegin() override;
    /// Asks the host for an interstitial advertisement (back from the level map).
    void clickReturn() override;
    /// Asks the host for an interstitial advertisement (pause button).
    void clickPause() override;
    /// Asks the host for an interstitial advertisement (level result).
    void clickGameOver() override;
    /// Opens the host's gift wall.
    void clickGift();
    /// Asks the host to play a rewarded video.
    void clickRewardsVideo() override;
    /// The host reports a watched video: 50 coins to the coin widget on screen, if there is one.
    void rewardsVideoAddCoinFunc();
    /// The host's gift count (negative: no gift counter).
    int getGiftNum() override;
    /// True when the host has a rewarded video ready.
    bool hasRewardsVideo() override;
    /// Asks the host to show its advertising banner.
    void showBanner() override;

    /// The host skip path: waits frame by frame for a running scene, then fades to the title screen in 0.2 s.
    static void waitForSceneThenStart();

private:
    CallBack() = default;
};
