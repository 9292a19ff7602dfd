// SPDX-License-Identifier: MIT
#pragma once
// One recorded level attempt: what it started from, every input with its frame, how it ended; and its text file.

#include "persistence/CalendarDate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// One thing that happened to the attempt, in order, stamped with the frame it came before.
struct ReplayEvent {
    enum Kind : char {
        TOUCH = 't',   // a touch (phase, id, x, y in design units)
        KEY = 'k',     // a key pressed or released
        STEP = 's',    // a frame whose time step was not one frame (a window catching up)
        HOST = 'h',    // one of the host's entry points ran on the main thread
        ANSWER = 'a',  // what one host method call answered
        HINT = 'n',    // format 5: the hint turned the cannon to the bot's aim (nothing else to it)
    };
    Kind kind = TOUCH;
    uint32_t frame = 0;
    int phase = 0;       // TOUCH: 0 began, 1 moved, 2 ended, 3 cancelled; KEY: 1 pressed, 0 released; ANSWER: found
    int id = 0;          // TOUCH: the touch id; KEY: the key code; ANSWER: the value
    float x = 0, y = 0;  // TOUCH: location; STEP: the time step in x
    std::string name;    // HOST: the entry point; ANSWER: the host method

    bool operator==(const ReplayEvent& o) const {
        return kind == o.kind && frame == o.frame && phase == o.phase && id == o.id && x == o.x && y == o.y &&
               name == o.name;
    }
};

/// How an attempt ended (or where a replay stands): compared field by field when a replay is checked.
struct ReplayOutcome {
    uint32_t frame = 0;  // frames from the attempt's first frame to its end
    std::string result;  // "won", "lost" or "left" (the screen closed before a result)
    int score = 0;
    int shots = 0;             // shots left
    uint32_t boardDigest = 0;  // CRC-32 of the field's cells (kinds, candies, skulls) and the cannon's bubbles

    bool operator==(const ReplayOutcome& o) const {
        return frame == o.frame && result == o.result && score == o.score && shots == o.shots &&
               boardDigest == o.boardDigest;
    }
};

/// The progress an attempt started from that play reads: coins, prop stock and the level's own record.
struct ReplayStart {
    int coins = 0;
    int props[12] = {};
    int levelScore = 0;  // the level's best score before the attempt (0: a first attempt, with its tip)
    int levelStars = 0;
    int bestLevel = 0;        // 0-based, as the store keeps it
    float viewHeight = 1200;  // the visible height in design units: the layout of the screen follows it
    float adHeight = 0;       // the band kept for the host's banner, which lifts the cannon and the baskets
    // Format 3: the tips the player had seen (so playback opens the same ones). An older file knows none of them
    // and opened only the level's own tip, as does an attempt played with the level tips only ("tips =level").
    bool tipsKnown = false;
    std::vector<std::string> seenTips;
};

/// A whole replay.
struct Replay {
    /// The file format written now; a reader refuses newer ones. Format 2 adds the level file the attempt was
    /// played on, format 3 the tips seen before it, format 4 leaves the pre-level offer out of an attempt with
    /// nothing to take from it (its lines are those of format 3), format 5 adds the date of a daily puzzle and
    /// the hints shown; older files are still read.
    static constexpr int FORMAT_VERSION = 5;
    /// The most seen tips a file may list.
    static constexpr size_t MAX_TIPS = 256;
    /// The largest level file a replay carries.
    static constexpr size_t MAX_LEVEL_FILE = 65536;
    /// The most events a file may hold (about an hour of play with a finger always moving).
    static constexpr size_t MAX_EVENTS = 1000000;
    /// The longest attempt a file may describe, in frames (ten hours at 60 frames a second).
    static constexpr uint32_t MAX_FRAMES = 2160000;

    int formatVersion = FORMAT_VERSION;
    std::string gameVersion;
    int level = 1;             // as the player counts, 1 to 210; 0 for a daily puzzle (format 5)
    uint32_t levelHash = 0;    // CRC-32 of the level file's bytes
    std::string levelFile;     // format 2: the level file's bytes (empty: not carried, as in format 1)
    uint64_t randomState = 0;  // the 48-bit state of the game's random generator when the attempt began
    ReplayStart start;
    std::optional<CalendarDate> daily;  // format 5: the date of the daily puzzle played (its level is made from it)
    std::vector<ReplayEvent> events;
    ReplayOutcome outcome;

    /// The file's text, ending with its check line.
    std::string toText() const;
    /// Reads a file's text; false with one message in `error` for anything that is not a whole, unedited replay.
    static bool parse(const std::string& text, Replay& out, std::string& error);
    /// CRC-32 of bytes (zlib's).
    static uint32_t crc(const std::string& bytes);
};
