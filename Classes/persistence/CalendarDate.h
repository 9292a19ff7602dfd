// SPDX-License-Identifier: MIT
#pragma once
// A day of the calendar (the player's local date): its text, its number, the day after it and its weekday.

#include <cstdint>
#include <optional>
#include <string>

/// A day of the proleptic Gregorian calendar, years 1 to 9999.
struct CalendarDate {
    int year = 1970;
    int month = 1;  // January is 1, December 12
    int day = 1;    // 1 to the month's length

    /// The date of "YYYY-MM-DD" exactly (four, two and two digits, a real day); nothing for any other text.
    static std::optional<CalendarDate> parse(const std::string& text);
    /// The date `days` days after 1970-01-01 (before it when negative).
    static CalendarDate fromDayNumber(int64_t days);
    /// The player's local date at `secondsSinceEpoch` (GameClock::now()), by the device's time zone.
    static CalendarDate localAt(int64_t secondsSinceEpoch);
    /// Days in a month of a year (February 29 in leap years).
    static int daysInMonth(int year, int month);
    /// Days since 1970-01-01.
    int64_t dayNumber() const;
    /// The day after.
    CalendarDate next() const { return fromDayNumber(dayNumber() + 1); }
    /// 0 for Monday to 6 for Sunday.
    int weekday() const;
    /// "YYYY-MM-DD".
    std::string text() const;
    /// Same day.
    bool operator==(const CalendarDate& other) const = default;
};
