// SPDX-License-Identifier: MIT
#include "PopManager.h"

#include "PlayLayer.h"

#include "core/Log.h"

int PopManager::tipingCnt = 0;

// The tip and pause dialogs come with the screens work; until then the level simply goes on.
void PopManager::showTip(int level) { ov::logLine("PopManager: tip of level %d not built yet", level); }

void PopManager::pauseGame() {
    ov::logLine("PopManager: pause dialog not built yet");
    // Without the dialog there is nothing to close: the level goes on instead of staying frozen.
    if (playLayer) playLayer->resume();
}
