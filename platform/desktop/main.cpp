// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "GameVersion.h"
#include "platform/DesktopProgram.h"
#include "platform/GameEntry.h"

int main(int argc, char** argv) {
    // Naming the game's entry here makes the linker take it from the game library when the game defines it.
    return ov::runProgram(argc, argv, gameVersion(), ORBVEIL_SOURCE_DIR, &ov::createGameApplication);
}
