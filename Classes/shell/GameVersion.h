// SPDX-License-Identifier: MIT
#pragma once
// The game's version string, shown by the desktop program's --version.

/// Returns the game's version, for example "0.1".
const char* gameVersion();
