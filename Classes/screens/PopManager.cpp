// SPDX-License-Identifier: MIT
#include "screens/PopManager.h"
#include "base/GameWide.h"

#include "base/Router.h"
#include "economy/MyCoins.h"
#include "persistence/DataManager.h"
#include "play/BubbleManager.h"
#include "play/Cannon.h"
#include "play/LevelTips.h"
#include "play/PlayLayer.h"
#include "presentation/BoardArt.h"
#include "presentation/DialogKeys.h"
#include "presentation/EffectManager.h"
#include "presentation/ReduceMotion.h"
#include "presentation/SoundManager.h"
#include "presentation/TextWrap.h"
#include "presentation/TouchTarget.h"
#include "screens/LevelSelectScene.h"

#include "actions/Action.h"
#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "scene/Director.h"
#include "scene/Transition.h"
#include "ui/Button.h"
#include "ui/ColorLayer.h"
#include "ui/NineSliceImage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

int& PopManager::tippingCnt = gameWide().openPopUps;
std::string& PopManager::desktopControls = gameWide().desktopControls;

// ---- Building blocks shared by every pop-up ------------------------------------------------------------------

namespace {

constexpr const char* kFont = "ui_font.fnt";

ov::Size visible() { return ov::Director::instance().getVisibleSize(); }

// An overlay that swallows every touch and key, so nothing beneath the pop-up reacts while it is open.
ov::ColorLayer* makeOverlay(const char* name, uint8_t alpha) {
    ov::ColorLayer* overlay = ov::ColorLayer::create(ov::Color4B{0, 0, 0, alpha});
    overlay->setName(name);
    auto* listener = ov::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](ov::Touch*, ov::Event*) { return true; };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, overlay);
    DialogKeys::closeOnBack(overlay, nullptr);
    return overlay;
}

// The dialog panel of "popup_bg1.png" with the title ribbon centred on `ribbonAt`, carrying `caption`.
ov::NineSliceImage* makePanel(const std::string& picture, const ov::Rect& insets, ov::Size size, ov::Vec2 ribbonAt,
                              const std::string& caption, float captionScale, float captionHeight,
                              float captionLift = 0) {
    ov::NineSliceImage* panel = ov::NineSliceImage::create(picture, ov::ImageSource::Frame);
    panel->setName("panel");
    panel->setCapInsets(insets);
    panel->setContentSize(size);
    ov::Sprite* ribbon = ov::Sprite::createWithSpriteFrameName("red_title.png");
    ribbon->setName("ribbon");
    ribbon->setPosition(ribbonAt);
    panel->addChild(ribbon);
    ov::Sprite* title = ArtSprite::createWithSpriteFrameName(caption);
    title->setName("caption");
    const ov::Size rs = ribbon->getContentSize();
    title->setScale(captionScale);
    title->setPosition(rs.width / 2, rs.height * captionHeight + captionLift);
    ribbon->addChild(title);
    return panel;
}

ov::NineSliceImage* makeDialogPanel(ov::Size size, const std::string& caption, float captionScale, float captionHeight,
                                    float captionLift = 0) {
    return makePanel("popup_bg1.png", ov::Rect(150, 150, 48, 4), size, {size.width / 2, size.height}, caption,
                     captionScale, captionHeight, captionLift);
}

// A coin pop-up's full-screen overlay on `screen` and its dialog panel, placed at `start`.
ov::NineSliceImage* openCoinDialog(ov::Node* screen, const char* name, ov::Size size, const std::string& caption,
                                   float captionScale, float captionHeight, float captionLift, ov::Vec2 start,
                                   ov::ColorLayer*& overlay) {
    overlay = makeOverlay(name, 0);
    screen->addChild(overlay);
    ov::NineSliceImage* panel = makeDialogPanel(size, caption, captionScale, captionHeight, captionLift);
    panel->setPosition(start);
    overlay->addChild(panel);
    return panel;
}

