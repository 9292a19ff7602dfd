// SPDX-License-Identifier: MIT
// Keyboard focus over a screen's buttons: where each arrow goes, which buttons count, the default, the outline.
#include "presentation/FocusRing.h"

#include "base/GameWide.h"

#include "harness/Harness.h"
#include "input/Events.h"
#include "scene/Scene.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Move = FocusRing::Move;

// A dialog's layout: two buttons side by side at the bottom, one above the left one, one far up and to the right.
const std::vector<ov::Vec2> kLayout = {{100, 100}, {300, 100}, {100, 300}, {600, 320}};

// Points are passed without any nodes, and y grows upwards. Both from and to are indexes into
// kLayout, so a row where they are equal asserts that the focus holds.
TEST(FocusRingNearest, EachArrowPicksTheClosestButtonThatWayAndStaysAtAnEdge) {
    const struct {
        size_t from;
        Move move;
        size_t to;
        const char* why;
    } cases[] = {
        {0, Move::Right, 1, "level neighbour"},
        {1, Move::Left, 0, "level neighbour, back"},
        {0, Move::Up, 2, "straight above beats the far one up to the right"},
        {1, Move::Up, 2, "200 up and 200 across is nearer than 220 up and 300 across"},
        {2, Move::Right, 3, "nearly level beats the one below to the right"},
        {3, Move::Left, 2, "nearly level, back"},
        {2, Move::Down, 0, "straight below"},
        {0, Move::Left, 0, "nothing that way: the focus stays"},
        {0, Move::Down, 0, "the bottom edge"},
        {3, Move::Up, 3, "the top edge"},
        {3, Move::Right, 3, "the right edge"},
    };
    // Plain distance cannot be the measure. From 2 at (100, 300), Right must reach 3, which is 500
    // across and 20 up, although 1 is only about 283 away at 200 across and 200 down. Drift off
    // the arrow's axis has to weigh more than length along it.
    for (const auto& c : cases) EXPECT_EQ(FocusRing::nearest(kLayout, c.from, c.move), c.to) << c.why;
}

TEST(FocusRingNearest, APointLevelWithTheFocusIsNotAboveOrBelowIt) {
    const std::vector<ov::Vec2> row = {{100, 100}, {300, 100.5f}};
    // Index 1 stands only 0.5 higher, so Up must not jump 200 units sideways to it. Getting the
    // starting index back is how nearest says there is nowhere to go.
    EXPECT_EQ(FocusRing::nearest(row, 0, Move::Up), 0u);
    EXPECT_EQ(FocusRing::nearest(row, 0, Move::Down), 0u);
    EXPECT_EQ(FocusRing::nearest({}, 0, Move::Up), 0u);         // no points at all
    EXPECT_EQ(FocusRing::nearest(kLayout, 9, Move::Left), 9u);  // a focus past the end stays put
}

TEST(FocusRingKeys, ArrowsMoveReturnAndSpacePressNothingElseDoes) {
    const struct {
        ov::KeyCode key;
        bool moves, presses;
    } keys[] = {
        {ov::KeyCode::Up, true, false},      {ov::KeyCode::Down, true, false},   {ov::KeyCode::Left, true, false},
        {ov::KeyCode::Right, true, false},   {ov::KeyCode::Return, false, true}, {ov::KeyCode::Space, false, true},
        {ov::KeyCode::Back, false, false},   {ov::KeyCode::Menu, false, false},  {ov::KeyCode::Tab, false, false},
        {ov::KeyCode::PageUp, false, false},
    };
    for (const auto& k : keys) {
        // Left unset and never read: this test checks whether a key maps to a move, not which
        // direction comes out. The directions are covered by the tests that drive a whole ring.
        Move m;
        EXPECT_EQ(FocusRing::moveFor(k.key, m), k.moves) << static_cast<int>(k.key);
        EXPECT_EQ(FocusRing::isPress(k.key), k.presses) << static_cast<int>(k.key);
    }
}

// Runs the ring against real buttons in a running scene. The harness is declared first, so it
// exists before the constructor body builds nodes and is still there when the destructor body
// resets the game-wide state.
class FocusRingOnDialog : public ::testing::Test {
protected:
    FocusRingOnDialog() {
        // The keysInUse flag is process-wide and outlasts a test. The outline test needs it unset
        // at the start, so the state is reset on the way in as well as on the way out.
        resetGameWide();
        scene = ov::Scene::create();
        dialog = ov::Node::create();
        scene->addChild(dialog);
        ov::Director::instance().runScene(scene);
        harness.stepFrames(1);
    }
    ~FocusRingOnDialog() override { resetGameWide(); }

