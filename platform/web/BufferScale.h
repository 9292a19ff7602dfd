// SPDX-License-Identifier: MIT
#pragma once
// Chooses the canvas's pixels per CSS pixel: lowered a step while the browser's callbacks fall behind the game's
// frame rate, raised a step once they keep up again, with hysteresis so that it does not flip.

#include <cstddef>
#include <vector>

/// Watches the browser's display callbacks and says when the drawing buffer's pixel ratio should change.
class BufferScale {
public:
    /// Seconds of callbacks judged together.
    static constexpr double WINDOW_MS = 1000.0;
    /// Callbacks slower than this share of the game's rate fall behind (45 of 60 frames a second).
    static constexpr double BEHIND = 0.75;
    /// Callbacks at least this share of the game's rate keep up (51 of 60).
    static constexpr double KEEPING_UP = 0.85;
    /// Windows falling behind in a row before a step down.
    static constexpr int WINDOWS_TO_LOWER = 3;
    /// Windows keeping up, with none falling behind between them, before a step up; doubled each time a step up
    /// had to be taken back. Windows between the two shares neither count nor reset the count.
    static constexpr int WINDOWS_TO_RAISE = 5;
    /// The most the wait before a step up grows to.
    static constexpr int MOST_WINDOWS_TO_RAISE = 80;
    /// A gap between callbacks longer than this is a stall (a hidden tab, a debugger), not slow drawing.
    static constexpr double STALL_MS = 500.0;

    /// The ratios tried for a device of ratio `device`: the device's own, then each of 2, 1.5 and 1 below it.
    static std::vector<double> ladder(double device) {
        std::vector<double> steps{device > 0 ? device : 1.0};
        for (double r : {2.0, 1.5, 1.0})
            if (r < steps.front() - 1e-6) steps.push_back(r);
        return steps;
    }

    /// Starts at the full ratio of a device of ratio `device`.
    explicit BufferScale(double device = 1.0) : steps_(ladder(device)) {}

    /// The ratio the drawing buffer should have now.
    double ratio() const { return steps_[step_]; }
    /// The device's own ratio, the top of the ladder.
    double deviceRatio() const { return steps_.front(); }

    /// The device's ratio changed (a zoom, another screen): back to the top of a new ladder, nothing counted.
    void setDevice(double device) {
        if (device == deviceRatio()) return;
        steps_ = ladder(device);
        step_ = 0;
        restart();
        windowsToRaise_ = WINDOWS_TO_RAISE;
    }

    /// One display callback at `nowMs`, the game wanting a frame every `intervalMs`; true when ratio() changed.
    bool callback(double nowMs, double intervalMs) {
        if (intervalMs <= 0) return false;
        if (!started_ || nowMs - last_ > STALL_MS || nowMs < last_) {
            started_ = true;
            last_ = windowStart_ = nowMs;
            callbacks_ = 0;
            return false;
        }
        last_ = nowMs;
        ++callbacks_;
        if (nowMs - windowStart_ < WINDOW_MS) return false;
        const double rate = callbacks_ * intervalMs / (nowMs - windowStart_);  // 1 = the game's own rate
        windowStart_ = nowMs;
        callbacks_ = 0;
        if (rate < BEHIND) {
            keptUp_ = 0;
            if (++behind_ < WINDOWS_TO_LOWER || step_ + 1 >= steps_.size()) return false;
            // Falling behind soon after a step up: that step was one too many, and the next waits longer.
            if (sinceRaise_ >= 0 && sinceRaise_ < windowsToRaise_)
                windowsToRaise_ =
                    windowsToRaise_ * 2 > MOST_WINDOWS_TO_RAISE ? MOST_WINDOWS_TO_RAISE : windowsToRaise_ * 2;
            ++step_;
            behind_ = 0;
            sinceRaise_ = -1;
            return true;
        }
        behind_ = 0;
        if (sinceRaise_ >= 0) ++sinceRaise_;
        if (rate < KEEPING_UP) return false;
        if (++keptUp_ < windowsToRaise_ || step_ == 0) return false;
        --step_;
        keptUp_ = 0;
        sinceRaise_ = 0;
        return true;
    }

private:
    void restart() {
        started_ = false;
        behind_ = keptUp_ = 0;
        sinceRaise_ = -1;
    }

    std::vector<double> steps_;
    std::size_t step_ = 0;
    bool started_ = false;
    double last_ = 0;         // the last callback
    double windowStart_ = 0;  // when the window being counted began
    int callbacks_ = 0;       // callbacks in that window
    int behind_ = 0;          // windows fallen behind in a row
    int keptUp_ = 0;          // windows kept up in a row
    int sinceRaise_ = -1;     // windows since the last step up; -1: none to take back
    int windowsToRaise_ = WINDOWS_TO_RAISE;
};