// A button of one sprite frame that acts on release only.
ov::Button* makeButton(const std::string& frame, const char* name, ov::Node* parent, ov::Vec2 at,
                       std::function<void(ov::Button*)> onRelease) {
    ov::Button* button = ov::Button::create(frame);
    button->setName(name);
    TouchTarget::grow(button);
    button->setPosition(at);
    button->addTouchEventListener([onRelease = std::move(onRelease)](ov::Button* b, ov::ButtonEvent e) {
        if (e == ov::ButtonEvent::Ended) onRelease(b);
    });
    parent->addChild(button);
    return button;
}

// The close button sits in the panel's top-right corner; the back key does what it does. Return presses the
// button named `preferred` until the arrows pick another.
ov::Button* makeCloseButton(ov::Node* panel, const std::function<void(ov::Button*)>& onRelease,
                            const std::string& preferred = "") {
    ov::Button* close = makeButton("close.png", "close", panel, {0, 0}, onRelease);
    const ov::Size ps = panel->getContentSize();
    const ov::Size cs = close->getContentSize();
    close->setPosition(ps.width - cs.width * close->getScaleX() / 2, ps.height - cs.height * close->getScaleY() / 2);
    const std::function<void()> closeIt = [onRelease, close] { onRelease(close); };
    DialogKeys::closeOnBack(panel, closeIt, preferred);
    return close;
}

ov::BitmapLabel* makeLabel(const std::string& text, float scale, ov::Vec2 at, ov::Node* parent) {
    ov::BitmapLabel* label = ov::BitmapLabel::create(text, kFont, ov::TextAlign::Center);
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

// The panel leaves through two moves, then the overlay (and the whole pop-up with it) goes.
void slideAway(ov::Node* panel, ov::Node* overlay, float t1, ov::Vec2 p1, float t2, ov::Vec2 p2) {
    panel->stopAllActions();
    std::vector<ov::FiniteTimeAction*> steps;
    if (t1 > 0) steps.push_back(ov::MoveTo::create(t1, p1));
    steps.push_back(ov::MoveTo::create(t2, p2));
    steps.push_back(ov::CallFunc::create([overlay] { overlay->removeFromParent(true); }));
    panel->runAction(ov::Sequence::create(steps));
}

// One release closes a pop-up: the first wins, so a second tap during the exit slide cannot count it twice.
using ClosedFlag = std::shared_ptr<bool>;
bool firstClose(const ClosedFlag& closed) {
    if (*closed) return false;
    *closed = true;
    return true;
}

// The coin pop-ups lie over the whole screen of `node`: its scene (the parent of a screen's layer, and the root
// for a node deeper down, such as a prop button on a sliding panel). A node on no screen gets none.
ov::Node* screenOf(ov::Node* node) {
    if (!node || !node->getParent()) return nullptr;
    ov::Node* root = node->getParent();
    while (root->getParent()) root = root->getParent();
    return root;
}

// Pop-ups over the play screen go onto its scene; with no level there is nothing to put them on.
ov::Node* playScene(PlayLayer* play) { return play ? play->getParent() : nullptr; }

}  // namespace

// ---- Pause menu ----------------------------------------------------------------------------------------------

// The pop-ups' buttons hold on to the level: they lie on its scene, which goes with it.

