// SPDX-License-Identifier: MIT
#include "presentation/ReduceMotion.h"

#include <map>

namespace {

struct State {
    bool on = false;
    int nextId = 1;
    std::map<int, std::function<void(bool)>> listeners;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool ReduceMotion::isOn() { return state().on; }

void ReduceMotion::setOn(bool on) {
    State& s = state();
    if (s.on == on) return;
    s.on = on;
    // A copy: a listener may add or remove listeners while it is told.
    const auto listeners = s.listeners;
    for (const auto& [id, listener] : listeners) listener(on);
}

int ReduceMotion::addListener(std::function<void(bool)> listener) {
    State& s = state();
    const int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void ReduceMotion::removeListener(int id) { state().listeners.erase(id); }
