// SPDX-License-Identifier: MIT
#pragma once
// The game's version string, shown by the desktop program's --version.

/// Returns the game's version, the one project() in the top CMakeLists.txt gives.
const char* gameVersion();
