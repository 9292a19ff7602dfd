// SPDX-License-Identifier: MIT
#pragma once
// QA access to the play screen: a level's start on the first frame (`--level N`) and the script commands `dump FILE` (JSON) and `aim X Y`.

#include <string>

namespace ov {
class ScriptRunner;
}
class PlayLayer;

/// Static QA operations.
class PlayDump {
public:
    /// Highest level number a start accepts (as the player counts).
    static constexpr int MAX_LEVEL = 210;

    /// Presents the play screen of level `level` (1 to MAX_LEVEL) on the first frame (the desktop's --level N).
    static void startOnFirstFrame(int level);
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
};
