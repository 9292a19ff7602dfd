// SPDX-License-Identifier: MIT
#pragma once
// The level of a level code being played: its text stands in for the current level's file, and the player's record
// of the packaged levels is left as it was, until the player goes back to the title or the level map.

#include "persistence/LevelCode.h"

#include <string>
#include <string_view>

/// Static state of the one pasted level (none at start).
class PastedLevel {
public:
    PastedLevel() = delete;

    /// True while a level from a code is the level played.
    static bool isActive();
    /// The pasted level's decoded text ("" when none is active).
    static const std::string& text();
    /// The pasted level's text as its level file holds it (encoded as a packaged level file is), for replays.
    static std::string fileBytes();
    /// Reads `code` and, when it is a playable level, makes it the level played (Fault::NONE); otherwise leaves
    /// what was active as it was and gives the fault with its one message in `error`.
    static LevelCode::Fault open(std::string_view code, std::string& error);
    /// Makes the decoded level `text` the level played (it must be playable: LevelData::problemOf gives "").
    static void begin(std::string text);
    /// Back to the packaged levels.
    static void end();
    /// The one message shown for a code that could not be opened: "No level opened: " and the code's fault.
    static std::string refusal(const std::string& error);
};