void PopManager::pauseGame(PlayLayer* play) {
    ov::Node* scene = playScene(play);
    if (!scene) return;
    const ov::Size vs = visible();
    const float W = vs.width, H = vs.height;
    play->isBackKeyEnabled = false;
    tippingCnt += 1;

    ov::ColorLayer* overlay = makeOverlay("pauseOverlay", 100);
    scene->addChild(overlay);
    // Four switches down the left side (sound, music, help, reduced motion), the three ways on at the right.
    const ov::Size size{650, 680};
    ov::NineSliceImage* panel = makeDialogPanel(size, "pause2.png", 1.0f, 0.6f);
    panel->setPosition(360, H + 500);
    overlay->addChild(panel);
    const float pw = size.width, ph = size.height;
    ClosedFlag closed = std::make_shared<bool>(false);

    DataManager* data = DataManager::getInstance();
    makeButton(data->getSound() ? "sound_on.png" : "sound_off.png", "sound", panel, {pw / 2 - 180, ph / 2 + 187.5f},
               &PopManager::toggleSoundSwitch);
    makeButton(data->getMusic() ? "music_on.png" : "music_off.png", "music", panel, {pw / 2 - 180, ph / 2 + 62.5f},
               &PopManager::toggleMusicSwitch);
    makeButton("btn_help.png", "help", panel, {pw / 2 - 180, ph / 2 - 62.5f}, [overlay](ov::Button*) {
        SoundManager::playClick();
        showHelp(overlay);
    });
    makeButton(ReduceMotion::isOn() ? "motion_off.png" : "motion_on.png", "motion", panel,
               {pw / 2 - 180, ph / 2 - 187.5f}, &PopManager::toggleMotionSwitch);
    makeButton("menu.png", "menu", panel, {pw / 2 + 65, ph / 2 + 125}, [closed](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        router().toLevelSelectScene(
            [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionSlideInLeft::create(0.2f, s)); });
    });
    makeButton("restart.png", "restart", panel, {pw / 2 + 65, ph / 2}, [closed, play](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        // The old level stays on screen through the fade: hold it still and forget the field it no longer
        // has, so that its per-frame handler never reaches a removed bubble (the back key does not pause it).
        play->pause();
        if (play->bar) {
            play->bar->stopAllActions();
            play->bar->removeAllChildren(true);
        }
        for (auto& row : play->board)
            for (Bubble*& cell : row) cell = nullptr;
        play->shootingBubble = nullptr;
        play->pathDots.clear();
        router().toPlayScene(
            [](ov::Scene* s) { ov::Director::instance().replaceScene(ov::TransitionFade::create(0.5f, s)); });
    });
    auto leave = [closed, play, panel, overlay, W, H](float exitX) {
        if (!firstClose(closed)) return;
        play->isBackKeyEnabled = true;
        SoundManager::playClick();
        slideAway(panel, overlay, 0.2f, {W / 2 - 20, H / 2}, 0.3f, {exitX, H / 2});
        tippingCnt -= 1;
        play->resume();
    };
    makeButton("resume.png", "resume", panel, {pw / 2 + 65, ph / 2 - 125}, [leave, W](ov::Button*) { leave(W + 100); });
    const std::function<void(ov::Button*)> closeMenu = [leave, W](ov::Button*) { leave(W + 500); };
    makeCloseButton(panel, closeMenu, "resume");

    panel->runAction(ov::Sequence::create(ov::EaseInOut::create(ov::MoveTo::create(0.4f, {W / 2, H / 2 - 50}), 2.0f),
                                          ov::MoveTo::create(0.3f, {W / 2, H / 2})));
}

// ---- Tips ----------------------------------------------------------------------------------------------------

void PopManager::showTip(PlayLayer* play, int level) {
    switch (level) {
    case 1: collectionTip(play); break;
    case 2: swapBubbleTip(play); break;
    case 15: yellowStoneTip(play); break;
    case 20: longPressTip(play); break;
    case 44: shieldTip(play); break;
    default: break;
    }
}

