// SPDX-License-Identifier: MIT
// The cannon on a running play screen: loading, the arrival colour check, swaps, the barrel and running out.
#include "play/Cannon.h"

#include "ShotTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CannonOnField : public orbveil_test::ShotField {
protected:
    /// The field "c....5.2" and a loaded cannon: a B_2 ready and a bubble waiting on the stand.
    void openWithBothBubbles() {
        open();
        putRow(0, "c....5.2");
        load(B_2);
        ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
    }
};

TEST(Cannon, BarrelTurnsClockwiseFromStraightUp) {
    ov::Harness h;
    ov::FileUtils::instance().addSearchPath(std::string(ORBVEIL_SOURCE_DIR) + "/res/");
    DataManager::getInstance()->loadResource();
    Cannon* cannon = Cannon::create();
    ASSERT_NE(cannon, nullptr);
    ov::RefPtr<Cannon> keep(cannon);
    const std::pair<ov::Vec2, float> cases[] = {
        {{0, 1}, 0.0f}, {{1, 0}, 90.0f}, {{-1, 0}, -90.0f}, {{1, 1}, 45.0f}, {{-0.5f, 0.866f}, -30.0f}};
    for (const auto& [direction, rotation] : cases) {
        cannon->changeDirection(direction);
        EXPECT_NEAR(cannon->getBarrel()->getRotation(), rotation, 0.01f) << direction.x << "," << direction.y;
    }
}

TEST_F(CannonOnField, TwoShotsLoadTheStandOnceMoreAndThenNothing) {
    open();
    putRow(0, "c....3");
    pl->bulletNumber = 2;
    pl->cannon->generateWaitBubble();
    ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);          // on the stand, travelling to the barrel
    EXPECT_EQ(pl->cannon->getWaitingBall()->getBType(), B_1);  // the smallest colour on the field
    EXPECT_FALSE(pl->cannon->hasReady());
    harness.stepSeconds(0.2f);
    ASSERT_TRUE(pl->cannon->hasReady());
    ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);  // 2 shots left: the stand is refilled
    EXPECT_EQ(pl->cannon->getReadyBall()->getPosition(), ov::Vec2(Cannon::kReadyX, Cannon::kReadyY));
    pl->cannon->getReadyBall()->changeTo(B_5);
    shoot({360, 900});
    ASSERT_TRUE(waitUntilAimable());
    EXPECT_EQ(pl->bulletNumber, 1);
    EXPECT_EQ(pl->cannon->getWaitingBall(), nullptr);  // the ready bubble is the last one
}

TEST_F(CannonOnField, ArrivingColourGoneFromTheFieldTurnsIntoTheSmallestLeftButASpecialKeepsItsKind) {
    const std::pair<BUBBLE_TYPE, BUBBLE_TYPE> cases[] = {{B_7, B_1}, {B_BOMB, B_BOMB}};
    open();
    putRow(0, "c....5.2");
    for (const auto& [changedTo, arrives] : cases) {
        pl->cannon->generateWaitBubble();
        ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
        harness.stepFrames(1);
        // While it travels to the barrel, it stops matching the field (a prop could make it a bomb).
        pl->cannon->getWaitingBall()->changeTo(changedTo);
        harness.stepSeconds(0.2f);
        ASSERT_TRUE(pl->cannon->hasReady());
        EXPECT_EQ(pl->cannon->getReadyBallType(), arrives);
        // Empty the cannon for the next case.
        pl->cannon->shootReadyBall();
        pl->shootingBubble->removeFromParent();
        pl->shootingBubble = nullptr;
        pl->gameState = GS_READY;
        pl->cannon->removeWaitBall();
    }
}

