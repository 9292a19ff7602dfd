// SPDX-License-Identifier: MIT
#pragma once
// QA access to the play screen: the `--level N` flag and the script commands `dump FILE` (JSON) and `aim X Y`.

#include <string>
#include <vector>

namespace ov {
class ScriptRunner;
}
class PlayLayer;

/// Static QA operations.
class PlayDump {
public:
    /// Highest level number the flag accepts (as the player counts).
    static constexpr int MAX_LEVEL = 210;

    /// Takes "--level N" (or "--level=N") out of the command line; N from 1 to 210. On success the play screen
    /// of level N is presented on the first frame. False with `error` on a missing or bad number.
    static bool takeLevelFlag(std::vector<char*>& args, std::string& error);
    /// Takes "FLAG N" (or "FLAG=N") out of the command line, N a level from 1 to 210. Sets `found` when the flag
    /// was there; false with `error` on a missing or bad number.
    static bool takeLevelArgument(std::vector<char*>& args, const char* flag, int& level, bool& found, std::string& error);
    /// Sets the current level to `level` - 1 (memory only) and replaces the running scene by its play screen, which
    /// is returned; with `refuseBroken`, a level that cannot be loaded shows the map and its message instead (and
    /// nullptr is returned).
    static PlayLayer* startLevel(int level, bool refuseBroken = true);
    /// The play state as one JSON document (see docs/qa-dump.md).
    static std::string stateJson();
    /// Writes stateJson() to `path`; false when it cannot be written.
    static bool writeState(const std::string& path);
    /// Registers `dump FILE` and `aim X Y` on a script runner.
    static void registerCommands(ov::ScriptRunner& runner);
    /// The help lines of the game's own flags, in the program's --help layout.
    static std::string flagHelp();
};
