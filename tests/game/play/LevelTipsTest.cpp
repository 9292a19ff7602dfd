// SPDX-License-Identifier: MIT
#include "play/LevelTips.h"

#include "persistence/SeenTips.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One bubble of a test field. The flags default to false, so {B_1, true} is a bubble with a candy
// and {B_6, false, true} one with a skull and no candy.
struct Placed {
    BUBBLE_TYPE kind;
    bool candy = false;
    bool skull = false;
};

// Lays the list out row by row from the top left: index MAX_COLS is the first cell of the second
// row. Cells past the end of the list keep what LevelData gives them, and the list must fit the
// rows of the field.
LevelData fieldOf(const std::vector<Placed>& bubbles) {
    LevelData field;
    int col = 0;
    for (const Placed& p : bubbles) {
        LevelCell& cell = field.cells[static_cast<size_t>(col / MAX_COLS)][static_cast<size_t>(col % MAX_COLS)];
        cell.code = 1;  // any code but 0: the cell holds a bubble
        cell.kind = p.kind;
        cell.candy = p.candy;
        cell.skull = p.skull;
        ++col;
    }
    return field;
}

// Each case builds a field, calls choose() once and compares the whole list, so a wrong order, a
// repeated tip or an extra one fails.
TEST(LevelTips, ALevelOpensItsOwnTipThenWhatItHoldsUnseenInCatalogueOrder) {
    struct Case {
        const char* what;
        int level;  // 0-based
        bool firstAttempt;
        // When set, the field and the held props add no tips: a stone, a leaf and one prop in
        // stock still open just the level's own tip.
        bool levelTipsOnly;
        std::vector<Placed> field;
        // Stock per prop, by index. A count above 0 means the prop is held: {0, 0, 0, 0, 0, 2}
        // brings "prop-super", and index 2 is the bomb.
        std::array<int, 6> props;
        // Ids the player has already been shown; choose() asks about them through the callback set
        // below.
        std::set<std::string> seen;
        std::vector<std::string> opened;
    };
    // The field's order must not matter. In the third case a 6 with a skull, a bomb, a leaf, a
    // second bomb and a 2 give "colour" once for both colours, "bomb" once, and "skull" last
    // although it stands on the first bubble; the leaf is already seen.
    const std::vector<Case> cases = {
        {"level 1: the goal teaches the colours and the candy, the stone follows",
         0,
         true,
         false,
         {{B_3}, {B_1, true}, {B_STONE_1}},
         {},
         {},
         {"goal", "stone"}},
        {"level 1 again, scored: the goal does not open, so the colours and the candy teach themselves",
         0,
         false,
         false,
         {{B_3}, {B_1, true}},
         {},
         {},
         {"colour", "candy"}},
        {"a level without its own tip: the field in catalogue order, each once",
         4,
         true,
         false,
         {{B_6, false, true}, {B_BOMB}, {B_LEAF}, {B_BOMB}, {B_2}},
         {},
         {"leaf"},
         {"colour", "bomb", "skull"}},
        {"every stage of a stone and a candy bubble",
         6,
         false,
         false,
         {{B_STONE_3}, {B_STONE_2}, {B_CANDY}},
         {},
         {"colour"},
         {"candy", "stone-cracked", "stone-broken"}},
        {"level 15 points at a stone: the stone's own tip does not follow",
         14,
         true,
         false,
         {{B_STONE_1}, {B_RUBBER}},
         {},
         {"colour"},
         {"yellow-stone", "rubber"}},
        {"level 44's shield teaches the skull and the shield prop; a held bomb prop follows",
         43,
         true,
         false,
         {{B_4, false, true}},
         {0, 3, 1, 0, 0, 0},
         {"colour"},
         {"shield-skull", "prop-bomb"}},
        {"a kind and a prop held: the kind first, then the prop",
         9,
         false,
         false,
         {{B_FIRE}},
         {0, 0, 0, 0, 0, 2},
         {"colour"},
         {"fire", "prop-super"}},
        {"a prop with no stock is not held", 9, false, false, {{B_5}}, {0, 0, 0, 0, 0, 0}, {"colour"}, {}},
        {"everything seen: only the level's own tip",
         19,
         true,
         false,
         {{B_LIGHTING}, {B_TRANSPARENT}, {B_SUPER}, {B_COLORFUL}},
         {1, 1, 1, 1, 1, 1},
         {"colour", "lightning", "transparent", "super", "colourful", "prop-colourful", "prop-shield", "prop-bomb",
          "prop-lightning", "prop-fire", "prop-super"},
         {"long-press"}},
        {"a replay from before the tips of kinds: the level's own tip and nothing else",
         14,
         true,
         true,
         {{B_STONE_1}, {B_LEAF}},
         {1, 0, 0, 0, 0, 0},
         {},
         {"yellow-stone"}},
        {"the same, scored: nothing", 14, false, true, {{B_STONE_1}}, {}, {}, {}},
        {"an empty field and no props: nothing", 30, true, false, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TipChoice choice;
        choice.level = c.level;
        choice.firstAttempt = c.firstAttempt;
        choice.levelTipsOnly = c.levelTipsOnly;
        choice.heldProps = c.props;
        // Holds c by reference, so the choice must not outlive this pass of the loop.
        choice.seen = [&c](const std::string& id) { return c.seen.count(id) != 0; };
        EXPECT_EQ(LevelTips::choose(fieldOf(c.field), choice), c.opened);
    }
}

// Runs the same choice twice on the same field; the ids returned by the first run are all that
// changes between the two.
TEST(LevelTips, OnceOpenedATipNeverOpensAgain) {
    const LevelData field = fieldOf({{B_1}, {B_LEAF}, {B_BOMB, true}, {B_2, false, true}});
    std::set<std::string> seen;
    TipChoice choice;
    choice.level = 12;
    choice.firstAttempt = true;
    choice.heldProps = {0, 0, 4, 0, 0, 0};
    // Captured by reference on purpose: the ids inserted below reach the second call through this
    // same callback. With a copy the set would stay empty and all six tips would open again.
    choice.seen = [&seen](const std::string& id) { return seen.count(id) != 0; };
    const std::vector<std::string> first = LevelTips::choose(field, choice);
    EXPECT_EQ(first, (std::vector<std::string>{"colour", "candy", "leaf", "bomb", "skull", "prop-bomb"}));
    seen.insert(first.begin(), first.end());
    EXPECT_TRUE(LevelTips::choose(field, choice).empty());
}

// Every kind, every prop and every level tip has its own id, a picture and a text, and the ids are the ones a tip
// file accepts.
TEST(LevelTips, EveryIdIsOneOfItsOwnAndFoundAgain) {
    // One set for kinds, props and level tips together, so an id used in two of these groups is
    // caught as well.
    std::set<std::string> ids;
    auto check = [&ids](const TipInfo& t) {
        SCOPED_TRACE(t.id);
        EXPECT_TRUE(ids.insert(t.id).second) << "a second tip with this id";
        // Compares addresses: find() must return the catalogue's own entry. That is why the
        // entries are passed by reference all the way here; a copy would fail.
        EXPECT_EQ(LevelTips::find(t.id), &t);
        EXPECT_TRUE(SeenTips::isValidId(t.id));
        EXPECT_NE(std::string(t.picture), "");
        EXPECT_NE(std::string(t.name), "");
        // size() counts bytes, so a character outside ASCII takes more than one of the 70.
        EXPECT_LE(std::string(t.text).size(), 70u) << "a tip says it in a line or two";
    };
    for (const TipInfo& t : LevelTips::kinds()) check(t);
    for (const TipInfo& t : LevelTips::props()) check(t);
    for (int level : {0, 1, 14, 19, 43}) {
        const std::string id = LevelTips::levelTip(level);
        EXPECT_FALSE(id.empty()) << level;
        EXPECT_TRUE(ids.insert(id).second) << id;
    }
    // A level without a tip of its own yields an empty id, not an error.
    EXPECT_EQ(LevelTips::levelTip(2), "");
    EXPECT_EQ(LevelTips::find("goal"), nullptr) << "the level tips have pictures of their own";
    EXPECT_EQ(LevelTips::find(""), nullptr);
}

}  // namespace
