// SPDX-License-Identifier: MIT
#pragma once
// The title screen: play, the folding sound/music/help row, the host's gift counter and the daily coin gift.

#include "presentation/FocusRing.h"

#include "core/Ref.h"
#include "scene/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ov {
class BitmapLabel;
class Button;
class Event;
class Sprite;
class TextLabel;
class Touch;
enum class KeyCode : int;
}  // namespace ov

class StartScene : public ov::Layer {
public:
    /// A new scene holding one new layer of this screen.
    static ov::Scene* createScene();
    /// True while the title is the screen in front with nothing over it (no pop-up, no question, no transition
    /// under way): the browser's back leaves the page then, instead of coming to the game.
    static bool isInFront();
    /// Builds the screen; false only when the base layer fails.
    bool init() override;

    /// Refreshes the daily gift: 0 while it counts down, 1 once the reward is due.
    int updateDownCount();
    /// Opens the daily reward pop-up for the due gift.
    void getDailyReward();
    /// Builds the gift counter's label and its one-second refresh.
    void initGiftAd();

    /// Accepts every touch, without swallowing it.
    bool onTouchBegan(ov::Touch* touch, ov::Event* event);
    /// A release on the big gift while it is due claims it.
    void onTouchEnded(ov::Touch* touch, ov::Event* event);
    /// Return or Space presses the focused button (play at first); the back key asks to quit on the desktop,
    /// elsewhere it takes the exit path.
    void onKeyReleased(ov::KeyCode code, ov::Event* event);
    /// The quit question over the title: Quit (focused, so Return quits) and Stay (as the back key does).
    void askToQuit();
    /// What the arrows can focus: the big gift while it is due, then the screen's buttons as they stand.
    std::vector<FocusRing::Target> focusTargets();

    /// Seconds between two daily gifts.
    static constexpr int64_t kGiftInterval = 36000;
    /// Tag of the one-second countdown refresh.
    static constexpr int kCountdownTag = 1212;

    ov::Button* playButton = nullptr;
    std::vector<ov::RefPtr<ov::Button>> optionButtons;  // sound, music, help
    bool optionsOpen = false;
    int32_t optionsMoving = 0;  // option buttons still moving; toggles wait for 0
    ov::BitmapLabel* countdownLabel = nullptr;
    ov::Sprite* giftSprite = nullptr;
    bool rewardReady = false;
    std::string giftCountText;

    // ---- Not shared: pieces the tests look at ----
    ov::Button* settingsButton = nullptr;
    ov::TextLabel* giftCountLabel = nullptr;
    std::unique_ptr<FocusRing> focus;

protected:
    ~StartScene() override;

private:
    void secondStage();
    void toggleOptions();
    void startCountdown();
};
