// SPDX-License-Identifier: MIT
// Pause menu, the level tips and the help sheet over the play screen; the open-pop-up count and the back key.

#include "ScreenTestSupport.h"

#include "PlayTestSupport.h"
#include "base/GameWide.h"
#include "persistence/LevelData.h"
#include "persistence/SeenTips.h"
#include "play/LevelTips.h"
#include "qa/PlayDump.h"

#include "economy/ShoppingLayer.h"
#include "play/Bubble.h"
#include "play/Cannon.h"
#include "screens/LevelSelectScene.h"

#include "input/Events.h"
#include "render/BitmapLabel.h"
#include "render/Sprite.h"
#include "ui/Button.h"

#include <set>
#include <string>
#include <vector>

namespace orbveil_test {
namespace {

class PopUps : public ScreenTest {
protected:
    /// Presents level `level` (0-based) as the router does and runs its first frame.
    PlayLayer* start(int level) {
        DataManager::getInstance()->setCurrentLevel(level);
        ov::Scene* scene = PlayLayer::createScene();
        present(scene);
        return PlayLayer::inScene(scene);
    }
    /// A level without a tip, past its opening, with the pre-level offer declined.
    PlayLayer* startPlain() {
        PlayLayer* pl = start(2);
        h.stepSeconds(2.0f);
        return pl;
    }
    void pauseBy(bool key, PlayLayer* pl) {
        if (key) {
            h.keyPress(ov::KeyCode::Back);
        } else {
            tapNode(pl->pauseButton);
        }
    }
};

TEST_F(PopUps, TipsOpenOnTheirLevelsOnlyWhileNoScoreIsStored) {
    struct Case {
        int level;  // 0-based
        const char* overlay;
        bool holdsBackKey;
    };
    const Case cases[] = {{0, "collectionTip", true},  {1, "swapTip", false},   {14, "yellowStoneTip", false},
                          {19, "longPressTip", false}, {43, "shieldTip", true}, {2, nullptr, false},
                          {44, nullptr, false}};
    for (bool scored : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "level " << c.level + 1 << (scored ? " scored" : " new"));
            ov::Director::instance().reset();
            DataManager::getInstance()->setScoreByLevel(c.level, scored ? 500 : 0);
            PlayLayer* pl = start(c.level);
            h.stepSeconds(0.1f);
            const bool shown = c.overlay && !scored;
            EXPECT_EQ(PopManager::tippingCnt, shown ? 1 : 0);
            if (c.overlay) {
                EXPECT_EQ(h.findByName(c.overlay) != nullptr, shown);
            }
            EXPECT_EQ(pl->isBackKeyEnabled, !(shown && c.holdsBackKey));
        }
    }
}

TEST_F(PopUps, TipReturnsEachStartUntilAScoreIsStored) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ov::Director::instance().reset();
        if (round == 2) DataManager::getInstance()->setScoreByLevel(1, 120);  // as the result screen records it
        start(1);
        h.stepSeconds(0.1f);
        EXPECT_EQ(h.findByName("swapTip") != nullptr, round < 2);
    }
}

