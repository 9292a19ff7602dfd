// SPDX-License-Identifier: MIT
#pragma once
// The play screen: one level in progress with its field, cannon, head-up display, scrolling and counters.

#include "board/RowCol.h"
#include "economy/PropBasket.h"
#include "levels/BotStrategy.h"
#include "play/Bubble.h"
#include "play/MyPathPoint.h"
#include "play/PlayScreenEvents.h"
#include "presentation/BoardArt.h"

#include "core/Ref.h"
#include "render/BitmapLabel.h"
#include "render/TextLabel.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"
#include "ui/LoadingBar.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Cannon;
class ShoppingLayer;
struct LevelData;
namespace ov {
class Touch;
class Event;
enum class KeyCode : int;
}  // namespace ov

/// The play state.
enum GameState : int32_t {
    GS_OPENING = 0,  // the opening scroll runs
    GS_FLYING = 1,   // a bubble is in flight
    GS_READY = 3,    // the player may aim
    GS_FAILED = 5,   // the level is lost
    GS_WON = 6,      // the level is won
};

struct LevelData;

/// The running level. The board operations, the cannon and the result screen and pop-ups it opens get it handed
/// and read and write its members; its bubbles and effects see it only as PlayScreenEvents.
class PlayLayer : public ov::Layer, public PlayScreenEvents {
public:
    /// A new scene holding a new play layer for the current level.
    static ov::Scene* createScene();
    /// Where a prop button stands (index 0 to 5, in layer space) and its scale, for a view `viewHeight` tall
    /// over a banner band `adHeight` tall: it never covers the cannon, its bubbles or the shots counter.
    struct PropButtonPlace {
        ov::Vec2 at;
        float scale = 1.0f;
    };
    static PropButtonPlace propButtonPlace(int i, float viewHeight, float adHeight);
    /// The shortest view that has the whole prop row under the cannon (a 9:15 screen).
    static constexpr float kFullPropRowHeight = 1200.0f;
    /// Holds the visible height at the attempt's while the screen runs: other frame shapes letterbox it.
    void onEnter() override;
    /// Lets the visible height follow the frame again.
    void onExit() override;
    /// The play layer `scene` holds (a play scene's one child layer), or nullptr for any other node.
    static PlayLayer* inScene(ov::Node* scene);
    /// Builds the screen and the field; false only when the base layer fails.
    bool init() override;
    /// Fills the field from the current level's file.
    void initBoard();

    /// Per-frame handler: the flight, then the bar scroll.
    void update(float dt) override;

    /// Starts the opening scroll that brings the lowest row into view; returns the distance.
    float calculateSuitablePositionYForBar();
    /// After a shot: scrolls when the lowest row left its band, or back up when the field has become short.
    void moveBarToRightPosition();
    /// The first row, walking up from `row`, whose centre is at or above the hidden line (0 if none).
    int getHighestRowByLowest(int row);
    /// Screen height of the centre of row r.
    float rowScreenY(int row) const;

