// SPDX-License-Identifier: MIT
#pragma once
// The level result screen: records the outcome and coin reward, shows the won or failed panel, leads on.

#include "persistence/CalendarDate.h"
#include "presentation/BoardArt.h"

#include "core/Types.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <optional>
#include <string>

class PlayLayer;
namespace ov {
class BitmapLabel;
}  // namespace ov

/// The modal layer that closes every level.
class GameOver : public ov::Layer {
public:
    /// A result screen for the level `level` has just ended (nullptr: a level that is gone, which scored nothing);
    /// nullptr if init fails.
    static GameOver* create(PlayLayer* level);
    /// Records the outcome, then builds the won or failed layout; false only when the base layer fails.
    bool init() override;

    /// Reveals star `index` and chains to the next; nothing when `index` is not below starCount.
    void playWinStars(int index);
    /// Shakes the panel and bursts "winStar.plist" at `point` (panel space).
    void playShake(const ov::Vec2& point);
    /// Ends the best score's count-up at once: the best after this attempt shows, with its "New best" mark when
    /// it was beaten (a tap or any key does this).
    void finishCountUp();
    /// The seconds the best score takes to count up to a new best, from the moment the panel lands.
    static constexpr float kCountUpSeconds = 0.6f;

    /// True when the level was won.
    bool isWon() const { return won; }
    /// Coins granted for the level (0 on a failed level).
    int getRewardCoins() const { return rewardCoins; }
    /// On a daily puzzle, the text its Share button copies (the date's scored result); "" when there is none.
    std::string shareText() const;
    /// Stars earned (0 on a failed level).
    int getStarCount() const { return starCount; }
    /// The level's best score after this attempt.
    int getBestAfter() const { return bestAfter; }
    /// True when this attempt beat the level's best score.
    bool isNewBest() const { return bestAfter > bestBefore; }
    /// True when the reward was doubled by "Double".
    bool isRewardDoubled() const { return rewardDoubled; }
    /// The result panel.
    ArtSprite* getPanel() const { return panel; }
    /// The replay button.
    ov::Button* getReplayButton() const { return replayButton; }
    /// The next button (nullptr on a failed level).
    ov::Button* getNextButton() const { return nextButton; }
    /// The close button.
    ov::Button* getCloseButton() const { return closeButton; }

protected:
    ~GameOver() override;

private:
    void recordOutcome();
    void recordDaily(const CalendarDate& day);
    void buildLayout();
    ov::BitmapLabel* addScoreRow(int row, const char* heading, int value);
    ov::BitmapLabel* addNote(const char* name, const char* text, ov::Node* beside);
    void countUpStep(float dt);
    void showBest(int value);
    // The first button released leaves the screen; later releases before the scene changes do nothing.
    bool leave();

    PlayLayer* play_ = nullptr;  // the play screen under the result, on the same scene
    ArtSprite* panel = nullptr;
    ArtSprite* light = nullptr;
    ov::Button* replayButton = nullptr;
    ov::Button* closeButton = nullptr;
    int32_t rewardCoins = 0;
    int32_t starCount = 0;

    ov::Button* nextButton = nullptr;
    bool won = false;
    bool doubled = false;
    int level = 0;  // the level index when the screen was built; replay goes back to it
    int score = 0;
    int bestBefore = 0;          // the best score stored before this attempt
    int bestAfter = 0;           // the best score stored after it
    bool rewardDoubled = false;  // the reward shown was doubled by "Double"
    ov::BitmapLabel* bestLabel = nullptr;
    float countUpTime = -1;  // seconds the count-up has run; below 0 before it starts
    bool countedUp = false;
    bool leaving = false;
    std::optional<CalendarDate> daily;  // the date of the daily puzzle this result is of
};
