// SPDX-License-Identifier: MIT
#include "actions/Action.h"

#include "actions/ActionManager.h"
#include "harness/Harness.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ov;

namespace {
// Checks how actions change a node as frames of 1/60 s pass. A Stage gives each test a running
// scene with one node in it; its harness is declared first, so it is constructed before the scene
// and the node are created. The constructor steps one frame before an action is started, so the
// frames a test counts begin with the action's own first step. The tests then start actions, step
// a chosen time and compare the node's state or a callback count with values worked out from that
// time.
struct Stage {
    Harness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    Stage() {
        scene->addChild(node);
        Director::instance().runScene(scene);
        h.stepFrames(1);
    }
};
}  // namespace

TEST(Action, OneSecondEndsInFrameSixtyExactlyOnItsEndValue) {
    Stage s;
    s.node->setPosition(0.1f, 0.3f);
    s.node->runAction(MoveTo::create(1.0f, {333.3f, 77.7f}));
    s.h.stepFrames(59);
    EXPECT_NE(s.node->getPositionX(), 333.3f);
    s.h.stepFrames(1);
    // Compared exactly on purpose: adding up float steps from 0.1 could miss 333.3 by a last bit,
    // so the final step has to land on the target itself.
    EXPECT_EQ(s.node->getPositionX(), 333.3f);
    EXPECT_EQ(s.node->getPositionY(), 77.7f);
    EXPECT_EQ(s.node->getNumberOfRunningActions(), 0u);
}

TEST(Action, EndValuesAreExact) {
    Stage s;
    s.node->setScale(0.37f);
    s.node->setRotation(11.1f);
    s.node->setOpacity(3);
    s.node->runAction(
        Spawn::create(ScaleTo::create(0.3f, 1.7f), RotateTo::create(0.7f, 270.0f), FadeTo::create(0.2f, 201)));
    // One second outlasts the longest of the three (0.7 s), so the shorter ones must also hold
    // their end values while the others still run.
    s.h.stepSeconds(1);
    EXPECT_EQ(s.node->getScale(), 1.7f);
    EXPECT_EQ(s.node->getRotation(), 270.0f);
    EXPECT_EQ(s.node->getOpacity(), 201);
}

TEST(Action, ZeroLengthActionsCompleteInTheFrameTheyStart) {
    Stage s;
    int calls = 0;
    s.node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; }), Hide::create(),
                                       CallFunc::create([&] { ++calls; })));
    s.h.stepFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(s.node->isVisible());
}

TEST(Action, SequenceHandsLeftOverTimeToTheNextStep) {
    Stage s;
    // 0.025 s then a 1 s move: after 3 frames (0.05 s) the move has run 0.025 s, not 0.0167 s.
    s.node->runAction(Sequence::create(DelayTime::create(0.025f), MoveBy::create(1.0f, {1000, 0})));
    // Dropping the rest of the second frame would leave x near 16.7 instead of 1000 × 0.025 = 25.
    s.h.stepFrames(3);
    EXPECT_NEAR(s.node->getPositionX(), 25.0f, 0.01f);
}

TEST(Action, CallbacksRunInOrderWithTheirDelays) {
    Stage s;
    std::vector<std::string> log;
    auto at = [&](const char* what) { return CallFunc::create([&log, what] { log.push_back(what); }); };
    s.node->runAction(Sequence::create(at("a"), DelayTime::create(0.1f), at("b"), DelayTime::create(0.1f), at("c")));
    s.h.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    // Five frames make 0.083 s, still short of the 0.1 s delay.
    s.h.stepFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    s.h.stepFrames(1);  // the first delay counts from the start of the first frame: 6 × 1/60 = 0.1 s
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    s.h.stepFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // Frame 12 is 0.2 s, so the second delay counts from the end of the first and no frame is lost
    // between them.
    s.h.stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Action, RepeatRunsItsBodyNTimes) {
    Stage s;
    int calls = 0;
    s.node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // The three rounds are over after 0.3 s; the remaining 0.7 s would show a fourth.
    s.h.stepSeconds(1);
    EXPECT_EQ(calls, 3);
}

TEST(Action, RepeatForeverKeepsGoingUntilStoppedByTag) {
    Stage s;
    int calls = 0;
    Action* a = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })));
    a->setTag(7);
    s.node->runAction(a);
    s.h.stepSeconds(1);
    // Each round takes 6 frames, so the tenth call falls on frame 60, the last one stepped; time
    // lost between rounds would give 9.
    EXPECT_EQ(calls, 10);
    s.node->stopActionByTag(7);
    s.h.stepSeconds(1);
    EXPECT_EQ(calls, 10);
}

