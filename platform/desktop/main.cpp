// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "GameApp.h"
#include "GameVersion.h"
#include "LevelEditor.h"
#include "PlayDump.h"
#include "desktop/DesktopProgram.h"
#include "platform/GameEntry.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // "--edit N", "--level N" and "--qa FILE" belong to the game; the rest is the program's.
    std::vector<char*> args(argv, argv + argc);
    std::string error;
    if (!LevelEditor::takeEditFlag(args, error) || !PlayDump::takeLevelFlag(args, error) || !GameApp::takeDesktopFlags(args, error)) {
        std::fprintf(stderr, "orbveil: %s (see --help)\n", error.c_str());
        return 2;
    }
    // Naming the game's entry here makes the linker take it from the game library.
    const std::string flags = "  --edit N           open level N (1 to 210) in the level editor\n" + PlayDump::flagHelp();
    const ov::HelpExtras help{flags, [](ov::ScriptRunner& runner) { PlayDump::registerCommands(runner); }};
    return ov::runProgram(static_cast<int>(args.size()), args.data(), gameVersion(), ORBVEIL_SOURCE_DIR,
                          &ov::createGameApplication, help);
}
