// SPDX-License-Identifier: MIT
// Calendar dates: the strict text form, day numbers both ways, leap years, the day after and the weekday.

#include "persistence/CalendarDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

// Checks the forms a CalendarDate moves between: strict ten-character text, year, month and day,
// and a day number counted from 1970-01-01. Tables of dates with known answers go through parsing,
// both day number conversions, the weekday and the step to the next day. The last test turns
// seconds since the epoch into a local date, for which it changes the time zone of the whole
// process and then puts it back.
TEST(CalendarDate, ParsesOnlyARealDayInTheExactForm) {
    struct Case {
        const char* text;
        std::optional<CalendarDate> date;
    };
    const Case cases[] = {
        {"2027-01-01", CalendarDate{2027, 1, 1}},
        {"2028-02-29", CalendarDate{2028, 2, 29}},  // a leap year
        {"2000-02-29", CalendarDate{2000, 2, 29}},  // every 400 years
        {"1900-02-29", std::nullopt},               // not every 100
        {"2027-02-29", std::nullopt},
        {"2027-04-31", std::nullopt},
        {"2027-12-31", CalendarDate{2027, 12, 31}},
        {"2027-13-01", std::nullopt},
        {"2027-00-10", std::nullopt},
        {"2027-01-00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2027-1-01", std::nullopt},
        {"2027/01/01", std::nullopt},
        {"2027-01-01 ", std::nullopt},
        {"+027-01-01", std::nullopt},
        {"", std::nullopt},
        {"20270101", std::nullopt},
    };
    // Comparing optionals covers both outcomes at once: a refused text must give nullopt, and an
    // accepted one the exact date.
    for (const Case& c : cases) EXPECT_EQ(CalendarDate::parse(c.text), c.date) << '"' << c.text << '"';
}

TEST(CalendarDate, DayNumbersWeekdaysAndTextAgree) {
    struct Case {
        CalendarDate date;
        int64_t dayNumber;
        int weekday;  // 0 Monday
        const char* text;
    };
    // Day 0 was a Thursday, weekday 3, so the columns can be checked against each other: for
    // 2027-01-01, (20819 + 3) % 7 = 4, a Friday.
    const Case cases[] = {
        {{1970, 1, 1}, 0, 3, "1970-01-01"},      {{1969, 12, 31}, -1, 2, "1969-12-31"},
        {{2000, 3, 1}, 11017, 2, "2000-03-01"},  {{2027, 1, 1}, 20819, 4, "2027-01-01"},
        {{2028, 2, 29}, 21243, 1, "2028-02-29"}, {{9999, 12, 31}, 2932896, 4, "9999-12-31"},
        {{1, 1, 1}, -719162, 0, "0001-01-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.date.dayNumber(), c.dayNumber);
        EXPECT_EQ(CalendarDate::fromDayNumber(c.dayNumber), c.date);
        EXPECT_EQ(c.date.weekday(), c.weekday);
        EXPECT_EQ(c.date.text(), c.text);
    }
}

TEST(CalendarDate, TheDayAfterCrossesMonthsYearsAndLeapDays) {
    struct Case {
        CalendarDate from, next;
    };
    // 2100 divides by 100 but not by 400, so its February ends on the 28th.
    const Case cases[] = {
        {{2027, 1, 31}, {2027, 2, 1}}, {{2027, 2, 28}, {2027, 3, 1}},  {{2028, 2, 28}, {2028, 2, 29}},
        {{2028, 2, 29}, {2028, 3, 1}}, {{2027, 12, 31}, {2028, 1, 1}}, {{2100, 2, 28}, {2100, 3, 1}},
        {{2027, 4, 30}, {2027, 5, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.from.next(), c.next) << c.from.text();
}

TEST(CalendarDate, TheLocalDateFollowsTheTimeZone) {
    struct Case {
        const char* zone;  // POSIX: "UTC-14" is 14 hours ahead of UTC
        int64_t seconds;
        const char* date;
    };
    // 36000 seconds is 10:00 UTC. Fourteen hours ahead that is exactly midnight of the next day,
    // and twelve hours behind it is 22:00 of the day before.
    const Case cases[] = {
        {"UTC0", 36000, "1970-01-01"},        // 10:00 UTC
        {"UTC-14", 36000, "1970-01-02"},      // midnight has passed there
        {"UTC+12", 36000, "1969-12-31"},      // not yet there
        {"UTC0", 1798761599, "2026-12-31"},   // the last second of 2026
        {"UTC0", 1798761600, "2027-01-01"},   // and the first of 2027
        {"UTC-1", 1798758000, "2027-01-01"},  // an hour earlier, an hour ahead
    };
    const char* before = std::getenv("TZ");
    // Copied into a string because the setenv calls below may invalidate the pointer getenv
    // returned.
    const std::string saved = before ? before : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.seconds));
        ::setenv("TZ", c.zone, 1);
        ::tzset();
        // EXPECT rather than ASSERT lets the loop run on after a failure, so the time zone is
        // still restored below.
        EXPECT_EQ(CalendarDate::localAt(c.seconds).text(), c.date);
    }
    // An unset TZ and an empty one mean different things, so a variable that was not there is
    // removed again and not set to empty text.
    if (before)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}