TEST(Action, MovesOfTheSameNodeAddUp) {
    Stage s;
    s.node->runAction(MoveBy::create(1.0f, {60, 0}));
    // Both moves run at once, so each may add only its own share; writing a position worked out
    // from its own start would wipe out the other's progress.
    s.node->runAction(MoveBy::create(1.0f, {0, 30}));
    s.h.stepSeconds(1);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 60);
    EXPECT_FLOAT_EQ(s.node->getPositionY(), 30);
}

TEST(Action, JumpAndBezierEndOnTheirTargets) {
    Stage s;
    auto* other = Node::create();
    s.scene->addChild(other);
    s.node->runAction(JumpBy::create(0.5f, {100, 0}, 50, 2));
    other->runAction(BezierTo::create(0.5f, {{0, 300}, {200, 300}, {200, 0}}));
    // Two hops in 0.5 s take 0.25 s each, so 8 frames (0.133 s) is just past the top of the first.
    s.h.stepFrames(8);  // mid-jump: above the line
    EXPECT_GT(s.node->getPositionY(), 10);
    s.h.stepSeconds(1);
    EXPECT_NEAR(s.node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(s.node->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(other->getPositionY(), 0, 1e-3);
}

TEST(Action, EaseInOutIsSlowAtBothEnds) {
    Stage s;
    s.node->runAction(EaseInOut::create(MoveBy::create(1.0f, {100, 0}), 2));
    s.h.stepFrames(6);  // t = 0.1: eased 0.02
    // With rate 2 the first half follows 0.5 × (2t)², so t = 0.1 gives 0.02 and x = 2, where an
    // even move would be at 10.
    EXPECT_NEAR(s.node->getPositionX(), 2.0f, 0.01f);
    s.h.stepFrames(24);  // t = 0.5
    EXPECT_NEAR(s.node->getPositionX(), 50.0f, 0.01f);
    s.h.stepFrames(30);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), 100.0f);
}

TEST(Action, RemoveSelfInsideASequenceFreesTheNodeSafely) {
    Stage s;
    bool after = false;
    auto* n = Node::create();
    s.scene->addChild(n);
    n->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { after = true; })));
    s.h.stepSeconds(0.5f);
    // Only the Stage's own node is left. The removed node may be gone by now, so it is not read
    // through n again.
    EXPECT_EQ(s.scene->getChildrenCount(), 1u);
    EXPECT_FALSE(after);  // clean-up stopped the rest of the sequence with the node
}

TEST(Action, FadeInAndOut) {
    Stage s;
    s.node->runAction(Sequence::create(FadeOut::create(0.25f), FadeIn::create(0.25f)));
    s.h.stepFrames(15);
    EXPECT_EQ(s.node->getOpacity(), 0);
    s.h.stepFrames(15);
    EXPECT_EQ(s.node->getOpacity(), 255);
}

// A pass that steps only some targets moves their actions as a frame would and leaves the others where they were;
// an action started on another target before the passes takes its first step with the next whole frame.
TEST(Action, APartialPassStepsOnlyTheTargetsItAccepts) {
    Stage s;
    Node* other = Node::create();
    s.scene->addChild(other);
    // 60 units in 1 s is one unit a frame, so each position below reads as the number of steps
    // taken: 1 + 30 = 31 for the accepted node, 1 for the refused one.
    s.node->runAction(MoveBy::create(1.0f, {60, 0}));
    other->runAction(MoveBy::create(1.0f, {60, 0}));
    s.h.stepFrames(1);  // both actions take their first step
    Node* late = Node::create();
    s.scene->addChild(late);
    late->runAction(MoveBy::create(1.0f, {60, 0}));
    ActionManager& actions = Director::instance().getActionManager();
    for (int i = 0; i < 30; ++i) actions.update(1.0f / 60, [&s](const Node* n) { return n == s.node; });
    EXPECT_NEAR(s.node->getPositionX(), 31, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-3);
    EXPECT_EQ(late->getPositionX(), 0);
    s.h.stepFrames(1);
    EXPECT_NEAR(s.node->getPositionX(), 32, 1e-3);
    EXPECT_NEAR(other->getPositionX(), 2, 1e-3);
    EXPECT_NEAR(late->getPositionX(), 1, 1e-3);
}
