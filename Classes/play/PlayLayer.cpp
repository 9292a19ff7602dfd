// SPDX-License-Identifier: MIT
#include "play/PlayLayer.h"

#include "base/GameWide.h"
#include "base/Router.h"
#include "board/GameRandom.h"
#include "economy/ShoppingLayer.h"
#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DailyRecord.h"
#include "persistence/DataManager.h"
#include "persistence/LevelCode.h"
#include "persistence/LevelData.h"
#include "persistence/SeenTips.h"
#include "persistence/StringUtil.h"
#include "play/BubbleManager.h"
#include "play/Cannon.h"
#include "play/LevelTips.h"
#include "play/PlayExits.h"
#include "presentation/EffectManager.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "core/Log.h"
#include "files/FileUtils.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "platform/Clipboard.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_set>

namespace {
// The tag of the poll that waits for the opening scroll and the pop-ups before the pre-level offer.
constexpr int kStartPollTag = 111;
// Scroll speeds in units per frame.
constexpr float kScrollSpeed = 6.0f;
constexpr float kFastScrollSpeed = 30.0f;

std::string format(const char* fmt, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}
}  // namespace

PlayLayer::PropButtonPlace PlayLayer::propButtonPlace(int i, float viewHeight, float adHeight) {
    const auto n = static_cast<float>(i);
    // From a 9:15 screen up there is room for the whole row under the cannon; the replays recorded there tap
    // the buttons at these places.
    if (viewHeight >= kFullPropRowHeight) return {{80 + 110.0f * n, 50 + adHeight}, 1.0f};
    // Shorter screens bring the cannon down to the bottom edge: the buttons go left of it, two rows of three.
    const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
    return {{48 + 90.0f * col, 45 + 90.0f * row + adHeight}, 0.85f};
}

ov::Scene* PlayLayer::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (PlayLayer* layer = ov::createAuto<PlayLayer>()) scene->addChild(layer);
    return scene;
}

PlayLayer* PlayLayer::inScene(ov::Node* scene) {
    if (!scene) return nullptr;
    for (ov::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<PlayLayer*>(child)) return layer;
    return nullptr;
}

void PlayLayer::onEnter() {
    ov::Layer::onEnter();
    // The editor has no attempt to keep: it is opened again at each new size instead.
    if (!isEditMode) ov::Director::instance().holdVisibleHeight(this, visibleSize.height);
}

void PlayLayer::onExit() {
    ov::Director::instance().releaseVisibleHeight(this);
    ov::Layer::onExit();
}

PlayLayer::~PlayLayer() {
    ov::Director::instance().releaseVisibleHeight(this);
    playExits().layerGone(this);
    DataManager::getInstance()->saveData();
    stoneBubbles.clear();
    pathDots.clear();
    propBaskets.clear();
    hiddenPropBaskets.clear();
}

bool PlayLayer::init() {
    if (!ov::Layer::init()) return false;
    // A daily puzzle's every attempt meets the same draws: the generator starts from the day's seed.
    if (levels::dailyInPlay()) GameRandom::startFrom(gameWide().dailyDrawSeed);
    // Before the first random draw of the attempt: the replay keeps the generator's state from here.
    playExits().attemptBegins(this);
    SoundManager::playBackGroundMusicNormal();

    // The level being started, and whether it was ever scored.
    DataManager* data = DataManager::getInstance();
    const int level = data->getCurrentLevel();
    // A daily puzzle is no packaged level: none of their own tips opens over it.
    const bool isNew = !levels::dailyInPlay() && data->getScoreByLevel(level) == 0;
    // The attempt keeps the layout it starts with (its rules depend on the view height, and a replay records
    // one): the frame's own visible size, whatever an earlier screen held, then held until the attempt ends.
    ov::Director& director = ov::Director::instance();
    visibleSize = {director.getDesignResolution().width,
                   ov::Director::visibleHeightFor(director.getFrameSize(), director.getDesignResolution().width)};
    director.holdVisibleHeight(this, visibleSize.height);
    const float W = visibleSize.width, H = visibleSize.height;
    const float A = gameWide().adHeight;

    // One background for every 15 levels, four in turn.
    background = ArtSprite::createWithFile(format("bg/bg_%d.jpg", (level / 15) % 4));
    background->setPosition(W / 2, H / 2);
    // The pictures are 720 x 1560: the tallest screens get them scaled up to cover.
    if (const float art = background->getContentSize().height; art > 0 && H > art) background->setScale(H / art);
    addChild(background);

    // The bar: the field hangs from it and scrolls with it.
    barTopY = H - 90;
    bar = ArtSprite::createWithSpriteFrameName("bar.png");
    // The field's x runs 0 to 720 across the screen, so the bar is as wide as the screen.
    if (bar->getContentSize().width == 0) bar->setContentSize({720, 16});
    bar->setAnchorPoint({0.5f, 0.0f});
    bar->setPosition(360, barTopY);
    addChild(bar);

    cannon = Cannon::create(this);
    cannon->setPosition(360, H * 0.5f - 427 + A);
    addChild(cannon);

    // The six prop buttons at the bottom, with the player's stock, laid out so that they leave the cannon clear.
    for (int i = 0; i <= 5; ++i) {
        const auto type = static_cast<PROP_TYPE>(i);
        PropBasket* basket = PropBasket::create(type, data->getPropNumberByType(type));
        const PropButtonPlace place = propButtonPlace(i, H, A);
        basket->setPosition(place.at);
        basket->setScale(place.scale);
        addChild(basket);
        propBaskets[type] = basket;
    }
    // The cannon's dome is drawn so that no button covers it and it stays above the bottom edge (or the banner's
    // band): flatter over the row of buttons on the shortest screens it still stands over, and on screens too short
    // for that row, where the cannon comes down to the bottom edge beside the buttons, narrower as well.
    float floorY = A, clearOfX = 0;
    const float domeHalfWidth = cannon->getBattery()->getContentSize().width / 2;
    for (const auto& [type, basket] : propBaskets) {
        const ov::Rect box = basket->getBoundingBox();
        if (H < kFullPropRowHeight) {
            if (box.midX() < 360) clearOfX = std::max(clearOfX, box.maxX() + 2);
        } else if (box.maxX() > 360 - domeHalfWidth && box.minX() < 360 + domeHalfWidth) {
            floorY = std::max(floorY, box.maxY() + 2);
        }
    }
    cannon->fitBattery(floorY, clearOfX);

    // After lost attempts in a row, the hint: left of the cannon and below where an aim starts on a tall screen,
    // over the prop buttons on a shorter one.
    if (gameWide().lostInARow[stuckKey()] >= kLossesBeforeHint) {
        hintButton = ArtSprite::createWithSpriteFrameName("btn_help.png");
        hintButton->setName("hint");
        hintButton->setPosition(H >= kFullPropRowHeight ? ov::Vec2{150, H * 0.5f - 407 + A} : ov::Vec2{138, 225 + A});
        addChild(hintButton);
    }

    // The props bought before the level start hidden; a first play of the first five levels gets two free.
    for (PROP_TYPE type : {PROP_BUBBLE_START, PROP_AIMLINE_START, PROP_DOUBLE, PROP_BUBBLE_OUT}) {
        PropBasket* basket = PropBasket::create(type, 0);
        basket->setVisible(false);
        addChild(basket);
        hiddenPropBaskets[type] = basket;
    }
    if (isNew && level <= 4) {
        for (PROP_TYPE gift : {PROP_AIMLINE_START, PROP_DOUBLE}) {
            hiddenPropBaskets[gift]->setNumber(1);
            hiddenPropBaskets[gift]->setGiven(true);
        }
    }

    // The title bar: level, candies, shots, score and the pause button.
    titleBar = ArtSprite::createWithSpriteFrameName("title_bg.png");
    titleBar->setPosition(360, H - 40);
    addChild(titleBar);
    auto framed = [this](const char* frame, float x) {
        ArtSprite* s = ArtSprite::createWithSpriteFrameName(frame);
        s->setPosition(x, 40);
        titleBar->addChild(s);
    };
    framed("candy.png", 480);
    levelLabel = ov::BitmapLabel::create(format("%d", level + 1), "ui_font.fnt");
    levelLabel->setAnchorPoint({0.5f, 0.5f});
    levelLabel->setScale(1);
    levelLabel->setPosition(45, 40);
    titleBar->addChild(levelLabel);
    framed("star_bottom.png", 200);
    starBar = ov::LoadingBar::create("star_value.png");
    starBar->setPosition(202, 40);
    starBar->setPercent(0);
    titleBar->addChild(starBar);
    framed("star_frame.png", 200);
    updateScoreValue(0);
    pauseButton = ov::Button::create("pause.png");
    TouchTarget::grow(pauseButton);
    pauseButton->setPosition(674.5f, 40);
    titleBar->addChild(pauseButton);
    candyLabel = ov::BitmapLabel::create("0", "ui_font.fnt");
    candyLabel->setAnchorPoint({1.0f, 0.5f});
    candyLabel->setPosition(580, 40);
    titleBar->addChild(candyLabel);
    candyTotalLabel = ov::BitmapLabel::create("0", "ui_font.fnt");
    candyTotalLabel->setAnchorPoint({0.0f, 0.5f});
    candyTotalLabel->setPosition(580, 40);
    titleBar->addChild(candyTotalLabel);

    // The shown score counts up to the real one every frame.
    schedule([this](float dt) { incrementScore(dt); }, "incrementScore", 0);

    // Every touch event on the pause button pauses the level; a release on it opens the dialog.
    pauseButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent event) {
        router().clickPause();
        if (event == ov::ButtonEvent::Cancelled) {
            // Slid off the button: no dialog opens, so nothing would ever resume a level paused here.
            resume();
            return;
        }
        pause();
        if (event == ov::ButtonEvent::Ended) {
            SoundManager::playClick();
            playExits().pauseGame(this);
        }
    });

    for (auto& row : board) std::fill(std::begin(row), std::end(row), nullptr);

    // The field from the level file.
    initBoard();
    candyTotalLabel->setString(format("/%d", candyTotal));

    // Enough dots for a path down to the lowest row.
    for (int i = 0; static_cast<float>(i) < 50 + static_cast<float>(lowestRow) / 2.0f; ++i) {
        ArtSprite* dot = ArtSprite::createWithFile("dot/bl_0.png");
        dot->setScale(i % 2 == 0 ? 0.6f : 0.3f);
        dot->setPosition(0, 0);
        dot->setVisible(false);
        bar->addChild(dot);
        pathDots.emplace_back(dot);
    }

    cannon->generateWaitBubble();

    // The opening scroll brings the field down to its place before the first shot.
    gameState = GS_OPENING;
    calculateSuitablePositionYForBar();
    gameWide().openPopUps = 0;
    playScreenNumber = ++gameWide().playScreensMade;

    // A moment after the screen: a new level's tip, then, once the field is ready, the pre-level offer.
    runAction(ov::Sequence::create(ov::DelayTime::create(0.05f),
                                   ov::CallFunc::create([this, isNew, level] { startSequence(isNew, level); })));

    // The frame handler, touches and keys.
    scheduleUpdate();
    auto* touch = ov::TouchListener::create();
    touch->onTouchBegan = [this](ov::Touch* t, ov::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](ov::Touch* t, ov::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](ov::Touch* t, ov::Event* e) { onTouchEnded(t, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, this);
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyReleased = [this](ov::KeyCode code, ov::Event* e) { onKeyReleased(code, e); };
    keys->onKeyPressed = [this](ov::KeyCode code, ov::Event* e) { onKeyPressed(code, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, this);
    isBackKeyEnabled = true;
    return true;
}

void PlayLayer::initBoard() {
    const LevelData level = LevelData::readCurrentLevel();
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
            b->setPosition(BubbleManager::getPositionByRowCol(RowCol(r, k)));
            bar->addChild(b);
            board[r][k] = b;
            lowestRow = std::max(lowestRow, r);
            if (cell.candy) candyCount += 1;
            if (isStoneType(cell.kind))
                stoneBubbles.emplace_back(b);
            else
                bubbleCount += 1;
        }
    candyTotal = candyCount;
    chooseTips(level);
    fullScore = (bubbleCount + bulletNumber) * 35;
    updateCandyNumber();
    highestRow = getHighestRowByLowest(lowestRow);
}