    // Adds a named button to the dialog, or to parent when one is given. The returned pointer is
    // plain and must not be used once the button has been removed from the tree.
    ov::Button* button(const char* name, ov::Vec2 at, ov::Node* parent = nullptr) {
        ov::Button* b = ov::Button::create();
        b->setName(name);
        b->setContentSize({80, 40});
        b->setPosition(at);
        // The listener keeps the name pointer itself, not a copy of the text, so callers must pass
        // strings that outlive the button, as literals do.
        b->addTouchEventListener([this, name](ov::Button*, ov::ButtonEvent e) {
            if (e == ov::ButtonEvent::Ended) pressed.push_back(name);
        });
        (parent ? parent : dialog)->addChild(b);
        return b;
    }
    // Turns targets into names, so a failed comparison prints readable lists instead of pointers.
    std::vector<std::string> names(const std::vector<FocusRing::Target>& targets) const {
        std::vector<std::string> out;
        out.reserve(targets.size());
        for (const auto& t : targets) out.push_back(t.node->getName());
        return out;
    }

    ov::Harness harness;
    ov::Scene* scene = nullptr;
    ov::Node* dialog = nullptr;
    // Names in the order their Ended events came. It is not cleared between steps, so later checks
    // in a test include the earlier presses.
    std::vector<std::string> pressed;
};

TEST_F(FocusRingOnDialog, OnlyButtonsATapCouldPressCountInReadingOrder) {
    button("close", {600, 900});
    // Added before yes but expected after it, so the order must come from positions and not from
    // the order of creation.
    button("no", {400, 500});
    button("yes", {200, 503});  // a few units off the row is the same row
    button("off", {300, 700})->setEnabled(false);
    button("hidden", {300, 650})->setVisible(false);
    ov::Node* folded = ov::Node::create();
    folded->setVisible(false);
    dialog->addChild(folded);
    // This button is itself visible and enabled. Only its parent is hidden, so the search has to
    // take the state of ancestors into account.
    button("inFolded", {300, 600}, folded);
    EXPECT_EQ(names(FocusRing::buttonsUnder(dialog)), (std::vector<std::string>{"close", "yes", "no"}));
    // Hiding the root must empty the list too, not just hiding something below it.
    dialog->setVisible(false);
    EXPECT_TRUE(FocusRing::buttonsUnder(dialog).empty());
    EXPECT_TRUE(FocusRing::buttonsUnder(nullptr).empty());
}

TEST_F(FocusRingOnDialog, TheDefaultIsThePreferredButtonElseTheFirstThatDoesNotClose) {
    button("shop_close", {600, 900});
    button("buy", {200, 500});
    button("more", {400, 500});
    const struct {
        const char* preferred;
        const char* focused;
    } cases[] = {{"", "buy"}, {"more", "more"}, {"missing", "buy"}};
    // Reading order here is shop_close, buy, more. The name "missing" matches no button and falls
    // back to buy, not to shop_close, although that one comes first. Each case builds a new ring,
    // so no focus carries over from the one before.
    for (const auto& c : cases) {
        FocusRing ring([this] { return FocusRing::buttonsUnder(dialog); }, c.preferred);
        ASSERT_NE(ring.focused(), nullptr);
        EXPECT_EQ(ring.focused()->getName(), c.focused) << c.preferred;
    }
    // A lone close button is still the default: Return then closes, as the back key does.
    dialog->removeAllChildren();
    button("close", {600, 900});
    FocusRing lone([this] { return FocusRing::buttonsUnder(dialog); });
    ASSERT_NE(lone.focused(), nullptr);
    EXPECT_EQ(lone.focused()->getName(), "close");
}

