// SPDX-License-Identifier: MIT
#include "platform/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace ov {
namespace {
// How far from a whole number of periods a gap may be and still count as one. Frames paced by sleeping to the
// step: 4 % (0.67 ms); wider, a 55 Hz display would be taken for 60 Hz and the game would run slow on it.
// With vsync a frame can only be shown at a refresh, so any gap is a whole number of periods plus the noise of
// reading the clock: a quarter of a period.
constexpr double kSleepSnap = 0.04;
constexpr double kVsyncSnap = 0.25;
}  // namespace

FramePacer::FramePacer(double step, double maxGap)
    : step_(step > 0 ? step : 1.0 / 60.0), maxGap_(std::max(maxGap, step_)), period_(step_), snap_(kSleepSnap) {}

void FramePacer::setDisplayPeriod(double seconds) {
    period_ = seconds > 0 ? seconds : step_;
    snap_ = seconds > 0 ? kVsyncSnap : kSleepSnap;
}

int FramePacer::advance(double now) {
    if (!started_) {
        // The first frame runs one step at once: there is no earlier frame to measure from.
        started_ = true;
        last_ = now;
        owed_ = 0;
        return 1;
    }
    double gap = std::clamp(now - last_, 0.0, maxGap_);
    last_ = now;
    const double periods = std::round(gap / period_);
    if (periods >= 1 && std::fabs(gap - periods * period_) < snap_ * period_) gap = periods * period_;
    const double owed = owed_ + gap;
    // The small allowance keeps two half steps of a 120 Hz display from summing to a hair under one step.
    const int steps = static_cast<int>(std::floor(owed / step_ + 1e-6));
    owed_ = std::max(0.0, owed - steps * step_);
    return steps;
}

}  // namespace ov
