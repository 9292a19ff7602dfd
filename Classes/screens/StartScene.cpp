// SPDX-License-Identifier: MIT
#include "screens/StartScene.h"

#include "base/GameWide.h"
#include "base/Router.h"
#include "persistence/DataManager.h"
#include "persistence/GameClock.h"
#include "presentation/BoardArt.h"
#include "presentation/DialogKeys.h"
#include "presentation/FocusRing.h"
#include "presentation/SoundManager.h"
#include "presentation/TouchTarget.h"
#include "screens/PopManager.h"

#include "actions/Action.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"

#include <algorithm>
#include <cstdio>

// Puts the title screen up as one layer in a new scene and passes what the player picks on to the
// router and the pop-ups. init lays out the picture, the gift counter and the input listeners; a
// tenth of a second later secondStage adds the buttons and the daily gift. updateDownCount moves
// that gift between two states, counting down or due, and rewardReady, giftSprite and
// countdownLabel carry the state to the touch and focus code. A claim runs from getDailyReward
// through the pop-up's confirmation and back into updateDownCount. When the layer cannot be built,
// the scene is returned without it.
ov::Scene* StartScene::createScene() {
    ov::Scene* scene = ov::Scene::create();
    if (StartScene* layer = ov::createAuto<StartScene>()) scene->addChild(layer);
    return scene;
}

// The check looks at the direct children of the running scene, because createScene adds the layer
// right under it. A transition is itself the running scene while it plays, so it is ruled out
// first, along with any open dialog.
bool StartScene::isInFront() {
    ov::Scene* scene = ov::Director::instance().getRunningScene();
    if (!scene || dynamic_cast<ov::TransitionScene*>(scene) || DialogKeys::openCount() > 0) return false;
    for (ov::Node* child : scene->getChildren())
        if (dynamic_cast<StartScene*>(child)) return true;
    return false;
}

StartScene::~StartScene() {
    // Leaving the title writes the store out, so a claim time set here is saved with it.
    DataManager::getInstance()->saveData();
    optionButtons.clear();
}

namespace {

// A button of one sprite frame that acts on release only.
ov::Button* frameButton(const std::string& frame, const char* name, std::function<void(ov::Button*)> onRelease) {
    // The handler is given the button itself, so a switch such as toggleSoundSwitch can change the
    // picture on the button that was released.
    ov::Button* button = ov::Button::create(frame);
    button->setName(name);
    TouchTarget::grow(button);
    button->addTouchEventListener([onRelease = std::move(onRelease)](ov::Button* b, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) onRelease(b);
    });
    return button;
}

// Both scales are absolute targets, so the loop can repeat without drifting: pulse(1.1, 1.1, 1.1,
// 1.0) swells to 1.1 and returns to 1.0 every 2.2 seconds.
ov::RepeatForever* pulse(float t1, float s1, float t2, float s2) {
    return ov::RepeatForever::create(ov::Sequence::create(ov::ScaleTo::create(t1, s1), ov::ScaleTo::create(t2, s2)));
}

}  // namespace

