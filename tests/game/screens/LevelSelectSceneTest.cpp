// SPDX-License-Identifier: MIT
// The level map: locks, numbers, stars and the current level, the opening scroll, drag, glide and bounds, taps.

#include "ScreenTestSupport.h"

#include "economy/MyCoins.h"
#include "levels/DailyPuzzle.h"
#include "persistence/CalendarDate.h"
#include "persistence/DailyRecord.h"
#include "play/PlayLayer.h"
#include "presentation/BoardArt.h"
#include "presentation/FocusRing.h"
#include "presentation/ReduceMotion.h"
#include "screens/LevelSelectScene.h"
#include "screens/StartScene.h"

#include "input/Events.h"
#include "input/GamepadKeys.h"
#include "render/BitmapLabel.h"
#include "scene/Director.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace orbveil_test {
namespace {

class LevelMap : public ScreenTest {
protected:
    LevelSelectScene* open(int best, int current) {
        DataManager::getInstance()->setBestLevel(best);
        DataManager::getInstance()->setCurrentLevel(current);
        present(LevelSelectScene::createScene());
        return runningLayer<LevelSelectScene>();
    }
    static float y(LevelSelectScene* m) { return m->container->getPosition().y; }
    static constexpr float kLowest = 1280 - 14 * 1332;  // the scroll range's lower bound
    /// Drags with one finger from (360, fromY) by dy over `frames` frames, then lifts it.
    void drag(float fromY, float dy, int frames) {
        h.touchDown(360, fromY);
        for (int f = 1; f <= frames; ++f) {
            h.touchMove(360, fromY + dy * static_cast<float>(f) / static_cast<float>(frames));
            h.stepFrames(1);
        }
        h.touchUp(360, fromY + dy);
    }
};

TEST_F(LevelMap, ButtonsShowLocksNumbersStarsAndTheCurrentLevel) {
    DataManager::getInstance()->setStarByLevel(3, 2);
    LevelSelectScene* m = open(5, 3);
    ASSERT_EQ(m->levelSprites.size(), 210u);
    ASSERT_EQ(m->pageSprites.size(), 14u);
    struct Case {
        int level;
        const char* picture;
        const char* number;
        const char* stars;
    };
    const Case cases[] = {{0, "level_1.png", "1", "star_0.png"},
                          {3, "level_2.png", "4", "star_2.png"},
                          {5, "level_1.png", "6", "star_0.png"},
                          {6, "level_0.png", nullptr, "star_0.png"},
                          {209, "level_0.png", nullptr, "star_0.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ArtSprite* b = m->levelSprites[static_cast<size_t>(c.level)];
        EXPECT_EQ(b->getPicture(), c.picture);
        auto* number = dynamic_cast<ov::BitmapLabel*>(b->getChildByName("number"));
        EXPECT_EQ(number ? number->getString() : std::string("(none)"), c.number ? c.number : "(none)");
        auto* stars = dynamic_cast<ArtSprite*>(b->getChildByName("stars"));
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(stars->getPicture(), c.stars);
        EXPECT_EQ(b->getParent(), m->pageSprites[static_cast<size_t>(c.level / 15)]);
    }
    EXPECT_EQ(m->currentLevelSprite, m->levelSprites[3]);
    EXPECT_EQ(m->pageSprites[5]->getPicture(), "select_1.jpg");
    ASSERT_NE(m->arrow, nullptr);
    EXPECT_EQ(m->arrow->getParent(), m->container);
    EXPECT_NE(m->arrow->getChildByName("starsTrail"), nullptr);
}

// The current level's button breathes and the arrow bobs over it; with reduced motion both keep still.
TEST_F(LevelMap, ReducedMotionStillsTheCurrentLevelsButtonAndArrow) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        ReduceMotion::setOn(reduced);
        LevelSelectScene* m = open(5, 3);
        ASSERT_NE(m->currentLevelSprite, nullptr);
        ASSERT_NE(m->arrow, nullptr);
        const ov::Vec2 arrowAt = m->arrow->getPosition();
        h.stepSeconds(0.5f);
        EXPECT_EQ(m->currentLevelSprite->getScale() != 1.0f, !reduced);
        EXPECT_EQ(m->arrow->getPosition() != arrowAt, !reduced);
    }
    ReduceMotion::setOn(false);
}

