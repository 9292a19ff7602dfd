// SPDX-License-Identifier: MIT
#include "screens/GameOver.h"

#include "base/Router.h"
#include "levels/DailyPuzzle.h"
#include "persistence/DailyRecord.h"
#include "persistence/DataManager.h"
#include "persistence/PastedLevel.h"
#include "play/PlayLayer.h"
#include "presentation/DialogKeys.h"
#include "presentation/Shake.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"
#include "screens/LevelSelectScene.h"
#include "screens/PopManager.h"

#include "actions/Action.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "platform/Clipboard.h"
#include "render/BitmapLabel.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "ui/ColorLayer.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {
std::string format(const char* fmt, int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

struct StarPlace {
    float x, y, rotation;
};
const StarPlace kStars[3] = {{0.23f, 1.28f, -22}, {0.50f, 1.34f, 0}, {0.77f, 1.28f, 22}};
}  // namespace

GameOver* GameOver::create(PlayLayer* level) {
    // The level is known before init, which records its outcome.
    auto* over = new GameOver();
    over->play_ = level;
    if (!over->init()) {
        over->release();
        return nullptr;
    }
    over->autorelease();
    return over;
}

namespace {
// Stars from the star bar, as the play screen counts them: three from 75 %, two from 50 %, else one.
int starsFor(const PlayLayer* play) { return play->starsEarned(); }
}  // namespace

GameOver::~GameOver() { DataManager::getInstance()->saveData(); }

bool GameOver::init() {
    if (!ov::Layer::init()) return false;
    recordOutcome();
    buildLayout();
    router().clickGameOver();
    return true;
}

void GameOver::recordOutcome() {
    // The result counts as a pop-up over the level, and the level music stops.
    SoundManager::stopBackgroundMusic();
    PopManager::tippingCnt += 1;
    // The level is over: the back key no longer opens the pause menu over the result.
    if (play_) play_->isBackKeyEnabled = false;

    if (const std::optional<CalendarDate> day = levels::dailyInPlay()) {
        recordDaily(*day);
        return;
    }
    // The best score is kept whether the level was won or lost.
    DataManager* data = DataManager::getInstance();
    level = data->getCurrentLevel();
    score = play_ ? play_->getScore() : 0;
    won = play_ && play_->gameState == GS_WON;
    doubled = play_ && play_->isDoubleCoins;
    // A level opened from a code is not one of the packaged levels: it keeps no best score, stars, unlock or coins
    // of the level it stands in for. The result shows its score and stars all the same.
    if (PastedLevel::isActive()) {
        bestBefore = bestAfter = score;
        if (won) starCount = starsFor(play_);
        return;
    }
    bestBefore = data->getScoreByLevel(level);
    bestAfter = score > bestBefore ? score : bestBefore;
    if (score > bestBefore) data->setScoreByLevel(level, score);
    if (!won) return;  // a failed level changes nothing else

    // A win moves the current level on (back to the first after the last) and raises the best level.
    const int next = level + 1;
    data->setCurrentLevel(next < DataManager::LEVEL_COUNT ? next : 0);
    if (data->getBestLevel() < next) data->setBestLevel(next);
    starCount = starsFor(play_);
    // A level keeps the most stars it was ever won with.
    const int old = data->getStarByLevel(level);
    if (old < starCount) data->setStarByLevel(level, starCount);
    // A first clear (no star stored before) pays five times the rate of later clears. The floor of 1 comes
    // before the doubling, so a bought "Double" always doubles (a small score pays 2, not 1).
    int reward = old < 1 ? score / 500 : score / 2500;
    if (reward < 1) reward = 1;
    rewardDoubled = doubled;
    if (rewardDoubled) reward *= 2;
    rewardCoins = reward;
    data->addCoins(rewardCoins);
}

void GameOver::recordDaily(const CalendarDate& day) {
    // A daily puzzle changes no level's progress and pays no coins: the date's scored attempt has kept its result
    // in the daily record (PlayLayer::showGameOver), and a practice attempt only shows its own.
    daily = day;
    level = DataManager::getInstance()->getCurrentLevel();
    score = play_ ? play_->getScore() : 0;
    won = play_ && play_->gameState == GS_WON;
    if (won) starCount = starsFor(play_);
    const std::optional<DailyResult> scored = DailyRecord::resultFor(day);
    bestBefore = bestAfter = scored ? scored->score : score;
}

