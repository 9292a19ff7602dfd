// SPDX-License-Identifier: MIT
#pragma once
// The reduce-motion setting: when on, the screen never shakes or flashes, the map's arrow keeps still and particle
// bursts are short. Play (its rules, draws and timings) is the same either way.

#include <functional>
#include <string>

/// Static operations on the one process-wide switch (off at start).
class ReduceMotion {
public:
    ReduceMotion() = delete;
    /// How much of a particle burst's emission time and particle life is kept while the setting is on.
    static constexpr float BURST_SHARE = 0.4f;

    /// True while motion is reduced.
    static bool isOn();
    /// Turns the setting on or off; the listeners hear of a change (not of a set to the same value).
    static void setOn(bool on);
    /// Adds a listener called with the new value after every change; returns its id for removeListener.
    static int addListener(std::function<void(bool)> listener);
    /// Removes a listener; unknown ids are ignored.
    static void removeListener(int id);
};