    /// A touch begins: speeds up the opening scroll, starts a swap or an aim; false refuses the touch.
    bool onTouchBegan(ov::Touch* touch, ov::Event* event);
    /// The aim follows the finger.
    void onTouchMoved(ov::Touch* touch, ov::Event* event);
    /// Release: ends the fast scroll, swaps the cannon's bubbles or fires along the computed path.
    void onTouchEnded(ov::Touch* touch, ov::Event* event);
    /// Recomputes pathPoints for a touch at `location` (screen space).
    void calculatePath(const ov::Vec2& location);
    /// Shows the path with the dots and turns the barrel.
    void drawPath();
    /// The touch lies at least 91.5 units above the cannon centre (both in the field's space).
    bool isValidTouch(const ov::Vec2& touch, const ov::Vec2& origin) const;
    /// Whether a bubble at `to` meets the ceiling or a bubble; a bubble hit goes to collisionRowCol.
    bool isCollision(const ov::Vec2& from, const ov::Vec2& to, const ov::Vec2& direction);
    /// Wall handling of one step: puts `to` on the wall line and flips the direction's x; false when no wall.
    bool adjustCollisionWithBorder(ov::Vec2& direction, ov::Vec2& from, ov::Vec2& to);
    /// The cannon centre in the field's space.
    ov::Vec2 cannonOrigin() const;
    /// Resolves the shot at the last path point: landing, bursts, drops, win, loss, scroll and reload.
    void handleCollision();
    /// The bump of the landed bubble and its neighbours; lowestRow follows the landing.
    void adjustCollision();
    /// After a win, every frame: starts the bonus shots once nothing falls any more.
    void tryShootAllBall(float dt);
    /// A tap or key during the win's ending: the ending (falls, bonus shots, their points) runs to its end at once,
    /// frame by frame as it would have without drawing, up to the moment the result is decided; false when no
    /// ending is running.
    bool skipWinEnding();
    /// The most frames a skipped ending may run (a minute: the longest ending lasts a few seconds).
    static constexpr int kMaxSkippedFrames = 3600;
    /// A key released: fire (Up, Space, Return), swap (Tab, S), or the pause dialog (Back, Menu) while the back key
    /// is enabled. Other keys do nothing.
    void onKeyReleased(ov::KeyCode code, ov::Event* event);
    /// A key pressed, and each repeat while it is held: Left and Right turn the aim 1 degree (0.25 with Shift).
    void onKeyPressed(ov::KeyCode code, ov::Event* event);
    /// Aims `degrees` from straight up (negative: to the left) as a touch in that direction would, path shown;
    /// false when no aim can start now (the same moments a touch is refused).
    bool aimAtAngle(float degrees);
    /// The aim's angle in degrees from straight up (negative: to the left); 0 before any aim.
    float aimAngle() const;
    /// The widest keyboard or gamepad aim from straight up, in degrees: the lowest touch at the screen's edge
    /// (91.5 units above the cannon, 360 to its side) points 75.7 degrees out.
    static constexpr float kMaxKeyAim = 75.5f;

    /// The running score, decoded from its stored text.
    int getScore() const;
    /// The stars a win earns now, from the star bar: three from 75 %, two from 50 %, else one.
    int starsEarned() const;
    /// Lost attempts in a row after which the hint is on offer.
    static constexpr int kLossesBeforeHint = 3;
    /// What the lost attempts in a row are counted under: the level's shown number, or "daily YYYY-MM-DD".
    std::string stuckKey() const;
    /// The hint: turns the cannon to the bot's best aim for the bubble in it and shows that aim with the default
    /// aim line. It fires nothing; false when there is nothing to aim at now or a hint was shown for this shot.
    bool showHint();
    /// The aim (degrees from straight up, as aimAtAngle takes it) the bot finds best for the bubble in the cannon,
    /// and the landing it expects; nothing when no aim lands.
    std::optional<std::pair<float, levels::ShotOption>> hintAim();
    /// Stores the score as encoded text.
    void setScore(int score);
    /// Adds points to the score.
    void addScore(int n) override;
    /// Score over fullScore.
    float calculateStarValue(int score) const;
    /// Every frame: counts the shown score up toward the real one and moves the star bar.
    void incrementScore(float dt);
    /// Shows n in the score label, creating it on first use.
    void updateScoreValue(int n);
    /// Shows the shots left on the cannon's stand; with 8 or fewer the cannon reloads empty places.
    void updateBulletNumber(int n);
    /// Shows the collected candies.
    void updateCandyNumber();
    /// Ends the level in `state`; the result screen follows 0.6 s later.
    void showGameOver(GameState state);
    /// lowestRow grows to the row of a cell.
    void adjustAddBubble(const RowCol& cell);
    /// lowestRow shrinks to the lowest row that still holds a bubble.
    void adjustRemoveBubble();
    /// Puts the props bought or handed out by a closed shop into effect.
    void callBackAfterShopping();
    /// Makes `shop` hand its props back to this level when it closes (callBackAfterShopping 0.3 s later).
    void handsBackFrom(ShoppingLayer* shop);