bool StartScene::init() {
    if (!ov::Layer::init()) return false;
    const ov::Size vs = ov::Director::instance().getVisibleSize();
    const float W = vs.width, H = vs.height;

    SoundManager::playBackGroundMusicNormal();

    // The picture (720 x 1560) covers the tallest screens scaled up; on screens shorter than 9:15 it keeps the
    // name at its distance from the top, clear of the gift, and gives up some of its bottom instead.
    ov::Sprite* background = ArtSprite::createWithFile("bg/start_bg.jpg");
    // The height is tested before the division, so a picture without a size keeps its scale. At H
    // = 1716 the 1560 high picture is scaled by 1.1.
    const float artHeight = background->getContentSize().height;
    if (artHeight > 0 && H > artHeight) background->setScale(H / artHeight);
    // The two cases meet at H = 1200, where both give 600, so there is no jump between screen
    // sizes. At H = 1100 the centre is 500 instead of 550, which pushes the picture down and keeps
    // its top 180 units above the screen's edge.
    background->setPosition(W / 2, H < 1200 ? H - 600 : H / 2);
    addChild(background);

    // The gift counter only shows the host's count; a release on it does nothing.
    ov::Button* gift = ov::Button::create("gift.png", "", "", ov::ImageSource::File);
    gift->setName("gift_btn");
    // It has no action of its own, and enabled it would swallow the touches of the daily gift it overlaps.
    gift->setEnabled(false);
    const ov::Size gs = gift->getContentSize();
    gift->setPosition(W - gs.width, H - gs.height);
    addChild(gift);
    ov::Sprite* bubble = ov::Sprite::create("giftDlg.png");
    bubble->setName("giftDlg");
    bubble->setScale(1.2f);
    bubble->setPosition(0.82f * gs.width, 1.08f * gs.height);
    gift->addChild(bubble);

    // The buttons come a tenth of a second later.
    scheduleOnce([this](float) { secondStage(); }, 0.1f, "secondStage");

    // This finds the gift and its bubble by name, so both must already be in the tree.
    initGiftAd();

    // Touches and the back key.
    auto* touch = ov::TouchListener::create();
    touch->onTouchBegan = [this](ov::Touch* t, ov::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](ov::Touch* t, ov::Event* e) { onTouchEnded(t, e); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, this);
    auto* keys = ov::KeyboardListener::create();
    keys->onKeyReleased = [this](ov::KeyCode code, ov::Event* e) { onKeyReleased(code, e); };
    // Both key handlers use focus without a check; it is created a few lines below, before init
    // returns and keys can arrive.
    keys->onKeyPressed = [this](ov::KeyCode code, ov::Event*) { focus->keyPressed(code); };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(keys, this);
    focus = std::make_unique<FocusRing>([this] { return focusTargets(); }, "play");

    router().showBanner();
    return true;
}

// Call this just after updateDownCount has returned 0. That call has already drawn the current
// time, so the loop waits a second before its first refresh.
void StartScene::startCountdown() {
    auto* tick = ov::RepeatForever::create(
        ov::Sequence::create(ov::DelayTime::create(1.0f), ov::CallFunc::create([this] { updateDownCount(); })));
    // updateDownCount stops the loop through this tag once the gift is due.
    tick->setTag(kCountdownTag);
    runAction(tick);
}

// Runs once, from the timer set in init. Until then playButton, settingsButton and giftSprite are
// null and optionButtons is empty.
void StartScene::secondStage() {
    const ov::Size vs = ov::Director::instance().getVisibleSize();
    const float W = vs.width, H = vs.height;
    DataManager* data = DataManager::getInstance();

    // The daily gift's countdown runs while its wait lasts.
    if (updateDownCount() == 0) startCountdown();

    // The play button grows in, then pulses.
    playButton = frameButton("play.png", "play", [](ov::Button*) {
        SoundManager::playClick();
        router().clickGameBegin();
        router().toLevelSelectScene(
            [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionSlideInLeft::create(0.2f, s)); });
    });
    playButton->setScale(0.1f);
    // Measured from the top of the band kept for the banner, so the button moves up with a taller
    // banner.
    playButton->setPosition(W / 2, gameWide().adHeight + 360);
    addChild(playButton);
    // The callback runs as an action of this same button, so it captures the pointer directly
    // rather than going through the layer.
    ov::Button* play = playButton;
    playButton->runAction(ov::Sequence::create(ov::ScaleTo::create(1.5f, 1.0f), ov::CallFunc::create([play] {
                                                   play->runAction(pulse(1.1f, 1.1f, 1.1f, 1.0f));
                                               })));

    // The settings button, with the sound, music and help buttons folded beneath it.
    settingsButton = frameButton("baseButton.png", "settings", [this](ov::Button*) { toggleOptions(); });
    settingsButton->setScale(0.15f);
    settingsButton->setPosition(50, H - 60);
    // Above the folded option buttons, which wait beneath it: a second press while they move stays its own
    // (and is ignored) instead of reaching the help button.
    addChild(settingsButton, 1);
    // It settles at a little under its picture's size, no smaller than the smallest touch target.
    const float settled = std::max(0.8f, TouchTarget::MIN_SIDE / settingsButton->getContentSize().height);
    settingsButton->runAction(ov::ScaleTo::create(1.5f, settled));

    // The first picture comes from the stored switch; after that the toggle functions change it
    // together with the setting.
    ov::Button* sound =
        frameButton(data->getSound() ? "sound_on.png" : "sound_off.png", "sound", &PopManager::toggleSoundSwitch);
    ov::Button* music =
        frameButton(data->getMusic() ? "music_on.png" : "music_off.png", "music", &PopManager::toggleMusicSwitch);
    ov::Button* help = frameButton("btn_help.png", "helpButton", [this](ov::Button*) {
        SoundManager::playClick();
        PopManager::showHelp(this);
    });
    // The order here sets the places in the opened row: toggleOptions puts sound nearest the
    // settings button, then music, then help.
    for (ov::Button* b : {sound, music, help}) {
        b->setPosition(50, H - 60);
        b->setVisible(false);
        addChild(b);
        optionButtons.emplace_back(b);
    }
}

