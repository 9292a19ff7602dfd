// SPDX-License-Identifier: MIT
// The replay file: its text round trip, and one clear refusal for every kind of broken or edited file.
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <vector>

namespace {

// Builds the replay that the tests start from: one event of each kind except HINT, with frames
// that never go back (40, 42, 42, 90, 91, 95, 95) and end before the outcome's frame 600. The
// refusal tests find their place by literal text made from these values, such as "k 90 1 6", "won
// 7350" or "coins 1200", so a value changed here must be changed in those strings too.
// formatVersion stays at its default, which the round trip expects to be FORMAT_VERSION.
Replay sample() {
    Replay r;
    r.gameVersion = "0.1";
    r.level = 37;
    r.levelHash = 0x89abcdef;
    // Twelve hexadecimal digits, written as "random 1234abcd330e"; a shorter number is refused.
    r.randomState = 0x1234abcd330eull;
    r.start.coins = 1200;
    r.start.props[0] = 3;
    r.start.props[11] = 99999;
    r.start.levelScore = 5400;
    r.start.levelStars = 2;
    r.start.bestLevel = 40;
    r.start.viewHeight = 1200;
    r.start.adHeight = 93.6f;
    // x and y are floats that must come back bit for bit. 800.1f, for one, is written as
    // 800.099976, enough digits to parse to the same float.
    auto touch = [](uint32_t frame, int phase, float x, float y) {
        ReplayEvent e;
        e.kind = ReplayEvent::TOUCH;
        e.frame = frame;
        e.phase = phase;
        e.x = x;
        e.y = y;
        return e;
    };
    r.events.push_back(touch(40, 0, 360.25f, 800.1f));
    // A third has no exact float, and 799.999f sits just under a whole number, so rounding to a
    // few decimals would show up as a changed event.
    r.events.push_back(touch(42, 1, 1.0f / 3.0f, 799.999f));
    // Same frame as the touch before it: equal frames are accepted, only a lower one is refused.
    // The negative and the very small value test the sign and the scale of the number format.
    r.events.push_back(touch(42, 2, -0.0001f, 1e-7f));
    ReplayEvent key;
    key.kind = ReplayEvent::KEY;
    key.frame = 90;
    key.phase = 1;
    key.id = 6;
    r.events.push_back(key);
    ReplayEvent step;
    step.kind = ReplayEvent::STEP;
    step.frame = 91;
    step.x = 2.0f / 60.0f;
    r.events.push_back(step);
    ReplayEvent host;
    host.kind = ReplayEvent::HOST;
    host.frame = 95;
    host.name = "callcppSeeOverRewardsVideo";
    r.events.push_back(host);
    ReplayEvent answer;
    answer.kind = ReplayEvent::ANSWER;
    answer.frame = 95;
    answer.phase = 1;
    // A negative id, so that the sign has to survive the text as well.
    answer.id = -7;
    answer.name = "cppCallHasRewardsVideo";
    r.events.push_back(answer);
    // Filled by position, in the order of the end line: "end 600 won 7350 4 0badf00d". The hash
    // starts with a zero digit, which the text keeps.
    r.outcome = {600, "won", 7350, 4, 0x0badf00d};
    return r;
}

// The file's text without its check line, and with a fresh check line: an edit that keeps the file "unedited".
std::string body(const std::string& text) { return text.substr(0, text.rfind("check ")); }
// The check is the CRC of everything before the check line, the last newline included, as eight
// hexadecimal digits padded with zeros. bodyText must therefore end in a newline, or "check" would
// be glued to the last line.
std::string resealed(const std::string& bodyText) {
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", Replay::crc(bodyText));
    return bodyText + check;
}
// Swaps the first occurrence of a piece of text, whole line or not, and seals the result again.
// Without the new check line every edited file would be refused as changed after recording, and
// the rule under test would never be reached. Pick a "from" whose first match is the intended
// place.
std::string replaceLine(const std::string& text, const std::string& from, const std::string& to) {
    std::string b = body(text);
    const size_t at = b.find(from);
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    // The guard on the next line is then needed: std::string::replace throws when the position is
    // npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) b.replace(at, from.size(), to);
    return resealed(b);
}

TEST(Replay, TextRoundTripKeepsEveryField) {
    const Replay r = sample();
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(r.toText(), back, error)) << error << "\n" << r.toText();
    EXPECT_EQ(back.formatVersion, Replay::FORMAT_VERSION);
    EXPECT_EQ(back.gameVersion, r.gameVersion);
    EXPECT_EQ(back.level, r.level);
    EXPECT_EQ(back.levelHash, r.levelHash);
    EXPECT_EQ(back.randomState, r.randomState);
    EXPECT_EQ(back.start.coins, 1200);
    EXPECT_EQ(back.start.props[11], 99999);
    EXPECT_EQ(back.start.levelScore, 5400);
    EXPECT_EQ(back.start.adHeight, 93.6f);
    // Stops the test when the sizes differ, as the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) EXPECT_TRUE(back.events[i] == r.events[i]) << "event " << i;
    EXPECT_TRUE(back.outcome == r.outcome);
    // Writing the parsed replay again also covers the fields not compared above, such as props[0],
    // levelStars and bestLevel: one that is in the text but lost in parsing would change this
    // second text.
    EXPECT_EQ(back.toText(), r.toText());
}

