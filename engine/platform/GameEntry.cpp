// SPDX-License-Identifier: MIT
#include "platform/GameEntry.h"

namespace ov {

// Weak, so the game's own definition wins whenever the game library is linked (ahead of the engine).
__attribute__((weak)) Application* createGameApplication() { return nullptr; }

}  // namespace ov
