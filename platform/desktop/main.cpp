// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "shell/GameApp.h"
#include "shell/GameVersion.h"
#include "editor/LevelEditor.h"
#include "qa/PlayDump.h"
#include "presentation/ReduceMotion.h"
#include "replay/ReplayRecorder.h"
#include "desktop/DesktopProgram.h"
#include "desktop/DesktopSettings.h"
#include "platform/GameEntry.h"
#include "scene/Director.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
    ReduceMotion::takeFlag(args);
    // "--replay FILE" plays a recorded attempt in a scratch data directory, so the player's progress is never touched.
    Replay replay;
    bool replaying = false;
    int replayError = 0;
    if (!ReplayRecorder::takeReplayFlag(args, replay, replaying, error, replayError)) {
        std::fprintf(stderr, "orbveil: %s%s\n", error.c_str(), replayError == 2 ? " (see --help)" : "");
        return replayError;
    }
    std::string scratch;
    if (replaying) {
        for (char* a : args)
            if (std::strcmp(a, "--data-dir") == 0 || std::strncmp(a, "--data-dir=", 11) == 0 || std::strcmp(a, "--level") == 0) {
                std::fprintf(stderr, "orbveil: --replay plays in a scratch directory of its own; %s cannot go with it\n", a);
                return 2;
            }
        std::string pattern = (std::filesystem::temp_directory_path() / "orbveil-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "orbveil: cannot make a scratch directory for the replay\n");
            return 1;
        }
        scratch = pattern;
        static std::string dataDirFlag = "--data-dir";
        args.push_back(dataDirFlag.data());
        args.push_back(scratch.data());
        ReplayRecorder::play(replay, [](const ReplayRecorder::Verdict& v) {
            std::printf("orbveil: replay %s\n", v.message.c_str());
            ov::Director::instance().end();
        });
    }
    // Naming the game's entry here makes the linker take it from the game library.
    const std::string flags = "  --edit N           open level N (1 to 210) in the level editor\n" + PlayDump::flagHelp() +
                              "  --reduce-motion    no screen shake, no flashes, a still map arrow, short particle bursts\n"
                              "  --replay FILE      play a recorded attempt (DATA_DIR/replays/) and check that it ends as\n"
                              "                     recorded; exit 0 when it does, 1 when not or when FILE is not a replay\n";
    const ov::HelpExtras help{flags, &GameApp::gameCommands};
    // Reduce motion is kept in the window's settings file: the flag turns it on for this run only, and the
    // pause menu's switch is saved as the player leaves it.
    int motionListener = -1;
    auto settingsLoaded = [&motionListener](ov::DesktopSettings& settings) {
        if (settings.reduceMotion()) ReduceMotion::setOn(true);
        motionListener = ReduceMotion::addListener([&settings](bool on) {
            settings.setReduceMotion(on);
            settings.save();
        });
    };
    int code = ov::runProgram(static_cast<int>(args.size()), args.data(), gameVersion(), ORBVEIL_SOURCE_DIR,
                              &ov::createGameApplication, help, ORBVEIL_BINARY_DIR, settingsLoaded);
    ReduceMotion::removeListener(motionListener);
    if (replaying) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        const ReplayRecorder::Verdict& v = ReplayRecorder::verdict();
        if (!v.finished) std::printf("orbveil: replay stopped before its end\n");
        if (code == 0 && !(v.finished && v.same)) code = 1;
    }
    return code;
}
