// SPDX-License-Identifier: MIT
#include "persistence/SeenTips.h"

#include "GameTestSupport.h"
#include "base/GameWide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using orbveil_test::LogCapture;
using orbveil_test::TempWritableDir;

// Counts the captured lines that contain words; a line holding them twice still counts once. Tests
// use it to require exactly one message.
int linesWith(const LogCapture& log, const std::string& words) {
    int n = 0;
    for (const std::string& line : log.lines) n += line.find(words) != std::string::npos ? 1 : 0;
    return n;
}

TEST(SeenTips, MarkedTipsSurviveARestartAndAreWrittenOncePerChange) {
    TempWritableDir dir;
    EXPECT_FALSE(SeenTips::has("leaf"));
    EXPECT_FALSE(dir.exists(SeenTips::kFileName)) << "nothing seen, nothing written";
    SeenTips::mark("leaf");
    // Marked after leaf but listed before it in the file: ids are written in sorted order, not in
    // the order seen.
    SeenTips::mark("bomb");
    ASSERT_TRUE(dir.exists(SeenTips::kFileName));
    EXPECT_EQ(dir.read(SeenTips::kFileName), "orbveil-tips 1\nbomb\nleaf\n");
    // A second mark changes nothing, so the file is left as it is (even when it was taken away meanwhile).
    std::filesystem::remove(dir.file(SeenTips::kFileName));
    SeenTips::mark("leaf");
    EXPECT_FALSE(dir.exists(SeenTips::kFileName));
    SeenTips::mark("fire");
    // Clearing the flag makes the next call read the file again instead of answering from memory.
    gameWide().seenTipsRead = false;  // as a new process finds it
    // The file was removed before fire was marked, so finding all three shows that a change writes
    // the whole set and does not append one id.
    EXPECT_EQ(SeenTips::all(), (std::vector<std::string>{"bomb", "fire", "leaf"}));
}

TEST(SeenTips, ParseRefusesAnythingButAWholeFile) {
    // ok tells whether parse accepts text, and ids is the set expected afterwards, empty for a
    // refused text.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::set<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"none seen", "orbveil-tips 1\n", true, {}},
        {"two seen, repeated",
         "orbveil-tips 1\nleaf\nprop-aimline-start\nleaf\n",
         true,
         {"leaf", "prop-aimline-start"}},
        {"empty file", "", false, {}},
        {"cut short in a line", "orbveil-tips 1\nlea", false, {}},
        {"another header", "orbveil-tips 2\nleaf\n", false, {}},
        {"no header", "leaf\n", false, {}},
        {"capital letters", "orbveil-tips 1\nLeaf\n", false, {}},
        {"an empty line", "orbveil-tips 1\n\nleaf\n", false, {}},
        {"a space in an id", "orbveil-tips 1\nle af\n", false, {}},
        {"an id of 33", "orbveil-tips 1\n" + std::string(33, 'a') + "\n", false, {}},
        {"an id of 32", "orbveil-tips 1\n" + std::string(32, 'a') + "\n", true, {std::string(32, 'a')}},
        {"a dash alone", "orbveil-tips 1\n-\n", false, {}},
        {"a digit first", "orbveil-tips 1\n2leaf\n", false, {}},
        {"a carriage return", "orbveil-tips 1\r\nleaf\r\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that parse clears the caller's set, also when it refuses the
        // text.
        std::set<std::string> ids = {"left over"};
        std::string why;
        EXPECT_EQ(SeenTips::parse(c.text, ids, why), c.ok);
        // The reason is filled in exactly when the text is refused.
        EXPECT_EQ(why.empty(), c.ok) << why;
        EXPECT_EQ(ids, c.ids);
        // What is read is written back in order, each id once.
        if (c.ok) {
            std::string again;
            std::set<std::string> reread;
            EXPECT_TRUE(SeenTips::parse(SeenTips::format(ids), reread, again));
            EXPECT_EQ(reread, c.ids);
        }
    }
}

