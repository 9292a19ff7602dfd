// SPDX-License-Identifier: MIT
#pragma once
// What the effects of a running level need from it: the node they hang on and the score they add to.

#include "core/Types.h"

namespace ov {
class Node;
}

/// The running level as the score pop-ups and the combo banner see it (the play screen is one).
class EffectTarget {
public:
    virtual ~EffectTarget() = default;
    /// The node the level's effects hang on, so that they scroll with the field; nullptr before the field exists.
    virtual ov::Node* effectLayer() const = 0;
    /// Adds points to the level's score.
    virtual void addScore(int points) = 0;
    /// The level's combo counter as it stands now.
    virtual int currentCombo() const = 0;
    /// What the score pop-ups stay out of (the shots counter), in the effect layer's space; empty for nothing.
    virtual ov::Rect popUpKeepOut() const { return {}; }
};
