// SPDX-License-Identifier: MIT
#pragma once
// The one function through which the desktop program gets the game's application object.

namespace ov {

class Application;

/// Creates the game's application object (the caller owns it). The game library defines it; until then the
/// engine's weak default returns nullptr and the program runs an empty scene.
Application* createGameApplication();

}  // namespace ov
