// SPDX-License-Identifier: MIT
#pragma once
// QA script commands that reach screens a short script cannot play its way to: a given level, the coin pop-ups, a tip.

namespace ov {
class ScriptRunner;
}

/// Static registration only.
class ScreenCommands {
public:
    ScreenCommands() = delete;
    /// Adds "level N", "popup NAME" and "tip ID" to a QA script runner.
    static void registerCommands(ov::ScriptRunner& runner);
};