void StartScene::toggleOptions() {
    // Each moving button adds one to optionsMoving and takes it off when its move ends. A press
    // before all are done is dropped without a click, so a button never gets two opposing moves at
    // once.
    if (optionsMoving != 0) return;
    SoundManager::playClick();
    optionsOpen = !optionsOpen;
    const float H = ov::Director::instance().getVisibleSize().height;
    // Opening sends the buttons to x = 200, 300 and 400. Closing brings them back to x = 50 and
    // hides them only after the move, so the slide stays visible.
    for (size_t i = 0; i < optionButtons.size(); ++i) {
        ov::Button* b = optionButtons[i].get();
        optionsMoving += 1;
        if (optionsOpen) {
            b->setVisible(true);
            b->runAction(ov::Sequence::create(ov::MoveTo::create(0.1f, {200 + 100.0f * static_cast<float>(i), H - 60}),
                                              ov::CallFunc::create([this] { optionsMoving -= 1; })));
        } else {
            b->runAction(ov::Sequence::create(ov::MoveTo::create(0.1f, {50, H - 60}), ov::Hide::create(),
                                              ov::CallFunc::create([this] { optionsMoving -= 1; })));
        }
    }
}

void StartScene::initGiftAd() {
    ov::Node* gift = getChildByName("gift_btn");
    ov::Node* bubble = gift ? gift->getChildByName("giftDlg") : nullptr;
    if (!bubble) return;
    giftCountLabel = ov::TextLabel::createWithSystemFont(giftCountText, 28);
    giftCountLabel->setName("giftCount");
    const ov::Size bs = bubble->getContentSize();
    giftCountLabel->setPosition(0.5f * bs.width, 0.6f * bs.height);
    bubble->addChild(giftCountLabel);
    // A negative count means the host has no gift counter, and the whole gift is hidden. The check
    // repeats every second, so the gift appears once the host reports 0 or more. Sixteen
    // characters hold any 32-bit int with its sign.
    auto refresh = [this, gift](float) {
        const int n = router().getGiftNum();
        char text[16];
        std::snprintf(text, sizeof text, "%d", n);
        giftCountText = text;
        gift->setVisible(n >= 0);
        giftCountLabel->setString(giftCountText);
    };
    // The first call is made by hand, so the label has its number before the first timer tick.
    refresh(0);
    schedule(refresh, "adSchedule", 1.0f);
}

