// SPDX-License-Identifier: MIT
#include "desktop/DesktopSettings.h"

#include "core/Log.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"

#include "MediaFixtures.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ov;

namespace {

// Checks how DesktopSettings turns its JSON file into a window placement and a reduce-motion flag,
// and back. Data goes in through load or loadText, is read or changed through the accessors, and
// comes out through save or text; a second object then reads the result, so that state left in the
// first cannot hide a bad write. Load returns false both for a missing file and for one with
// something to complain about, even when other values were still taken from it.
TEST(DesktopSettings, RoundTripKeepsKeysItDoesNotKnow) {
    Harness h;
    const std::string path = h.writableDir() + "config/orbveil/settings.json";  // the folders do not exist yet
    DesktopSettings s(path);
    EXPECT_FALSE(s.load()) << "no file yet";
    EXPECT_EQ(s.window(), WindowPlacement{});
    EXPECT_FALSE(s.reduceMotion());
    WindowPlacement w;
    w.width = 540;
    w.height = 900;
    w.hasPosition = true;
    // A negative coordinate is a valid position; hasPosition, not the sign, says whether x and y
    // count.
    w.x = -20;
    w.y = 35;
    w.fullscreen = true;
    s.setWindow(w);
    s.setReduceMotion(true);
    ASSERT_TRUE(s.save());

    // A later version's key, and one the player added, survive the next rewrite.
    std::string text = FileUtils::instance().readString(path);
    // The inserted text ends in a comma, which is valid JSON only because the saved object already
    // has a member after the brace.
    text.insert(text.find('{') + 1, "\"volume\": 0.5, \"future\": {\"a\": [1, 2]},");
    ASSERT_TRUE(FileUtils::instance().writeString(path, text));

    DesktopSettings again(path);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.window(), w);
    EXPECT_TRUE(again.reduceMotion());
    again.setReduceMotion(false);
    WindowPlacement moved;  // a window that was never placed by hand
    moved.width = 400;
    moved.height = 700;
    again.setWindow(moved);
    ASSERT_TRUE(again.save());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    rapidjson::Document d;
    d.Parse(FileUtils::instance().readString(path).c_str());
    ASSERT_TRUE(d.IsObject());
    // HasMember comes first because indexing a missing member fails an assertion in RapidJSON.
    EXPECT_TRUE(d.HasMember("volume") && d["volume"].IsDouble());
    EXPECT_TRUE(d.HasMember("future") && d["future"]["a"].IsArray());
    EXPECT_FALSE(d.HasMember("windowX")) << "a forgotten position is not written";
    DesktopSettings third(path);
    ASSERT_TRUE(third.load());
    EXPECT_EQ(third.window(), moved);
    EXPECT_FALSE(third.reduceMotion());
}

TEST(DesktopSettings, ABadFileGivesOneLogLineAndTheDefaults) {
    struct Case {
        const char* what;
        const char* text;
        bool keptAsBad;  // the whole file was unusable
        int width;       // what is still taken from it
        bool reduceMotion;
    };
    // The first five rows are not a complete JSON object, so nothing is taken: the truncated one
    // gives width 0 although its 500 could be read. The other five lose only the faulty setting,
    // where width and height stand or fall together: 500 by 99999999 also gives 0.
    const Case cases[] = {
        {"empty", "", true, 0, false},
        {"not JSON", "window: big", true, 0, false},
        {"truncated", "{\"windowWidth\": 500, \"windowHeight\": 8", true, 0, false},
        {"an array", "[1, 2]", true, 0, false},
        {"binary junk", "\x89PNG\r\n\x1a\n", true, 0, false},
        {"a size of the wrong kind", "{\"windowWidth\": \"500\", \"windowHeight\": 800, \"reduceMotion\": true}", false,
         0, true},
        {"a size too small", "{\"windowWidth\": 3, \"windowHeight\": 800}", false, 0, false},
        {"a size too large", "{\"windowWidth\": 500, \"windowHeight\": 99999999}", false, 0, false},
        {"a flag of the wrong kind", "{\"windowWidth\": 500, \"windowHeight\": 800, \"fullscreen\": 1}", false, 500,
         false},
        {"a fractional position", "{\"windowWidth\": 500, \"windowHeight\": 800, \"windowX\": 1.5, \"windowY\": 2}",
         false, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Later rows expect no .bad file, so each case needs a folder without what an earlier row
        // left.
        Harness h;
        const std::string path = h.writableDir() + "settings.json";
        ASSERT_TRUE(FileUtils::instance().writeString(path, c.text));
        DesktopSettings s(path);
        test::LogCapture log;
        EXPECT_FALSE(s.load());
        // This must stop the test on failure, since the next check indexes the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_EQ(s.window().width, c.width);
        EXPECT_FALSE(s.window().fullscreen);
        EXPECT_FALSE(s.window().hasPosition);
        EXPECT_EQ(s.reduceMotion(), c.reduceMotion);
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), c.keptAsBad);
        // The next save writes a good file.
        ASSERT_TRUE(s.save());
        DesktopSettings again(path);
        test::LogCapture quiet;
        again.load();
        // The message is evaluated only when the check fails, so an empty list is never indexed.
        EXPECT_TRUE(quiet.lines.empty()) << quiet.lines[0];
    }
}