// A touch that starts on the cannon's bubbles swaps them when it ends there; once it moves off them it is an
// aim like any other: it shows the very path a drag to the same point shows and fires along it (or fires
// nothing where no drag would, too close above the cannon).
TEST_F(CannonOnField, DragOffTheCannonsBubblesAimsAndFiresATapSwaps) {
    enum Outcome { SWAPS, FIRES, NOTHING };
    struct Case {
        const char* what;
        bool fromWaiting;             // start on the waiting bubble, else on the ready one
        std::vector<ov::Vec2> moves;  // offsets from the start; the touch ends at the last
        Outcome outcome;
    };
    const Case cases[] = {
        {"a tap on the ready bubble", false, {}, SWAPS},
        {"a wiggle that stays on the bubbles", false, {{20, 10}, {-30, 20}, {40, 0}}, SWAPS},
        {"from the ready bubble up to the field", false, {{0, 40}, {0, 120}, {-90, 560}}, FIRES},
        {"from the waiting bubble up to the field", true, {{10, 70}, {120, 420}}, FIRES},
        {"off the bubbles and back down onto them", false, {{0, 200}, {0, 10}}, NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ov::Director::instance().reset();
        openWithBothBubbles();
        ASSERT_FALSE(HasFatalFailure());
        Cannon* cannon = pl->cannon;
        Bubble* ready = cannon->getReadyBall();
        Bubble* waiting = cannon->getWaitingBall();
        const ov::Vec2 start = cannon->convertToWorldSpace((c.fromWaiting ? waiting : ready)->getPosition());
        const ov::Vec2 end = start + (c.moves.empty() ? ov::Vec2{} : c.moves.back());
        // What an ordinary drag to the end point would show.
        pl->calculatePath(end);
        std::vector<ov::Vec2> expected;
        for (const MyPathPoint& p : pl->pathPoints) expected.push_back(p.position);
        const RowCol expectedCell = pl->collisionRowCol;
        pl->pathPoints.clear();

        harness.touchDown(start.x, start.y);
        ASSERT_TRUE(pl->isSwapTouch);
        for (const ov::Vec2& m : c.moves) harness.touchMove(start.x + m.x, start.y + m.y);
        if (c.outcome != SWAPS) {
            std::vector<ov::Vec2> shown;
            for (const MyPathPoint& p : pl->pathPoints) shown.push_back(p.position);
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(pl->collisionRowCol.invalid, expectedCell.invalid);
            if (!expectedCell.invalid) {
                EXPECT_EQ(pl->collisionRowCol, expectedCell);
            }
        }
        harness.touchUp(end.x, end.y);
        EXPECT_EQ(cannon->getReadyBall(), c.outcome == SWAPS ? waiting : c.outcome == FIRES ? nullptr : ready);
        EXPECT_EQ(cannon->getSwapCount(), c.outcome == SWAPS ? 2 : 0);
        EXPECT_EQ(pl->bulletNumber, c.outcome == FIRES ? 11 : 12);
        EXPECT_EQ(pl->gameState == GS_FLYING, c.outcome == FIRES);
        if (c.outcome == FIRES) {
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(pl->shootingBubble, ready);
        }
    }
}

TEST_F(CannonOnField, TouchOnEitherBubbleSwapsThemAndASecondSwapWaits) {
    openWithBothBubbles();
    ASSERT_FALSE(HasFatalFailure());
    Cannon* cannon = pl->cannon;
    Bubble* ready = cannon->getReadyBall();
    Bubble* waiting = cannon->getWaitingBall();
    waiting->changeTo(B_5);
    const ov::Vec2 readyAt = cannon->convertToWorldSpace(ready->getPosition());
    const ov::Vec2 waitingAt = cannon->convertToWorldSpace(waiting->getPosition());
    const std::pair<ov::Vec2, bool> near[] = {{readyAt + ov::Vec2(60.9f, 0), true},
                                              {readyAt + ov::Vec2(0, 61.0f), false},
                                              {waitingAt + ov::Vec2(-60.9f, 0), true},
                                              {waitingAt + ov::Vec2(0, -61.0f), false}};
    for (const auto& [at, swaps] : near) EXPECT_EQ(cannon->isSwapBubble(at), swaps) << at.x << "," << at.y;

    harness.touchDown(waitingAt.x, waitingAt.y);
    EXPECT_TRUE(pl->isSwapTouch);
    harness.touchUp(waitingAt.x, waitingAt.y);
    EXPECT_EQ(cannon->getReadyBall(), waiting);
    EXPECT_EQ(cannon->getWaitingBall(), ready);
    EXPECT_EQ(cannon->getSwapCount(), 2);
    EXPECT_FALSE(cannon->hasReady());  // no aim during the swap
    EXPECT_EQ(pl->bulletNumber, 12);   // a swap fires nothing
    cannon->swapeBall();
    EXPECT_EQ(cannon->getReadyBall(), waiting);
    harness.stepSeconds(0.25f);
    EXPECT_EQ(cannon->getSwapCount(), 0);
    EXPECT_TRUE(cannon->hasReady());
    EXPECT_EQ(waiting->getPosition(), ov::Vec2(30.5f, 30.5f));
    EXPECT_EQ(ready->getPosition(), ov::Vec2(Cannon::kWaitX, Cannon::kWaitY));
    EXPECT_FLOAT_EQ(ready->getScale(), 0.9f);
    EXPECT_EQ(orbveil_test::cueCount("change_bubble"), 1);
}

TEST_F(CannonOnField, OutOfBubblesWithNothingBoughtLosesTheLevel) {
    open();
    putRow(0, "c....3");
    pl->bulletNumber = 2;
    load(B_5);
    shoot({360, 900});
    ASSERT_TRUE(waitUntilAimable());
    pl->cannon->getReadyBall()->changeTo(B_5);
    shoot({360, 900});
    EXPECT_EQ(pl->bulletNumber, 0);
    EXPECT_EQ(pl->gameState, GS_READY);
    harness.stepSeconds(0.1f);
    EXPECT_FALSE(pl->cannon->hasReady());
    // The offer of 8 more bubbles opens and (nothing bought) closes; 0.3 s later the level is lost.
    harness.stepSeconds(0.5f);
    EXPECT_EQ(pl->gameState, GS_FAILED);
    harness.stepSeconds(0.7f);
    const auto results = harness.findAll<GameOver>();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0]->isWon());
}

