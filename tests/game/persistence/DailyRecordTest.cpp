// SPDX-License-Identifier: MIT
// The daily record: the scored attempt used up at its first shot, its result, the streak, the share text and the
// file's every fault.
#include "persistence/DailyRecord.h"

#include "GameTestSupport.h"
#include "base/GameWide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::TempWritableDir;

// Drives DailyRecord against a file in a temporary directory and checks both its answers and the
// exact text it writes. A date goes from no entry to started with startScored, then to won or lost
// with finishScored, and later ends leave it alone. The record in memory is held by
// gameWide().daily; restart drops it, so the next call has to go back to the file. Parsing,
// formatting and the share text are tested on plain values with no directory. The day helper
// dereferences the parse result unchecked and needs a real date.
CalendarDate day(const char* text) { return *CalendarDate::parse(text); }

// As a new process finds the file.
void restart() { gameWide().daily.reset(); }

// Takes one date through its whole life, with restarts in between to show that the state survives
// in the file and not just in memory.
TEST(DailyRecord, TheFirstShotUsesUpTheScoredAttemptAndItsEndIsKept) {
    TempWritableDir dir;
    const CalendarDate d = day("2027-03-14");
    // Asking must not create an entry or a file; startScored makes the first write.
    EXPECT_FALSE(DailyRecord::scoredUsed(d));
    EXPECT_FALSE(dir.exists(DailyRecord::kFileName)) << "nothing played, nothing written";
    EXPECT_TRUE(DailyRecord::startScored(d));
    // Written at the first shot: a game closed now has used the day's scored attempt.
    EXPECT_EQ(dir.read(DailyRecord::kFileName), "orbveil-daily 1\n2027-03-14 started 0 0 0\n");
    restart();
    EXPECT_TRUE(DailyRecord::scoredUsed(d));
    EXPECT_FALSE(DailyRecord::startScored(d)) << "a second attempt is practice";
    // The attempt was started before the restart, and an entry still marked started can take its
    // end afterwards.
    DailyRecord::finishScored(d, true, 12340, 2, 17);
    EXPECT_EQ(dir.read(DailyRecord::kFileName), "orbveil-daily 1\n2027-03-14 won 12340 2 17\n");
    // The scored result stays what it was: a practice attempt's end changes nothing.
    DailyRecord::finishScored(d, false, 99, 0, 40);
    // Reading back from the file shows that the refused second end did not reach the disk either.
    restart();
    const std::optional<DailyResult> r = DailyRecord::resultFor(d);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->state, DailyResult::State::Won);
    EXPECT_EQ(r->score, 12340);
    EXPECT_EQ(r->stars, 2);
    EXPECT_EQ(r->shots, 17);
    // A date never started has no result and takes no end.
    DailyRecord::finishScored(day("2027-03-15"), true, 1, 1, 1);
    EXPECT_FALSE(DailyRecord::resultFor(day("2027-03-15")));
}

TEST(DailyRecord, TheStreakCountsTheDaysWonInARowUpToToday) {
    struct Case {
        const char* what;
        std::string file;  // after the header
        int streak;        // on 2027-03-14
    };
    // The count runs back from today over days won. Today alone may be missing or still started
    // without ending the streak: with the 13th won and the 14th started it is 1. The same started
    // entry on the 13th, with today missing, gives 0.
    const Case cases[] = {
        {"nothing played", "", 0},
        {"won today only", "2027-03-14 won 10 1 5\n", 1},
        {"three days won", "2027-03-12 won 10 1 5\n2027-03-13 won 10 1 5\n2027-03-14 won 10 1 5\n", 3},
        {"today not played yet keeps yesterday's", "2027-03-12 won 10 1 5\n2027-03-13 won 10 1 5\n", 2},
        {"today still being played keeps it", "2027-03-13 won 10 1 5\n2027-03-14 started 0 0 0\n", 1},
        {"today lost ends it", "2027-03-13 won 10 1 5\n2027-03-14 lost 10 0 5\n", 0},
        {"a day missed ends it", "2027-03-11 won 10 1 5\n2027-03-13 won 10 1 5\n2027-03-14 won 10 1 5\n", 2},
        {"a day lost ends it", "2027-03-12 won 10 1 5\n2027-03-13 lost 10 1 5\n2027-03-14 won 10 1 5\n", 1},
        {"an attempt left unfinished ends it", "2027-03-12 won 1 1 5\n2027-03-13 started 0 0 0\n", 0},
        {"across the turn of a month", "2027-02-28 won 1 1 1\n2027-03-01 won 1 1 1\n", 0},
        {"the days before only", "2027-03-10 won 1 1 1\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case keeps one case's file from being seen by the next.
        TempWritableDir dir;
        dir.write(DailyRecord::kFileName, "orbveil-daily 1\n" + c.file);
        EXPECT_EQ(DailyRecord::streak(day("2027-03-14")), c.streak);
    }
    // The same two wins gave 0 when asked on 14 March, since neither that day nor the day before
    // was won. Asked on 1 March they are today and yesterday, and count as 2.
    TempWritableDir dir;
    dir.write(DailyRecord::kFileName, "orbveil-daily 1\n2027-02-28 won 1 1 1\n2027-03-01 won 1 1 1\n");
    EXPECT_EQ(DailyRecord::streak(day("2027-03-01")), 2) << "February has 28 days in 2027";
}

TEST(DailyRecord, ParseRefusesAnythingButAWholeFile) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        size_t dates;
    };
    // Refusal is all or nothing: one bad line gives no dates at all, even where the line before it
    // is good, as in the case of a date given twice.
    const std::vector<Case> cases = {
        {"nothing played", "orbveil-daily 1\n", true, 0},
        {"two dates", "orbveil-daily 1\n2027-03-14 won 12340 2 17\n2027-03-15 started 0 0 0\n", true, 2},
        {"empty file", "", false, 0},
        {"cut short", "orbveil-daily 1\n2027-03-14 won 12", false, 0},
        {"another header", "orbveil-daily 2\n", false, 0},
        {"not a date", "orbveil-daily 1\n2027-02-30 won 1 1 1\n", false, 0},
        {"unknown state", "orbveil-daily 1\n2027-03-14 drawn 1 1 1\n", false, 0},
        {"four stars", "orbveil-daily 1\n2027-03-14 won 1 4 1\n", false, 0},
        {"a negative score", "orbveil-daily 1\n2027-03-14 won -1 1 1\n", false, 0},
        {"a score too high", "orbveil-daily 1\n2027-03-14 won 100000001 1 1\n", false, 0},
        {"a field missing", "orbveil-daily 1\n2027-03-14 won 1 1\n", false, 0},
        {"a field more", "orbveil-daily 1\n2027-03-14 won 1 1 1 1\n", false, 0},
        {"a date twice", "orbveil-daily 1\n2027-03-14 won 1 1 1\n2027-03-14 lost 1 1 1\n", false, 0},
        {"an empty line", "orbveil-daily 1\n\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The map starts with one leftover entry, so the size check also proves that parse clears
        // old contents, both when it accepts a text and when it refuses one.
        std::map<int64_t, DailyResult> results = {{1, DailyResult{}}};
        std::string why;
        EXPECT_EQ(DailyRecord::parse(c.text, results, why), c.ok);
        // The reason must be filled in exactly when the text is refused.
        EXPECT_EQ(why.empty(), c.ok) << why;
        EXPECT_EQ(results.size(), c.dates);
        if (c.ok) {
            // Writing an accepted file out again must give the same bytes, which ties format and
            // parse to one layout: a change to either needs the other changed too.
            EXPECT_EQ(DailyRecord::format(results), c.text);
        }
    }
}