// ---- Start sequence ------------------------------------------------------------------------------------------

void PlayLayer::chooseTips(const LevelData& field) {
    DataManager* data = DataManager::getInstance();
    TipChoice choice;
    choice.level = data->getCurrentLevel();
    choice.firstAttempt = data->getScoreByLevel(choice.level) == 0;
    for (int i = 0; i < static_cast<int>(choice.heldProps.size()); ++i) {
        const auto found = propBaskets.find(static_cast<PROP_TYPE>(i));
        choice.heldProps[static_cast<size_t>(i)] = found != propBaskets.end() ? found->second->getNumber() : 0;
    }
    choice.levelTipsOnly = gameWide().levelTipsOnly;
    choice.seen = [](const std::string& id) { return SeenTips::has(id); };
    pendingTips = LevelTips::choose(field, choice);
}

void PlayLayer::startSequence(bool isNew, int level) {
    if (playScreenNumber != gameWide().playScreensMade) return;  // replaced before it began
    // The level's own tip opens at once, as it always has; when another pop-up is already open it is let go.
    const std::string levelTip = LevelTips::levelTip(level);
    if (!pendingTips.empty() && pendingTips.front() == levelTip) {
        pendingTips.erase(pendingTips.begin());
        if (gameWide().openPopUps == 0 && isNew) {
            for (const std::string& taught : LevelTips::taughtBy(levelTip)) SeenTips::mark(taught);
            playExits().showTip(this, level + 1);
        }
    }
    auto* poll = ov::RepeatForever::create(
        ov::Sequence::create(ov::DelayTime::create(0.1f), ov::CallFunc::create([this] { pollStep(); })));
    poll->setTag(kStartPollTag);
    runAction(poll);
}

void PlayLayer::pollStep() {
    if (playScreenNumber != gameWide().playScreensMade) {  // replaced by a newer play screen, on its way out
        stopActionByTag(kStartPollTag);
        return;
    }
    if (gameWide().openPopUps != 0) return;
    // The tips of what the level holds come first, one at a time, each once per player (none while editing).
    if (isEditMode) pendingTips.clear();
    if (!pendingTips.empty()) {
        const std::string id = pendingTips.front();
        pendingTips.erase(pendingTips.begin());
        SeenTips::mark(id);
        playExits().openTip(this, id);
        return;
    }
    if (gameState != GS_READY) return;
    stopActionByTag(kStartPollTag);
    runAction(ov::Sequence::create(ov::DelayTime::create(0.4f), ov::CallFunc::create([this] { showPreLevelOffer(); })));
}

bool PlayLayer::offerHasSomethingToTake() const {
    if (gameWide().offerBeforeEveryAttempt) return true;
    const int coins = DataManager::getInstance()->getMyCoins();
    for (PROP_TYPE type : {PROP_BUBBLE_START, PROP_AIMLINE_START, PROP_DOUBLE}) {
        auto it = hiddenPropBaskets.find(type);
        if (it == hiddenPropBaskets.end() || !it->second) continue;
        if (it->second->isGiven() || coins >= propInfo(type).price) return true;
    }
    return false;
}

void PlayLayer::showPreLevelOffer() {
    // A player who can neither take a free prop nor pay for one goes straight on: the level starts at the moment
    // the offer would have opened.
    if (!offerHasSomethingToTake()) {
        isPropOfferShown = true;
        return;
    }
    ShoppingLayer* shop = ShoppingLayer::create();
    shop->initMultiPropShopLayer(
        {hiddenPropBaskets[PROP_BUBBLE_START], hiddenPropBaskets[PROP_AIMLINE_START], hiddenPropBaskets[PROP_DOUBLE]});
    handsBackFrom(shop);
    shop->setPosition(0, 0);
    if (getParent()) getParent()->addChild(shop);
    isPropOfferShown = true;
}

void PlayLayer::handsBackFrom(ShoppingLayer* shop) {
    if (!shop) return;
    // Timed on this layer: a level that is gone takes nothing back.
    shop->setHandBack([this] {
        runAction(ov::Sequence::create(ov::DelayTime::create(0.3f),
                                       ov::CallFunc::create([this] { callBackAfterShopping(); })));
    });
}

void PlayLayer::callBackAfterShopping() {
    for (auto& [type, basket] : hiddenPropBaskets) {
        // Out of bubbles and none bought: the level is lost.
        if (type == PROP_BUBBLE_OUT && basket->getNumber() == 0 && bulletNumber <= 0) {
            runAction(ov::Sequence::create(ov::DelayTime::create(0.3f),
                                           ov::CallFunc::create([this] { showGameOver(GS_FAILED); })));
        }
        if (basket->getNumber() > 0) useProp(basket);
    }
}

// ---- Props in play -------------------------------------------------------------------------------------------