TEST_F(PopUps, PreLevelOfferWaitsForTheTipThenFollowsAfterFourTenths) {
    PlayLayer* pl = start(1);
    h.stepSeconds(3.0f);
    ASSERT_NE(h.findByName("swapTip"), nullptr);
    EXPECT_FALSE(pl->isPropOfferShown);
    const int aimingBefore = pl->isAiming;
    h.tap(360, 900);  // dismisses the tip; the touch goes no further
    EXPECT_EQ(pl->isAiming, aimingBefore);
    EXPECT_EQ(pl->gameState, GS_READY);
    EXPECT_EQ(h.findByName("swapTip"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    h.stepSeconds(0.35f);
    EXPECT_FALSE(pl->isPropOfferShown);
    h.stepSeconds(0.2f);
    EXPECT_TRUE(pl->isPropOfferShown);
}

// The back key closes a panel tip as its close button does; the pause menu does not open over it.
TEST_F(PopUps, PanelTipClosesOnTheBackKey) {
    PlayLayer* pl = start(0);
    h.stepSeconds(0.7f);
    h.tap(360, 300);  // outside the close button: nothing
    EXPECT_NE(h.findByName("collectionTip"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 1);
    h.keyPress(ov::KeyCode::Back);
    EXPECT_EQ(h.findByName("pauseOverlay"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    EXPECT_TRUE(pl->isBackKeyEnabled);
    ASSERT_TRUE(tapPopupButton("collectionTip", "close"));  // a tap during the slide changes nothing
    h.keyPress(ov::KeyCode::Back);                          // nor a second press: no pause over the leaving tip
    EXPECT_EQ(h.findByName("pauseOverlay"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    h.stepSeconds(0.5f);
    EXPECT_EQ(h.findByName("collectionTip"), nullptr);
}

TEST_F(PopUps, LongPressPicturesGoAfterTwoSecondsButTheFirstTouchIsStillTaken) {
    start(19);
    h.stepSeconds(2.5f);
    ov::Node* overlay = h.findByName("longPressTip");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    EXPECT_EQ(PopManager::tippingCnt, 1);
    h.tap(360, 900);
    EXPECT_EQ(h.findByName("longPressTip"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 0);
}

TEST_F(PopUps, PauseByKeyOrButtonResumesEitherWay) {
    struct Case {
        bool key;
        const char* leave;
    };
    const Case cases[] = {{true, "resume"}, {true, "close"}, {false, "resume"}, {false, "close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.key ? "key, " : "button, ") << c.leave);
        ov::Director::instance().reset();
        PlayLayer* pl = startPlain();
        ASSERT_EQ(PopManager::tippingCnt, 0);
        for (int round = 0; round < 2; ++round) {
            pauseBy(c.key, pl);
            ASSERT_NE(h.findByName("pauseOverlay"), nullptr);
            EXPECT_EQ(PopManager::tippingCnt, 1);
            EXPECT_FALSE(pl->isBackKeyEnabled);
            h.stepSeconds(0.8f);  // the panel has settled
            // The level underneath takes no touch while the menu is up.
            h.tap(360, 900);
            EXPECT_EQ(pl->gameState, GS_READY);
            ASSERT_TRUE(tapPopupButton("pauseOverlay", c.leave));
            ASSERT_TRUE(tapPopupButton("pauseOverlay", c.leave));  // a second tap while it slides away: ignored
            EXPECT_EQ(PopManager::tippingCnt, 0);
            EXPECT_TRUE(pl->isBackKeyEnabled);
            h.stepSeconds(0.6f);
            EXPECT_EQ(h.findByName("pauseOverlay"), nullptr);
            // The level runs again: its schedules and actions are live.
            const int shown = pl->shownScore;
            pl->addScore(30);
            h.stepFrames(2);
            EXPECT_GT(pl->shownScore, shown);
        }
    }
}

// The back key closes the top-most dialog of each kind, one press at a time, and no key reaches what lies under it.
TEST_F(PopUps, BackKeyClosesEachDialogKind) {
    struct Case {
        const char* what;
        const char* overlay;
        std::function<void(PlayLayer*)> openIt;
        bool counted;  // it counts in tippingCnt
    };
    const Case cases[] = {
        {"pause menu: resumes", "pauseOverlay", [](PlayLayer* pl) { PopManager::pauseGame(pl); }, true},
        {"shield tip", "shieldTip", [](PlayLayer* pl) { PopManager::shieldTip(pl); }, true},
        {"video offer", "videoOffer", [](PlayLayer* pl) { PopManager::showRewardVideoAddCoin(pl, nullptr); }, false},
        {"less coins", "lessCoins", [](PlayLayer* pl) { PopManager::showLessCoins(pl, nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        PlayLayer* pl = startPlain();
        c.openIt(pl);
        h.stepSeconds(0.8f);
        ASSERT_NE(h.findByName(c.overlay), nullptr);
        EXPECT_EQ(PopManager::tippingCnt, c.counted ? 1 : 0);
        h.keyPress(ov::KeyCode::Space);  // no shot from under a dialog
        h.keyPress(ov::KeyCode::Left);
        EXPECT_EQ(pl->bulletNumber, pl->initialBulletNumber);
        EXPECT_FALSE(pl->isAiming);
        h.keyPress(ov::KeyCode::Back);
        EXPECT_EQ(PopManager::tippingCnt, 0);
        h.stepSeconds(0.8f);
        EXPECT_EQ(h.findByName(c.overlay), nullptr);
        EXPECT_EQ(h.findByName("pauseOverlay"), nullptr) << "the press that closed it opened no pause menu";
        EXPECT_TRUE(pl->isBackKeyEnabled);
        EXPECT_EQ(pl->gameState, GS_READY);
    }
}

// A pointer tip goes at the first touch anywhere; so it does at the first key, which does nothing else.
TEST_F(PopUps, PointerTipGoesAtTheFirstKeyWhichIsUsedUp) {
    PlayLayer* pl = startPlain();
    PopManager::swapBubbleTip(pl);
    h.stepSeconds(0.5f);
    ASSERT_NE(h.findByName("swapTip"), nullptr);
    h.keyPress(ov::KeyCode::Space);
    EXPECT_EQ(h.findByName("swapTip"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    EXPECT_EQ(pl->bulletNumber, pl->initialBulletNumber) << "the key that closed the tip fired nothing";
    EXPECT_EQ(pl->gameState, GS_READY);
}

TEST_F(PopUps, BackKeyClosesTheHelpSheetThenThePauseMenuUnderIt) {
    PlayLayer* pl = startPlain();
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "help"));
    h.stepSeconds(0.8f);
    ASSERT_NE(h.findByName("helpOverlay"), nullptr);
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("helpOverlay"), nullptr);
    EXPECT_NE(h.findByName("pauseOverlay"), nullptr) << "one press closes one dialog";
    h.keyPress(ov::KeyCode::Back);
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("pauseOverlay"), nullptr);
    EXPECT_TRUE(pl->isBackKeyEnabled);
    EXPECT_EQ(PopManager::tippingCnt, 0);
}

TEST_F(PopUps, PauseSwitchesStoreSoundAndMusic) {
    PlayLayer* pl = startPlain();
    pauseBy(true, pl);
    h.stepSeconds(0.8f);
    SoundManager::playedCues().clear();
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "music"));
    EXPECT_FALSE(DataManager::getInstance()->getMusic());
    EXPECT_FALSE(musicPlaying());
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "sound"));
    EXPECT_FALSE(DataManager::getInstance()->getSound());
    EXPECT_EQ(cuesPlayed("click"), 2);
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "sound"));
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "music"));
    EXPECT_TRUE(DataManager::getInstance()->getSound());
    EXPECT_TRUE(DataManager::getInstance()->getMusic());
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(cuesPlayed("click"), 3);  // turning sound on is silent; the music switch clicks
}

TEST_F(PopUps, HelpFromThePauseMenuReturnsToIt) {
    PlayLayer* pl = startPlain();
    pauseBy(false, pl);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "help"));
    ASSERT_NE(h.findByName("helpOverlay"), nullptr);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("helpOverlay", "close"));
    h.stepSeconds(0.6f);
    EXPECT_EQ(h.findByName("helpOverlay"), nullptr);
    EXPECT_NE(h.findByName("pauseOverlay"), nullptr);
    EXPECT_EQ(PopManager::tippingCnt, 1);
    EXPECT_FALSE(pl->isBackKeyEnabled);
}