std::string GameOver::shareText() const {
    if (!daily) return "";
    const std::optional<DailyResult> scored = DailyRecord::resultFor(*daily);
    return scored && scored->state != DailyResult::State::Started ? DailyRecord::shareText(*scored) : "";
}

ov::BitmapLabel* GameOver::addScoreRow(int row, const char* heading, int value) {
    // The rows are part of the panel: they come down with it and read their values as it lands.
    const ov::Size p = panel->getContentSize();
    const float y = (0.42f + 0.19f * static_cast<float>(row)) * p.height;
    const float x = 0.55f * p.width;
    ov::BitmapLabel* head = ov::BitmapLabel::create(heading, "ui_font.fnt");
    head->setAnchorPoint({1.0f, 0.5f});
    head->setPosition(x, y);
    panel->addChild(head);

    ov::BitmapLabel* valueLabel = ov::BitmapLabel::create(format("%d", value), "ui_font.fnt");
    valueLabel->setName(format("value_%d", row));
    valueLabel->setAnchorPoint({0.0f, 0.5f});
    valueLabel->setPosition(x, y);
    panel->addChild(valueLabel);
    if (row != 2) return valueLabel;

    const float vw = valueLabel->getContentSize().width;
    ArtSprite* coin = ArtSprite::createWithSpriteFrameName("gold_ico.png");
    coin->setName("reward_coin");
    coin->setScale(0.6f);
    const float iw = coin->getContentSize().width;
    coin->setPosition(x + vw + iw / 2, y);
    panel->addChild(coin);
    // Only a reward that "Double" doubled says so; a failed level's nothing is never doubled.
    if (rewardDoubled) addNote("doubled", "(doubled)", valueLabel)->setPositionX(x + vw + iw);
    return valueLabel;
}

ov::BitmapLabel* GameOver::addNote(const char* name, const char* text, ov::Node* beside) {
    ov::BitmapLabel* note = ov::BitmapLabel::create(text, "ui_font.fnt");
    note->setName(name);
    note->setScale(0.6f);
    note->setAnchorPoint({0.0f, 0.5f});
    note->setPosition(beside->getPositionX() + beside->getContentSize().width, beside->getPositionY());
    panel->addChild(note);
    return note;
}

void GameOver::showBest(int value) {
    if (!bestLabel) return;
    bestLabel->setString(format("%d", value));
    ov::Node* mark = panel->getChildByName("new_best");
    if (!mark) return;
    // Beside the value; a long one leaves no room inside the panel, and the mark goes under it instead.
    const ov::Size p = panel->getContentSize();
    const float x = bestLabel->getPositionX(), y = bestLabel->getPositionY();
    const float besideX = x + bestLabel->getContentSize().width + 12;
    const bool fits = besideX + mark->getContentSize().width * mark->getScaleX() <= 0.93f * p.width;
    mark->setPosition(fits ? besideX : x, fits ? y : y - 0.08f * p.height);
}

void GameOver::countUpStep(float dt) {
    countUpTime += dt;
    if (countUpTime >= kCountUpSeconds) {
        finishCountUp();
        return;
    }
    const double part = static_cast<double>(countUpTime / kCountUpSeconds);
    showBest(bestBefore + static_cast<int>(static_cast<double>(bestAfter - bestBefore) * part));
}

void GameOver::finishCountUp() {
    if (countedUp) return;
    countedUp = true;
    unschedule("countUp");
    showBest(bestAfter);
    if (ov::Node* mark = panel ? panel->getChildByName("new_best") : nullptr) mark->setVisible(true);
}

