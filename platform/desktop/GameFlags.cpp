// SPDX-License-Identifier: MIT
#include "GameFlags.h"

#include "editor/LevelEditor.h"
#include "presentation/ReduceMotion.h"
#include "qa/PlayDump.h"
#include "replay/ReplayRecorder.h"
#include "shell/DesktopHost.h"

// Declares the game's command-line flags and, after the parse, turns their values into actions.
// add() binds the options to this object's fields, so the object must outlive the parse, and
// apply() must come after it. A level of 0 or an empty file name stands for a flag that was not
// given.
void GameFlags::add(ov::cli::CommandLine& line) {
    CLI::App& app = line.app();
    const std::string range = "1 to " + std::to_string(PlayDump::MAX_LEVEL);
    const CLI::Validator level = ov::cli::wholeNumber(1, PlayDump::MAX_LEVEL, "a level number from " + range);
    CLI::Option* edit = app.add_option("--edit", edit_, "open level N (" + range + ") in the level editor")
                            ->type_name("N")
                            ->check(level);
    CLI::Option* play = app.add_option("--level", level_, "start with the play screen of level N (" + range + ")")
                            ->type_name("N")
                            ->check(level);
    line.addFile("--qa", qaFile_, "the desktop host's answers from a JSON file (docs/host-bridge.md)");
    app.add_flag("--reduce-motion", reduceMotion_,
                 "no screen shake, no flashes, a still map arrow, short particle bursts");
    CLI::Option* replay =
        line.addFile("--replay", replayFile_,
                     "play a recorded attempt (DATA_DIR/replays/) and check that it ends as recorded; "
                     "exit 0 when it does, 1 when not or when FILE is not a replay");
    line.refuseTogether(edit, play, "opens a level in the editor");
    line.refuseTogether(replay, play, "starts the level it recorded");
    line.refuseTogether(replay, edit, "starts the level it recorded");
    // The lookup gives null when the program has no such flag, and then there is no pair to
    // refuse. The program's flags must therefore be declared before this runs.
    if (CLI::Option* dataDir = app.get_option_no_throw("--data-dir"))
        line.refuseTogether(replay, dataDir, "plays in a scratch directory of its own");
}

int GameFlags::apply(std::string& error) {
    // The replay first: a broken one starts nothing.
    if (replaying() && !ReplayRecorder::readFile(replayFile_, replay_, error)) {
        error = "--replay " + error;
        return ov::cli::kFailed;
    }
    // Only ever turns it on; without the flag the setting stays as it is.
    if (reduceMotion_) ReduceMotion::setOn(true);
    if (!qaFile_.empty()) DesktopHost::setQaFile(qaFile_);
    // The check in add() starts at 1, so 0 can only mean that the flag is absent.
    if (edit_) LevelEditor::openOnFirstFrame(edit_);
    if (level_) PlayDump::startOnFirstFrame(level_);
    return ov::cli::kGoOn;
}
