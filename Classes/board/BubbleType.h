// SPDX-License-Identifier: MIT
#pragma once
// The twenty bubble kinds, their pictures and the kind tests the rest of the game applies to them.

#include <cstdint>

/// Bubble kinds; stored as a 32-bit signed value everywhere.
enum BUBBLE_TYPE : int32_t {
    B_0 = 0,
    B_1 = 1,
    B_2 = 2,
    B_3 = 3,
    B_4 = 4,
    B_5 = 5,
    B_6 = 6,
    B_7 = 7,
    B_TRANSPARENT = 8,
    B_RUBBER = 9,
    B_STONE_1 = 10,
    B_LIGHTING = 11,
    B_LEAF = 12,
    B_SUPER = 13,
    B_BOMB = 14,
    B_FIRE = 15,
    B_COLORFUL = 16,
    B_STONE_2 = 17,
    B_STONE_3 = 18,
    B_CANDY = 19,
};

/// Number of bubble kinds (0 to 19).
inline constexpr int BUBBLE_TYPE_COUNT = 20;

/// Sprite frame of each kind, indexed by the kind value.
extern const char* const bubbleImages[BUBBLE_TYPE_COUNT];
/// Small dot picture of each kind (the burst particle's texture), indexed by the kind value.
extern const char* const bubbleDotImages[BUBBLE_TYPE_COUNT];

/// True for a kind value inside 0 to 19.
constexpr bool isBubbleType(int kind) { return kind >= 0 && kind < BUBBLE_TYPE_COUNT; }
/// Colour kinds 1 to 7: the ones that match, feed the cannon and take a colourful shot's colour.
constexpr bool isColorType(int kind) { return kind >= B_1 && kind <= B_7; }
/// Stones in all three stages: anchors of the field that never fall on their own.
constexpr bool isStoneType(int kind) { return kind == B_STONE_1 || kind == B_STONE_2 || kind == B_STONE_3; }
/// Kinds gathered beside a cluster search and changed after the burst: the stones and the leaf.
constexpr bool isNearClusterType(int kind) { return isStoneType(kind) || kind == B_LEAF; }
/// Transparent bubbles: a flying shot passes through and breaks them.
constexpr bool isTransparentType(int kind) { return kind == B_TRANSPARENT; }
/// Kinds 1 to 8: the only bubbles a super shot acts on.
constexpr bool isSuperShotTarget(int kind) { return kind >= B_1 && kind <= B_TRANSPARENT; }
/// Picture of a kind; out-of-range values get the plain kind's picture rather than reading past the table.
const char* bubbleImageFor(int kind);
/// Dot picture of a kind; out-of-range values get the plain kind's dot.
const char* bubbleDotImageFor(int kind);
