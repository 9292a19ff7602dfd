// SPDX-License-Identifier: MIT
#pragma once
// The frame pacer: turns the display's frame times into whole fixed game steps, so the game runs at its own
// rate on any refresh rate, with or without vsync. It owns no clock and no window: callers pass the time.

namespace ov {

class FramePacer {
public:
    /// A pacer of steps of `step` seconds; a gap longer than `maxGap` seconds (a stall) counts as `maxGap`.
    explicit FramePacer(double step = 1.0 / 60.0, double maxGap = 0.25);

    /// The refresh period of a vsync-paced display in seconds (0: frames are paced by sleeping to the step).
    void setDisplayPeriod(double seconds);
    /// The game steps due at `now` (seconds on any steady clock): 0 when the next one is not due yet.
    int advance(double now);
    /// The time at which the next step falls due (meaningful after the first advance).
    double nextStepAt() const { return last_ + (step_ - owed_); }
    /// Forgets the past: the next advance starts a new count (after a pause, a hidden window).
    void reset() {
        started_ = false;
        owed_ = 0;
    }
    /// The length of one step in seconds.
    double step() const { return step_; }

private:
    double step_;
    double maxGap_;
    // Frame times wander by a fraction of a millisecond around whole refresh periods (or, paced by sleeping,
    // around whole steps). A gap that close to a whole number of periods counts as exactly that, so a 60 Hz
    // display never sees a frame of two steps next to one of none, and 120 Hz alternates cleanly.
    double period_;
    double snap_;  // the part of a period a gap may be off a whole number of them
    bool started_ = false;
    double last_ = 0;  // the time of the previous advance
    double owed_ = 0;  // time passed that has not yet become a step, in [0, step)
};

}  // namespace ov
