// SPDX-License-Identifier: MIT
#include "PlayLayer.h"

#include "BubbleManager.h"
#include "CallBack.h"
#include "Cannon.h"
#include "DataManager.h"
#include "LevelData.h"
#include "PopManager.h"
#include "ShoppingLayer.h"
#include "SoundManager.h"
#include "StringUtil.h"

#include "actions/Action.h"
#include "core/Log.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "scene/Director.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Runs one level: init builds the field, cannon, baskets and title bar, then starts an opening
// scroll that update moves on frame by frame. When the scroll lands, gameState becomes GS_READY,
// which lets the start poll bring up the pre-level offer. Bubbles are children of bar, so moving
// bar scrolls the whole field, and lowestRow decides how far. Points go into an encoded score at
// once, while the label counts up to it later. The global playLayer gives other classes access to
// the current level and can be null.
PlayLayer* playLayer = nullptr;

namespace {
// The tag of the poll that waits for the opening scroll and the pop-ups before the pre-level offer.
constexpr int kStartPollTag = 111;
// Scroll speeds in units per frame.
constexpr float kScrollSpeed = 6.0f;
constexpr float kFastScrollSpeed = 30.0f;
// The pause button's touch reach around its centre until buttons come with the shared widgets.
constexpr float kPauseReach = 40.0f;

// The buffer holds 31 characters plus the terminator and longer text is cut; fmt must contain
// exactly one %d.
std::string format(const char* fmt, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}
}  // namespace

ov::Scene* PlayLayer::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (PlayLayer* layer = ov::createAuto<PlayLayer>()) scene->addChild(layer);
    return scene;
}

// Progress is saved each time a level is destroyed, whether it was finished or left.
PlayLayer::~PlayLayer() {
    DataManager::getInstance()->saveData();
    stoneBubbles.clear();
    pathDots.clear();
    propBaskets.clear();
    hiddenPropBaskets.clear();
    // Effects still queued elsewhere must never reach a level that is gone.
    if (playLayer == this) playLayer = nullptr;
}