// Arrows act when the key goes down, Return and Space when it comes up. The result tells the
// caller whether the ring used the key, so Back gives false and stays free for other handling.
TEST_F(FocusRingOnDialog, ReturnPressesTheFocusedButtonAndTheFocusFollowsTheArrows) {
    button("left", {200, 500});
    button("right", {400, 500});
    FocusRing ring([this] { return FocusRing::buttonsUnder(dialog); });
    EXPECT_TRUE(ring.keyPressed(ov::KeyCode::Right));
    EXPECT_TRUE(ring.keyReleased(ov::KeyCode::Return));
    EXPECT_TRUE(ring.keyPressed(ov::KeyCode::Left));
    EXPECT_TRUE(ring.keyReleased(ov::KeyCode::Space));
    EXPECT_FALSE(ring.keyReleased(ov::KeyCode::Back));
    // The focus starts on left, Right moves it and Return presses right, then Left moves it back
    // and Space presses left.
    EXPECT_EQ(pressed, (std::vector<std::string>{"right", "left"}));
    // Over play Space fires: a dialog's ring leaves it alone.
    FocusRing overPlay([this] { return FocusRing::buttonsUnder(dialog); }, "", false);
    EXPECT_FALSE(overPlay.keyReleased(ov::KeyCode::Space));
    // This second ring has its own focus, which starts at the default, so Return adds another
    // "left" to the list.
    EXPECT_TRUE(overPlay.keyReleased(ov::KeyCode::Return));
    EXPECT_EQ(pressed, (std::vector<std::string>{"right", "left", "left"}));
}

TEST_F(FocusRingOnDialog, AFocusedButtonThatGoesOrIsDisabledHandsTheFocusToTheDefault) {
    button("first", {200, 500});
    ov::Button* second = button("second", {400, 500});
    FocusRing ring([this] { return FocusRing::buttonsUnder(dialog); });
    ring.keyPressed(ov::KeyCode::Right);
    ASSERT_EQ(ring.focused(), second);
    // No key is sent after this, yet the next focused() must already answer with the default. The
    // ring therefore has to check its target against the current buttons whenever it is asked, not
    // only when a key arrives.
    second->setEnabled(false);
    EXPECT_EQ(ring.focused()->getName(), "first");
    second->setEnabled(true);
    ring.keyPressed(ov::KeyCode::Right);
    // The tree lets go of the button here, so second must not be touched below. The ring still has
    // it as its last focus and must notice that it is gone before pressing anything.
    second->removeFromParent(true);
    ring.keyReleased(ov::KeyCode::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"first"}));
    dialog->removeAllChildren();
    EXPECT_EQ(ring.focused(), nullptr);
    // With no buttons left there is nothing to press, and the key is reported as unused.
    EXPECT_FALSE(ring.keyReleased(ov::KeyCode::Return));
}

TEST_F(FocusRingOnDialog, TheOutlineShowsOnlyOnceKeysAreInUseAndMovesWithTheFocus) {
    ov::Button* a = button("a", {200, 500});
    ov::Button* b = button("b", {400, 500});
    FocusRing ring([this] { return FocusRing::buttonsUnder(dialog); });
    ring.showOutline();  // a player who only taps sees no outline
    EXPECT_EQ(a->getChildByName(FocusRing::kOutlineName), nullptr);
    // The focus moves before the outline is drawn, so the first arrow outlines b and leaves a
    // without one.
    ring.keyPressed(ov::KeyCode::Right);
    EXPECT_TRUE(gameWide().keysInUse);
    EXPECT_EQ(a->getChildByName(FocusRing::kOutlineName), nullptr);
    EXPECT_NE(b->getChildByName(FocusRing::kOutlineName), nullptr);
    // The outline is no button: the ring never counts it as a target.
    EXPECT_EQ(FocusRing::buttonsUnder(dialog).size(), 2u);
    ring.keyPressed(ov::KeyCode::Left);
    EXPECT_NE(a->getChildByName(FocusRing::kOutlineName), nullptr);
    EXPECT_EQ(b->getChildByName(FocusRing::kOutlineName), nullptr);
    // A dialog over it takes the outline (one on screen); a key after the dialog has gone brings it back.
    ov::Node* over = ov::Node::create();
    scene->addChild(over);
    ov::Button* yes = button("yes", {300, 300}, over);
    FocusRing dialogRing([over] { return FocusRing::buttonsUnder(over); });
    // Tab neither moves nor presses, but as a key it still brings the outline to the ring's
    // current focus, here the default button.
    dialogRing.keyPressed(ov::KeyCode::Tab);
    EXPECT_NE(yes->getChildByName(FocusRing::kOutlineName), nullptr);
    EXPECT_EQ(a->getChildByName(FocusRing::kOutlineName), nullptr);
    // The button yes and its outline go with the dialog. The function inside dialogRing still
    // holds the plain pointer over, so that ring must not be asked for its focus after this line.
    over->removeFromParent(true);
    // Tab leaves the focus where it was, so the outline must come back on a.
    ring.keyPressed(ov::KeyCode::Tab);
    EXPECT_NE(a->getChildByName(FocusRing::kOutlineName), nullptr);
}

}  // namespace
