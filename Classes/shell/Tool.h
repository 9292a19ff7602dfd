// SPDX-License-Identifier: MIT
#pragma once
// The game's side of the host bridge: host calls, the guarded end of loading, the exit screen and toasts.

#include "shell/ShellArt.h"

#include "core/Types.h"

#include <deque>
#include <functional>
#include <string>

/// Static operations only; never instantiated.
class Tool {
public:
    Tool() = delete;

    /// How long the loading screen stays, in milliseconds; the host's answer replaces it at start.
    static int& loadingMsTime;
    /// Seconds between advertisements as given at start; kept for the host, unused by the game.
    static int& adGapSec;
    /// 1 once the loading screen has ended; every later end-of-loading request is ignored until exitGame.
    static int& loadingOver;

    /// Stores `adGapSec` and asks the host for the loading time; the other arguments are accepted and unused.
    static void init(bool debug, const std::string& appId, int channel, const std::string& channelName, int adGapSec,
                     bool showLog, const std::string& extra);

    /// Asks the host for an interstitial advertisement.
    static void showAd();
    /// Shows the host's banner.
    static void showBanner();
    /// Hides the host's banner.
    static void hideBanner();
    /// Opens the host's rating page.
    static void rateGame();
    /// Number of gifts in the host's gift wall; -1 when the host has none.
    static int getGiftCount();
    /// Opens the host's gift wall.
    static void giftClick();
    /// Non-zero when the community button should show.
    static int isShowCommunity();
    /// Opens the host's community page.
    static void goCommunity();
    /// Non-zero when a rewarded video is ready.
    static int hasRewardsVideo();
    /// Plays a rewarded video; the host reports its end through callcppSeeOverRewardsVideo.
    static void showRewardsVideo();
    /// Non-zero when a native advertisement is ready.
    static int hasNativeAd();
    /// Shows a native advertisement at the given place, followed by the visible width and height.
    static void showNativeAd(int x, int y, int width, int height);
    /// Closes the native advertisement.
    static void closeNativeAd();
    /// Hands three texts to the host's share sheet.
    static void shareToFriends(const std::string& title, const std::string& text, const std::string& url);
    /// Clears loadingOver and asks the host to close the application.
    static void exitGame();

    /// Game-centre stub: does nothing.
    static void showGameCenter();
    /// Game-centre stub: does nothing.
    static void updateScore(long score, const std::string& board);
    /// Game-centre stub: does nothing.
    static void updateAchivement(const std::string& id, float percent);

    /// The guarded end of loading: the first call runs `step` and asks for the loading advertisement 0.05 s later.
    static void skipLoadingScence(const std::function<void()>& step);

    /// The exit screen on the running scene: input stops at once, exitGame follows 0.8 s later (after the fade).
    static void showExitLayer(const std::string& icon, const std::string& spinner, const std::string& text,
                              ov::Color4B color, bool fadeIn, TextureSource source);
    /// A short message box that stacks upward from the middle of the running scene.
    static void ShowToast(const std::string& text, float seconds);
    /// The toast slots that may still be on screen, front first.
    static std::deque<int> toastSlots();

    /// Scheduler target of the shell's named timers ("delayShowAd", "loadingadcheck", "exitLayer").
    static const void* scheduleTarget();
};
