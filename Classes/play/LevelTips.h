// SPDX-License-Identifier: MIT
#pragma once
// The tips of the game: the five level tips, one for each kind of bubble and each prop, and which a level opens.

#include "economy/PropBasket.h"
#include "persistence/LevelData.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

/// One tip or help section: its stable id, its picture, its heading and its text.
struct TipInfo {
    const char* id;
    const char* picture;
    const char* name;
    const char* text;
};

/// What a level's start knows when it picks its tips.
struct TipChoice {
    int level = 0;                                 // 0-based
    bool firstAttempt = false;                     // the level was never scored
    std::array<int, 6> heldProps{};                // the stock of the six props on the play screen's buttons
    bool levelTipsOnly = false;                    // only the five level tips may open (GameWide::levelTipsOnly)
    std::function<bool(const std::string&)> seen;  // true for a tip already seen
};

/// The catalogue of tips and the choice of the ones a level opens.
class LevelTips {
public:
    LevelTips() = delete;

    /// Number of kinds of bubble the game teaches (the seven colours count as one, the skull mark as one).
    static constexpr int kKindCount = 14;

    /// The section of each kind of bubble, in the order they are taught.
    static const std::array<TipInfo, kKindCount>& kinds();
    /// The section of each prop, in prop order (0 to 11).
    static const std::array<TipInfo, PROP_TYPE_COUNT>& props();
    /// The tip or section of `id`; nullptr for an id that names none.
    static const TipInfo* find(const std::string& id);
    /// The id of the level tip of a level (0-based): level 1's goal, 2's swap, 15's stone, 20's long press, 44's
    /// shield; "" for every other level.
    static std::string levelTip(int level);
    /// The ids that the level tip `id` also teaches (so their own tips do not follow it).
    static std::vector<std::string> taughtBy(const std::string& id);
    /// The id of the tip of the kind a cell holds first (its kind; the skull mark and the candy each have one);
    /// the cell's ids are appended to `out` in catalogue order, without repeats.
    static void idsOfCell(const LevelCell& cell, std::vector<std::string>& out);
    /// The tips a level opens, in order: its level tip on a first attempt, then each kind on the field and each
    /// prop held that has not been seen, in catalogue order.
    static std::vector<std::string> choose(const LevelData& field, const TipChoice& choice);
};
