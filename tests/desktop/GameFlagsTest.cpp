// SPDX-License-Identifier: MIT
// The game's flags on the desktop command line, parsed with the program's own as `orbveil` parses them.
#include "GameFlags.h"

#include "GameTestSupport.h"

#include "desktop/DesktopProgram.h"
#include "presentation/ReduceMotion.h"
#include "qa/PlayDump.h"
#include "shell/DesktopHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ov::cli::kBadCommandLine;
using ov::cli::kFailed;
using ov::cli::kGoOn;

// What one command line gave: the exit code (kGoOn to run on), the message, and the flags' values.
struct Parsed {
    // Both steps of parse write here: first the result of parsing, then, if that was good, the
    // result of the file check.
    int code = kGoOn;
    std::string message;
    ov::ProgramOptions opts;
    GameFlags game;
};

// Parses `args` (without the program's name) with the program's flags and the game's, files checked.
void parse(std::vector<std::string> args, Parsed& out) {
    // The parser is given the program's name first, as in argv, so the cases can list only the
    // flags.
    args.insert(args.begin(), "orbveil");
    ov::cli::CommandLine line("orbveil", "");
    // The flags store their values in out, so each case needs a fresh Parsed. The first hook adds
    // the game's flags beside the program's own; the second is left empty, as no script commands
    // are needed here.
    ov::addProgramFlags(line, out.opts, "test", {[&out](ov::cli::CommandLine& l) { out.game.add(l); }, {}});
    out.code = line.parse(args, out.message);
    // Files are looked at only after the line itself is accepted. A malformed line therefore keeps
    // its own code and message, even when it also names a missing file.
    if (out.code == kGoOn) out.code = line.checkFiles(out.message);
}

// Recordings from the replay reader's fuzz corpus, used here as sample files. Renaming one there
// breaks the replay tests below.
const std::string kReplays = std::string(ORBVEIL_SOURCE_DIR) + "/tests/fuzz/corpus/replay_reader/";

// Runs a table of command lines through the parser. It covers both spellings, "--edit 5" and
// "--edit=5", the upper limit of 210, the values 0 and 211 just outside the range, text after the
// digits, repeated flags, and the two flags together in either order.
TEST(GameFlags, LevelAndEditTakeOneToTwoHundredTen) {
    struct Case {
        std::vector<std::string> args;
        int code;
        // Zero stands for a flag that was not given, which cannot be mistaken for a level since
        // levels start at 1.
        int edit, level;      // what a good line gives
        // Checked beside the game's values to show that adding the game's flags does not disturb
        // the program's.
        bool headless;        // the program's own flag, left to it
        std::string message;  // a good line: ""; a bad one: this, or at least the flag's name
    };
    const Case cases[] = {
        {{"--edit", "5", "--headless"}, kGoOn, 5, 0, true, ""},
        {{"--edit=210"}, kGoOn, 210, 0, false, ""},
        {{"--headless"}, kGoOn, 0, 0, true, ""},
        {{"--edit"}, kBadCommandLine, 0, 0, false, "--edit needs a value"},
        {{"--edit", "0"}, kBadCommandLine, 0, 0, false, "--edit needs a level number from 1 to 210, not '0'"},
        {{"--edit", "211"}, kBadCommandLine, 0, 0, false, "--edit needs a level number from 1 to 210, not '211'"},
        {{"--edit=3x"}, kBadCommandLine, 0, 0, false, "--edit needs a level number from 1 to 210, not '3x'"},
        {{"--edit", "4", "--level", "4"}, kBadCommandLine, 0, 0, false, "--level cannot go with it"},
        {{"--level=2", "--edit=4"}, kBadCommandLine, 0, 0, false, "--level cannot go with it"},
        {{"--level", "5", "--headless"}, kGoOn, 0, 5, true, ""},
        {{"--level=210"}, kGoOn, 0, 210, false, ""},
        {{"--level"}, kBadCommandLine, 0, 0, false, "--level needs a value"},
        {{"--level", "0"}, kBadCommandLine, 0, 0, false, "--level needs a level number"},
        {{"--level", "211"}, kBadCommandLine, 0, 0, false, "--level needs a level number"},
        {{"--level=7x"}, kBadCommandLine, 0, 0, false, "--level needs a level number"},
        {{"--level", ""}, kBadCommandLine, 0, 0, false, "--level"},
        {{"--level", "3", "--level", "4"}, kBadCommandLine, 0, 0, false, "--level may be given only once"},
        {{"--level=3", "--headless", "--level=4"}, kBadCommandLine, 0, 0, false, "--level may be given only once"},
        {{"--edit", "3", "--edit=3"}, kBadCommandLine, 0, 0, false, "--edit may be given only once"},
    };
    for (const Case& c : cases) {
        Parsed p;
        parse(c.args, p);
        // Names the failing case by its first two arguments, or by one when there is no second.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        EXPECT_EQ(p.code, c.code) << p.message;
        // Values are compared only for an accepted line; for a refused one, only the code and
        // message count.
        if (c.code == kGoOn) {
            EXPECT_EQ(p.game.editLevel(), c.edit);
            EXPECT_EQ(p.game.playLevel(), c.level);
            EXPECT_EQ(p.opts.run.headless, c.headless);
        } else {
            // A substring search, so a case may give just the part of the message that matters to
            // it.
            EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
        }
    }
    // The table would also accept a longer message, so this pins the whole text once: nothing is
    // added before or after it.
    Parsed twice;
    parse({"--level", "3", "--level", "4"}, twice);
    EXPECT_EQ(twice.message, "--level may be given only once");
}

