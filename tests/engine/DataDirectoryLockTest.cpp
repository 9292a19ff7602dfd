// SPDX-License-Identifier: MIT
#include "files/DataDirectoryLock.h"

#include "desktop/DesktopProgram.h"
#include "files/FileUtils.h"
#include "harness/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

using namespace ov;
namespace fs = std::filesystem;

namespace {

// Checks that one holder at a time can lock a data directory, and that leftover temporary files
// are cleared only by the one who holds it. The first tests use the lock and the clean-up on their
// own, and the later ones go through lockDataDirectory and a whole program run, which join the
// two. Each test works below its harness's writable directory and fills it with touch. Held, Busy
// and Failed are kept apart because the program stops on Busy but carries on after Failed.
void touch(const fs::path& path, const std::string& text = "x") {
    // An output stream creates the file but not its folders, so they must exist first.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(DataDirectoryLock, OneHolderAtATimeAndTheNextOneGetsItOnceItIsLetGo) {
    Harness h;
    const std::string dir = h.writableDir() + "data";
    const std::string other = h.writableDir() + "other";
    fs::create_directories(dir);
    fs::create_directories(other);
    std::string why;
    DataDirectoryLock first, second, elsewhere;
    ASSERT_EQ(first.acquire(dir, why), DataDirectoryLock::Result::Held) << why;
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / DataDirectoryLock::kFileName));
    // Two holds in one process exclude each other as two processes do.
    EXPECT_EQ(second.acquire(dir, why), DataDirectoryLock::Result::Busy);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(elsewhere.acquire(other, why), DataDirectoryLock::Result::Held) << "another directory is free";
    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_EQ(second.acquire(dir, why), DataDirectoryLock::Result::Held) << why;
    {
        DataDirectoryLock scoped;
        EXPECT_EQ(scoped.acquire(other, why), DataDirectoryLock::Result::Busy);
    }
    elsewhere.release();
    {
        DataDirectoryLock scoped;
        EXPECT_EQ(scoped.acquire(other, why), DataDirectoryLock::Result::Held);
    }  // goes with its holder
    // No release was called on the scoped lock, so this succeeds only because its destructor let
    // the directory go.
    EXPECT_EQ(elsewhere.acquire(other, why), DataDirectoryLock::Result::Held);
}

TEST(DataDirectoryLock, ADirectoryThatIsMissingOrAFileCannotBeLockedAndSaysWhere) {
    Harness h;
    touch(h.writableDir() + "plain");
    for (const std::string& dir : {h.writableDir() + "missing", h.writableDir() + "plain"}) {
        SCOPED_TRACE(dir);
        std::string why;
        DataDirectoryLock lock;
        EXPECT_EQ(lock.acquire(dir, why), DataDirectoryLock::Result::Failed);
        EXPECT_FALSE(lock.held());
        // The message has to name the lock file's full path, so the player can tell which
        // directory is at fault.
        EXPECT_NE(why.find(dir + "/lock"), std::string::npos) << why;
    }
    // Trying to lock must not create the directory as a side effect.
    EXPECT_FALSE(fs::exists(h.writableDir() + "missing"));
}

TEST(DataDirectoryLock, StaleTemporariesGoAndEverythingElseStays) {
    Harness h;
    const fs::path dir = h.writableDir() + "data";
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {"season14.b.tmp", true},             // a save cut short
        {"settings.json.tmp", true},          // any atomic write's leftover
        {"replays/attempt-7.txt.tmp", true},  // a replay cut short
        {"season14.b", false},
        {"replays/attempt-7.txt", false},
        {"tmp", false},
        {"notes.tmp.txt", false},
        {"levelsout/3.b.tmp", false},     // only the data directory and its replays are written by the game
        {"staged.tmp/season0.b", false},  // a folder ending in .tmp is no temporary file
    };
    for (const Case& c : cases) touch(dir / c.name);
    fs::create_symlink(dir / "season14.b", dir / "link.tmp");  // a link is the player's, not a leftover
    const std::vector<std::string> removed = removeStaleTemporaries(dir.string());
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
        // Checks the returned list against the disk: a removed file is reported exactly once, a
        // kept one not at all.
        EXPECT_EQ(std::count(removed.begin(), removed.end(), (dir / c.name).string()), c.removed ? 1 : 0) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.tmp"));
    // Three matches the removed cases above, so the list holds nothing else, such as the link.
    EXPECT_EQ(removed.size(), 3u);
    // A missing directory gives an empty list rather than an error.
    EXPECT_TRUE(removeStaleTemporaries((dir / "missing").string()).empty());
}

TEST(DataDirectoryLock, TheProgramRefusesABusyDirectoryAndLeavesTheHoldersTemporariesAlone) {
    Harness h;
    const fs::path dir = h.writableDir() + "data";
    touch(dir / "season3.b.tmp");
    DataDirectoryLock running;
    std::string why;
    ASSERT_EQ(running.acquire(dir.string(), why), DataDirectoryLock::Result::Held) << why;
    DataDirectoryLock second;
    EXPECT_FALSE(lockDataDirectory(second, dir.string()));
    EXPECT_TRUE(fs::exists(dir / "season3.b.tmp")) << "the running game may be writing it now";
    running.release();
    // The same call now takes the lock and then clears the leftover, which nobody else can be
    // writing any more.
    EXPECT_TRUE(lockDataDirectory(second, dir.string()));
    EXPECT_TRUE(second.held());
    EXPECT_FALSE(fs::exists(dir / "season3.b.tmp"));
    // A directory that cannot hold a lock file does not stop the game: nothing can be saved there anyway, and
    // the end of the run says so.
    touch(h.writableDir() + "plain");
    DataDirectoryLock none;
    // True means the game may start, not that the lock is held, so callers that need to know must
    // ask held().
    EXPECT_TRUE(lockDataDirectory(none, h.writableDir() + "plain"));
    EXPECT_FALSE(none.held());
}

TEST(DataDirectoryLock, ASecondProgramOnTheSameDirectoryDoesNotStart) {
    Harness h;
    const std::string data = h.writableDir() + "saves";
    fs::create_directories(data);
    DataDirectoryLock running;
    std::string why;
    ASSERT_EQ(running.acquire(data, why), DataDirectoryLock::Result::Held) << why;
    const char* argv[] = {"orbveil", "--headless", "--demo", "--frames", "3", "--data-dir", data.c_str()};
    // The lock held in this process makes the run end with 1. The same arguments give 0 after the
    // release, so the busy directory is the only cause.
    EXPECT_EQ(runProgram(7, argv, "test", ORBVEIL_SOURCE_DIR, nullptr), 1);
    running.release();
    EXPECT_EQ(runProgram(7, argv, "test", ORBVEIL_SOURCE_DIR, nullptr), 0);
}
