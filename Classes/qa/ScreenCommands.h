// SPDX-License-Identifier: MIT
#pragma once
// QA script commands that reach screens a short script cannot play its way to (a given level, the coin pop-ups, a
// tip), and the daily puzzle's digest check.

namespace ov {
class ScriptRunner;
}

/// Static registration only.
class ScreenCommands {
public:
    ScreenCommands() = delete;
    /// Adds "level N", "popup NAME", "tip ID", "daily DATE", "stuck N" and "daily-digest DATE DIGEST" to a QA
    /// script runner.
    static void registerCommands(ov::ScriptRunner& runner);
};
