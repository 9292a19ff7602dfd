// SPDX-License-Identifier: MIT
// The daily puzzle: made from the date alone, another each day, won by the bot, and the same on every build.

#include "levels/DailyPuzzle.h"

#include "levels/BoardBot.h"
#include "persistence/CalendarDate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace levels;

namespace {

// Checks that a calendar date alone fixes the daily puzzle: its level bytes, draw seed and number
// of tries. Dates go into dailyPuzzle, and the result is compared with a second call, read back
// through readLevelFile, replayed with playOnBoard, or reduced to a digest and held against a
// stored list. The last tests look one step earlier, at the recipes dailyRecipe gives for a date
// and an attempt number. The date helper dereferences the parse result unchecked, so its text must
// name a real day.
CalendarDate date(const char* text) { return *CalendarDate::parse(text); }

// Sixteen digits and the closing null fill the 17 bytes exactly. Leading zeros keep the width
// fixed for the comparison as text: 255 becomes 00000000000000ff.
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

TEST(DailyPuzzle, ADateGivesTheSamePuzzleEveryTimeAndTheNextDayAnother) {
    for (const char* text : {"2027-01-01", "2027-02-28", "2028-02-29", "2031-12-31"}) {
        SCOPED_TRACE(text);
        const DailyPuzzle first = dailyPuzzle(date(text)), again = dailyPuzzle(date(text));
        EXPECT_EQ(first.bytes, again.bytes);
        EXPECT_EQ(first.drawSeed, again.drawSeed);
        EXPECT_EQ(first.tries, again.tries);
        const DailyPuzzle next = dailyPuzzle(date(text).next());
        EXPECT_NE(next.bytes, first.bytes);
        EXPECT_NE(next.drawSeed, first.drawSeed);
    }
}

TEST(DailyPuzzle, EveryDayOfAYearIsAPlayableFieldTheBotWins) {
    CalendarDate d = date("2027-01-01");
    // A set drops duplicates, so a size of 365 at the end proves that no two days of the year
    // share a field.
    std::set<std::string> fields;
    for (int i = 0; i < 365; ++i, d = d.next()) {
        SCOPED_TRACE(d.text());
        const DailyPuzzle p = dailyPuzzle(d);
        fields.insert(p.bytes);
        ParsedLevel back;
        std::string why;
        ASSERT_TRUE(readLevelFile(p.bytes, back, why)) << why;
        EXPECT_EQ(back.grid, p.level.grid);
        const LevelStats s = measure(p.level.grid);
        EXPECT_EQ(s.floating, 0);
        EXPECT_GE(s.candies, 1);
        // No bubble that does nothing where it sits: no colourful bubble, no candy-looking bubble without a candy.
        EXPECT_EQ(s.specials.count(30), 0u);
        EXPECT_EQ(s.specials.count(33), 0u);
        // The bot's game that passed the field is the one the board model plays from its draw seed.
        EXPECT_TRUE(p.check.won);
        const BoardGame replayed = playOnBoard(p.level.grid, p.level.shots, static_cast<uint64_t>(p.drawSeed));
        EXPECT_EQ(replayed.won, p.check.won);
        EXPECT_EQ(replayed.shotsUsed, p.check.shotsUsed);
        EXPECT_LE(p.check.shotsUsed, p.level.shots);
        // tries counts from 1, while the attempt numbers passed to dailyRecipe count from 0.
        EXPECT_GE(p.tries, 1);
        EXPECT_LE(p.tries, DAILY_TRIES);
    }
    EXPECT_EQ(fields.size(), 365u);
}

TEST(DailyPuzzle, MatchesTheDigestsTheDesktopBuildMade) {
    std::ifstream in(std::string(ORBVEIL_SOURCE_DIR) + "/tests/data/daily-digests.txt");
    ASSERT_TRUE(in.is_open());
    std::map<std::string, std::string> listed;
    std::string line;
    while (std::getline(in, line)) {
        // The test for an empty line comes first, so line[0] is read only when there is a
        // character.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string day, digest;
        ASSERT_TRUE(fields >> day >> digest) << line;
        listed[day] = digest;
    }
    // Without this check a short or empty list would let the loop below pass with few or no
    // comparisons. A day listed twice fills one map entry and so also fails here.
    ASSERT_EQ(listed.size(), 365u);
    for (const auto& [day, digest] : listed) {
        const std::optional<CalendarDate> d = CalendarDate::parse(day);
        ASSERT_TRUE(d) << day;
        EXPECT_EQ(hex(dailyDigest(dailyPuzzle(*d))), digest) << day;
    }
}

TEST(DailyPuzzle, TheWeekdaySetsTheDifficulty) {
    // 2027-01-04 is a Monday: from there to Sunday every recipe is harder than the day before.
    CalendarDate d = date("2027-01-04");
    ASSERT_EQ(d.weekday(), 0);
    // Attempt 0 is used throughout the week, so the weekday is not mixed up with changes between
    // attempts.
    LevelRecipe before = dailyRecipe(d, 0);
    for (int i = 1; i < 7; ++i) {
        d = d.next();
        const LevelRecipe r = dailyRecipe(d, 0);
        SCOPED_TRACE(d.text());
        // Difficulty must rise strictly, while shot slack and colours may stay level from one day
        // to the next.
        EXPECT_GT(r.difficulty, before.difficulty);
        EXPECT_LE(r.shotSlackMillionths, before.shotSlackMillionths);
        EXPECT_GE(r.colours, before.colours);
        before = r;
    }
}

// Asks for the recipe of each attempt number directly, so attempts that dailyPuzzle may not need
// for these dates are checked as well.
TEST(DailyPuzzle, RecipesNeverAskForAKindThatDoesNothingOnTheField) {
    CalendarDate d = date("2027-01-01");
    for (int i = 0; i < 60; ++i, d = d.next())
        for (int attempt = 0; attempt < DAILY_TRIES; ++attempt)
            for (const SpecialCount& sc : dailyRecipe(d, attempt).specials)
                EXPECT_TRUE(actsOnTheField(sc.kind)) << d.text() << " try " << attempt;
}