void GameOver::buildLayout() {
    const ov::Size visible = ov::Director::instance().getVisibleSize();
    const float H = visible.height;
    if (won)
        SoundManager::playGameSuccess();
    else
        SoundManager::playFailed();

    // The dimmer takes every touch, so nothing under the panel receives input.
    ov::ColorLayer* dim = ov::ColorLayer::create({0, 0, 0, 100});
    addChild(dim, 0);
    auto* swallow = ov::TouchListener::create();
    swallow->setSwallowTouches(true);
    // A tap anywhere but on a button finishes the count-up.
    swallow->onTouchBegan = [this](ov::Touch*, ov::Event*) {
        finishCountUp();
        return true;
    };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(swallow, dim);

    panel = ArtSprite::createWithSpriteFrameName("win_bg.png");
    panel->setName("result_panel");
    panel->setPosition(360, 1.5f * H);
    addChild(panel, 2);
    const ov::Size p = panel->getContentSize();
    const float w = p.width, h = p.height;

    ArtSprite* ribbon = ArtSprite::createWithSpriteFrameName("red_title.png");
    ribbon->setPosition(0.5f * w, h);
    panel->addChild(ribbon);
    ArtSprite* title = ArtSprite::createWithSpriteFrameName(won ? "Win.png" : "Fail.png");
    title->setName("result_title");
    title->setScale(1.3f);
    title->setPosition(ribbon->getContentSize().width / 2, ribbon->getContentSize().height / 2);
    ribbon->addChild(title);

    // Each star not earned leaves its place as an empty slot: the star's own art, dark and dim.
    for (int i = starCount; i < 3; ++i) {
        ArtSprite* slot = ArtSprite::createWithSpriteFrameName("star.png");
        slot->setName(format("star_slot_%d", i));
        slot->setPosition(kStars[i].x * w, kStars[i].y * h);
        slot->setRotation(kStars[i].rotation);
        slot->setColor({60, 50, 80});
        slot->setOpacity(170);
        panel->addChild(slot);
    }
    if (won) {
        light = ArtSprite::createWithSpriteFrameName("winLight.png");
        light->setName("result_light");
        light->setPosition(360, 0.5f * H + 160);
        addChild(light, 1);
        ArtSprite* spin = light;
        auto* turn = ov::CallFunc::create(
            [spin] { spin->runAction(ov::RepeatForever::create(ov::RotateBy::create(0.1f, 10))); });
        light->runAction(
            ov::Sequence::create(ov::Hide::create(), ov::DelayTime::create(0.8f), ov::Show::create(), turn));
        for (int i = 0; i < starCount && i < 3; ++i) {
            ArtSprite* star = ArtSprite::createWithSpriteFrameName("star.png");
            star->setName(format("star_%d", i));
            star->setPosition(kStars[i].x * w, kStars[i].y * h);
            star->setRotation(kStars[i].rotation);
            star->setVisible(false);
            star->setOpacity(0);  // the reveal fades it in
            panel->addChild(star);
        }
    }

    // The best score stands at the old best until the panel lands, then counts up to the new one and earns its
    // mark; without a new best it shows the best as it stays.
    bestLabel = addScoreRow(0, "Best Score: ", bestBefore);
    if (isNewBest()) {
        ov::BitmapLabel* mark = addNote("new_best", "New best!", bestLabel);
        mark->setColor({255, 230, 90});
        mark->setVisible(false);
        showBest(bestBefore);
    } else {
        countedUp = true;
    }
    addScoreRow(1, "Score: ", score);
    if (!daily) addScoreRow(2, "Reward: ", rewardCoins);

    // Every button clicks, empties the board and then leaves the screen its own way.
    replayButton = ov::Button::create("replay.png");
    replayButton->setName("result_replay");
    replayButton->setScale(0.9f);
    // A level opened from a code has no next one: its result offers to play it again or to leave.
    // Nor has a daily puzzle: its scored result is shared instead.
    const bool hasNext = won && !PastedLevel::isActive() && !daily;
    const std::string shared = shareText();
    replayButton->setPosition(hasNext || !shared.empty() ? 0.25f * w : 0.5f * w, 0.22f * h);
    replayButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
        if (e != ov::ButtonEvent::Ended || !leave()) return;
        DataManager::getInstance()->setCurrentLevel(level);
        router().toPlayScene(
            [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
    });
    panel->addChild(replayButton);
    if (daily) {
        // The scored result, to copy for a friend (the host's share sheet where it has one).
        if (const std::string& text = shared; !text.empty()) {
            ov::Button* share = ov::Button::create("baseButton.png");
            share->setName("result_share");
            share->setPosition(0.75f * w, 0.22f * h);
            TouchTarget::grow(share);
            ov::BitmapLabel* label = ov::BitmapLabel::create("Share", "ui_font.fnt", ov::TextAlign::Center);
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition(0.5f * share->getContentSize().width, 0.5f * share->getContentSize().height);
            share->addChild(label);
            share->addTouchEventListener([text](ov::Button*, ov::ButtonEvent e) {
                if (e != ov::ButtonEvent::Ended) return;
                ov::Clipboard::instance().setText(text);
                SoundManager::playClick();
            });
            panel->addChild(share);
        }
    } else if (hasNext) {
        nextButton = ov::Button::create("next.png");
        nextButton->setName("result_next");
        nextButton->setScale(0.9f);
        nextButton->setPosition(0.75f * w, 0.22f * h);
        nextButton->addTouchEventListener([this](ov::Button*, ov::ButtonEvent e) {
            if (e != ov::ButtonEvent::Ended || !leave()) return;
            router().toPlayScene(
                [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
        });
        panel->addChild(nextButton);
    }
    closeButton = ov::Button::create("close.png");
    closeButton->setName("result_close");
    const ov::Size c = closeButton->getContentSize();
    closeButton->setPosition(w - c.width / 2, h - c.height / 2);
    auto toMap = [this] {
        if (!leave()) return;
        PastedLevel::end();  // the map is the packaged levels'
        ov::Director::instance().replaceScene(ov::TransitionSlideInLeft::create(0.2f, LevelSelectScene::createScene()));
    };
    closeButton->addTouchEventListener([toMap](ov::Button*, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) toMap();
    });
    panel->addChild(closeButton);
    // The back key leaves for the map, as the close button does; Return goes on to the next level after a win.
    DialogKeys::closeOnBack(this, toMap, "result_next");
    // Any key finishes the count-up too; the panel's listener hears it before the dialog's keys take it.
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyPressed = [this](ov::KeyCode, ov::Event*) { finishCountUp(); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, panel);

    panel->runAction(ov::Sequence::create(ov::MoveTo::create(0.8f, {360, 0.5f * H}), ov::CallFunc::create([this] {
                                              if (!countedUp) {
                                                  countUpTime = 0;
                                                  schedule([this](float dt) { countUpStep(dt); }, "countUp", 0);
                                              }
                                              if (starCount > 0)
                                                  scheduleOnce([this](float) { playWinStars(0); }, 0.1f,
                                                               "playWinStars");
                                          })));
}

bool GameOver::leave() {
    if (leaving) return false;
    leaving = true;
    SoundManager::playClick();
    if (play_ && play_->bar) {
        play_->bar->removeAllChildren(true);
        // The board table points at the bubbles just removed: nothing may reach them until the scene changes.
        for (auto& row : play_->board)
            for (Bubble*& cell : row) cell = nullptr;
        play_->shootingBubble = nullptr;
        play_->pathDots.clear();
    }
    return true;
}

void GameOver::playWinStars(int index) {
    if (index < 0 || index >= starCount || !panel) return;
    ov::Node* star = panel->getChildByName(format("star_%d", index));
    if (!star) return;
    star->setVisible(true);
    SoundManager::playStar(index);
    const ov::Vec2 at = star->getPosition();
    star->runAction(ov::Sequence::create(
        ov::DelayTime::create(0.15f),
        ov::Spawn::create(ov::Sequence::create(ov::ScaleBy::create(0.1f, 5), ov::ScaleBy::create(0.3f, 0.2f),
                                               ov::CallFunc::create([this, at] { playShake(at); }),
                                               ov::CallFunc::create([this, index] { playWinStars(index + 1); })),
                          ov::JumpBy::create(0.4f, {0, 0}, 100, 1), ov::FadeIn::create(0.4f))));
}

void GameOver::playShake(const ov::Vec2& point) {
    if (!panel) return;
    if (Shake* shake = Shake::create(0.2f, 20)) panel->runAction(shake);
    if (ov::ParticleSystem* burst = createBurst("winStar.plist")) {
        burst->setPosition(point);
        panel->addChild(burst, 10);
    }
}
