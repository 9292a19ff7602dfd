// SPDX-License-Identifier: MIT
#pragma once
// The scene router (interim: only the banner margin and the pause click the play screen uses).

/// Reached through getInstance.
class CallBack {
public:
    /// Height of the band kept free at the bottom of every screen for the host's banner (design units).
    static float _adHight;
    /// The router, created on first use.
    static CallBack* getInstance();
    /// Asks the host for an interstitial advertisement (pause button).
    void clickPause();
};
