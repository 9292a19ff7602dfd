// SPDX-License-Identifier: MIT
#pragma once
// What a bubble on the field tells the play screen (bumps, falls, candies, skulls, points) and the little it reads.

#include "board/BubbleType.h"
#include "board/RowCol.h"
#include "presentation/EffectTarget.h"

#include "core/Types.h"

#include <optional>

namespace ov {
class Node;
}

/// The play screen as its bubbles see it; the play layer is the one implementation.
class PlayScreenEvents : public EffectTarget {
public:
    /// The direction of the shot in flight (a bump pushes along it).
    virtual ov::Vec2 shotDirection() const = 0;
    /// A bump starts; no shot may start until every bump has ended.
    virtual void bumpStarted() = 0;
    /// A bump ends.
    virtual void bumpEnded() = 0;
    /// A skull bubble burst in `cell`: while the skulls are awake, new bubbles of random colours grow from it.
    virtual void skullBurst(const RowCol& cell, BUBBLE_TYPE kind) = 0;
    /// The height in the effect layer's space that falling bubbles drop towards (the cannon's); none without a cannon.
    virtual std::optional<float> fallTargetY() const = 0;
    /// A falling bubble landed; returns how many are still falling.
    virtual int fallLanded() = 0;
    /// The node a collected candy flies over to the counter (the screen's own layer).
    virtual ov::Node* candyLayer() = 0;
    /// A candy left the field: one fewer to collect.
    virtual void candyCollected() = 0;
    /// A collected candy reached the counter in the title bar.
    virtual void candyArrived() = 0;
};
