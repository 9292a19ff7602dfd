// SPDX-License-Identifier: MIT
#pragma once
// The `orbveil` program: command-line flags, choice of application (game, demo or empty) and the run.

#include "platform/DesktopRunner.h"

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

/// Parses the flags (argv[0] is skipped); false with `error` set on a bad or unknown flag.
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& out, std::string& error);

/// The --help text: flags and script commands.
std::string programHelp(const std::string& version);

/// An application that shows an empty scene (the game is not linked).
std::unique_ptr<Application> makeEmptyApplication();
/// An application that shows the engine's demo scene.
std::unique_ptr<Application> makeDemoApplication();

/// Sets the resource root to the first of `candidates` that holds a "res" folder; false when none does.
bool chooseResourceRoot(const std::vector<std::string>& candidates);

/// The whole program; returns its exit code. `sourceDir` is one more place to look for "res".
int runProgram(int argc, const char* const* argv, const std::string& version, const std::string& sourceDir);

}  // namespace ov
