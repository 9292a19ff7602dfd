// SPDX-License-Identifier: MIT
#include "base/GameWide.h"

#include <utility>

GameWide& gameWide() {
    // Never destroyed: the progress store and the fonts must not go down after the engine at exit.
    static GameWide* values = new GameWide();
    return *values;
}

void resetGameWide() {
    // The old values go only after the new ones are in place: a destructor that looks at them sees a fresh process.
    GameWide old = std::move(gameWide());
    gameWide() = GameWide{};
}