TEST_F(LevelMap, AfterTheLastLevelIsWonEveryLevelIsOpenAndLevelOneIsCurrent) {
    // Winning the last level asks for best level 210; the store keeps its highest level, 209.
    DataManager::getInstance()->setBestLevel(209);
    LevelSelectScene* m = open(210, 0);
    for (int i = 0; i < 210; ++i) {
        ArtSprite* b = m->levelSprites[static_cast<size_t>(i)];
        EXPECT_EQ(b->getPicture(), i == 0 ? "level_2.png" : "level_1.png") << i;
        auto* number = dynamic_cast<ov::BitmapLabel*>(b->getChildByName("number"));
        ASSERT_NE(number, nullptr) << i;
        EXPECT_EQ(number->getString(), std::to_string(i + 1));
    }
    EXPECT_FLOAT_EQ(y(m), 0);
    // The last level answers a tap.
    m->container->setPosition(0, kLowest);
    const ov::Vec2 last = centreOf(m->levelSprites[209]);
    h.tap(last.x, last.y);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 209);
}

TEST_F(LevelMap, OpeningScrollBringsTheCurrentLevelToMidScreenWithinBounds) {
    struct Case {
        int current;
        float y;
    };
    // Level 40 is slot 10 of page 2 (layout 2): 666 - (2664 + 932).
    const Case cases[] = {{0, 0}, {40, 666 - (2 * 1332 + 932)}, {209, (1 - 14) * 1332}, {200, 666 - (13 * 1332 + 490)}};
    for (const Case& c : cases) {
        ov::Director::instance().reset();
        LevelSelectScene* m = open(209, c.current);
        EXPECT_FLOAT_EQ(y(m), std::max(c.y, (1 - 14) * 1332.0f)) << c.current;
        EXPECT_GE(y(m), kLowest);
    }
}

TEST_F(LevelMap, DragStopsAtTheFirstAndLastPage) {
    LevelSelectScene* m = open(209, 0);
    drag(300, 600, 10);  // the finger moves up: the map would go above its first page
    EXPECT_FLOAT_EQ(y(m), 0);
    h.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(y(m), 0);
    m->container->setPosition(0, kLowest + 50);
    drag(900, -600, 10);  // down, past the last page
    EXPECT_FLOAT_EQ(y(m), kLowest);
    h.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(y(m), kLowest);
    EXPECT_FALSE(m->flinging);
}

TEST_F(LevelMap, ReleasedDragGlidesSlowingByOneEachFrame) {
    LevelSelectScene* m = open(209, 0);
    m->container->setPosition(0, -8000);
    drag(900, -400, 10);  // 40 units a frame
    EXPECT_TRUE(m->flinging);
    EXPECT_FALSE(m->flingUp);
    EXPECT_EQ(m->flingSpeed, 400 / m->dragFrames);
    const float released = y(m);
    EXPECT_FLOAT_EQ(released, -8400);
    h.stepFrames(1);
    EXPECT_FLOAT_EQ(y(m), released - (m->flingSpeed - 1));
    h.stepSeconds(2.0f);
    EXPECT_FALSE(m->flinging);
    const int v = m->flingSpeed - 1;
    EXPECT_FLOAT_EQ(y(m), released - static_cast<float>(v * (v + 1) / 2));

    // A drag released within 3 frames does not glide.
    h.touchDown(360, 600);
    h.touchMove(360, 700);
    h.stepFrames(2);
    h.touchUp(360, 700);
    EXPECT_FALSE(m->flinging);
}

