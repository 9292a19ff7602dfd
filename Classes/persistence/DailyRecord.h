// SPDX-License-Identifier: MIT
#pragma once
// The daily puzzles the player has played, kept in their own save file beside the progress ("daily.b"): the scored
// attempt of each date, its result, the streak and the text to share.

#include "persistence/CalendarDate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

/// The scored attempt of one date.
struct DailyResult {
    enum class State { Started, Won, Lost };
    CalendarDate date;
    State state = State::Started;  // Started: its first shot was fired and it has not ended (yet)
    int score = 0;
    int stars = 0;  // stars earned: none, or one to three
    int shots = 0;  // shots fired

    bool operator==(const DailyResult& other) const = default;
};

/// What the file holds, by day number (CalendarDate::dayNumber); one of the game's process-wide values.
struct DailyRecordState {
    std::map<int64_t, DailyResult> results;
    bool read = false;  // the file has been read in this run
    bool held = false;  // the file was there but unreadable: it is not written over in this run
};

/// Static operations on the daily record; the first attempt of a date is the scored one, every later one practice.
class DailyRecord {
public:
    DailyRecord() = delete;

    /// Name of the save file in the writable directory.
    static constexpr const char* kFileName = "daily.b";
    /// Most dates the file holds (the oldest go first).
    static constexpr size_t kMaxDays = 4000;
    /// Highest score a result may hold.
    static constexpr int kMaxScore = 100000000;

    /// True when the date's scored attempt is used up (its first shot was fired): any attempt now is practice.
    static bool scoredUsed(const CalendarDate& date);
    /// The first shot of an attempt of `date`: the first one of the date uses up its scored attempt and writes the
    /// file at once (true); any later one is practice (false).
    static bool startScored(const CalendarDate& date);
    /// The end of the date's scored attempt, written at once; nothing when it was not started or has ended.
    static void finishScored(const CalendarDate& date, bool won, int score, int stars, int shots);
    /// The date's scored attempt, if it was started.
    static std::optional<DailyResult> resultFor(const CalendarDate& date);
    /// The days in a row, up to `today`, whose scored attempt was won; a today not yet won (not played, or still
    /// being played) does not break the days before it, a today lost does.
    static int streak(const CalendarDate& today);
    /// The text a player shares for a result: the date, the score, the stars and the shots.
    static std::string shareText(const DailyResult& result);

    /// The file's text: the first line "orbveil-daily 1", then one "DATE STATE SCORE STARS SHOTS" line a date.
    static std::string format(const std::map<int64_t, DailyResult>& results);
    /// Reads a file's text; false with the reason in `why` (and nothing in `results`) for anything else.
    static bool parse(const std::string& text, std::map<int64_t, DailyResult>& results, std::string& why);
    /// Reads the file again from the writable directory (a missing one: nothing played).
    static void load();
};
