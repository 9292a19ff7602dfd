// SPDX-License-Identifier: MIT
#pragma once
// The `orbveil` program: command-line flags, choice of application (game, demo or empty) and the run.

#include "cli/CommandLine.h"
#include "desktop/DesktopRunner.h"
#include "platform/ScriptRunner.h"

#include <functional>
#include <memory>
#include <string>

namespace ov {

/// What the command line asked for.
struct ProgramOptions {
    RunOptions run;
    std::string dataDir;  // empty: the default writable directory
    bool demo = false;
    bool help = false;
};

/// What the linked game adds to the program's command line: its own flags and its script commands.
struct HelpExtras {
    std::function<void(cli::CommandLine&)> flags;    // declares the game's flags (after the program's)
    std::function<void(ScriptRunner&)> addCommands;  // registers the game's commands (for their usage lines)
};

/// Declares the program's flags on `line`, parsed into `out`, and its --help around them: the title with
/// `version`, the controls and the script commands (the game's from `extras` too).
void addProgramFlags(cli::CommandLine& line, ProgramOptions& out, const std::string& version,
                     const HelpExtras& extras = {});
/// Parses the program's own flags (argv[0] is skipped); false with `error` set on a bad or unknown flag.
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error);

/// The controls of mouse, keyboard and gamepad, as --help lists them.
std::string controlsHelp();
/// The --help text: flags, controls and script commands, the game's included.
std::string programHelp(const std::string& version, const HelpExtras& extras = {});

/// An application that shows an empty scene (the game is not linked).
std::unique_ptr<Application> makeEmptyApplication();
/// An application that shows the engine's demo scene.
std::unique_ptr<Application> makeDemoApplication();

/// Sets the resource root to the first of `candidates` that holds a "res" folder; false when none does.
bool chooseResourceRoot(const std::vector<std::string>& candidates);

/// Where to look for the "res" folder, in order: the installed place beside the executable
/// (`../share/orbveil`), the executable's folder and its parents (a build tree), then `sourceDir` when the
/// executable lies under `buildDir` (a build kept outside the sources). A copied program finds no source tree.
std::vector<std::string> resourceCandidates(const std::string& exePath, const std::string& sourceDir,
                                            const std::string& buildDir);

/// False (after the one line "orbveil: no display; use --headless for runs without a window") when a window
/// run has no display to open its window on; true for headless runs and when a display is there.
bool checkDisplay(const RunOptions& run);

class DataDirectoryLock;

/// Takes `lock` on the data directory `dir` and then removes the temporary files stale writes left in it. False
/// (after one message) when another program holds it; a lock that cannot be taken at all is logged and let be.
bool lockDataDirectory(DataDirectoryLock& lock, const std::string& dir);

/// Makes the game's application object, or returns nullptr when there is no game.
using GameFactory = Application* (*)();

/// The whole program; returns its exit code. `sourceDir` is one more place to look for "res"; `game` is
/// normally &createGameApplication, taken in the program's own main so that the linker looks for the
/// game's definition in the game library before it settles for the engine's weak default.
/// `buildDir` is the build tree the program was built in (empty: `sourceDir` is always a candidate).
/// `settingsLoaded` hears of the window run's settings file once it is read (see RunOptions).
int runProgram(int argc, const char* const* argv, const std::string& version, const std::string& sourceDir,
               GameFactory game, const HelpExtras& help = {}, const std::string& buildDir = {},
               std::function<void(DesktopSettings&)> settingsLoaded = {});
/// The program after its command line was parsed (by a caller that added flags of its own); as runProgram.
int runParsedProgram(ProgramOptions opts, const std::string& sourceDir, GameFactory game,
                     const std::string& buildDir = {}, std::function<void(DesktopSettings&)> settingsLoaded = {});

}  // namespace ov
