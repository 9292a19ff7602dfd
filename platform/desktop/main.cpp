// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "GameVersion.h"
#include "platform/DesktopProgram.h"

int main(int argc, char** argv) { return ov::runProgram(argc, argv, gameVersion(), ORBVEIL_SOURCE_DIR); }