bool PlayLayer::init() {
    // 1.
    if (!ov::Layer::init()) return false;
    playLayer = this;
    SoundManager::playBackGroundMusicNormal();

    // 2.
    DataManager* data = DataManager::getInstance();
    // The index starts at zero and the title shows level + 1. For the background, 0 to 14 give
    // bg_0, 47 gives 47 / 15 = 3 and so bg_3, and 60 starts again at bg_0.
    const int level = data->getCurrentLevel();
    // A stored score of 0 counts as not yet played, so the tip and the free props come back until
    // a score is saved.
    const bool isNew = data->getScoreByLevel(level) == 0;
    visibleSize = ov::Director::instance().getVisibleSize();
    const float W = visibleSize.width, H = visibleSize.height;
    const float A = CallBack::_adHight;

    // 3. One background for every 15 levels, four in turn.
    background = ArtSprite::createWithFile(format("bg/bg_%d.jpg", (level / 15) % 4));
    background->setPosition(W / 2, H / 2);
    addChild(background);

    // 4.
    barTopY = H - 90;
    bar = ArtSprite::createWithSpriteFrameName("bar.png");
    // The field's x runs 0 to 720 across the screen, so the bar is as wide as the screen.
    if (bar->getContentSize().width == 0) bar->setContentSize({720, 16});
    // With this anchor, x 360 and a width of 720, the bar's own origin lies at screen x 0 on its
    // lower edge. Cell positions have negative y, so the rows hang below it; a width of 0 would
    // shift them right by 360.
    bar->setAnchorPoint({0.5f, 0.0f});
    bar->setPosition(360, barTopY);
    addChild(bar);

    // 5.
    cannon = Cannon::create();
    cannon->setPosition(360, H * 0.5f - 427 + A);
    addChild(cannon);

    // 6.
    for (int i = 0; i <= 5; ++i) {
        // The cast relies on the enum's order: values 0 to 5 fill the places from x 80 to x 630 in
        // steps of 110.
        const auto type = static_cast<PROP_TYPE>(i);
        PropBasket* basket = PropBasket::create(type, data->getPropNumberByType(type));
        basket->setPosition(80 + 110.0f * i, 50 + A);
        addChild(basket);
        propBaskets[type] = basket;
    }

    // 7.
    for (PROP_TYPE type : {PROP_BUBBLE_START, PROP_AIMLINE_START, PROP_DOUBLE, PROP_BUBBLE_OUT}) {
        // These baskets are never shown here and serve as counters: showPreLevelOffer hands three
        // of them to the shop, and callBackAfterShopping uses up what they hold.
        PropBasket* basket = PropBasket::create(type, 0);
        basket->setVisible(false);
        addChild(basket);
        hiddenPropBaskets[type] = basket;
    }
    // Indices 0 to 4 are the levels titled 1 to 5. The free props take effect only when
    // callBackAfterShopping runs.
    if (isNew && level <= 4) {
        hiddenPropBaskets[PROP_AIMLINE_START]->setNumber(1);
        hiddenPropBaskets[PROP_DOUBLE]->setNumber(1);
    }

    // 8.
    titleBar = ArtSprite::createWithSpriteFrameName("title_bg.png");
    titleBar->setPosition(360, H - 40);
    addChild(titleBar);
    auto framed = [this](const char* frame, float x) {
        ArtSprite* s = ArtSprite::createWithSpriteFrameName(frame);
        s->setPosition(x, 40);
        titleBar->addChild(s);
    };
    framed("candy.png", 480);
    levelLabel = ArtLabel::create(format("%d", level + 1), "ui_font.fnt");
    levelLabel->setAnchorPoint({0.5f, 0.5f});
    levelLabel->setScale(1);
    levelLabel->setPosition(45, 40);
    titleBar->addChild(levelLabel);
    // The star meter is added from back to front: base, filling, frame.
    framed("star_bottom.png", 200);
    starBar = ArtLoadingBar::create("star_value.png");
    starBar->setPosition(202, 40);
    starBar->setPercent(0);
    titleBar->addChild(starBar);
    framed("star_frame.png", 200);
    // The first call creates the score label inside titleBar, so titleBar must exist by now.
    updateScoreValue(0);
    pauseButton = ArtSprite::createWithSpriteFrameName("pause.png");
    pauseButton->setPosition(674.5f, 40);
    titleBar->addChild(pauseButton);
    candyLabel = ArtLabel::create("0", "ui_font.fnt");
    // Anchored right here while the total is anchored left at the same x, so "3" and "/12" meet at
    // 580 and read as one text however many digits they have.
    candyLabel->setAnchorPoint({1.0f, 0.5f});
    candyLabel->setPosition(580, 40);
    titleBar->addChild(candyLabel);
    candyTotalLabel = ArtLabel::create("0", "ui_font.fnt");
    candyTotalLabel->setAnchorPoint({0.0f, 0.5f});
    candyTotalLabel->setPosition(580, 40);
    titleBar->addChild(candyTotalLabel);

    // 9.
    schedule([this](float dt) { increamentScore(dt); }, "increamentScore", 0);

    // 10. Every touch event on the pause button pauses the level; a release on it opens the dialog.
    {
        auto* listener = ov::TouchListener::create();
        listener->setSwallowTouches(true);
        // The button's position is given in titleBar's space, so the touch is converted to that
        // space before the distance is measured.
        auto inside = [this](ov::Touch* t) {
            const ov::Vec2 p = pauseButton->getParent()->convertToNodeSpace(t->getLocation());
            return p.distance(pauseButton->getPosition()) <= kPauseReach;
        };
        auto pauseLevel = [this] {
            CallBack::getInstance()->clickPause();
            pause();
        };
        // Refusing a touch outside the reach leaves it to the layer's own listener, which uses it
        // to speed up the opening scroll.
        listener->onTouchBegan = [inside, pauseLevel](ov::Touch* t, ov::Event*) {
            if (!inside(t)) return false;
            pauseLevel();
            return true;
        };
        listener->onTouchMoved = [pauseLevel](ov::Touch*, ov::Event*) { pauseLevel(); };
        listener->onTouchEnded = [inside, pauseLevel](ov::Touch* t, ov::Event*) {
            pauseLevel();
            if (inside(t)) {
                SoundManager::playClick();
                PopManager::pauseGame();
            }
        };
        listener->onTouchCancelled = [pauseLevel](ov::Touch*, ov::Event*) { pauseLevel(); };
        ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, pauseButton);
    }

    // 11.
    for (auto& row : board) std::fill(std::begin(row), std::end(row), nullptr);

    // 12.
    initBoard();
    // The total is known only after initBoard has counted the candies.
    candyTotalLabel->setString(format("/%d", candyTotal));

    // 13. Enough dots for a path down to the lowest row.
    for (int i = 0; static_cast<float>(i) < 50 + lowestRow / 2.0f; ++i) {
        // Dots are children of bar and share the space of the bubbles. A lowestRow of 20 gives 60
        // dots, 21 gives 61.
        ArtSprite* dot = ArtSprite::createWithFile("dot/bl_0.png");
        dot->setScale(i % 2 == 0 ? 0.6f : 0.3f);
        dot->setPosition(0, 0);
        dot->setVisible(false);
        bar->addChild(dot);
        pathDots.emplace_back(dot);
    }

    // 14.
    cannon->generateWaitBubble();

    // 15.
    gameState = GS_OPENING;
    calculateSuitablePostionYForBar();
    // GameOver raises this count when it opens; a leftover value from the last level would keep
    // pollStep waiting.
    PopManager::tipingCnt = 0;

    // 16.
    runAction(ov::Sequence::create(ov::DelayTime::create(0.05f),
                                   ov::CallFunc::create([this, isNew, level] { startSequence(isNew, level); })));

    // 17.
    scheduleUpdate();
    auto* touch = ov::TouchListener::create();
    touch->onTouchBegan = [this](ov::Touch* t, ov::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](ov::Touch* t, ov::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](ov::Touch* t, ov::Event* e) { onTouchEnded(t, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, this);
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyReleased = [this](ov::KeyCode code, ov::Event* e) { onKeyReleased(code, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, this);
    isBackKeyEnabled = true;
    return true;
}

// Needs bar, cannon and the candy label in place, because it adds bubbles to the first and updates
// the displays of the other two.
void PlayLayer::initBoard() {
    const LevelData level = LevelData::readCurrentLevel();
    // A level without a shot count leaves bulletNumber at the value it already had.
    if (level.shots) {
        bulletNumber = initialBulletNumber = *level.shots;
        updateBulletNumber(bulletNumber);
    }
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int k = 0; k < MAX_COLS; ++k) {
            const LevelCell& cell = level.cells[r][k];
            if (!cell.isBubble()) continue;
            Bubble* b = Bubble::create(cell.kind, cell.candy, cell.skull);
            b->setRowCol(RowCol(r, k));
            b->setPosition(BubbleManager::getPostionByRowCol(RowCol(r, k)));
            bar->addChild(b);
            // The bubble is reachable in two ways: as a child of bar for its place on screen, and
            // through board by row and column.
            board[r][k] = b;
            lowestRow = std::max(lowestRow, r);
            if (cell.candy) candyCount += 1;
            // Stones are listed apart and stay out of bubbleCount, so they don't raise fullScore;
            // a candy in a stone still counts as a candy.
            if (isStoneType(cell.kind))
                stoneBubbles.emplace_back(b);
            else
                bubbleCount += 1;
        }
    candyTotal = candyCount;
    // This is the score that fills the star bar: 40 bubbles and 20 shots give 60 * 35 = 2100.
    fullScore = (bubbleCount + bulletNumber) * 35;
    updateCandyNumber();
    highestRow = getHighestRowByLowest(lowestRow);
}