bool PlayLayer::canUsePop(PROP_TYPE type) {
    if (type == PROP_BUBBLE) return true;
    const Bubble* ready = cannon ? cannon->getReadyBall() : nullptr;
    if (!ready) return false;
    if (type == PROP_SHIELD) return !ready->shieldSprite;
    if (type == PROP_AIMLINE) return !ready->arrowSprite;
    // A special bubble never turns into another special.
    return ready->isColor;
}

void PlayLayer::openPropShop(PropBasket* basket) {
    ShoppingLayer* shop = ShoppingLayer::create();
    if (!shop) return;
    shop->initSinglePropShopLayer(basket);
    handsBackFrom(shop);
    shop->setPosition(0, 0);
    if (getParent()) getParent()->addChild(shop);
}

void PlayLayer::useProp(PropBasket* basket) {
    if (!basket || basket->getNumber() <= 0) return;
    const PROP_TYPE type = basket->getPropType();
    auto toLayer = [this](ov::Node* node, const ov::Vec2& local) {
        return convertToNodeSpace(node->convertToWorldSpace(local));
    };
    const ov::Vec2 standAt = cannon && cannon->getWaiter()
                                 ? toLayer(cannon->getWaiter()->getParent(), cannon->getWaiter()->getPosition())
                                 : ov::Vec2{360.0f, visibleSize.height * 0.5f};
    switch (type) {
    case PROP_COLORFUL:
    case PROP_SHIELD:
    case PROP_BOMB:
    case PROP_LIGHTING:
    case PROP_FIRE:
    case PROP_SUPER:
    case PROP_AIMLINE: {
        const Bubble* ready = cannon ? cannon->getReadyBall() : nullptr;
        const ov::Vec2 to = ready ? toLayer(cannon, ready->getPosition()) : standAt;
        // The trails hang on this layer: whenever one arrives, the level is still there.
        EffectManager::showStarPathEffect(this, basket->getPosition(), to, [this, type] { propArrived(type); });
        break;
    }
    case PROP_BUBBLE:
        EffectManager::showStarPathEffect(this, basket->getPosition(), standAt, [this] { addEightShots(); });
        break;
    case PROP_BUBBLE_OUT:
    case PROP_BUBBLE_START:
        EffectManager::showStarPathEffect(this, {visibleSize.width / 2, visibleSize.height / 2}, standAt,
                                          [this] { addEightShots(); });
        break;
    case PROP_AIMLINE_START: isAimLineOn = true; break;
    case PROP_DOUBLE: isDoubleCoins = true; break;
    default: break;
    }
    basket->addNumber(-1);
}

void PlayLayer::addEightShots() {
    for (int i = 0; i < 8; ++i) {
        auto* step = ov::CallFunc::create([this] {
            bulletNumber += 1;
            updateBulletNumber(bulletNumber);
        });
        runAction(ov::Sequence::create(ov::DelayTime::create(0.05f * static_cast<float>(i)), step));
    }
}

bool PlayLayer::applyPropToReady(PROP_TYPE type) {
    Bubble* ready = cannon ? cannon->getReadyBall() : nullptr;
    if (!ready || !canUsePop(type)) return false;
    switch (type) {
    case PROP_COLORFUL: ready->changeTo(B_COLORFUL); break;
    case PROP_SHIELD: ready->addShield(); break;
    case PROP_BOMB: ready->changeTo(B_BOMB); break;
    case PROP_LIGHTING: ready->changeTo(B_LIGHTING); break;
    case PROP_FIRE: ready->changeTo(B_FIRE); break;
    case PROP_SUPER: ready->changeTo(B_SUPER); break;
    case PROP_AIMLINE: ready->addArrow(); break;
    default: break;
    }
    return true;
}

void PlayLayer::propArrived(PROP_TYPE type) {
    // Fired meanwhile, or the bubble already took another prop: the effect waits for the next bubble that fits.
    if (applyPropToReady(type)) return;
    pendingProps.push_back(type);
    if (pendingProps.size() == 1) schedule([this](float dt) { applyPendingProps(dt); }, "applyPendingProps", 0);
}

void PlayLayer::applyPendingProps(float dt) {
    (void)dt;
    if (gameState == GS_WON || gameState == GS_FAILED) {
        unschedule("applyPendingProps");
        return;
    }
    if (gameState != GS_READY || !cannon || !cannon->hasReady()) return;
    if (pendingProps.empty() || !applyPropToReady(pendingProps.front())) return;
    pendingProps.erase(pendingProps.begin());
    if (pendingProps.empty()) unschedule("applyPendingProps");
}

// ---- Scrolling -----------------------------------------------------------------------------------------------

float PlayLayer::rowScreenY(int row) const {
    return bar->convertToWorldSpace(BubbleManager::getPositionByRowCol(RowCol(row, 0))).y;
}

int PlayLayer::getHighestRowByLowest(int row) {
    int r = row;
    while (r > 0 && rowScreenY(r) < barTopY - 30.5f) r -= 1;
    return r;
}

namespace {
// The bar height at which the lowest row's centre sits at the target height, never below the resting height.
float suitableBarY(const PlayLayer& pl, float lowestRowY) {
    const float H = pl.visibleSize.height, A = gameWide().adHeight;
    const float t = (H * 0.5f - 122) - lowestRowY + A + pl.bar->getPositionY();
    return std::max(t, pl.barTopY);
}
}  // namespace

float PlayLayer::calculateSuitablePositionYForBar() {
    const float target = suitableBarY(*this, rowScreenY(lowestRow));
    barDistance = target - bar->getPositionY() + gameWide().adHeight;
    barDirection = 1;
    isBarMoving = true;
    return barDistance;
}

void PlayLayer::moveBarToRightPosition() {
    const float H = visibleSize.height, A = gameWide().adHeight;
    const float y = rowScreenY(lowestRow);
    const float target = suitableBarY(*this, y);
    const bool needed = y < H * 0.5f - 183 + A || y > H * 0.5f + 274.5f + A || target == barTopY;
    if (!needed) return;
    const float delta = target - bar->getPositionY();
    if (delta == 0) return;
    isBarMoving = true;
    barDistance = std::abs(delta);
    barDirection = delta > 0 ? 1 : -1;
}

void PlayLayer::scrollStep() {
    if (!isBarMoving) return;
    const float s = isFastScroll ? kFastScrollSpeed : kScrollSpeed;
    if (barDistance > s) {
        bar->setPositionY(bar->getPositionY() + s * static_cast<float>(barDirection));
        barDistance -= s;
        return;
    }
    bar->setPositionY(bar->getPositionY() + static_cast<float>(barDirection) * barDistance);
    barDistance = 0;
    highestRow = getHighestRowByLowest(lowestRow);
    isBarMoving = false;
    // A level that ended while the bar was still moving stays ended: the end of a scroll never reopens it.
    if (gameState != GS_WON && gameState != GS_FAILED) gameState = GS_READY;
}

void PlayLayer::update(float dt) {
    (void)dt;
    if (gameState == GS_FLYING) flightStep();
    scrollStep();
}

// ---- Aiming --------------------------------------------------------------------------------------------------

namespace {
constexpr float kPathStep = 24.0f;
constexpr float kHitDistance = 50.0f;
constexpr float kCeilingY = -25.0f;
constexpr float kPropReach = 45.75f;
constexpr float kTransparentReach = 45.75f;
}  // namespace

ov::Vec2 PlayLayer::cannonOrigin() const {
    return bar->convertToNodeSpace({360.0f, visibleSize.height * 0.5f - 427.0f + gameWide().adHeight});
}

bool PlayLayer::isValidTouch(const ov::Vec2& touch, const ov::Vec2& origin) const {
    return touch.y >= origin.y + 91.5f;
}

bool PlayLayer::isCollision(const ov::Vec2& from, const ov::Vec2& to, const ov::Vec2& direction) {
    (void)from;
    (void)direction;
    if (to.y > kCeilingY) return true;
    const int r = BubbleManager::getRowColByPosition(to).row;
    for (int row = std::min({r + 1, lowestRow, MAX_ROWS - 1}); row >= std::max(r - 1, 0); --row)
        for (int col = 0; col < MAX_COLS; ++col) {
            const Bubble* b = board[row][col];
            if (!b || b->getBType() == B_TRANSPARENT) continue;
            if (b->getPosition().distance(to) < kHitDistance) {
                collisionRowCol = b->getRowCol();
                return true;
            }
        }
    return false;
}

