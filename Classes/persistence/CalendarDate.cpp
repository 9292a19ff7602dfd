// SPDX-License-Identifier: MIT
#include "persistence/CalendarDate.h"

#include <cstdio>
#include <ctime>

namespace {

// Converts calendar dates to and from a count of days since 1970-01-01, and to and from YYYY-MM-DD
// text. The day number is the common ground: the weekday is computed from it, and the UTC fallback
// for local time goes through it. Leap years follow the Gregorian rule, so 2000 has a 29 February
// and 1900 does not.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days from 1970-01-01 to a civil date, and back: whole 400-year eras of 146097 days, March-based years so that
// the leap day ends the year.
int64_t daysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted by 399 first to keep yoe
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

int CalendarDate::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> CalendarDate::parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < lengths[f]; ++i) {
            const char ch = text[static_cast<std::size_t>(starts[f]) + static_cast<std::size_t>(i)];
            if (ch < '0' || ch > '9') return std::nullopt;
            fields[f] = fields[f] * 10 + (ch - '0');
        }
    const CalendarDate date{fields[0], fields[1], fields[2]};
    // Month 13 is refused here too: daysInMonth returns 0 for it, and no day from 1 up fits.
    if (date.year < 1 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

CalendarDate CalendarDate::fromDayNumber(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, the final
    // term makes 145999 / 365 = 399; without it the year would come out as 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return CalendarDate{static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// The fallback rounds down, so second -1 falls on day -1, 1969-12-31.
CalendarDate CalendarDate::localAt(int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // Without a time zone (or for a time the C library cannot convert) the date is the UTC one.
    if (!localtime_r(&t, &local))
        return fromDayNumber(secondsSinceEpoch >= 0 ? secondsSinceEpoch / 86400 : (secondsSinceEpoch - 86399) / 86400);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int64_t CalendarDate::dayNumber() const { return daysFromCivil(year, month, day); }

int CalendarDate::weekday() const {
    // 1970-01-01 was a Thursday (3 counting from Monday).
    const int64_t w = (dayNumber() + 3) % 7;
    // The remainder keeps the sign: day -4 leaves -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string CalendarDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}
