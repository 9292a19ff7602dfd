// SPDX-License-Identifier: MIT
#pragma once
// The one function through which the desktop program gets the game's application object.

namespace ov {

class Application;

/// Creates the game's application object (the caller owns it). The game library defines it; until then the
/// engine's weak default returns nullptr and the program runs an empty scene. The program's main must name
/// this function itself (not only through the engine) for the game's definition to be linked in.
Application* createGameApplication();

}  // namespace ov
