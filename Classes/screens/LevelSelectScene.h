// SPDX-License-Identifier: MIT
#pragma once
// The level map: 14 stacked pages of 15 level buttons, dragged with inertia, the current level marked.

#include "core/Ref.h"
#include "core/Types.h"
#include "scene/Scene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ArtSprite;
class FocusRing;
class MyCoins;
namespace ov {
class Event;
class Touch;
enum class KeyCode : int;
}  // namespace ov

class LevelSelectScene : public ov::Layer {
public:
    /// Levels on one page.
    static constexpr int kLevelsPerPage = 15;
    /// The last level index that gets a button.
    static constexpr int kLastLevel = 209;
    /// Height of one page picture.
    static constexpr int kPageHeight = 1332;
    /// The design height the scroll bounds are measured against.
    static constexpr int kFrameHeight = 1280;

    /// A new scene holding one new layer of this screen; a non-empty `notice` is shown over the map.
    static ov::Scene* createScene(const std::string& notice = "");
    /// Shows a short message in the middle of the screen (a level that could not be loaded), fading after 3 s.
    void showNotice(const std::string& text);
    /// Builds the map; false only when the base layer fails.
    bool init() override;
    /// The scroll clamp: min(y, 0), raised to at least 1280 - contentHeight.
    int adjustY(int y) const;

    /// A touch begins: refused while dragging; stops the glide.
    bool onTouchBegan(ov::Touch* touch, ov::Event* event);
    /// Drags the map once the finger is more than 5 units from where it began.
    void onTouchMoved(ov::Touch* touch, ov::Event* event);
    /// Ends a drag (maybe gliding on) or taps a level.
    void onTouchEnded(ov::Touch* touch, ov::Event* event);
    /// Counts drag frames and runs the glide.
    void update(float dt) override;
    /// The back key: back to the title screen. Return or Space (a pad's A) opens the focused level.
    void onKeyReleased(ov::KeyCode code, ov::Event* event);
    /// A key pressed (and each repeat): the arrows move the focus from open level to open level (Up and Down
    /// along the path), PageUp/PageDown and Home/End scroll; the wheel glides the map as a short drag would.
    void onKeyPressed(ov::KeyCode code, ov::Event* event);
    /// Puts the focus on open level `level` (clamped to the open ones) and scrolls the map so that it shows.
    void focusLevel(int level);
    /// The open level the keys have picked: Return opens it.
    int focusedLevel() const { return focusedLevel_; }
    /// The level an arrow key leads to from `from` among levels 0 to `best`: Up the next one on the path, Down
    /// the one before, Left and Right the nearest open button that way on the map; `from` when there is none.
    int levelToward(int from, ov::KeyCode code, int best) const;
    /// The map's y that keeps a button at height `buttonY` (in the map's own units) inside the visible part of
    /// the screen, changing `mapY` as little as it can, within the scroll bounds.
    int yShowing(float buttonY, int mapY) const;
    /// Moves the map by `dy` design units (positive: toward the higher pages), clamped; stops a glide.
    void scrollBy(int dy);

    /// The glide speed one wheel notch adds (units a frame, losing one a frame as a drag's glide does).
    static constexpr int kWheelSpeed = 15;
    /// The fastest a run of wheel notches glides.
    static constexpr int kMaxWheelSpeed = 60;

    /// The button position of a slot in one of the four page layouts.
    static ov::Vec2 slotPosition(int layout, int slot);
    /// A button's centre on the map (its position in the scrolling container) by level.
    static ov::Vec2 levelPosition(int level);
    /// How far inside the screen's top and bottom edges a focused button is kept (the back button and the coins
    /// sit at the top).
    static constexpr int kFocusMargin = 220;

    bool dragging = false;
    ov::Vec2 touchStart;
    ov::Vec2 containerStart;
    ArtSprite* currentLevelSprite = nullptr;
    int32_t dragFrames = 0;
    int32_t flingSpeed = 0;
    bool flingUp = false;
    int32_t scrollSpeed = 0;
    bool flinging = false;
    ov::Layer* container = nullptr;
    int32_t contentHeight = 0;
    std::vector<std::array<ov::Vec2, kLevelsPerPage>> layouts;
    std::vector<ArtSprite*> levelSprites;
    std::vector<ArtSprite*> pageSprites;
    ArtSprite* arrow = nullptr;
    MyCoins* coins = nullptr;

    ~LevelSelectScene() override;

private:
    void selectLevel(int level);
    void openFocused();
    void addDailyButton(float W, float H);
    bool selecting_ = false;  // a level was chosen; the scene change is on its way
    int focusedLevel_ = 0;
    std::unique_ptr<FocusRing> focus_;
};
