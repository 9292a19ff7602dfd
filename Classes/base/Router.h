// SPDX-License-Identifier: MIT
#pragma once
// The way from one screen to the next, and the host's buttons, as the rooms below the shell see them.

#include <functional>

namespace ov {
class Scene;
}

/// The scene router as every screen sees it; the shell's router is the one implementation.
class Router {
public:
    /// Receives a freshly built scene and puts it on screen the way the caller wants.
    using Present = std::function<void(ov::Scene*)>;

    virtual ~Router() = default;
    /// Builds the title scene and hands it to `present`.
    virtual void toStartScene(const Present& present) = 0;
    /// Builds the level map and hands it to `present`.
    virtual void toLevelSelectScene(const Present& present) = 0;
    /// Builds the play screen for the current level and hands it to `present` (the level map when it cannot load).
    virtual void toPlayScene(const Present& present) = 0;
    /// Opens the host's rating prompt on the way out.
    virtual void exitGame() = 0;
    /// Asks the host for an interstitial advertisement (play pressed on the title screen).
    virtual void clickGameBegin() = 0;
    /// Asks the host for an interstitial advertisement (back from the level map).
    virtual void clickReturn() = 0;
    /// Asks the host for an interstitial advertisement (pause button).
    virtual void clickPause() = 0;
    /// Asks the host for an interstitial advertisement (level result).
    virtual void clickGameOver() = 0;
    /// Asks the host to play a rewarded video.
    virtual void clickRewardsVideo() = 0;
    /// The host's gift count (negative: no gift counter).
    virtual int getGiftNum() = 0;
    /// True when the host has a rewarded video ready.
    virtual bool hasRewardsVideo() = 0;
    /// Asks the host to show its advertising banner.
    virtual void showBanner() = 0;
};

/// The name of the loading screen's layer, by which the rooms below the shell tell that screen.
inline constexpr const char* kLoadingScreenName = "loading";

/// The game's router (the shell's, made on first use and never destroyed).
Router& router();
