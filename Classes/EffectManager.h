// SPDX-License-Identifier: MIT
#pragma once
// Score and combo effects (interim: adds the points without the floating digits until the effects owner lands).

#include "core/Types.h"

/// Static effect operations.
class EffectManager {
public:
    /// Shows `score` at `position` (in the field's space) and adds it to the running level's score.
    static void showScoreEffect(const ov::Vec2& position, int score);
    /// Shows the combo banner at `position` (the field's space) and adds (comboCount / 3) x 100 points.
    static void showComboEffect(const ov::Vec2& position);
};