TEST_F(LevelMap, GlideStopsExactlyAtTheBoundAndANewTouchStopsIt) {
    LevelSelectScene* m = open(209, 0);
    m->container->setPosition(0, -500);
    drag(300, 400, 5);  // up fast toward the top bound
    ASSERT_TRUE(m->flinging);
    h.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(y(m), 0);
    EXPECT_FALSE(m->flinging);
    EXPECT_EQ(m->scrollSpeed, 0);

    m->container->setPosition(0, -8000);
    drag(900, -400, 10);
    ASSERT_TRUE(m->flinging);
    h.stepFrames(2);
    h.touchDown(360, 600);  // a touch during the glide stops it at once and is taken
    const float held = y(m);
    h.stepFrames(3);
    EXPECT_FALSE(m->flinging);
    EXPECT_FLOAT_EQ(y(m), held);
    // A second touch while dragging is refused.
    h.touchMove(360, 650);
    EXPECT_TRUE(m->dragging);
    ov::Touch second(1, {100, 100});
    EXPECT_FALSE(m->onTouchBegan(&second, nullptr));
    h.touchUp(360, 650);
}

TEST_F(LevelMap, TapSelectsOnlyOpenLevelsAndNeverAfterADrag) {
    LevelSelectScene* m = open(5, 0);
    struct Case {
        const char* what;
        int level;     // button touched
        float wobble;  // how far the finger strays and comes back before lifting
        int selected;  // current level after the release
    };
    const Case cases[] = {
        {"locked", 7, 0, 0}, {"drag of 20 units, back to the start", 4, 20, 0}, {"wobble within 5 units", 4, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundManager::playedCues().clear();
        const ov::Vec2 at = centreOf(m->levelSprites[static_cast<size_t>(c.level)]);
        h.touchDown(at.x, at.y);
        if (c.wobble > 0) {
            h.touchMove(at.x, at.y + c.wobble);
            h.stepFrames(1);
            h.touchMove(at.x, at.y);
        }
        h.touchUp(at.x, at.y);
        EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), c.selected);
        EXPECT_EQ(cuesPlayed("click"), c.selected != 0 ? 1 : 0);
    }
    // A tap between buttons does nothing either.
    h.tap(700, 640);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 4);
    EXPECT_EQ(m->currentLevelSprite, m->levelSprites[4]);
    EXPECT_EQ(m->levelSprites[0]->getPicture(), "level_1.png");
    EXPECT_EQ(m->levelSprites[4]->getPicture(), "level_2.png");
    const ov::Vec2 arrowAt = m->arrow->getPosition();
    const ov::Vec2 buttonAt = m->levelSprites[4]->getPosition();
    EXPECT_FLOAT_EQ(arrowAt.x, buttonAt.x);
    EXPECT_FLOAT_EQ(arrowAt.y, buttonAt.y + 70);
    h.stepSeconds(1.0f);
    PlayLayer* pl = runningLayer<PlayLayer>();
    ASSERT_NE(pl, nullptr);
}

// A level's picture is 72 x 80; a tap picks it anywhere within 82 x 82 about its centre, and not beyond.
TEST_F(LevelMap, TapPicksALevelWithinAFullTouchTargetAboutItsPicture) {
    struct Case {
        ov::Vec2 offset;  // from the picture's centre
        bool picked;
    };
    const Case cases[] = {{{0, 0}, true},    {{38, 0}, true},  {{-40.5f, 0}, true}, {{0, 40.5f}, true},
                          {{40, -40}, true}, {{42, 0}, false}, {{-42, 0}, false},   {{0, 42}, false},
                          {{0, -42}, false}, {{42, 42}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << ", " << c.offset.y);
        DataManager::getInstance()->setCurrentLevel(0);
        LevelSelectScene* m = open(5, 0);
        const ov::Vec2 at = centreOf(m->levelSprites[4]) + c.offset;
        h.tap(at.x, at.y);
        EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), c.picked ? 4 : 0);
        ov::Director::instance().reset();
    }
}

TEST_F(LevelMap, SecondTapWhileTheChosenLevelOpensIsIgnored) {
    LevelSelectScene* m = open(5, 0);
    tapNode(m->levelSprites[2]);
    h.stepFrames(3);
    tapNode(m->levelSprites[4]);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 2);
    EXPECT_EQ(m->currentLevelSprite, m->levelSprites[2]);
    EXPECT_EQ(cuesPlayed("click"), 1);
    h.stepSeconds(1.0f);
    ASSERT_NE(runningLayer<PlayLayer>(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 2);
}