TEST_F(PopUps, RestartFromThePauseMenuGivesAFreshField) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "paused by key" : "paused by button");
        ov::Director::instance().reset();
        PlayLayer* old = startPlain();
        const size_t bubbles = old->bar->getChildrenCount();
        old->addScore(250);
        old->bulletNumber -= 3;
        pauseBy(key, old);
        h.stepSeconds(0.8f);
        ASSERT_TRUE(tapPopupButton("pauseOverlay", "restart"));
        h.stepSeconds(1.0f);  // through the fade, the old level still drawn and ticking
        PlayLayer* fresh = runningLayer<PlayLayer>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh, orbveil_test::playOnScreen());
        EXPECT_EQ(fresh->getScore(), 0);
        EXPECT_EQ(fresh->bulletNumber, fresh->initialBulletNumber);
        EXPECT_EQ(fresh->bar->getChildrenCount(), bubbles);
        EXPECT_EQ(PopManager::tippingCnt, 0);
        EXPECT_EQ(h.findByName("pauseOverlay"), nullptr);
    }
}

TEST_F(PopUps, MenuFromThePauseMenuOpensTheLevelMap) {
    PlayLayer* pl = startPlain();
    pauseBy(true, pl);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(tapPopupButton("pauseOverlay", "menu"));
    h.stepSeconds(0.4f);
    EXPECT_NE(runningLayer<LevelSelectScene>(), nullptr);
}

