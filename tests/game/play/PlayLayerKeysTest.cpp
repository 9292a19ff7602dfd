// SPDX-License-Identifier: MIT
// The play screen's keyboard (and the gamepad through it): the aim turned by Left and Right, fired by Up, Space
// or Return, the swap by Tab or S, the pause by the back key; every shot lands where the mouse's would.
#include "play/PlayLayer.h"

#include "ShotTestSupport.h"

#include "input/GamepadKeys.h"
#include "scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Aims and fires through the key events of the Director, with a fixed field so that two runs can
// be compared cell by cell.
class PlayKeys : public orbveil_test::ShotField {
protected:
    // A field with bubbles to aim at: a candy at the top left keeps the level going.
    void layOut() {
        // A digit is a bubble of that colour and a dot an empty cell. The gaps let shots pass to
        // different depths, so a small error in the aim can change the landing cell.
        putRow(0, "c..3344..1.");
        putRow(1, "..55.66.22");
        putRow(2, "...1..3");
    }
};

// Sends only the key going down. Keeping it apart from release() lets a test repeat it as a held
// key does, or hold Shift while other keys are pressed.
void press(ov::KeyCode code) { ov::Director::instance().handleKey(code, true); }
void release(ov::KeyCode code) { ov::Director::instance().handleKey(code, false); }

using Cells = std::vector<std::pair<int, int>>;
// Lists the cells row by row, so two boards with the same cells filled give equal lists. Colours
// are not compared.
Cells occupied(const PlayLayer* pl) {
    Cells out;
    for (int r = 0; r < MAX_ROWS; ++r)
        for (int c = 0; c < MAX_COLS; ++c)
            if (pl->board[r][c]) out.emplace_back(r, c);
    return out;
}

// For each touch the path is worked out twice, from the point and then from the angle that point
// gave, and both must agree in bounces, end and cell hit.
TEST_F(PlayKeys, KeyboardAimFollowsTheMousePathForTheSameAngle) {
    open();
    layOut();
    load(B_3);
    const ov::Vec2 c = cannonScreen();
    // Straight up, both walls, a steep bounce and the shallowest touch at the screen's edge.
    const ov::Vec2 touches[] = {{360, 900}, {100, 700}, {650, 800}, {0, c.y + 100}, {720, c.y + 300}, {300, 1100}};
    for (const ov::Vec2& t : touches) {
        SCOPED_TRACE(testing::Message() << "touch " << t.x << "," << t.y);
        pl->calculatePath(t);
        ASSERT_FALSE(pl->pathPoints.empty());
        // A copy, because aimAtAngle() fills pathPoints again.
        const std::vector<MyPathPoint> byMouse = pl->pathPoints;
        const RowCol hitByMouse = pl->collisionRowCol;
        const float angle = pl->aimAngle();
        ASSERT_TRUE(pl->aimAtAngle(angle));
        // Must stop the test when it fails: the loop below indexes both lists by the length of the
        // first.
        ASSERT_EQ(pl->pathPoints.size(), byMouse.size());
        EXPECT_EQ(pl->collisionRowCol.invalid, hitByMouse.invalid);
        // The cell is compared only when the path hits one.
        if (!hitByMouse.invalid) {
            EXPECT_EQ(pl->collisionRowCol, hitByMouse);
        }
        for (size_t i = 0; i < byMouse.size(); ++i) {
            // Turning a direction into an angle and back rounds in float, so the points may differ
            // by up to 0.01.
            EXPECT_NEAR(pl->pathPoints[i].position.x, byMouse[i].position.x, 0.01f) << "point " << i;
            EXPECT_NEAR(pl->pathPoints[i].position.y, byMouse[i].position.y, 0.01f) << "point " << i;
            EXPECT_EQ(pl->pathPoints[i].type, byMouse[i].type) << "point " << i;
        }
        EXPECT_NEAR(pl->aimAngle(), angle, 1e-3f);
    }
}

