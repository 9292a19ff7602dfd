// SPDX-License-Identifier: MIT
#include "scene/Node.h"

#include "actions/Action.h"
#include "harness/Harness.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

using namespace ov;

namespace {
// Counts its own destruction, so tests can see who keeps a node alive.
struct Probe : Node {
    // Shared by all probes in the program, so a test that expects exactly 1 relies on earlier
    // tests having freed theirs.
    static inline int alive = 0;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    int updates = 0;
    void update(float) override { ++updates; }
};
}  // namespace

TEST(Node, HelloWorld) {
    Harness h;
    auto* scene = Scene::create();
    auto* node = Node::create();
    node->setPosition(100, 200);
    scene->addChild(node);
    node->runAction(MoveBy::create(0.5f, {60, 0}));
    Director::instance().runScene(scene);
    // The harness steps 1/60 s per frame, so 30 frames are the whole 0.5 s and the node ends at
    // 100 + 60 = 160.
    h.stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 160.0f);
}

TEST(Node, ParentKeepsChildrenAliveAndRemovalFreesThem) {
    Harness h;
    {
        auto* parent = Node::create();
        // Nothing else holds the parent once the pool has dropped its reference during the step
        // below.
        RefPtr<Node> keep(parent);
        auto* child = createAuto<Probe>();
        parent->addChild(child);
        h.stepFrames(1);  // the autorelease pool drops the creator's reference
        EXPECT_EQ(Probe::alive, 1);
        // By now the parent holds the only reference, so the child is destroyed inside this call
        // and its pointer must not be used afterwards.
        child->removeFromParent();
        EXPECT_EQ(Probe::alive, 0);
    }
}

TEST(Node, MoveToParentKeepsTheNodeAndItsActions) {
    Harness h;
    auto* scene = Scene::create();
    auto* a = Node::create();
    auto* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    auto* child = createAuto<Probe>();
    a->addChild(child);
    child->runAction(MoveBy::create(1.0f, {60, 0}));
    Director::instance().runScene(scene);
    h.stepFrames(30);
    // Half of the move is done at this point (x = 30). If changing parents ended the action, x
    // would stay at 30 instead of reaching 60.
    child->moveToParent(b, 3);
    h.stepFrames(30);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(child->getParent(), b);
    EXPECT_FLOAT_EQ(child->getPositionX(), 60.0f);
}

TEST(Node, DrawingOrderIsLocalZThenInsertion) {
    Harness h;
    auto* root = Node::create();
    Node* n[4];
    // n[0] and n[2] share z 1, so only their insertion order can separate them; the result is
    // n[1], n[3], n[0], n[2].
    int z[4] = {1, -1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        n[i] = Node::create();
        root->addChild(n[i], z[i]);
    }
    root->sortChildren();
    const auto& kids = root->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0], n[1]);
    EXPECT_EQ(kids[1], n[3]);
    EXPECT_EQ(kids[2], n[0]);
    EXPECT_EQ(kids[3], n[2]);
}

TEST(Node, WorldConversionFollowsParentTransform) {
    Harness h;
    auto* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);  // clockwise: +x of the parent points down in the world
    auto* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's origin (10, 0) is scaled to (20, 0), turned clockwise to (0, -20) and moved by
    // (100, 100), which gives (100, 80). The conversion back must undo all three steps.
    Vec2 w = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(w.x, 100, 1e-4);
    EXPECT_NEAR(w.y, 80, 1e-4);
    Vec2 back = parent->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(Node, BoundingBoxUsesAnchorAndScale) {
    Node* n = Node::create();
    RefPtr<Node> keep(n);
    n->setContentSize({61, 61});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 100);
    n->setScale(2);
    // The scaled side is 61 * 2 = 122, and the centre anchor puts 61 on each side of 100: from 39
    // to 161.
    Rect r = n->getBoundingBox();
    EXPECT_FLOAT_EQ(r.minX(), 39);
    EXPECT_FLOAT_EQ(r.maxY(), 161);
}

TEST(Node, CascadingOpacityReachesChildrenOnlyWhenEnabled) {
    Harness h;
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The opacities multiply: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST(Node, PausedNodeSkipsActionsSchedulesAndUpdate) {
    Harness h;
    auto* scene = Scene::create();
    auto* p = createAuto<Probe>();
    scene->addChild(p);
    int ticks = 0;
    p->schedule([&](float) { ++ticks; }, "tick");
    p->scheduleUpdate();
    p->runAction(MoveBy::create(1.0f, {60, 0}));
    Director::instance().runScene(scene);
    h.stepFrames(10);
    p->pause();
    // Time spent paused is lost, not caught up after resume(): 30 frames pass in all, but the
    // counts and the position reach only 20.
    h.stepFrames(10);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(p->updates, 10);
    EXPECT_FLOAT_EQ(p->getPositionX(), 10.0f);
    p->resume();
    h.stepFrames(10);
    EXPECT_EQ(ticks, 20);
    EXPECT_FLOAT_EQ(p->getPositionX(), 20.0f);
}

TEST(Node, RemovalWithCleanupEndsActionsAndSchedules) {
    Harness h;
    auto* scene = Scene::create();
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    child->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    Director::instance().runScene(scene);
    h.stepFrames(2);
    // Removes the child from a parent that itself stays in the scene. Both the schedule and the
    // endless action must end, so ticks stays at the 2 frames run so far.
    parent->removeAllChildren();
    h.stepFrames(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(Director::instance().getActionManager().getNumberOfRunningActionsInTarget(child), 0u);
}

TEST(Node, NodeAddedBeforeSceneRunsStartsWhenItEnters) {
    Harness h;
    RefPtr<Scene> scene(Scene::create());  // held across frames: the pool drops the creator's reference
    auto* n = Node::create();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    scene->addChild(n);
    h.stepFrames(5);  // no scene runs yet: nothing moves
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    Director::instance().runScene(scene.get());
    // The full 60 frames are needed to travel 60 units, because the 5 frames before the scene ran
    // did not use up any of the action's time.
    h.stepFrames(60);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
}
