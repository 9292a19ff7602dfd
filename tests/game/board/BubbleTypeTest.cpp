// SPDX-License-Identifier: MIT
#include "board/BubbleType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Ties each bubble kind to its number, its pictures and the predicates that classify it. The
// picture tables are indexed directly by kind, so reordering the enum or a table shows up as a
// wrong file name here. The classification tests use plain integers rather than enum names, which
// also catches a renumbered kind. Lookups through bubbleImageFor and bubbleDotImageFor must accept
// integers outside the enum and fall back to the pictures of kind 0.
TEST(BubbleType, PicturesFollowTheKindValue) {
    struct Case {
        BUBBLE_TYPE kind;
        const char* image;
        const char* dot;
    };
    const Case cases[] = {
        {B_0, "bb_0.png", "dot/bl_0.png"},
        {B_1, "bb_1.png", "dot/bl_1.png"},
        {B_7, "bb_7.png", "dot/bl_7.png"},
        {B_TRANSPARENT, "bb_transparent.png", "dot/bl_transparent.png"},
        {B_RUBBER, "bb_rubber.png", "dot/bl_rubber.png"},
        {B_STONE_1, "bb_stone_1.png", "dot/bl_stone_1.png"},
        {B_LIGHTING, "bb_lighting.png", "dot/bl_lighting.png"},
        {B_LEAF, "bb_leaf.png", "dot/bl_leaf.png"},
        {B_SUPER, "bb_super.png", "dot/bl_super.png"},
        {B_BOMB, "bb_bomb.png", "dot/bl_bomb.png"},
        {B_FIRE, "bb_fire.png", "dot/bl_fire.png"},
        {B_COLORFUL, "bb_colorful.png", "dot/bl_colorful.png"},
        {B_STONE_2, "bb_stone_2.png", "dot/bl_stone_2.png"},
        {B_STONE_3, "bb_stone_3.png", "dot/bl_stone_3.png"},
        {B_CANDY, "bb_candy.png", "dot/bl_candy.png"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(bubbleImages[c.kind], c.image);
        EXPECT_STREQ(bubbleDotImages[c.kind], c.dot);
    }
    // A set drops duplicates, so its size reaches BUBBLE_TYPE_COUNT only if no two kinds share a
    // picture name.
    std::set<std::string> names(bubbleImages, bubbleImages + BUBBLE_TYPE_COUNT);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(BUBBLE_TYPE_COUNT));
}

TEST(BubbleType, KindTestsCoverExactlyTheirKinds) {
    const std::set<int> colour{1, 2, 3, 4, 5, 6, 7};
    const std::set<int> stone{10, 17, 18};
    const std::set<int> nearCluster{10, 12, 17, 18};
    const std::set<int> superTarget{1, 2, 3, 4, 5, 6, 7, 8};
    // The loop runs one step past each end of the valid range: at -1 and at BUBBLE_TYPE_COUNT
    // every predicate must answer false.
    for (int k = -1; k <= BUBBLE_TYPE_COUNT; ++k) {
        EXPECT_EQ(isColorType(k), colour.count(k) == 1) << k;
        EXPECT_EQ(isStoneType(k), stone.count(k) == 1) << k;
        EXPECT_EQ(isNearClusterType(k), nearCluster.count(k) == 1) << k;
        EXPECT_EQ(isTransparentType(k), k == 8) << k;
        EXPECT_EQ(isSuperShotTarget(k), superTarget.count(k) == 1) << k;
        EXPECT_EQ(isBubbleType(k), k >= 0 && k < BUBBLE_TYPE_COUNT) << k;
    }
}

TEST(BubbleType, OutOfRangeKindsGetThePlainPicture) {
    // B_CANDY is 19, so 20 probes the value right after it.
    for (int k : {-1, 20, 1000}) {
        EXPECT_STREQ(bubbleImageFor(k), "bb_0.png");
        EXPECT_STREQ(bubbleDotImageFor(k), "dot/bl_0.png");
    }
    EXPECT_STREQ(bubbleImageFor(B_BOMB), "bb_bomb.png");
}

TEST(BubbleType, IsStoredAsA32BitSignedValue) {
    static_assert(sizeof(BUBBLE_TYPE) == 4);
    static_assert(std::is_signed_v<std::underlying_type_t<BUBBLE_TYPE>>);
    EXPECT_EQ(static_cast<int>(B_CANDY), 19);
}

}  // namespace
