// SPDX-License-Identifier: MIT
#pragma once
// The shake action: jitters its node around the position it started from, harder as it runs, and puts it back.

#include "actions/Action.h"

/// A timed jitter whose amplitude grows from nothing to full strength; ends on the starting position.
class Shake : public ov::IntervalAction {
public:
    /// createWithStrength(duration, strength, strength).
    static Shake* create(float duration, float strength);
    /// A new autoreleased shake, or nullptr when the duration or a strength is not a finite number.
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);
    /// Sets the duration and both strengths (points); false for values that are not finite.
    bool initWithDuration(float duration, float strengthX, float strengthY);

    /// Remembers where the node stands.
    void startWithTarget(ov::Node* target) override;
    /// Moves the node to a random offset within t x strength of its starting position.
    void update(float t) override;
    /// Puts the node back where it started.
    void stop() override;

    Shake() : IntervalAction(0) {}

private:
    // The node's position when the shake began: every jitter is measured from it and the shake ends on it.
    float initialX_ = 0, initialY_ = 0;
    float strengthX_ = 0, strengthY_ = 0;
};
