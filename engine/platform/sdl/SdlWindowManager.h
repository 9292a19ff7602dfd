// SPDX-License-Identifier: MIT
#pragma once
// Whether a window manager looks after the SDL window (kept apart: the window system's headers name things
// the game's own code also names).

namespace ov {

/// False only when SDL's video system runs on an X display that no window manager runs on (nobody there
/// resizes a window asked to be fullscreen); true elsewhere and when it cannot be told.
bool windowManagerRuns();

}  // namespace ov
