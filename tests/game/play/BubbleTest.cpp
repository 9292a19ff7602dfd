// SPDX-License-Identifier: MIT
#include "play/Bubble.h"

#include "PlayTestSupport.h"

#include "render/Texture.h"

#include <gtest/gtest.h>

namespace {

using BubbleOnField = orbveil_test::BareField;
using orbveil_test::cueCount;

// Checks what a new bubble looks like before it is placed: its cell is invalid until the field
// assigns one, and it carries neither candy nor skull unless asked for. The colour flag is true at
// both ends of the range B_1 to B_7 but false for B_0.
TEST(Bubble, CreatorsSetKindPictureAndColourFlag) {
    struct Case {
        BUBBLE_TYPE kind;
        const char* picture;
        bool isColor;
    };
    const Case cases[] = {
        {B_1, "bb_1.png", true},
        {B_7, "bb_7.png", true},
        {B_0, "bb_0.png", false},
        {B_RUBBER, "bb_rubber.png", false},
        {B_STONE_3, "bb_stone_3.png", false},
        {B_CANDY, "bb_candy.png", false},
    };
    for (const Case& c : cases) {
        // The bubble has no parent that would keep it alive, so the test holds the reference
        // itself.
        ov::RefPtr<Bubble> b = Bubble::create(c.kind);
        EXPECT_EQ(b->getBType(), c.kind);
        EXPECT_EQ(b->getPicture(), c.picture);
        EXPECT_EQ(b->isColor, c.isColor);
        EXPECT_TRUE(b->getRowCol().invalid);
        EXPECT_EQ(b->candyPiece, nullptr);
        EXPECT_EQ(b->skullSprite, nullptr);
    }
}

TEST(Bubble, RandomBubbleIsAlwaysAColour) {
    // A fixed seed makes draws from the drand48 family repeatable, so the test cannot pass on one
    // run and fail on the next.
    srand48(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        ov::RefPtr<Bubble> b = Bubble::createRandom();
        EXPECT_TRUE(b->isColor) << b->getBType();
        seen.insert(b->getBType());
    }
    EXPECT_EQ(seen.size(), 7u);
}

// Candy and skull are child nodes with pointers of their own. changeTo replaces kind, picture and
// colour flag but must leave the children alone, or a bubble would lose its load when it changes
// kind.
TEST(Bubble, CandyAndSkullSurviveChangeTo) {
    ov::RefPtr<Bubble> b = Bubble::create(B_3, true, true);
    ASSERT_NE(b->candyPiece, nullptr);
    ASSERT_NE(b->skullSprite, nullptr);
    EXPECT_EQ(b->candyPiece->getBType(), B_CANDY);
    // 30.5 is half the 61 units between neighbouring centres, which puts the candy in the middle
    // of the bubble.
    EXPECT_EQ(b->candyPiece->getPosition(), ov::Vec2(30.5f, 30.5f));
    EXPECT_EQ(b->skullSprite->getPicture(), "poison.png");
    EXPECT_EQ(b->getChildren().size(), 2u);
    b->changeTo(B_LEAF);
    EXPECT_EQ(b->getBType(), B_LEAF);
    EXPECT_EQ(b->getPicture(), "bb_leaf.png");
    EXPECT_FALSE(b->isColor);
    EXPECT_EQ(b->getChildren().size(), 2u);
    b->setBType(B_5);  // the kind alone: picture and flag stay
    EXPECT_EQ(b->getPicture(), "bb_leaf.png");
    EXPECT_FALSE(b->isColor);
}

// The limit is inclusive: at a centre distance of exactly 61 the bubbles collide, at 61.01 they no
// longer do.
TEST(Bubble, CollidesUpToOneDiameter) {
    ov::RefPtr<Bubble> a = Bubble::create(B_1), b = Bubble::create(B_2);
    a->setPosition(100, 100);
    b->setPosition(161, 100);
    EXPECT_TRUE(a->isCollisionWith(b.get()));
    b->setPosition(161.01f, 100);
    EXPECT_FALSE(a->isCollisionWith(b.get()));
}

// The bump moves the bubble 15.25 units, a quarter of its diameter, along flightDirection while
// shrinking it to 0.8, then returns both. bumpCount stays raised for the whole way out and back,
// so it tells whether a bump is still running.
TEST_F(BubbleOnField, BumpGoesOutAlongTheFlightAndBack) {
    Bubble* b = put(3, 3, B_2);
    const ov::Vec2 home = b->getPosition();
    layer->flightDirection = {0, 1};
    b->showCollisionEffect(*layer);
    EXPECT_EQ(layer->bumpCount, 1);
    harness.stepFrames(6);  // 0.1 s: at the far end
    EXPECT_NEAR(b->getPositionY(), home.y + 15.25f, 0.01f);
    EXPECT_NEAR(b->getScale(), 0.8f, 0.01f);
    EXPECT_EQ(layer->bumpCount, 1);
    // The way back takes six frames; the seventh leaves room for the end of the animation to lower
    // the counter.
    harness.stepFrames(7);
    EXPECT_NEAR(b->getPositionY(), home.y, 0.01f);
    EXPECT_NEAR(b->getScale(), 1.0f, 0.01f);
    EXPECT_EQ(layer->bumpCount, 0);
}

TEST_F(BubbleOnField, BurstWaitsItsDelayScoresTenAndLeaves) {
    Bubble* b = put(2, 2, B_4);
    ov::RefPtr<Bubble> keep(b);
    layer->board[2][2] = nullptr;  // the caller clears the cell
    b->explodeBubble(*layer, 0.1f, true);
    // Three frames are 0.05 s, half the delay, so nothing may have happened yet. After five more,
    // at 0.133 s, the burst is over.
    harness.stepFrames(3);
    EXPECT_EQ(b->getParent(), layer->bar);
    EXPECT_EQ(layer->getScore(), 0);
    harness.stepFrames(5);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(layer->getScore(), 10);
    EXPECT_EQ(cueCount("eliminate"), 1);
    // The burst particles take the kind's dot picture, where the bubble was.
    auto bursts = harness.findAll<ov::ParticleSystem>();
    ASSERT_EQ(bursts.size(), 1u);
    ASSERT_NE(bursts[0]->getTexture(), nullptr);
    const std::string texture = bursts[0]->getTexture()->getName();
    // The texture name may carry a folder prefix, so only its last 12 characters, the length of
    // the expected ending, are compared.
    EXPECT_EQ(texture.substr(texture.size() - 12), "dot/bl_4.png");
    EXPECT_EQ(bursts[0]->getParent(), layer->bar);
    EXPECT_EQ(bursts[0]->getPosition(), b->getPosition());
    harness.stepSeconds(3.0f);  // a burst, not an emitter: it ends and leaves
    EXPECT_TRUE(harness.findAll<ov::ParticleSystem>().empty());
}

// The candy is handed from the bubble to the layer within the call, so it survives the bubble's
// removal and can fly on its own. Its place is converted to layer coordinates so that it does not
// jump. The counter changes only later, not when the candy departs.
TEST_F(BubbleOnField, CandyLeavesAtOnceAndReachesTheCounter) {
    layer->candyTotal = 1;
    layer->candyLabel = ov::BitmapLabel::create("0", "ui_font.fnt");
    layer->addChild(layer->candyLabel);
    Bubble* b = put(1, 4, B_6, true);
    Bubble* candy = b->candyPiece;
    ov::RefPtr<Bubble> keepCandy(candy);
    // Taken before the burst, while the bubble is still on the bar and its position has a meaning
    // there.
    const ov::Vec2 screen = layer->bar->convertToWorldSpace(b->getPosition());
    layer->board[1][4] = nullptr;
    b->explodeBubble(*layer, 0.02f, false);
    EXPECT_EQ(layer->candyCount, 0);
    EXPECT_EQ(b->candyPiece, nullptr);
    EXPECT_EQ(candy->getParent(), layer.get());
    EXPECT_EQ(candy->getPosition(), screen);
    // At most 0.32 + 1.2 = 1.52 s are needed, so 1.6 s covers the longest wait.
    harness.stepSeconds(1.6f);  // wait up to 0.32 s, then 1.2 s of flight
    EXPECT_EQ(candy->getParent(), nullptr);
    EXPECT_EQ(cueCount("get_candy"), 1);
    EXPECT_EQ(layer->candyLabel->getString(), "1");
}

// The same burst is run with the flag off and on. The skull's own cell is emptied first, so the
// field holds the four bubbles of row 0, and only the active skull adds five, giving 9.
TEST_F(BubbleOnField, SkullGrowsBubblesOnlyWhileSkullsAreActive) {
    putRow(0, "1111");
    Bubble* skull = put(1, 1, B_2, false, true);
    layer->board[1][1] = nullptr;
    layer->isSkullActive = false;
    skull->explodeBubble(*layer, 0, false);
    harness.stepFrames(2);
    EXPECT_EQ(occupied().size(), 4u);

    Bubble* second = put(1, 2, B_2, false, true);
    layer->board[1][2] = nullptr;
    layer->isSkullActive = true;
    second->explodeBubble(*layer, 0, false);
    harness.stepFrames(2);
    EXPECT_EQ(occupied().size(), 9u);
}

TEST_F(BubbleOnField, FallCountsDownAndCuesEveryFourthLanding) {
    putRow(0, "1");
    putRow(3, "22222");  // hangs from nothing
    BubbleManager::signLinkedBubble(*layer);
    BubbleManager::fallUnlinkedBubbleList(*layer);
    EXPECT_EQ(layer->fallingCount, 5);
    harness.stepSeconds(3.0f);
    EXPECT_EQ(layer->fallingCount, 0);
    // Counting down 4, 3, 2, 1, 0: the cue at 4 and at 0.
    EXPECT_EQ(cueCount("eliminate"), 2);
    // Five falls bring 100 points, 20 for each bubble.
    EXPECT_EQ(layer->getScore(), 100);
    EXPECT_EQ(occupied().size(), 1u);
}

// The only landing brings the count to 0, which is a multiple of four, so even a single fall is
// heard.
TEST_F(BubbleOnField, SingleFallLandsWithTheCue) {
    putRow(6, "..3");
    BubbleManager::signLinkedBubble(*layer);
    BubbleManager::fallUnlinkedBubbleList(*layer);
    EXPECT_EQ(layer->fallingCount, 1);
    harness.stepSeconds(3.0f);
    EXPECT_EQ(layer->fallingCount, 0);
    EXPECT_EQ(cueCount("eliminate"), 1);
}

// Flight and growth run together and must both be complete after 1.05 s. The target, row 4 and
// column 7, is at x 457.5 and about y -241.8.
TEST_F(BubbleOnField, FlyInArrivesAtItsCellAtFullSize) {
    Bubble* b = put(0, 0, B_3);
    b->setScale(0.2f);
    const ov::Vec2 target = BubbleManager::getPositionByRowCol(RowCol(4, 7));
    b->flyTo(target);
    harness.stepSeconds(1.05f);
    EXPECT_NEAR(b->getPositionX(), target.x, 0.01f);
    EXPECT_NEAR(b->getPositionY(), target.y, 0.01f);
    EXPECT_NEAR(b->getScale(), 1.0f, 0.001f);
}

// One cue per four landings: the landing that leaves a multiple of four still falling plays it. Sizes 7 and 9 tell
// four from three or five, which a field of five cannot.
TEST_F(BubbleOnField, FallCueSoundsOnEveryFourthLandingCountingDown) {
    // Seven falls sound when 4 and 0 are left, nine and twelve when 8, 4 and 0 are left, and four
    // only at 0. A cue on every third would give 3 for seven falls, and on every fifth 2 for nine.
    const std::pair<int, int> fallsAndCues[] = {{7, 2}, {9, 3}, {12, 3}, {4, 1}};
    for (const auto& [falls, cues] : fallsAndCues) {
        // The expected numbers are per case and not running totals, so the cue record has to start
        // afresh along with the field.
        clear();
        putRow(0, "1");
        // A row holds 11 bubbles, so the twelfth goes to row 4, where it also hangs from nothing.
        putRow(3, std::string(static_cast<size_t>(std::min(falls, 11)), '2'));
        if (falls > 11) putRow(4, std::string(static_cast<size_t>(falls - 11), '2'));
        BubbleManager::signLinkedBubble(*layer);
        BubbleManager::fallUnlinkedBubbleList(*layer);
        ASSERT_EQ(layer->fallingCount, falls);
        harness.stepSeconds(3.0f);
        EXPECT_EQ(layer->fallingCount, 0);
        EXPECT_EQ(cueCount("eliminate"), cues) << falls << " falls";
    }
}

}  // namespace
