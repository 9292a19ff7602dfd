// SPDX-License-Identifier: MIT
// The desktop program: runs the game in a window, or headless for QA scripts.

#include "GameFlags.h"
#include "UnsavedProgress.h"

#include "base/GameVersion.h"
#include "cli/CommandLine.h"
#include "desktop/DesktopProgram.h"
#include "desktop/DesktopSettings.h"
#include "files/FileUtils.h"
#include "persistence/DataManager.h"
#include "platform/GameEntry.h"
#include "presentation/ReduceMotion.h"
#include "replay/ReplayRecorder.h"
#include "scene/Director.h"
#include "shell/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // One command line: the program's flags and the game's, parsed together.
    ov::ProgramOptions opts;
    GameFlags game;
    ov::cli::CommandLine line("orbveil", "");
    ov::addProgramFlags(line, opts, gameVersion(),
                        {[&game](ov::cli::CommandLine& l) { game.add(l); }, &GameApp::gameCommands});
    if (const int code = line.run(argc, argv); code != ov::cli::kGoOn) return code;
    std::string error;
    if (game.apply(error) != ov::cli::kGoOn) return line.fail(ov::cli::kFailed, error);

    if (!ov::checkDisplay(opts.run)) return 1;  // before the replay's scratch directory or any file
    // "--replay FILE" plays a recorded attempt in a scratch data directory, so the player's progress is never touched.
    std::string scratch;
    if (game.replaying()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbveil-replay-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return line.fail(ov::cli::kFailed, "cannot make a scratch directory for the replay");
        scratch = pattern;
        opts.dataDir = scratch;
        ReplayRecorder::play(game.replay(), [](const ReplayRecorder::Verdict& v) {
            std::printf("orbveil: replay %s\n", v.message.c_str());
            ov::Director::instance().end();
        });
    }
    // Progress saved by a newer game is refused whole: this one could drop what it does not know of when it saves.
    if (!game.replaying()) {
        const std::string dir = opts.dataDir.empty() ? ov::FileUtils::instance().writablePath() : opts.dataDir;
        if (const std::string newer = DataManager::newerSaveMessage(dir); !newer.empty())
            return line.fail(ov::cli::kFailed, newer);
    }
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
    // Naming the game's entry here makes the linker take it from the game library.
    int code =
        ov::runParsedProgram(opts, ORBVEIL_SOURCE_DIR, &ov::createGameApplication, ORBVEIL_BINARY_DIR, settingsLoaded);
    ReduceMotion::removeListener(motionListener);
    if (game.replaying()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
        const ReplayRecorder::Verdict& v = ReplayRecorder::verdict();
        if (!v.finished) std::printf("orbveil: replay stopped before its end\n");
        if (code == 0 && !(v.finished && v.same)) code = 1;
    }
    // Whatever else was said, the last line tells the player when progress could not be saved.
    if (const std::string lost = finalSaveReport(); !lost.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", lost.c_str());
        code = 1;
    }
    return code;
}
