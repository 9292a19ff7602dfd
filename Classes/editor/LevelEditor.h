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
    // Receives the lines meant for the designer after a level file was written (or failed to be).
    using Reporter = std::function<void(const std::string& line, bool failed)>;

    /// Opens level `level` (1 to 210) in the editor on the first frame (the desktop's --edit N); "print" reports to stdout.
    static void openOnFirstFrame(int level);
    /// Presents level `level` (as the player counts) in the editor; its tip and prop offer never open over it.
    static PlayLayer* startEditing(int level);
    /// Opens the editor again over the level `editing` shows, at the visible size of now, with the field and the
    /// shot count as drawn so far (nothing is written); nullptr when `editing` is not an editor.
    static PlayLayer* reopenAtVisibleSize(PlayLayer* editing);
    /// After "print" wrote level `level` (as the player counts) to `path`: a log line, and the lines to the reporter.
    static void levelSaved(int level, const std::string& path, bool ok);
    /// One line for the designer (a code copied, a paste refused): logged, and to the reporter.
    static void note(const std::string& line, bool failed);
    /// The lines for the designer after a write: the path and the command that pins the file, or the failure.
    static std::vector<std::string> savedLines(int level, const std::string& path, bool ok);
    /// Installs the reporter (none: only the log line).
    static void setReporter(Reporter reporter);
};