    // ---- What the bubbles and effects tell the level (PlayScreenEvents) ----
    /// The bar.
    ov::Node* effectLayer() const override;
    /// comboCount.
    int currentCombo() const override;
    /// The shots counter (the plate under the waiting bubble) in the field bar's space; empty before it exists.
    ov::Rect popUpKeepOut() const override;
    /// flightDirection.
    ov::Vec2 shotDirection() const override;
    /// One more bump running (bumpCount).
    void bumpStarted() override;
    /// One bump fewer running.
    void bumpEnded() override;
    /// New bubbles grow from the skull's cell while isSkullActive.
    void skullBurst(const RowCol& cell, BUBBLE_TYPE kind) override;
    /// The cannon's height in the bar's space; none without a bar or a placed cannon.
    std::optional<float> fallTargetY() const override;
    /// One bubble fewer falling (fallingCount), which is returned.
    int fallLanded() override;
    /// This layer.
    ov::Node* candyLayer() override;
    /// One candy fewer on the field (candyCount).
    void candyCollected() override;
    /// The candy counter shows the candies collected.
    void candyArrived() override;

    // ---- Props in play ----
    /// Whether a prop may be used on the current ready bubble.
    bool canUsePop(PROP_TYPE type);
    /// Uses one unit of the basket's prop: its number drops at once, its effect comes with its star trail.
    void useProp(PropBasket* basket);
    // Props whose trail arrived with no ready bubble that could take them, oldest first; each goes to the next
    // ready bubble that can (the unit is already spent, so it is never dropped).
    std::vector<PROP_TYPE> pendingProps;

    // ---- Level editor ----
    /// Builds the editor panel over the loaded level (or shows it again).
    void initEditBoard();
    /// Fills the empty grid rows down to the panel's top edge with placeholder bubbles.
    void generateB_0();
    /// Writes the field as the current level's file "%d.b" in the writable directory; false when it failed.
    bool saveData();
    /// The field and shot count as the level text the editor writes.
    std::string editLevelText() const;
    /// The editor's field (and shot count, when `level` gives one) replaced by `level`'s.
    void editReplaceField(const LevelData& level);
    /// Puts the field's level code on the clipboard; false (with a note saying why) when it could not.
    bool editCopyCode();
    /// Replaces the field and shot count by the level of the code on the clipboard; false (with the code's one
    /// message as the note) when there is none or it is refused, and the field stays as it was.
    bool editPasteCode();

    // ---- Members shared with the board model, the bubbles and the pop-ups ----
    ov::Vec2 flightDirection;
    ov::Vec2 aimDirection;
    Bubble* board[MAX_ROWS][MAX_COLS] = {};
    bool unlinkedMarks[MAX_ROWS][MAX_COLS] = {};
    bool frontierMarks[MAX_ROWS][MAX_COLS] = {};
    bool nextFrontierMarks[MAX_ROWS][MAX_COLS] = {};
    Bubble* shootingBubble = nullptr;
    std::vector<ov::RefPtr<Bubble>> stoneBubbles;
    ArtSprite* bar = nullptr;
    float barTopY = 0;
    int32_t gameState = GS_OPENING;
    std::vector<ov::RefPtr<ArtSprite>> pathDots;
    std::vector<MyPathPoint> pathPoints;
    int32_t lowestRow = 0;
    int32_t highestRow = 0;
    int32_t pathIndex = -1;
    RowCol collisionRowCol;  // invalid: the path ends against nothing
    bool isBarMoving = false;
    int32_t bumpCount = 0;
    std::vector<RowCol> nearStone1, nearStone2, nearStone3, nearLeaf;
    int32_t candyCount = 0;
    int32_t candyTotal = 0;
    std::string scoreText = "MA==";  // the score is kept only as encoded text
    int32_t shownScore = 0;
    bool isSwapTouch = false;
    ov::BitmapLabel* scoreLabel = nullptr;
    int32_t bonusShotCount = 0;
    Cannon* cannon = nullptr;
    ov::LoadingBar* starBar = nullptr;
    int32_t fallingCount = 0;
    ov::BitmapLabel* bulletLabel = nullptr;
    ArtSprite* titleBar = nullptr;
    int32_t bulletNumber = 0;
    int32_t initialBulletNumber = 0;
    bool brokeTransparent = false;
    std::map<PROP_TYPE, PropBasket*> propBaskets;
    std::map<PROP_TYPE, PropBasket*> hiddenPropBaskets;
    bool isSkullActive = true;
    int32_t comboCount = 0;
    bool isFastScroll = false;
    ov::BitmapLabel* candyLabel = nullptr;
    ov::Size visibleSize;
    int32_t bubbleCount = 0;
    int32_t fullScore = 0;
    bool isAimLineOn = false;
    bool isDoubleCoins = false;
    // Shots fired in this attempt; on a daily puzzle, whether this attempt is the date's scored one (its first shot
    // used it up) rather than practice.
    int32_t shotsFired = 0;
    bool isDailyScored = false;
    // The hint's button (after kLossesBeforeHint lost attempts in a row), and whether it was used for this shot.
    ArtSprite* hintButton = nullptr;
    bool isHintShownForShot = false;
    float barDistance = 0;
    int32_t barDirection = 0;  // +1 up, -1 down
    bool isAiming = false;
    bool isPropOfferShown = false;
    // The tips still to open before the pre-level offer, one after another (LevelTips ids), and the id of the tip
    // open now ("" when none).
    std::vector<std::string> pendingTips;
    int playScreenNumber = 0;  // this screen's place among the play screens made (GameWide::playScreensMade)
    std::string openTipId;
    bool isBackKeyEnabled = false;
    bool isEditMode = false;

