// SPDX-License-Identifier: MIT
// The reduce-motion setting: its switch and listeners, the pause dialog's switch, and each
// effect it stills, while the draws and timings of play stay the same.
#include "presentation/ReduceMotion.h"

#include "PlayTestSupport.h"
#include "ScreenTestSupport.h"

#include "presentation/BoardArt.h"
#include "presentation/Shake.h"
#include "screens/LevelSelectScene.h"

#include "particles/ParticleSystem.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every test leaves the process-wide switch off, as it found it.
struct MotionOff {
    // Done in a destructor so that a failed ASSERT, which leaves the test early, also switches the
    // setting back.
    ~MotionOff() { ReduceMotion::setOn(false); }
};

TEST(ReduceMotion, ListenersHearEveryChangeAndNothingElse) {
    MotionOff off;
    std::vector<bool> heard;
    // The listener writes to heard by reference and has to be removed before the test ends. Locals
    // go in reverse order, so heard is destroyed before off, whose setOn(false) would otherwise
    // call into a dead vector.
    const int id = ReduceMotion::addListener([&heard](bool on) { heard.push_back(on); });
    ReduceMotion::setOn(true);
    ReduceMotion::setOn(true);  // no change
    EXPECT_TRUE(ReduceMotion::isOn());
    ReduceMotion::setOn(false);
    ReduceMotion::removeListener(id);
    ReduceMotion::setOn(true);
    // Four calls give two entries: the repeated true changes nothing, and the last true comes
    // after the listener was removed.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    ReduceMotion::removeListener(12345);  // unknown: ignored
}

TEST(ReduceMotion, ShakeStaysStillAndDrawsAsMany) {
    MotionOff off;
    ov::Harness h;
    // Plays one shake from a fixed seed and returns the next random number after it. Two runs can
    // be compared by that number: if one shake had drawn more or fewer values, the generator would
    // stand elsewhere in the sequence.
    auto run = [&h](bool reduced, float& maxOffset) {
        ReduceMotion::setOn(reduced);
        ov::Scene* scene = ov::Scene::create();
        ov::Node* target = ov::Node::create();
        target->setPosition(100, 200);
        scene->addChild(target);
        ov::Director::instance().runScene(scene);
        h.stepFrames(1);
        // Seeded after the scene has started, so that draws made before this point cannot shift
        // the sequence.
        srand48(77);
        target->runAction(Shake::create(0.2f, 20));
        maxOffset = 0;
        for (int f = 0; f < 20; ++f) {
            h.stepFrames(1);
            // Keeps the largest distance from the start over all frames, since a single frame
            // could happen to lie near the centre.
            maxOffset = std::max(maxOffset, (target->getPosition() - ov::Vec2{100, 200}).length());
        }
        const long next = lrand48();
        ov::Director::instance().reset();
        return next;
    };
    float moved = 0, still = 0;
    const long afterFull = run(false, moved);
    const long afterReduced = run(true, still);
    // Shows that the full shake really moves the node. Without this the zero below would prove
    // nothing.
    EXPECT_GT(moved, 1.0f);
    EXPECT_EQ(still, 0.0f);
    EXPECT_EQ(afterReduced, afterFull);  // the same draws, so every later draw is the same
}

using FieldEffects = orbveil_test::BareField;

// A flash is hidden, not left out: the sprite is still made and runs its whole course, so whatever
// waits for its time behaves the same with the setting on or off.
TEST_F(FieldEffects, FlashesAreHiddenAndKeepTheirTime) {
    MotionOff off;
    struct Case {
        const char* frame;
        bool (*effect)(PlayLayer&, const RowCol&);
    };
    const Case cases[] = {{"bomb_effect_1.png", &BubbleManager::bombBubble},
                          {"fire_effect_4.png", &BubbleManager::explodeSameColBubble},
                          {"lighting_0.png", &BubbleManager::explodeSameRowBubble}};
    for (const Case& c : cases)
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(c.frame) + (reduced ? " reduced" : " full"));
            ReduceMotion::setOn(reduced);
            for (int r = 0; r < 4; ++r) putRow(r, "11111111111");
            layer->highestRow = 0;
            ASSERT_TRUE(c.effect(*layer, RowCol(2, 5)));
            ArtSprite* flash = nullptr;
            // Flashes are looked up by picture among the children of bar, because the effect
            // functions return only a bool.
            for (ov::Node* n : layer->bar->getChildren())
                if (auto* s = dynamic_cast<ArtSprite*>(n); s && s->getPicture() == c.frame) flash = s;
            ASSERT_NE(flash, nullptr);
            EXPECT_EQ(flash->isVisible(), !reduced);
            // The loop below goes on asking flash for its parent until it has none. This reference
            // keeps the sprite alive once bar has dropped it.
            ov::RefPtr<ArtSprite> keep(flash);
            int frames = 0;
            // The limit of 120 frames turns a flash that never leaves into a failed check and not
            // an endless loop.
            while (flash->getParent() && frames < 120) {
                harness.stepFrames(1);
                ++frames;
            }
            EXPECT_GT(frames, 20);  // gone after its own grow and fade (0.4 s or more), reduced or not
            EXPECT_LT(frames, 40);
            // Clears the field for the next round. Running actions are stopped first, so that none
            // is left working on nodes that are about to go.
            ov::Director::instance().getActionManager().removeAllActions();
            for (auto& row : layer->board) std::fill(std::begin(row), std::end(row), nullptr);
            layer->bar->removeAllChildren(true);
        }
}

