// SPDX-License-Identifier: MIT
#include "play/LevelTips.h"

#include <algorithm>

namespace {

// Holds the texts of the help sections and picks the tips that a level's start opens. String ids
// tie the parts together: idsOfCell turns cells into ids, catalogueIndex gives an id its rank, and
// find turns it back into its section. In choose, the level tip comes first, then the ids gathered
// from the field and the held props are sorted by rank and filtered by taughtBy and the caller's
// seen. The tables are constant, so the order of their rows is the order in which tips appear.
const std::array<TipInfo, LevelTips::kKindCount> kKinds = {{
    {"colour", "bb_2.png", "Color bubble", "Shoot three or more of one color together and they burst."},
    {"candy", "candy.png", "Candy", "Burst or drop every candy to win the level."},
    {"stone", "bb_stone_1.png", "Stone", "Bubbles hang on it. A burst beside it cracks it."},
    {"stone-cracked", "bb_stone_2.png", "Cracked stone", "Cracked once. One more burst beside it breaks it."},
    {"stone-broken", "bb_stone_3.png", "Broken stone", "About to go. The next burst beside it clears it."},
    {"leaf", "bb_leaf.png", "Leaf", "Burst a color beside it and the leaf takes that color."},
    {"rubber", "bb_rubber.png", "Rubber", "It never matches. Drop it, or blast it away."},
    {"transparent", "bb_transparent.png", "Transparent", "Your shot flies through it and breaks it."},
    {"lightning", "bb_lighting.png", "Lightning", "Hit it and its whole row is cleared."},
    {"bomb", "bb_bomb.png", "Bomb", "Hit it and everything within two cells bursts."},
    {"fire", "bb_fire.png", "Fire", "Hit it and the band above it burns away."},
    {"super", "bb_super.png", "Super", "A super shot bursts every bubble of the color it hits."},
    {"colourful", "bb_colorful.png", "Colorful", "A colorful shot takes the color of the bubble it meets."},
    {"skull", "poison.png", "Skull", "Burst a skull bubble and new bubbles grow. A shield stops them."},
}};

// The row number is the prop number, because choose indexes this table with the position in
// heldProps. Every row needs an id: a row left out would hold a null one, which the string
// comparisons cannot take.
const std::array<TipInfo, PROP_TYPE_COUNT> kProps = {{
    {"prop-colourful", "bb_colorful.png", "Colorful", "Tap it to turn your next shot into a colorful bubble."},
    {"prop-shield", "shield.png", "Shield", "Tap it to shield your next shot: skulls it bursts grow nothing."},
    {"prop-bomb", "bb_bomb.png", "Bomb", "Tap it to load a bomb: it bursts all around where it lands."},
    {"prop-lightning", "bb_lighting.png", "Lightning", "Tap it to load lightning: it clears the row it hits."},
    {"prop-fire", "bb_fire.png", "Fire", "Tap it to load fire: it burns the band above where it lands."},
    {"prop-super", "bb_super.png", "Super", "Tap it to load a super shot: one color goes at once."},
    {"prop-bubble", "addbubble_ico.png", "Extra bubbles", "Tap it for 8 more shots in this level."},
    {"prop-aimline", "aimat_ico.png", "Aim line", "Tap it to see your shot's whole path, walls and all."},
    {"prop-bubble-out", "addbubble_ico.png", "Last chance", "Out of shots? Take 8 more and play on."},
    {"prop-bubble-start", "addbubble_ico.png", "Head start", "Take 8 more shots before the level begins."},
    {"prop-aimline-start", "aimat_ico.png", "Level aim line", "The full aim line for every shot of one level."},
    {"prop-double", "gold_ico.png", "Double coins", "Every coin you win in this level counts twice."},
}};

struct LevelTip {
    int level;  // 0-based
    const char* id;
};
// Levels count from 0, so 14 is the fifteenth level. These ids are in neither table above, so find
// returns nullptr for them.
const LevelTip kLevelTips[] = {
    {0, "goal"}, {1, "swap"}, {14, "yellow-stone"}, {19, "long-press"}, {43, "shield-skull"}};

// Also checks what the caller had already put in the list, which lets idsOfCell run over a whole
// field with one list.
void addOnce(std::vector<std::string>& out, const std::string& id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
}

// Numbers both tables as one run, kinds first: "skull" is 13, "prop-colourful" is 14 and
// "prop-shield" is 15. An unknown id gives -1.
int catalogueIndex(const std::string& id) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        if (id == kKinds[i].id) return static_cast<int>(i);
    for (size_t i = 0; i < kProps.size(); ++i)
        if (id == kProps[i].id) return static_cast<int>(kKinds.size() + i);
    return -1;
}

}  // namespace