bool PlayLayer::adjustCollisionWithBorder(ov::Vec2& direction, ov::Vec2& from, ov::Vec2& to) {
    float wall;
    if (to.x < 30.5f)
        wall = 31.5f;
    else if (to.x > 671.0f)
        wall = 670.0f;
    else
        return false;
    to.y = from.y + (wall - from.x) / direction.x * direction.y;
    to.x = wall;
    direction.x = -direction.x;
    return true;
}

void PlayLayer::calculatePath(const ov::Vec2& location) {
    pathPoints.clear();
    if (!collisionRowCol.invalid && collisionRowCol.isInField())
        if (Bubble* b = board[collisionRowCol.row][collisionRowCol.col]) b->setScale(1.0f);
    collisionRowCol.invalid = true;

    const ov::Vec2 t = bar->convertToNodeSpace(location);
    const ov::Vec2 o = cannonOrigin();
    if (!isValidTouch(t, o)) return;
    ov::Vec2 d = (t - o).normalized();
    aimDirection = d;
    ov::Vec2 p0 = o, p1 = o + d * kPathStep;
    // A valid touch points upward and walls only flip x, so the path always reaches a bubble or the ceiling.
    while (!isCollision(p0, p1, d)) {
        p0 = p1;
        p1 = p1 + d * kPathStep;
        const bool wall = adjustCollisionWithBorder(d, p0, p1);
        pathPoints.emplace_back(p1, wall ? PT_BORDER : PT_LINE);
    }
    if (pathPoints.empty() || !(pathPoints.back().position == p1)) pathPoints.emplace_back(p1, PT_END);
    flightDirection = d;
    // The flight ends in a free cell, or in the cell of a bubble it breaks or sets off.
    while (!pathPoints.empty()) {
        const RowCol c = BubbleManager::getRowColByPosition(pathPoints.back().position);
        const Bubble* b = c.isInField() ? board[c.row][c.col] : nullptr;
        if (!b) break;
        const int k = b->getBType();
        if (k == B_TRANSPARENT || k == B_LIGHTING || k == B_BOMB || k == B_FIRE) break;
        pathPoints.pop_back();
    }
}

void PlayLayer::drawPath() {
    for (auto& dot : pathDots) dot->setVisible(false);
    if (pathPoints.empty()) return;
    cannon->changeDirection(aimDirection);
    const Bubble* ready = cannon->getReadyBall();
    size_t next = 0;
    if (isAimLineOn || (ready && ready->arrowSprite)) {
        for (size_t i = pathPoints.size(); i-- > 0 && next < pathDots.size();) {
            if (i % 3 != 0) continue;
            pathDots[next]->setPosition(pathPoints[i].position);
            pathDots[next]->setVisible(true);
            ++next;
        }
        if (!collisionRowCol.invalid && collisionRowCol.isInField())
            if (Bubble* b = board[collisionRowCol.row][collisionRowCol.col]) b->setScale(1.1f);
        return;
    }
    for (size_t i = 0; i < pathPoints.size() && next < pathDots.size(); ++i) {
        if (i % 3 == 0) {
            pathDots[next]->setPosition(pathPoints[i].position);
            pathDots[next]->setVisible(true);
            ++next;
        }
        if (pathPoints[i].type == PT_BORDER || next >= 6) break;
    }
}

bool PlayLayer::onTouchBegan(ov::Touch* touch, ov::Event* event) {
    (void)event;
    if (isEditMode) return editTouchBegan(touch->getLocation());
    if (gameState == GS_WON) {
        skipWinEnding();
        return false;
    }
    if (gameState == GS_OPENING) {
        isFastScroll = true;
        return true;
    }
    if (gameState != GS_READY || isBarMoving || !cannon->hasReady() || bumpCount != 0 || !isPropOfferShown ||
        isLossPending)
        return false;
    isAiming = false;
    if (hintButton && hintButton->isVisible() &&
        hintButton->getPosition().distance(convertToNodeSpace(touch->getLocation())) < kPropReach) {
        // The hint's button: the cannon turns to the bot's aim; the touch is never an aim.
        showHint();
        return false;
    }
    if (cannon->isSwapBubble(touch->getLocation())) {
        isSwapTouch = true;
        return true;
    }
    isSwapTouch = false;
    for (auto& [type, basket] : propBaskets) {
        const ov::Vec2 p = basket->getParent()->convertToNodeSpace(touch->getLocation());
        if (p.distance(basket->getPosition()) >= kPropReach) continue;
        // A prop button: its shop when none is left, else the prop when it fits; the touch is never an aim.
        if (basket->getNumber() <= 0) {
            openPropShop(basket);
        } else if (canUsePop(type)) {
            SoundManager::playProps();
            useProp(basket);
        }
        return false;
    }
    isAiming = true;
    calculatePath(touch->getLocation());
    drawPath();
    return true;
}

void PlayLayer::onTouchMoved(ov::Touch* touch, ov::Event* event) {
    (void)event;
    if (isEditMode) {
        editTouchMoved(touch->getLocation());
        return;
    }
    if (isFastScroll || gameState != GS_READY || isBarMoving) return;
    // A touch that began on the cannon's bubbles and leaves them is an aim after all: from here on it is the
    // same as a drag that began anywhere else, and its release fires (a tap, or a drag that stays on the
    // bubbles, still swaps them).
    if (isSwapTouch && cannon->hasReady() && bumpCount == 0 && !cannon->isSwapBubble(touch->getLocation())) {
        isSwapTouch = false;
        isAiming = true;
    }
    if (cannon->hasReady() && bumpCount == 0 && !isSwapTouch && isAiming) {
        calculatePath(touch->getLocation());
        drawPath();
    }
}

void PlayLayer::onTouchEnded(ov::Touch* touch, ov::Event* event) {
    (void)touch;
    (void)event;
    if (isEditMode) {
        editTouchEnded(touch->getLocation());
        return;
    }
    if (isFastScroll) {
        isFastScroll = false;
        return;
    }
    if (gameState != GS_READY || isBarMoving || !cannon->hasReady() || bumpCount != 0) return;
    if (isSwapTouch) {
        cannon->swapeBall();
        return;
    }
    // A touch refused at its start (or one that never aimed) must not fire an old path.
    if (!isAiming || pathPoints.empty()) return;
    isAiming = false;
    for (auto& dot : pathDots) dot->setVisible(false);
    SoundManager::playShoot();
    cannon->shootReadyBall();
    if (!collisionRowCol.invalid && collisionRowCol.isInField())
        if (Bubble* b = board[collisionRowCol.row][collisionRowCol.col]) b->setScale(1.0f);
    bulletNumber -= 1;
    updateBulletNumber(bulletNumber);
    isHintShownForShot = false;
    if (hintButton) hintButton->setVisible(true);
    // The first shot of a date's first attempt uses up its scored attempt, written at once.
    if (shotsFired++ == 0)
        if (const std::optional<CalendarDate> day = levels::dailyInPlay())
            isDailyScored = DailyRecord::startScored(*day);
    pathIndex = 0;
}

// ---- Shot resolution -----------------------------------------------------------------------------------------

void PlayLayer::breakTransparent(const RowCol& cell, float delay) {
    if (!cell.isInField()) return;
    Bubble* b = board[cell.row][cell.col];
    if (!b || b->getBType() != B_TRANSPARENT) return;
    b->explodeBubble(*this, delay, true);
    board[cell.row][cell.col] = nullptr;
    brokeTransparent = true;
}

void PlayLayer::flightStep() {
    const int n = static_cast<int>(pathPoints.size());
    const int i = pathIndex;
    if (!shootingBubble || i < 0 || i >= n) return;
    const ov::Vec2 p = pathPoints[static_cast<size_t>(i)].position;
    shootingBubble->setPosition(p);
    const RowCol cell = BubbleManager::getRowColByPosition(p);
    if (i < n - 1) {
        for (const RowCol& nb : BubbleManager::getAround(cell)) {
            Bubble* b = board[nb.row][nb.col];
            if (b && b->getBType() == B_TRANSPARENT && b->getPosition().distance(p) <= kTransparentReach)
                breakTransparent(nb, 0.02f);
        }
        breakTransparent(cell, 0.02f);
        pathIndex += 1;
        return;
    }
    breakTransparent(cell, 0.02f);
    handleCollision();
}

