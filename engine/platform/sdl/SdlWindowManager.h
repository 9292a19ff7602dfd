// SPDX-License-Identifier: MIT
#pragma once
// Whether there is a display for a window and a window manager looking after it (kept apart: the window
// system's headers name things the game's own code also names).

namespace ov {

/// True when a window can be asked for: SDL_VIDEODRIVER names a video system, or DISPLAY or WAYLAND_DISPLAY
/// is set (non-empty). Reads only the environment, so it can be asked before anything else is done.
bool displayAvailable();
/// False only when SDL's video system runs on an X display that no window manager runs on (nobody there
/// resizes a window asked to be fullscreen); true elsewhere and when it cannot be told.
bool windowManagerRuns();

}  // namespace ov
