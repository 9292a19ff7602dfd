// SPDX-License-Identifier: MIT
#pragma once
// A player's whole progress as one versioned JSON file: exported from a data directory and imported into one.

#include "persistence/ImportStage.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Everything the fifteen saved files hold, in the player's terms.
struct Progress {
    /// The JSON format written now; an importer refuses newer ones.
    static constexpr int VERSION = 1;

    int coins = 0;
    int currentLevel = 1;  // the level played last or next, 1 to 210
    int bestLevel = 1;     // the highest level unlocked, 1 to 210; 211 once level 210 is won
    int props[12] = {};    // stock by prop type 0 to 11
    bool sound = true;
    bool music = true;
    std::optional<bool>
        reduceMotion;          // the player's reduced-motion switch, kept in the settings file; none: not carried
    int64_t lastGiftTime = 0;  // seconds since 1970-01-01 UTC of the last daily gift
    int giftCount = 0;         // the daily gift counter the store keeps
    // The tips the player has seen (tips.b), in order; none: not carried (a file exported before they were), and
    // an import leaves the tips file as it is.
    std::optional<std::vector<std::string>> tipsSeen;
    // The daily puzzles played (daily.b), one "DATE STATE SCORE STARS SHOTS" line a date; none: not carried (no
    // such file, or a file exported before they were), and an import leaves the daily file as it is.
    std::optional<std::vector<std::string>> daily;
    int stars[210] = {};   // by level, 0 to 3
    int scores[210] = {};  // best score by level
};

/// Static export and import operations.
class ProgressTransfer {
public:
    ProgressTransfer() = delete;

    /// Reads the saved files of `dir` (missing ones count as new); false with `error` naming an unreadable file.
    static bool readDirectory(const std::string& dir, Progress& out, std::string& error);
    /// The progress as the documented JSON text (docs/desktop.md), ending with a line break.
    static std::string toJson(const Progress& progress);
    /// Checks a whole JSON text, each field and the set as a whole; false with one message naming the first wrong field.
    static bool parse(const std::string& json, Progress& out, std::string& error);
    /// True when `dir` is a directory; else false with `error` saying what it is instead (missing, a file).
    static bool checkDirectory(const std::string& dir, std::string& error);
    /// Checks `json` completely, then makes its fifteen files the current set of `dir` in one step, with the files
    /// they replace in a new "backup-…" folder; a kill at any point leaves the old set or the new one once the
    /// directory is next opened. False with `error` when refused or not done; `backup` receives the kept folder
    /// (empty when there was nothing to keep). `step` is asked before each write and rename (tests).
    static bool importInto(const std::string& dir, const std::string& json, std::string& error, std::string& backup,
                           const ImportStep& step = {});
};