TEST_F(CannonOnField, RemovingTheWaitingBubbleTurnsTheBarrelBackUp) {
    open();
    putRow(0, "c....3");
    load(B_3);
    pl->cannon->changeDirection({1, 0});
    pl->cannon->removeWaitBall();
    EXPECT_EQ(pl->cannon->getWaitingBall(), nullptr);
    harness.stepSeconds(0.25f);
    EXPECT_GT(pl->cannon->getBarrel()->getRotation(), 0.0f);
    harness.stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(pl->cannon->getBarrel()->getRotation(), 0.0f);
    EXPECT_TRUE(pl->cannon->hasReady());  // the ready bubble stays
}

// The bubble that takes the stand is drawn at random from the colours on the field: over many reloads every
// colour shows up, and no other.
TEST_F(CannonOnField, NextColourIsDrawnAtRandomFromTheFieldsColours) {
    open();
    putRow(0, "c.2.3.4");
    pl->bulletNumber = 100;
    load(B_3);
    std::set<int> drawn;
    for (int reload = 0; reload < 40; ++reload) {
        ASSERT_NE(pl->cannon->getWaitingBall(), nullptr);
        drawn.insert(pl->cannon->getWaitingBall()->getBType());
        pl->cannon->shootReadyBall();
        pl->shootingBubble->removeFromParent();
        pl->shootingBubble = nullptr;
        pl->gameState = GS_READY;
        pl->cannon->moveWaiteToReady();
        harness.stepSeconds(0.2f);
        ASSERT_TRUE(pl->cannon->hasReady()) << reload;
    }
    EXPECT_EQ(drawn, (std::set<int>{B_1, B_2, B_3, B_4}));
}

}  // namespace