// Format 2 carries the level file (any bytes) it was played on; format 1 files, written before, are still read.
TEST(Replay, TheLevelFileTravelsInFormatTwoAndFormatOneIsStillRead) {
    Replay r = sample();
    r.formatVersion = 2;
    const char bytes[] = "1,2,3\n\0\xff level";  // any bytes, a NUL among them
    // The length is passed because a string built from the bare pointer would stop at the NUL
    // inside. sizeof counts the closing NUL of the literal too, hence the minus one: 14 bytes are
    // kept.
    r.levelFile = std::string(bytes, sizeof bytes - 1);
    // The parser compares a carried level with levelHash, so the made-up hash from sample() would
    // get this file refused.
    r.levelHash = Replay::crc(r.levelFile);
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(r.toText(), back, error)) << error;
    EXPECT_EQ(back.formatVersion, 2);
    EXPECT_EQ(back.levelFile, r.levelFile);

    Replay old = sample();
    old.formatVersion = 1;
    const std::string text = old.toText();
    EXPECT_EQ(text.find("levelfile"), std::string::npos);
    // Parses into the same "back" that still holds the level file from above, so the empty
    // levelFile below also shows that parse leaves nothing over from an earlier call.
    ASSERT_TRUE(Replay::parse(text, back, error)) << error;
    EXPECT_EQ(back.formatVersion, 1);
    EXPECT_TRUE(back.levelFile.empty());
    EXPECT_EQ(back.toText(), text);
}

TEST(Replay, EveryKeyTheGameTakesIsReadBack) {
    // Tab, Shift and S swap and steady the aim; the map's keys and the wheel scroll; the pad's buttons come as
    // these same keys.
    const std::string good = sample().toText();
    for (int code : {6, 7, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 25, 26, 27, 30, 31, 100}) {
        Replay r;
        std::string error;
        EXPECT_TRUE(Replay::parse(replaceLine(good, "k 90 1 6", "k 90 1 " + std::to_string(code)), r, error))
            << code << ": " << error;
    }
    // Codes next to accepted ones: 8 follows 7, 15 follows 14, and 99 and 101 lie on both sides of
    // 100. A check by one wide range would let some of them through.
    for (int code : {0, 8, 15, 99, 101}) {
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::parse(replaceLine(good, "k 90 1 6", "k 90 1 " + std::to_string(code)), r, error)) << code;
    }
}

// Format 3 names the tips seen before the attempt: none, some, or "=level" for an attempt that could open only
// the level's own tip, as every older file could.
TEST(Replay, TheTipsSeenTravelInFormatThree) {
    struct Case {
        const char* what;
        bool known;
        std::vector<std::string> seen;
        const char* line;
    };
    const Case cases[] = {
        {"none seen", true, {}, "tips -\n"},
        {"two seen", true, {"bomb", "prop-aimline-start"}, "tips bomb prop-aimline-start\n"},
        {"the level tips only", false, {}, "tips =level\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay r = sample();
        r.start.tipsKnown = c.known;
        r.start.seenTips = c.seen;
        const std::string text = r.toText();
        // The newline in front and the one that ends c.line pin the match to a whole line, so
        // "tips -" can't match as part of a longer one.
        EXPECT_NE(text.find("\n" + std::string(c.line)), std::string::npos) << text;
        Replay back;
        std::string error;
        ASSERT_TRUE(Replay::parse(text, back, error)) << error;
        EXPECT_EQ(back.start.tipsKnown, c.known);
        EXPECT_EQ(back.start.seenTips, c.seen);
        EXPECT_EQ(back.toText(), text);
    }
    // An older file has no such line and could open only the level's own tip.
    Replay old = sample();
    // The tips are set on purpose although format 2 can't carry them: the writer must leave them
    // out, and the reader must then report them as not known.
    old.formatVersion = 2;
    old.start.tipsKnown = true;
    old.start.seenTips = {"leaf"};
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(old.toText(), back, error)) << error;
    EXPECT_EQ(old.toText().find("tips"), std::string::npos);
    EXPECT_FALSE(back.start.tipsKnown);
    EXPECT_TRUE(back.start.seenTips.empty());
}