const std::array<TipInfo, LevelTips::kKindCount>& LevelTips::kinds() { return kKinds; }

const std::array<TipInfo, PROP_TYPE_COUNT>& LevelTips::props() { return kProps; }

const TipInfo* LevelTips::find(const std::string& id) {
    const int i = catalogueIndex(id);
    if (i < 0) return nullptr;
    // Undoes the numbering of catalogueIndex: 15 becomes row 1 of the props. The pointer leads
    // into a constant table, so the caller must not free it.
    return i < kKindCount ? &kKinds[static_cast<size_t>(i)] : &kProps[static_cast<size_t>(i - kKindCount)];
}

std::string LevelTips::levelTip(int level) {
    for (const LevelTip& t : kLevelTips)
        if (t.level == level) return t.id;
    return "";
}

// The returned ids must be spelled as in the tables, since choose compares them as plain strings.
// A level tip that teaches nothing else gives an empty list.
std::vector<std::string> LevelTips::taughtBy(const std::string& id) {
    // Level 1's goal shows the candies among the colours; level 15 points at a stone; level 44 shows the shield
    // against the skull.
    if (id == "goal") return {"colour", "candy"};
    if (id == "yellow-stone") return {"stone"};
    if (id == "shield-skull") return {"skull", "prop-shield"};
    return {};
}

void LevelTips::idsOfCell(const LevelCell& cell, std::vector<std::string>& out) {
    if (!cell.isBubble()) return;
    const BUBBLE_TYPE k = cell.kind;
    // B_0 is named beside isColorType so that it counts as a colour here whatever that test says
    // of it.
    if (isColorType(k) || k == B_0) addOnce(out, "colour");
    switch (k) {
    case B_CANDY: addOnce(out, "candy"); break;
    case B_STONE_1: addOnce(out, "stone"); break;
    case B_STONE_2: addOnce(out, "stone-cracked"); break;
    case B_STONE_3: addOnce(out, "stone-broken"); break;
    case B_LEAF: addOnce(out, "leaf"); break;
    case B_RUBBER: addOnce(out, "rubber"); break;
    case B_TRANSPARENT: addOnce(out, "transparent"); break;
    case B_LIGHTING: addOnce(out, "lightning"); break;
    case B_BOMB: addOnce(out, "bomb"); break;
    case B_FIRE: addOnce(out, "fire"); break;
    case B_SUPER: addOnce(out, "super"); break;
    case B_COLORFUL: addOnce(out, "colourful"); break;
    default: break;
    }
    // Candy and skull are flags beside the kind, so one cell can add several ids: a coloured
    // bubble with both gives "colour", "candy" and "skull". A B_CANDY cell with the candy flag
    // still adds "candy" once.
    if (cell.candy) addOnce(out, "candy");
    if (cell.skull) addOnce(out, "skull");
}

std::vector<std::string> LevelTips::choose(const LevelData& field, const TipChoice& choice) {
    std::vector<std::string> out;
    const std::string levelId = levelTip(choice.level);
    // The level tip depends on the first attempt alone; seen is not asked about it.
    if (choice.firstAttempt && !levelId.empty()) out.push_back(levelId);
    if (choice.levelTipsOnly) return out;
    // Ids are held back only when the level tip really opens. On a first attempt at level 0, a
    // field of colours, candies and leaves gives "goal", "leaf"; on a later attempt it gives
    // "colour", "candy", "leaf", less those already seen.
    const std::vector<std::string> taught = out.empty() ? std::vector<std::string>{} : taughtBy(levelId);
    auto fresh = [&](const std::string& id) {
        if (std::find(taught.begin(), taught.end(), id) != taught.end()) return false;
        // Without a seen function nothing counts as seen. The test comes first because calling an
        // empty std::function throws.
        return !(choice.seen && choice.seen(id));
    };
    std::vector<std::string> held;
    for (const auto& row : field.cells)
        for (const LevelCell& cell : row) idsOfCell(cell, held);
    // No check for repeats is needed: each prop has its own id, and none of them comes from a
    // cell.
    for (size_t i = 0; i < choice.heldProps.size(); ++i)
        if (choice.heldProps[i] > 0) held.push_back(kProps[i].id);
    // The field yields ids in the order its cells are read, so they are put in catalogue order
    // here. Each id in the list is distinct and in the catalogue, so no two ranks are equal.
    std::sort(held.begin(), held.end(),
              [](const std::string& a, const std::string& b) { return catalogueIndex(a) < catalogueIndex(b); });
    for (const std::string& id : held)
        if (fresh(id)) out.push_back(id);
    return out;
}