// ---- Start sequence ------------------------------------------------------------------------------------------

void PlayLayer::startSequence(bool isNew, int level) {
    // This runs inside an action, and LevelEditor::startEditing relies on that: its stopAllActions
    // cancels the tip and the offer before they open.
    if (PopManager::tipingCnt == 0 && isNew) PopManager::showTip(level + 1);
    auto* poll = ov::RepeatForever::create(
        ov::Sequence::create(ov::DelayTime::create(0.1f), ov::CallFunc::create([this] { pollStep(); })));
    poll->setTag(kStartPollTag);
    runAction(poll);
}

void PlayLayer::pollStep() {
    // Both must hold: no pop-up is open and the opening scroll has landed. Otherwise the poll
    // tries again 0.1 seconds later.
    if (PopManager::tipingCnt != 0 || gameState != GS_READY) return;
    // Stopped before the offer is queued, since the next poll would queue a second one during the
    // 0.4 second delay.
    stopActionByTag(kStartPollTag);
    runAction(ov::Sequence::create(ov::DelayTime::create(0.4f), ov::CallFunc::create([this] { showPreLevelOffer(); })));
}

void PlayLayer::showPreLevelOffer() {
    ShoppingLayer* shop = ShoppingLayer::create();
    shop->initMultiPropShopLayer({hiddenPropBaskets[PROP_BUBBLE_START], hiddenPropBaskets[PROP_AIMLINE_START],
                                  hiddenPropBaskets[PROP_DOUBLE]});
    shop->setPosition(0, 0);
    if (getParent()) getParent()->addChild(shop);
    isPropOfferShown = true;
}