    // ---- Level editor state ----
    bool isEditorBuilt = false;
    ov::Vec2 editTouchStart;
    ov::Vec2 editBarStart;
    Bubble* palette[20] = {};  // slots 0-17 kinds 1-18, 18 the candy brush, 19 the skull brush
    int32_t placeholderEnd = 0;
    ov::TextLabel* editShotsLabel = nullptr;
    ov::ColorLayer* editPanel = nullptr;
    ov::Button* editPlusButton = nullptr;
    ov::Button* editMinusButton = nullptr;
    ov::Button* editPrintButton = nullptr;
    ov::Button* editCopyButton = nullptr;
    ov::Button* editPasteButton = nullptr;
    // The touch went further than a bubble's radius from where it began: it scrolls, it never places. Kept
    // apart from isBarMoving, which the scroll step clears one frame after every move.
    bool editDragged = false;

    // ---- Not shared: the head-up display's pieces the dump and tests look at ----
    ArtSprite* background = nullptr;
    ov::BitmapLabel* levelLabel = nullptr;
    ov::BitmapLabel* candyTotalLabel = nullptr;
    ov::Button* pauseButton = nullptr;

    // ---- Not shared: keyboard and gamepad aim ----
    bool isShiftHeld = false;  // Shift turns the aim in finer steps

    // ---- Not shared: level-end guards of the shot resolution ----
    // A landing in row 90 leaves the level ready for the 0.8 s before the loss; no shot may start then, or a
    // win in that time would be overwritten by the loss.
    bool isLossPending = false;
    // The result layer is on its way: a second level end (a loss after the out-of-bubbles offer, say) adds none.
    bool isResultPending = false;
    // The win's ending was skipped: it has run to its end, and a second tap or key does nothing more.
    bool isEndingSkipped = false;

protected:
    ~PlayLayer() override;

private:
    void startSequence(bool isNew, int level);
    void chooseTips(const LevelData& field);
    bool canStartAim() const;
    void pollStep();
    void showPreLevelOffer();
    /// True when the pre-level offer holds a free prop or one the player's coins pay for (or opens always).
    bool offerHasSomethingToTake() const;
    void scrollStep();
    void flightStep();
    void breakTransparent(const RowCol& cell, float delay);
    // Props in play
    void openPropShop(PropBasket* basket);
    void propArrived(PROP_TYPE type);
    bool applyPropToReady(PROP_TYPE type);
    void applyPendingProps(float dt);
    void addEightShots();

    // Level editor
    bool editTouchBegan(const ov::Vec2& location);
    void editTouchMoved(const ov::Vec2& location);
    void editTouchEnded(const ov::Vec2& location);
    void editCell(const ov::Vec2& location);
    void editSelectPalette(const ov::Vec2& location);
    void editSetShots(int shots);
};
