// SPDX-License-Identifier: MIT
// The bot's judgement of a shot: bursts, drops and candies, specials hit, and when to swap.

#include "levels/BotStrategy.h"

#include <gtest/gtest.h>

using namespace levels;

namespace {

// Builds small boards by hand, then checks what valueShot counts for one shot and which option
// chooseShot picks. boardOf turns a list of Put entries into a BoardView, and landAt makes a
// ShotOption from the cell the shot stops in and the bubble it meets. These go straight to the
// strategy, with no aiming in between, so the expected counts can be worked out from the listed
// cells.
struct Put {
    int r, c, kind;
    bool candy = false;
};

// Cells left out of the list keep what a fresh BoardView holds. Rows and columns index the arrays
// unchecked, so they must lie on the board.
BoardView boardOf(std::initializer_list<Put> cells) {
    BoardView b;
    for (const Put& p : cells) {
        b.kind[p.r][p.c] = p.kind;
        b.candy[p.r][p.c] = p.candy;
    }
    return b;
}

ShotOption landAt(int r, int c, int hitR = -1, int hitC = -1) {
    ShotOption o;
    o.landRow = r;
    o.landCol = c;
    o.hitRow = hitR;
    o.hitCol = hitC;
    return o;
}

}  // namespace

TEST(BotStrategy, ValuesBurstsDropsAndCandies) {
    struct Case {
        const char* what;
        BoardView board;
        int shotKind;
        ShotOption option;
        int burst, dropped, candies;
    };
    // In the bomb case the bomb at (1,4) reaches (0,3) and (0,5) but not (0,0) or (0,9), so burst
    // is 3 with the bomb itself counted, and the candy at (0,5) makes candies 1.
    const Case cases[] = {
        {"two of a kind and the shot make three", boardOf({{0, 0, 1}, {0, 1, 1}}), 1, landAt(0, 2, 0, 1), 3, 0, 0},
        {"one of a kind and the shot only stick", boardOf({{0, 0, 1}, {0, 2, 2}}), 1, landAt(0, 1, 0, 0), 0, 0, 0},
        {"a candy hanging under the group falls", boardOf({{0, 0, 1}, {0, 1, 1}, {1, 0, 3, true}}), 1,
         landAt(0, 2, 0, 1), 3, 1, 1},
        {"a stone holds what hangs from it", boardOf({{0, 0, 1}, {0, 1, 1}, {1, 0, 10}, {2, 0, 3, true}}), 1,
         landAt(0, 2, 0, 1), 3, 0, 0},
        {"lightning clears its row", boardOf({{0, 0, 2}, {0, 1, 2}, {1, 0, 3, true}, {1, 1, 11}, {1, 5, 4}}), 5,
         landAt(2, 1, 1, 1), 3, 0, 1},
        {"a super bubble takes every bubble of the shot's kind",
         boardOf({{0, 0, 2}, {0, 5, 2, true}, {0, 9, 2}, {1, 4, 13}, {0, 3, 4}}), 2, landAt(2, 4, 1, 4), 4, 0, 1},
        {"a bomb takes two cells around it", boardOf({{0, 0, 2}, {0, 3, 2}, {0, 5, 3, true}, {1, 4, 14}, {0, 9, 4}}), 6,
         landAt(2, 4, 1, 4), 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShotValue v = valueShot(c.board, c.shotKind, c.option);
        EXPECT_EQ(v.burst, c.burst);
        EXPECT_EQ(v.dropped, c.dropped);
        EXPECT_EQ(v.candies, c.candies);
    }
}

TEST(BotStrategy, PrefersCandiesAndSwapsWhenTheWaitingBubbleDoesBetter) {
    const BoardView b = boardOf({{0, 0, 1}, {0, 1, 1}, {0, 6, 2}, {0, 7, 2}, {1, 6, 3, true}});
    const std::vector<ShotOption> options = {landAt(0, 2, 0, 1), landAt(0, 8, 0, 7)};

    // Colour 1 is ready and colour 2 waits. Option 0 bursts three of colour 1 and frees nothing;
    // option 1 bursts three of colour 2, and the candy at (1,6) loses its hold.
    const BotChoice plain = chooseShot(b, 1, 2, options);
    EXPECT_TRUE(plain.swap) << "the waiting colour 2 frees the candy, the ready colour 1 only bursts";
    EXPECT_EQ(plain.option, 1);
    EXPECT_EQ(plain.value.candies, 1);

    const BotChoice keep = chooseShot(b, 2, 1, options);
    EXPECT_FALSE(keep.swap);
    EXPECT_EQ(keep.option, 1);

    // With no options there is nothing to index, so the choice is -1, and callers must test for it
    // before using it.
    const BotChoice none = chooseShot(b, 2, 0, {});
    EXPECT_EQ(none.option, -1);
}

TEST(BotStrategy, ShotThatOnlySticksGoesBesideItsOwnKind) {
    const BoardView b = boardOf({{0, 0, 3}, {0, 5, 4}});
    // Neither landing completes a group of three, so the neighbour's kind decides: the shot of
    // kind 4 goes under the 4 at (0,5).
    const std::vector<ShotOption> options = {landAt(1, 0, 0, 0), landAt(1, 5, 0, 5)};
    EXPECT_EQ(chooseShot(b, 4, 0, options).option, 1);
    ShotOption twice = landAt(1, 0, 0, 0);
    twice.bounces = 2;  // more than one bounce is beyond what the player plans
    EXPECT_EQ(chooseShot(b, 3, 0, {twice}).option, -1);
}