TEST_F(LevelMap, BackButtonAndBackKeyReturnToTheTitle) {
    struct Case {
        bool key;
        int adverts;  // only the key asks the host for an advertisement
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.key);
        ov::Director::instance().reset();
        host.clear();
        LevelSelectScene* m = open(3, 0);
        if (c.key)
            h.keyPress(ov::KeyCode::Back);
        else
            tapNode(m->getChildByName("back"));
        h.stepSeconds(0.4f);
        EXPECT_NE(runningLayer<StartScene>(), nullptr);
        EXPECT_EQ(host.count("showAdvertise"), c.adverts);
    }
}

// Shift, an arrow, a letter: none of them leaves the map; only the back key does (Return and Space open a level).
TEST_F(LevelMap, KeysOtherThanBackStayOnTheMap) {
    open(3, 0);
    for (ov::KeyCode k : {ov::KeyCode::Shift, ov::KeyCode::Left, ov::KeyCode::Right, ov::KeyCode::Up, ov::KeyCode::Down,
                          ov::KeyCode::Tab, ov::KeyCode::S, ov::KeyCode::Menu, ov::KeyCode::Other, ov::KeyCode::PageUp,
                          ov::KeyCode::Home, ov::KeyCode::End, ov::KeyCode::WheelUp}) {
        SCOPED_TRACE(static_cast<int>(k));
        h.keyPress(k);
        h.stepSeconds(0.4f);
        ASSERT_NE(runningLayer<LevelSelectScene>(), nullptr);
        EXPECT_EQ(host.count("showAdvertise"), 0);
    }
}

TEST_F(LevelMap, PagesHomeAndEndScrollWithinBounds) {
    LevelSelectScene* m = open(209, 0);
    m->container->setPosition(0, -8000);
    struct Step {
        ov::KeyCode key;
        float y;
    };
    const Step steps[] = {
        {ov::KeyCode::PageUp, -8000 - 1152},  // the pages above come into view
        {ov::KeyCode::PageDown, -8000},      {ov::KeyCode::PageDown, -8000 + 1152},
        {ov::KeyCode::End, kLowest},                                  // the last page
        {ov::KeyCode::PageUp, kLowest},      {ov::KeyCode::Home, 0},  // the first page
        {ov::KeyCode::PageDown, 0},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(static_cast<int>(st.key));
        h.keyPress(st.key);
        EXPECT_FLOAT_EQ(y(m), st.y);
    }
}

// The focused button's centre on the screen, and whether it carries the focus outline.
struct FocusSeen {
    float screenY;
    bool outlined;
};
FocusSeen focusSeen(LevelSelectScene* m) {
    ArtSprite* button = m->levelSprites[static_cast<size_t>(m->focusedLevel())];
    const ov::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    return {at.y, button->getChildByName(FocusRing::kOutlineName) != nullptr};
}

// The arrows walk the open levels: Up and Down along the path (never onto a locked level, never below the first),
// Left and Right to the neighbour across the page; the map follows so that the focused button stays on the screen.
TEST_F(LevelMap, ArrowsMoveTheFocusOverOpenLevelsAndTheMapKeepsItInView) {
    struct Step {
        ov::KeyCode key;
        int focused;
    };
    struct Walk {
        const char* what;
        int best, current;
        float startY;  // where the map was dragged before the first key
        std::vector<Step> steps;
    };
    const Walk walks[] = {
        {"down to the first level and no further",
         20,
         2,
         0,
         {{ov::KeyCode::Down, 1}, {ov::KeyCode::Down, 0}, {ov::KeyCode::Down, 0}, {ov::KeyCode::Up, 1}}},
        {"up to the newest open level and no further",
         6,
         4,
         0,
         {{ov::KeyCode::Up, 5}, {ov::KeyCode::Up, 6}, {ov::KeyCode::Up, 6}, {ov::KeyCode::Down, 5}}},
        {"across the page",
         20,
         4,
         0,
         {{ov::KeyCode::Left, 5}, {ov::KeyCode::Left, 6}, {ov::KeyCode::Right, 5}, {ov::KeyCode::Right, 4}}},
        {"no neighbour far up or down the page counts as across", 20, 3, 0, {{ov::KeyCode::Right, 3}}},
        {"over a page's edge and up the next pages",
         209,
         13,
         0,
         {{ov::KeyCode::Up, 14}, {ov::KeyCode::Up, 15}, {ov::KeyCode::Up, 16}, {ov::KeyCode::Up, 17}}},
        {"back from a map dragged far away", 209, 100, kLowest, {{ov::KeyCode::Down, 99}}},
        {"the last level of the map", 209, 208, 0, {{ov::KeyCode::Up, 209}, {ov::KeyCode::Up, 209}}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.what);
        ov::Director::instance().reset();
        LevelSelectScene* m = open(w.best, w.current);
        ASSERT_EQ(m->focusedLevel(), w.current) << "the focus starts on the current level";
        m->container->setPosition(0, w.startY);
        const float H = ov::Director::instance().getVisibleSize().height;
        for (const Step& st : w.steps) {
            SCOPED_TRACE(static_cast<int>(st.key));
            h.keyPress(st.key);
            ASSERT_EQ(m->focusedLevel(), st.focused);
            const FocusSeen seen = focusSeen(m);
            EXPECT_TRUE(seen.outlined);
            EXPECT_GE(seen.screenY, 100.0f) << "the focused button is below the screen";
            EXPECT_LE(seen.screenY, H - 150.0f) << "the focused button is above the screen or under the top row";
            EXPECT_GE(y(m), kLowest);
            EXPECT_LE(y(m), 0.0f);
        }
        ASSERT_NE(runningLayer<LevelSelectScene>(), nullptr) << "an arrow never opens a level";
    }
}