void PlayLayer::handleCollision() {
    Bubble* shot = shootingBubble;
    if (!shot) return;
    ov::RefPtr<Bubble> keepShot(shot);
    // What the shot was aimed at, before the table changes.
    RowCol target = collisionRowCol;
    Bubble* targetBubble = !target.invalid && target.isInField() ? board[target.row][target.col] : nullptr;
    int targetKind = targetBubble ? targetBubble->getBType() : 0;
    const BUBBLE_TYPE shotKind = shot->getBType();
    // A shielded shot lets the skulls rest this turn; any other wakes them.
    if (shot->shieldSprite) {
        shot->shieldSprite->removeFromParent();
        shot->shieldSprite = nullptr;
        isSkullActive = false;
    } else {
        isSkullActive = true;
    }
    if (shot->arrowSprite) {
        shot->arrowSprite->removeFromParent();
        shot->arrowSprite = nullptr;
    }
    // The cell the shot snaps into.
    RowCol cell = BubbleManager::getRowColByPosition(shot->getPosition());
    cell.row = std::clamp(cell.row, 0, MAX_ROWS - 1);
    cell.col = std::clamp(cell.col, 0, MAX_COLS - 1);
    const ov::Vec2 snapped = BubbleManager::getPositionByRowCol(cell);
    // The path may end inside a lightning, bomb or fire cell next to the bubble it was aimed at: that
    // special is what the shot meets, rather than a bubble to be overwritten in the table.
    if (Bubble* occupant = board[cell.row][cell.col]) {
        const int k = occupant->getBType();
        const bool targetSpecial =
            targetKind == B_LIGHTING || targetKind == B_SUPER || targetKind == B_BOMB || targetKind == B_FIRE;
        if (!targetSpecial && (k == B_LIGHTING || k == B_BOMB || k == B_FIRE)) {
            target = cell;
            targetBubble = occupant;
            targetKind = k;
        }
    }

    auto land = [&] {
        shot->setRowCol(cell);
        shot->setPosition(snapped);
        if (Bubble* occupant = board[cell.row][cell.col]; occupant && occupant != shot) {
            if (occupant->getBType() == B_TRANSPARENT) occupant->explodeBubble(*this, 0.02f, false);
        }
        board[cell.row][cell.col] = shot;
    };
    auto burstShot = [&](float delay) {
        shot->explodeBubble(*this, delay, false);
        if (board[cell.row][cell.col] == shot) board[cell.row][cell.col] = nullptr;
    };
    auto clusterAt = [&](const RowCol& from, BUBBLE_TYPE kind) {
        const std::vector<RowCol> group = BubbleManager::getLinkedSameTypeBubble(*this, from, kind);
        if (group.size() > 2) {
            BubbleManager::explodeBubbleList(*this, group, kind);
            return true;
        }
        adjustAddBubble(cell);
        return false;
    };

    // A special aimed at acts; otherwise the shot bursts its cluster of three or more.
    bool match = false;
    if (targetKind == B_LIGHTING || targetKind == B_SUPER || targetKind == B_BOMB || targetKind == B_FIRE) {
        switch (targetKind) {
        case B_LIGHTING: match = BubbleManager::explodeSameRowBubble(*this, target); break;
        case B_SUPER:
            isSkullActive = false;
            match = BubbleManager::explodeBubbleList(*this, BubbleManager::getSameTypeBubble(*this, cell, shotKind),
                                                     shotKind);
            break;
        case B_BOMB: match = BubbleManager::bombBubble(*this, target); break;
        default: match = BubbleManager::explodeSameColBubble(*this, target); break;
        }
        burstShot(0.02f);
        if (target.isInField() && board[target.row][target.col])
            BubbleManager::removeBubble(*this, target, 0.02f, false);
    } else {
        switch (shotKind) {
        case B_LIGHTING:
            match = BubbleManager::explodeSameRowBubble(*this, cell);
            burstShot(0);
            break;
        case B_BOMB:
            match = BubbleManager::bombBubble(*this, cell);
            burstShot(0);
            break;
        case B_FIRE:
            match = BubbleManager::explodeSameColBubble(*this, cell);
            burstShot(0);
            break;
        case B_SUPER:
            if (targetBubble && isSuperShotTarget(targetKind)) {
                isSkullActive = false;
                const auto kind = static_cast<BUBBLE_TYPE>(targetKind);
                match = BubbleManager::explodeBubbleList(*this, BubbleManager::getSameTypeBubble(*this, target, kind),
                                                         kind);
            }
            burstShot(0);
            break;
        case B_COLORFUL:
            if (targetBubble && targetBubble->isColor) {
                land();
                const auto kind = static_cast<BUBBLE_TYPE>(targetKind);
                shot->changeTo(kind);
                match = clusterAt(target, kind);
            } else {
                burstShot(0);
            }
            break;
        default:
            land();
            match = clusterAt(cell, shotKind);
            break;
        }
    }
    // Whatever lost its hold on the top falls; no candy left wins.
    bool won = false;
    if (match || brokeTransparent) {
        if (match) comboCount += 1;
        BubbleManager::signLinkedBubble(*this);
        BubbleManager::fallUnlinkedBubbleList(*this);
        if (candyCount == 0)
            won = true;
        else
            adjustRemoveBubble();
    } else {
        comboCount = 0;
        won = candyCount == 0;
    }

    if (!won) {
        // Not won: the shot's bump, the scroll, the loss at row 90, and the next bubble.
        if (board[cell.row][cell.col] == shot) adjustCollision();
        if (lowestRow <= 89) {
            moveBarToRightPosition();
        } else {
            isLossPending = true;
            runAction(ov::Sequence::create(ov::DelayTime::create(0.8f),
                                           ov::CallFunc::create([this] { showGameOver(GS_FAILED); })));
        }
        cannon->moveWaiteToReady();
        gameState = GS_READY;
    } else {
        // Won: the field falls and the shots left fly off as bonus bubbles.
        gameState = GS_WON;
        BubbleManager::fallAllBubbleList(*this);
        cannon->removeWaitBall();
        schedule([this](float dt) { tryShootAllBall(dt); }, "tryShootAllBall", 0);
    }
    // The shot has landed or burst; nothing may reach it through this pointer any more.
    shootingBubble = nullptr;
    // Three matching shots in a row show the combo banner.
    brokeTransparent = false;
    if (comboCount >= 3) {
        SoundManager::playCombo();
        EffectManager::showComboEffect(this, bar->convertToNodeSpace({360.0f, 426.5f}));
    }
}

void PlayLayer::adjustCollision() {
    SoundManager::playBubbleHit();
    if (!shootingBubble) return;
    const RowCol cell = shootingBubble->getRowCol();
    if (!cell.isInField()) return;
    std::vector<RowCol> cells = BubbleManager::getAround(cell);
    cells.insert(cells.begin(), cell);
    for (const RowCol& c : cells)
        if (Bubble* b = board[c.row][c.col]; b && !isStoneType(b->getBType())) b->showCollisionEffect(*this);
    adjustAddBubble(cell);
}

void PlayLayer::tryShootAllBall(float dt) {
    (void)dt;
    if (fallingCount != 0) return;
    unschedule("tryShootAllBall");
    BubbleManager::shootAllBulletList(*this);
}

namespace {
void collectNodes(const ov::Node* node, std::unordered_set<const void*>& into) {
    into.insert(node);
    for (const ov::Node* child : node->getChildren()) collectNodes(child, into);
}
}  // namespace

bool PlayLayer::skipWinEnding() {
    ov::Director& director = ov::Director::instance();
    // A paused screen (the pause menu over the ending) keeps its ending for when it resumes.
    if (gameState != GS_WON || isResultPending || isEndingSkipped || director.getScheduler().isTargetPaused(this))
        return false;
    isEndingSkipped = true;
    // Only this screen's nodes run on: its timers and actions step as many frames as the ending still needs, in
    // the order real frames would step them, so every fall, bonus shot, point and random draw comes out the
    // same; only the drawing and the waiting are left out. Sounds start at most once each within a frame, so
    // the ending's cues do not pile up.
    const ov::Node* screen = getParent() ? getParent() : this;
    const auto dt = static_cast<float>(director.getAnimationInterval());
    std::unordered_set<const void*> nodes;
    for (int frame = 0; frame < kMaxSkippedFrames && !isResultPending; ++frame) {
        nodes.clear();
        collectNodes(screen, nodes);
        auto onScreen = [&nodes](const void* target) { return nodes.count(target) != 0; };
        director.getScheduler().update(dt, onScreen);
        director.getActionManager().update(dt, [&onScreen](const ov::Node* n) { return onScreen(n); });
    }
    return true;
}

// ---- Keyboard and gamepad ------------------------------------------------------------------------------------

namespace {
constexpr float kPi = 3.14159265358979f;
// A keyboard aim stands for a touch this far from the cannon along the aim: far enough that every angle up to
// kMaxKeyAim lies well inside the valid-touch band, however the field has scrolled.
constexpr float kKeyAimReach = 1000.0f;
}  // namespace