TEST_F(FieldEffects, ParticleBurstsAreShort) {
    MotionOff off;
    for (const char* file : {"bubble_exp.plist", "winStar.plist"}) {
        SCOPED_TRACE(file);
        ov::RefPtr<ov::ParticleSystem> full(createBurst(file));
        // The setting counts at the moment a burst is created: full was made with it off,
        // shortBurst with it on. It goes off again before the checks, which read only the two
        // finished configs.
        ReduceMotion::setOn(true);
        ov::RefPtr<ov::ParticleSystem> shortBurst(createBurst(file));
        ReduceMotion::setOn(false);
        ASSERT_TRUE(full && shortBurst);
        EXPECT_FLOAT_EQ(shortBurst->config().life, full->config().life * ReduceMotion::BURST_SHARE);
        // A duration of zero or less is no span of time that could be shortened, so only a
        // positive one is compared.
        if (full->config().duration > 0) {
            EXPECT_FLOAT_EQ(shortBurst->config().duration, full->config().duration * ReduceMotion::BURST_SHARE);
        }
        // The share shortens the burst in time but does not thin it out: the particle limit stays
        // the same.
        EXPECT_EQ(shortBurst->config().maxParticles, full->config().maxParticles);
    }
}

class MotionScreens : public orbveil_test::ScreenTest {
protected:
    MotionOff off;
};

TEST_F(MotionScreens, TheMapArrowKeepsStill) {
    for (bool reduced : {false, true}) {
        // Set before the screen is built, so the arrow starts its life under the setting being
        // tested.
        ReduceMotion::setOn(reduced);
        DataManager::getInstance()->setBestLevel(5);
        DataManager::getInstance()->setCurrentLevel(3);
        present(LevelSelectScene::createScene());
        ov::Node* arrow = h.findByName("arrow");
        ASSERT_NE(arrow, nullptr);
        const ov::Vec2 start = arrow->getPosition();
        h.stepSeconds(0.3f);
        // One check covers both rounds: with the setting on the position must be exactly equal,
        // with it off it must have changed. An arrow that never moved would fail the first round.
        EXPECT_EQ(arrow->getPosition() == start, reduced) << (reduced ? "reduced" : "full");
        // Drops this screen so that the next findByName can only find the new arrow.
        ov::Director::instance().reset();
    }
}

TEST_F(MotionScreens, ThePauseDialogHasASwitch) {
    DataManager::getInstance()->setScoreByLevel(0, 100);
    DataManager::getInstance()->setCurrentLevel(0);
    ov::Scene* scene = PlayLayer::createScene();
    present(scene);
    h.stepSeconds(2);
    PopManager::pauseGame(PlayLayer::inScene(scene));
    h.stepSeconds(1);
    auto* button = dynamic_cast<ov::Button*>(h.findByName("motion"));
    ASSERT_NE(button, nullptr);
    // The count covers cues from before the tap too, so only the difference is compared.
    const int clicks = orbveil_test::cueCount("click");
    tapNode(button);
    EXPECT_TRUE(ReduceMotion::isOn());
    EXPECT_EQ(orbveil_test::cueCount("click"), clicks + 1);
    // The same node is tapped again, so changing the setting must not replace the button in the
    // open dialog.
    tapNode(button);
    EXPECT_FALSE(ReduceMotion::isOn());
}

}  // namespace
