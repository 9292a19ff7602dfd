// SPDX-License-Identifier: MIT
#pragma once
// The modal pop-ups (pause menu, level tips, help sheet, coin offers, daily reward) and the open pop-up count.

#include "core/Types.h"

#include <functional>
#include <string>
#include <vector>

namespace ov {
class Button;
class Node;
}  // namespace ov
class MyCoins;
class PlayLayer;
struct TipInfo;

/// Static pop-up operations; every pop-up is an overlay layer built per call and gone when it closes.
class PopManager {
public:
    PopManager() = delete;

    /// Pop-ups open over the play screen; tips and the pre-level offer wait while it is above 0.
    static int& tippingCnt;
    /// The line on mouse, keyboard and gamepad controls the help sheet shows on the desktop (empty: none, as on
    /// a phone). The desktop program's entry sets it.
    static std::string& desktopControls;

    // ---- Pause, tips and help ----
    // Each of these opens over the scene of `play`, the running level; with none (nullptr, or a level on no
    // scene) nothing opens.

    /// Opens the tip of a level by its shown number (1, 2, 15, 20, 44); any other number does nothing.
    static void showTip(PlayLayer* play, int level);
    /// Opens the tip of a kind of bubble or a prop by its LevelTips id, closed by its close button; an unknown id
    /// opens nothing.
    static void openTip(PlayLayer* play, const std::string& id);
    /// Opens the pause menu over the level.
    static void pauseGame(PlayLayer* play);
    /// The "Complete condition" panel of level 1; holds the back key off while open.
    static void collectionTip(PlayLayer* play);
    /// The finger over the cannon that shows the swap (level 2); the first touch dismisses it.
    static void swapBubbleTip(PlayLayer* play);
    /// The pointer at a yellow stone (level 15); the first touch dismisses it.
    static void yellowStoneTip(PlayLayer* play);
    /// The long-press hint (level 20); the first touch dismisses it.
    static void longPressTip(PlayLayer* play);
    /// The shield-against-skull panel of level 44; holds the back key off while open.
    static void shieldTip(PlayLayer* play);
    /// The help sheet's pages: every kind of bubble, then every prop, at most four to a page.
    static std::vector<std::vector<const TipInfo*>> helpPages();
    /// The help sheet over the screen of `layer` (added to its parent); touches neither the count nor the back key.
    static void showHelp(ov::Node* layer);
    /// The sound switch's button: flips the stored switch (the click sounds only while turning it off) and its picture.
    static void toggleSoundSwitch(ov::Button* button);
    /// The music switch's button: click, flip the stored switch and its picture, stop or start the music.
    static void toggleMusicSwitch(ov::Button* button);
    /// The pause dialog's reduce-motion switch: click cue, then the setting flips and the picture follows.
    static void toggleMotionSwitch(ov::Button* button);

    // ---- Coin offers and the daily reward ----
    /// The "Coins runs out!" notice over the screen of `node`; a level on that screen keeps its back key off until
    /// the notice closes.
    static void showLessCoins(ov::Node* node, MyCoins* coins);
    /// The offer of 50 coins for a rewarded video; the coins come when the host reports the video watched.
    static void showRewardVideoAddCoin(ov::Node* node, MyCoins* coins);
    /// The daily gift of 1000 coins; it has no close button, only the claim, which runs `onConfirm`.
    static void showDailyRewardConform(ov::Node* node, const std::function<void()>& onConfirm);
    /// Slides a coin widget down onto `node` and flies a star trail from `from` to it; the coins land with the trail.
    static void showRewardCoins(ov::Node* node, const ov::Vec2& from, int amount);

    /// Coins a watched rewarded video gives.
    static constexpr int kVideoCoins = 50;
    /// Coins of the daily gift.
    static constexpr int kDailyCoins = 1000;
};