void PlayLayer::callBackAfterShopping() {
    for (auto& [type, basket] : hiddenPropBaskets) {
        // The test for no shots left matters because this basket is also empty after the pre-level
        // offer, when the level must go on.
        if (type == PROP_BUBBLE_OUT && basket->getNumber() == 0 && bulletNumber <= 0) {
            runAction(ov::Sequence::create(ov::DelayTime::create(0.3f),
                                           ov::CallFunc::create([this] { showGameOver(GS_FAILED); })));
        }
        if (basket->getNumber() <= 0) continue;
        // One prop is used per call; any others stay in the basket for the next call.
        basket->addNumber(-1);
        switch (type) {
        case PROP_BUBBLE_OUT:
        case PROP_BUBBLE_START:
            // The shots arrive one by one over 0.35 seconds, so bulletNumber still has its old
            // value when this method returns.
            for (int i = 0; i < 8; ++i)
                runAction(ov::Sequence::create(ov::DelayTime::create(0.05f * i), ov::CallFunc::create([this] {
                                                   bulletNumber += 1;
                                                   updateBulletNumber(bulletNumber);
                                               })));
            break;
        case PROP_AIMLINE_START: isAimLineOn = true; break;
        case PROP_DOUBLE: isDoubleCoins = true; break;
        default: break;
        }
    }
}

// ---- Scrolling -----------------------------------------------------------------------------------------------

float PlayLayer::rowScreenY(int row) const {
    // Converting through bar includes the current scroll. Column 0 will do, as a cell's y depends
    // only on its row.
    return bar->convertToWorldSpace(BubbleManager::getPostionByRowCol(RowCol(row, 0))).y;
}

int PlayLayer::getHighestRowByLowest(int row) {
    // Climbs until a row's centre is no more than one radius below barTopY. With barTopY 1190 and
    // bar at 1408, row 5 is at about 1113 and is passed, while row 4 at about 1166 ends the walk.
    // Row 0 is the limit.
    int r = row;
    while (r > 0 && rowScreenY(r) < barTopY - 30.5f) r -= 1;
    return r;
}