// On the desktop the help sheet carries one more line, on the controls; on a phone it has none.
TEST_F(PopUps, HelpSheetShowsTheDesktopControlsOnlyWhenGiven) {
    for (const std::string& controls : {std::string(), std::string("Keys: arrows aim")}) {
        SCOPED_TRACE(controls);
        ov::Director::instance().reset();
        PopManager::desktopControls = controls;
        PlayLayer* pl = startPlain();
        PopManager::showHelp(pl);
        ov::Node* panel = h.findByName("helpOverlay")->getChildByName("panel");
        ASSERT_NE(panel, nullptr);
        auto* line = dynamic_cast<ov::BitmapLabel*>(panel->getChildByName("controls"));
        if (controls.empty()) {
            EXPECT_EQ(line, nullptr);
        } else {
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getString(), controls);
        }
    }
}

// The controls footer keeps a margin from the help panel's rim and stays below the last row, however long or
// however many lines it has (the browser adds a licence line).
TEST_F(PopUps, HelpFooterKeepsClearOfThePanelsRim) {
    const std::string mouse = "Mouse: press to aim, release to fire. Keys: arrows, Space, Tab, Esc.";
    const std::string pad = "Gamepad: stick aims, A fires, X swaps, B goes back.";
    for (const std::string& controls :
         {std::string("Keys"), mouse, mouse + "\n" + pad,
          mouse + "\n" + pad + "\nLicences: licenses.txt beside this page.", mouse + " " + mouse}) {
        SCOPED_TRACE(controls);
        PopManager::desktopControls = controls;
        PlayLayer* pl = startPlain();
        PopManager::showHelp(pl);
        ov::Node* panel = h.findByName("helpOverlay")->getChildByName("panel");
        ASSERT_NE(panel, nullptr);
        ov::Node* footer = panel->getChildByName("controls");
        ASSERT_NE(footer, nullptr);
        const ov::Rect box = footer->getBoundingBox();
        const ov::Size ps = panel->getContentSize();
        EXPECT_GE(box.minX(), 30.0f);
        EXPECT_LE(box.maxX(), ps.width - 30.0f);
        EXPECT_GE(box.minY(), 10.0f);
        ov::Node* lowestRow = nullptr;
        for (ov::Node* child : panel->getChildren())
            if (dynamic_cast<ov::Sprite*>(child) && child->getName().empty())
                if (!lowestRow || child->getPosition().y < lowestRow->getPosition().y) lowestRow = child;
        ASSERT_NE(lowestRow, nullptr);
        EXPECT_LE(box.maxY(), lowestRow->getBoundingBox().minY());
        PopManager::desktopControls.clear();
    }
}