namespace {

// The collection and shield tips: a panel sliding in from the left, closed only by its close button.
ov::NineSliceImage* openPanelTip(PlayLayer* play, const char* name, ov::Size size, ov::Vec2 ribbonAt,
                                 const std::string& id) {
    ov::Node* scene = playScene(play);
    if (!scene) return nullptr;
    const float H = visible().height;
    play->isBackKeyEnabled = false;
    play->openTipId = id;
    PopManager::tippingCnt += 1;
    ov::ColorLayer* overlay = makeOverlay(name, 0);
    scene->addChild(overlay);
    ov::NineSliceImage* panel =
        makePanel("popup_bg1.png", ov::Rect(150, 150, 48, 4), size, ribbonAt, "Tip.png", 1.3f, 0.5f);
    panel->setPosition(-360, H / 2);
    overlay->addChild(panel);
    panel->runAction(ov::MoveTo::create(0.5f, {360, H / 2}));
    ClosedFlag closed = std::make_shared<bool>(false);
    makeCloseButton(panel, [closed, play, panel, overlay, H](ov::Button*) {
        if (!firstClose(closed)) return;
        play->isBackKeyEnabled = true;
        play->openTipId.clear();
        SoundManager::playClick();
        slideAway(panel, overlay, 0, {}, 0.4f, {1080, H / 2});
        PopManager::tippingCnt -= 1;
    });
    return panel;
}

// The pointer tips: an invisible overlay whose first touch anywhere dismisses it (and is consumed).
ov::ColorLayer* openPointerTip(PlayLayer* play, const char* name, const std::string& id) {
    ov::Node* scene = playScene(play);
    if (!scene) return nullptr;
    PopManager::tippingCnt += 1;
    play->openTipId = id;
    ov::ColorLayer* overlay = ov::ColorLayer::create(ov::Color4B{0, 0, 0, 0});
    overlay->setName(name);
    auto dismiss = [overlay, play, gone = std::make_shared<bool>(false)] {
        if (*gone) return;
        *gone = true;
        play->openTipId.clear();
        PopManager::tippingCnt -= 1;
        overlay->removeFromParent(true);
    };
    auto* listener = ov::TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [dismiss](ov::Touch*, ov::Event*) {
        dismiss();
        return true;
    };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(listener, overlay);
    DialogKeys::closeOnAnyKey(overlay, dismiss);
    scene->addChild(overlay);
    return overlay;
}

}  // namespace

void PopManager::collectionTip(PlayLayer* play) {
    const ov::Size size{650, 550};
    ov::NineSliceImage* panel = openPanelTip(play, "collectionTip", size, {size.width / 2, size.height}, "goal");
    if (!panel) return;
    const float pw = size.width;
    makeLabel("Level goal", 1.0f, {pw / 2, 400}, panel);
    // The candies are drawn large enough to be told apart on a small phone (their picture is 50 units).
    for (float dx : {-110.0f, 0.0f, 110.0f}) {
        ov::Sprite* candy = ov::Sprite::createWithSpriteFrameName("candy.png");
        candy->setScale(1.8f);
        candy->setPosition(pw / 2 + dx, 280);
        panel->addChild(candy);
    }
    // Two even lines well inside the panel's rim: the words break where they no longer fit.
    TextWrap::setWrapped(makeLabel("", 0.8f, {pw / 2, 160}, panel), "Collect all the candies to complete the level.",
                         370);
}

void PopManager::openTip(PlayLayer* play, const std::string& id) {
    const TipInfo* tip = LevelTips::find(id);
    if (!tip) return;
    const ov::Size size{650, 520};
    ov::NineSliceImage* panel = openPanelTip(play, "kindTip", size, {size.width / 2, size.height}, id);
    if (!panel) return;
    const float pw = size.width;
    makeLabel(tip->name, 1.0f, {pw / 2, 390}, panel)->setName("name");
    ov::Sprite* picture = ArtSprite::createWithSpriteFrameName(tip->picture);
    picture->setName("picture");
    picture->setScale(1.6f);
    picture->setPosition(pw / 2, 270);
    panel->addChild(picture);
    ov::BitmapLabel* text = makeLabel("", 0.7f, {pw / 2, 130}, panel);
    text->setName("text");
    TextWrap::setWrapped(text, tip->text, 440);
}