bool PlayLayer::canStartAim() const {
    // The moments a touch may start an aim (see onTouchBegan).
    return !isEditMode && gameState == GS_READY && !isBarMoving && cannon && cannon->hasReady() && bumpCount == 0 &&
           isPropOfferShown && !isLossPending;
}

float PlayLayer::aimAngle() const {
    if (aimDirection.x == 0 && aimDirection.y == 0) return 0;
    return std::atan2(aimDirection.x, aimDirection.y) * 180.0f / kPi;
}

bool PlayLayer::aimAtAngle(float degrees) {
    if (!canStartAim()) return false;
    const float a = std::clamp(degrees, -kMaxKeyAim, kMaxKeyAim) * kPi / 180.0f;
    // The touch the mouse would make in this direction goes through the touch's own path code.
    const ov::Vec2 inField = cannonOrigin() + ov::Vec2{std::sin(a), std::cos(a)} * kKeyAimReach;
    isSwapTouch = false;
    isAiming = true;
    calculatePath(bar->convertToWorldSpace(inField));
    drawPath();
    return true;
}

void PlayLayer::onKeyPressed(ov::KeyCode code, ov::Event* event) {
    (void)event;
    if (code == ov::KeyCode::Shift) isShiftHeld = true;
    if (code != ov::KeyCode::Left && code != ov::KeyCode::Right) return;
    const float step = isShiftHeld ? 0.25f : 1.0f;
    aimAtAngle(aimAngle() + (code == ov::KeyCode::Left ? -step : step));
}

void PlayLayer::onKeyReleased(ov::KeyCode code, ov::Event* event) {
    (void)event;
    // Any key but Shift and the back keys (which keep the pause menu) skips the win's ending.
    if (gameState == GS_WON && code != ov::KeyCode::Shift && code != ov::KeyCode::Back && code != ov::KeyCode::Menu) {
        skipWinEnding();
        return;
    }
    switch (code) {
    case ov::KeyCode::Shift: isShiftHeld = false; return;
    case ov::KeyCode::Up:
    case ov::KeyCode::Space:
    case ov::KeyCode::Return:
        // Fires along the path shown; with none shown yet, along the aim as it stands.
        if (!canStartAim()) return;
        if (!isAiming || pathPoints.empty()) aimAtAngle(aimAngle());
        if (!pathPoints.empty()) {
            // The shot goes exactly as a touch released now would send it.
            ov::Touch release(0, bar->convertToWorldSpace(pathPoints.back().position));
            onTouchEnded(&release, nullptr);
        }
        return;
    case ov::KeyCode::Tab:
    case ov::KeyCode::S:
        if (canStartAim()) cannon->swapeBall();
        return;
    case ov::KeyCode::Down:
        // The hint, when it is on offer (a gamepad's d-pad down too).
        if (hintButton && hintButton->isVisible()) showHint();
        return;
    case ov::KeyCode::Back:
    case ov::KeyCode::Menu: break;
    default: return;
    }
    if (!isBackKeyEnabled) return;
    // A shop is modal: the pause menu does not open over it (the shop takes the back key itself). Shops sit on
    // the scene (pre-level offer, buttons) or on this layer (out of bubbles).
    auto holdsShop = [](const ov::Node* node) {
        for (const ov::Node* child : node->getChildren())
            if (dynamic_cast<const ShoppingLayer*>(child)) return true;
        return false;
    };
    if (holdsShop(this) || (getParent() && holdsShop(getParent()))) return;
    playExits().pauseGame(this);
}

// ---- Score, shots, candies -----------------------------------------------------------------------------------

int PlayLayer::getScore() const { return std::atoi(StringUtil::decodeData(scoreText).c_str()); }

void PlayLayer::setScore(int score) { scoreText = StringUtil::encodeData(format("%d", score).c_str()); }

