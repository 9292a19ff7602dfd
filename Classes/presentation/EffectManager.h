// SPDX-License-Identifier: MIT
#pragma once
// Short self-removing effects: the floating score of a burst, the combo banner with its bonus, the star trail.

#include "core/Types.h"

#include <functional>

namespace ov {
class Node;
}

/// Static effect operations; each builds nodes and actions, hands them to the engine and returns.
class EffectManager {
public:
    /// Floats `score` up from `position` (in the bar's space) on the running level and adds it to its score at once.
    static void showScoreEffect(const ov::Vec2& position, int score);
    /// Shows the combo banner at `position` (in the bar's space); when it ends, pops up and adds the bonus.
    static void showComboEffect(const ov::Vec2& position);
    /// Flies a particle trail over `parent` from `from` to `to` at 720 points a second, then calls `done`.
    static void showStarPathEffect(ov::Node* parent, const ov::Vec2& from, const ov::Vec2& to,
                                   const std::function<void()>& done);

    /// Bonus of a combo counter: 100 for every full three.
    static int comboBonus(int comboCount) { return comboCount / 3 * 100; }
};