TEST_F(LevelMap, FocusStartsOnTheNewestOpenLevelWhenTheStoredCurrentOneIsLocked) {
    LevelSelectScene* m = open(3, 7);
    EXPECT_EQ(m->focusedLevel(), 3);
    h.keyPress(ov::KeyCode::Up);
    EXPECT_EQ(m->focusedLevel(), 3);
}

TEST_F(LevelMap, GamepadStickMovesTheFocusAlongThePathAndAOpensTheFocusedLevel) {
    LevelSelectScene* m = open(6, 4);
    m->container->setPosition(0, -3000);
    ov::GamepadKeys pad([](ov::KeyCode k, bool down) { ov::Director::instance().handleKey(k, down); });
    pad.stick(0, 1);  // pushed up: the next level along the path
    EXPECT_EQ(m->focusedLevel(), 5);
    const float H = ov::Director::instance().getVisibleSize().height;
    EXPECT_GE(focusSeen(m).screenY, 100.0f) << "the map came back to show it";
    EXPECT_LE(focusSeen(m).screenY, H - 150.0f);
    for (int i = 0; i < ov::GamepadKeys::kRepeatDelay; ++i) {
        pad.step();
        h.stepFrames(1);
    }
    EXPECT_EQ(m->focusedLevel(), 6) << "held, it goes on";
    pad.stick(0, 0);
    pad.button(ov::PadButton::DpadDown, true);
    pad.button(ov::PadButton::DpadDown, false);
    EXPECT_EQ(m->focusedLevel(), 5);
    pad.button(ov::PadButton::A, true);
    pad.button(ov::PadButton::A, false);
    h.stepSeconds(1.0f);
    ASSERT_NE(runningLayer<PlayLayer>(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 5);
}

TEST_F(LevelMap, ReturnAndSpaceOpenTheFocusedLevel) {
    for (const ov::KeyCode key : {ov::KeyCode::Return, ov::KeyCode::Space}) {
        SCOPED_TRACE(static_cast<int>(key));
        ov::Director::instance().reset();
        SoundManager::playedCues().clear();
        LevelSelectScene* m = open(5, 4);
        h.keyPress(key);
        h.keyPress(key);  // a second press while it opens is ignored
        EXPECT_EQ(cuesPlayed("click"), 1);
        EXPECT_EQ(m->currentLevelSprite, m->levelSprites[4]);
        h.stepSeconds(1.0f);
        ASSERT_NE(runningLayer<PlayLayer>(), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 4);
    }
}

TEST_F(LevelMap, ArrowsThenReturnOpenAnotherOpenLevel) {
    LevelSelectScene* m = open(12, 12);
    for (int i = 0; i < 3; ++i) h.keyPress(ov::KeyCode::Down);
    h.keyPress(ov::KeyCode::Return);
    EXPECT_EQ(m->currentLevelSprite, m->levelSprites[9]);
    h.stepSeconds(1.0f);
    ASSERT_NE(runningLayer<PlayLayer>(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getCurrentLevel(), 9);
}

// A wheel notch glides the map as the end of a drag does: one unit a frame slower until it stops; notches in a
// row add up to a cap, and turning the other way starts afresh.
TEST_F(LevelMap, WheelGlidesLikeADragAndNotchesAddUp) {
    LevelSelectScene* m = open(209, 0);
    m->container->setPosition(0, -8000);
    h.keyPress(ov::KeyCode::WheelUp);
    EXPECT_TRUE(m->flinging);
    EXPECT_FALSE(m->flingUp) << "the wheel turned away shows the pages above";
    EXPECT_EQ(m->scrollSpeed, LevelSelectScene::kWheelSpeed);
    h.stepSeconds(1.0f);
    EXPECT_FALSE(m->flinging);
    const int v = LevelSelectScene::kWheelSpeed - 1;
    EXPECT_FLOAT_EQ(y(m), -8000 - static_cast<float>(v * (v + 1) / 2));
    for (int i = 0; i < 10; ++i) h.keyPress(ov::KeyCode::WheelUp);
    EXPECT_EQ(m->scrollSpeed, LevelSelectScene::kMaxWheelSpeed);
    h.keyPress(ov::KeyCode::WheelDown);
    EXPECT_TRUE(m->flingUp);
    EXPECT_EQ(m->scrollSpeed, LevelSelectScene::kWheelSpeed);
    // A finger dragging the map holds it: the wheel does nothing then.
    h.stepSeconds(1.0f);
    h.touchDown(360, 600);
    h.touchMove(360, 620);
    h.keyPress(ov::KeyCode::WheelUp);
    EXPECT_FALSE(m->flinging);
    h.touchUp(360, 620);
}

TEST_F(LevelMap, CoinWidgetShowsOnceAVideoIsReady) {
    LevelSelectScene* m = open(3, 0);
    m->coins->setVisible(false);
    h.stepFrames(2);
    EXPECT_FALSE(m->coins->isVisible());
    host.setAnswer("cppCallHasRewardsVideo", 1);
    h.stepFrames(1);
    EXPECT_TRUE(m->coins->isVisible());
}

// The daily button: today's local date and the days won in a row under it; pressed, today's puzzle is played, and
// the map plays the packaged levels again.
TEST_F(LevelMap, TheDailyButtonShowsTheDateAndStreakAndStartsTodaysPuzzle) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    struct Case {
        const char* file;  // daily.b after its header
        const char* label;
    };
    const Case cases[] = {
        {"", "2100-01-01"},
        {"2099-12-30 won 10 1 5\n2099-12-31 won 10 1 5\n", "2100-01-01\nstreak 2"},
        {"2099-12-30 won 10 1 5\n2099-12-31 lost 10 0 5\n", "2100-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ov::Director::instance().reset();
        gameWide().daily.reset();
        ov::FileUtils::instance().writeString(ov::FileUtils::instance().writablePath() + DailyRecord::kFileName,
                                              std::string("orbveil-daily 1\n") + c.file);
        LevelSelectScene* m = open(5, 3);
        auto* label = dynamic_cast<ov::BitmapLabel*>(m->getChildByName("daily_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.label);
    }
    LevelSelectScene* m = open(5, 3);
    ov::Node* daily = m->getChildByName("daily");
    ASSERT_NE(daily, nullptr);
    const ov::Vec2 at = daily->getParent()->convertToWorldSpace(daily->getPosition()) -
                        ov::Vec2{daily->getContentSize().width / 2, daily->getContentSize().height / 2};
    h.tap(at.x, at.y);
    h.stepSeconds(1.0f);
    EXPECT_NE(runningLayer<PlayLayer>(), nullptr);
    EXPECT_EQ(levels::dailyInPlay(), CalendarDate::parse("2100-01-01"));
    present(LevelSelectScene::createScene());
    EXPECT_EQ(levels::dailyInPlay(), std::nullopt) << "the map plays the packaged levels again";
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

}  // namespace
}  // namespace orbveil_test