TEST(Replay, ABrokenTipsLineIsRefusedWithOneMessage) {
    Replay r = sample();
    r.start.tipsKnown = true;
    r.start.seenTips = {"leaf"};
    const std::string good = r.toText();
    std::string many = "tips";
    // The loop runs up to and including MAX_TIPS, so it adds MAX_TIPS + 1 ids, t0 onwards: one
    // more than is allowed.
    for (size_t i = 0; i <= Replay::MAX_TIPS; ++i) many += " t" + std::to_string(i);
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Each text is sealed again, so the refusal comes from the tips line itself. "-" and "=level"
    // are only valid alone on the line; among ids they are refused as ids.
    const std::vector<Case> cases = {
        {"no tips line", replaceLine(good, "tips leaf\n", ""), "expected the \"tips\" line"},
        {"no word after it", replaceLine(good, "tips leaf", "tips"), "must name the tips seen"},
        {"not an id", replaceLine(good, "tips leaf", "tips Leaf"), "a tip id is"},
        {"=level among ids", replaceLine(good, "tips leaf", "tips leaf =level"), "a tip id is"},
        {"- among ids", replaceLine(good, "tips leaf", "tips - leaf"), "a tip id is"},
        {"too many", replaceLine(good, "tips leaf", many), "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay back;
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, back, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Format 5 names the daily puzzle's date (level 0) and notes every hint shown; a packaged level says "daily -".
TEST(Replay, ADailyPuzzleAndItsHintsComeBackFromTheText) {
    Replay r = sample();
    r.level = 0;
    r.daily = CalendarDate{2027, 3, 14};
    ReplayEvent hint;
    hint.kind = ReplayEvent::HINT;
    hint.frame = 95;
    // Frame 95 equals that of the last sample event, so the order of frames still holds.
    r.events.push_back(hint);
    const std::string text = r.toText();
    EXPECT_NE(text.find("\nlevel 0 "), std::string::npos) << text;
    EXPECT_NE(text.find("\ndaily 2027-03-14\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nn 95\n"), std::string::npos) << text;
    Replay back;
    std::string error;
    ASSERT_TRUE(Replay::parse(text, back, error)) << error;
    EXPECT_EQ(back.level, 0);
    EXPECT_EQ(back.daily, r.daily);
    ASSERT_EQ(back.events.size(), r.events.size());
    EXPECT_TRUE(back.events.back() == hint);
    EXPECT_EQ(back.toText(), text);

    const std::string packaged = sample().toText();
    EXPECT_NE(packaged.find("\ndaily -\n"), std::string::npos) << packaged;
    ASSERT_TRUE(Replay::parse(packaged, back, error)) << error;
    // "back" held the daily date until this parse, so nullopt shows that "daily -" clears it.
    EXPECT_EQ(back.daily, std::nullopt);
    EXPECT_EQ(back.level, 37);
}

TEST(Replay, ABrokenDailyLineOrAHintInAnOlderFormatIsRefusedWithOneMessage) {
    Replay r = sample();
    r.level = 0;
    r.daily = CalendarDate{2027, 3, 14};
    // Three starting texts: a daily puzzle, a packaged level in the current format, and below a
    // packaged level in format 4. Level 0 and a date must come together, so the cases break the
    // pair from both sides; format 4 has no date, and there level 0 is simply out of range.
    const std::string daily = r.toText(), packaged = sample().toText();
    Replay four = sample();
    four.formatVersion = 4;
    const std::string old = four.toText();
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no daily line", replaceLine(packaged, "daily -\n", ""), "expected the \"daily\" line"},
        {"not a date", replaceLine(daily, "daily 2027-03-14", "daily 2027-02-30"), "the daily line is"},
        {"a date and a packaged level", replaceLine(daily, "level 0 ", "level 12 "), "a daily puzzle is level 0"},
        {"level 0 without a date", replaceLine(packaged, "level 37 ", "level 0 "), "a daily puzzle is level 0"},
        {"level 0 in format 4", replaceLine(old, "level 37 ", "level 0 "), "level must be 1 to 210"},
        {"a hint in format 4", replaceLine(old, "k 90 1 6", "n 90"), "only in format 5"},
        {"a hint with more", replaceLine(packaged, "k 90 1 6", "n 90 1"), "a hint is: n FRAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replay back;
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, back, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A format 4 file has no daily line and is read as before.
    Replay back;
    std::string error;
    // Parses the unedited format 4 text, which shows that the two refusals built on it come from
    // their edits alone.
    ASSERT_TRUE(Replay::parse(old, back, error)) << error;
    EXPECT_EQ(back.formatVersion, 4);
    EXPECT_EQ(old.find("daily"), std::string::npos);
}

TEST(Replay, BrokenFilesAreRefusedWithOneMessage) {
    const std::string good = sample().toText();
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // part of the one message expected
    };
    // Cases about one line go through replaceLine and carry a valid check. Those about the check
    // line or the file as a whole are built by hand: cut in half, the text has lost its check
    // line, and "end 10" breaks the rule that the end can't come before the last event, at frame
    // 95.
    const std::vector<Case> cases = {
        {"empty", "", "not a replay file"},
        {"another file", "{\"s\":3}\n", "not a replay file"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"hand-edited score",
         [&] {
             // Edited without sealing again, so the old check line no longer fits the text. This
             // is the one way to reach the "changed after it was recorded" message.
             std::string t = good;
             t.replace(t.find("won 7350"), 8, "won 9350");
             return t;
         }(),
         "changed after it was recorded"},
        {"hand-edited touch",
         [&] {
             std::string t = good;
             t.replace(t.find("360.25"), 6, "361.25");
             return t;
         }(),
         "changed after it was recorded"},
        {"text after the check", good + "t 1 0 0 1 1\n", "nothing may follow"},
        {"bad check digits", body(good) + "check xyz\n", "eight hexadecimal digits"},
        {"newer format",
         replaceLine(good, "orbveil-replay " + std::to_string(Replay::FORMAT_VERSION),
                     "orbveil-replay " + std::to_string(Replay::FORMAT_VERSION + 1)),
         "newer than this game reads"},
        {"carried level not its hash", replaceLine(good, "levelfile -", "levelfile aGVsbG8="),
         "does not match the level's hash"},
        {"carried level not Base64", replaceLine(good, "levelfile -", "levelfile @@@@"), "must be Base64"},
        {"level out of range", replaceLine(good, "level 37 ", "level 211 "), "level must be 1 to 210"},
        {"short random state", replaceLine(good, "random 1234abcd330e", "random 1234"), "twelve hexadecimal"},
        {"coins out of range", replaceLine(good, "coins 1200", "coins 100000"), "coins must be"},
        {"stars out of range", replaceLine(good, "stars 2", "stars 4"), "stars must be 0 to 3"},
        {"touch phase", replaceLine(good, "t 40 0 0", "t 40 7 0"), "touch phase"},
        {"touch not finite", replaceLine(good, "360.25 800.099976", "nan 800"), "finite numbers"},
        {"frames going back", replaceLine(good, "t 42 1", "t 12 1"), "comes before"},
        {"unknown key", replaceLine(good, "k 90 1 6", "k 90 1 55"), "unknown key code"},
        {"unknown host call", replaceLine(good, "callcppSeeOverRewardsVideo", "rm"), "a host call is"},
        {"unknown line", replaceLine(good, "k 90 1 6", "zz 90"), "unknown line"},
        {"missing end", replaceLine(good, "end 600 won 7350 4 0badf00d\n", ""), "\"end\" line is missing"},
        {"end before an event", replaceLine(good, "end 600", "end 10"), "end frame"},
        {"bad result", replaceLine(good, "won 7350", "draw 7350"), "result must be"},
        {"header cut short", resealed("orbveil-replay 1\ngame 0.1\n"), "ends before the \"level\" line"},
        {"view too small", replaceLine(good, "view 1200", "view 10"), "the view is"},
    };
    for (const Case& c : cases) {
        // A new replay and error for each case, so a message left by the case before can't satisfy
        // the search below.
        Replay r;
        std::string error;
        EXPECT_FALSE(Replay::parse(c.text, r, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        // A refusal is a single line of text, so a newline anywhere in it fails the case.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
    }
}

}  // namespace
