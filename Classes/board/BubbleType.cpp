// SPDX-License-Identifier: MIT
#include "board/BubbleType.h"

// The position in the table is the kind value, so the entries must keep the enum's order: index 12
// is B_LEAF and gives bb_leaf.png. The stones are not side by side; they sit at 10, 17 and 18.
const char* const bubbleImages[BUBBLE_TYPE_COUNT] = {
    "bb_0.png",       "bb_1.png",        "bb_2.png",       "bb_3.png",           "bb_4.png",
    "bb_5.png",       "bb_6.png",        "bb_7.png",       "bb_transparent.png", "bb_rubber.png",
    "bb_stone_1.png", "bb_lighting.png", "bb_leaf.png",    "bb_super.png",       "bb_bomb.png",
    "bb_fire.png",    "bb_colorful.png", "bb_stone_2.png", "bb_stone_3.png",     "bb_candy.png",
};

// Runs parallel to bubbleImages: a new kind needs an entry in both, because a missing last entry
// would compile and leave a null pointer.
const char* const bubbleDotImages[BUBBLE_TYPE_COUNT] = {
    "dot/bl_0.png",       "dot/bl_1.png",        "dot/bl_2.png",       "dot/bl_3.png",           "dot/bl_4.png",
    "dot/bl_5.png",       "dot/bl_6.png",        "dot/bl_7.png",       "dot/bl_transparent.png", "dot/bl_rubber.png",
    "dot/bl_stone_1.png", "dot/bl_lighting.png", "dot/bl_leaf.png",    "dot/bl_super.png",       "dot/bl_bomb.png",
    "dot/bl_fire.png",    "dot/bl_colorful.png", "dot/bl_stone_2.png", "dot/bl_stone_3.png",     "dot/bl_candy.png",
};

// Kind 19 reads the last entry, while -1 or 20 fails the test and reads index 0.
const char* bubbleImageFor(int kind) { return bubbleImages[isBubbleType(kind) ? kind : B_0]; }

const char* bubbleDotImageFor(int kind) { return bubbleDotImages[isBubbleType(kind) ? kind : B_0]; }
