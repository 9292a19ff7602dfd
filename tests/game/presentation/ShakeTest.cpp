// SPDX-License-Identifier: MIT
// The shake action: jitter bounds growing with time, the order of its random draws, and its end position.
#include "presentation/Shake.h"

#include "board/GameRandom.h"

#include "harness/Harness.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Puts one node at (100, 200) in a running scene. The tests measure offsets from that point, so it
// must match the numbers they use.
class ShakeOnNode : public ::testing::Test {
protected:
    ShakeOnNode() {
        scene = ov::Scene::create();
        node = ov::Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
        ov::Director::instance().runScene(scene);
        harness.stepFrames(1);
    }

    ov::Harness harness;
    ov::Scene* scene = nullptr;
    ov::Node* node = nullptr;
};

TEST_F(ShakeOnNode, EndsExactlyOnTheStartingPosition) {
    srand48(7);
    Shake* shake = Shake::create(0.2f, 20);
    ASSERT_NE(shake, nullptr);
    node->setPosition(150, 250);  // the start is where the node is when the shake begins, not when it was made
    node->runAction(shake);
    harness.stepFrames(3);
    // The node has to be off its start part way through, otherwise the equality at the end would
    // also hold for a shake that did nothing.
    EXPECT_NE(node->getPosition(), ov::Vec2(150, 250));
    // Together with the three frames before, this runs past the 0.2 s of the shake, so the action
    // ends by itself and is removed from the node.
    harness.stepSeconds(0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), ov::Vec2(150, 250));
}

TEST_F(ShakeOnNode, StoppedEarlyItStillPutsTheNodeBack) {
    srand48(11);
    node->runAction(Shake::create(5.0f, 30));
    // One second of five is t = 0.2, where a strength of 30 allows offsets up to 6. The node is
    // well away from its start when it is stopped.
    harness.stepSeconds(1.0f);
    ASSERT_NE(node->getPosition(), ov::Vec2(100, 200));
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), ov::Vec2(100, 200));
}

TEST_F(ShakeOnNode, OffsetsStayWithinTimeTimesStrength) {
    struct Case {
        float t;
        float sx, sy;
    };
    const Case cases[] = {
        {0.0f, 20, 20}, {0.01f, 20, 20}, {0.25f, 20, 5}, {0.5f, 0, 40}, {0.99f, 20, 20}, {1.0f, 20, 20}, {1.0f, 3, 60},
    };
    for (const Case& c : cases) {
        srand48(99);
        ov::RefPtr<Shake> shake = Shake::createWithStrength(1.0f, c.sx, c.sy);
        // The shake is driven by hand, without the action manager, so update can be given an exact
        // t as often as needed. This call records the position that offsets are measured from.
        shake->startWithTarget(node);
        float maxX = 0, maxY = 0;
        for (int i = 0; i < 500; ++i) {
            // Each offset is taken from the start and not from the last position. Added up over
            // 500 steps, the jitter would wander out of its bounds.
            shake->update(c.t);
            maxX = std::max(maxX, std::fabs(node->getPosition().x - 100));
            maxY = std::max(maxY, std::fabs(node->getPosition().y - 200));
        }
        // At t = 0.25 with strengths 20 and 5 the limits are 5 across and 1.25 up or down. The
        // small extra allows for float rounding.
        EXPECT_LE(maxX, c.t * c.sx + 1e-4f) << "t " << c.t;
        EXPECT_LE(maxY, c.t * c.sy + 1e-4f) << "t " << c.t;
        // The jitter really uses the room it has (500 draws come near the edge).
        EXPECT_GE(maxX, 0.9f * c.t * c.sx) << "t " << c.t;
        EXPECT_GE(maxY, 0.9f * c.t * c.sy) << "t " << c.t;
        // Puts the node back at (100, 200), so the next case records the same start.
        shake->stop();
        EXPECT_EQ(node->getPosition(), ov::Vec2(100, 200));
    }
}

TEST_F(ShakeOnNode, FirstDrawMovesXAndSecondMovesY) {
    const float sx = 10, sy = 70, t = 0.6f;
    srand48(4242);
    const float r1 = GameRandom::unit();
    const float r2 = GameRandom::unit();
    // Seeding again makes the shake draw the same r1 and r2 that were just read.
    srand48(4242);
    ov::RefPtr<Shake> shake = Shake::createWithStrength(2.0f, sx, sy);
    shake->startWithTarget(node);
    shake->update(t);
    // A draw from 0 to 1 is spread over -sx to +sx and then scaled by t. With sx = 10 and t = 0.6,
    // a draw of 0 gives -6, 0.5 gives 0 and values near 1 approach +6.
    EXPECT_FLOAT_EQ(node->getPosition().x, 100 + t * (r1 * 2 * sx - sx));
    EXPECT_FLOAT_EQ(node->getPosition().y, 200 + t * (r2 * 2 * sy - sy));
    // Exactly two draws per step: after two steps the generator stands at the fifth number of the seed.
    srand48(4242);
    for (int i = 0; i < 4; ++i) GameRandom::unit();
    const float fifth = GameRandom::unit();
    srand48(4242);
    shake->update(t);
    shake->update(t);
    EXPECT_EQ(GameRandom::unit(), fifth);
}

// A duration or strength that is NaN or infinite gives null, so it never reaches a node's
// position. Zero is accepted for both, and a zero duration is kept as zero.
TEST(Shake, CreationRefusesValuesThatAreNotNumbers) {
    ov::Harness harness;
    struct Case {
        float duration, sx, sy;
        bool made;
    };
    const float nan = std::nanf(""), inf = INFINITY;
    const Case cases[] = {
        {0.2f, 20, 20, true},  {0.0f, 5, 5, true},    {1.0f, 0, 0, true}, {nan, 1, 1, false},
        {1.0f, nan, 1, false}, {1.0f, 1, inf, false}, {inf, 1, 1, false},
    };
    for (const Case& c : cases) {
        Shake* s = Shake::createWithStrength(c.duration, c.sx, c.sy);
        EXPECT_EQ(s != nullptr, c.made) << c.duration << " " << c.sx << " " << c.sy;
        if (s) {
            EXPECT_FLOAT_EQ(s->getDuration(), c.duration);
        }
    }
}

}  // namespace
