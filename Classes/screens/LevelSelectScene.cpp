// SPDX-License-Identifier: MIT
#include "screens/LevelSelectScene.h"

#include "base/GameWide.h"
#include "base/Router.h"
#include "economy/MyCoins.h"
#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DailyRecord.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "presentation/BoardArt.h"
#include "presentation/FocusRing.h"
#include "presentation/ReduceMotion.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"

#include "actions/Action.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "particles/ParticleSystem.h"
#include "render/BitmapLabel.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "ui/Button.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Button positions inside a page, by layout and slot; pages use layout (page mod 4).
constexpr float kLayouts[4][15][2] = {
    {{206, 144},
     {274, 274},
     {414, 340},
     {516, 448},
     {404, 548},
     {254, 554},
     {86, 582},
     {56, 736},
     {192, 806},
     {344, 750},
     {540, 740},
     {622, 866},
     {492, 974},
     {300, 990},
     {182, 1130}},
    {{148, 124},
     {56, 240},
     {152, 320},
     {334, 322},
     {482, 348},
     {500, 490},
     {336, 546},
     {140, 590},
     {56, 700},
     {150, 800},
     {348, 804},
     {534, 816},
     {606, 942},
     {442, 1040},
     {240, 1094}},
    {{200, 156},
     {387, 200},
     {543, 266},
     {556, 414},
     {400, 474},
     {234, 518},
     {118, 620},
     {218, 742},
     {394, 764},
     {528, 848},
     {394, 932},
     {230, 970},
     {94, 1060},
     {206, 1186},
     {462, 1226}},
    {{288, 136},
     {134, 200},
     {160, 320},
     {324, 352},
     {508, 372},
     {618, 470},
     {500, 560},
     {312, 612},
     {150, 684},
     {76, 844},
     {210, 922},
     {368, 908},
     {552, 926},
     {530, 1080},
     {420, 1200}},
};

std::string formatted(const char* pattern, int value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

void toTitle() {
    router().toStartScene(
        [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionSlideInLeft::create(0.2f, s)); });
}

}  // namespace

ov::Vec2 LevelSelectScene::slotPosition(int layout, int slot) {
    return {kLayouts[layout & 3][slot % kLevelsPerPage][0], kLayouts[layout & 3][slot % kLevelsPerPage][1]};
}

ov::Vec2 LevelSelectScene::levelPosition(int level) {
    const int page = level / kLevelsPerPage;
    const ov::Vec2 slot = slotPosition(page, level % kLevelsPerPage);
    return {slot.x, static_cast<float>(page * kPageHeight) + slot.y};
}

LevelSelectScene::~LevelSelectScene() = default;

ov::Scene* LevelSelectScene::createScene(const std::string& notice) {
    ov::Scene* scene = ov::Scene::create();
    if (LevelSelectScene* layer = ov::createAuto<LevelSelectScene>()) {
        scene->addChild(layer);
        if (!notice.empty()) layer->showNotice(notice);
    }
    return scene;
}

void LevelSelectScene::showNotice(const std::string& text) {
    const ov::Size vs = ov::Director::instance().getVisibleSize();
    ov::TextLabel* label = ov::TextLabel::createWithSystemFont(text, 36);
    label->setName("notice");
    label->setPosition(vs.width / 2, vs.height / 2);
    label->runAction(
        ov::Sequence::create(ov::DelayTime::create(3.0f), ov::FadeOut::create(0.5f), ov::RemoveSelf::create()));
    addChild(label, 10);
}

int LevelSelectScene::adjustY(int y) const { return std::max(std::min(y, 0), kFrameHeight - contentHeight); }