void PopManager::shieldTip(PlayLayer* play) {
    const ov::Size size{650, 450};
    ov::NineSliceImage* panel = openPanelTip(play, "shieldTip", size, {size.width / 2, 420}, "shield-skull");
    if (!panel) return;
    makeLabel("Use", 1.0f, {140, 230}, panel);
    ov::Sprite* shield = ov::Sprite::createWithSpriteFrameName("shield.png");
    shield->setPosition(210, 230);
    panel->addChild(shield);
    makeLabel("to disable", 1.0f, {350, 230}, panel);
    ov::Sprite* poison = ov::Sprite::createWithSpriteFrameName("poison.png");
    poison->setPosition(475, 230);
    panel->addChild(poison);
}

void PopManager::swapBubbleTip(PlayLayer* play) {
    ov::ColorLayer* overlay = openPointerTip(play, "swapTip", "swap");
    if (!overlay) return;
    ov::Sprite* finger = ArtSprite::createWithSpriteFrameName("tip_swap_bubble.png");
    const ov::Vec2 cannonAt = play->cannon ? play->cannon->getPosition() : ov::Vec2{360, 0};
    finger->setPosition(cannonAt + ov::Vec2{-55, 100});
    overlay->addChild(finger);
    finger->runAction(ov::RepeatForever::create(
        ov::Sequence::create(ov::MoveBy::create(0.8f, {0, 30.5f}), ov::MoveBy::create(0.8f, {0, -30.5f}))));
}

void PopManager::longPressTip(PlayLayer* play) {
    ov::ColorLayer* overlay = openPointerTip(play, "longPressTip", "long-press");
    if (!overlay) return;
    const float H = visible().height;
    ov::Sprite* finger = ArtSprite::createWithSpriteFrameName("tip_finger.png");
    finger->setPosition(610, H / 2 - 100);
    overlay->addChild(finger);
    ov::Sprite* text = ArtSprite::createWithSpriteFrameName("tip_long_press.png");
    text->setPosition(410, H / 2);
    overlay->addChild(text);
    // The pictures go after 2 s; the invisible overlay still waits for the first touch.
    for (ov::Sprite* s : {finger, text})
        s->runAction(ov::Sequence::create(ov::DelayTime::create(2.0f), ov::RemoveSelf::create()));
}

void PopManager::yellowStoneTip(PlayLayer* play) {
    ov::ColorLayer* overlay = openPointerTip(play, "yellowStoneTip", "yellow-stone");
    if (!overlay) return;
    ov::Sprite* pointer = ArtSprite::createWithSpriteFrameName("tip_yellow_stone.png");
    ov::Vec2 at = BubbleManager::getPositionByRowCol(RowCol(play->lowestRow, 2));
    if (play->bar) at = overlay->convertToNodeSpace(play->bar->convertToWorldSpace(at));
    pointer->setPosition(at + ov::Vec2{183, -91.5f});
    overlay->addChild(pointer);
}

// ---- Help sheet ----------------------------------------------------------------------------------------------

std::vector<std::vector<const TipInfo*>> PopManager::helpPages() {
    constexpr size_t kRowsPerPage = 4;
    std::vector<std::vector<const TipInfo*>> pages;
    auto addAll = [&pages](const auto& sections) {
        for (size_t i = 0; i < sections.size(); ++i) {
            if (i % kRowsPerPage == 0) pages.emplace_back();
            pages.back().push_back(&sections[i]);
        }
    };
    addAll(LevelTips::kinds());
    addAll(LevelTips::props());
    return pages;
}