// Plays each shot twice on the same field, once by touch and once by key, and compares the cells
// filled at the end.
TEST_F(PlayKeys, FiredByKeyTheShotLandsWhereTheMousesDoes) {
    const std::vector<ov::KeyCode> fireKeys = {ov::KeyCode::Space, ov::KeyCode::Up, ov::KeyCode::Return};
    const ov::Vec2 touches[] = {{250, 900}, {40, 650}, {690, 720}};
    // The index picks both the touch and the fire key, {40, 650} going with Up for example, so the
    // two lists must stay equally long.
    for (size_t k = 0; k < std::size(touches); ++k) {
        const ov::Vec2 t = touches[k];
        SCOPED_TRACE(testing::Message() << "touch " << t.x << "," << t.y);
        ov::Director::instance().reset();
        open();
        layOut();
        load(B_3);
        shoot(t);
        const Cells byMouse = occupied(pl);
        pl->calculatePath(t);  // the angle the mouse aimed at, read from the same field before the shot
        ov::Director::instance().reset();
        open();
        layOut();
        load(B_3);
        pl->calculatePath(t);
        // Read from the fresh screen before anything is fired, so it belongs to the same field the
        // mouse aimed at.
        const float angle = pl->aimAngle();
        pl->calculatePath({360, 900});  // somewhere else: the keys must turn it back
        // Hides the dots and clears the aim left by the call above, so that dots seen further down
        // can only come from aimAtAngle().
        for (auto& dot : pl->pathDots) dot->setVisible(false);
        pl->isAiming = false;
        pl->aimDirection = {0, 0};
        ASSERT_TRUE(pl->aimAtAngle(angle));
        int shown = 0;
        for (auto& dot : pl->pathDots) shown += dot->isVisible();
        EXPECT_GT(shown, 0) << "the aim line shows while the keys aim";
        press(fireKeys[k]);
        release(fireKeys[k]);
        EXPECT_EQ(pl->gameState, GS_FLYING);
        EXPECT_EQ(pl->bulletNumber, 11);
        // At most 400 frames, so a shot that never lands ends in a failed comparison and not in an
        // endless loop.
        for (int i = 0; i < 400 && pl->gameState == GS_FLYING; ++i) harness.stepFrames(1);
        EXPECT_EQ(occupied(pl), byMouse);
    }
}

// The angle is followed step by step: three presses left give -3, two quarters right -2.5, one
// full degree right -1.5.
TEST_F(PlayKeys, LeftAndRightTurnTheAimByADegreeAndShiftByAQuarter) {
    open();
    layOut();
    load(B_3);
    EXPECT_FLOAT_EQ(pl->aimAngle(), 0.0f);
    for (int i = 0; i < 3; ++i) press(ov::KeyCode::Left);  // a held key's repeats are presses
    release(ov::KeyCode::Left);
    EXPECT_NEAR(pl->aimAngle(), -3.0f, 1e-3f);
    EXPECT_TRUE(pl->isAiming);
    // Shift stays down across both presses and counts until its release; the next Right turns a
    // whole degree again.
    press(ov::KeyCode::Shift);
    press(ov::KeyCode::Right);
    press(ov::KeyCode::Right);
    release(ov::KeyCode::Shift);
    EXPECT_NEAR(pl->aimAngle(), -2.5f, 1e-3f);
    press(ov::KeyCode::Right);
    EXPECT_NEAR(pl->aimAngle(), -1.5f, 1e-3f);
    // From -1.5 these presses would reach 198.5 degrees, far past the limit, so the aim has to be
    // clamped.
    for (int i = 0; i < 200; ++i) press(ov::KeyCode::Right);
    EXPECT_NEAR(pl->aimAngle(), PlayLayer::kMaxKeyAim, 1e-3f) << "held long, the aim stops at the widest angle";
    EXPECT_FALSE(pl->pathPoints.empty());
    EXPECT_EQ(pl->bulletNumber, 12) << "turning never fires";
}

// No aim is set first, so the shot must take the barrel's resting direction; a sideways part of 0
// shows it.
TEST_F(PlayKeys, FireWithoutAimingShootsAlongTheAimAsItStands) {
    open();
    layOut();
    load(B_3);
    press(ov::KeyCode::Space);
    release(ov::KeyCode::Space);
    EXPECT_EQ(pl->gameState, GS_FLYING);
    EXPECT_NEAR(pl->flightDirection.x, 0.0f, 1e-5f) << "straight up";
}