// Works out the gift's state from the stored claim time and builds the matching sprite. While
// waiting, repeated calls only change the text. Once due, it ends the refresh and swaps in the big
// gift; a caller that gets 0 with no refresh running has to start one.
int StartScene::updateDownCount() {
    const float H = ov::Director::instance().getVisibleSize().height;
    DataManager* data = DataManager::getInstance();
    const int64_t now = GameClock::now();
    // A claim stored in the future (the device clock was set back) counts from now: the countdown starts at
    // 10:00:00 and runs down, instead of standing still until the clock catches up.
    if (data->getLastGetCoinsTime() > now) data->setLastGetCoinsTime(now);
    // A claim made 32275 seconds ago leaves 36000 - 32275 = 3725, shown as 01:02:05. At exactly 0
    // the gift is due. With future claims moved to now above, the rest is at most 36000, so the
    // casts to int lose nothing.
    const int64_t s = data->getLastGetCoinsTime() + kGiftInterval - now;
    if (s > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s % 3600 / 60),
                      static_cast<int>(s % 60));
        // An existing label means the small gift is already up, so the sprite and label are built
        // once per countdown.
        if (countdownLabel) {
            countdownLabel->setString(text);
            return 0;
        }
        giftSprite = ArtSprite::createWithSpriteFrameName("goldgift_s.png");
        giftSprite->setName("giftSmall");
        giftSprite->setScale(0.8f);
        giftSprite->setPosition(640, H - 70);
        addChild(giftSprite);
        countdownLabel = ov::BitmapLabel::create(text, "ui_font.fnt", ov::TextAlign::Center);
        countdownLabel->setName("countdown");
        countdownLabel->setAnchorPoint({0.5f, 0.5f});
        countdownLabel->setScale(0.6f);
        countdownLabel->setPosition(65, 0);
        giftSprite->addChild(countdownLabel);
        return 0;
    }
    // The refresh has to end here: another pass through this branch would throw the big gift away
    // and build it again every second.
    stopActionByTag(kCountdownTag);
    if (giftSprite) giftSprite->removeFromParent(true);
    giftSprite = nullptr;
    // The label was a child of the removed sprite. Clearing the pointer makes the next countdown
    // build a new one instead of writing to the old.
    countdownLabel = nullptr;
    giftSprite = ArtSprite::createWithSpriteFrameName("goldgift.png");
    giftSprite->setName("giftBig");
    giftSprite->setScale(0.8f);
    giftSprite->setPosition(640, H - 70);
    addChild(giftSprite);
    // The gift already stands at 0.8, so the first 1.5 seconds show no change; after that it
    // swings between 0.8 and 1.0.
    giftSprite->runAction(pulse(1.5f, 0.8f, 1.5f, 1.0f));
    struct Sparkle {
        ov::Vec2 at;
        float t1, s1, t2, s2;
    };
    // Places are in the gift's own coordinates, so the stars move and scale with it. Their cycles
    // last 1.6, 1.4 and 1.5 seconds, which keeps them from twinkling in step.
    static const Sparkle sparkles[] = {
        {{113, 113}, 0.8f, 0.3f, 0.8f, 1.4f}, {{60, 136}, 0.7f, 0.3f, 0.7f, 1.6f}, {{-2, 60}, 0.8f, 0.3f, 0.7f, 1.3f}};
    for (const Sparkle& k : sparkles) {
        ov::Sprite* star = ArtSprite::createWithFile("starsLz.png");
        star->setPosition(k.at);
        giftSprite->addChild(star);
        star->runAction(pulse(k.t1, k.s1, k.t2, k.s2));
    }
    rewardReady = true;
    return 1;
}

void StartScene::getDailyReward() {
    // Cleared before the pop-up opens, so neither a touch nor the focus can start a second claim;
    // updateDownCount sets it again when the next gift is due.
    rewardReady = false;
    SoundManager::playClick();
    PopManager::showDailyRewardConform(this, [this] {
        // The star trail starts at the gift, so its position is read before the sprite is removed
        // below.
        PopManager::showRewardCoins(this, giftSprite ? giftSprite->getPosition() : ov::Vec2{640, 0},
                                    PopManager::kDailyCoins);
        // The new time must be stored before updateDownCount runs, or the gift would still count
        // as due. With it stored, the countdown starts from 10:00:00.
        DataManager::getInstance()->setLastGetCoinsTime(GameClock::now());
        if (giftSprite) giftSprite->removeFromParent(true);
        giftSprite = nullptr;
        if (updateDownCount() == 0) startCountdown();
    });
}

