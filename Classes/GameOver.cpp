// SPDX-License-Identifier: MIT
#include "GameOver.h"

#include "PlayLayer.h"
#include "PopManager.h"
#include "SoundManager.h"

#include "input/EventDispatcher.h"
#include "input/Events.h"
#include "render/TextLabel.h"
#include "scene/Director.h"
#include "ui/ColorLayer.h"

#include <string>

// Builds the result panel from the level still in playLayer, so gameState must hold the outcome
// before create is called. The outcome picks the sound and the title, and a release anywhere swaps
// in a new play scene. A null playLayer counts as a loss and leaves out the score line.
GameOver* GameOver::create() { return ov::createAuto<GameOver>(); }

bool GameOver::init() {
    if (!ov::Layer::init()) return false;
    SoundManager::stopBackgroundMusic();
    // Counts as an open pop-up, which keeps PlayLayer::pollStep from bringing up its offer.
    PopManager::tipingCnt += 1;
    won_ = playLayer && playLayer->gameState == GS_WON;
    if (won_)
        SoundManager::playGameSuccess();
    else
        SoundManager::playFailed();

    const ov::Size size = ov::Director::instance().getVisibleSize();
    addChild(ov::ColorLayer::create({0, 0, 0, 160}));
    const std::string text = won_ ? "Level complete" : "Level failed";
    ov::TextLabel* title = ov::TextLabel::createWithSystemFont(text, 56);
    title->setPosition(size.width / 2, size.height * 0.55f);
    addChild(title);
    if (playLayer) {
        ov::TextLabel* score = ov::TextLabel::createWithSystemFont("Score " + std::to_string(playLayer->getScore()), 40);
        score->setPosition(size.width / 2, size.height * 0.47f);
        addChild(score);
    }

    // The panel is modal: it takes every touch, and a release plays the level again.
    auto* touch = ov::TouchListener::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](ov::Touch*, ov::Event*) { return true; };
    touch->onTouchEnded = [](ov::Touch*, ov::Event*) {
        SoundManager::playClick();
        // The new PlayLayer takes over playLayer before the old scene is replaced; the old
        // destructor then leaves the pointer alone.
        ov::Director::instance().replaceScene(PlayLayer::createScene());
    };
    ov::Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(touch, this);
    return true;
}