// Separates two kinds of failure. A well-formed flag whose file cannot be read gives kFailed,
// while a missing, empty or repeated value gives kBadCommandLine.
TEST(GameFlags, FileFlagsThatCannotBeReadFailTheRun) {
    orbveil_test::TempWritableDir dir;
    dir.write("qa.json", R"({"giftCount": 0})");
    // missing.json is never written, so its path is sure to be unreadable while the folder itself
    // exists.
    const std::string qa = dir.file("qa.json"), missing = dir.file("missing.json");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {{"--qa", missing}, kFailed, "--qa " + missing + ": cannot read the file"},
        {{"--qa=" + missing}, kFailed, "--qa " + missing + ": cannot read the file"},
        {{"--replay", missing}, kFailed, "--replay " + missing + ": cannot read the file"},
        {{"--script", missing}, kFailed, "--script " + missing + ": cannot read the file"},
        {{"--qa", dir.path()}, kFailed, "cannot read the file"},  // a folder is no file
        {{"--qa"}, kBadCommandLine, "--qa needs a value"},
        {{"--qa", ""}, kBadCommandLine, "--qa needs a non-empty value"},
        {{"--qa", qa, "--qa", qa}, kBadCommandLine, "--qa may be given only once"},
    };
    for (const Case& c : cases) {
        Parsed p;
        parse(c.args, p);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(p.code, c.code);
        // The expected text includes the flag and the path, so a user can tell which of several
        // files was at fault.
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    }
}

// Follows the file name from the command line through apply to the desktop host, with two of the
// program's own flags around it.
TEST(GameFlags, QaFileIsNamedForTheDesktopHost) {
    orbveil_test::TempWritableDir dir;
    dir.write("qa.json", R"({"giftCount": 0})");
    Parsed p;
    parse({"--headless", "--qa", dir.file("qa.json"), "--frames", "5"}, p);
    ASSERT_EQ(p.code, kGoOn) << p.message;
    std::string error;
    // Parsing has only filled in the flags; the host is asked for its file after apply has run.
    ASSERT_EQ(p.game.apply(error), kGoOn) << error;
    EXPECT_EQ(DesktopHost::qaFile(), dir.file("qa.json"));
    EXPECT_TRUE(p.opts.run.headless);
    EXPECT_EQ(p.opts.run.frames, 5);
    // The host's file name is static and outlives this test, so it is cleared for the tests that
    // follow in the same process.
    DesktopHost::setQaFile("");
}