namespace {
// The bar height at which the lowest row's centre sits at the target height, never below the resting height.
float suitableBarY(const PlayLayer& pl, float lowestRowY) {
    const float H = pl.visibleSize.height, A = CallBack::_adHight;
    // Moves the bar by what the lowest row lacks to reach its target. With H 1280, A 0 and bar at
    // 1190, a row at 300 gives 518 - 300 + 1190 = 1408; a row at 900 gives 808, which is raised to
    // barTopY.
    const float t = (H * 0.5f - 122) - lowestRowY + A + pl.bar->getPositionY();
    return std::max(t, pl.barTopY);
}
}  // namespace

// Despite its name this also starts the scroll, which update then carries out. The direction can
// be fixed upwards because init calls it with the bar at barTopY, and suitableBarY returns nothing
// lower.
float PlayLayer::calculateSuitablePostionYForBar() {
    const float target = suitableBarY(*this, rowScreenY(lowestRow));
    barDistance = target - bar->getPositionY() + CallBack::_adHight;
    barDirection = 1;
    isBarMoving = true;
    return barDistance;
}

void PlayLayer::moveBarToRightPostion() {
    const float H = visibleSize.height, A = CallBack::_adHight;
    const float y = rowScreenY(lowestRow);
    const float target = suitableBarY(*this, y);
    // The bar stays put while the lowest row is inside a band, so small changes cause no
    // scrolling: with H 1280 and A 0 that is 457 to 914.5. The last test brings the bar back to
    // rest when few rows remain; the exact comparison works because std::max returns barTopY
    // itself.
    const bool needed = y < H * 0.5f - 183 + A || y > H * 0.5f + 274.5f + A || target == barTopY;
    if (!needed) return;
    const float delta = target - bar->getPositionY();
    if (delta == 0) return;
    isBarMoving = true;
    // The distance is kept positive, as scrollStep compares it with the step size; the sign goes
    // into barDirection.
    barDistance = std::abs(delta);
    barDirection = delta > 0 ? 1 : -1;
}

void PlayLayer::scrollStep() {
    if (!isBarMoving) return;
    const float s = isFastScroll ? kFastScrollSpeed : kScrollSpeed;
    // Whole steps run while more than one step remains, then the rest is covered exactly. A
    // distance of 218 takes 36 steps of 6 and a last one of 2, or 8 frames at the fast speed.
    if (barDistance > s) {
        bar->setPositionY(bar->getPositionY() + s * barDirection);
        barDistance -= s;
        return;
    }
    bar->setPositionY(bar->getPositionY() + barDirection * barDistance);
    barDistance = 0;
    // Must follow the final move, because rows are measured at the bar's current position.
    highestRow = getHighestRowByLowest(lowestRow);
    isBarMoving = false;
    gameState = GS_READY;
}

void PlayLayer::update(float dt) {
    (void)dt;
    scrollStep();
}

// ---- Touches and keys ----------------------------------------------------------------------------------------

bool PlayLayer::onTouchBegan(ov::Touch* touch, ov::Event* event) {
    (void)touch;
    (void)event;
    // Claiming the touch ensures that its release reaches onTouchEnded, which restores the normal
    // speed.
    if (gameState == GS_OPENING) {
        isFastScroll = true;
        return true;
    }
    return false;
}

void PlayLayer::onTouchMoved(ov::Touch* touch, ov::Event* event) {
    (void)touch;
    (void)event;
}

void PlayLayer::onTouchEnded(ov::Touch* touch, ov::Event* event) {
    (void)touch;
    (void)event;
    if (isFastScroll) isFastScroll = false;
}

void PlayLayer::onKeyReleased(ov::KeyCode code, ov::Event* event) {
    (void)code;
    (void)event;
    if (isBackKeyEnabled) PopManager::pauseGame();
}

// ---- Score, shots, candies -----------------------------------------------------------------------------------

int PlayLayer::getScore() const { return std::atoi(StringUtil::decodeData(scoreText).c_str()); }

// The score is kept only as encoded text, so this and getScore must use matching encode and decode
// calls.
void PlayLayer::setScore(int score) { scoreText = StringUtil::encodeData(format("%d", score).c_str()); }