// A malformed file is kept beside under ".bad" with one message; play goes on and writes a fresh file.
TEST(DailyRecord, AMalformedFileIsKeptAsideWithOneMessage) {
    TempWritableDir dir;
    dir.write(DailyRecord::kFileName, "orbveil-daily 1\nyesterday won\n");
    // The capture has to be in place before scoredUsed, the first call here that reads the file
    // and so the one that reports it.
    LogCapture log;
    EXPECT_FALSE(DailyRecord::scoredUsed(day("2027-03-14")));
    int lines = 0;
    // Each comparison adds 0 or 1, so lines ends up as the number of matching messages.
    for (const std::string& line : log.lines) lines += line.find("daily.b is unreadable") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // The bad text is kept byte for byte, so nothing the player had is lost when the fresh file
    // takes its place.
    EXPECT_EQ(dir.read(std::string(DailyRecord::kFileName) + ".bad"), "orbveil-daily 1\nyesterday won\n");
    EXPECT_TRUE(DailyRecord::startScored(day("2027-03-14")));
    EXPECT_EQ(dir.read(DailyRecord::kFileName), "orbveil-daily 1\n2027-03-14 started 0 0 0\n");
}

// A file that is there but cannot be read (here: a directory in its place) is never written over in the run.
TEST(DailyRecord, AFileThatCannotBeReadIsNotWrittenOver) {
    TempWritableDir dir;
    // A directory under the file's name exists but cannot be read as a file, which sets this case
    // apart from both a missing file and a malformed one.
    std::filesystem::create_directories(dir.file(DailyRecord::kFileName));
    LogCapture log;
    // The attempt is granted although it cannot be saved, and memory alone then marks it as used.
    // That holds for this run and would not outlast a restart.
    EXPECT_TRUE(DailyRecord::startScored(day("2027-03-14")));
    EXPECT_TRUE(DailyRecord::scoredUsed(day("2027-03-14"))) << "used in this run";
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(DailyRecord::kFileName)));
}

TEST(DailyRecord, TheShareTextGivesTheDateScoreStarsAndShots) {
    struct Case {
        DailyResult result;
        const char* text;
    };
    // A win shows three star places, filled ones first, so 2 stars give two filled and one empty.
    // A loss has words in place of the star row.
    const Case cases[] = {
        {{day("2027-03-14"), DailyResult::State::Won, 12340, 2, 17},
         "Orbveil daily 2027-03-14\n\u2605\u2605\u2606 12340 points in 17 shots"},
        {{day("2027-03-15"), DailyResult::State::Won, 500, 3, 9},
         "Orbveil daily 2027-03-15\n\u2605\u2605\u2605 500 points in 9 shots"},
        {{day("2027-03-16"), DailyResult::State::Lost, 4520, 0, 25},
         "Orbveil daily 2027-03-16\nnot cleared: 4520 points in 25 shots"},
    };
    // The comparison is exact, so the line break, the spacing and the missing newline at the end
    // are part of what is checked.
    for (const Case& c : cases) EXPECT_EQ(DailyRecord::shareText(c.result), c.text);
}

}  // namespace
