// SPDX-License-Identifier: MIT
#pragma once
// Holds the browser's display-rate callbacks (60, 90, 120, 144 Hz) to the game's own frame rate.

/// Decides, at each browser callback, whether the game's next frame is due.
class FrameGate {
public:
    /// True when a frame should run at `nowMs`, for frames every `intervalMs`. A callback up to a quarter of an
    /// interval early still runs (display callbacks jitter); a late frame starts the count anew, so a stall
    /// (a hidden tab) is never made up with a burst of frames.
    bool due(double nowMs, double intervalMs) {
        if (intervalMs <= 0) return true;
        if (!started_ || nowMs - next_ > intervalMs) {
            started_ = true;
            next_ = nowMs;
        }
        if (nowMs + intervalMs * 0.25 < next_) return false;
        next_ += intervalMs;
        return true;
    }

private:
    bool started_ = false;
    double next_ = 0;  // when the next frame is due, in the caller's milliseconds
};
