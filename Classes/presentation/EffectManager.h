// SPDX-License-Identifier: MIT
#pragma once
// Short self-removing effects: the floating score of a burst, the combo banner with its bonus, the star trail.

#include "presentation/EffectTarget.h"

#include "core/Types.h"

#include <functional>

namespace ov {
class Node;
}

/// Static effect operations; each builds nodes and actions, hands them to the engine and returns.
class EffectManager {
public:
    /// Floats `score` up from `position` (in the effect layer's space) on `level` and adds it to its score at once;
    /// with no level (nullptr) only a log line.
    static void showScoreEffect(EffectTarget* level, const ov::Vec2& position, int score);
    /// Shows the combo banner of `level` at `position` (in the effect layer's space); when it ends, pops up and adds
    /// the bonus of the combo counter as it stands then. With no level (nullptr) only a log line.
    static void showComboEffect(EffectTarget* level, const ov::Vec2& position);
    /// Flies a particle trail over `parent` from `from` to `to` at 720 points a second, then calls `done`.
    static void showStarPathEffect(ov::Node* parent, const ov::Vec2& from, const ov::Vec2& to,
                                   const std::function<void()>& done);

    /// Bonus of a combo counter: 100 for every full three.
    static int comboBonus(int comboCount) { return comboCount / 3 * 100; }
};
