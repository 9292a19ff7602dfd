// SPDX-License-Identifier: MIT
#pragma once
// The way into the level editor on the desktop (`--edit N`) and the report of every level file it writes.

#include <functional>
#include <string>
#include <vector>

class PlayLayer;

/// Static operations around the editor that lives inside the play screen.
class LevelEditor {
public:
    /// Receives the lines meant for the designer after a level file was written (or failed to be).
    using Reporter = std::function<void(const std::string& line, bool failed)>;

    /// Takes "--edit N" (or "--edit=N") out of the command line, N from 1 to 210; on success level N opens
    /// in the editor on the first frame and every "print" is reported on standard output. False with `error`
    /// on a missing or bad number, or when "--level" is given too.
    static bool takeEditFlag(std::vector<char*>& args, std::string& error);
    /// Presents level `level` (as the player counts) in the play screen with the editor built; the level's
    /// tip and pre-level offer never open over it.
    static PlayLayer* startEditing(int level);
    /// Called after the editor wrote level `level` (as the player counts) to `path`: logs it and tells the
    /// reporter, with the command that pins the file as a packaged level.
    static void levelSaved(int level, const std::string& path, bool ok);
    /// The lines for the designer after a write.
    static std::vector<std::string> savedLines(int level, const std::string& path, bool ok);
    /// Installs the reporter (none: only the log line).
    static void setReporter(Reporter reporter);
};