TEST_F(PlayKeys, TabAndSSwapTheBubblesAndOtherKeysDoNothing) {
    open();
    layOut();
    load(B_3);
    ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
    for (ov::KeyCode swap : {ov::KeyCode::Tab, ov::KeyCode::S}) {
        // Read again for each key, because the swap before has exchanged the two.
        const int ready = pl->cannon->getReadyBall()->getBType(), waiting = pl->cannon->getWaitingBall()->getBType();
        press(swap);
        release(swap);
        // Lets the swap finish. The cannon ignores a second swap while one is running, so without
        // the wait S would seem to do nothing.
        harness.stepSeconds(0.4f);
        EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), waiting);
        EXPECT_EQ(pl->cannon->getWaitingBall()->getBType(), ready);
    }
    // Down is among them because no hint is on offer on this screen; with one it would turn the
    // aim.
    for (ov::KeyCode other : {ov::KeyCode::Other, ov::KeyCode::Down, ov::KeyCode::PageUp, ov::KeyCode::Home,
                              ov::KeyCode::WheelUp, ov::KeyCode::Shift}) {
        press(other);
        release(other);
    }
    harness.stepFrames(2);
    EXPECT_EQ(harness.findByName("pauseOverlay"), nullptr) << "only the back key pauses";
    EXPECT_EQ(pl->bulletNumber, 12);
    EXPECT_EQ(pl->gameState, GS_READY);
    press(ov::KeyCode::Menu);  // a gamepad's Start
    release(ov::KeyCode::Menu);
    EXPECT_NE(harness.findByName("pauseOverlay"), nullptr);
}

TEST_F(PlayKeys, AGamepadAimsSwapsAndFiresAShot) {
    open();
    layOut();
    load(B_3);
    // The pad only translates: its buttons and stick become key codes handed to the Director, the
    // same way the keyboard's arrive.
    ov::GamepadKeys pad([](ov::KeyCode k, bool down) { ov::Director::instance().handleKey(k, down); });
    // The stick held left: one degree at once, then one every few frames once it has been held a while.
    pad.stick(-1, 0);
    // Long enough for four turns: one at once, one after kRepeatDelay and two more kRepeatEvery
    // apart, which makes the -4 degrees checked below.
    for (int i = 0; i < ov::GamepadKeys::kRepeatDelay + 2 * ov::GamepadKeys::kRepeatEvery; ++i) {
        pad.step();
        harness.stepFrames(1);
    }
    // Centred before the angle is read, so no further repeat can turn the aim.
    pad.stick(0, 0);
    EXPECT_NEAR(pl->aimAngle(), -4.0f, 1e-3f);
    const int ready = pl->cannon->getReadyBall()->getBType(), waiting = pl->cannon->getWaitingBall()->getBType();
    pad.button(ov::PadButton::X, true);
    pad.button(ov::PadButton::X, false);
    harness.stepSeconds(0.4f);
    EXPECT_EQ(pl->cannon->getReadyBall()->getBType(), waiting);
    EXPECT_EQ(pl->cannon->getWaitingBall()->getBType(), ready);
    ASSERT_FALSE(pl->pathPoints.empty()) << "the path the stick aimed stays shown through the swap";
    // Kept to show that neither the swap nor firing works out a new path: the shot must end where
    // the line pointed.
    const ov::Vec2 landing = pl->pathPoints.back().position;
    pad.button(ov::PadButton::A, true);
    pad.button(ov::PadButton::A, false);
    EXPECT_EQ(pl->gameState, GS_FLYING);
    EXPECT_EQ(pl->bulletNumber, 11);
    EXPECT_EQ(pl->pathPoints.back().position, landing);
    // Pressed while the shot is still flying, so the pause has to open during a flight too.
    pad.button(ov::PadButton::Start, true);
    pad.button(ov::PadButton::Start, false);
    EXPECT_NE(harness.findByName("pauseOverlay"), nullptr) << "Start pauses";
}

// Tries the keys in two states that refuse an aim, the level's start and a flight, with one
// accepted shot between them.
TEST_F(PlayKeys, KeysAimNothingWhileATouchWouldBeRefused) {
    // Uses start() because the test needs the screen before the level is ready to play.
    pl = start(kEmptyLevel);
    EXPECT_FALSE(pl->isPropOfferShown);  // the level is still starting
    EXPECT_FALSE(pl->aimAtAngle(10));
    press(ov::KeyCode::Space);
    release(ov::KeyCode::Space);
    EXPECT_NE(pl->gameState, GS_FLYING);
    // Lets the start of the level pass; from here on the keys are accepted.
    harness.stepSeconds(1.0f);
    // With the aim line switched off, a key must still fire.
    pl->isAimLineOn = false;
    layOut();
    load(B_3);
    press(ov::KeyCode::Space);
    release(ov::KeyCode::Space);
    ASSERT_EQ(pl->gameState, GS_FLYING);
    EXPECT_FALSE(pl->aimAtAngle(5)) << "not during a flight";
    press(ov::KeyCode::Return);
    release(ov::KeyCode::Return);
    // From 12 shots only one is gone, so Return during the flight spent nothing.
    EXPECT_EQ(pl->bulletNumber, 11) << "one shot at a time";
}

}  // namespace