void PopManager::showHelp(ov::Node* layer) {
    if (!layer || !layer->getParent()) return;
    const float H = visible().height;
    ov::ColorLayer* overlay = makeOverlay("helpOverlay", 0);
    layer->getParent()->addChild(overlay);
    const ov::Size size{658, 900};
    ov::NineSliceImage* panel =
        makePanel("help.png", ov::Rect(300, 150, 58, 15), size, {size.width / 2, size.height}, "Help2.png", 1.3f, 0.5f);
    panel->setPosition(-360, H / 2);
    overlay->addChild(panel);
    panel->runAction(
        ov::Sequence::create(ov::MoveTo::create(0.4f, {390, H / 2}), ov::MoveTo::create(0.3f, {360, H / 2})));

    // Every kind of bubble, then every prop, four to a page; the arrows under the rows (or Left and Right) turn
    // the pages, and the kinds and the props never share one.
    const std::vector<std::vector<const TipInfo*>> pages = PopManager::helpPages();
    auto rows = std::make_shared<std::vector<ov::Node*>>();
    auto pageNumber = makeLabel("", 0.6f, {size.width / 2, 140}, panel);
    pageNumber->setName("pageNumber");
    auto shown = std::make_shared<int>(0);
    auto showPage = [pages, panel, rows, pageNumber, shown](int page) {
        const int count = static_cast<int>(pages.size());
        *shown = (page % count + count) % count;
        for (ov::Node* row : *rows) row->removeFromParent(true);
        rows->clear();
        float y = 740;
        for (const TipInfo* row : pages[static_cast<size_t>(*shown)]) {
            ov::Sprite* bg = ov::Sprite::createWithSpriteFrameName("conten_bg1.png");
            bg->setPosition(330, y);
            panel->addChild(bg);
            rows->push_back(bg);
            makeLabel(row->name, 0.8f, {280, 135}, bg);
            ov::Sprite* picture = ArtSprite::createWithSpriteFrameName(row->picture);
            picture->setPosition(60, 60);
            bg->addChild(picture);
            ov::BitmapLabel* text = makeLabel("", 0.6f, {130, 60}, bg);
            TextWrap::setWrapped(text, row->text, 390);
            text->setAnchorPoint({0.0f, 0.5f});
            y -= 150;
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d / %d", *shown + 1, count);
        pageNumber->setString(number);
    };
    showPage(0);
    ov::Button* previous =
        makeButton("arrow.png", "previous", panel, {size.width / 2 - 150, 140}, [showPage, shown](ov::Button*) {
            SoundManager::playClick();
            showPage(*shown - 1);
        });
    previous->setRotation(180);  // the arrow's picture points right
    makeButton("arrow.png", "next", panel, {size.width / 2 + 150, 140}, [showPage, shown](ov::Button*) {
        SoundManager::playClick();
        showPage(*shown + 1);
    });
    if (!PopManager::desktopControls.empty()) {
        // The footer fills the band under the last row, a margin in from the panel's rim on every side: a long
        // line or a third one makes it smaller, never wider.
        constexpr float kMargin = 40, kBandBottom = 14, kBandTop = 62;
        ov::BitmapLabel* footer = makeLabel(PopManager::desktopControls, 1.0f, {size.width / 2, 0}, panel);
        footer->setName("controls");
        const ov::Size natural = footer->getContentSize();
        float scale = 0.5f;
        if (natural.width > 0) scale = std::min(scale, (size.width - 2 * kMargin) / natural.width);
        if (natural.height > 0) scale = std::min(scale, (kBandTop - kBandBottom) / natural.height);
        footer->setScale(scale);
        footer->setPosition(size.width / 2, (kBandBottom + kBandTop) / 2);
    }
    ClosedFlag closed = std::make_shared<bool>(false);
    makeCloseButton(panel, [closed, panel, overlay, H](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        slideAway(panel, overlay, 0.3f, {310, H / 2}, 0.2f, {1080, H / 2});
    });
}

// ---- Coin offers and the daily reward ------------------------------------------------------------------------

void PopManager::showLessCoins(ov::Node* node, MyCoins* coins) {
    (void)coins;
    ov::Node* screen = screenOf(node);
    if (!screen) return;
    const ov::Size vs = visible();
    const float cx = vs.width / 2, cy = vs.height / 2;
    // The notice may lie over a level (out of coins in one of its shops): its back key waits for the notice.
    PlayLayer* play = PlayLayer::inScene(screen);
    if (play) play->isBackKeyEnabled = false;
    ov::ColorLayer* overlay = nullptr;
    ov::NineSliceImage* panel =
        openCoinDialog(screen, "lessCoins", {650, 350}, "Confirm.png", 1.3f, 0.5f, 8, {360, vs.height + 500}, overlay);
    ov::BitmapLabel* text = makeLabel("Out of coins!", 1.0f, {325, 195}, panel);
    text->setName("text");
    text->setColor(ov::Color3B{255, 100, 60});
    ClosedFlag closed = std::make_shared<bool>(false);
    auto leave = [closed, play, panel, overlay, cx, cy](ov::Button*) {
        if (!firstClose(closed)) return;
        if (play) play->isBackKeyEnabled = true;
        SoundManager::playClick();
        slideAway(panel, overlay, 0.3f, {cx - 30, cy}, 0.2f, {3 * cx, cy});
    };
    makeCloseButton(panel, leave);
    makeButton("tobuyok.png", "ok", panel, {325, 80}, leave);
    panel->runAction(ov::Sequence::create(ov::EaseInOut::create(ov::MoveTo::create(0.4f, {cx, cy - 30}), 2.0f),
                                          ov::MoveTo::create(0.3f, {cx, cy})));
}

void PopManager::showRewardVideoAddCoin(ov::Node* node, MyCoins* coins) {
    (void)coins;  // the coins go to whichever widget is on screen when the host reports the video watched
    ov::Node* screen = screenOf(node);
    if (!screen) return;
    const ov::Size vs = visible();
    const float cx = vs.width / 2, cy = vs.height / 2;
    ov::ColorLayer* overlay = nullptr;
    ov::NineSliceImage* panel =
        openCoinDialog(screen, "videoOffer", {650, 400}, "Confirm.png", 1.0f, 0.6f, 0, {-vs.width / 2, cy}, overlay);
    char text[64];
    std::snprintf(text, sizeof text, "You'll get %d coins through video ads!", kVideoCoins);
    makeLabel(text, 0.8f, {325, 240}, panel)->setName("text");
    ClosedFlag closed = std::make_shared<bool>(false);
    makeButton("tobuyok.png", "watch", panel, {325, 140}, [closed, panel, overlay, cx, cy](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        router().clickRewardsVideo();
        slideAway(panel, overlay, 0.3f, {cx - 20, cy}, 0.2f, {3 * cx, cy});
    });
    makeCloseButton(panel, [closed, panel, overlay, cy](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        slideAway(panel, overlay, 0, {}, 0.4f, {1080, cy});
    });
    panel->runAction(ov::Sequence::create(ov::EaseInOut::create(ov::MoveTo::create(0.4f, {cx + 20, cy}), 2.0f),
                                          ov::MoveTo::create(0.3f, {cx, cy})));
}

void PopManager::showDailyRewardConform(ov::Node* node, const std::function<void()>& onConfirm) {
    ov::Node* screen = screenOf(node);
    if (!screen) return;
    const ov::Size vs = visible();
    const float cx = vs.width / 2, cy = vs.height / 2;
    ov::ColorLayer* overlay = nullptr;
    ov::NineSliceImage* panel =
        openCoinDialog(screen, "dailyReward", {650, 550}, "Reward.png", 1.0f, 0.6f, 0, {-vs.width / 2, cy}, overlay);
    ov::Sprite* gold = ov::Sprite::createWithSpriteFrameName("gold_ico.png");
    gold->setPosition(250, 350);
    panel->addChild(gold);
    char amount[16];
    std::snprintf(amount, sizeof amount, "+%d", kDailyCoins);
    ov::BitmapLabel* plus = makeLabel(amount, 1.0f, {350, 350}, panel);
    plus->setName("amount");
    plus->setColor(ov::Color3B{255, 100, 60});
    TextWrap::setWrapped(makeLabel("", 0.8f, {325, 250}, panel), "FREE COINS FOR DAILY PLAY!", 300);
    // No close button: the gift is only ever claimed.
    ClosedFlag closed = std::make_shared<bool>(false);
    makeButton("tobuyok.png", "claim", panel, {325, 140}, [closed, panel, overlay, cx, cy, onConfirm](ov::Button*) {
        if (!firstClose(closed)) return;
        SoundManager::playClick();
        if (onConfirm) onConfirm();
        slideAway(panel, overlay, 0.3f, {cx - 20, cy}, 0.2f, {3 * cx, cy});
    });
    panel->runAction(ov::Sequence::create(ov::EaseInOut::create(ov::MoveTo::create(0.4f, {cx + 20, cy}), 2.0f),
                                          ov::MoveTo::create(0.3f, {cx, cy})));
}

void PopManager::showRewardCoins(ov::Node* node, const ov::Vec2& from, int amount) {
    if (!node) return;
    const float H = visible().height;
    MyCoins* widget = MyCoins::create();
    widget->setName("rewardCoins");
    // It leaves after a few seconds: a video started from it would have no widget left to pay into.
    widget->setAddButtonVisible(false);
    widget->setPosition(360, H + 100);
    node->addChild(widget);
    // It hangs just below the title screen's top row (the settings button, the unfolded sound, music and help
    // buttons, 100 tall at H - 60), so that claiming the gift with the option row open covers none of them.
    constexpr float kTopRowBottom = 110, kClearance = 6;
    const float hangY = H - kTopRowBottom - kClearance - widget->getContentSize().height / 2;
    widget->runAction(ov::Sequence::create(
        ov::MoveTo::create(0.4f, {360, hangY}), ov::CallFunc::create([node, from, widget, amount] {
            // The widget stays alive for 5 s more, longer than any trail across the screen takes.
            EffectManager::showStarPathEffect(node, from, widget->getPosition(),
                                              [keep = ov::RefPtr<MyCoins>(widget), amount] { keep->addCoins(amount); });
        }),
        ov::DelayTime::create(5.0f), ov::MoveTo::create(0.3f, {360, H + 100}), ov::RemoveSelf::create()));
}

// Sound and music switches, shared by the pause menu and the title screen

void PopManager::toggleSoundSwitch(ov::Button* b) {
    DataManager* d = DataManager::getInstance();
    if (d->getSound()) {
        SoundManager::playClick();
        d->setSound(false);
        b->loadTextureNormal("sound_off.png");
    } else {
        d->setSound(true);
        b->loadTextureNormal("sound_on.png");
    }
}

void PopManager::toggleMotionSwitch(ov::Button* b) {
    SoundManager::playClick();
    ReduceMotion::setOn(!ReduceMotion::isOn());
    b->loadTextureNormal(ReduceMotion::isOn() ? "motion_off.png" : "motion_on.png");
}

void PopManager::toggleMusicSwitch(ov::Button* b) {
    SoundManager::playClick();
    DataManager* d = DataManager::getInstance();
    if (d->getMusic()) {
        d->setMusic(false);
        b->loadTextureNormal("music_off.png");
        SoundManager::stopBackgroundMusic();
    } else {
        d->setMusic(true);
        b->loadTextureNormal("music_on.png");
        SoundManager::playBackGroundMusicNormal();
    }
}

// ---- Coin offers ---------------------------------------------------------------------------------------------

// The offer the coin widget and the prop baskets open (declared with the coin widget, which cannot see the pop-ups).
void openCoinOffer(ov::Node* node, MyCoins* coins, bool videoReady) {
    if (videoReady)
        PopManager::showRewardVideoAddCoin(node, coins);
    else
        PopManager::showLessCoins(node, coins);
}
