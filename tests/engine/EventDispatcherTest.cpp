// SPDX-License-Identifier: MIT
#include "input/EventDispatcher.h"

#include "harness/Harness.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ov;

namespace {
// Sets up a running scene and collects what the listeners hear in `log`. `h` is declared first, so
// the harness exists before `Scene::create` runs. The frame stepped in the constructor makes the
// scene the running one before any touch is sent. The listeners keep a pointer to the stage, so it
// must stay in place while they live.
struct Stage {
    Harness h;
    Scene* scene = Scene::create();
    std::vector<std::string> log;
    Stage() {
        Director::instance().runScene(scene);
        h.stepFrames(1);
    }
    // A node with a listener that claims when `claim` and logs every phase it hears.
    Node* add(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
        auto* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        // `name` and `claim` are copied because the callback outlives this call. The value
        // returned is the claim: false means that this listener hears no more of the touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l, n);
        return n;
    }
};
using Log = std::vector<std::string>;
}  // namespace

// "low" is added first yet asked second, so z decides and not the order of adding. "high" refuses,
// so the move and the end go to "low" alone.
TEST(EventDispatcher, TopmostIsAskedFirstAndOnlyClaimersHearTheRest) {
    Stage s;
    s.add("low", 0, true, false);
    s.add("high", 1, false, false);
    s.h.touchDown(10, 10);
    s.h.touchMove(20, 20);
    s.h.touchUp(20, 20);
    EXPECT_EQ(s.log, (Log{"high:began", "low:began", "low:moved", "low:ended"}));
}

TEST(EventDispatcher, SwallowingClaimerStopsTheListenersBelow) {
    Stage s;
    s.add("low", 0, true, false);
    s.add("high", 1, true, true);
    s.h.tap(10, 10);
    EXPECT_EQ(s.log, (Log{"high:began", "high:ended"}));
}

// Swallowing takes effect only together with a claim; a listener that returns false blocks
// nothing.
TEST(EventDispatcher, RefusingSwallowerLetsTheTouchThrough) {
    Stage s;
    s.add("low", 0, true, false);
    s.add("high", 1, false, true);
    s.h.tap(10, 10);
    EXPECT_EQ(s.log, (Log{"high:began", "low:began", "low:ended"}));
}

// Touch order is the reverse of drawing order. A child with z 0 is drawn over its parent and asked
// before it; one with z -1 is drawn behind the parent and asked after it.
TEST(EventDispatcher, ChildDrawnAfterItsParentIsAskedBeforeIt) {
    Stage s;
    Node* parent = s.add("parent", 5, false, false);
    s.add("child", 0, false, false, parent);
    s.add("under", -1, false, false, parent);
    s.h.tap(0, 0);
    EXPECT_EQ(s.log, (Log{"child:began", "parent:began", "under:began"}));
}

// A paused node keeps its listener and hears again after `resume`, while the removed node stays
// silent in both taps.
TEST(EventDispatcher, PausedOrRemovedNodesHearNothing) {
    Stage s;
    Node* a = s.add("a", 0, true, false);
    Node* b = s.add("b", 1, true, false);
    a->pause();
    b->removeFromParent();
    s.h.tap(0, 0);
    EXPECT_TRUE(s.log.empty());
    a->resume();
    s.h.tap(0, 0);
    EXPECT_EQ(s.log, (Log{"a:began", "a:ended"}));
}

// The claimed touch is dropped without a word: neither "ended" nor "cancelled" is logged, so a
// listener cannot count on a closing call here.
TEST(EventDispatcher, RemovingEveryListenerAtOnceEndsTouchesInProgress) {
    Stage s;
    s.add("a", 0, true, false);
    s.h.touchDown(0, 0);
    Director::instance().getEventDispatcher().removeAllListeners();
    s.h.touchMove(5, 5);
    s.h.touchUp(5, 5);
    EXPECT_EQ(s.log, (Log{"a:began"}));
}

// Only `onKeyReleased` is set, so each `keyPress` adds one code and the press passes without a
// handler. The numbers 6 and 10 are pinned, so reordering `KeyCode` fails here.
TEST(EventDispatcher, KeyListenersHearPressAndReleaseWithBackAndReturnCodes) {
    Stage s;
    std::vector<int> codes;
    auto* l = KeyboardListener::create();
    l->onKeyReleased = [&](KeyCode k, Event*) { codes.push_back(static_cast<int>(k)); };
    Director::instance().getEventDispatcher().addListenerWithSceneGraphPriority(l, s.scene);
    s.h.keyPress(KeyCode::Back);
    s.h.keyPress(KeyCode::Return);
    EXPECT_EQ(codes, (std::vector<int>{6, 10}));
}

TEST(EventDispatcher, ListenerDiesWithItsNode) {
    Stage s;
    Node* a = s.add("a", 0, true, false);
    // Compared with a count taken beforehand, so listeners from elsewhere do not matter.
    size_t before = Director::instance().getEventDispatcher().listenerCount();
    a->removeFromParent();
    EXPECT_EQ(Director::instance().getEventDispatcher().listenerCount(), before - 1);
}