bool StartScene::onTouchBegan(ov::Touch* touch, ov::Event* event) {
    (void)touch;
    (void)event;
    return true;
}

void StartScene::onTouchEnded(ov::Touch* touch, ov::Event* event) {
    (void)event;
    if (!rewardReady || !giftSprite) return;
    // The bounding box is in the coordinates of the gift's parent, which is this layer, so the
    // touch is converted to the same space. The box follows the pulse, so the area that takes the
    // touch grows and shrinks with the picture.
    if (giftSprite->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) getDailyReward();
}

void StartScene::onKeyReleased(ov::KeyCode code, ov::Event* event) {
    (void)event;
    // The focus gets the key first, and a key it has used goes no further.
    if (focus->keyReleased(code)) return;
    if (!DialogKeys::isBack(code)) return;
    // The desktop asks first; a phone's back key leaves at once, as its other apps do.
    if (gameWide().askBeforeQuit) {
        askToQuit();
    } else {
        router().exitGame();
    }
}

std::vector<FocusRing::Target> StartScene::focusTargets() {
    std::vector<FocusRing::Target> targets;
    // The same two conditions as in onTouchEnded, so keys and touches can claim at the same times.
    if (rewardReady && giftSprite) targets.push_back({giftSprite, [this] { getDailyReward(); }});
    for (FocusRing::Target& t : FocusRing::buttonsUnder(this)) targets.push_back(std::move(t));
    return targets;
}

void StartScene::askToQuit() {
    // A repeated request while the question is open is ignored, so overlays do not pile up.
    if (getChildByName("quitOverlay")) return;
    const ov::Size vs = ov::Director::instance().getVisibleSize();
    ov::ColorLayer* overlay = ov::ColorLayer::create(ov::Color4B{0, 0, 0, 170});
    overlay->setName("quitOverlay");
    auto* touches = ov::TouchListener::create();
    // Accepting and swallowing each touch keeps it from the title's buttons beneath; the order of
    // 10 also puts the overlay above the settings button at 1.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](ov::Touch*, ov::Event*) { return true; };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touches, overlay);
    addChild(overlay, 10);
    ov::TextLabel* question = ov::TextLabel::createWithSystemFont("Quit Orbveil?", 44);
    question->setPosition(vs.width / 2, vs.height / 2 + 90);
    overlay->addChild(question);
    // Shared by the Stay button and the back key, so both close the question the same way.
    auto stay = [overlay] { overlay->removeFromParent(true); };
    const struct {
        const char* name;
        const char* title;
        float x;
    } choices[] = {{"quit_yes", "Quit", vs.width / 2 - 130}, {"quit_no", "Stay", vs.width / 2 + 130}};
    for (const auto& c : choices) {
        ov::Button* b = ov::Button::create();
        b->setName(c.name);
        b->setContentSize({220, 96});
        b->setTitleText(c.title);
        b->setTitleFontSize(40);
        b->setPosition(c.x, vs.height / 2 - 40);
        // Comparing the pointers is enough, since c refers to an entry of this same array. The
        // result is copied into the handler, which outlives the loop.
        const bool quit = c.name == choices[0].name;
        b->addTouchEventListener([quit, stay](ov::Button*, ov::ButtonEvent e) {
            if (e != ov::ButtonEvent::Ended) return;
            SoundManager::playClick();
            if (quit) {
                router().exitGame();
            } else {
                stay();
            }
        });
        overlay->addChild(b);
    }
    // Return quits (the focus starts on Quit), Escape stays.
    DialogKeys::closeOnBack(overlay, stay);
}