TEST_F(PopUps, PopUpsNeedARunningLevel) {
    ASSERT_EQ(orbveil_test::playOnScreen(), nullptr);
    PopManager::pauseGame(nullptr);
    for (int level : {1, 2, 15, 20, 44}) PopManager::showTip(nullptr, level);
    EXPECT_EQ(PopManager::tippingCnt, 0);
    PopManager::showHelp(nullptr);
}

// A level holding kinds the player has not met opens their tips one after another, each named in the dump, and
// only then the pre-level offer; after a restart of the program the same level opens none of them.
TEST_F(PopUps, TipsOfNewKindsOpenOneByOneThenNeverAgain) {
    gameWide().levelTipsOnly = false;
    const int colour = LevelData::codeForBubble(B_2, false, false);
    const int leaf = LevelData::codeForBubble(B_LEAF, false, false);
    const int bomb = LevelData::codeForBubble(B_BOMB, false, false);
    const std::string row = std::to_string(colour) + "," + std::to_string(leaf) + "," + std::to_string(bomb) + "," +
                            std::to_string(colour) + "," + std::to_string(colour);
    writeLevel(30, 20, {row, row});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first time" : "after a restart");
        if (run == 1) restartProgram();
        PlayLayer* pl = start(30);
        h.stepSeconds(1.5f);
        const std::vector<std::string> expected =
            run == 0 ? std::vector<std::string>{"colour", "leaf", "bomb"} : std::vector<std::string>{};
        for (const std::string& id : expected) {
            SCOPED_TRACE(id);
            ASSERT_NE(h.findByName("kindTip"), nullptr);
            EXPECT_EQ(pl->openTipId, id);
            EXPECT_NE(PlayDump::stateJson().find("\"tip\":\"" + id + "\""), std::string::npos);
            EXPECT_EQ(PopManager::tippingCnt, 1);
            EXPECT_FALSE(pl->isPropOfferShown);
            ASSERT_TRUE(tapPopupButton("kindTip", "close"));
            h.stepSeconds(0.6f);
        }
        EXPECT_EQ(h.findByName("kindTip"), nullptr);
        EXPECT_NE(PlayDump::stateJson().find("\"tip\":null"), std::string::npos);
        h.stepSeconds(0.6f);
        EXPECT_TRUE(pl->isPropOfferShown);
    }
    EXPECT_EQ(dir.read(SeenTips::kFileName), "orbveil-tips 1\nbomb\ncolour\nleaf\n");
}

// The help sheet holds every kind and every prop once, four to a page; its arrows turn the pages round.
TEST_F(PopUps, HelpPagesHoldEveryKindAndPropOnceAndTurnRound) {
    std::set<std::string> ids;
    for (const auto& page : PopManager::helpPages()) {
        EXPECT_GE(page.size(), 1u);
        EXPECT_LE(page.size(), 4u);
        for (const TipInfo* t : page) EXPECT_TRUE(ids.insert(t->id).second) << t->id;
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(LevelTips::kKindCount + PROP_TYPE_COUNT));
    const int pages = static_cast<int>(PopManager::helpPages().size());

    PlayLayer* pl = startPlain();
    PopManager::showHelp(pl);
    ov::Node* panel = h.findByName("helpOverlay")->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    auto pageShown = [panel] {
        return static_cast<ov::BitmapLabel*>(panel->getChildByName("pageNumber"))->getString();
    };
    EXPECT_EQ(pageShown(), "1 / " + std::to_string(pages));
    h.stepSeconds(1.0f);
    ASSERT_TRUE(tapPopupButton("helpOverlay", "previous"));
    EXPECT_EQ(pageShown(), std::to_string(pages) + " / " + std::to_string(pages));
    ASSERT_TRUE(tapPopupButton("helpOverlay", "next"));
    ASSERT_TRUE(tapPopupButton("helpOverlay", "next"));
    EXPECT_EQ(pageShown(), "2 / " + std::to_string(pages));
}

}  // namespace
}  // namespace orbveil_test