void PlayLayer::addScore(int n) {
    // The score is a 32-bit value: it stops at the largest one rather than wrapping to a negative score.
    const long long sum = static_cast<long long>(getScore()) + n;
    setScore(static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

float PlayLayer::calculateStarValue(int score) const {
    // A level with nothing to score (no bubbles, no shots): any points fill the bar, none leave it empty,
    // without a division by zero.
    if (fullScore <= 0) return score > 0 ? 1.0f : 0.0f;
    return static_cast<float>(score) / static_cast<float>(fullScore);
}

void PlayLayer::incrementScore(float dt) {
    (void)dt;
    const int target = getScore();
    if (shownScore >= target) return;
    const int d = target - shownScore;
    shownScore += d > 100 ? 100 : (d > 10 ? 10 : 1);
    updateScoreValue(shownScore);
    if (starBar) starBar->setPercent(calculateStarValue(target) * 100);
}

void PlayLayer::updateScoreValue(int n) {
    if (scoreLabel) {
        scoreLabel->setString(format("%d", n));
        return;
    }
    scoreLabel = ov::BitmapLabel::create(format("%d", n), "ui_font.fnt");
    scoreLabel->setScale(1);
    scoreLabel->setAnchorPoint({0.0f, 0.5f});
    scoreLabel->setPosition(320, 40);
    titleBar->addChild(scoreLabel);
}

void PlayLayer::updateBulletNumber(int n) {
    if (bulletLabel) {
        bulletLabel->setString(format("%d", n));
        bulletLabel->setColor({255, 255, 255});
    } else if (cannon && cannon->getWaiter()) {
        ArtSprite* waiter = cannon->getWaiter();
        bulletLabel = ov::BitmapLabel::create(format("%d", n), "ui_font.fnt");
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
    if (candyLabel) candyLabel->setString(format("%d", candyTotal - candyCount));
}

void PlayLayer::showGameOver(GameState state) {
    if (isResultPending) return;
    isResultPending = true;
    gameState = state;
    // Lost attempts in a row bring the hint; a win puts the count back.
    if (state == GS_WON)
        gameWide().lostInARow.erase(stuckKey());
    else
        gameWide().lostInARow[stuckKey()] += 1;
    // The date's scored attempt keeps its result the moment it is decided.
    if (isDailyScored)
        if (const std::optional<CalendarDate> day = levels::dailyInPlay())
            DailyRecord::finishScored(*day, state == GS_WON, getScore(), state == GS_WON ? starsEarned() : 0,
                                      shotsFired);
    playExits().resultDecided(this, state == GS_WON);
    runAction(ov::Sequence::create(ov::DelayTime::create(0.6f),
                                   ov::CallFunc::create([this] { playExits().showResult(this); })));
}

std::string PlayLayer::stuckKey() const {
    if (const std::optional<CalendarDate> day = levels::dailyInPlay()) return "daily " + day->text();
    return std::to_string(DataManager::getInstance()->getCurrentLevel() + 1);
}

std::optional<std::pair<float, levels::ShotOption>> PlayLayer::hintAim() {
    const Bubble* ready = cannon ? cannon->getReadyBall() : nullptr;
    if (!canStartAim() || !ready) return std::nullopt;
    levels::BoardView view;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (const Bubble* b = board[r][c]) {
                view.kind[r][c] = b->getBType();
                view.candy[r][c] = b->candyPiece != nullptr;
            }
    // Every half degree the keys can aim, through the touch's own path code; the paths with at most one bounce.
    // The aim as it stands comes back afterwards: probing shows nothing and turns nothing.
    const std::vector<MyPathPoint> pathBefore = pathPoints;
    const ov::Vec2 aimBefore = aimDirection, flightBefore = flightDirection;
    const RowCol targetBefore = collisionRowCol;
    std::vector<levels::ShotOption> options;
    std::vector<float> angles;
    for (int i = 0; i <= 4 * static_cast<int>(kMaxKeyAim); ++i) {
        const float degrees = -kMaxKeyAim + 0.5f * static_cast<float>(i);
        const float a = degrees * kPi / 180.0f;
        calculatePath(bar->convertToWorldSpace(cannonOrigin() + ov::Vec2{std::sin(a), std::cos(a)} * kKeyAimReach));
        if (pathPoints.empty()) continue;
        levels::ShotOption o;
        for (const MyPathPoint& pt : pathPoints) o.bounces += pt.type == PT_BORDER;
        if (o.bounces > 1) continue;
        const RowCol land = BubbleManager::getRowColByPosition(pathPoints.back().position);
        if (!land.isInField()) continue;
        o.aimIndex = static_cast<int>(angles.size());
        o.landRow = land.row;
        o.landCol = land.col;
        if (!collisionRowCol.invalid && collisionRowCol.isInField()) {
            o.hitRow = collisionRowCol.row;
            o.hitCol = collisionRowCol.col;
        }
        options.push_back(o);
        angles.push_back(degrees);
    }
    pathPoints = pathBefore;
    aimDirection = aimBefore;
    flightDirection = flightBefore;
    collisionRowCol = targetBefore;
    const levels::BotChoice choice = levels::chooseShot(view, ready->getBType(), 0, options);
    if (choice.option < 0) return std::nullopt;
    const levels::ShotOption& best = options[static_cast<size_t>(choice.option)];
    return std::make_pair(angles[static_cast<size_t>(best.aimIndex)], best);
}

bool PlayLayer::showHint() {
    if (isHintShownForShot) return false;
    const std::optional<std::pair<float, levels::ShotOption>> aim = hintAim();
    if (!aim || !aimAtAngle(aim->first)) return false;
    // Once a shot: the button goes until the next one is fired.
    isHintShownForShot = true;
    if (hintButton) hintButton->setVisible(false);
    playExits().hintShown(this);
    return true;
}

int PlayLayer::starsEarned() const {
    // From the star bar: three from 75 %, two from 50 %, else one.
    const float percent = starBar ? starBar->getPercent() : 0.0f;
    return percent >= 75 ? 3 : percent >= 50 ? 2 : 1;
}

// ---- What the bubbles and effects tell the level ---------------------------------------------------------------

ov::Node* PlayLayer::effectLayer() const { return bar; }

int PlayLayer::currentCombo() const { return comboCount; }

ov::Rect PlayLayer::popUpKeepOut() const {
    if (!bar || !bulletLabel || !bulletLabel->getParent()) return {};
    const ov::Node* plate = bulletLabel->getParent();
    const ov::Size s = plate->getContentSize();
    const ov::Vec2 a = bar->convertToNodeSpace(plate->convertToWorldSpace({0, 0}));
    const ov::Vec2 b = bar->convertToNodeSpace(plate->convertToWorldSpace({s.width, s.height}));
    return ov::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

ov::Vec2 PlayLayer::shotDirection() const { return flightDirection; }

void PlayLayer::bumpStarted() { bumpCount += 1; }

void PlayLayer::bumpEnded() { bumpCount -= 1; }

void PlayLayer::skullBurst(const RowCol& cell, BUBBLE_TYPE kind) {
    if (isSkullActive) BubbleManager::generateBubble(*this, cell, kind);
}

std::optional<float> PlayLayer::fallTargetY() const {
    if (!bar || !cannon || !cannon->getParent()) return std::nullopt;
    const ov::Vec2 world = cannon->getParent()->convertToWorldSpace(cannon->getPosition());
    return bar->convertToNodeSpace(world).y;
}

int PlayLayer::fallLanded() { return fallingCount -= 1; }

ov::Node* PlayLayer::candyLayer() { return this; }

void PlayLayer::candyCollected() { candyCount -= 1; }

void PlayLayer::candyArrived() { updateCandyNumber(); }

void PlayLayer::adjustAddBubble(const RowCol& cell) { lowestRow = std::max(lowestRow, cell.row); }

void PlayLayer::adjustRemoveBubble() {
    const int row = BubbleManager::fieldModel(*this).lowestOccupiedRow(lowestRow);
    if (row >= 0 && row < lowestRow) lowestRow = row;
}

// ---- Level editor --------------------------------------------------------------------------------------------

namespace {
constexpr float kEditRadius = 30.5f;        // one bubble's radius: palette reach and the drag threshold
constexpr float kEditPanelHeight = 274.5f;  // the grey panel; its top edge is where the field begins
constexpr float kEditPaletteTop = 244.0f;   // touches below this height pick from the palette
constexpr int kCandyBrush = 18;
constexpr int kSkullBrush = 19;

// A level file can give a candy or a skull only to a colour bubble, and never both on one bubble: any
// other mark would be written as the code of a different bubble.
bool markFits(const Bubble* b, bool candy) {
    if (!b->isColor) {
        ov::logLine("Level editor: a %s goes on a colour bubble only (kinds 1 to 7), not on kind %d",
                    candy ? "candy" : "skull", b->getBType());
        return false;
    }
    if (candy ? b->skullSprite != nullptr : b->candyPiece != nullptr) {
        ov::logLine("Level editor: a bubble carries a candy or a skull, not both; take the %s off first",
                    candy ? "skull" : "candy");
        return false;
    }
    return true;
}

void dropMarks(Bubble* b) {
    if (b->isColor || (!b->candyPiece && !b->skullSprite)) return;
    ov::logLine("Level editor: kind %d carries no candy or skull in a level file; its mark is taken off",
                b->getBType());
    if (b->candyPiece) b->candyPiece->removeFromParent();
    if (b->skullSprite) b->skullSprite->removeFromParent();
    b->candyPiece = nullptr;
    b->skullSprite = nullptr;
}
}  // namespace

void PlayLayer::initEditBoard() {
    // The panel is built once; later it only shows again.
    if (isEditorBuilt) {
        editPanel->setVisible(true);
        return;
    }
    // The grey panel under the field.
    editPanel = ov::ColorLayer::create({166, 166, 166, 255}, 720, kEditPanelHeight);
    editPanel->setPosition(0, 0);
    addChild(editPanel);
    // Placeholders for the empty cells above the panel.
    generateB_0();
    // The palette: kinds 1-11 on the upper line, 12-18 and the two brushes on the lower one.
    for (int i = 1; i <= 18; ++i) {
        Bubble* b = Bubble::create(static_cast<BUBBLE_TYPE>(i));
        if (i <= 11)
            b->setPosition(static_cast<float>(2 * i - 1) * kEditRadius, 213.5f);
        else
            b->setPosition(static_cast<float>(2 * (i - 11) - 1) * kEditRadius, 152.5f);
        editPanel->addChild(b);
        palette[i - 1] = b;
    }
    palette[kCandyBrush] = Bubble::create(B_0, true, false);
    palette[kCandyBrush]->setPosition(457.5f, 152.5f);
    editPanel->addChild(palette[kCandyBrush]);
    palette[kSkullBrush] = Bubble::create(B_0, false, true);
    palette[kSkullBrush]->setPosition(518.5f, 152.5f);
    editPanel->addChild(palette[kSkullBrush]);
    // The shot count with its plus and minus buttons, and the print button that saves the level.
    // Each is a full touch target on a dark plate, so that it reads as a button on the grey panel.
    auto textButton = [](const char* title, float w, float h, float fontSize) {
        ov::Button* button = ov::Button::create();
        button->setContentSize({w, h});
        ov::ColorLayer* plate = ov::ColorLayer::create({70, 70, 70, 255}, w, h);
        plate->setName("plate");
        button->addChild(plate, 0);
        button->setTitleText(title);
        button->setTitleFontSize(fontSize);
        return button;
    };
    editPlusButton = textButton("+", 120, TouchTarget::MIN_SIDE, 60);
    editPlusButton->setPosition(620, 152.5f);
    editPlusButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) editSetShots(bulletNumber + 1);
    });
    addChild(editPlusButton);
    editShotsLabel = ov::TextLabel::createWithSystemFont(format("%d", bulletNumber), 40);
    // The count stands left of its buttons; the minus sits on the screen's bottom edge, wholly on screen.
    editShotsLabel->setPosition(520, 96.5f);
    editPanel->addChild(editShotsLabel);
    editMinusButton = textButton("\u2212", 120, TouchTarget::MIN_SIDE, 60);
    editMinusButton->setPosition(620, TouchTarget::MIN_SIDE / 2);
    editMinusButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) editSetShots(bulletNumber - 1);
    });
    editPanel->addChild(editMinusButton);
    editPrintButton = textButton("print", 150, TouchTarget::MIN_SIDE, 40);
    editPrintButton->setPosition(180, 61);
    editPrintButton->setVisible(isEditMode);
    editPrintButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) saveData();
    });
    editPanel->addChild(editPrintButton);
    // The level as a code, to pass on, and a code taken in, through the clipboard: between print and the count, on
    // the bottom edge, clear of the palette's gaps above them.
    editCopyButton = textButton("copy", 105, TouchTarget::MIN_SIDE, 34);
    editCopyButton->setPosition(310.5f, TouchTarget::MIN_SIDE / 2);
    editCopyButton->setVisible(isEditMode);
    editCopyButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) editCopyCode();
    });
    editPanel->addChild(editCopyButton);
    editPasteButton = textButton("paste", 105, TouchTarget::MIN_SIDE, 34);
    editPasteButton->setPosition(420.5f, TouchTarget::MIN_SIDE / 2);
    editPasteButton->setVisible(isEditMode);
    editPasteButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) editPasteCode();
    });
    editPanel->addChild(editPasteButton);
    isEditorBuilt = true;
}