TEST(SeenTips, AFileOfMoreThanTheMostIdsIsRefused) {
    std::string text = "orbveil-tips 1\n";
    // The loop runs to kMaxIds inclusive, giving one id too many. The ids t0, t1 and so on are
    // distinct and well formed, so the count is the one thing wrong.
    for (size_t i = 0; i <= SeenTips::kMaxIds; ++i) text += "t" + std::to_string(i) + "\n";
    std::set<std::string> ids;
    std::string why;
    EXPECT_FALSE(SeenTips::parse(text, ids, why));
    EXPECT_NE(why.find("more than"), std::string::npos) << why;
}

// A malformed file is kept beside under ".bad" with one message, and every tip opens again; a later mark writes
// a fresh file and never touches the kept one.
TEST(SeenTips, AMalformedFileIsKeptAsideWithOneMessage) {
    TempWritableDir dir;
    dir.write(SeenTips::kFileName, "orbveil-tips 1\nLeaf!\n");
    // Capturing starts before the first SeenTips call, because that call reads the file and logs
    // the message.
    LogCapture log;
    // This first question triggers the read, which moves the malformed file aside and starts with
    // no tips seen.
    EXPECT_FALSE(SeenTips::has("leaf"));
    EXPECT_EQ(linesWith(log, "tips.b is unreadable"), 1);
    EXPECT_EQ(dir.read(std::string(SeenTips::kFileName) + ".bad"), "orbveil-tips 1\nLeaf!\n");
    // The fresh file holds just this id; nothing is salvaged from the malformed one.
    SeenTips::mark("leaf");
    EXPECT_EQ(dir.read(SeenTips::kFileName), "orbveil-tips 1\nleaf\n");
    EXPECT_EQ(dir.read(std::string(SeenTips::kFileName) + ".bad"), "orbveil-tips 1\nLeaf!\n");
}

// A file that is there but cannot be read (here: a directory in its place) is never written over in the run.
TEST(SeenTips, AFileThatCannotBeReadIsNotWrittenOver) {
    TempWritableDir dir;
    // A directory under the file's name exists but can't be read as a file, which sets it apart
    // from both an absent and a malformed file.
    std::filesystem::create_directories(dir.file(SeenTips::kFileName));
    LogCapture log;
    SeenTips::mark("leaf");
    // The mark is kept in memory even though it can't be saved, so the tip does not open again
    // during this run.
    EXPECT_TRUE(SeenTips::has("leaf")) << "seen in this run";
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(SeenTips::kFileName)));
    // mark and has both need the tips, but the failed read is reported once.
    EXPECT_EQ(linesWith(log, "cannot read"), 1);
}

TEST(SeenTips, ALeftoverTemporaryFileIsRemovedAndTheSavedOneRead) {
    TempWritableDir dir;
    dir.write(SeenTips::kFileName, "orbveil-tips 1\nbomb\n");
    // The temporary file has one id more than the saved one, so the answer for fire tells which of
    // the two was read.
    dir.write(std::string(SeenTips::kFileName) + ".tmp", "orbveil-tips 1\nbomb\nfire\n");
    EXPECT_TRUE(SeenTips::has("bomb"));
    EXPECT_FALSE(SeenTips::has("fire"));
    EXPECT_FALSE(dir.exists(std::string(SeenTips::kFileName) + ".tmp"));
}

TEST(SeenTips, ReplaceAllKeepsOnlyValidIds) {
    TempWritableDir dir;
    SeenTips::mark("rubber");
    // rubber is not in the new list and has to disappear. The two malformed entries are skipped
    // without rejecting the valid ones around them.
    SeenTips::replaceAll({"leaf", "Not An Id", "", "bomb"});
    EXPECT_EQ(SeenTips::all(), (std::vector<std::string>{"bomb", "leaf"}));
    EXPECT_EQ(dir.read(SeenTips::kFileName), "orbveil-tips 1\nbomb\nleaf\n");
}

}  // namespace
