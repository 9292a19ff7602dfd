// SPDX-License-Identifier: MIT
#include "presentation/ReduceMotion.h"

#include "base/GameWide.h"

bool ReduceMotion::isOn() { return gameWide().reduceMotion; }

void ReduceMotion::setOn(bool on) {
    GameWide& g = gameWide();
    if (g.reduceMotion == on) return;
    g.reduceMotion = on;
    // A copy: a listener may add or remove listeners while it is told.
    const auto listeners = g.reduceMotionListeners;
    for (const auto& [id, listener] : listeners) listener(on);
}

int ReduceMotion::addListener(std::function<void(bool)> listener) {
    GameWide& g = gameWide();
    const int id = g.reduceMotionNextId++;
    g.reduceMotionListeners[id] = std::move(listener);
    return id;
}

void ReduceMotion::removeListener(int id) { gameWide().reduceMotionListeners.erase(id); }