TEST(GameFlags, ReplayRefusesTheFlagsThatWouldChangeItsRun) {
    // A readable recording, so the clash between the flags is the only thing wrong with each line.
    const std::string good = kReplays + "left_level5";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The conflicting flag comes after --replay in some cases and before it in others, since the
    // order must not matter.
    const Case cases[] = {
        {{"--replay", good, "--data-dir", "/tmp/d"},
         "--replay plays in a scratch directory of its own; --data-dir cannot go with it"},
        {{"--data-dir=/tmp/d", "--replay=" + good}, "--data-dir cannot go with it"},
        {{"--replay", good, "--level", "3"}, "--replay starts the level it recorded; --level cannot go with it"},
        {{"--edit=3", "--replay", good}, "--replay starts the level it recorded; --edit cannot go with it"},
        {{"--replay", good, "--replay", good}, "--replay may be given only once"},
    };
    for (const Case& c : cases) {
        Parsed p;
        parse(c.args, p);
        SCOPED_TRACE(c.message);
        // The refusal comes from parsing alone; apply is never called here.
        EXPECT_EQ(p.code, kBadCommandLine);
        EXPECT_NE(p.message.find(c.message), std::string::npos) << p.message;
    }
}

// Shows the two stages of a replay: parse accepts any readable file, and apply then rejects one
// whose contents are broken.
TEST(GameFlags, ReplayIsReadBeforeAnythingStarts) {
    Parsed good;
    parse({"--replay", kReplays + "left_level5", "--headless"}, good);
    ASSERT_EQ(good.code, kGoOn) << good.message;
    std::string error;
    // After this call the recording is loaded, so its level can be read without starting the game.
    ASSERT_EQ(good.game.apply(error), kGoOn) << error;
    EXPECT_TRUE(good.game.replaying());
    EXPECT_EQ(good.game.replay().level, 5);

    Parsed edited;
    // This file exists, so parsing succeeds. Reduce motion is asked for on the same line to give
    // apply a setting it could wrongly change before it finds the replay broken.
    parse({"--replay", kReplays + "edited", "--reduce-motion"}, edited);
    ASSERT_EQ(edited.code, kGoOn) << edited.message;
    EXPECT_EQ(edited.game.apply(error), kFailed);
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the flag and the path; the reason after them is left open.
    EXPECT_EQ(error.rfind("--replay " + kReplays + "edited: ", 0), 0u) << error;
    EXPECT_FALSE(ReduceMotion::isOn());  // a broken replay starts nothing
}

TEST(GameFlags, ReduceMotionFlagTurnsTheSettingOn) {
    Parsed p;
    parse({"--headless", "--reduce-motion"}, p);
    ASSERT_EQ(p.code, kGoOn) << p.message;
    std::string error;
    ASSERT_EQ(p.game.apply(error), kGoOn);
    EXPECT_TRUE(ReduceMotion::isOn());
    EXPECT_TRUE(p.opts.run.headless);
    // The setting is shared by the whole process. The replay test above expects it to be off, so
    // it must be restored whatever order the tests run in.
    ReduceMotion::setOn(false);
}

// Builds the help text with the game's extras and without them, and looks for flags and script
// commands in it.
TEST(GameFlags, HelpListsTheGameFlagsBeforeTheCommands) {
    GameFlags flags;
    // The first hook adds flags and the second adds script commands. The first holds flags by
    // reference, so flags must live until the help text is built.
    const ov::HelpExtras extras{[&flags](ov::cli::CommandLine& l) { flags.add(l); },
                                [](ov::ScriptRunner& r) { PlayDump::registerCommands(r); }};
    const std::string help = ov::programHelp("1.0", extras);
    // The two leading spaces match an entry's indent, and the space after the name or value keeps
    // a longer word from matching.
    for (const char* line : {"  --level N ", "  --edit N ", "  --qa FILE ", "  --replay FILE ", "  --reduce-motion ",
                             "  aim X Y ", "  dump FILE ", "  tap X Y "})
        EXPECT_NE(help.find(line), std::string::npos) << line;
    // The first place each text occurs is compared, so --level must be listed ahead of the
    // program's own --help.
    EXPECT_LT(help.find("--level N"), help.find("--help "));  // among the flags, before the commands
    // Without the extras the flag is absent, which shows that it comes from the game's hook and is
    // not built into the program's help.
    EXPECT_EQ(ov::programHelp("1.0").find("--level"), std::string::npos);
}

}  // namespace
