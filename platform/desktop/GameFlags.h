// SPDX-License-Identifier: MIT
#pragma once
// The game's flags of the desktop program (--edit, --level, --qa, --reduce-motion, --replay): what they say and what each starts.

#include "cli/CommandLine.h"
#include "replay/Replay.h"

#include <string>

/// The game's part of the `orbveil` command line, declared beside the program's own flags and parsed with them.
class GameFlags {
public:
    /// Declares the game's flags on `line`, after the program's (ov::addProgramFlags), and which cannot go together.
    void add(ov::cli::CommandLine& line);
    /// After a good parse: reads the replay, turns reduced motion on, names the QA file and queues the level or
    /// the editor for the first frame; kGoOn, or kFailed with `error` ("--replay FILE: ...") for a broken replay.
    int apply(std::string& error);
    /// The level --edit opens in the editor, or 0.
    int editLevel() const { return edit_; }
    /// The level --level starts, or 0.
    int playLevel() const { return level_; }
    /// True when --replay was given; apply() reads its file into replay().
    bool replaying() const { return !replayFile_.empty(); }
    /// The attempt --replay plays, once apply() read it.
    const Replay& replay() const { return replay_; }

private:
    int edit_ = 0;
    int level_ = 0;
    std::string qaFile_;
    bool reduceMotion_ = false;
    std::string replayFile_;
    Replay replay_;
};