// A key written twice by hand is read from its first place; the rewrite keeps one, so it reads back the same.
TEST(DesktopSettings, AKeyGivenTwiceIsWrittenBackOnce) {
    DesktopSettings s;
    test::LogCapture log;
    EXPECT_FALSE(s.loadText(R"({"windowX": "a", "windowX": 5, "windowY": "b", "windowY": 6, "colour": "red"})"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(s.window().hasPosition);
    const std::string text = s.text();
    // Both copies must go. If only the first were dropped, the 5 and 6 behind it would become a
    // position on the next load.
    EXPECT_EQ(text.find("windowX"), std::string::npos) << text;
    EXPECT_NE(text.find("colour"), std::string::npos) << text;
    DesktopSettings again;
    EXPECT_TRUE(again.loadText(text));
    EXPECT_EQ(again.window(), s.window());
}

TEST(DesktopSettings, AHugeNumberUnderAnUnknownKeyNeverCutsTheFileShort) {
    // 1.7976931348623159e308 parses (as infinity) where 1e309 does not; the writer cannot put infinity back.
    DesktopSettings s;
    test::LogCapture log;
    EXPECT_FALSE(
        s.loadText(R"({"reduceMotion": true, "huge": 1.7976931348623159e308,)"
                   R"( "deep": {"list": [1, -1.7976931348623159e308]}, "exact": 0.1000000000000000055511151231257827,)"
                   R"( "kept": 12345678901234567890123})"));
    ASSERT_EQ(log.lines.size(), 1u);
    // The infinity sits inside deep.list, but the log names the top-level key, and that whole
    // member is dropped, its good 1 included.
    EXPECT_EQ(log.count("huge, deep"), 1) << log.lines[0];
    EXPECT_TRUE(s.reduceMotion()) << "the good keys are still taken";
    const std::string text = s.text();
    rapidjson::Document d;
    d.Parse(text.c_str());
    ASSERT_FALSE(d.HasParseError()) << text;
    EXPECT_FALSE(d.HasMember("huge"));
    EXPECT_FALSE(d.HasMember("deep"));
    ASSERT_TRUE(d.HasMember("exact") && d.HasMember("kept")) << text;
    EXPECT_EQ(d["exact"].GetDouble(), 0.1);
    // The number is too big for 64 bits, so it is compared as the nearest double, not digit by
    // digit.
    EXPECT_EQ(d["kept"].GetDouble(), 12345678901234567890123.0);
}

TEST(DesktopSettings, DefaultPathFollowsXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because setenv may invalidate the pointers from getenv; afterwards these
    // are only tested for null.
    const std::string keepConfig = oldConfig ? oldConfig : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(DesktopSettings::defaultPath(), "/cfg/orbveil/settings.json");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    EXPECT_EQ(DesktopSettings::defaultPath(), "/home/p/.config/orbveil/settings.json");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DesktopSettings::defaultPath(), "/home/p/.config/orbveil/settings.json");
    // No else is needed here: the variable was just unset, whereas HOME still holds the test's
    // value.
    if (oldConfig) setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    if (oldHome)
        setenv("HOME", keepHome.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