void PlayLayer::editSetShots(int shots) {
    // A level never gives fewer than no shots.
    bulletNumber = std::max(shots, 0);
    if (editShotsLabel) editShotsLabel->setString(format("%d", bulletNumber));
}

void PlayLayer::generateB_0() {
    // Placeholders start again from the top row while the panel is not built.
    if (!isEditorBuilt) placeholderEnd = 0;
    // The row under the panel's top edge, never past the grid's last row.
    const int r = std::min(BubbleManager::getRowColByPosition(bar->convertToNodeSpace({360.0f, kEditPanelHeight})).row,
                           MAX_ROWS - 1);
    // With the bar pulled below its top, the edge lies above row 0 and there is nothing to show.
    if (r < 0 || placeholderEnd > r) return;
    for (int row = placeholderEnd; row <= r; ++row)
        for (int col = 0; col < MAX_COLS; ++col) {
            Bubble* b = Bubble::create(B_0, false, false);
            b->setRowCol(RowCol(row, col));
            b->setPosition(BubbleManager::getPositionByRowCol(RowCol(row, col)));
            bar->addChild(b, -1);
        }
    placeholderEnd = r + 1;
}

std::string PlayLayer::editLevelText() const {
    std::vector<std::array<int, MAX_COLS>> rows;
    for (int r = 0; r <= std::min(lowestRow, MAX_ROWS - 1); ++r) {
        std::array<int, MAX_COLS> line{};
        for (int c = 0; c < MAX_COLS; ++c)
            if (const Bubble* b = board[r][c])
                line[static_cast<size_t>(c)] = LevelData::codeForBubble(b->getBType(), b->isColor && b->candyPiece,
                                                                        b->isColor && !b->candyPiece && b->skullSprite);
        rows.push_back(line);
    }
    return LevelData::formatText(bulletNumber, rows);
}

bool PlayLayer::editCopyCode() {
    std::string error;
    const std::string code = LevelCode::encode(editLevelText(), error);
    if (code.empty()) {
        playExits().editorNote("No level code copied: " + error, true);
        return false;
    }
    if (!ov::Clipboard::instance().setText(code)) {
        playExits().editorNote("No level code copied: the clipboard refused it", true);
        return false;
    }
    playExits().editorNote("Level code copied (" + std::to_string(code.size()) + " characters): " + code, false);
    return true;
}

bool PlayLayer::editPasteCode() {
    const std::optional<std::string> pasted = ov::Clipboard::instance().text();
    if (!pasted) {
        playExits().editorNote("No level pasted: the clipboard holds no text", true);
        return false;
    }
    std::string text, error;
    if (LevelCode::decode(*pasted, text, error) != LevelCode::Fault::NONE) {
        playExits().editorNote("No level pasted: " + error, true);
        return false;
    }
    // The colours exactly as the code holds them, so that print writes back the level that was passed on: a colour
    // code c becomes kind (c + shift) mod 7 + 1, which is c again for a shift of 6.
    constexpr int kCodesAsKinds = 6;
    editReplaceField(LevelData::parse(text, kCodesAsKinds, "the pasted code"));
    playExits().editorNote("Level pasted from its code; print writes it as this level's file", false);
    return true;
}

void PlayLayer::editReplaceField(const LevelData& level) {
    for (auto& row : board)
        for (Bubble*& slot : row)
            if (slot) {
                slot->removeFromParent();
                slot = nullptr;
            }
    lowestRow = -1;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int k = 0; k < MAX_COLS; ++k) {
            const LevelCell& cell = level.cells[r][k];
            if (!cell.isBubble()) continue;
            Bubble* b = Bubble::create(cell.kind, cell.candy, cell.skull);
            b->setRowCol(RowCol(r, k));
            b->setPosition(BubbleManager::getPositionByRowCol(RowCol(r, k)));
            bar->addChild(b);
            board[r][k] = b;
            adjustAddBubble(RowCol(r, k));
        }
    if (level.shots) editSetShots(*level.shots);
}

bool PlayLayer::saveData() {
    const std::string text = editLevelText();
    const int level = DataManager::getInstance()->getCurrentLevel();
    DataManager::getInstance()->saveLevelData(level, text.c_str());
    // Read back, so that a write that did not land is never announced as saved.
    ov::FileUtils& files = ov::FileUtils::instance();
    const std::string path = files.writablePath() + std::to_string(level + 1) + ".b";
    const bool ok = files.readString(path) == StringUtil::encodeData(text.c_str());
    playExits().levelSaved(level + 1, path, ok);
    return ok;
}

bool PlayLayer::editTouchBegan(const ov::Vec2& location) {
    editTouchStart = location;
    editBarStart = bar->getPosition();
    isBarMoving = false;
    editDragged = false;
    // The designer's hand owns the bar now: a scroll still under way (the opening one) stops.
    barDistance = 0;
    return true;
}

void PlayLayer::editTouchMoved(const ov::Vec2& location) {
    bar->setPositionY(editBarStart.y + (location.y - editTouchStart.y));
    isBarMoving = true;
    if (std::abs(location.y - editTouchStart.y) > kEditRadius) editDragged = true;
    generateB_0();
}

void PlayLayer::editTouchEnded(const ov::Vec2& location) {
    // A drag moves the field; a drag longer than a bubble's radius is only a drag.
    if (isBarMoving || editDragged) {
        bar->setPositionY(editBarStart.y + (location.y - editTouchStart.y));
        generateB_0();
        if (editDragged || std::abs(location.y - editTouchStart.y) > kEditRadius) return;
    }
    // A tap on the field edits its cell.
    if (location.y > kEditPanelHeight && location.y < visibleSize.height - 120) {
        editCell(location);
        return;
    }
    // A tap on the palette picks a brush.
    if (location.y < kEditPaletteTop) editSelectPalette(location);
}

void PlayLayer::editCell(const ov::Vec2& location) {
    const RowCol cell = BubbleManager::getRowColByPosition(bar->convertToNodeSpace(location));
    // Above row 0 (the bar pulled down) the cell is outside the table as surely as below row 99.
    if (cell.invalid || !cell.isInField()) return;
    Bubble* s = shootingBubble;
    Bubble*& slot = board[cell.row][cell.col];
    if (Bubble* b = slot) {
        if (!s || (s != palette[kCandyBrush] && s != palette[kSkullBrush] && s->getBType() == b->getBType())) {
            b->removeFromParent();
            slot = nullptr;
            adjustRemoveBubble();
        } else if (s == palette[kCandyBrush]) {
            if (b->candyPiece) {
                b->candyPiece->removeFromParent();
                b->candyPiece = nullptr;
            } else if (markFits(b, true)) {
                b->candyPiece = Bubble::create(B_CANDY);
                b->candyPiece->setPosition(30.5f, 30.5f);
                b->addChild(b->candyPiece);
            }
        } else if (s == palette[kSkullBrush]) {
            if (b->skullSprite) {
                b->skullSprite->removeFromParent();
                b->skullSprite = nullptr;
            } else if (markFits(b, false)) {
                b->skullSprite = ArtSprite::createWithSpriteFrameName("poison.png");
                b->skullSprite->setPosition(30.5f, 30.5f);
                b->addChild(b->skullSprite);
            }
        } else {
            b->changeTo(s->getBType());
            dropMarks(b);
        }
        return;
    }
    if (!s || s->getBType() == B_0) return;
    Bubble* b = Bubble::create(s->getBType());
    b->setRowCol(cell);
    b->setPosition(BubbleManager::getPositionByRowCol(cell));
    bar->addChild(b);
    slot = b;
    adjustAddBubble(cell);
}

void PlayLayer::editSelectPalette(const ov::Vec2& location) {
    Bubble* previous = shootingBubble;
    shootingBubble = nullptr;
    // Every enlarged bubble shrinks, and the old choice too even if its growth has not shown yet.
    for (Bubble* p : palette)
        if (p && (p->getScale() > 1.0f || p == previous)) {
            p->stopAllActions();
            p->runAction(ov::ScaleTo::create(0.1f, 1.0f));
        }
    const ov::Vec2 at = editPanel->convertToNodeSpace(location);
    for (Bubble* p : palette)
        if (p && p->getPosition().distance(at) < kEditRadius) {
            // A shrink started just above must not run against the growth.
            p->stopAllActions();
            p->runAction(ov::ScaleTo::create(0.1f, 1.3f));
            shootingBubble = p;
            return;
        }
}
