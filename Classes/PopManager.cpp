// SPDX-License-Identifier: MIT
#include "PopManager.h"

#include "core/Log.h"

// Builds the game's dialogs, tips and help sheet as a full-screen overlay that takes the touches,
// usually with a panel sliding in on it. Each opener first finds the scene to hang on and returns
// without a trace when there is none. Buttons of a panel share one flag, so a single release
// decides how it closes, and slideAway then removes the overlay with everything on it. This
// counter rises when the pause menu or a tip opens and falls when resume, close or a tip's first
// touch dismisses it; the help sheet and coin dialogs leave it alone.
int PopManager::tipingCnt = 0;

// The tip and pause dialogs come with the screens work; until then the level simply goes on.
void PopManager::showTip(int level) { ov::logLine("PopManager: tip of level %d not built yet", level); }

void PopManager::pauseGame() { ov::logLine("PopManager: pause dialog not built yet"); }