// Leaves the display alone; increamentScore notices the higher score and catches up.
void PlayLayer::addScore(int n) { setScore(getScore() + n); }

float PlayLayer::calculateStarValue(int score) const {
    // A level with nothing to score (no bubbles, no shots) shows an empty bar instead of dividing by zero.
    if (fullScore <= 0) return 0.0f;
    // Without the casts, integer division would give 0 for any score below fullScore. The result
    // can exceed 1.
    return static_cast<float>(score) / static_cast<float>(fullScore);
}

void PlayLayer::increamentScore(float dt) {
    (void)dt;
    const int target = getScore();
    // The display only counts upwards; a lowered score leaves the old number standing.
    if (shownScore >= target) return;
    const int d = target - shownScore;
    // Steps shrink near the target and never pass it: a gap of 250 takes two steps of 100, four of
    // 10 and ten of 1.
    shownScore += d > 100 ? 100 : (d > 10 ? 10 : 1);
    updateScoreValue(shownScore);
    // The bar jumps to the real score at once while the digits are still counting.
    if (starBar) starBar->setPercent(calculateStarValue(target) * 100);
}

void PlayLayer::updateScoreValue(int n) {
    if (scoreLabel) {
        scoreLabel->setString(format("%d", n));
        return;
    }
    scoreLabel = ArtLabel::create(format("%d", n), "ui_font.fnt");
    scoreLabel->setScale(1);
    scoreLabel->setAnchorPoint({0.0f, 0.5f});
    scoreLabel->setPosition(320, 40);
    titleBar->addChild(scoreLabel);
}

void PlayLayer::updateBulletNumber(int n) {
    if (bulletLabel) {
        bulletLabel->setString(format("%d", n));
        // Back to white first, so that the red warning goes away when added shots lift the count
        // above 8.
        bulletLabel->setColor({255, 255, 255});
    } else if (cannon && cannon->getWaiter()) {
        // The label is a child of the waiting bubble, so until the cannon has one the number isn't
        // shown.
        ArtSprite* waiter = cannon->getWaiter();
        bulletLabel = ArtLabel::create(format("%d", n), "ui_font.fnt");
        bulletLabel->setScale(0.7f);
        bulletLabel->setAnchorPoint({0.5f, 0.5f});
        bulletLabel->setPosition(waiter->getContentSize().width * 0.5f, waiter->getContentSize().height * 0.25f);
        waiter->addChild(bulletLabel);
    }
    if (n <= 8) {
        if (bulletLabel) bulletLabel->setColor({255, 0, 0});
        if (cannon) cannon->generateWaitBubble();
    }
}

void PlayLayer::updateCandyNumber() {
    // candyCount holds what is left on the field, so the label shows the collected number, 0 at
    // the start.
    if (candyLabel) candyLabel->setString(format("%d", candyTotal - candyCount));
}

void PlayLayer::showGameOver(GameState state) {
    // Set before the delay, so pollStep sees at once that the level is no longer ready.
    gameState = state;
    runAction(ov::Sequence::create(ov::DelayTime::create(0.6f), ov::CallFunc::create([state] {
        ov::logLine("PlayLayer: level ended in state %d; the result screen is not built yet", static_cast<int>(state));
    })));
}

// Can only move lowestRow down the field; adjustRemoveBubble moves it back up.
void PlayLayer::adjustAddBubble(const RowCol& cell) { lowestRow = std::max(lowestRow, cell.row); }

void PlayLayer::adjustRemoveBubble() {
    // The row is limited to the board because adjustAddBubble accepts any row number.
    for (int row = std::min(lowestRow, MAX_ROWS - 1); row >= 0; --row)
        for (int col = 0; col < MAX_COLS; ++col)
            if (board[row][col]) {
                // The first bubble found from the bottom decides: if rows 12 and 11 are empty and
                // row 10 is not, lowestRow becomes 10. An empty board leaves it unchanged.
                if (row < lowestRow) lowestRow = row;
                return;
            }
}