bool LevelSelectScene::init() {
    if (!ov::Layer::init()) return false;
    const ov::Size vs = ov::Director::instance().getVisibleSize();
    const float W = vs.width, H = vs.height;
    DataManager* data = DataManager::getInstance();
    // On the map the play screen plays the packaged levels again.
    levels::endDailyPlay();

    // A damaged store could hold levels outside the map; the map shows them clamped to its range.
    const int best = std::clamp(data->getBestLevel(), 0, kLastLevel);
    const int current = std::clamp(data->getCurrentLevel(), 0, kLastLevel);
    for (int l = 0; l < 4; ++l) {
        std::array<ov::Vec2, kLevelsPerPage> slots;
        for (int k = 0; k < kLevelsPerPage; ++k) slots[static_cast<size_t>(k)] = slotPosition(l, k);
        layouts.push_back(slots);
    }
    const int pages = data->getBigLevelNumber();

    // The scrolling container of every page, placed so the current level shows.
    container = ov::Layer::create();
    container->setName("container");
    container->setAnchorPoint({0, 0});
    const int p = current / kLevelsPerPage;
    float y0 = 666 - (static_cast<float>(p * kPageHeight) + slotPosition(p % 4, current % kLevelsPerPage).y);
    y0 = std::clamp(y0, static_cast<float>((1 - pages) * kPageHeight), 0.0f);
    container->setPosition(0, y0);
    addChild(container);

    // The pages and their level buttons.
    for (int j = 0; j < pages; ++j) {
        ArtSprite* page = ArtSprite::createWithSpriteFrameName(formatted("select_%d.jpg", j % 4));
        page->setAnchorPoint({0, 0});
        page->setPosition(0, static_cast<float>(kPageHeight * j));
        container->addChild(page);
        for (int k = 0; k < kLevelsPerPage; ++k) {
            const int i = kLevelsPerPage * j + k;
            if (i > kLastLevel) break;
            ArtSprite* button = ArtSprite::createWithSpriteFrameName(
                i == current ? std::string("level_2.png") : formatted("level_%d.png", i <= best ? 1 : 0));
            if (i == current) currentLevelSprite = button;
            if (i <= best) {
                ov::BitmapLabel* number =
                    ov::BitmapLabel::create(formatted("%d", i + 1), "ui_font.fnt", ov::TextAlign::Center);
                number->setName("number");
                number->setScale(0.8f);
                number->setAnchorPoint({0.5f, 0.5f});
                number->setPosition(36, 52);
                button->addChild(number);
            }
            button->setPosition(slotPosition(j, k));
            page->addChild(button);
            ArtSprite* stars = ArtSprite::createWithSpriteFrameName(
                formatted("star_%d.png", std::clamp(data->getStarByLevel(i), 0, 3)));
            stars->setName("stars");
            stars->setPosition(36, 0);
            button->addChild(stars);
            if (i == current) {
                arrow = ArtSprite::createWithSpriteFrameName("arrow.png");
                arrow->setName("arrow");
                // The arrow bobs over the current level, unless motion is reduced.
                if (!ReduceMotion::isOn())
                    arrow->runAction(ov::RepeatForever::create(
                        ov::Sequence::create(ov::MoveBy::create(0.3f, {0, 20}), ov::MoveBy::create(0.3f, {0, -20}))));
                ov::ParticleSystem* trail = ov::ParticleSystem::create("starsLz.plist");
                trail->setName("starsTrail");
                trail->setPositionType(ov::ParticleSystem::PositionType::Free);
                trail->setPosition(55, 155);
                arrow->addChild(trail);
                arrow->setPosition(
                    container->convertToNodeSpace(page->convertToWorldSpace(button->getPosition() + ov::Vec2{0, 70})));
                container->addChild(arrow, 100);
                // The current level's button breathes, unless motion is reduced.
                if (!ReduceMotion::isOn())
                    button->runAction(ov::RepeatForever::create(
                        ov::Sequence::create(ov::ScaleTo::create(1.1f, 1.2f), ov::ScaleTo::create(1.1f, 1.0f))));
            }
            levelSprites.push_back(button);
        }
        pageSprites.push_back(page);
    }

    // The covers above and below the pages.
    ArtSprite* bottomCover = ArtSprite::createWithSpriteFrameName("hide_0.png");
    bottomCover->setAnchorPoint({0, 0});
    bottomCover->setPosition(0, 0);
    container->addChild(bottomCover);
    ArtSprite* topCover = ArtSprite::createWithSpriteFrameName("hide_1.png");
    topCover->setAnchorPoint({0, 0});
    topCover->setPosition(0, static_cast<float>(pages * kPageHeight - 200));
    container->addChild(topCover);

    // The back button, top left, returns to the title screen.
    ov::Button* back = ov::Button::create("back.png");
    back->setName("back");
    back->setAnchorPoint({0, 1});
    back->setPosition(10, H - 10);
    back->setScale(0.9f);
    back->addTouchEventListener([](ov::Button*, ov::ButtonEvent e) {
        if (e != ov::ButtonEvent::Ended) return;
        SoundManager::playClick();
        toTitle();
    });
    addChild(back);

    // The daily puzzle, top right: today's date and the days won in a row.
    addDailyButton(W, H);

    // The coin balance, top centre.
    coins = MyCoins::create();
    coins->setAnchorPoint({0.5f, 1.0f});
    coins->setPosition(W / 2, H);
    addChild(coins);

    // Dragging scrolls the map (with momentum, every frame); the back key returns to the title screen.
    contentHeight = pages * kPageHeight;
    auto* touch = ov::TouchListener::create();
    touch->onTouchBegan = [this](ov::Touch* t, ov::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](ov::Touch* t, ov::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](ov::Touch* t, ov::Event* e) { onTouchEnded(t, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, this);
    scheduleUpdate();
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyReleased = [this](ov::KeyCode code, ov::Event* e) { onKeyReleased(code, e); };
    keys->onKeyPressed = [this](ov::KeyCode code, ov::Event* e) { onKeyPressed(code, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, this);

    // The keys' focus starts on the current level (the newest open one on a usual run) and rests on one open
    // level button at a time; Return presses it as a tap would.
    focusedLevel_ = std::min(current, best);
    focus_ = std::make_unique<FocusRing>([this] {
        std::vector<FocusRing::Target> targets;
        if (focusedLevel_ >= 0 && focusedLevel_ < static_cast<int>(levelSprites.size()))
            targets.push_back({levelSprites[static_cast<size_t>(focusedLevel_)], [this] { openFocused(); }});
        return targets;
    });
    focus_->showOutline();
    return true;
}

void LevelSelectScene::addDailyButton(float W, float H) {
    const CalendarDate today = CalendarDate::localAt(GameClock::now());
    ov::Button* daily = ov::Button::create("baseButton.png");
    daily->setName("daily");
    daily->setAnchorPoint({1, 1});
    daily->setPosition(W - 10, H - 10);
    TouchTarget::grow(daily);
    ov::BitmapLabel* title = ov::BitmapLabel::create("Daily", "ui_font.fnt", ov::TextAlign::Center);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(daily->getContentSize().width / 2, daily->getContentSize().height / 2);
    daily->addChild(title);
    daily->addTouchEventListener([today](ov::Button*, ov::ButtonEvent e) {
        if (e != ov::ButtonEvent::Ended) return;
        SoundManager::playClick();
        levels::beginDailyPlay(levels::dailyPuzzle(today));
        router().toPlayScene(
            [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
    });
    addChild(daily);
    const int streak = DailyRecord::streak(today);
    const std::string text = today.text() + (streak > 0 ? formatted("\nstreak %d", streak) : "");
    ov::BitmapLabel* label = ov::BitmapLabel::create(text, "ui_font.fnt", ov::TextAlign::Center);
    label->setName("daily_label");
    label->setScale(0.6f);
    label->setAnchorPoint({1, 1});
    label->setPosition(W - 10, H - 10 - daily->getContentSize().height);
    addChild(label);
}

bool LevelSelectScene::onTouchBegan(ov::Touch* touch, ov::Event* event) {
    (void)event;
    if (dragging) return false;
    flinging = false;
    touchStart = touch->getLocation();
    containerStart = container->getPosition();
    dragFrames = 0;
    return true;
}

void LevelSelectScene::onTouchMoved(ov::Touch* touch, ov::Event* event) {
    (void)event;
    const float dy = touch->getLocation().y - touchStart.y;
    if (std::fabs(dy) <= 5) return;
    container->setPosition(0, static_cast<float>(adjustY(static_cast<int>(dy + containerStart.y))));
    dragging = true;
}

void LevelSelectScene::onTouchEnded(ov::Touch* touch, ov::Event* event) {
    (void)event;
    const ov::Vec2 at = touch->getLocation();
    if (dragging) {
        dragging = false;
        const float dy = at.y - touchStart.y;
        flingUp = dy >= 0;
        container->setPosition(0, static_cast<float>(adjustY(static_cast<int>(dy + containerStart.y))));
        if (dragFrames > 3) {
            flingSpeed = scrollSpeed = static_cast<int32_t>(std::fabs(dy) / static_cast<float>(dragFrames));
            flinging = true;
        }
        return;
    }
    // Once a level is chosen the map is on its way out; a second tap must not start a second scene change.
    if (selecting_) return;
    const int best = std::clamp(DataManager::getInstance()->getBestLevel(), 0, kLastLevel);
    for (int p = 0; p < static_cast<int>(pageSprites.size()) && p <= best / kLevelsPerPage; ++p) {
        ArtSprite* page = pageSprites[static_cast<size_t>(p)];
        if (!page->getBoundingBox().containsPoint(container->convertToNodeSpace(at))) continue;
        const ov::Vec2 inPage = page->convertToNodeSpace(at);
        for (int k = kLevelsPerPage * p; k <= best && k < kLevelsPerPage * p + kLevelsPerPage; ++k) {
            // A level's picture is 72 x 80; a tap picks it within a full touch target about its centre.
            if (TouchTarget::area(levelSprites[static_cast<size_t>(k)]).containsPoint(inPage)) {
                selectLevel(k);
                return;
            }
        }
    }
}

void LevelSelectScene::selectLevel(int level) {
    selecting_ = true;
    focusedLevel_ = level;
    SoundManager::playClick();
    DataManager::getInstance()->setCurrentLevel(level);
    if (currentLevelSprite) currentLevelSprite->setPicture("level_1.png");
    ArtSprite* button = levelSprites[static_cast<size_t>(level)];
    button->setPicture("level_2.png");
    currentLevelSprite = button;
    button->stopAllActions();
    button->runAction(
        ov::Sequence::create(ov::ScaleTo::create(0.1f, 1.2f), ov::ScaleTo::create(0.1f, 1.0f), ov::CallFunc::create([] {
                                 router().toPlayScene([](ov::Scene* s) {
                                     ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s));
                                 });
                             })));
    ov::Node* page = pageSprites[static_cast<size_t>(level / kLevelsPerPage)];
    if (arrow)
        arrow->setPosition(
            container->convertToNodeSpace(page->convertToWorldSpace(button->getPosition() + ov::Vec2{0, 70})));
}

void LevelSelectScene::update(float dt) {
    (void)dt;
    if (dragging && !flinging) dragFrames += 1;
    if (flinging) {
        scrollSpeed -= 1;
        if (scrollSpeed <= 0) {
            flinging = false;
        } else {
            const int y = static_cast<int>(container->getPosition().y);
            const int next = adjustY(flingUp ? y + scrollSpeed : y - scrollSpeed);
            if (next == 0 || next == kFrameHeight - contentHeight) {
                scrollSpeed = 0;
                flinging = false;
            }
            container->setPosition(0, static_cast<float>(next));
        }
    }
    if (coins && !coins->isVisible() && router().hasRewardsVideo()) coins->setVisible(true);
}

// ---- Keyboard, wheel and gamepad ----------------------------------------------------------------------------

void LevelSelectScene::scrollBy(int dy) {
    if (dragging) return;  // a finger on the map holds it
    flinging = false;
    // The higher pages lie above: showing them moves the map down.
    container->setPosition(0, static_cast<float>(adjustY(static_cast<int>(container->getPosition().y) - dy)));
}

int LevelSelectScene::yShowing(float buttonY, int mapY) const {
    const float H = ov::Director::instance().getVisibleSize().height;
    const float margin = std::min(static_cast<float>(kFocusMargin), H / 2);
    float y = static_cast<float>(mapY);
    if (buttonY + y > H - margin) y = H - margin - buttonY;  // above the top edge: the map moves down
    if (buttonY + y < margin) y = margin - buttonY;          // below the bottom edge: the map moves up
    return adjustY(static_cast<int>(std::lround(y)));
}

int LevelSelectScene::levelToward(int from, ov::KeyCode code, int best) const {
    best = std::clamp(best, 0, kLastLevel);
    from = std::clamp(from, 0, best);
    switch (code) {
    case ov::KeyCode::Up: return std::min(from + 1, best);  // the path climbs: the next level lies above
    case ov::KeyCode::Down: return std::max(from - 1, 0);
    case ov::KeyCode::Left:
    case ov::KeyCode::Right: {
        // Across the map: the nearest open button that way, close to the same height (a button straight to the
        // side beats a nearer one up or down the page).
        std::vector<ov::Vec2> centres;
        centres.reserve(static_cast<size_t>(best) + 1);
        for (int l = 0; l <= best; ++l) centres.push_back(levelPosition(l));
        const FocusRing::Move move = code == ov::KeyCode::Left ? FocusRing::Move::Left : FocusRing::Move::Right;
        const size_t to = FocusRing::nearest(centres, static_cast<size_t>(from), move);
        // Only a neighbour on the screen: a far jump across pages is what Up and Down are for.
        const float dy = std::fabs(centres[to].y - centres[static_cast<size_t>(from)].y);
        return dy <= 200 ? static_cast<int>(to) : from;
    }
    default: return from;
    }
}

void LevelSelectScene::focusLevel(int level) {
    const int best = std::clamp(DataManager::getInstance()->getBestLevel(), 0, kLastLevel);
    focusedLevel_ = std::clamp(level, 0, std::min(best, static_cast<int>(levelSprites.size()) - 1));
    if (!dragging) {
        flinging = false;
        const int y = static_cast<int>(container->getPosition().y);
        container->setPosition(0, static_cast<float>(yShowing(levelPosition(focusedLevel_).y, y)));
    }
    gameWide().keysInUse = true;
    focus_->showOutline();
}

void LevelSelectScene::openFocused() {
    if (selecting_ || dragging) return;
    const int best = std::clamp(DataManager::getInstance()->getBestLevel(), 0, kLastLevel);
    if (focusedLevel_ >= 0 && focusedLevel_ <= best) selectLevel(focusedLevel_);
}

void LevelSelectScene::onKeyPressed(ov::KeyCode code, ov::Event* event) {
    (void)event;
    const int page = kFrameHeight * 9 / 10;
    // A key (not the wheel, which is the mouse's) shows where the focus is.
    if (code != ov::KeyCode::WheelUp && code != ov::KeyCode::WheelDown && !selecting_) {
        gameWide().keysInUse = true;
        focus_->showOutline();
    }
    switch (code) {
    case ov::KeyCode::Up:
    case ov::KeyCode::Down:
    case ov::KeyCode::Left:
    case ov::KeyCode::Right:
        if (!selecting_) focusLevel(levelToward(focusedLevel_, code, DataManager::getInstance()->getBestLevel()));
        break;
    case ov::KeyCode::PageUp: scrollBy(page); break;
    case ov::KeyCode::PageDown: scrollBy(-page); break;
    case ov::KeyCode::Home: scrollBy(-contentHeight); break;  // the first page, at the bottom
    case ov::KeyCode::End: scrollBy(contentHeight); break;    // the last page, at the top
    case ov::KeyCode::WheelUp:
    case ov::KeyCode::WheelDown: {
        if (dragging) break;
        // A notch glides on like the end of a drag, slowing by one unit a frame. The wheel turned away shows
        // the pages above (the map glides down, as after a finger pulling it down); toward, the pages below.
        const bool up = code == ov::KeyCode::WheelDown;
        const int speed = flinging && flingUp == up ? scrollSpeed + kWheelSpeed : kWheelSpeed;
        flingUp = up;
        flingSpeed = scrollSpeed = std::min(speed, kMaxWheelSpeed);
        flinging = true;
        break;
    }
    default: break;
    }
}

void LevelSelectScene::onKeyReleased(ov::KeyCode code, ov::Event* event) {
    (void)event;
    // Return or Space opens the focused level (the current one until an arrow moves the focus).
    if (focus_->keyReleased(code)) return;
    // Only the game's back key leaves the map (Escape, Backspace, the Android back button, a gamepad's B).
    if (code != ov::KeyCode::Back) return;
    router().clickReturn();
    toTitle();
}
